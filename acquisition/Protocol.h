#pragma once
// The collector's side of the serial line: the commands it understands, its
// answer to the identification, the layout of its sample frames and the
// decoding of their hexadecimal fields. The frame parser (FrameParser.h), the
// collector link, the simulated collectors and the tests all take these from
// here.
//
// A frame is "U" + 4 hex digits (Z) + "X" + 3 (X) + "Y" + 3 (Y) + "\r", with
// lower-case digits; 14 characters, 800 frames per second while streaming.
#include <cstddef>
#include <cstdio>
#include <string>

namespace tarvo {

// Commands, each ended by a carriage return.
constexpr char kCmdHalt[] = "H\r";        // stop streaming
constexpr char kCmdIdentify[] = "R1B\r";  // asks for the identification
constexpr char kCmdStart[] = "S\r";       // start streaming frames
// The only answer to kCmdIdentify that identifies the collector.
constexpr char kIdentifyAnswer[] = "R81\r";

// Frame layout.
constexpr char kFrameMarkZ = 'U';
constexpr char kFrameMarkX = 'X';
constexpr char kFrameMarkY = 'Y';
constexpr char kFrameEnd = '\r';
constexpr int kFrameDigitsZ = 4;
constexpr int kFrameDigitsXY = 3;
constexpr int kFrameLength = 14;
constexpr int kFramesPerSecond = 800;
// Enough text for one frame to be parsed: two whole frames and one more
// character.
constexpr std::size_t kFrameParseMinimum = 2 * kFrameLength + 1;

// True when each of the first n characters is '0'-'9' or 'a'-'f' (a text
// shorter than n is not).
inline bool IsHexText(const std::string& text, int n) {
    if (n < 0 || text.size() < static_cast<std::size_t>(n)) return false;
    for (int i = 0; i < n; ++i) {
        const char c = text[static_cast<std::size_t>(i)];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

// The value of the leading hex digits (either case) of text, up to the first
// character that is none; 0 when there are none.
inline int HexValue(const std::string& text) {
    unsigned value = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            break;
        value = value * 16u + static_cast<unsigned>(digit);
    }
    return static_cast<int>(value);
}

// One frame as the collector sends it (Z to 16 bits, X and Y to 12 bits).
// Upper-case digits make a frame the parser rejects field by field.
inline std::string EncodeFrame(unsigned z, unsigned x, unsigned y, bool upperCase = false) {
    char buf[32];
    std::snprintf(buf, sizeof buf, upperCase ? "U%04XX%03XY%03X\r" : "U%04xX%03xY%03x\r", z & 0xffffu,
                  x & 0xfffu, y & 0xfffu);
    return buf;
}

}  // namespace tarvo
