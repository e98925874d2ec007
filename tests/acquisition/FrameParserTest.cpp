/*
 * Checks how ParseFrame takes one frame off the front of a text buffer and which fields it reports
 * as valid. A damaged field must not spoil the others, and the text must lose everything through
 * its first carriage return, or nothing when there is none. Starting in the middle of a frame is
 * covered too, as are the lower-case digits that IsHexText accepts.
 */
#include <gtest/gtest.h>

#include "acquisition/FrameParser.h"

namespace tarvo {
namespace {

const std::string kFrame = "U1a2bX3c4Y5d6\r";
const std::string kNext = "U0010X020Y030\r";

TEST(FrameParser, FieldsOfOneFrame) {
    // The explicit length of 14 in the last case keeps the embedded zero byte, which would
    // otherwise end the string.
    struct Case {
        std::string frame;
        bool z, x, y;
    } cases[] = {
        {"U1a2bX3c4Y5d6\r", true, true, true},
        {"U1A2BX3c4Y5d6\r", false, true, true},  // upper-case digits are invalid
        {"U1a2bX3C4Y5d6\r", true, false, true},
        {"U1a2bX3c4Y5dG\r", true, true, false},
        {"U1a2X3c4Y5d6\r", false, true, true},  // a digit short: Z misplaced
        {std::string("U1a\0bX3c4Y5d6\r", 14), false, true, true},
    };
    for (const Case& c : cases) {
        std::string text = c.frame + kNext + kNext;
        FrameFields f;
        SCOPED_TRACE(c.frame);
        ASSERT_TRUE(ParseFrame(text, f));
        EXPECT_EQ(f.zValid, c.z);
        EXPECT_EQ(f.xValid, c.x);
        EXPECT_EQ(f.yValid, c.y);
        EXPECT_EQ(text, kNext + kNext);  // removed through the first carriage return
    }
    std::string text = kFrame + kNext + kNext;
    FrameFields f;
    ASSERT_TRUE(ParseFrame(text, f));
    EXPECT_EQ(f.zValue, 6699);
    EXPECT_EQ(f.xValue, 964);
    EXPECT_EQ(f.yValue, 1494);
}

TEST(FrameParser, MidFrameStartBorrowsThenFallsBackIntoStep) {
    std::string text = "3Y5d6\r" + kNext + kFrame + kNext;
    FrameFields f;
    ASSERT_TRUE(ParseFrame(text, f));
    EXPECT_TRUE(f.zValid);  // Z of the following frame
    EXPECT_EQ(f.zValue, 0x10);
    EXPECT_FALSE(f.xValid);
    EXPECT_TRUE(f.yValid);  // Y of the partial frame
    EXPECT_EQ(f.yValue, 0x5d6);
    // Only the partial frame was removed, so the frame whose Z was borrowed is still whole and the
    // second call reads it again, now with X = 0x20.
    EXPECT_EQ(text.substr(0, 1), "U");
    ASSERT_TRUE(ParseFrame(text, f));
    EXPECT_TRUE(f.AllValid());
    EXPECT_EQ(f.xValue, 0x20);
}

TEST(FrameParser, WithoutCarriageReturnNothingIsRemoved) {
    std::string text(40, 'U');
    text += "X12";
    const std::string before = text;
    FrameFields f;
    EXPECT_FALSE(ParseFrame(text, f));
    EXPECT_FALSE(f.AllValid());
    EXPECT_EQ(text, before);
}

TEST(FrameParser, IsHexText) {
    EXPECT_TRUE(IsHexText("09af", 4));
    EXPECT_TRUE(IsHexText("09afZZ", 4));  // only the first n count
    EXPECT_FALSE(IsHexText("09aF", 4));
    EXPECT_FALSE(IsHexText("09a", 4));
    EXPECT_FALSE(IsHexText("g", 1));
}

}  // namespace
}  // namespace tarvo
