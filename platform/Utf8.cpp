/*
 * Counts, cuts, decodes and encodes UTF-8 by looking at the top bits of each byte. Counting and
 * cutting skip continuation bytes, so they need no decoding.
 */
#include "platform/Utf8.h"

namespace tarvo {

std::size_t Utf8CharCount(std::string_view utf8) {
    std::size_t chars = 0;
    for (unsigned char c : utf8) chars += !IsUtf8Continuation(c);
    return chars;
}

std::string Utf8Prefix(std::string_view utf8, std::size_t maxChars) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (IsUtf8Continuation(static_cast<unsigned char>(utf8[i]))) continue;
        // Tested at a start byte, so the last kept character retains all its continuation bytes.
        if (chars == maxChars) return std::string(utf8.substr(0, i));
        ++chars;
    }
    return std::string(utf8);
}

// i must be below s.size(), because s[i] is read first.
char32_t DecodeUtf8(std::string_view s, std::size_t i, std::size_t* length) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    if (i + n > s.size()) n = 1;
    // Setting n to 1 on a bad byte also ends the loop.
    for (std::size_t k = 1; k < n; ++k)
        if (!IsUtf8Continuation(static_cast<unsigned char>(s[i + k]))) n = 1;
    *length = n;
    if (n == 1) return c;
    // The mask keeps the lead byte's payload: for E4 B8 AD, n is 3, the mask is 0x0F, and the loop
    // builds U+4E2D.
    char32_t cp = c & (0xFF >> (n + 1));
    for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // U+4E2D goes back to E4 B8 AD: the top four bits, then six bits in each following byte.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace tarvo
