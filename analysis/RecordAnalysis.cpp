// Analysing a record as a finished recording run does: the recording run
// itself ends with this, and tarvo-cli uses it on stored records, so both
// give the same figures for the same samples.
#include <algorithm>
#include <cmath>

#include "analysis/Numeric.h"
#include "view/TarvoView.h"

namespace tarvo {

void CTarvoView::AnalyseRecordAsRun() {
    CTarvoDoc* pDoc = GetDocument();
    CTestData& work = pDoc->m_workData;
    m_nTestMode = work.m_nTestMode;

    // Nothing of whichever record was analysed before may survive into this
    // one: a phase that is not found must not leave its old figures behind,
    // and the fall test's first pass reads m_fAccZ beyond its count.
    for (int i = 0; i < CTestData::kFigureCount; ++i) work.Figure(i) = 0;
    std::fill(m_fAccZ.begin(), m_fAccZ.end(), 0.0f);
    m_dBandZ[0] = m_dBandX[0] = m_dBandY[0] = 0;
    m_fSpeed[0] = 0;
    m_nAccEnd = m_nDecStart = 0;
    for (int i = 0; i < 4; ++i) m_nLastX[i] = m_nLastY[i] = 0;

    const int n = SampleCount(work.m_dSampleZ[0]);
    if (m_nTestMode != 1 && m_nTestMode != 2) {
        // Metering: the strip chart's signal over what the interpolation
        // holds, read from sample 400 on as after a metering run.
        m_nViewStart = 400;
        FilterAndIntegrate(pDoc, std::min(n, 8024), m_nTestMode);
        ComputeMetrics();
        return;
    }
    m_nViewStart = 0;

    // The live speed of the run: one value per raw sample.
    const float w = m_fDt * m_fScaleAccZ;
    for (int k = 1; k <= n; ++k) {
        m_fSpeed[k] = m_fSpeed[k - 1] + w * work.m_dSampleZ[k];
        if (std::fabs(m_fSpeed[k]) > work.m_fMaxSpeed) work.m_fMaxSpeed = std::fabs(m_fSpeed[k]);
    }
    m_fSpeed[0] = static_cast<float>(n);

    // The final analysis: metrics on the live speed, drift correction, the
    // filters from the start, and the metrics pass of the final drawing.
    ComputeMetrics();
    CorrectDrift();
    m_fSpeed[0] = 0;
    m_nRecalcPending = 1;
    FilterAndIntegrate(pDoc, SampleCount(work.m_dSampleZ[0]), m_nTestMode);
    ComputeMetrics();
    m_nRecalcPending = 0;
}

}  // namespace tarvo
