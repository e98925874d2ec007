#include "acquisition/FrameParser.h"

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

// Distances from a field's marker to the next marker (or the frame's end).
constexpr long kSpanZ = 1 + kFrameDigitsZ;
constexpr long kSpanXY = 1 + kFrameDigitsXY;

}  // namespace

bool ParseFrameZ(const std::string& text, std::string& zText, bool& zValid, int& zValue) {
    const long pU = Find(text, kFrameMarkZ);
    const long pX = Find(text, kFrameMarkX);
    zText = After(text, pU, kFrameDigitsZ);
    zValid = pX - pU == kSpanZ && IsHexText(zText, kFrameDigitsZ);
    zValue = zValid ? HexValue(zText) : 0;
    return text.find(kFrameEnd) != std::string::npos;
}

bool ParseFrame(std::string& text, FrameFields& f) {
    // First occurrences in the whole text: a text that starts inside a frame
    // gives invalid (or borrowed) fields for one pass, and the removal up to
    // the first carriage return brings the next pass back into step.
    const long pU = Find(text, kFrameMarkZ);
    const long pX = Find(text, kFrameMarkX);
    const long pY = Find(text, kFrameMarkY);
    const long pCR = Find(text, kFrameEnd);

    f.z = After(text, pU, kFrameDigitsZ);
    f.x = After(text, pX, kFrameDigitsXY);
    f.y = After(text, pY, kFrameDigitsXY);
    f.zValid = pX - pU == kSpanZ && IsHexText(f.z, kFrameDigitsZ);
    f.xValid = pY - pX == kSpanXY && IsHexText(f.x, kFrameDigitsXY);
    f.yValid = pCR - pY == kSpanXY && IsHexText(f.y, kFrameDigitsXY);
    f.zValue = f.zValid ? HexValue(f.z) : 0;
    f.xValue = f.xValid ? HexValue(f.x) : 0;
    f.yValue = f.yValid ? HexValue(f.y) : 0;

    if (pCR < 0) return false;
    text.erase(0, static_cast<std::size_t>(pCR) + 1);
    return true;
}

}  // namespace tarvo
