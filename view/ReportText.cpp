/*
 * Measures and cuts UTF-8 text by counting one column for an ASCII character and two for any
 * other, so "m/s²" measures 5.
 */
#include "view/ReportText.h"

#include <algorithm>

#include "platform/Utf8.h"

namespace tarvo {

int DisplayWidth(const std::string& utf8) {
    int w = 0;
    for (unsigned char c : utf8) {
        if (c < 0x80)
            ++w;
        else if (!IsUtf8Continuation(c))
            w += 2;
    }
    return w;
}

// When not even the first character fits, the head is empty and rest holds the whole text, so a
// caller looping over rest needs a wide enough column.
std::string FitText(const std::string& utf8, int width, std::string* rest) {
    if (rest) rest->clear();
    if (DisplayWidth(utf8) <= width) return utf8;
    std::size_t cut = 0;
    int w = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t len = 1;
        const int cw = DecodeUtf8(utf8, i, &len) < 0x80 ? 1 : 2;
        if (w + cw > width - (rest ? 0 : 1)) break;
        w += cw;
        i += len;
        cut = i;
    }
    if (rest) {
        // With "max speed limit" and width 5, cut is 5 and the blank at 3 lies beyond 5 / 2,
        // giving "max " and "speed limit".
        const std::size_t blank = utf8.rfind(' ', cut);
        if (blank != std::string::npos && blank > cut / 2) cut = blank + 1;
        *rest = utf8.substr(cut);
        return utf8.substr(0, cut);
    }
    return utf8.substr(0, cut) + "…";
}

int CharsIn(int units, const Font& font) {
    return units / std::max(1, font.width);
}

}  // namespace tarvo
