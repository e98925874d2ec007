#pragma once
// Scale factors that turn raw counts into physical values, per test mode.
#include "analysis/AnalysisTypes.h"
#include "document/TestData.h"

namespace tarvo {

// A record's counts per g, or the nominal value when it carries none.
constexpr int CountsPerGOrNominal(int stored) {
    return stored > 0 ? stored : kNominalCountsPerG;
}

// Acceleration per count (m/s^2): the sensor coefficient times gravity over
// the counts per g, in T's precision. The classic analysis works in float,
// the standard analysis and the compared curves in double; each keeps its
// own precision so that its figures do not move.
template <typename T>
T AccelerationPerCount(T coef, T gravity, T countsPerG) {
    return coef * gravity / countsPerG;
}

// From coefficients, gravity and counts per g. Ride: m/s^2 and cm/s^2 per
// count; fall: m/s^2 and g per count; metering: g per count, leaving the
// acceleration factor as it was.
void SetScaleFactors(ScaleFactors& s, int mode, float coefZ, float coefX, float coefY, float gravity,
                     int fullScaleZ, int fullScaleX, int fullScaleY);

// With the calibration a stored record was recorded with.
void SetScaleFactorsForRecord(ScaleFactors& s, const CTestData& record, int mode);

}  // namespace tarvo
