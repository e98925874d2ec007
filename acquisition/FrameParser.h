#pragma once
// The collector's sample frames (layout and hex decoding in Protocol.h). The
// parser works on the text the receive has gathered so far and is a pure
// function of it.
#include <string>

#include "acquisition/Protocol.h"

namespace tarvo {

struct FrameFields {
    std::string z, x, y;  // the field texts (fewer characters when the text ends early)
    bool zValid = false, xValid = false, yValid = false;
    int zValue = 0, xValue = 0, yValue = 0;  // valid fields only
    bool AllValid() const { return zValid && xValid && yValid; }
};

// Locates one frame by the first 'U', 'X', 'Y' and carriage return in the
// whole text, checks its fields, then removes everything up to and including
// the first carriage return. Returns false, leaving the text unchanged, when
// it holds no carriage return: the frame loop must stop and wait for more.
bool ParseFrame(std::string& text, FrameFields& fields);

// The same without removal, for the vertical channel alone (metering).
bool ParseFrameZ(const std::string& text, std::string& zText, bool& zValid, int& zValue);

}  // namespace tarvo
