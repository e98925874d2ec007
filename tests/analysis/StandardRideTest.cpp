// The standard ride figures: known answers, accuracy against the truth of
// synthetic rides (printed beside the classic figures), and bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "analysis/RecordAnalysis.h"
#include "analysis/standard/Limits.h"
#include "analysis/standard/RideFigures.h"
#include "analysis/standard/Signal.h"
#include "analysis/standard/StandardConstants.h"
#include "analysis/standard/Weighting.h"
#include "simulation/SyntheticRecord.h"
#include "tests/analysis/StandardFixture.h"

namespace tarvo::test {
namespace {

using standard::Figure;
using standard::Weighting;

// The tests build synthetic lift rides, store them as records and hold the standard figures
// against known values. A RideCase carries the ride, its vertical vibration and the counts model.
// The trace made from the first two goes one way to TruthOf, which reads it directly, and the
// other way through StoreRecord, which applies the counts model, to AnalyseStandard and ClassicOf.
// The remaining tests check a noise-free trip, two rides against fixed numbers, and short or
// damaged records that must give reasons in place of figures.
struct RideCase {
    const char* name;
    sim::RideScenario ride;
    sim::VerticalVibration z;
    sim::CountsModel counts;
};

// The figures the exact motion has, by the same definitions: speed and travel
// from the exact acceleration integrated, acceleration and jerk from it
// low-passed as the definition says, weighted vibration 2 A |W(f)| of the sines.
struct RideTruth {
    double maxSpeed, v95, maxAcc, maxDec, maxJerk, travel, vibZ, vibX, vibY;
};

// The trace must be made from the same case: speeds and accelerations come from t, but the
// vibration amplitudes come from c, so a mismatch would give a truth that belongs to no ride.
RideTruth TruthOf(const RideCase& c, const sim::MotionTrace& t) {
    using namespace standard;
    const sim::TrueKinematics k = sim::Integrate(t);
    const std::size_t n = t.size();
    const std::size_t start = static_cast<std::size_t>(t.truth.moveStart);
    // moveEnd is taken as one past the last moving sample, which makes stop inclusive in the loops
    // below.
    const std::size_t stop = static_cast<std::size_t>(t.truth.moveEnd) - 1;
    RideTruth r{};
    // The first sample with the greatest speed, as the strict comparison keeps the earlier of
    // equals. It also divides the trip: up to and including it acceleration is sought, after it
    // deceleration.
    std::size_t peak = start;
    for (std::size_t i = start; i <= stop; ++i)
        if (std::fabs(k.velocity[i]) > std::fabs(k.velocity[peak])) peak = i;
    r.maxSpeed = std::fabs(k.velocity[peak]);
    r.travel = std::fabs(k.position[n - 1]);
    std::vector<double> speeds;
    // V95 leaves out the first and last 0.5 m of the trip, so a 15 m ride counts from 0.5 m to
    // 14.5 m. Positions are negative on a down ride, hence the absolute values.
    for (std::size_t i = start; i <= stop; ++i)
        if (std::fabs(k.position[i]) >= 0.5 && std::fabs(k.position[stop] - k.position[i]) >= 0.5)
            speeds.push_back(std::fabs(k.velocity[i]));
    r.v95 = Percentile(speeds, 95.0);
    // A down ride starts with negative acceleration; the factor turns it positive, so both
    // directions can use the same two maxima.
    const double dir = c.ride.direction < 0 ? -1.0 : 1.0;
    // The whole trace is filtered, rests included, so that indices still match k and the filter's
    // ends lie away from the motion.
    const std::vector<double> a = LowPassZeroPhase(t.z, kAccelLowPassHz, kSampleRate);
    for (std::size_t i = start; i <= stop; ++i) {
        if (i <= peak)
            r.maxAcc = std::max(r.maxAcc, dir * a[i]);
        else
            r.maxDec = std::max(r.maxDec, -dir * a[i]);
    }
    // Each slope is fitted over 400 samples, which is 0.5 s at 800 samples a second. The absolute
    // value is needed because jerk takes both signs within one trip.
    for (double s : SlidingSlope(a, 400, kDt)) r.maxJerk = std::max(r.maxJerk, std::fabs(s));
    r.vibZ = 2 * c.z.amplitude * AnalogGain(AnalogWeighting(Weighting::Wk), c.z.frequency);
    // The frequencies 7.3 and 11.1 Hz and the factor 0.8 for y have to match the sway that the
    // ride generator puts on the two axes. If the generator changes, these lines must change with
    // it.
    r.vibX = 2 * c.ride.vibration * AnalogGain(AnalogWeighting(Weighting::Wd), 7.3);
    r.vibY = 2 * 0.8 * c.ride.vibration * AnalogGain(AnalogWeighting(Weighting::Wd), 11.1);
    return r;
}

// The order matters: the test with fixed numbers takes Cases()[1], so a case inserted before it
// would pair those numbers with another ride.
std::vector<RideCase> Cases() {
    std::vector<RideCase> out;
    // Sets six fields only; the rests before and after the trip keep the defaults of RideScenario.
    auto ride = [](double v, double a, double j, double d, int dir, double sway) {
        sim::RideScenario s;
        s.speed = v;
        s.acceleration = a;
        s.jerk = j;
        s.distance = d;
        s.direction = dir;
        s.vibration = sway;
        return s;
    };
    sim::CountsModel coarse;  // another collector: other zero levels, 2048 counts per g, more noise
    coarse.restZ = 30000;
    coarse.restX = 1900;
    coarse.restY = 2200;
    coarse.countsPerGZ = coarse.countsPerGX = coarse.countsPerGY = 2048;
    coarse.noise = 3;
    // Zero amplitude makes the true z vibration zero, so the accuracy test leaves out the z rows
    // for this ride. The empty braces at the end select the default counts model.
    out.push_back({"1.0 m/s up, no vertical vibration", ride(1.0, 0.6, 0.8, 15, +1, 0.15), {0, 0}, {}});
    out.push_back({"1.75 m/s down, z 0.10 @ 3 Hz", ride(1.75, 0.8, 1.0, 30, -1, 0.10), {0.10, 3.0}, {}});
    out.push_back({"2.5 m/s up, z 0.15 @ 6 Hz", ride(2.5, 0.9, 1.2, 45, +1, 0.20), {0.15, 6.0}, {}});
    out.push_back(
        {"1.0 m/s down, z 0.10 @ 12 Hz, 2048/g", ride(1.0, 0.5, 0.6, 20, -1, 0.15), {0.10, 12.0}, coarse});
    return out;
}

// The classic figures of the same record through the classic analysis path.
struct Classic {
    double maxSpeed, v95, maxAcc, maxDec, vibZ, vibX, vibY;  // vibration in m/s^2
};

Classic ClassicOf(const CTestData& record) {
    // The classic analysis writes its results into the record it is given, so it works on a copy
    // and the caller's record stays as stored.
    auto analysed = std::make_unique<CTestData>(record);
    ClassicAnalysis a;
    AnalyseStoredRecord(*analysed, a);
    const CTestData& w = *analysed;
    // The values follow the field order of Classic. Vibration is divided by 100 to reach m/s^2.
    return {
        w.m_fMaxSpeed,       w.m_fV95, w.m_fMaxAcc, w.m_fMaxDec, w.m_fVibMaxZ / 100.0, w.m_fVibMaxX / 100.0,
        w.m_fVibMaxY / 100.0};
}

// Signed error in per cent: 1.01 against a truth of 1.00 gives +1. The truth must not be zero.
double Err(double got, double truth) {
    return 100.0 * (got - truth) / truth;
}

TEST(StandardRide, JerkLimitedTripGivesItsSpeedAccelerationAndJerkBack) {
    sim::RideScenario s;
    s.speed = 1.6;
    s.acceleration = 0.8;
    // With these limits each jerk ramp lasts 0.8 / 1.0 = 0.8 s, longer than a 0.5 s slope window,
    // so the full jerk can show. Reaching 1.6 m/s takes 1.6 / 0.8 + 0.8 = 2.8 s and 2.24 m, which
    // leaves about 20.5 m of the 25 m at constant speed.
    s.jerk = 1.0;
    s.distance = 25;
    s.vibration = 0.0;
    sim::CountsModel exact;
    exact.noise = 0.0;
    const auto trace = sim::MakeRide(s);
    const auto record = StoreRecord(trace, 1, exact);
    const standard::RideFigures r = standard::ComputeRide(standard::InputFromRecord(*record));
    ASSERT_TRUE(r.maxSpeed.applicable) << r.maxSpeed.reason;
    EXPECT_NEAR(r.maxSpeed.value, 1.6, 0.005 * 1.6);
    EXPECT_NEAR(r.v95.value, 1.6, 0.005 * 1.6);
    EXPECT_NEAR(r.maxAcc.value, 0.8, 0.01 * 0.8);
    EXPECT_NEAR(r.maxDec.value, 0.8, 0.01 * 0.8);
    EXPECT_NEAR(r.a95Acc.value, 0.8, 0.01 * 0.8);  // the acceleration plateau dominates its region
    EXPECT_NEAR(r.maxJerk.value, 1.0, 0.05);
    EXPECT_NEAR(r.travel.value, 25.0, 0.01 * 25.0);
    EXPECT_EQ(r.direction, 1);
    // B0 0.5 s before the start, B1 after 0.5 m, B2 0.5 m before the stop, B3 0.5 s after it.
    const double start = trace.truth.moveStart * sim::kSamplePeriod;
    const double stop = trace.truth.moveEnd * sim::kSamplePeriod;
    EXPECT_NEAR(r.boundaries[0], start - 0.5, 0.03);
    EXPECT_NEAR(r.boundaries[3], stop + 0.5, 0.03);
    const sim::TrueKinematics k = sim::Integrate(trace);
    // Finds the first sample at least 0.5 m up. The loop has no bound of its own and relies on an
    // upward trip longer than 0.5 m.
    std::size_t b1 = 0;
    while (k.position[b1] < 0.5) ++b1;
    EXPECT_NEAR(r.boundaries[1], b1 * sim::kSamplePeriod, 0.02);
    EXPECT_NEAR(r.boundaries[3] - r.boundaries[2], r.boundaries[1] - r.boundaries[0],
                0.03);  // symmetric trip
    // Without vibration the settled z window sees (almost) nothing.
    ASSERT_TRUE(r.vibZMax.applicable) << r.vibZMax.reason;
    EXPECT_LT(r.vibZMax.value, 0.004);
}

TEST(StandardRide, AccuracyAgainstTheTruthBesideTheClassicMethod) {
    std::printf("\n| ride | figure | truth | classic | standard |\n|---|---|---|---|---|\n");
    for (const RideCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const auto trace = sim::MakeRideWithVibration(c.ride, c.z);
        const auto record = StoreRecord(trace, 1, c.counts);
        // The truth is taken from the trace before storage, so the errors below include the
        // effects of counts and noise as well as of the method.
        const RideTruth t = TruthOf(c, trace);
        const standard::StandardResult res = standard::AnalyseStandard(*record);
        ASSERT_EQ(res.kind, standard::Kind::Ride);
        ASSERT_EQ(CheckFiguresWellFormed(res), "");
        const standard::RideFigures& r = res.ride;
        const Classic cl = ClassicOf(*record);

        // ASSERT_TRUE inside the lambda returns from the lambda only: a figure without a value
        // fails and loses its row, while the other rows are still printed and checked. Tolerances
        // are in per cent, so 0.5 means half a per cent.
        auto row = [&](const char* figure, double truth, const Figure& f, double classic, double tolerance,
                       double unweighted = 0) {
            ASSERT_TRUE(f.applicable) << figure << ": " << f.reason;
            const double e = Err(f.value, truth);
            // The classic vibration figures are not weighted, so they are compared with the plain
            // peak to peak: a sway of 0.10 gives 0.20 for x.
            const double classicTruth = unweighted > 0 ? unweighted : truth;
            // The classic column is for reading only and no check depends on it. Its numbers are
            // cut by substr, not rounded. The temporary string lives until printf returns, so its
            // c_str() is still valid there.
            std::printf("| %s | %s | %.4f | %s | %.4f (%+.2f %%) |\n", c.name, figure, truth,
                        std::isnan(classic) ? "-"
                                            : (std::to_string(classic).substr(0, 6) + " (" +
                                               std::to_string(Err(classic, classicTruth)).substr(0, 5) +
                                               " %" + (unweighted > 0 ? " of unweighted" : "") + ")")
                                                  .c_str(),
                        f.value, e);
            EXPECT_LT(std::fabs(e), tolerance) << figure;
        };
        // NaN marks a figure that has no classic counterpart; the row then prints a dash.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        row("max speed", t.maxSpeed, r.maxSpeed, cl.maxSpeed, 0.5);
        row("V95", t.v95, r.v95, cl.v95, 0.5);
        row("max acceleration", t.maxAcc, r.maxAcc, cl.maxAcc, 1.0);
        row("max deceleration", t.maxDec, r.maxDec, cl.maxDec, 1.0);
        row("max jerk", t.maxJerk, r.maxJerk, nan, 5.0);
        row("travel", t.travel, r.travel, nan, 1.0);
        // Without vertical vibration the truth is zero, and Err would divide by it.
        if (c.z.amplitude > 0) {
            row("vib z max pp (Wk)", t.vibZ, r.vibZMax, cl.vibZ, 5.0, 2 * c.z.amplitude);
            row("vib z A95 pp (Wk)", t.vibZ, r.vibZA95, nan, 5.0);
        }
        row("vib x max pp (Wd)", t.vibX, r.vibXMax, cl.vibX, 5.0, 2 * c.ride.vibration);
        row("vib x A95 pp (Wd)", t.vibX, r.vibXA95, nan, 5.0);
        row("vib y max pp (Wd)", t.vibY, r.vibYMax, cl.vibY, 5.0, 2 * 0.8 * c.ride.vibration);
        row("vib y A95 pp (Wd)", t.vibY, r.vibYA95, nan, 5.0);
    }
}

// The figures of two stored rides as the plain arithmetic gives them (a
// direct sum for every jerk window, a full sort for every percentile, the
// weighting fitted on every call). Quicker arithmetic may round differently,
// but never by more than a billionth of a figure.
TEST(StandardRide, FiguresKeepTheValuesOfThePlainArithmetic) {
    auto full = std::make_unique<CTestData>();  // 79,999 samples, as the benchmarks analyse it
    sim::RideScenario ride;
    ride.speed = 1.75;
    ride.distance = 60.0;
    ride.restBefore = 1.5;
    // 60 m at 1.75 m/s takes over 34 s, and the rests add 101.5 s. Together that exceeds the 100 s
    // or so that 79,999 samples cover at 800 a second, so the record is filled to kMaxSamples.
    ride.restAfter = 100.0;
    full->SetDefaults();
    ASSERT_EQ(sim::StoreTrace(*full, sim::MakeRide(ride), 1), kMaxSamples);
    const RideCase vibrating = Cases()[1];
    const auto down =
        StoreRecord(sim::MakeRideWithVibration(vibrating.ride, vibrating.z), 1, vibrating.counts);

    // The names must stand in the order NamedFigures returns them. The numbers depend on the
    // simulation as well as on the analysis, so a change to either moves them. In the second ride
    // max_acc is near 0.90 because the 0.10 vibration at 3 Hz largely passes the low-pass and adds
    // to the 0.8 of the trip.
    const struct {
        const CTestData* record;
        std::vector<std::pair<const char*, double>> figures;
    } cases[] = {
        {full.get(),
         {{"max_speed", 1.7503877847499187},
          {"v95", 1.7502832313568759},
          {"max_acc", 0.80170046538262141},
          {"max_dec", 0.8014649687565838},
          {"a95_acc", 0.80050654073995453},
          {"a95_dec", 0.80079940275099193},
          {"max_jerk", 1.0025217428432596},
          {"travel", 59.997697292529857},
          {"vib_z_max_pp", 0.0058739316497977874},
          {"vib_z_a95_pp", 0.00289097242457279},
          {"vib_x_max_pp", 0.02866419359055955},
          {"vib_x_a95_pp", 0.02837382928504871},
          {"vib_y_max_pp", 0.015297448838262805},
          {"vib_y_a95_pp", 0.014920569508180683}}},
        {down.get(),
         {{"max_speed", 1.7566565592240657},
          {"v95", 1.7547884605393533},
          {"max_acc", 0.89938038508013807},
          {"max_dec", 0.89928956816517369},
          {"a95_acc", 0.89250234288790065},
          {"a95_dec", 0.89150338462194378},
          {"max_jerk", 1.0548632817509072},
          {"travel", 29.972552157665127},
          {"vib_z_max_pp", 0.15575330845176005},
          {"vib_z_a95_pp", 0.15490809994004168},
          {"vib_x_max_pp", 0.056692495205516946},
          {"vib_x_a95_pp", 0.056124530505347582},
          {"vib_y_max_pp", 0.029831102874659888},
          {"vib_y_a95_pp", 0.029478739711477825}}},
    };
    for (const auto& c : cases) {
        const standard::StandardResult r = standard::AnalyseStandard(*c.record);
        const auto named = standard::NamedFigures(r);
        // The sizes must agree before the loop, which indexes both lists with the same i.
        ASSERT_EQ(named.size(), c.figures.size());
        for (std::size_t i = 0; i < named.size(); ++i) {
            SCOPED_TRACE(named[i].first);
            EXPECT_EQ(named[i].first, c.figures[i].first);
            ASSERT_TRUE(named[i].second->applicable) << named[i].second->reason;
            // The tolerance is relative, so a speed of 1.75 may move by 1.75e-9. It needs positive
            // expected values; zero would demand exact equality.
            EXPECT_NEAR(named[i].second->value, c.figures[i].second, 1e-9 * c.figures[i].second);
        }
    }
}

TEST(StandardRide, BadInputGivesReasonsNeverNumbers) {
    sim::RideScenario normal;
    // Set before the copies below are made, so every variant without a distance of its own also
    // travels 12 m.
    normal.distance = 12;
    sim::RideScenario shortTrip = normal;  // no constant speed long enough for the 2 s margins
    shortTrip.distance = 3;
    sim::RideScenario noRestAfter = normal;
    noRestAfter.restAfter = 0.2;
    sim::RideScenario tinyTrip = normal;
    // Leaving out 0.5 m at each end takes 1 m, more than the whole trip, so no region remains for
    // V95 or vibration.
    tinyTrip.distance = 0.6;
    sim::RideScenario wild = normal;  // x sways beyond the 12-bit channel
    wild.vibration = 6.0;

    struct Case {
        const char* name;
        sim::MotionTrace trace;
        // Null for the cases whose trace alone is the bad input; the loop tests for that before
        // calling.
        std::function<void(CTestData&)> damage;
        std::vector<std::string> notApplicable;  // figures expected to carry a reason
        std::string reasonPart;                  // part of the first of their reasons
    };
    // The lists name only figures that must fail. A listed figure with a value is an error, while
    // an unlisted one is not checked individually.
    const Case cases[] = {
        {"too short", sim::MakeRest({0.8}), nullptr, {"max_speed", "travel", "vib_x_max_pp"}, "too short"},
        {"no motion", sim::MakeRest({10}), nullptr, {"max_speed", "v95", "vib_z_max_pp"}, "no motion"},
        {"no rest after", sim::MakeRide(noRestAfter), nullptr, {"max_speed"}, "rest after"},
        {"no cruise", sim::MakeRide(shortTrip), nullptr, {"vib_z_max_pp", "vib_z_a95_pp"}, "constant-speed"},
        {"tiny trip", sim::MakeRide(tinyTrip), nullptr, {"v95", "vib_x_max_pp", "vib_z_max_pp"}, "0.5 m"},
        {"clipped x", sim::MakeRide(wild), nullptr, {"vib_x_max_pp", "vib_x_a95_pp"}, "clipped"},
        {"damaged z",
         sim::MakeRide(normal),
         [](CTestData& r) { r.m_dSampleZ[500] = std::numeric_limits<double>::infinity(); },
         {"max_speed", "vib_z_max_pp"},
         "damaged"},
        {"damaged y",
         sim::MakeRide(normal),
         [](CTestData& r) { r.m_dSampleY[900] = 1e9; },
         {"vib_y_max_pp"},
         "damaged"},
        {"short x channel",
         sim::MakeRide(normal),
         [](CTestData& r) { r.m_dSampleX[0] = 100; },
         {"vib_x_max_pp"},
         "length"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto record = StoreRecord(c.trace, 1);
        // The damage is done after storing, so the infinity and the 1e9 reach the analysis as they
        // are, without passing through the counts model.
        if (c.damage) c.damage(*record);
        const standard::StandardResult r = standard::AnalyseStandard(*record);
        EXPECT_EQ(CheckFiguresWellFormed(r), "");
        // First means first in the order of NamedFigures, not in the case's own list. Only that
        // figure's reason is searched for reasonPart.
        bool first = true;
        for (const auto& [key, f] : standard::NamedFigures(r)) {
            const bool expected =
                std::find(c.notApplicable.begin(), c.notApplicable.end(), key) != c.notApplicable.end();
            if (!expected) continue;
            EXPECT_FALSE(f->applicable) << key;
            if (first) {
                EXPECT_NE(f->reason.find(c.reasonPart), std::string::npos) << key << ": " << f->reason;
            }
            first = false;
        }
    }
    // The other axes of a record with one bad channel keep their figures.
    auto record = StoreRecord(sim::MakeRide(wild), 1);
    const standard::StandardResult r = standard::AnalyseStandard(*record);
    // The y sway is 0.8 of the x sway, here 4.8 against 6.0, and still fits its channel while x is
    // clipped.
    EXPECT_TRUE(r.ride.vibYMax.applicable) << r.ride.vibYMax.reason;
    EXPECT_TRUE(r.ride.maxSpeed.applicable);
}

}  // namespace
}  // namespace tarvo::test
