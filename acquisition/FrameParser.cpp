#include "acquisition/FrameParser.h"

#include "acquisition/CommPort.h"

namespace tarvo {

namespace {

// Position of the first c, or -1.
long Find(const std::string& text, char c) {
    const std::size_t p = text.find(c);
    return p == std::string::npos ? -1 : static_cast<long>(p);
}

// The n characters after position p (p may be -1: from the start).
std::string After(const std::string& text, long p, std::size_t n) {
    const std::size_t from = static_cast<std::size_t>(p + 1);
    return from >= text.size() ? std::string() : text.substr(from, n);
}

}  // namespace

bool IsHexText(const std::string& text, int n) {
    if (n < 0 || text.size() < static_cast<std::size_t>(n)) return false;
    for (int i = 0; i < n; ++i) {
        const char c = text[static_cast<std::size_t>(i)];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

bool ParseFrameZ(const std::string& text, std::string& zText, bool& zValid, int& zValue) {
    const long pU = Find(text, 'U');
    const long pX = Find(text, 'X');
    zText = After(text, pU, 4);
    zValid = pX - pU == 5 && IsHexText(zText, 4);
    zValue = zValid ? CCommPort::HexValue(zText) : 0;
    return text.find('\r') != std::string::npos;
}

bool ParseFrame(std::string& text, FrameFields& f) {
    // First occurrences in the whole text: a text that starts inside a frame
    // gives invalid (or borrowed) fields for one pass, and the removal up to
    // the first carriage return brings the next pass back into step.
    const long pU = Find(text, 'U');
    const long pX = Find(text, 'X');
    const long pY = Find(text, 'Y');
    const long pCR = Find(text, '\r');

    f.z = After(text, pU, 4);
    f.x = After(text, pX, 3);
    f.y = After(text, pY, 3);
    f.zValid = pX - pU == 5 && IsHexText(f.z, 4);
    f.xValid = pY - pX == 4 && IsHexText(f.x, 3);
    f.yValid = pCR - pY == 4 && IsHexText(f.y, 3);
    f.zValue = f.zValid ? CCommPort::HexValue(f.z) : 0;
    f.xValue = f.xValid ? CCommPort::HexValue(f.x) : 0;
    f.yValue = f.yValid ? CCommPort::HexValue(f.y) : 0;

    if (pCR < 0) return false;
    text.erase(0, static_cast<std::size_t>(pCR) + 1);
    return true;
}

}  // namespace tarvo
