/*
 * Converts numbers to decimal text and back with std::to_chars and std::from_chars, which ignore
 * the process locale. The formatters clamp their precision so that the result fits the buffer they
 * hand over. The two strict parsers share one template that rejects leftover characters, while the
 * lenient parser stops at the first character that does not belong to the number.
 */
#include "platform/NumberText.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace tarvo {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

template <typename T>
std::optional<T> ParseWhole(std::string_view text) {
    std::size_t i = 0;
    if (!text.empty() && text[0] == '+') i = 1;
    const std::size_t mantissa = i < text.size() && text[i] == '-' ? i + 1 : i;
    // from_chars alone would take "inf", "nan" and a sign after the '+'.
    if (mantissa >= text.size() || !(IsDigit(text[mantissa]) || text[mantissa] == '.') ||
        (i == 1 && mantissa == 2))
        return std::nullopt;
    T value{};
    const auto [end, ec] =
        std::from_chars(text.data() + i, text.data() + text.size(), value, std::chars_format::general);
    // An overflow such as "1e999" sets ec, and "1.5x" leaves end before the x; both yield nothing.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

std::string FixedText(double value, int decimals) {
    if (decimals < 0) decimals = 0;
    if (decimals > 1100) decimals = 1100;
    // 309 integer digits at most, a sign, a point and the fraction.
    std::vector<char> buf(320 + static_cast<std::size_t>(decimals));
    const auto r =
        std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed, decimals);
    return std::string(buf.data(), r.ptr);
}

std::string GeneralText(double value, int precision) {
    if (precision < 1) precision = 1;
    // The longest result is about 67 characters (sign, 60 digits, point, "e-308"), which fits the
    // 96 bytes.
    if (precision > 60) precision = 60;
    char buf[96];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, precision);
    return std::string(buf, r.ptr);
}

double ParseDecimalText(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    // from_chars takes no leading '+', so it is skipped here; in "+-5" it stays, and the check
    // below returns 0.
    if (i < text.size() && text[i] == '+' && !(i + 1 < text.size() && text[i + 1] == '-')) ++i;
    const std::size_t mantissa = i < text.size() && text[i] == '-' ? i + 1 : i;
    if (mantissa >= text.size() || !(IsDigit(text[mantissa]) || text[mantissa] == '.')) return 0.0;
    double value = 0.0;
    // Only ec is tested, so text after the number is ignored: " 12.5 km" gives 12.5.
    if (std::from_chars(text.data() + i, text.data() + text.size(), value, std::chars_format::general).ec !=
        std::errc())
        return 0.0;
    return value;
}

std::optional<double> ParseNumber(std::string_view text) {
    return ParseWhole<double>(text);
}

std::optional<float> ParseFloat(std::string_view text) {
    return ParseWhole<float>(text);
}

}  // namespace tarvo
