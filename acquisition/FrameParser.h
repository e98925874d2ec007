#pragma once
// The collector's sample frames: "U" + 4 hex digits (Z) + "X" + 3 (X) + "Y"
// + 3 (Y) + "\r", lower-case digits only. The parser works on the text the
// receive has gathered so far and is a pure function of it.
#include <string>

namespace tarvo {

// Enough text for one frame to be parsed: two whole frames and one more
// character.
constexpr std::size_t kFrameParseMinimum = 29;
constexpr int kFrameLength = 14;

struct FrameFields {
    std::string z, x, y;  // the field texts (fewer characters when the text ends early)
    bool zValid = false, xValid = false, yValid = false;
    int zValue = 0, xValue = 0, yValue = 0;  // valid fields only
    bool AllValid() const { return zValid && xValid && yValid; }
};

// True when each of the first n characters is '0'-'9' or 'a'-'f' (a text
// shorter than n is not).
bool IsHexText(const std::string& text, int n);

// Locates one frame by the first 'U', 'X', 'Y' and carriage return in the
// whole text, checks its fields, then removes everything up to and including
// the first carriage return. Returns false, leaving the text unchanged, when
// it holds no carriage return: the frame loop must stop and wait for more.
bool ParseFrame(std::string& text, FrameFields& fields);

// The same without removal, for the vertical channel alone (metering).
bool ParseFrameZ(const std::string& text, std::string& zText, bool& zValid, int& zValue);

}  // namespace tarvo
