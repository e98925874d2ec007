// The comparison with the standard figures: weighted vibration and the
// [B1, B2] spectrum span where the standard analysis gives ride figures, the
// classic curves and the whole record where it does not.
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/standard/StandardAnalysis.h"
#include "analysis/standard/Weighting.h"
#include "simulation/MotionProfile.h"
#include "simulation/SyntheticRecord.h"
#include "tests/document/DocFixtures.h"
#include "tests/support/CompareFixtures.h"
#include "view/compare/RunCurves.h"
#include "view/compare/StandardCurves.h"

namespace tarvo {
namespace {

CurveOptions Standard() {
    CurveOptions o;
    o.standardVibration = true;
    return o;
}

TEST(StandardCurves, ARideWithStandardFiguresGivesTheirWeightedVibration) {
    const auto record = test::RideRecord(12.0, -1);
    const standard::StandardResult s = standard::AnalyseStandard(*record);
    ASSERT_EQ(s.kind, standard::Kind::Ride);
    ASSERT_TRUE(s.reason.empty()) << s.reason;
    ASSERT_TRUE(s.ride.boundariesValid);

    const CurveResult classic = ComputeRunCurves(*record);
    const CurveResult weighted = ComputeRunCurves(*record, Standard());
    ASSERT_TRUE(classic.ok && weighted.ok) << weighted.message;
    EXPECT_FALSE(classic.curves.weighted);
    ASSERT_TRUE(weighted.curves.weighted);
    const RunCurves& c = weighted.curves;

    // Each curve sample is the standard analysis' weighted sample at the
    // same time; the motion and the other curves are those of the classic run.
    const std::vector<double>* ours[3] = {&c.vibZ, &c.vibX, &c.vibY};
    const std::vector<double>* theirs[3] = {&s.ride.vibZ, &s.ride.vibX, &s.ride.vibY};
    double differs = 0.0;
    for (int a = 0; a < 3; ++a) {
        SCOPED_TRACE(a);
        ASSERT_EQ(ours[a]->size(), c.time.size());
        ASSERT_FALSE(theirs[a]->empty());
        for (int k = 0; k < c.size(); k += 97) {
            const auto i = static_cast<std::size_t>(std::lround(c.time[static_cast<std::size_t>(k)] / c.dt));
            ASSERT_EQ((*ours[a])[static_cast<std::size_t>(k)], (*theirs[a])[i]) << k;
        }
    }
    for (int k = 0; k < c.size(); ++k)
        differs = std::max(differs, std::fabs(c.vibX[k] - classic.curves.vibX[k]));
    EXPECT_GT(differs, 1e-3);  // not the classic curve under a new name
    EXPECT_EQ(c.speed, classic.curves.speed);
    EXPECT_EQ(c.motionStart, classic.curves.motionStart);

    // The spectrum span is [B1, B2], with or without the weighting.
    for (const RunCurves* r : {&c, &classic.curves}) {
        EXPECT_TRUE(r->spanIsB1B2);
        EXPECT_DOUBLE_EQ(r->spanFrom, s.ride.boundaries[1]);
        EXPECT_DOUBLE_EQ(r->spanTo, s.ride.boundaries[2]);
    }
}

TEST(StandardCurves, WithoutRideFiguresTheClassicCurvesAndTheWholeRecordStay) {
    // A fall record (standard brake figures, no vibration), a trip too short
    // for the 0.5 m boundaries, and a record without motion.
    const auto fall = test::FallRecord();
    const auto shortTrip = test::RideRecord(0.6, +1);
    const auto still = test::SineRecord('x', 5.0, 0.1, 8000);
    struct Case {
        const char* name;
        const CTestData* record;
        bool weighted;
    } cases[] = {{"fall", fall.get(), false},
                 {"short trip", shortTrip.get(), true},
                 {"no motion", still.get(), false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const CurveResult classic = ComputeRunCurves(*k.record);
        const CurveResult r = ComputeRunCurves(*k.record, Standard());
        if (!r.ok) {
            EXPECT_FALSE(classic.ok);  // the comparison refuses it either way
            continue;
        }
        EXPECT_EQ(r.curves.weighted, k.weighted);
        if (!k.weighted) {
            EXPECT_EQ(r.curves.vibZ, classic.curves.vibZ);
            EXPECT_EQ(r.curves.vibX, classic.curves.vibX);
        }
        EXPECT_FALSE(r.curves.spanIsB1B2);
        EXPECT_DOUBLE_EQ(r.curves.spanFrom, 0.0);
        EXPECT_NEAR(r.curves.spanTo, static_cast<double>(r.curves.raw[0].size()) / 800.0, 1e-9);
    }
}

TEST(StandardCurves, LoadRunsWeighsEachRecordOnItsOwn) {
    test::TempCwd cwd;
    const auto ride = test::RideRecord(8.0, +1);
    const auto fall = test::FallRecord();
    ASSERT_TRUE(test::SaveRecords("mixed.lif", {ride.get(), fall.get()}));
    const RunSet set = LoadRuns({{"mixed.lif", {}}}, Standard());
    ASSERT_EQ(set.runs.size(), 2u);
    EXPECT_TRUE(set.runs[0].curves.weighted);
    EXPECT_FALSE(set.runs[1].curves.weighted);
}

// Without ride figures an axis is weighted as a plain filter: a steady sine
// comes out at its amplitude times the weighting's gain, and z takes Wk
// while x and y take Wd (at 10 Hz they differ fivefold).
TEST(StandardCurves, WeightedAxisOfASineHasTheWeightingsGain) {
    struct Case {
        char axis;
        Axis a;
        double hz;
        standard::Weighting w;
    } cases[] = {{'z', Axis::Z, 10.0, standard::Weighting::Wk},
                 {'x', Axis::X, 10.0, standard::Weighting::Wd},
                 {'y', Axis::Y, 1.5, standard::Weighting::Wd}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.axis);
        const auto record = test::SineRecord(k.axis, k.hz, 0.2, 8000);
        const std::vector<double> w = WeightedAxis(*record, k.a);
        ASSERT_EQ(w.size(), 8000u);
        double top = 0.0;
        for (std::size_t i = 4000; i < w.size(); ++i) top = std::max(top, std::fabs(w[i]));
        const double gain = standard::AnalogGain(standard::AnalogWeighting(k.w), k.hz);
        EXPECT_NEAR(top, 0.2 * gain, 0.02 * 0.2 * gain);
    }
}

}  // namespace
}  // namespace tarvo
