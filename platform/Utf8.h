#pragma once
// The one home of the program's UTF-8 byte rules: where characters begin,
// how many there are, how to cut a text between them, decode one and append
// one. Texts are UTF-8 inside the program; GBK only at the record's edge.
#include <cstddef>
#include <string>
#include <string_view>

namespace tarvo {

// A byte that continues a character rather than starting one.
constexpr bool IsUtf8Continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Characters in the text: the bytes that are no continuation byte.
std::size_t Utf8CharCount(std::string_view utf8);

// The first maxChars characters of the text, cut between characters.
std::string Utf8Prefix(std::string_view utf8, std::size_t maxChars);

// The code point starting at byte i and its length in bytes; a byte that
// starts no complete sequence counts as itself (length 1).
char32_t DecodeUtf8(std::string_view s, std::size_t i, std::size_t* length);

// Appends the code point's UTF-8 bytes.
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace tarvo
