#pragma once
// Fitting text into the columns of a printed page, where an ideograph takes
// the room of two Latin characters.
#include <string>

#include "platform/DrawContext.h"

namespace tarvo {

// Display width in half-width characters: an ideograph takes two.
int DisplayWidth(const std::string& utf8);

// The text cut to fit a width in half-width characters, ending in "…" when
// cut; with rest, broken at the last blank of its second half instead, and
// what was cut off goes to rest.
std::string FitText(const std::string& utf8, int width, std::string* rest = nullptr);

// How many characters of the font fill that many page units.
int CharsIn(int units, const Font& font);

}  // namespace tarvo
