/*
 * Runs CorrectDrift on hand-made results of an earlier analysis: raw samples in the record, scale
 * factors, phase limits and a speed curve. Element 0 of that curve is its sample count, and the
 * element at that count is the speed left at the end. A ride loses one constant from its vertical
 * samples, while a fall has its leading rest trimmed or the leftover speed spread over one phase.
 * The scale factors must be set before the call, as they turn speed into counts.
 */
#include <cmath>
#include <limits>

#include "tests/analysis/AnalysisFixture.h"

namespace tarvo::test {
namespace {

TEST_F(AnalysisTest, RideDriftTakesTheMeanAccelerationOutOfEveryVerticalSample) {
    Work().m_nTestMode = 1;
    Work().m_fMaxSpeed = 3.0f;
    RideScale();
    Fill(Work().m_dSampleZ, 8000, [](int i) { return 100.0 + i % 3; });
    Fill(Work().m_dSampleX, 8000, [](int) { return 7.0; });
    view->m_fSpeed[0] = 8000;
    view->m_fSpeed[8000] = 0.5f;
    view->CorrectDrift();
    // 0.5 m/s over 8000 samples is 0.05 m/s^2, 20.9 counts at 9.81/4096 m/s^2 per count.
    const int d = static_cast<int>(0.5 / 8000 / 0.00125 / (9.81 / 4096));
    // The cast drops the fraction, so whole counts come off: sample 1 goes from 101 to 81.
    ASSERT_EQ(d, 20);
    for (int i = 1; i <= 8000; ++i) ASSERT_EQ(Work().m_dSampleZ[i], 100.0 + i % 3 - d) << i;
    EXPECT_EQ(Work().m_dSampleZ[0], 8000.0);
    EXPECT_EQ(Work().m_dSampleX[1], 7.0);
    EXPECT_EQ(Work().m_fMaxSpeed, 0.0f);
}

TEST_F(AnalysisTest, RideDriftWithoutAUsableAmountChangesNothing) {
    struct Case {
        float count, finalSpeed, scale;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A count of 0, -5 or NaN gives no usable index or divisor. A zero scale makes the quotient
    // infinite, or NaN when the speed is 0 too, and neither may be converted to int.
    for (const Case& c : {Case{0, 0.5f, 0.0024f}, Case{-5, 0.5f, 0.0024f}, Case{8000, 0.5f, 0.0f},
                          Case{8000, 0.0f, 0.0f}, Case{nan, 0.5f, 0.0024f}, Case{8000, nan, 0.0024f}}) {
        Work().m_nTestMode = 1;
        Fill(Work().m_dSampleZ, 8000, [](int) { return 100.0; });
        view->m_fScaleAccZ = c.scale;
        view->m_fSpeed[0] = c.count;
        view->m_fSpeed[8000] = c.finalSpeed;
        view->CorrectDrift();
        EXPECT_EQ(Work().m_dSampleZ[1], 100.0) << c.count << " " << c.finalSpeed << " " << c.scale;
        EXPECT_EQ(Work().m_dSampleZ[8000], 100.0);
    }
}

TEST_F(AnalysisTest, FallDriftTrimsTheRestBeforeTheMotionTo1200Samples) {
    Work().m_nTestMode = 2;
    view->m_nTestMode = 2;
    Work().m_fGravity = 9.81f;
    view->SetScaleFactors(2, 1.0f, 1.0f, 1.0f, 9.81f, 4096, 4096, 4096);
    // Rest, then the motion from sample 3001 on.
    Fill(Work().m_dSampleZ, 10000, [](int i) {
        return i <= 3000 ? 0.0 : i <= 3240 ? -4096.0 : i <= 3480 ? 4096.0 : 0.0;
    });
    Fill(Work().m_dSampleX, 10000, [](int i) { return i; });
    Fill(Work().m_dSampleY, 10000, [](int i) { return -i; });
    view->m_nMoveStart = 3000;
    view->m_nAccEnd = view->m_nDecStart = 3240;
    view->m_nDecEnd = 3480;
    view->m_fSpeed[0] = 9000;
    view->m_fSpeed[9000] = 0;  // nothing left over to spread
    view->m_dBandZ[0] = 0;

    view->CorrectDrift();
    const SampleArray& z = Work().m_dSampleZ;
    // 1800 samples go from the front, 3000 - 1200, so old sample 3001 becomes 1201 and 3241
    // becomes 1441. X and Y keep their full length.
    EXPECT_EQ(z[0], 8200.0);
    EXPECT_EQ(z[1200], 0.0);
    EXPECT_EQ(z[1201], -4096.0);
    EXPECT_EQ(z[1441], 4096.0);
    EXPECT_EQ(Work().m_dSampleX[0], 10000.0);
    EXPECT_EQ(Work().m_dSampleY[10000], -10000.0);
    // The metrics ran again on the trimmed record.
    EXPECT_EQ(view->m_fSpeed[0], 8200.0f - 101);
    // The start is found anew near the shifted motion, not carried over from 3000.
    EXPECT_GT(view->m_nMoveStart, 1100);
    EXPECT_LT(view->m_nMoveStart, 1201);
}

TEST_F(AnalysisTest, FallDriftSpreadsTheLeftoverSpeedOverOnePhase) {
    struct Case {
        float leftover;
        int from, to;  // samples that change
    };
    // A negative leftover changes the 300 samples of acceleration, a positive one the 200 of
    // deceleration: 0.2 / 0.00125 / 200 is 0.8 m/s^2 per sample.
    for (const Case& c : {Case{-0.2f, 501, 800}, Case{0.2f, 801, 1000}}) {
        Work().m_nTestMode = 2;
        view->m_nTestMode = 2;
        view->SetScaleFactors(2, 1.0f, 1.0f, 1.0f, 9.81f, 4096, 4096, 4096);
        Fill(Work().m_dSampleZ, 3000, [](int) { return 0.0; });
        // With under 1200 samples of rest nothing is trimmed, so the indexes checked below still
        // hold.
        view->m_nMoveStart = 500;
        view->m_nAccEnd = view->m_nDecStart = 800;
        view->m_nDecEnd = 1000;
        view->m_fSpeed[0] = 2000;
        view->m_fSpeed[2000] = c.leftover;
        view->CorrectDrift();
        const double q = c.leftover / view->m_fScaleAccZ / 0.00125 / (c.to - c.from + 1);
        for (int i = 1; i <= 3000; ++i) {
            const double expected = i >= c.from && i <= c.to ? -q : 0.0;
            ASSERT_NEAR(Work().m_dSampleZ[i], expected, 1e-3 * std::fabs(q)) << i;
        }
    }
}

}  // namespace
}  // namespace tarvo::test
