// Synthetic rides and brake tests, turned into collector counts with sensor
// noise and analysed as a finished run would be: the figures must agree with
// the motion's truth.
#include <cmath>
#include <cstdio>

#include "simulation/MotionProfile.h"
#include "tests/analysis/AnalysisFixture.h"

namespace tarvo::test {
namespace {

// Fixture for both modes: Record puts a synthetic trace into the working record, then each test
// runs AnalyseRecordAsRun and compares Work() and the view's phase indices with trace.truth.
class EndToEnd : public AnalysisTest {
protected:
    // Loads the counts as the recording run stores them: minus the zero
    // levels that the preparation measures over 400 frames at rest.
    void Record(const sim::MotionTrace& trace, int mode) {
        const auto counts = sim::ToCounts(trace, sim::CountsModel{});
        double zero[3] = {};
        // At 800 samples per second, 400 frames last 0.5 s. The scenarios rest for 1.5 s and 1.0 s
        // first, so no motion leaks into the zero levels. A scenario with a shorter rest would
        // shift every sample.
        for (int k = 0; k < 400; ++k) {
            zero[0] += counts[k].z;
            zero[1] += counts[k].x;
            zero[2] += counts[k].y;
        }
        const int n = static_cast<int>(counts.size());
        // The fatal assertion returns before the arrays are filled past their end, which is why
        // Record must return void.
        ASSERT_LE(n, kMaxSamples);
        // Samples are stored from element 1, so sample i comes from counts[i - 1].
        Fill(Work().m_dSampleZ, n, [&](int i) { return counts[i - 1].z - zero[0] / 400; });
        Fill(Work().m_dSampleX, n, [&](int i) { return counts[i - 1].x - zero[1] / 400; });
        Fill(Work().m_dSampleY, n, [&](int i) { return counts[i - 1].y - zero[2] / 400; });
        Work().m_nTestMode = mode;
        Work().m_fGravity = 9.81f;
        // The record and the view must carry the same calibration, here 4096 counts per g and
        // factors of 1, or the curves and the figures would be scaled differently.
        Work().m_nFullScaleZ = Work().m_nFullScaleX = Work().m_nFullScaleY = 4096;
        view->SetScaleFactors(mode, 1.0f, 1.0f, 1.0f, 9.81f, 4096, 4096, 4096);
    }
    // Signed relative error: 1.7675 against a truth of 1.75 gives +0.01. The truth must not be
    // zero.
    static double Error(double got, double truth) { return (got - truth) / truth; }
};

class RideEndToEnd : public EndToEnd, public ::testing::WithParamInterface<int> {};

TEST_P(RideEndToEnd, FiguresAgreeWithTheSCurve) {
    sim::RideScenario ride;
    ride.direction = GetParam();
    ride.speed = 1.75;
    ride.acceleration = 0.8;
    ride.jerk = 1.0;
    ride.distance = 20.0;
    ride.restBefore = 1.5;
    ride.restAfter = 6.0;
    const sim::MotionTrace trace = sim::MakeRide(ride);
    // Confirms that the scenario reaches its set speed: an S-curve ramp takes 1.75 / 0.8 + 0.8 /
    // 1.0 = 2.99 s and about 2.6 m of the 20 m.
    ASSERT_NEAR(trace.truth.maxSpeed, 1.75, 1e-9);
    Record(trace, 1);

    view->AnalyseRecordAsRun();
    const CTestData& w = Work();
    const PlainAnalysis& v = *view;

    // The strict chain also rejects indices left at 0 or fallen together; on the way down the 95
    // index comes before the 5 index.
    EXPECT_GT(v.m_nAcc5, 0);
    EXPECT_LT(v.m_nAcc5, v.m_nAcc95);
    EXPECT_LT(v.m_nAcc95, v.m_nAccEnd);
    EXPECT_LT(v.m_nAccEnd, v.m_nDecStart);
    EXPECT_LT(v.m_nDecStart, v.m_nDec95);
    EXPECT_LT(v.m_nDec95, v.m_nDec5);
    EXPECT_LT(v.m_nDec5, v.m_nDecEnd);

    const sim::MotionTruth& t = trace.truth;
    const double maxSpeed = Error(w.m_fMaxSpeed, t.maxSpeed);
    // Compared without the direction factor, so the acceleration figure has to come out positive
    // for rides both ways.
    const double avgAcc = Error(w.m_fAvgAcc, t.avgAcceleration);
    // The average deceleration keeps its sign: against the direction of travel.
    const double avgDec = Error(-ride.direction * w.m_fAvgDec, t.avgDeceleration);
    std::printf(
        "ride %+d: max speed %.4f (%+.2f %%), V95 %.4f, avg acc %.4f (%+.2f %%), avg dec %.4f (%+.2f %%),"
        " max acc %.4f, max dec %.4f, acc time %.3f s, dec time %.3f s (truth %.3f s)\n",
        ride.direction, w.m_fMaxSpeed, 100 * maxSpeed, w.m_fV95, w.m_fAvgAcc, 100 * avgAcc, w.m_fAvgDec,
        100 * avgDec, w.m_fMaxAcc, w.m_fMaxDec, w.m_fAccTime, w.m_fDecTime, t.accelerationTime);
    EXPECT_LT(std::fabs(maxSpeed), 0.02);
    EXPECT_LT(std::fabs(avgAcc), 0.05);
    EXPECT_LT(std::fabs(avgDec), 0.05);
    EXPECT_NEAR(w.m_fV95, t.maxSpeed, 0.02 * t.maxSpeed);
    EXPECT_NEAR(w.m_fMaxAcc, t.maxAcceleration, 0.1 * t.maxAcceleration);
}

INSTANTIATE_TEST_SUITE_P(UpAndDown, RideEndToEnd, ::testing::Values(+1, -1));

TEST_F(EndToEnd, FallFiguresAgreeWithTheBrakeTest) {
    sim::FallScenario fall;
    fall.restBefore = 1.0;
    fall.fallSeconds = 0.3;
    fall.deceleration = 9.81;
    fall.restAfter = 2.5;
    const sim::MotionTrace trace = sim::MakeFall(fall);
    Record(trace, 2);

    view->AnalyseRecordAsRun();
    const CTestData& w = Work();
    const PlainAnalysis& v = *view;

    EXPECT_GT(v.m_nMoveStart, 1);
    EXPECT_LT(v.m_nMoveStart, v.m_nAccEnd);
    // A brake test has no cruise, so one index ends the fall and starts the braking.
    EXPECT_EQ(v.m_nAccEnd, v.m_nDecStart);
    EXPECT_LT(v.m_nDecStart, v.m_nDecEnd);

    const sim::MotionTruth& t = trace.truth;
    const double maxSpeed = Error(w.m_fMaxSpeed, t.maxSpeed);
    // In mode 2 the three VibMax fields hold distances in millimetres: X up to the speed peak, Y
    // after it and Z in total.
    const double before = Error(w.m_fVibMaxX / 1000, t.distanceToMaxSpeed);
    const double after = Error(w.m_fVibMaxY / 1000, t.distanceAfterMaxSpeed);
    const double total = Error(w.m_fVibMaxZ / 1000, t.distance);
    std::printf(
        "fall: max speed %.4f (%+.2f %%), fall %.3f s %.3f g avg %.3f g, braking %.3f s %.3f g avg %.3f g,"
        " distances %.1f (%+.1f %%) + %.1f (%+.1f %%) = %.1f mm (%+.1f %%)\n",
        w.m_fMaxSpeed, 100 * maxSpeed, w.m_fAccTime, w.m_fMaxAcc, w.m_fAvgAcc, w.m_fDecTime, w.m_fMaxDec,
        w.m_fAvgDec, w.m_fVibMaxX, 100 * before, w.m_fVibMaxY, 100 * after, w.m_fVibMaxZ, 100 * total);
    EXPECT_LT(std::fabs(maxSpeed), 0.10);
    EXPECT_LT(std::fabs(total), 0.10);
    EXPECT_GT(w.m_fVibMaxX, 0.0f);
    EXPECT_GT(w.m_fVibMaxY, 0.0f);
    // The two parts must add up to the total within 1 %; their own errors are printed but not
    // bounded.
    EXPECT_NEAR(w.m_fVibMaxX + w.m_fVibMaxY, w.m_fVibMaxZ, 0.01f * w.m_fVibMaxZ);
}

}  // namespace
}  // namespace tarvo::test
