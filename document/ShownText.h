#pragma once
// What of a record's text is shown: a record's texts (place, test mass, date,
// floors) may be megabytes long, but a report cell, a caption or an edit shows
// only their beginning. The record keeps the whole text and saves it as read.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/Utf8.h"

namespace tarvo {

// The most characters of one text that are drawn or shown.
constexpr std::size_t kShownTextChars = 1000;

// A UTF-8 text is cut to kShownTextChars with Utf8Prefix (platform/Utf8.h).

// The beginning of a record's GBK text as UTF-8 for display (damaged bytes
// become U+FFFD): at most maxChars characters, and only that much of the
// text is converted.
std::string GbkToUtf8Shown(std::string_view gbk, std::size_t maxChars = kShownTextChars);

}  // namespace tarvo
