// Decimal text that ignores the locale: the same as the C library writes it
// in the C locale, also while the process runs under a comma locale.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/NumberText.h"
#include "tests/support/CommaLocale.h"

namespace tarvo {
namespace {

const double kValues[] = {0.0,     -0.0,  1.0,     -2.5,    0.125,    2.675,   1e-7,   123456789.125,
                          1.0 / 3, 1e300, -1e-300, DBL_MIN, 4.9e-324, 9.80665, 1.75e21};

std::string CText(const char* format, int precision, double v) {
    char buf[1500];
    std::snprintf(buf, sizeof buf, format, precision, v);
    return buf;
}

TEST(NumberText, WritesAsTheCLocaleWhateverTheProcessLocale) {
    std::string expected[2][std::size(kValues)];
    for (std::size_t i = 0; i < std::size(kValues); ++i) {
        expected[0][i] = CText("%.*f", 3, kValues[i]);
        expected[1][i] = CText("%.*g", 17, kValues[i]);
    }
    test::CommaLocaleScope comma;
    ASSERT_TRUE(comma.Active());
    // The C library follows the locale now, the program's text does not.
    EXPECT_EQ(CText("%.*f", 1, 1.5), "1,5");
    for (std::size_t i = 0; i < std::size(kValues); ++i) {
        EXPECT_EQ(FixedText(kValues[i], 3), expected[0][i]) << i;
        EXPECT_EQ(GeneralText(kValues[i], 17), expected[1][i]) << i;
    }
    EXPECT_EQ(GeneralText(1000000.0, 6), "1e+06");
    EXPECT_EQ(GeneralText(9.8, 6), "9.8");
    // The exact expansion of the smallest subnormal, as the figures need it.
    const std::string tiny = FixedText(4.9e-324, 1074);
    EXPECT_EQ(tiny.size(), 1076u);
    EXPECT_EQ(tiny.substr(tiny.size() - 4), "5625");
}

TEST(NumberText, ReadsDecimalPointsOnlyUnderACommaLocale) {
    test::CommaLocaleScope comma;
    ASSERT_TRUE(comma.Active());
    const struct {
        const char* text;
        std::optional<double> whole;  // ParseNumber
        double leading;               // ParseDecimalText
    } cases[] = {
        {"1.5", 1.5, 1.5},           {"+1.5", 1.5, 1.5},           {"-.25e1", -2.5, -2.5},
        {"1,5", std::nullopt, 1.0},  {" 2", std::nullopt, 2.0},    {"2 ", std::nullopt, 2.0},
        {"0x10", std::nullopt, 0.0}, {"inf", std::nullopt, 0.0},   {"nan", std::nullopt, 0.0},
        {"+-1", std::nullopt, 0.0},  {"1e999", std::nullopt, 0.0}, {"", std::nullopt, 0.0},
        {".", std::nullopt, 0.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseNumber(c.text), c.whole) << c.text;
        EXPECT_EQ(ParseDecimalText(c.text), c.leading) << c.text;
    }
    EXPECT_EQ(ParseFloat("0.1"), 0.1f);
    EXPECT_EQ(ParseDecimalText(std::string_view("7\0"
                                                "9",
                                                3)),
              7.0);
}

}  // namespace
}  // namespace tarvo
