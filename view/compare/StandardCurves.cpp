#include "view/compare/StandardCurves.h"

#include <algorithm>

#include "analysis/Numeric.h"
#include "analysis/standard/StandardAnalysis.h"
#include "analysis/standard/Weighting.h"
#include "document/TestMode.h"

namespace tarvo {
namespace {

constexpr double kSampleRate = 800.0;

}  // namespace

std::vector<double> WeightAxis(Axis axis, const std::vector<double>& acceleration, double sampleRateHz) {
    return standard::ApplyWeighting(axis == Axis::Z ? standard::Weighting::Wk : standard::Weighting::Wd,
                                    acceleration, sampleRateHz);
}

StandardView StandardViewOf(const CTestData& record) {
    StandardView v;
    const int n = SampleCount(record.m_dSampleZ[0]);
    v.to = std::max(n, 0) / kSampleRate;
    // Only the ride test has boundaries and weighted vibration.
    if (record.m_nTestMode != kModeRide) return v;
    standard::StandardResult r = standard::AnalyseStandard(record);
    if (r.kind != standard::Kind::Ride || !r.reason.empty()) return v;
    v.ride = true;
    v.weighted[static_cast<int>(Axis::Z)] = std::move(r.ride.vibZ);
    v.weighted[static_cast<int>(Axis::X)] = std::move(r.ride.vibX);
    v.weighted[static_cast<int>(Axis::Y)] = std::move(r.ride.vibY);
    if (r.ride.boundariesValid) {
        v.boundaries = true;
        v.from = r.ride.boundaries[1];
        v.to = r.ride.boundaries[2];
    }
    return v;
}

std::vector<double> WeightedAxis(const CTestData& record, Axis axis, const StandardView& view) {
    const std::vector<double>& ours = view.weighted[static_cast<int>(axis)];
    if (view.ride && !ours.empty()) return ours;
    // No ride figures (or a horizontal channel they could not use): the
    // axis's mean stands in for the rest level, so the band limit does not
    // start on a step.
    std::vector<double> a = AxisAcceleration(record, axis);
    double mean = 0.0;
    for (double x : a) mean += x;
    if (!a.empty()) mean /= static_cast<double>(a.size());
    for (double& x : a) x -= mean;
    return WeightAxis(axis, a, kSampleRate);
}

std::vector<double> WeightedAxis(const CTestData& record, Axis axis) {
    return WeightedAxis(record, axis, StandardViewOf(record));
}

}  // namespace tarvo
