#pragma once
// The curves of stored runs laid side by side: what the comparison window
// and `tarvo-cli compare` plot, and the samples `tarvo-cli spectrum` reads.
//
// Every curve of a run shares one time base (seconds from the record's first
// sample) and one index, and carries the index where the car starts to move,
// so that runs can be lined up at the start of motion. Vibration is the
// classic ride-test vibration unless a frequency weighting is supplied.
#include <functional>
#include <string>
#include <vector>

#include "document/TestData.h"

namespace tarvo {

// The most runs one comparison shows.
constexpr int kMaxComparedRuns = 8;

enum class Axis { Z, X, Y };
const char* AxisName(Axis axis);  // "z", "x", "y"
bool ParseAxis(const std::string& text, Axis& axis);

// A frequency weighting of one axis: acceleration in m/s^2 at the given
// sample rate in, weighted acceleration out (same length). None is built in:
// the standard figures supply them.
using VibrationWeighting =
    std::function<std::vector<double>(Axis, const std::vector<double>&, double sampleRateHz)>;

struct CurveOptions {
    // When set, the vibration curves are this weighting of each axis's
    // acceleration instead of the classic vibration.
    VibrationWeighting weighting;
    // When set (and no weighting is given), the vibration curves are the
    // standard figures' Wk/Wd-weighted ones where the standard analysis gives
    // ride figures for the record, the classic ones otherwise.
    bool standardVibration = false;
};

struct RunCurves {
    double dt = 0.00125;                   // s between samples
    int motionStart = 0;                   // index where the car starts to move
    int motionEnd = 0;                     // index where it stands again (one past the last moving sample)
    bool weighted = false;                 // vibration curves are frequency-weighted
    std::vector<double> time;              // s from the record's first sample
    std::vector<double> speed;             // m/s, positive upwards
    std::vector<double> acc;               // vertical acceleration, m/s^2
    std::vector<double> jerk;              // m/s^3, from the filtered acceleration
    std::vector<double> vibZ, vibX, vibY;  // m/s^2
    // Height of the car above the lower end of its trip, m: the integral of
    // the speed, counted from the start for a run upwards and from the stop
    // for a run downwards, so a place in the shaft has the same position in
    // both directions.
    std::vector<double> position;
    // The record's raw samples of each axis calibrated to m/s^2, on their
    // own time base (sample i at i x dt): what spectra are taken of.
    std::vector<double> raw[3];  // by Axis: z, x, y

    int size() const { return static_cast<int>(time.size()); }
    // Travel direction by the sign of the fastest speed: +1 up, -1 down.
    int direction = 0;
    // The span a spectrum of this run covers by default, s on the raw time
    // base: the standard figures' [B1, B2] where they give it (spanIsB1B2),
    // else the whole record.
    double spanFrom = 0.0, spanTo = 0.0;
    bool spanIsB1B2 = false;
};

// What a run is, for legends and messages.
struct RunLabel {
    std::string file;       // as given
    int record = 0;         // 1-based
    std::string date;       // UTF-8
    std::string direction;  // up or down, in the shown language
    std::string mode;       // ride or fall test, in the shown language
    bool fall = false;      // a fall (brake) test
};

struct CurveResult {
    bool ok = false;
    std::string message;  // why there are no curves
    RunCurves curves;
};

// True for records of the ride and fall tests; metering records are a
// sensor check and have no motion to compare.
bool IsComparable(const CTestData& record);

// The curves of one stored record. Fails for metering records and for
// records too short to filter.
CurveResult ComputeRunCurves(const CTestData& record, const CurveOptions& options = {});

// The index where the car starts to move: the speed first reaches 2 % of
// its fastest (at least 5 mm/s); from there the jerk ramp of the start is
// followed back to where the speed began to rise.
int FindMotionStart(const std::vector<double>& speed, const std::vector<double>& acc, double dt);

// One calibrated axis of a record's raw samples in m/s^2 (without the rest
// level), sample i at (i - 1) x dt.
std::vector<double> AxisAcceleration(const CTestData& record, Axis axis);

// A time span of a record, in seconds from its first sample, as sample
// indices [first, last) into AxisAcceleration; the message says why a span
// does not fit (empty, or longer than the record).
struct SampleSpan {
    bool ok = false;
    std::string message;
    int first = 0;
    int last = 0;
};
SampleSpan SpanOfRecord(int sampleCount, double dt, double fromS, double toS);

// ---- runs named on a command line or picked in the window ----------------

// "FILE.lif" (every record) or "FILE.lif:K[,K...]".
struct RunChoice {
    std::string file;
    std::vector<int> records;  // empty: every record of the file
};
bool ParseRunChoice(const std::string& text, RunChoice& choice, std::string& error);

struct LoadedRun {
    RunLabel label;
    RunCurves curves;
};

struct RunSet {
    std::string refused;                // the whole request was refused (too many runs)
    std::vector<LoadedRun> runs;        // in the order asked for
    std::vector<std::string> problems;  // runs or files that could not be shown, one message each
};

std::string TooManyRunsMessage(int asked);
RunLabel LabelOf(const std::string& file, int record, const CTestData& data, const RunCurves& curves);

// Reads the files and computes the curves of the records named. More than
// kMaxComparedRuns runs are refused as a whole; a file that cannot be read,
// a missing record or a metering record is reported and the rest is shown.
RunSet LoadRuns(const std::vector<RunChoice>& choices, const CurveOptions& options = {});

}  // namespace tarvo
