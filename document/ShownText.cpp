#include "document/ShownText.h"

#include "document/Gbk.h"

namespace tarvo {

std::string GbkToUtf8Shown(std::string_view gbk, std::size_t maxChars) {
    // A GBK character is one or two bytes, and a damaged byte becomes one
    // replacement character: the first maxChars characters lie within twice
    // as many bytes. A double-byte character cut at that end lies beyond them.
    const std::size_t bytes = maxChars > gbk.size() / 2 ? gbk.size() : 2 * maxChars;
    return Utf8Prefix(GbkToUtf8Lossy(gbk.substr(0, bytes)), maxChars);
}

}  // namespace tarvo
