#pragma once
// Decimal text of numbers, the same under every locale: a point, never the
// decimal comma of the user's LC_NUMERIC. Every file, report, JSON and CSV
// the program writes or reads goes through here, so a German or French
// desktop neither writes "1,50" into a report nor misreads "1.5" as 1.
#include <optional>
#include <string>
#include <string_view>

namespace tarvo {

// As printf's "%.*f" in the C locale: the exact value rounded to `decimals`
// places (at most 1100).
std::string FixedText(double value, int decimals);

// As printf's "%.*g" in the C locale (precision 0 counts as 1).
std::string GeneralText(double value, int precision);

// The leading decimal number of a text (blanks, sign, digits, point,
// exponent; 0 when there is none), as strtod reads it in the C locale but
// without hexadecimal, "inf" and "nan". The text ends at a zero byte.
double ParseDecimalText(std::string_view text);

// The whole text as one finite decimal number (an optional sign, digits, a
// point, an exponent; no blanks, no hexadecimal, no "inf"/"nan"); nothing
// when anything else is in it.
std::optional<double> ParseNumber(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);

}  // namespace tarvo
