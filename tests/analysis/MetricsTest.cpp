/*
 * Feeds hand-made signals to ComputeMetrics and compares the figures with values worked out beside
 * them. The test mode set by a fixture picks the calculation: 1 for a ride, 2 for a fall, 5 for
 * metering. Input goes into the view's arrays, where element 0 holds the sample count and samples
 * start at 1. Phase indices come back in the view, figures in Work(). A fixture's SetUp runs the
 * base SetUp first, and a test makes its changes before calling ComputeMetrics.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/analysis/AnalysisFixture.h"

namespace tarvo::test {
namespace {

// A ride drawn by hand: rest, a ramp to about 1 m/s, a plateau of slightly
// different speeds, a ramp down and rest again. The raw vertical signal is
// positive except at chosen samples where it touches zero.
class RideMetrics : public AnalysisTest {
protected:
    static constexpr int kCount = 7000;  // derived samples
    void SetUp() override {
        AnalysisTest::SetUp();
        view->m_nTestMode = 1;
        auto& v = view->m_fSpeed;
        for (int i = 1; i <= kCount; ++i) {
            double s = 0;
            if (i > 100 && i < 1000)
                s = (i - 100) / 900.0;
            else if (i >= 1000 && i <= 2200)
                s = 1.0 + ((i * 37) % 1009) / 200000.0;
            else if (i > 2200 && i < 3100)
                s = (3100 - i) / 900.0;
            v[i] = static_cast<float>(s);
            view->m_fAccZ[i] = 0.01f;
        }
        v[0] = view->m_fAccZ[0] = kCount;
        Fill(Work().m_dSampleZ, kCount + 101, [](int) { return 5.0; });
        // These touches of zero are the sign changes that bound the phases: start at 99, end of
        // acceleration at 1100, start of deceleration at 2100, and 3301, one sample past the
        // expected end.
        for (int i : {99, 1100, 2100, 3301}) Work().m_dSampleZ[i] = 0;
    }
};

TEST_F(RideMetrics, PhasesAndV95OfAHandMadeRide) {
    view->ComputeMetrics();
    const PlainAnalysis& v = *view;
    EXPECT_EQ(v.m_nAccEnd, 1100);  // first sign change once the speed is flat above 0.7 m/s
    EXPECT_EQ(v.m_nDecStart, 2100);
    EXPECT_EQ(v.m_nDecEnd, 3300);
    const float e = v.m_fSpeed[1100];
    // The ramp s = (i - 100) / 900 solved for i. Here e is about 1.0017, so 5 % lies at 145.08 and
    // truncates to 145, the last sample not above the threshold; 95 % gives 956.
    EXPECT_EQ(v.m_nAcc5, 100 + static_cast<int>(0.05 * e * 900));
    EXPECT_EQ(v.m_nAcc95, 100 + static_cast<int>(0.95 * e * 900));
    EXPECT_NEAR(v.m_nDec95, 2200 + 0.05 * 900, 2);
    EXPECT_NEAR(v.m_nDec5, 3100 - 0.05 * e * 900, 2);

    // V95 over 1001 plateau samples: offset trunc(0.95 * 1000) = 950 of the ascending order.
    std::vector<float> plateau(v.m_fSpeed.begin() + 1100, v.m_fSpeed.begin() + 2101);
    std::sort(plateau.begin(), plateau.end());
    EXPECT_EQ(Work().m_fV95, plateau[950]);
    EXPECT_EQ(Work().m_fMaxSpeed, plateau.back());

    // The time counts from the zero at 99: 1001 samples of 0.00125 s make 1.25125 s. The average
    // divides the speed at sample 1100, not V95, by that time.
    EXPECT_FLOAT_EQ(Work().m_fAccTime, (1100 - 99) * 0.00125f);
    EXPECT_FLOAT_EQ(Work().m_fAvgAcc, e / ((1100 - 99) * 0.00125f));
    EXPECT_LT(Work().m_fAvgDec, 0.0f);
    EXPECT_FLOAT_EQ(Work().m_fMaxAcc, 0.01f);
}

TEST_F(RideMetrics, VibrationListsGiveMaximumAndA95) {
    // Half-cycles: square pulses of rising height, +p for 20 samples and -p/2
    // for 20, from sample 400 on. cycles pairs give 2 * cycles list entries.
    auto pulses = [](FloatArray& vib, int cycles) {
        // Rebuilds the expected list from the latest high and low. The first entry is 0 because
        // both start at 0; five cycles then give 2, 3, 4, 4.5, 5.5, 6, 7, 7.5 and 8.5.
        std::vector<float> expected;
        float hi = 0, lo = 0;
        for (int c = 0; c < cycles; ++c) {
            const float p = 2.0f + c, q = -p / 2;
            for (int i = 0; i < 20; ++i) vib[400 + 40 * c + i] = p;
            for (int i = 20; i < 40; ++i) vib[400 + 40 * c + i] = q;
            expected.push_back(hi - lo);  // on the way up
            hi = p;
            expected.push_back(hi - lo);  // on the way down
            lo = q;
        }
        std::sort(expected.rbegin(), expected.rend());
        return expected;
    };
    view->m_fVibZ.fill(0.5f);  // never above +1.0: no half-cycle completes
    const auto ten = pulses(view->m_fVibX, 5);
    const auto forty = pulses(view->m_fVibY, 20);
    ASSERT_EQ(ten.size(), 10u);
    ASSERT_EQ(forty.size(), 40u);
    view->m_fPeakZ.fill(99.0f);  // an earlier analysis' list must not show

    view->ComputeMetrics();
    const CTestData& w = Work();
    EXPECT_EQ(w.m_fVibMaxZ, 0.0f);
    EXPECT_EQ(w.m_fVibA95Z, 0.0f);
    EXPECT_EQ(w.m_fVibMaxX, ten[0]);
    // A95 skips a twentieth of the entries, rounded down. Ten entries skip none, so A95 equals the
    // maximum; forty skip 31 and 30 and give 29.5.
    EXPECT_EQ(w.m_fVibA95X, ten[0]);
    EXPECT_EQ(w.m_fVibMaxY, forty[0]);
    EXPECT_EQ(w.m_fVibA95Y, forty[2]);
}

TEST_F(RideMetrics, ARunWithoutPhasesKeepsItsRatiosAndNeverReadsOutsideTheArrays) {
    // Flat signal everywhere: no start, no acceleration end, no deceleration.
    Fill(Work().m_dSampleZ, kCount + 101, [](int) { return 5.0; });
    // A marker value: with no deceleration found, the ride calculation must leave the old average
    // in place, while the deceleration time becomes 0.
    Work().m_fAvgDec = 7.0f;
    view->m_fAccZ[0] = 0;  // as on the live speed after a run
    view->ComputeMetrics();
    EXPECT_EQ(view->m_nAccEnd, 0);
    EXPECT_EQ(view->m_nDecEnd, 0);
    EXPECT_EQ(Work().m_fDecTime, 0.0f);
    EXPECT_EQ(Work().m_fAvgDec, 7.0f);
    EXPECT_EQ(Work().m_fVibMaxZ, 0.0f);
}

// Starts from 3000 samples at rest, so a test draws only the samples that move.
class FallMetrics : public AnalysisTest {
protected:
    void SetUp() override {
        AnalysisTest::SetUp();
        view->m_nTestMode = 2;
        Work().m_fGravity = 9.81f;
        view->m_fAccZ.fill(0.0f);
        view->m_fSpeed.fill(0.0f);
        view->m_fAccZ[0] = view->m_fSpeed[0] = 3000;
    }
};

TEST_F(FallMetrics, DistancesBeforeAndAfterTheMaximumSpeed) {
    auto& v = view->m_fSpeed;
    for (int i = 201; i <= 1000; ++i) v[i] = 1.0f;  // 800 samples at 1 m/s
    v[1001] = 1.5f;
    // Begins at 1.47, below the 1.5 of sample 1001, which keeps that sample the only maximum and
    // thus the split between the two distances.
    for (int i = 1002; i <= 1100; ++i) v[i] = 1.5f * (1100 - i) / 100;
    view->ComputeMetrics();
    const CTestData& w = Work();
    EXPECT_EQ(view->m_nMoveStart, 200);
    EXPECT_EQ(view->m_nAccEnd, 1001);
    EXPECT_EQ(w.m_fMaxSpeed, 1.5f);
    // In this mode the vibration maxima carry distances in millimetres: X up to and including the
    // maximum speed, Y after it, Z their sum. At 1 m/s a sample covers 1.25 mm, so X is 800 * 1.25
    // + 1.875 = 1001.875.
    EXPECT_NEAR(w.m_fVibMaxX, 1000 + 1.5 * 1.25, 0.05);  // float sums of 0.00125 m
    double after = 0;
    for (int i = 1002; i < view->m_nDecEnd; ++i) after += v[i] * 1.25;
    EXPECT_NEAR(w.m_fVibMaxY, after, 0.05);
    EXPECT_NEAR(w.m_fVibMaxZ, w.m_fVibMaxX + w.m_fVibMaxY, 0.01);
    EXPECT_GT(view->m_nDecEnd, 1001);
    EXPECT_LT(w.m_fAvgDec, 0.0f);
}

TEST_F(FallMetrics, MaximumSpeedAtSample60SearchesNoFall) {
    auto& v = view->m_fSpeed;
    for (int i = 1; i <= 60; ++i) v[i] = i / 60.0f;
    for (int i = 61; i <= 160; ++i) v[i] = (160 - i) / 100.0f;
    view->m_fAccZ[30] = 5.0f;
    // Both the spike at sample 30 and these old values would show in the results if the
    // acceleration were searched or its figures left unset. All three must come back as 0.
    Work().m_fAccTime = Work().m_fMaxAcc = Work().m_fAvgAcc = 3.0f;
    view->ComputeMetrics();
    EXPECT_EQ(view->m_nAccEnd, 60);
    EXPECT_EQ(view->m_nMoveStart, 1);
    EXPECT_EQ(Work().m_fAccTime, 0.0f);
    EXPECT_EQ(Work().m_fMaxAcc, 0.0f);
    EXPECT_EQ(Work().m_fAvgAcc, 0.0f);
}

TEST_F(FallMetrics, ABrakingOfNoLengthHasNoAverageDeceleration) {
    // The only moving sample is both the maximum and the end of braking. The duration is therefore
    // 0, and the average must be 0 instead of the result of a division by it.
    view->m_fSpeed[500] = 0.05f;  // the stop condition holds at the maximum itself
    view->ComputeMetrics();
    EXPECT_EQ(view->m_nDecEnd, view->m_nDecStart);
    EXPECT_EQ(Work().m_fDecTime, 0.0f);
    EXPECT_EQ(Work().m_fAvgDec, 0.0f);
}

TEST_F(FallMetrics, ARecordTooShortForAnyFigureReadsNothingOutsideTheArrays) {
    // The derived count is the raw count less 101, so a short record makes it negative. It must
    // not be used as an index or a loop length.
    view->m_fSpeed[0] = view->m_fAccZ[0] = -1;  // 100 raw samples
    view->ComputeMetrics();
    EXPECT_EQ(view->m_nDecEnd, 0);
    EXPECT_EQ(Work().m_fMaxSpeed, 0.0f);
    EXPECT_EQ(Work().m_fAvgDec, 0.0f);
}

class MeteringMetrics : public AnalysisTest {
protected:
    void SetUp() override {
        AnalysisTest::SetUp();
        view->m_nTestMode = 5;
        view->m_nViewStart = 400;
    }
    // Writes the count and samples 1 to n only. Values from a longer earlier signal stay behind
    // it, so the count alone marks the end.
    void Signal(int n, const std::function<float(int)>& f) {
        view->m_fAccZ[0] = static_cast<float>(n);
        for (int p = 1; p <= n; ++p) view->m_fAccZ[p] = f(p);
    }
};

TEST_F(MeteringMetrics, SineGivesTheMeanPeaksLessTheFirstOfEach) {
    // 5 Hz, 0.5 g, ten points per sample: 1.5 s.
    const int n = 12000;
    auto at = [](int p) { return static_cast<float>(0.5 * std::sin(2 * M_PI * 5 * (p + 9) / 8000.0)); };
    Signal(n, at);
    int peaks = 0, troughs = 0;
    bool up = at(400) > 0;
    // Counts a peak once the signal has fallen below -0.01 and a trough once it has risen above
    // 0.01, starting at the view start. This gives 8 peaks and 7 troughs; the last peak completes
    // just before the end.
    for (int p = 400; p < n; ++p) {
        if (up && at(p) < -0.01)
            up = false, ++peaks;
        else if (!up && at(p) > 0.01)
            up = true, ++troughs;
    }
    ASSERT_GT(peaks, 2);
    view->ComputeMetrics();
    // The first peak is left out of the sum but still counted in the divisor: 0.5 * 7 / 8 =
    // 0.4375, and for the troughs 0.5 * 6 / 7, about 0.4286.
    EXPECT_NEAR(Work().m_fMaxAcc, 0.5 * (peaks - 1) / peaks, 1e-4);
    EXPECT_NEAR(Work().m_fMaxDec, 0.5 * (troughs - 1) / troughs, 1e-4);
    EXPECT_FLOAT_EQ(Work().m_fAvgAcc, Work().m_fMaxAcc + Work().m_fMaxDec);
}

TEST_F(MeteringMetrics, FewPeaksFallBackOnTheMean) {
    struct Case {
        float level;
        int n;
        float expected;
    };
    // A constant level completes no peak. Small levels return the size of their mean, so -0.005
    // gives 0.005, while -0.02 gives 0. With 400 or 100 samples nothing lies beyond the view start
    // at 400, and the result is 0.
    for (const Case& c : {Case{0.05f, 2000, 0.05f}, Case{0.005f, 2000, 0.005f}, Case{-0.005f, 2000, 0.005f},
                          Case{-0.02f, 2000, 0.0f}, Case{0.3f, 400, 0.0f}, Case{0.3f, 100, 0.0f}}) {
        Signal(c.n, [&](int) { return c.level; });
        // A leftover that must be cleared, since the average is the sum of both maxima and would
        // otherwise come out 9 too high.
        Work().m_fMaxDec = 9.0f;
        view->ComputeMetrics();
        EXPECT_NEAR(Work().m_fMaxAcc, c.expected, 1e-6) << c.level << " " << c.n;
        EXPECT_EQ(Work().m_fMaxDec, 0.0f);
        EXPECT_NEAR(Work().m_fAvgAcc, c.expected, 1e-6);
    }
}

}  // namespace
}  // namespace tarvo::test
