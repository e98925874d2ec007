// Drift correction of the raw vertical samples after a first evaluation of
// the speed: whatever speed is left at the end of a run that began and ended
// at rest is sensor offset, and is taken out of the samples.
#include "analysis/Drift.h"

#include <algorithm>
#include <cmath>

#include "analysis/Filter.h"
#include "analysis/Metrics.h"
#include "analysis/Numeric.h"

namespace tarvo {

namespace {

void Subtract(SampleArray& z, int from, int to, double amount) {
    const int last = std::min(to, SampleCount(z[0]));
    for (int i = std::max(from, 1); i <= last; ++i) z[i] -= amount;
}

}  // namespace

void CorrectDrift(const AnalysisSetup& setup, int metricsMode, int viewStart, CTestData& work,
                  AnalysisCurves& c, Phases& p) {
    work.m_fMaxSpeed = 0;  // the metrics accumulate it
    if (IsRideMode(work.m_nTestMode))
        CorrectRideDrift(setup, c, work);
    else if (IsFallMode(work.m_nTestMode))
        CorrectFallDrift(setup, metricsMode, viewStart, work, c, p);
}

void CorrectRideDrift(const AnalysisSetup& setup, const AnalysisCurves& c, CTestData& work) {
    // The final speed over the number of samples is the mean acceleration
    // times the sample period; in counts it is the offset to remove.
    const int k = BoundedCount(c.m_fSpeed[0]);
    if (k <= 0) return;
    const float a = c.m_fSpeed[k] / k;
    const int d = TruncToInt(a / setup.dt / setup.scale.m_fScaleAccZ);
    Subtract(work.m_dSampleZ, 1, kMaxSamples, d);
}

void CorrectFallDrift(const AnalysisSetup& setup, int metricsMode, int viewStart, CTestData& work,
                      AnalysisCurves& c, Phases& p) {
    const float dt = setup.dt;
    const float scaleAcc = setup.scale.m_fScaleAccZ;
    if (!(p.m_nAccEnd > p.m_nMoveStart && p.m_nMoveStart > 0)) return;
    SampleArray& z = work.m_dSampleZ;

    // The speed left at the end goes, as a constant offset, into the fall
    // when it is negative and into the braking otherwise.
    const float r = c.m_fSpeed[std::max(BoundedCount(c.m_fSpeed[0]), 0)] / scaleAcc;
    if (r < 0) {
        const float q = r / dt / (p.m_nAccEnd - p.m_nMoveStart);
        if (std::isfinite(q)) Subtract(z, p.m_nMoveStart + 1, p.m_nAccEnd, q);
    } else {
        const float q = r / dt / (p.m_nDecEnd - p.m_nDecStart);
        if (std::isfinite(q)) Subtract(z, p.m_nDecStart + 1, p.m_nDecEnd, q);
    }

    // Keep 1.5 s of rest before the motion and drop what came earlier; only
    // the vertical channel is moved.
    const int n = SampleCount(z[0]);
    if (p.m_nMoveStart > 1200 && p.m_nMoveStart < n - 800) {
        const int shift = p.m_nMoveStart - 1200;
        for (int i = 1; i <= n - shift; ++i) z[i] = z[i + shift];
        z[0] = n - shift;
        c.m_dBandZ[0] = 0;
        FilterAndIntegrate(setup, work, SampleCount(z[0]), work.m_nTestMode, c);
        ComputeMetrics(metricsMode, dt, viewStart, c, p, work);
    }
    FilterAndIntegrate(setup, work, SampleCount(z[0]), work.m_nTestMode, c);
    ComputeMetrics(metricsMode, dt, viewStart, c, p, work);
}

}  // namespace tarvo
