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
