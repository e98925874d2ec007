// Fall (brake) test figures: maximum speed, the fall and the braking in g,
// their times, and the distances before and after the maximum speed.
#include <algorithm>
#include <cmath>

#include "analysis/Metrics.h"
#include "analysis/Numeric.h"

namespace tarvo {

void ComputeFallMetrics(float dt, AnalysisCurves& c, Phases& p, CTestData& work) {
    const FloatArray& v = c.m_fSpeed;
    const FloatArray& a = c.m_fAccZ;
    const float g = work.m_fGravity;

    p.m_nAcc5 = p.m_nAcc95 = p.m_nDec95 = p.m_nDec5 = 0;
    p.m_nMoveStart = p.m_nAccEnd = p.m_nDecStart = p.m_nDecEnd = 0;
    work.m_fMaxSpeed = 0;

    // Maximum speed: the first sample of the largest magnitude. The last 20
    // samples are left out. A record too short to have any counts as empty.
    const int last = std::clamp(TruncToInt(v[0] - 20), 0, kMaxSamples - 1);
    for (int i = 1; i <= last - 1; ++i) {
        c.m_fAbsSpeed[i] = std::fabs(v[i]);
        if (std::fabs(v[i]) > work.m_fMaxSpeed) {
            work.m_fMaxSpeed = std::fabs(v[i]);
            p.m_nAccEnd = p.m_nDecStart = i;
        }
    }

    // The fall: back from the maximum speed to where the car was at rest and
    // the acceleration changed sign (or nearly so).
    p.m_nMoveStart = 1;
    work.m_fMaxAcc = 0;
    work.m_fAccTime = 0;
    work.m_fAvgAcc = 0;
    if (p.m_nAccEnd > 80) {
        for (int i = p.m_nAccEnd - 1; i >= 80; --i) {
            if (std::fabs(a[i]) > work.m_fMaxAcc) work.m_fMaxAcc = std::fabs(a[i]);
            if (c.m_fAbsSpeed[i] < 0.1 && a[i] * a[i + 1] <= 0.0005) {
                p.m_nMoveStart = i;
                break;
            }
        }
        work.m_fAccTime = (p.m_nAccEnd - p.m_nMoveStart) * dt;
        work.m_fMaxAcc = work.m_fMaxAcc / g;
        work.m_fAvgAcc = std::fabs(v[p.m_nAccEnd] - v[p.m_nMoveStart]) / work.m_fAccTime / g;
    }

    // The braking: on from the maximum speed to where the car is at rest and
    // the acceleration changes sign.
    p.m_nDecEnd = last;
    work.m_fMaxDec = 0;
    for (int i = p.m_nDecStart; i <= last - 1; ++i) {
        if (std::fabs(a[i]) > work.m_fMaxDec) work.m_fMaxDec = std::fabs(a[i]);
        if (c.m_fAbsSpeed[i] < 0.1 && a[i] * a[i + 1] <= 0) {
            p.m_nDecEnd = i;
            break;
        }
    }
    work.m_fDecTime = (p.m_nDecEnd - p.m_nDecStart) * dt;
    work.m_fMaxDec = work.m_fMaxDec / g;
    // A braking that ends where it starts has no average deceleration.
    work.m_fAvgDec = work.m_fDecTime != 0 ? (v[p.m_nDecEnd] - v[p.m_nDecStart]) / work.m_fDecTime / g : 0.0f;

    // Distances in mm: total, up to the maximum speed, and after it.
    work.m_fVibMaxX = work.m_fVibMaxY = work.m_fVibMaxZ = 0;
    for (int i = p.m_nMoveStart; i <= p.m_nDecEnd - 1; ++i) {
        const float d = c.m_fAbsSpeed[i] * dt;
        if (i <= p.m_nAccEnd)
            work.m_fVibMaxX += d;
        else
            work.m_fVibMaxY += d;
        work.m_fVibMaxZ += d;
    }
    work.m_fVibMaxX *= 1000;
    work.m_fVibMaxY *= 1000;
    work.m_fVibMaxZ *= 1000;
}

}  // namespace tarvo
