/*
 * Checks generated motions against the truth values that come with them, and the counts made from
 * them. Integrate recovers speed and path from the samples alone, so a ride or fall whose samples
 * disagree with its stated truth fails. Ride speeds get a loose tolerance, since a changing
 * acceleration is only sampled, while the fall's speeds must match almost exactly. The last test
 * covers the noise in the counts, which must repeat for one seed and differ for another.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "simulation/MotionProfile.h"

namespace tarvo::sim {
namespace {

struct Integrated {
    double maxSpeed = 0.0, endSpeed = 0.0, distance = 0.0;
};

// Speed and path by the rectangle rule, as a user of the samples would.
Integrated Integrate(const MotionTrace& m) {
    Integrated r;
    double v = 0.0;
    for (double a : m.z) {
        v += a * kSamplePeriod;
        // Magnitudes let upward and downward rides share the same checks; endSpeed alone keeps its
        // sign.
        r.maxSpeed = std::max(r.maxSpeed, std::fabs(v));
        r.distance += std::fabs(v) * kSamplePeriod;
    }
    r.endSpeed = v;
    return r;
}

TEST(MotionProfile, RideSamplesAgreeWithTheirTruth) {
    struct Case {
        double speed, accel, jerk, distance;
        int direction;
    } cases[] = {
        {1.0, 0.8, 1.0, 12.0, +1},  // reaches rated speed
        {2.5, 1.0, 1.2, 30.0, -1},  // downwards
        {2.5, 1.0, 1.0, 2.0, +1},   // too short for rated speed
        {0.3, 1.0, 1.0, 3.0, +1},   // too slow for the full acceleration
    };
    for (const Case& c : cases) {
        RideScenario s;
        s.speed = c.speed;
        s.acceleration = c.accel;
        s.jerk = c.jerk;
        s.distance = c.distance;
        s.direction = c.direction;
        const MotionTrace m = MakeRide(s);
        const Integrated got = Integrate(m);
        SCOPED_TRACE(c.distance);
        // An upper bound only, because the third case peaks below its rated speed: reaching 2.5
        // m/s and stopping again would take 2.5 x (2.5 + 1.0) = 8.75 m, and it has 2.
        EXPECT_LE(m.truth.maxSpeed, c.speed + 1e-9);
        EXPECT_NEAR(got.maxSpeed, m.truth.maxSpeed, 0.005);
        EXPECT_NEAR(got.endSpeed, 0.0, 0.005);
        EXPECT_NEAR(got.distance, c.distance, 0.01 * c.distance);
        EXPECT_NEAR(m.truth.avgAcceleration * m.truth.accelerationTime, m.truth.maxSpeed, 1e-9);
        EXPECT_LE(m.truth.maxAcceleration, c.accel + 1e-9);
        // Direction: the first movement goes the way of travel.
        EXPECT_GT(m.z[m.truth.moveStart + 100] * c.direction, 0.0);
    }
}

TEST(MotionProfile, FallReachesItsPeakAndStopsExactly) {
    FallScenario s;
    s.fallSeconds = 0.25;
    s.deceleration = 6.0;
    const MotionTrace m = MakeFall(s);
    const Integrated got = Integrate(m);
    EXPECT_NEAR(m.truth.maxSpeed, 9.81 * 0.25, 1e-12);
    // The acceleration is constant, so the rectangle rule adds no error of its own: 200 samples of
    // 0.00125 s at 9.81 m/s^2 sum to 2.4525 m/s.
    EXPECT_NEAR(got.maxSpeed, m.truth.maxSpeed, 1e-9);
    EXPECT_NEAR(got.endSpeed, 0.0, 1e-9);
    EXPECT_NEAR(got.distance, m.truth.distance, 0.01 * m.truth.distance);
    EXPECT_DOUBLE_EQ(m.z[m.truth.moveStart], -9.81);
}

TEST(MotionProfile, CountsAreDeterministicAndCrossTheRestLevel) {
    const MotionTrace rest = MakeRest({2.0});
    CountsModel model;
    const auto a = ToCounts(rest, model);
    const auto b = ToCounts(rest, model);
    ASSERT_EQ(a.size(), 1600u);
    int above = 0, below = 0;
    for (std::size_t k = 0; k < a.size(); ++k) {
        EXPECT_EQ(a[k].z, b[k].z);
        // Each comparison adds 1 or 0, and samples exactly at 12288 count for neither side.
        above += a[k].z > 12288;
        below += a[k].z < 12288;
        EXPECT_LE(std::abs(a[k].x - 2048), 3);
    }
    EXPECT_GT(above, 300);
    EXPECT_GT(below, 300);

    // Free fall reads about 0 g: the rest level minus one g of counts.
    const auto fall = ToCounts(MakeFall({}), model);
    const MotionTrace f = MakeFall({});
    EXPECT_NEAR(fall[f.truth.moveStart + 10].z, 12288 - 4096, 3);

    model.seed = 99;
    const auto other = ToCounts(rest, model);
    int differ = 0;
    // More than half of the 1600 samples must change with the seed.
    for (std::size_t k = 0; k < a.size(); ++k) differ += other[k].z != a[k].z;
    EXPECT_GT(differ, 800);
}

}  // namespace
}  // namespace tarvo::sim
