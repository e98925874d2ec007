#include "view/compare/ClassicCurves.h"

#include <memory>

#include "analysis/Numeric.h"
#include "analysis/RecordAnalysis.h"
#include "document/TestMode.h"

namespace tarvo {

bool ClassicRunCurves(const CTestData& record, RunCurves& out, std::string& message) {
    // The analysis corrects the samples it works on: a copy of the record.
    auto work = std::make_unique<CTestData>(record);
    ClassicAnalysis a;
    AnalyseStoredRecord(*work, a);
    const AnalysisCurves& c = *a.curves;

    const int derived = BoundedCount(c.m_fAccZ[0]);
    if (derived < 2) {
        message = "too short to filter (" + std::to_string(SampleCount(record.m_dSampleZ[0])) + " samples)";
        return false;
    }
    const bool ride = record.m_nTestMode == kModeRide;
    const int half = a.kernels.m_nFirTaps / 2;
    const double dt = kSamplePeriod;
    out.dt = dt;
    out.time.resize(derived);
    out.speed.resize(derived);
    out.acc.resize(derived);
    if (ride) {
        out.vibZ.resize(derived);
        out.vibX.resize(derived);
        out.vibY.resize(derived);
    }
    // Derived sample j is centred on raw sample j + half, which lies at
    // (j + half - 1) x dt from the first raw sample.
    for (int k = 0; k < derived; ++k) {
        const int j = k + 1;
        out.time[k] = (k + half) * dt;
        out.speed[k] = c.m_fSpeed[j];
        out.acc[k] = c.m_fAccZ[j];
        if (ride) {
            out.vibZ[k] = c.m_fVibZ[j] / 100.0;  // cm/s^2 -> m/s^2
            out.vibX[k] = c.m_fVibX[j] / 100.0;
            out.vibY[k] = c.m_fVibY[j] / 100.0;
        }
    }
    return true;
}

}  // namespace tarvo
