#pragma once
// Inputs and results of the standard method. A figure that cannot be given
// carries the reason instead of a value; nothing here is ever NaN.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "analysis/standard/HalfCycle.h"
#include "document/TestData.h"
#include "document/TestMode.h"

namespace tarvo {
class CTestData;
}

namespace tarvo::standard {

struct Figure {
    bool applicable = false;
    double value = 0.0;
    std::string reason = "not computed";

    static Figure Of(double v) { return {true, v, {}}; }
    static Figure NotApplicable(std::string why) { return {false, 0.0, std::move(why)}; }
};

// One record as the analysis needs it: the stored samples (collector counts
// minus the zero level of each channel), the calibration it was recorded
// with, and its test mode.
struct RecordInput {
    std::vector<double> z, x, y;
    double countsPerGZ = kNominalCountsPerG, countsPerGX = kNominalCountsPerG,
           countsPerGY = kNominalCountsPerG;
    double coefZ = 1.0, coefX = 1.0, coefY = 1.0;
    double gravity = 9.81;  // m/s^2, the record's own value
    int mode = kModeRide;
    // An imported record: the sample rate of the instrument it came from
    // (its samples were resampled to 800 per second). 0: the collector's own.
    double sourceRate = 0.0;
};

// Takes a stored record's channels and calibration. Counts per g of zero or
// less count as the nominal value, as the classic calibration does. A channel whose count
// in element 0 is not a whole number within the capacity is left empty.
RecordInput InputFromRecord(const CTestData& record);

struct RideFigures {
    Figure maxSpeed, v95, maxAcc, maxDec, a95Acc, a95Dec, maxJerk, travel;
    Figure vibZMax, vibZA95, vibXMax, vibXA95, vibYMax, vibYA95;
    bool boundariesValid = false;
    std::array<double, 4> boundaries{};  // B0..B3, s from the first sample
    int direction = 0;                   // +1 up, -1 down

    // Curves over the whole record, one value per sample (m/s^2, m/s^3, m/s, m).
    std::vector<double> acceleration, jerk, velocity, position, vibZ, vibX, vibY;
    // The largest peak-to-peak pair of each axis (sample indices), where given.
    PeakToPeak largestZ, largestX, largestY;
    std::array<double, 2> windowZ{}, windowXY{};  // s, where the vibration was evaluated
};

struct BrakeCalibration {
    bool found = false;
    std::string note;                // what was (not) found
    double restCounts = 0.0;         // rest level, counts (1 g)
    double freeFallCounts = 0.0;     // free-fall level, counts (0 g)
    double countsPerG = 0.0;         // their difference
    double nominalCountsPerG = 0.0;  // what the record's calibration says
    double freeFallSeconds = 0.0;    // length of the plateau found
};

// How the car moved before it was braked.
enum class BrakeMotion {
    None,          // not found (the figures say why)
    FreeFall,      // within 10 % of 1 gn from rest: calibrated on the free fall itself
    PartialFall,   // from rest straight into the braking, slower than a free fall
    StopFromSpeed  // at constant speed for at least 0.5 s before the braking
};
const char* BrakeMotionName(BrakeMotion m);  // "free_fall", ... ("" for None)

// The purposes a brake record may have been tested for, by their keys
// ("safety_gear", "machine_brake", "acop", "buffer", "ucmp").
const std::vector<std::string>& TestPurposes();
bool IsTestPurpose(const std::string& key);

struct BrakeFigures {
    Figure maxSpeed, fallTime, fallDistance, fallAccG, brakingTime, brakingDistance, totalDistance;
    Figure avgDecG, avgDecDistanceG, peakDecG, timeAbove, longestAbove;
    BrakeMotion motion = BrakeMotion::None;
    int direction = 0;  // -1 down, +1 up, 0 not found
    bool instantsValid = false;
    std::array<double, 3> instants{};  // t0, tB, tS, s from the first sample
    BrakeCalibration calibration;
    std::vector<double> acceleration, velocity, position;  // upward positive, m/s^2, m/s, m
};

enum class Kind { None, Ride, Brake };

struct StandardResult {
    Kind kind = Kind::None;
    std::string reason;  // why the record has no standard figures, or empty
    RideFigures ride;
    BrakeFigures brake;
};

const char* KindName(Kind k);
std::string MethodText();  // name and version

}  // namespace tarvo::standard
