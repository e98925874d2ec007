#pragma once
// Every rule of the standard method in one place: the method's name and
// version, boundaries, percentile rule, filter corners and thresholds. A change
// to any of them changes the method's version.
namespace tarvo::standard {

constexpr const char* kMethodName = "tarvo standard method";
constexpr const char* kMethodVersion = "1.1";
// "ISO 18738-1 / GB/T 24474.1 ride, EN 81-50 / GB/T 7588 brake" as the figures
// below follow public descriptions of those standards.
constexpr const char* kMethodBasis =
    "ISO 18738-1 / GB/T 24474.1 ride quality, EN 81-50 / GB/T 7588.2 brake test";

constexpr double kSampleRate = 800.0;         // samples per second
constexpr double kDt = 1.0 / kSampleRate;     // s
constexpr double kStandardGravity = 9.80665;  // gn, m/s^2

// Pre-processing.
constexpr double kMinRestSeconds = 0.5;     // rest needed at each end of a record
constexpr double kRestGuardSeconds = 0.2;   // kept clear of the motion when averaging rest
constexpr double kAccelLowPassHz = 10.0;    // ride acceleration (2nd-order Butterworth, zero phase)
constexpr double kBrakeLowPassHz = 100.0;   // brake path (critically damped, zero phase)
constexpr double kMotionThreshold = 0.04;   // m/s^2: a clear excursion of the low-passed ride acceleration
constexpr double kMotionNoiseFactor = 6.0;  // ... or this many rest standard deviations, whichever is larger
constexpr double kMinMotionSpeed = 0.02;    // m/s: below this a record holds no trip

// Ride boundaries.
constexpr double kBoundaryTime = 0.5;              // s: B0 before the start, B3 after the stop
constexpr double kBoundaryDistance = 0.5;          // m: B1 after the start, B2 before the stop
constexpr double kPercentile = 95.0;               // V95, A95: nearest rank
constexpr double kSpeedFractionForRegions = 0.98;  // acceleration / constant-speed / deceleration regions
constexpr double kJerkWindowSeconds = 0.5;         // least-squares slope window
constexpr double kVibZSettlingSeconds = 2.0;  // z window: constant-speed region shrunk by this at each end

// Weightings (band limiting 0.4-100 Hz).
constexpr double kBandLowHz = 0.4;
constexpr double kBandHighHz = 100.0;

// Imported recordings: what a source's own sample rate must reach before a
// figure is given from it.
constexpr double kWeightingRateFactor = 2.5;  // x the weighting's upper band edge
constexpr double kMinJerkRate = 50.0;         // samples per second

// Brake test.
constexpr double kFreeFallTolerance = 0.2;     // g: a sample within this of -1 g counts as free fall
constexpr double kMinFreeFallSeconds = 0.05;   // s: shortest plateau accepted as a free fall
constexpr double kFallExcursion = 0.5;         // g downward: the first clear excursion of a fall
constexpr double kLeaveRestLevel = 0.05;       // g: leaving the rest level (or 6 rest standard deviations)
constexpr double kStopSpeed = 0.002;           // m/s: the speed counts as zero within this
constexpr double kHighDecelerationG = 2.5;     // gn: time above this is reported
constexpr double kBrakeExcursion = 0.1;        // gn: the first clear deceleration of a braking
constexpr double kMinCruiseSeconds = 0.5;      // s: constant speed before the braking of a stop from speed
constexpr double kCruiseSpeedBand = 0.02;      // m/s: the speed counts as constant within this
constexpr double kCruiseSpeedFraction = 0.02;  // ... or this share of the speed, whichever is larger
constexpr double kFreeFallBand = 0.1;          // a fall within this share of 1 gn is a free fall

// Damaged input.
constexpr int kClipRunSamples = 8;               // a flat run this long at a channel's extreme is a rail
constexpr double kClipMinExcursionG = 0.25;      // ... when it lies this far from the rest level
constexpr double kMaxPlausibleCounts = 70000.0;  // no collector channel reads beyond this

}  // namespace tarvo::standard
