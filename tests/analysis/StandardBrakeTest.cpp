// The standard brake figures: the known free fall, accuracy against the
// truth of synthetic falls (beside the classic figures), and bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

#include "analysis/RecordAnalysis.h"
#include "analysis/standard/BrakeFigures.h"
#include "analysis/standard/StandardConstants.h"
#include "tests/analysis/StandardFixture.h"

namespace tarvo::test {
namespace {

// Computes brake figures from stored synthetic free falls, checks them against the known truth of
// each fall and prints them beside the classic analysis of the same record. Fall sets the motion
// and Model the sensor, and the accuracy cases hand both the same gravity so that the record is
// consistent. The last test takes records without a complete, readable fall and braking and
// expects a reason in place of the figures.
constexpr double kGn = standard::kStandardGravity;

// Only the fall follows the given gravity; the deceleration is always scaled by the standard gn.
// With gravity 9.81, a fall of 0.3 s reaches 2.943 m/s, and 0.6 gn still means 5.884 m/s2.
sim::FallScenario Fall(double fallSeconds, double decelerationG, double gravity = kGn) {
    sim::FallScenario f;
    f.fallSeconds = fallSeconds;
    f.deceleration = decelerationG * kGn;
    f.gravity = gravity;
    return f;
}

sim::CountsModel Model(double gravity, double noise = 3.0) {
    sim::CountsModel m;
    m.gravity = gravity;
    m.noise = noise;
    return m;
}

TEST(StandardBrake, KnownFreeFallThenBraking) {
    // 0.300 s free fall, then 0.6 gn: vmax 2.942 m/s, fall 0.441 m, braking
    // 0.500 s over 0.735 m, 0.600 gn by both definitions.
    for (double noise : {0.0, 3.0}) {
        // The run without noise shows the error of the method alone, and the second one must stay
        // inside the same tolerances.
        SCOPED_TRACE(noise);
        const auto record = StoreRecord(sim::MakeFall(Fall(0.3, 0.6)), 2, Model(kGn, noise));
        const standard::BrakeFigures b = standard::ComputeBrake(standard::InputFromRecord(*record));
        ASSERT_TRUE(b.maxSpeed.applicable) << b.maxSpeed.reason;
        EXPECT_TRUE(b.calibration.found);
        // Four counts in 4096 are about 0.1 %, tighter than the 0.5 % allowed for the speed below.
        EXPECT_NEAR(b.calibration.countsPerG, 4096.0, 4.0);
        EXPECT_NEAR(b.maxSpeed.value, 2.942, 0.005 * 2.942);
        EXPECT_NEAR(b.fallTime.value, 0.300, 0.005);
        EXPECT_NEAR(b.fallDistance.value, 0.441, 0.003);
        EXPECT_NEAR(b.brakingTime.value, 0.500, 0.005);
        EXPECT_NEAR(b.brakingDistance.value, 0.735, 0.005);
        EXPECT_NEAR(b.avgDecG.value, 0.600, 0.01 * 0.6);
        EXPECT_NEAR(b.avgDecDistanceG.value, 0.600, 0.01 * 0.6);
        EXPECT_NEAR(b.peakDecG.value, 0.600, 0.02 * 0.6);
        EXPECT_EQ(b.timeAbove.value, 0.0);
        // The instants are seconds from the start of the record: 1.5 s of rest, 0.3 s of fall up
        // to 1.8, and 0.5 s of braking up to 2.3.
        EXPECT_NEAR(b.instants[0], 1.5, 0.005);
        EXPECT_NEAR(b.instants[1], 1.8, 0.005);
        EXPECT_NEAR(b.instants[2], 2.3, 0.005);
    }
}

// Same units as the standard figures, except avgDec, which is in the g of the site and is
// converted where it is compared.
struct Classic {
    double maxSpeed, fallTime, brakeTime, avgDec, fallDistance, brakeDistance;
};

Classic ClassicOf(const CTestData& record) {
    // The classic analysis works on a copy, as its results are read back from the record it was
    // given and the caller's record is const.
    auto analysed = std::make_unique<CTestData>(record);
    ClassicAnalysis a;
    AnalyseStoredRecord(*analysed, a);
    const CTestData& w = *analysed;
    // For a brake record the two vibration fields carry the fall and braking distances in
    // millimetres, hence the division. The average deceleration is stripped of its sign.
    return {w.m_fMaxSpeed,          w.m_fAccTime,          w.m_fDecTime,
            std::fabs(w.m_fAvgDec), w.m_fVibMaxX / 1000.0, w.m_fVibMaxY / 1000.0};
}

TEST(StandardBrake, AccuracyAgainstTheTruthBesideTheClassicMethod) {
    struct Case {
        const char* name;
        sim::FallScenario fall;
        double gravity;  // the record's, and the collector's in-situ 1 g
    };
    const Case cases[] = {
        {"0.30 s fall, 0.6 gn safety gear", Fall(0.3, 0.6), kGn},
        {"0.25 s fall, 1.0 gn safety gear", Fall(0.25, 1.0, 9.81), 9.81},
        {"0.40 s fall, 0.35 gn safety gear", Fall(0.4, 0.35, 9.79), 9.79},
        {"0.35 s fall, 3.0 gn buffer", Fall(0.35, 3.0, 9.81), 9.81},
    };
    std::printf("\n| brake | figure | truth | classic | standard |\n|---|---|---|---|---|\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto trace = sim::MakeFall(c.fall);
        const auto record = StoreRecord(trace, 2, Model(c.gravity));
        const standard::StandardResult res = standard::AnalyseStandard(*record);
        ASSERT_EQ(CheckFiguresWellFormed(res), "");
        const standard::BrakeFigures& b = res.brake;
        ASSERT_TRUE(b.maxSpeed.applicable) << b.maxSpeed.reason;
        const Classic cl = ClassicOf(*record);
        const sim::MotionTruth& t = trace.truth;
        const double dec = c.fall.deceleration;
        // Only the standard value is judged. The classic one is printed for comparison and cannot
        // fail the test.
        auto row = [&](const char* figure, double truth, double got, double classic, double relTol,
                       double absTol) {
            // A truth of zero has no relative error, so 0 is printed, and the check below then
            // rests on absTol alone.
            const double e = truth != 0.0 ? 100.0 * (got - truth) / truth : 0.0;
            char classicText[64] = "-";
            if (!std::isnan(classic) && truth != 0.0)
                std::snprintf(classicText, sizeof classicText, "%.4f (%+.1f %%)", classic,
                              100.0 * (classic - truth) / truth);
            std::printf("| %s | %s | %.4f | %s | %.4f (%+.2f %%) |\n", c.name, figure, truth, classicText,
                        got, e);
            EXPECT_LE(std::fabs(got - truth), std::max(relTol * std::fabs(truth), absTol)) << figure;
        };
        // Marks figures that have no classic counterpart; row prints a dash for them.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        row("max speed", t.maxSpeed, b.maxSpeed.value, cl.maxSpeed, 0.01, 0);
        row("fall time", t.accelerationTime, b.fallTime.value, cl.fallTime, 0, 0.01);
        row("fall distance", t.distanceToMaxSpeed, b.fallDistance.value, cl.fallDistance, 0.01, 0.002);
        row("braking time", t.decelerationTime, b.brakingTime.value, cl.brakeTime, 0, 0.01);
        row("braking distance", t.distanceAfterMaxSpeed, b.brakingDistance.value, cl.brakeDistance, 0.01,
            0.002);
        // The braking is constant, so dec / kGn is the truth for the average and the peak alike.
        // The classic value goes from site g to gn, a factor of 1.0003 at 9.81.
        row("average deceleration (gn)", dec / kGn, b.avgDecG.value, cl.avgDec * c.gravity / kGn, 0.02, 0);
        row("average by distance (gn)", dec / kGn, b.avgDecDistanceG.value, nan, 0.02, 0);
        row("peak deceleration (gn)", dec / kGn, b.peakDecG.value, nan, 0.03, 0);
        // A constant deceleration lies above 2.5 gn for the whole braking or not at all. The
        // buffer at 3.0 gn stops 3.43 m/s in about 0.117 s; the other cases give 0.
        const double above = dec > 2.5 * kGn ? t.decelerationTime : 0.0;
        row("longest above 2.5 gn (s)", above, b.longestAbove.value, nan, 0, 0.01);
    }
}

TEST(StandardBrake, BadInputGivesReasonsNeverNumbers) {
    // A free fall drops the signal by a full g, about 4096 counts, and only 2000 lie below this
    // rest level.
    sim::CountsModel lowZero;  // zero level so low that the free fall hits count 0
    lowZero.restZ = 2000;
    sim::RideScenario ride;
    ride.distance = 8;
    struct Case {
        const char* name;
        sim::MotionTrace trace;
        sim::CountsModel model;
        // Alters the stored record before the analysis; nullptr makes an empty function, which the
        // loop skips.
        std::function<void(CTestData&)> damage;
        std::string reasonPart;
        bool calibrationFound;
    };
    const Case cases[] = {
        {"no braking (a ride)", sim::MakeRide(ride), {}, nullptr, "no braking", false},
        {"standing still", sim::MakeRest({6}), {}, nullptr, "no motion", false},
        {"too short", sim::MakeRest({0.5}), {}, nullptr, "too short", false},
        {"clipped", sim::MakeFall(Fall(0.3, 0.6, 9.81)), lowZero, nullptr, "clipped", false},
        {"damaged",
         sim::MakeFall(Fall(0.3, 0.6, 9.81)),
         {},
         [](CTestData& r) { r.m_dSampleZ[1300] = std::numeric_limits<double>::quiet_NaN(); },
         "damaged",
         false},
        {"not stopped",
         sim::MakeFall([] {
             auto f = Fall(0.3, 0.6, 9.81);
             // The trace now ends with the braking. The damage step then sets the sample count to
             // 1200 of rest, 240 of fall and 200 of braking, about half of the 0.5 s the stop
             // takes.
             f.restAfter = 0;
             return f;
         }()),
         {},
         [](CTestData& r) { r.m_dSampleZ[0] = 1200 + 240 + 200; },
         "rest after",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto record = StoreRecord(c.trace, 2, c.model);
        if (c.damage) c.damage(*record);
        const standard::StandardResult r = standard::AnalyseStandard(*record);
        // The kind stays Brake even where the motion is a ride or plain rest, so the reason speaks
        // of what a brake test lacks.
        EXPECT_EQ(r.kind, standard::Kind::Brake);
        EXPECT_EQ(CheckFiguresWellFormed(r), "");
        EXPECT_FALSE(r.brake.maxSpeed.applicable);
        EXPECT_NE(r.reason.find(c.reasonPart), std::string::npos) << r.reason;
        EXPECT_EQ(r.brake.calibration.found, c.calibrationFound);
        EXPECT_FALSE(r.brake.calibration.note.empty());
    }
}

}  // namespace
}  // namespace tarvo::test
