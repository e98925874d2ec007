#pragma once
// Scenarios for checking the standard figures against the physical truth:
// rides with a vertical vibration of known frequency and amplitude during
// the trip, and records stored through any counts model (noise, offsets,
// other counts per g, clipping).
#include "document/TestData.h"
#include "simulation/MotionProfile.h"

namespace tarvo::sim {

struct VerticalVibration {
    double amplitude = 0.0;  // m/s^2
    double frequency = 0.0;  // Hz
};

// A ride with a steady vertical sine added while the car moves.
MotionTrace MakeRideWithVibration(const RideScenario& s, const VerticalVibration& z, std::uint64_t seed = 1);

// A brake or safety-device test as fall mode records it: rest, then either a
// fall from rest (free or slower, straight into the braking) or a drive up to
// speed and a run at that speed, then the braking to standstill, then rest.
// Accelerations are along the direction of travel.
struct BrakeScenario {
    int direction = -1;       // -1 down, +1 up
    double restBefore = 1.5;  // s
    // A fall: this acceleration from rest for fallSeconds (gravity's value
    // is a free fall).
    double fallAcceleration = 0.0;  // m/s^2; 0: a driven approach instead
    double fallSeconds = 0.0;
    // A driven approach: a jerk-limited start to speed, then cruiseSeconds
    // at that speed.
    double speed = 1.0;              // m/s
    double driveAcceleration = 0.8;  // m/s^2
    double driveJerk = 1.0;          // m/s^3
    double cruiseSeconds = 1.0;
    // Braking: a constant deceleration, opened by a peak held pulseSeconds
    // (reached and left along straight ramps of pulseRamp seconds).
    double deceleration = 4.9;  // m/s^2
    double pulse = 0.0;         // m/s^2, 0: none
    double pulseSeconds = 0.0;
    double pulseRamp = 0.005;
    double restAfter = 4.0;  // s
    double vibration = 0.05;
};

// The brake test's trace; brakeStart is the first braking sample (0-based).
struct BrakeTrace {
    MotionTrace trace;
    int brakeStart = 0;
};
BrakeTrace MakeBrake(const BrakeScenario& s, std::uint64_t seed = 1);

// As StoreTrace, through the given counts model; the record's gravity and
// counts per g are the model's (gravity rounded to float as a record keeps it).
int StoreTraceWith(CTestData& record, const MotionTrace& trace, int mode, const CountsModel& model,
                   int maxSamples = kMaxSamples);

// The truth of a trace by direct integration of its exact acceleration:
// speed (m/s) and position (m) per sample, upward positive.
struct TrueKinematics {
    std::vector<double> velocity, position;
};
TrueKinematics Integrate(const MotionTrace& trace);

}  // namespace tarvo::sim
