// Brake and safety-device tests of every kind: falls below 1 g, stops from
// speed downward and upward, buffers and creeps, each against the figures of
// its own motion (the sampled acceleration integrated exactly, no filter).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "analysis/standard/BrakeFigures.h"
#include "analysis/standard/Signal.h"
#include "analysis/standard/StandardConstants.h"
#include "tests/analysis/StandardFixture.h"

namespace tarvo::test {
namespace {

using standard::Limits;

// Builds synthetic brake motions, stores each as a noisy record, runs the standard analysis on it
// and compares the result with figures read straight off the motion's acceleration samples. Small
// builders turn a few parameters into a scenario, TruthOf derives the expected figures from the
// trace, and ExpectWithin compares the two under a tolerance. The other tests use the same
// builders for records that must yield no figures at all, and for the verdicts that belong to a
// test purpose. Builders take accelerations in gn, with direction -1 for down and +1 for up.
constexpr double kGn = standard::kStandardGravity;
constexpr double kDt = sim::kSamplePeriod;

// The acceleration itself builds up the speed, so braking starts from accelerationG * gn *
// seconds. The creep of 0.15 g for 0.47 s reaches about 0.69 m/s over 0.16 m, and 0.6 gn then
// stops it within another 0.04 m.
sim::BrakeScenario FallOf(double accelerationG, double seconds, double decelerationG, int direction = -1) {
    sim::BrakeScenario s;
    s.direction = direction;
    s.fallAcceleration = accelerationG * kGn;
    s.fallSeconds = seconds;
    s.deceleration = decelerationG * kGn;
    return s;
}

// The second of cruise puts constant speed in front of the braking, and no fall is set. The first
// test expects such a motion to come out as StopFromSpeed without fall figures.
sim::BrakeScenario FromSpeed(double speed, double decelerationG, int direction = -1) {
    sim::BrakeScenario s;
    s.direction = direction;
    s.speed = speed;
    s.cruiseSeconds = 1.0;
    s.deceleration = decelerationG * kGn;
    return s;
}

// A buffer struck at 2.0 m/s: 3 gn held, then 0.6 gn to the stop.
sim::BrakeScenario Buffer(double pulseSeconds) {
    // Of the 2.0 m/s, 3 gn takes off 0.59 m/s in 0.02 s or 1.47 m/s in 0.05 s, so both pulses
    // leave some speed for the 0.6 gn phase. A pulse of about 0.068 s would stop the car by
    // itself.
    sim::BrakeScenario s = FromSpeed(2.0, 0.6);
    s.pulse = 3.0 * kGn;
    s.pulseSeconds = pulseSeconds;
    return s;
}

// The figures the motion itself has. Each sample holds its value for one
// period centred on it, so the motion starts, brakes and stops half a period
// before the first sample of each phase.
struct Truth {
    // Instants and times are in seconds, distances in metres counted positive along the travel,
    // and names ending in G are in gn.
    double t0, tB, tS, speed, fallTime, fallDistance, fallAccG, brakingTime, brakingDistance, totalDistance;
    double avgDecG, avgDecDistanceG, peakDecG, timeAbove, longestAbove;
};

// Works from the trace alone and never from the stored record, so noise, offsets and rounding to
// counts cannot leak into the expected values.
Truth TruthOf(const sim::BrakeTrace& b, int direction) {
    const sim::MotionTrace& m = b.trace;
    const sim::TrueKinematics k = sim::Integrate(m);
    Truth t{};
    // moveEnd is the first sample after the braking. With brakeStart 100 and moveEnd 140 the edges
    // are 99.5 and 139.5, which is exactly the 40 periods braked.
    const double i0 = m.truth.moveStart - 0.5, iB = b.brakeStart - 0.5, iS = m.truth.moveEnd - 0.5;
    // Positions are needed at half indices, hence the lookup through At. The factor direction
    // makes a distance positive for travel down as well as up.
    auto pos = [&](double i) { return direction * standard::At(k.position, i); };
    t.t0 = i0 * kDt;
    t.tB = iB * kDt;
    t.tS = iS * kDt;
    t.speed = m.truth.maxSpeed;
    t.fallTime = t.tB - t.t0;
    t.fallDistance = pos(iB) - pos(i0);
    t.fallAccG = t.speed / t.fallTime / kGn;
    t.brakingTime = t.tS - t.tB;
    t.brakingDistance = pos(iS) - pos(iB);
    t.totalDistance = pos(iS) - pos(i0);
    t.avgDecG = t.speed / t.brakingTime / kGn;
    // From v * v = 2 * a * s. It equals the average over time only while the deceleration is
    // constant; a buffer pulse pulls the two apart, so both are checked.
    t.avgDecDistanceG = t.speed * t.speed / (2.0 * t.brakingDistance) / kGn;
    int run = 0, above = 0, longest = 0;
    for (int i = b.brakeStart; i < m.truth.moveEnd; ++i) {
        // Braking a downward motion accelerates upward, so the sign makes a deceleration positive
        // for either direction.
        const double dec = -direction * m.z[static_cast<std::size_t>(i)];
        t.peakDecG = std::max(t.peakDecG, dec / kGn);
        // run is the current streak above 2.5 gn and falls back to zero at the first sample that
        // is not. Samples of 3, 3, 1 and 3 gn give above = 3 and longest = 2.
        run = dec > 2.5 * kGn ? run + 1 : 0;
        above += run > 0;
        longest = std::max(longest, run);
    }
    t.timeAbove = above * kDt;
    t.longestAbove = longest * kDt;
    return t;
}

// rel is a fraction of the truth and abs is in the figure's own unit.
struct Tolerance {
    double rel, abs;
};

void ExpectWithin(const char* name, const char* figure, const standard::Figure& got, double truth,
                  Tolerance tol) {
    // A failed ASSERT returns from this helper only, so the caller still goes on to the next
    // figure.
    ASSERT_TRUE(got.applicable) << figure << ": " << got.reason;
    // The larger allowance wins. With {0.01, 0.002} a distance of 0.735 m may be off by 7.35 mm,
    // but one of 0.04 m by 2 mm, where one percent alone would allow just 0.4 mm.
    const double allowed = std::max(tol.rel * std::fabs(truth), tol.abs);
    const double error = got.value - truth;
    std::printf("| %s | %s | %.4f | %.4f | %+.4f |\n", name, figure, truth, got.value, error);
    EXPECT_LE(std::fabs(error), allowed) << figure;
}

TEST(StandardBrakeMotion, EveryMotionGivesTheFiguresOfTheMotionItself) {
    using standard::BrakeMotion;
    struct Case {
        const char* name;
        sim::BrakeScenario scenario;
        BrakeMotion motion;
        double gravity;  // the record's, and the collector's in-situ 1 g
    };
    const Case cases[] = {
        {"free fall 0.3 s, 0.6 gn", FallOf(1.0, 0.3, 0.6), BrakeMotion::FreeFall, kGn},
        {"fall at 0.4 g, 0.5 gn", FallOf(0.4, 0.4, 0.5), BrakeMotion::PartialFall, 9.81},
        {"fall at 0.7 g, 0.8 gn", FallOf(0.7, 0.3, 0.8), BrakeMotion::PartialFall, 9.79},
        {"safety gear at 1.0 m/s, 0.5 gn", FromSpeed(1.0, 0.5), BrakeMotion::StopFromSpeed, 9.81},
        {"machine brake at 1.75 m/s, 0.3 gn", FromSpeed(1.75, 0.3), BrakeMotion::StopFromSpeed, 9.81},
        {"ascending overspeed at 1.2 m/s, 0.7 gn", FromSpeed(1.2, 0.7, +1), BrakeMotion::StopFromSpeed, 9.81},
        {"buffer, 3 gn for 0.02 s", Buffer(0.02), BrakeMotion::StopFromSpeed, 9.81},
        {"buffer, 3 gn for 0.05 s", Buffer(0.05), BrakeMotion::StopFromSpeed, 9.81},
        {"creep up from a landing", FallOf(0.15, 0.47, 0.6, +1), BrakeMotion::PartialFall, 9.81},
    };
    const Tolerance speed{0.01, 0}, distance{0.01, 0.002}, time{0, 0.01}, average{0.02, 0}, peak{0.03, 0},
        above{0, 0.005};
    std::printf("\n| motion | figure | truth | standard | error |\n|---|---|---|---|---|\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const sim::BrakeTrace trace = sim::MakeBrake(c.scenario);
        sim::CountsModel model;
        model.gravity = c.gravity;
        const auto record = StoreRecord(trace.trace, 2, model);
        const standard::StandardResult res = standard::AnalyseStandard(*record);
        // This and the next assertion end the whole test, including the motions still to come,
        // because the comparisons below need figures that hold values.
        ASSERT_EQ(CheckFiguresWellFormed(res), "");
        const standard::BrakeFigures& b = res.brake;
        ASSERT_TRUE(b.maxSpeed.applicable) << b.maxSpeed.reason;
        EXPECT_EQ(b.motion, c.motion);
        EXPECT_EQ(b.direction, c.scenario.direction);
        // Calibration must be found for the free fall and for no other motion, so a fall at 0.4 or
        // 0.7 g may not pass for a free one.
        EXPECT_EQ(b.calibration.found, c.motion == BrakeMotion::FreeFall);
        const Truth t = TruthOf(trace, c.scenario.direction);
        // Instants are bare seconds, so they are wrapped as figures to go through the same check.
        ExpectWithin(c.name, "t0", standard::Figure::Of(b.instants[0]), t.t0, time);
        ExpectWithin(c.name, "tB", standard::Figure::Of(b.instants[1]), t.tB, time);
        ExpectWithin(c.name, "tS", standard::Figure::Of(b.instants[2]), t.tS, time);
        ExpectWithin(c.name, "max_speed", b.maxSpeed, t.speed, speed);
        ExpectWithin(c.name, "braking_time", b.brakingTime, t.brakingTime, time);
        ExpectWithin(c.name, "braking_distance", b.brakingDistance, t.brakingDistance, distance);
        ExpectWithin(c.name, "total_distance", b.totalDistance, t.totalDistance, distance);
        ExpectWithin(c.name, "avg_dec_g", b.avgDecG, t.avgDecG, average);
        ExpectWithin(c.name, "avg_dec_distance_g", b.avgDecDistanceG, t.avgDecDistanceG, average);
        ExpectWithin(c.name, "peak_dec_g", b.peakDecG, t.peakDecG, peak);
        ExpectWithin(c.name, "time_above_2_5g", b.timeAbove, t.timeAbove, above);
        ExpectWithin(c.name, "longest_above_2_5g", b.longestAbove, t.longestAbove, above);
        if (c.motion == BrakeMotion::StopFromSpeed) {
            for (const standard::Figure* f : {&b.fallTime, &b.fallDistance, &b.fallAccG}) {
                EXPECT_FALSE(f->applicable);
                EXPECT_NE(f->reason.find("constant speed"), std::string::npos) << f->reason;
            }
        } else {
            ExpectWithin(c.name, "fall_time", b.fallTime, t.fallTime, time);
            ExpectWithin(c.name, "fall_distance", b.fallDistance, t.fallDistance, distance);
            ExpectWithin(c.name, "fall_acc_g", b.fallAccG, t.fallAccG, average);
        }
    }
}

TEST(StandardBrakeMotion, WhatARecordLacksIsAReasonNotAFigure) {
    sim::CountsModel lowZero;  // zero level so low that a fall hits count 0
    // At about 4096 counts per g, the 0.5 gn fall below needs some 2050 counts under the rest
    // level, more than the 1500 there are.
    lowZero.restZ = 1500;
    sim::BrakeScenario cutOff = FromSpeed(1.0, 0.3);
    // With no rest at the end, the samples dropped later come out of the braking itself and not
    // out of the standstill after it.
    cutOff.restAfter = 0.0;
    const struct {
        const char* name;
        sim::MotionTrace trace;
        sim::CountsModel model;
        int dropLast;  // samples cut off the end of the record
        const char* reasonPart;
    } cases[] = {
        {"rest only", sim::MakeRest({6}), {}, 0, "no motion"},
        {"cut off during the braking", sim::MakeBrake(cutOff).trace, {}, 100, "does not stop"},
        {"clipped channel", sim::MakeBrake(FallOf(0.5, 0.4, 0.6)).trace, lowZero, 0, "clipped"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto record = StoreRecord(c.trace, 2, c.model);
        // Slot 0 holds the number of samples. Lowering it shortens the record while the array
        // keeps its contents.
        record->m_dSampleZ[0] -= c.dropLast;
        const standard::StandardResult r = standard::AnalyseStandard(*record);
        EXPECT_EQ(CheckFiguresWellFormed(r), "");
        EXPECT_EQ(r.brake.motion, standard::BrakeMotion::None);
        EXPECT_FALSE(r.brake.instantsValid);
        // The reason has to reach each named figure, not just the first one that could not be
        // computed.
        for (const auto& [key, f] : standard::NamedFigures(r)) {
            EXPECT_FALSE(f->applicable) << key;
            EXPECT_NE(f->reason.find(c.reasonPart), std::string::npos) << key << ": " << f->reason;
        }
    }
}

TEST(StandardBrakeMotion, VerdictsFollowTheTestPurpose) {
    using standard::Result;
    Limits limits;
    std::string error;
    ASSERT_TRUE(standard::ParseLimits(standard::ShippedLimitsText(), limits, error)) << error;
    standard::LiftParameters lift;
    lift.ruleSet = "GB/T 10058-2023 ride";  // the document's ride rules do not judge a brake test
    struct Case {
        const char* name;
        sim::BrakeScenario scenario;
        const char* purpose;
        const char* figure;
        Result result;
        bool noted;  // the limit is set for another motion
    };
    const Case cases[] = {
        {"buffer, 3 gn for 0.02 s", Buffer(0.02), "buffer", "longest_above_2_5g", Result::Pass, false},
        {"buffer, 3 gn for 0.05 s", Buffer(0.05), "buffer", "longest_above_2_5g", Result::Fail, false},
        {"creep stopped after 0.2 m", FallOf(0.15, 0.47, 0.6, +1), "ucmp", "total_distance", Result::Pass,
         false},
        {"creep stopped after 1.3 m", FallOf(0.15, 1.3, 0.6, +1), "ucmp", "total_distance", Result::Fail,
         false},
        {"safety gear in free fall", FallOf(1.0, 0.3, 0.6), "safety_gear", "avg_dec_g", Result::Pass, false},
        {"safety gear from speed", FromSpeed(1.0, 1.2), "safety_gear", "avg_dec_g", Result::Fail, true},
        {"machine brake", FromSpeed(1.75, 0.3), "machine_brake", "avg_dec_g", Result::Pass, false},
        {"ascending overspeed, 1.2 gn", FromSpeed(1.2, 1.2, +1), "acop", "avg_dec_g", Result::Fail, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto record = StoreRecord(sim::MakeBrake(c.scenario).trace, 2);
        const standard::StandardResult r = standard::AnalyseStandard(*record);
        ASSERT_TRUE(r.brake.maxSpeed.applicable) << r.brake.maxSpeed.reason;

        // No purpose: no verdicts, one sentence asking for it.
        EXPECT_TRUE(standard::Judge(r, limits, lift, "").empty());
        EXPECT_EQ(standard::VerdictNote(r, ""), standard::kPurposeNeeded);

        // The purpose selects the rules here, even though lift.ruleSet still names the ride rules.
        const auto verdicts = standard::Judge(r, limits, lift, c.purpose);
        ASSERT_FALSE(verdicts.empty());
        EXPECT_EQ(standard::VerdictNote(r, c.purpose), "");
        // Points into verdicts, so it is valid only until the end of this pass.
        const standard::Verdict* v = nullptr;
        for (const auto& x : verdicts) {
            // A verdict's rule is the name of its rule set, which leads back to the purpose that
            // set is meant for.
            EXPECT_EQ(limits.Find(x.rule)->purpose, c.purpose);
            if (x.figure == c.figure) v = &x;
        }
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->result, c.result) << v->value.value << " against " << v->limit;
        EXPECT_FALSE(v->source.empty());
        // A limit set for another motion still gives a verdict, but with a note. Among these cases
        // that is the safety gear tried from speed.
        EXPECT_EQ(!v->note.empty(), c.noted) << v->note;
    }
}

}  // namespace
}  // namespace tarvo::test
