#pragma once
// The one number format of the program: every figure on screen and on paper
// goes through here.
#include <string>

namespace tarvo {

// Magnitude of value, rounded half up to `decimals` places (0..3 in use) on
// the exact decimal expansion of the double, in fixed notation: no sign, no
// exponent, no separators. 0 decimals writes no point.
std::string FormatFigure(double value, int decimals);

}  // namespace tarvo
