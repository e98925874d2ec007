// Drift correction of the raw vertical samples after a first evaluation of
// the speed: whatever speed is left at the end of a run that began and ended
// at rest is sensor offset, and is taken out of the samples.
#include <algorithm>
#include <cmath>

#include "analysis/Numeric.h"
#include "view/TarvoView.h"

namespace tarvo {

namespace {

void Subtract(SampleArray& z, int from, int to, double amount) {
    const int last = std::min(to, SampleCount(z[0]));
    for (int i = std::max(from, 1); i <= last; ++i) z[i] -= amount;
}

}  // namespace

void CTarvoView::CorrectDrift() {
    CTarvoDoc* pDoc = GetDocument();
    CTestData& work = pDoc->m_workData;
    UpdateResultPanel(10);
    work.m_fMaxSpeed = 0;  // the metrics accumulate it

    if (work.m_nTestMode == 1)
        CorrectRideDrift(work);
    else if (work.m_nTestMode == 2)
        CorrectFallDrift(work);
}

void CTarvoView::CorrectRideDrift(CTestData& work) {
    // The final speed over the number of samples is the mean acceleration
    // times the sample period; in counts it is the offset to remove.
    const int k = BoundedCount(m_fSpeed[0]);
    if (k <= 0) return;
    const float a = m_fSpeed[k] / k;
    const int d = TruncToInt(a / m_fDt / m_fScaleAccZ);
    Subtract(work.m_dSampleZ, 1, kMaxSamples, d);
}

void CTarvoView::CorrectFallDrift(CTestData& work) {
    if (!(m_nAccEnd > m_nMoveStart && m_nMoveStart > 0)) return;
    SampleArray& z = work.m_dSampleZ;

    // The speed left at the end goes, as a constant offset, into the fall
    // when it is negative and into the braking otherwise.
    const float r = m_fSpeed[std::max(BoundedCount(m_fSpeed[0]), 0)] / m_fScaleAccZ;
    if (r < 0) {
        const float q = r / m_fDt / (m_nAccEnd - m_nMoveStart);
        if (std::isfinite(q)) Subtract(z, m_nMoveStart + 1, m_nAccEnd, q);
    } else {
        const float q = r / m_fDt / (m_nDecEnd - m_nDecStart);
        if (std::isfinite(q)) Subtract(z, m_nDecStart + 1, m_nDecEnd, q);
    }

    // Keep 1.5 s of rest before the motion and drop what came earlier; only
    // the vertical channel is moved.
    const int n = SampleCount(z[0]);
    if (m_nMoveStart > 1200 && m_nMoveStart < n - 800) {
        const int shift = m_nMoveStart - 1200;
        for (int i = 1; i <= n - shift; ++i) z[i] = z[i + shift];
        z[0] = n - shift;
        m_dBandZ[0] = 0;
        FilterAndIntegrate(GetDocument(), SampleCount(z[0]), work.m_nTestMode);
        ComputeMetrics();
    }
    FilterAndIntegrate(GetDocument(), SampleCount(z[0]), work.m_nTestMode);
    ComputeMetrics();
}

}  // namespace tarvo
