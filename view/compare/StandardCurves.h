#pragma once
// What the standard figures add to the comparison: the Wk/Wd-weighted
// vibration of each axis and the span [B1, B2] a spectrum covers by default.
// Both come from the standard analysis of the record; where it gives no ride
// figures the comparison keeps the classic curves and the whole record.
#include <array>
#include <vector>

#include "document/TestData.h"
#include "view/compare/RunCurves.h"

namespace tarvo {

struct StandardView {
    // The standard analysis gives ride figures for the record: the weighted
    // curves below are its own.
    bool ride = false;
    // Weighted acceleration of z (Wk), x and y (Wd) in m/s^2, on the raw
    // time base (element i at i x dt); empty without ride figures.
    std::array<std::vector<double>, 3> weighted;  // by Axis
    // The default spectrum span, s from the record's first sample: [B1, B2]
    // when the trip is long enough for the boundaries, else the whole record.
    bool boundaries = false;
    double from = 0.0, to = 0.0;
};

StandardView StandardViewOf(const CTestData& record);

// One axis of a record weighted with Wk (z) or Wd (x, y), on the raw time
// base. The standard analysis' curve where it gives ride figures (bias taken
// from the rests); otherwise the calibrated axis less its mean, filtered from
// its first sample.
std::vector<double> WeightedAxis(const CTestData& record, Axis axis);
std::vector<double> WeightedAxis(const CTestData& record, Axis axis, const StandardView& view);

// The weighting of `axis` as a plain filter (Wk for z, Wd for x and y).
std::vector<double> WeightAxis(Axis axis, const std::vector<double>& acceleration, double sampleRateHz);

}  // namespace tarvo
