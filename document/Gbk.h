#pragma once
// Conversion between the GBK bytes records keep and the UTF-8 the front ends
// show. Used only at the edges: the record itself never changes encoding.
#include <optional>
#include <string>
#include <string_view>

namespace tarvo {

// Exact conversions; nullopt when the input is not valid in its encoding or
// a character has no counterpart in the other one.
std::optional<std::string> GbkToUtf8(std::string_view gbk);
std::optional<std::string> Utf8ToGbk(std::string_view utf8);

// For display: bytes that are not GBK become U+FFFD, so a damaged text still
// shows what can be shown.
std::string GbkToUtf8Lossy(std::string_view gbk);

// An edit's UTF-8 text as the GBK a record keeps: a character GBK lacks (or
// a damaged UTF-8 sequence) becomes '?' rather than losing the whole text.
std::string Utf8ToGbkLossy(std::string_view utf8);

// UTF-16LE units (as some files carry them) to GBK; characters GBK lacks
// become '?', the usual code-page fallback, so older files still open.
std::string Utf16LeToGbkLossy(std::string_view utf16le);

}  // namespace tarvo
