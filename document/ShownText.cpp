#include "document/ShownText.h"

#include "document/Gbk.h"

namespace tarvo {

std::string Utf8Prefix(std::string_view utf8, std::size_t maxChars) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // A character begins at every byte that is not a continuation byte.
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) continue;
        if (chars == maxChars) return std::string(utf8.substr(0, i));
        ++chars;
    }
    return std::string(utf8);
}

std::string GbkToUtf8Shown(std::string_view gbk, std::size_t maxChars) {
    // A GBK character is one or two bytes, and a damaged byte becomes one
    // replacement character: the first maxChars characters lie within twice
    // as many bytes. A double-byte character cut at that end lies beyond them.
    const std::size_t bytes = maxChars > gbk.size() / 2 ? gbk.size() : 2 * maxChars;
    return Utf8Prefix(GbkToUtf8Lossy(gbk.substr(0, bytes)), maxChars);
}

}  // namespace tarvo
