#pragma once
// Motions of a lift car as the collector's sensor would feel them, sampled at
// the collector's 800 samples per second: the vertical acceleration of the
// car (gravity not included, positive upwards) and a little horizontal
// vibration, together with the figures the motion truly has. The collector
// simulator streams these; end-to-end tests compare the program's figures
// with the truth.
//
// Everything here is deterministic: the same scenario and seed give the same
// samples on every machine (no library random distributions, no fused
// multiply-adds).
#include <cstdint>
#include <string>
#include <vector>

#include "document/TestData.h"

namespace tarvo::sim {

constexpr double kSampleRate = 800.0;
constexpr double kSamplePeriod = 1.0 / kSampleRate;
constexpr double kStandardGravity = 9.81;  // what a new record uses

// The car standing still.
struct RestScenario {
    double seconds = 5.0;
};

// A trip between floors: jerk-limited S-curve (constant jerk ramps, constant
// acceleration, cruise at rated speed, the mirror image to a stop). When the
// distance is too short for the rated speed, the speed actually reached is
// lower; when the speed is too low for the acceleration, the acceleration is.
struct RideScenario {
    double speed = 1.0;         // rated speed, m/s
    double acceleration = 0.8;  // m/s^2
    double jerk = 1.0;          // m/s^3
    double distance = 12.0;     // m
    int direction = +1;         // +1 up, -1 down
    double restBefore = 2.0;    // s of standstill before the start
    double restAfter = 8.0;     // s of standstill after the stop
    double vibration = 0.05;    // m/s^2 amplitude of the horizontal sway while moving
};

// A brake test: the car falls freely (the sensor feels no gravity), then the
// safety gear brakes it at a constant deceleration to standstill.
struct FallScenario {
    double restBefore = 1.5;     // s
    double fallSeconds = 0.3;    // s of free fall
    double deceleration = 9.81;  // m/s^2 while braking
    double restAfter = 4.0;      // s
    double vibration = 0.05;
    double gravity = kStandardGravity;  // what free fall takes away
};

// A sine on the vertical axis, for checking the sensor (metering).
struct SineScenario {
    double amplitude = 9.81;  // m/s^2
    double frequency = 2.0;   // Hz
    double seconds = 10.0;
};

// What the motion truly is, in the program's units.
struct MotionTruth {
    double maxSpeed = 0.0;               // m/s
    double maxAcceleration = 0.0;        // m/s^2, largest acceleration in the direction of travel
    double maxDeceleration = 0.0;        // m/s^2, magnitude
    double avgAcceleration = 0.0;        // m/s^2, mean over the speeding-up phase
    double avgDeceleration = 0.0;        // m/s^2, mean over the slowing-down phase
    double accelerationTime = 0.0;       // s, speeding up
    double decelerationTime = 0.0;       // s, slowing down
    double distance = 0.0;               // m, travelled in total
    double distanceToMaxSpeed = 0.0;     // m, before the speed peak
    double distanceAfterMaxSpeed = 0.0;  // m, after it
    int moveStart = 0;                   // first sample (0-based) of the movement
    int moveEnd = 0;                     // first sample at standstill again
};

// Acceleration of the car at 800 Hz, m/s^2; z excludes gravity.
struct MotionTrace {
    std::vector<double> z, x, y;
    MotionTruth truth;
    std::size_t size() const { return z.size(); }
};

MotionTrace MakeRest(const RestScenario& s, std::uint64_t seed = 1);
MotionTrace MakeRide(const RideScenario& s, std::uint64_t seed = 1);
MotionTrace MakeFall(const FallScenario& s, std::uint64_t seed = 1);
MotionTrace MakeSine(const SineScenario& s);

// How the collector turns acceleration into counts.
struct CountsModel {
    double restZ = 12288.0;  // counts at rest, gravity included
    double restX = 2048.0;
    double restY = 2048.0;
    double countsPerGZ = kNominalCountsPerG;  // upward acceleration raises Z
    double countsPerGX = kNominalCountsPerG;
    double countsPerGY = kNominalCountsPerG;
    double gravity = kStandardGravity;
    double noise = 3.0;  // counts, peak of the triangular sensor noise
    std::uint64_t seed = 12345;
};

struct CountSample {
    std::uint16_t z = 0, x = 0, y = 0;  // Z 0..65535, X and Y 0..4095
};

// A small deterministic generator (splitmix64), the same on every machine.
class NoiseSource {
public:
    explicit NoiseSource(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t Next();
    double Uniform();                // [0, 1)
    double Triangular(double peak);  // (-peak, peak), mean 0

private:
    std::uint64_t m_state;
};

// One sample of acceleration (m/s^2, z without gravity) as counts, drawing
// its noise from rng.
CountSample ToCount(double z, double x, double y, const CountsModel& model, NoiseSource& rng);
std::vector<CountSample> ToCounts(const MotionTrace& trace, const CountsModel& model);

}  // namespace tarvo::sim
