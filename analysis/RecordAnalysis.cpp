#include "analysis/RecordAnalysis.h"

#include <algorithm>
#include <cmath>

#include "analysis/Calibration.h"
#include "analysis/Drift.h"
#include "analysis/Filter.h"
#include "analysis/Kernels.h"
#include "analysis/Metrics.h"
#include "analysis/Numeric.h"

namespace tarvo {

void AnalyseAsRun(const AnalysisSetup& setup, CTestData& work, AnalysisCurves& c, Phases& p, int& viewStart) {
    const int mode = work.m_nTestMode;
    const int n = SampleCount(work.m_dSampleZ[0]);

    // Nothing of whichever record was analysed before may survive into this
    // one: a phase that is not found must not leave its old figures behind,
    // and the fall test's first pass reads the acceleration (not yet
    // filtered) up to the last sample.
    for (int i = 0; i < CTestData::kFigureCount; ++i) work.Figure(i) = 0;
    std::fill(c.m_fAccZ.begin(), c.m_fAccZ.begin() + std::min(n + 2, kSampleCapacity), 0.0f);
    c.m_dBandZ[0] = c.m_dBandX[0] = c.m_dBandY[0] = 0;
    c.m_fSpeed[0] = 0;
    // Element 0 of these is never written, but read when a phase is not found.
    c.m_fAbsSpeed[0] = c.m_fVibZ[0] = c.m_fVibX[0] = c.m_fVibY[0] = 0;
    p.m_nAccEnd = p.m_nDecStart = 0;

    if (IsMeteringMode(mode)) {
        // Metering: the strip chart's signal over what the interpolation
        // holds, read from its first sample on as after a metering run.
        viewStart = kMeteringViewStart;
        FilterAndIntegrate(setup, work, std::min(n, kMeteringMaxSamples), mode, c);
        ComputeMetrics(mode, setup.dt, viewStart, c, p, work);
        return;
    }
    viewStart = 0;

    // The live speed of the run: one value per raw sample.
    // The running maximum stays in a local: the record's member would be
    // stored and read back on every sample.
    const float w = setup.dt * setup.scale.m_fScaleAccZ;
    float maxSpeed = work.m_fMaxSpeed;
    for (int k = 1; k <= n; ++k) {
        c.m_fSpeed[k] = c.m_fSpeed[k - 1] + w * work.m_dSampleZ[k];
        if (std::fabs(c.m_fSpeed[k]) > maxSpeed) maxSpeed = std::fabs(c.m_fSpeed[k]);
    }
    work.m_fMaxSpeed = maxSpeed;
    c.m_fSpeed[0] = static_cast<float>(n);

    // The final analysis: metrics on the live speed, drift correction, the
    // filters from the start, and the metrics pass of the final drawing.
    ComputeMetrics(mode, setup.dt, viewStart, c, p, work);
    CorrectDrift(setup, mode, viewStart, work, c, p);
    c.m_fSpeed[0] = 0;
    FilterAndIntegrate(setup, work, SampleCount(work.m_dSampleZ[0]), mode, c);
    ComputeMetrics(mode, setup.dt, viewStart, c, p, work);
}

void AnalyseStoredRecord(CTestData& record, ClassicAnalysis& into) {
    BuildFilterKernels(into.kernels);
    into.scale = ScaleFactors{};
    SetScaleFactorsForRecord(into.scale, record, record.m_nTestMode);
    if (!into.curves) into.curves.reset(new AnalysisCurves);  // left uninitialised on purpose
    into.phases = Phases{};
    AnalyseAsRun({into.kernels, into.scale, kSamplePeriod}, record, *into.curves, into.phases,
                 into.viewStart);
}

}  // namespace tarvo
