#pragma once
// The records of the golden figures: rides, brake tests and metering of
// several speeds, lengths and calibrations, and degenerate records (empty,
// very short, no motion, no cruise, clipped and damaged counts); and the
// reading and comparing of the frozen file tests/analysis/golden/figures.txt.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/Numeric.h"
#include "simulation/MotionProfile.h"
#include "simulation/SyntheticRecord.h"

namespace tarvo::test::golden {

using RecordMaker = std::function<void(CTestData&)>;

struct GoldenCase {
    std::string name;
    RecordMaker make;
};

inline void Store(CTestData& r, const sim::MotionTrace& trace, int mode, int maxSamples = kMaxSamples) {
    sim::StoreTrace(r, trace, mode, maxSamples);
}

inline sim::RideScenario Ride(double speed, double distance, int direction = +1) {
    sim::RideScenario s;
    s.speed = speed;
    s.distance = distance;
    s.direction = direction;
    s.restBefore = 1.5;
    s.restAfter = 5.0;
    return s;
}

inline sim::FallScenario Fall(double seconds, double deceleration) {
    sim::FallScenario s;
    s.fallSeconds = seconds;
    s.deceleration = deceleration;
    s.restBefore = 1.0;
    s.restAfter = 2.5;
    return s;
}

inline sim::SineScenario Sine(double amplitude, double frequency, double seconds) {
    sim::SineScenario s;
    s.amplitude = amplitude;
    s.frequency = frequency;
    s.seconds = seconds;
    return s;
}

// Counts at the collector's limits: the vertical channel held at 0 or at full
// scale over a stretch, as a saturated sensor delivers it.
inline void Clip(CTestData& r, int from, int to, double low, double high) {
    const int n = SampleCount(r.m_dSampleZ[0]);
    for (int i = std::max(1, from); i <= std::min(n, to); ++i) {
        if (r.m_dSampleZ[i] < low) r.m_dSampleZ[i] = low;
        if (r.m_dSampleZ[i] > high) r.m_dSampleZ[i] = high;
    }
}

// Every seventh sample replaced by a wild value, as a damaged line delivers.
inline void Damage(CTestData& r, std::uint64_t seed) {
    sim::NoiseSource rng(seed);
    const int n = SampleCount(r.m_dSampleZ[0]);
    for (int i = 1; i <= n; i += 7) {
        r.m_dSampleZ[i] = std::floor(rng.Uniform() * 65536.0) - 12288.0;
        r.m_dSampleX[i] = std::floor(rng.Uniform() * 4096.0) - 2048.0;
    }
}

inline void Calibrate(CTestData& r, float coef, float gravity, int countsPerG) {
    r.m_fCoefZ = r.m_fCoefX = r.m_fCoefY = coef;
    r.m_fGravity = gravity;
    r.m_nFullScaleZ = r.m_nFullScaleX = r.m_nFullScaleY = countsPerG;
}

inline std::vector<GoldenCase> Cases() {
    std::vector<GoldenCase> c;
    auto ride = [&](const std::string& name, sim::RideScenario s, std::uint64_t seed = 1) {
        c.push_back({name, [s, seed](CTestData& r) { Store(r, sim::MakeRide(s, seed), 1); }});
    };
    auto fall = [&](const std::string& name, sim::FallScenario s, std::uint64_t seed = 1) {
        c.push_back({name, [s, seed](CTestData& r) { Store(r, sim::MakeFall(s, seed), 2); }});
    };
    auto meter = [&](const std::string& name, sim::SineScenario s, int mode = 5) {
        c.push_back({name, [s, mode](CTestData& r) { Store(r, sim::MakeSine(s), mode); }});
    };

    // The demo document's three runs.
    sim::RideScenario demoRide = Ride(1.75, 20.0);
    demoRide.restAfter = 6.0;
    ride("demo-ride", demoRide);
    fall("demo-fall", Fall(0.3, 9.81));
    meter("demo-metering", Sine(4.9, 2.0, 10.0));

    // Rides over the range of speeds and lengths, both directions.
    ride("ride-0.5-up", Ride(0.5, 6.0));
    ride("ride-1.0-up", Ride(1.0, 12.0));
    ride("ride-1.0-down", Ride(1.0, 12.0, -1));
    ride("ride-1.6-down", Ride(1.6, 30.0, -1), 7);
    ride("ride-2.5-up", Ride(2.5, 45.0), 3);
    ride("ride-3.0-up", Ride(3.0, 60.0), 4);
    ride("ride-4.0-down", Ride(4.0, 80.0, -1), 5);
    ride("ride-no-cruise", Ride(2.5, 2.0));
    ride("ride-one-floor-down", Ride(1.0, 3.0, -1));
    sim::RideScenario rough = Ride(1.75, 20.0);
    rough.vibration = 0.4;
    ride("ride-rough", rough, 11);
    sim::RideScenario longRide = Ride(1.0, 120.0);
    ride("ride-full-record", longRide);  // longer than a record holds

    // Brake tests.
    fall("fall-0.1s-1g", Fall(0.1, 9.81));
    fall("fall-0.3s-0.6g", Fall(0.3, 0.6 * 9.81));
    fall("fall-0.5s-0.3g", Fall(0.5, 0.3 * 9.81), 2);
    fall("fall-0.25s-2g", Fall(0.25, 2.0 * 9.81), 3);
    fall("fall-0.4s-1.2g", Fall(0.4, 1.2 * 9.81), 9);

    // Metering sines and a metering record in another mode number.
    meter("meter-1g-1hz", Sine(9.81, 1.0, 10.0));
    meter("meter-0.2g-5hz", Sine(1.962, 5.0, 8.0));
    meter("meter-short", Sine(9.81, 2.0, 1.0));
    meter("meter-mode0", Sine(4.9, 2.0, 10.0), 0);

    // No motion at all.
    sim::RestScenario rest;
    rest.seconds = 6.0;
    c.push_back({"rest-ride", [rest](CTestData& r) { Store(r, sim::MakeRest(rest), 1); }});
    c.push_back({"rest-fall", [rest](CTestData& r) { Store(r, sim::MakeRest(rest), 2); }});
    c.push_back({"rest-metering", [rest](CTestData& r) { Store(r, sim::MakeRest(rest), 5); }});

    // Very short and empty records.
    for (int n : {0, 1, 10, 150, 450}) {
        c.push_back({"short-ride-" + std::to_string(n),
                     [n](CTestData& r) { Store(r, sim::MakeRide(Ride(1.0, 12.0)), 1, n); }});
        c.push_back({"short-fall-" + std::to_string(n),
                     [n](CTestData& r) { Store(r, sim::MakeFall(Fall(0.3, 9.81)), 2, n); }});
    }
    c.push_back(
        {"short-metering-10", [](CTestData& r) { Store(r, sim::MakeSine(Sine(9.81, 2.0, 1.0)), 5, 10); }});

    // Saturated counts: a hard ride with the vertical channel clipped.
    c.push_back({"clipped-ride", [](CTestData& r) {
                     sim::RideScenario s = Ride(2.0, 20.0);
                     s.acceleration = 2.0;
                     s.jerk = 4.0;
                     Store(r, sim::MakeRide(s), 1);
                     Clip(r, 1, kMaxSamples, -3000.0, 3000.0);
                 }});
    c.push_back({"clipped-fall", [](CTestData& r) {
                     Store(r, sim::MakeFall(Fall(0.3, 3.0 * 9.81)), 2);
                     Clip(r, 1, kMaxSamples, -12288.0, 65535.0 - 12288.0 - 20000.0);
                 }});

    // Damaged counts.
    c.push_back({"damaged-ride", [](CTestData& r) {
                     Store(r, sim::MakeRide(Ride(1.0, 12.0)), 1);
                     Damage(r, 99);
                 }});
    c.push_back({"damaged-fall", [](CTestData& r) {
                     Store(r, sim::MakeFall(Fall(0.3, 9.81)), 2);
                     Damage(r, 98);
                 }});
    c.push_back({"damaged-count", [](CTestData& r) {  // a count beyond the array
                     Store(r, sim::MakeRide(Ride(1.0, 12.0)), 1);
                     r.m_dSampleZ[0] = 1e9;
                     r.m_dSampleX[0] = -5;
                 }});

    // Other calibrations.
    c.push_back({"calibrated-ride", [](CTestData& r) {
                     Store(r, sim::MakeRide(Ride(1.75, 20.0)), 1);
                     Calibrate(r, 0.987f, 9.794f, 4003);
                 }});
    c.push_back({"calibrated-fall", [](CTestData& r) {
                     Store(r, sim::MakeFall(Fall(0.3, 9.81)), 2);
                     Calibrate(r, 1.021f, 9.80f, 4120);
                 }});
    return c;
}

inline std::string GoldenPath() {
    return std::string(TARVO_SOURCE_DIR) + "/tests/analysis/golden/figures.txt";
}

// Each record made afresh and described by describe, after its name.
inline std::string DescribeAll(const std::function<std::string(const CTestData&)>& describe) {
    std::ostringstream out;
    for (const GoldenCase& gc : Cases()) {
        auto record = std::make_unique<CTestData>();
        record->SetDefaults();
        gc.make(*record);
        out << "== " << gc.name << "\n" << describe(*record);
    }
    return out.str();
}

// The golden text without the parts after each record's "shown" line.
inline std::string RunParts(const std::string& text) {
    std::istringstream in(text);
    std::ostringstream out;
    std::string line;
    bool keep = true;
    while (std::getline(in, line)) {
        if (line.rfind("== ", 0) == 0) keep = true;
        if (line == "shown") keep = false;
        if (keep) out << line << '\n';
    }
    return out.str();
}

inline std::string ReadGolden() {
    std::ifstream in(GoldenPath(), std::ios::binary);
    std::stringstream frozen;
    frozen << in.rdbuf();
    return frozen.str();
}

// Compares line by line so that a failure names the record and the value.
inline void ExpectSameLines(const std::string& expected, const std::string& now) {
    std::istringstream a(expected), b(now);
    std::string la, lb, record;
    int line = 0;
    while (true) {
        const bool ga = static_cast<bool>(std::getline(a, la));
        const bool gb = static_cast<bool>(std::getline(b, lb));
        ++line;
        if (!ga && !gb) break;
        if (ga && la.rfind("== ", 0) == 0) record = la;
        ASSERT_EQ(la, lb) << "line " << line << " of " << record;
    }
}

}  // namespace tarvo::test::golden
