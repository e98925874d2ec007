// The charts' shared axis rules: round tick steps within the asked number of
// intervals, their label decimals, and thinning that never loses a peak.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "view/ChartAxis.h"

namespace tarvo {
namespace {

TEST(ChartAxis, TickStepIsTheSmallestRoundStepWithinTheIntervals) {
    const struct {
        double span;
        int intervals;
        double step;
        int decimals;
    } cases[] = {
        {10.0, 7, 2.0, 0},  {4.0, 7, 1.0, 0},   {1.4, 7, 0.2, 1},  {1.6, 7, 0.5, 1},
        {12.0, 12, 1.0, 0}, {0.6, 12, 0.05, 2}, {1e4, 5, 2000, 0}, {0.003, 3, 0.001, 3},
        {0.0, 7, 1.0, 0},   {-3.0, 7, 1.0, 0},  {NAN, 7, 1.0, 0},  {24.0, 12, 2.0, 0},
    };
    for (const auto& c : cases) {
        const double step = TickStep(c.span, c.intervals);
        EXPECT_DOUBLE_EQ(step, c.step) << c.span << " in " << c.intervals;
        EXPECT_EQ(TickDecimals(step), c.decimals) << step;
        if (c.span > 0) {
            EXPECT_LE(c.span / step, c.intervals * (1 + 1e-9)) << c.span;
        }
    }
    EXPECT_DOUBLE_EQ(NiceCeiling(0.7), 1.0);
    EXPECT_DOUBLE_EQ(NiceCeiling(2.0), 2.0);
    EXPECT_DOUBLE_EQ(NiceCeiling(2.01), 5.0);
}

TEST(ChartAxis, ThinningKeepsEachRunsExtremesInOrderAndSkipsNonFiniteValues) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Few enough: every finite point.
    EXPECT_EQ(MinMaxPoints({1, nan, 3, 4}, 0, 4, 4), (std::vector<std::size_t>{0, 2, 3}));
    // Ten points in two runs of five: the low and high of each, by index.
    const std::vector<double> y = {0, 9, 1, -4, 2, 5, nan, 5, -1, 7};
    EXPECT_EQ(MinMaxPoints(y, 0, 10, 4), (std::vector<std::size_t>{1, 3, 8, 9}));
    // A run of only non-finite values gives nothing; a flat run one point.
    EXPECT_EQ(MinMaxPoints({nan, nan, 2, 2}, 0, 4, 2), (std::vector<std::size_t>{2}));
    // A long curve keeps its single spike.
    std::vector<double> longCurve(100000, 0.0);
    longCurve[54321] = -8.0;
    const std::vector<std::size_t> shown = MinMaxPoints(longCurve, 10, longCurve.size(), 4000);
    EXPECT_LE(shown.size(), 4000u);
    EXPECT_NE(std::find(shown.begin(), shown.end(), 54321u), shown.end());
    EXPECT_TRUE(MinMaxPoints(y, 5, 5, 4).empty());
    EXPECT_TRUE(MinMaxPoints(y, 8, 99, 4) == (std::vector<std::size_t>{8, 9}));
}

}  // namespace
}  // namespace tarvo
