#pragma once
// Drift correction of the raw vertical samples after a first evaluation of
// the speed: whatever speed is left at the end of a run that began and ended
// at rest is sensor offset, and is taken out of the samples.
#include "analysis/AnalysisTypes.h"

namespace tarvo {

// Ride: the final speed over the samples, in counts, off every sample.
void CorrectRideDrift(const AnalysisSetup& setup, const AnalysisCurves& c, CTestData& work);

// Fall: the speed left goes into the fall or the braking; then 1.5 s of rest
// before the motion is kept, and the record is filtered and measured again
// (with the metrics of metricsMode, metering read from viewStart).
void CorrectFallDrift(const AnalysisSetup& setup, int metricsMode, int viewStart, CTestData& work,
                      AnalysisCurves& c, Phases& p);

// Resets the maximum speed (the metrics accumulate it) and corrects by the
// record's own mode.
void CorrectDrift(const AnalysisSetup& setup, int metricsMode, int viewStart, CTestData& work,
                  AnalysisCurves& c, Phases& p);

}  // namespace tarvo
