#include <gtest/gtest.h>

#include "view/FormatFigure.h"

namespace tarvo {
namespace {

struct FigureCase {
    double value;
    int decimals;
    const char* text;
};

TEST(FormatFigureTest, WritesTheMagnitudeRoundedHalfUpOnTheExactExpansion) {
    const FigureCase cases[] = {
        // The examples of the number format.
        {0.004, 3, "0.004"},
        {0.004, 2, "0.00"},
        {12.345, 1, "12.3"},
        {9.996, 2, "10.00"},
        {2.5, 0, "3"},
        {0.4999, 0, "0"},
        {0.0049, 2, "0.00"},
        {0.4, 0, "0"},
        // Exact halves round up (a round-half-even formatter gives 0.12, 2, 0.2).
        {0.125, 2, "0.13"},
        {2.5, 0, "3"},
        {0.25, 1, "0.3"},
        {1.5, 0, "2"},
        // Halves that the double cannot hold are decided by what it does hold.
        {2.675, 2, "2.67"},  // 2.67499999999999982236431605997495353221893310546875
        {1.005, 2, "1.00"},  // 1.00499999999999989341858963598497211933135986328125
        {0.015, 2, "0.01"},  // 0.01499999999999999944488848768742172978818416595458984375
        {1.115, 2, "1.11"},  // 1.1149999999999999911182158029987476766109466552734375
        // A float figure widened to double keeps the float's expansion.
        {static_cast<double>(99.95f), 1, "99.9"},  // 99.9499969482421875
        {static_cast<double>(0.125f), 2, "0.13"},
        {static_cast<double>(2.345f), 2, "2.35"},  // 2.3450000286102294921875
        // Carries through every digit, no sign, no exponent, no separators.
        {-1.25, 1, "1.3"},
        {-0.0004, 3, "0.000"},
        {-0.0, 1, "0.0"},
        {0.0, 3, "0.000"},
        {999.9995, 3, "1000.000"},  // 999.9995000000000118...: a hair above the half
        {99.5, 0, "100"},
        {1e20, 0, "100000000000000000000"},
        {123456789.0, 2, "123456789.00"},
        {5e-324, 3, "0.000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFigure(c.value, c.decimals), c.text) << c.value << " with " << c.decimals;
}

}  // namespace
}  // namespace tarvo
