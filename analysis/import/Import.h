#pragma once
// A recording of another instrument made into a record the classic and the
// standard analysis read like one of the collector's: the vertical axis and
// the unit decided (or taken from the user), gravity taken away, the samples
// put on the collector's 800 samples per second and turned into counts with
// its counts per g and count range.
#include <optional>
#include <string>
#include <vector>

#include "analysis/import/CsvTable.h"

namespace tarvo {
class CTestData;
}

namespace tarvo::import {

// The collector's calibration an imported record carries.
constexpr double kRate = 800.0;
constexpr double kGravity = 9.81;
constexpr int kCountsPerG = 4096;
// Its rest levels and count ranges: an imported sample beyond them is
// clipped, as the collector's own would be.
constexpr double kRestZ = 12288.0, kMaxZ = 65535.0;
constexpr double kRestXY = 2048.0, kMaxXY = 4095.0;
// A longer stretch without a sample is reported as a gap.
constexpr double kGapSeconds = 0.2;
// The rest level is measured over this much of the start of the span, as
// the collector's preparation does over 400 frames.
constexpr double kRestSeconds = 0.5;

enum class Gravity { Auto, Included, Removed };

// Which source axis, with which sign, becomes the record's z (vertical,
// upwards), x and y. Source axes 0, 1, 2 are the file's x, y, z.
struct AxisMap {
    int source[3] = {2, 0, 1};  // for z, x, y
    int sign[3] = {1, 1, 1};
};
// "z=-y,x=x,y=z": every target once, every source once. False with a message.
bool ParseAxes(const std::string& text, AxisMap& map, std::string& error);
std::string AxesText(const AxisMap& map);

struct ImportOptions {
    Gravity gravity = Gravity::Auto;
    std::optional<AxisMap> axes;  // else decided from the data
    // The span to keep, in the source's own seconds; absent: its ends.
    std::optional<double> from, to;
    int mode = 1;  // 1 ride, 2 fall
    // 0: the record's 800 samples per second. Otherwise a preview of the
    // span at this rate, of any length (nothing to store, just to look at).
    double previewRate = 0.0;
};

struct Gap {
    double from = 0.0, to = 0.0;  // own seconds
};

// What was decided and found, for the user to see.
struct ImportReport {
    std::string unit;       // "m/s^2" or "g"
    std::string unitBasis;  // "header" or "rest level"
    bool gravityIncluded = true;
    std::string gravityBasis;  // "option", "header" or "rest level"
    AxisMap axes;
    std::string axesBasis;  // "option", "gravity at rest" or "largest low-frequency motion"
    std::string timeUnit;
    bool sparse = false;
    char separator = ',';
    bool decimalComma = false;
    double restMagnitude = 0.0;               // median |a| in the file's unit
    double sourceRate = 0.0;                  // samples per second of the slowest axis, gaps left out
    double jitterMs = 0.0;                    // RMS deviation of the steps from their mean, roughest axis
    double sourceFrom = 0.0, sourceTo = 0.0;  // the whole recording, own seconds
    double from = 0.0, to = 0.0;              // the span kept
    std::vector<Gap> gaps;
    int clipped[3] = {};  // z, x, y samples clipped to the count range
    int samples = 0;      // at 800 per second
};

struct ImportResult {
    bool ok = false;
    std::string error;
    ImportReport report;
    std::vector<double> z, x, y;  // counts minus the rest levels, as a record stores them
};

// The parsed table made into counts. Errors: a span outside the recording,
// too short for a rest level, or longer than a record holds.
ImportResult ImportTable(const CsvTable& table, const ImportOptions& options);
// Text to counts in one step.
ImportResult ImportCsvText(const std::string& text, const ImportOptions& options);

// Puts the counts into a record with the collector's calibration (gravity
// 9.81, coefficients 1, 4096 counts per g) and the mode.
void StoreImport(const ImportResult& result, int mode, CTestData& record);

// Linear interpolation of an irregular series (t never decreasing, repeated
// stamps averaged) at t0 + k / rate for k = 0..n-1; a source faster than the
// rate is low-passed (zero phase) on its own grid first.
std::vector<double> Resample(const std::vector<double>& t, const std::vector<double>& v, double sourceRate,
                             double t0, std::size_t n, double rate);

}  // namespace tarvo::import
