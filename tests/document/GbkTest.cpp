#include <gtest/gtest.h>

#include "document/Gbk.h"

namespace tarvo {
namespace {

TEST(Gbk, ConvertsBothWaysAndRefusesWhatItCannotConvert) {
    EXPECT_EQ(GbkToUtf8("\xca\xd4\xd1\xe9"
                        "1000kg"),
              "试验1000kg");
    EXPECT_EQ(Utf8ToGbk("运行测量"), "\xd4\xcb\xd0\xd0\xb2\xe2\xc1\xbf");
    EXPECT_EQ(GbkToUtf8(""), "");
    EXPECT_FALSE(GbkToUtf8("\xca").has_value());              // half a character
    EXPECT_FALSE(GbkToUtf8("\xff\xff").has_value());          // no such code
    EXPECT_FALSE(Utf8ToGbk("\xf0\x9f\x98\x80").has_value());  // no GBK code for it
}

TEST(Gbk, LossyConversionKeepsWhatIsReadable) {
    EXPECT_EQ(GbkToUtf8Lossy("a\xff"
                             "b\xca\xd4"),
              "a\xEF\xBF\xBD"
              "b试");
    EXPECT_EQ(GbkToUtf8Lossy("\xca\xd4\xd1"), "试\xEF\xBF\xBD");
}

TEST(Gbk, EditTextToGbkReplacesOnlyWhatGbkLacks) {
    const struct {
        const char* utf8;
        const char* gbk;
    } cases[] = {
        {"1000kg", "1000kg"},
        {"试验", "\xca\xd4\xd1\xe9"},
        {"a\xf0\x9f\x98\x80"
         "b",
         "a?b"},                  // no GBK code for the emoji
        {"试\xe9", "\xca\xd4?"},  // a sequence cut short
        {"\xff"
         "1",
         "?1"},  // no lead byte at all
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8ToGbkLossy(c.utf8), c.gbk) << c.utf8;
}

}  // namespace
}  // namespace tarvo
