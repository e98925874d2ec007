#pragma once
// Scale factors that turn raw counts into physical values, per test mode.
#include "analysis/AnalysisTypes.h"

namespace tarvo {

// From coefficients, gravity and counts per g. Ride: m/s^2 and cm/s^2 per
// count; fall: m/s^2 and g per count; metering: g per count, leaving the
// acceleration factor as it was.
void SetScaleFactors(ScaleFactors& s, int mode, float coefZ, float coefX, float coefY, float gravity,
                     int fullScaleZ, int fullScaleX, int fullScaleY);

// With the calibration a stored record was recorded with.
void SetScaleFactorsForRecord(ScaleFactors& s, const CTestData& record, int mode);

}  // namespace tarvo
