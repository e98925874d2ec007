/*
 * Routes a run to the figures of its mode; a mode neither ride nor fall counts as metering.
 */
#include "analysis/Metrics.h"

namespace tarvo {

void ComputeMetrics(int mode, float dt, int viewStart, AnalysisCurves& c, Phases& p, CTestData& work) {
    if (IsRideMode(mode))
        ComputeRideMetrics(dt, c, p, work);
    else if (IsFallMode(mode))
        ComputeFallMetrics(dt, c, p, work);
    else
        ComputeMeteringMetrics(viewStart, c, work);
}

}  // namespace tarvo
