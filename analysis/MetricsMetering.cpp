// Metering figures: the mean positive and negative peaks of the vertical
// signal in g, for checking the sensor.
#include <cmath>

#include "analysis/Metrics.h"
#include "analysis/Numeric.h"

namespace tarvo {

void ComputeMeteringMetrics(int viewStart, AnalysisCurves& c, CTestData& work) {
    const FloatArray& a = c.m_fAccZ;
    const int s = viewStart;
    const int n = BoundedCount(a[0]);

    float hi = 0, lo = 0, sum = 0;
    int peaks = 0, troughs = 0;  // positive peaks in c.m_fPeakZ, negative in c.m_fPeakX
    bool up = s >= 0 && s < kSampleCapacity && a[s] > 0;
    for (int i = s < 0 ? 0 : s; i <= n - 1; ++i) {
        if (up) {
            if (a[i] < -0.01) {
                up = false;
                c.m_fPeakZ[peaks++] = hi;
                lo = a[i];
            } else if (a[i] > hi) {
                hi = a[i];
            }
        } else {
            if (a[i] > 0.01) {
                up = true;
                c.m_fPeakX[troughs++] = lo;
                hi = a[i];
            } else if (a[i] < lo) {
                lo = a[i];
            }
        }
        sum = sum + a[i];
    }
    const float mean = n - s > 0 ? sum / (n - s) : 0.0f;

    float p = 0, q = 0;
    if (peaks > 2) {
        // The first peak of each kind is left out of the sum (it may be cut
        // by the start of the sweep) but counted in the divisor.
        float sp = 0, sq = 0;
        for (int i = 1; i <= peaks - 1; ++i) sp += c.m_fPeakZ[i];
        for (int i = 1; i <= troughs - 1; ++i) sq += c.m_fPeakX[i];
        p = sp / peaks;
        q = troughs > 0 ? sq / troughs : 0.0f;
    } else if (mean >= -0.01) {
        p = mean;
    }
    work.m_fMaxAcc = std::fabs(p);
    work.m_fMaxDec = std::fabs(q);
    work.m_fAvgAcc = work.m_fMaxAcc + work.m_fMaxDec;
}

}  // namespace tarvo
