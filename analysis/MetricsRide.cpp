// Ride test figures: maximum and V95 speed, acceleration and deceleration
// phases with their times and averages, and the vibration peak-to-peak
// figures of each axis.
#include <algorithm>
#include <cmath>
#include <functional>

#include "analysis/Metrics.h"
#include "analysis/Numeric.h"

namespace tarvo {

namespace {

// Peak-to-peak values of the half-cycles of a vibration signal between two
// samples, sorted largest first; both switching thresholds are +1.0 cm/s^2.
// Returns the number of entries written into peaks.
int HalfCycles(const FloatArray& vib, int from, int to, FloatArray& peaks) {
    if (from < 0 || from >= kSampleCapacity) return 0;
    float hi = 0, lo = 0;
    int k = 0;
    bool up = vib[from] > 0;
    for (int i = from; i < to && i < kSampleCapacity; ++i) {
        const float x = vib[i];
        if (up) {
            if (x < 1.0) {
                up = false;
                peaks[k++] = hi - lo;
                lo = x;
            } else if (x > hi) {
                hi = x;
            }
        } else {
            if (x > 1.0) {
                up = true;
                peaks[k++] = hi - lo;
                hi = x;
            } else if (x < lo) {
                lo = x;
            }
        }
    }
    std::sort(peaks.begin(), peaks.begin() + k, std::greater<float>());
    return k;
}

// Maximum and A95 (the value 5 % of the list down) of a sorted peak list; an
// empty list has figures of 0.
void PeakFigures(const FloatArray& peaks, int k, float& max, float& a95) {
    if (k <= 0) {
        max = a95 = 0;
        return;
    }
    max = peaks[0];
    a95 = peaks[TruncToInt(0.05 * k)];
}

}  // namespace

void ComputeRideMetrics(float dt, AnalysisCurves& c, Phases& p, CTestData& work) {
    const FloatArray& v = c.m_fSpeed;
    const FloatArray& a = c.m_fAccZ;
    const SampleArray& z = work.m_dSampleZ;
    // z[i] * z[j] <= 0: the raw vertical signal touches or crosses its zero
    // level between the two samples (an index before the array never does).
    auto crosses = [&z](int i, int j) { return i >= 0 && j >= 0 && z[i] * z[j] <= 0; };

    // Maximum speed; it keeps the larger of its previous value and this one.
    const int nv = BoundedCount(v[0]);
    for (int i = 1; i <= nv - 1; ++i) {
        c.m_fAbsSpeed[i] = std::fabs(v[i]);
        if (std::fabs(v[i]) > work.m_fMaxSpeed) work.m_fMaxSpeed = std::fabs(v[i]);
    }

    // Start: the latest rest sample at which the raw signal crosses zero,
    // searched in the first quarter of the record.
    int start = 0;
    for (int i = SampleCount(z[0]) / 4 - 1; i >= 20; --i) {
        if (std::fabs(v[i]) < 0.02 && crosses(i, i + 1)) {
            start = i;
            break;
        }
    }

    // End of acceleration, then end of deceleration.
    p.m_nAccEnd = 0;
    p.m_nDecEnd = 0;
    work.m_fMaxAcc = 0;
    const int na = BoundedCount(a[0]);
    const int e = std::clamp(TruncToInt(v[0] - 1), 0, kMaxSamples);
    bool accEndFound = false;
    for (int i = start; i < na - 201; ++i) {
        if (!accEndFound) {
            if (std::fabs(a[i]) > work.m_fMaxAcc) work.m_fMaxAcc = std::fabs(a[i]);
            if (std::fabs(v[i]) > 0.7 * work.m_fMaxSpeed && std::fabs(v[i] - v[i + 100]) < 0.01 &&
                crosses(i, i - 1)) {
                p.m_nAccEnd = i;
                accEndFound = true;
                i += 400;
            }
        } else if (std::fabs(v[i] - v[e]) < 0.2 && std::fabs(v[i] - v[i + 100]) < 0.01 && crosses(i, i + 1)) {
            p.m_nDecEnd = i;
            break;
        }
    }

    // Start of deceleration, searched backwards from its end.
    p.m_nDecStart = 0;
    work.m_fMaxDec = 0;
    if (p.m_nDecEnd > 0 && p.m_nAccEnd > 0) {
        for (int i = p.m_nDecEnd; i >= p.m_nAccEnd + 1; --i) {
            if (std::fabs(a[i]) > work.m_fMaxDec) work.m_fMaxDec = std::fabs(a[i]);
            if (std::fabs(v[i]) > 0.7 * work.m_fMaxSpeed && i >= 100 && std::fabs(v[i] - v[i - 100]) < 0.01 &&
                crosses(i, i + 1)) {
                p.m_nDecStart = i;
                break;
            }
        }
    }

    // The 5 % and 95 % speed points, both measured against the speed at the
    // end of the acceleration.
    p.m_nAcc5 = p.m_nAcc95 = p.m_nDec95 = p.m_nDec5 = 0;
    const float endSpeed = std::fabs(v[p.m_nAccEnd]);
    for (int i = start; i <= p.m_nAccEnd - 1; ++i) {
        if (std::fabs(v[i]) <= 0.05 * endSpeed)
            p.m_nAcc5 = i;
        else if (std::fabs(v[i]) <= 0.95 * endSpeed)
            p.m_nAcc95 = i;
    }
    const float decSpeed = std::fabs(v[p.m_nDecStart]);
    for (int i = p.m_nDecStart; i <= p.m_nDecEnd - 1; ++i) {
        if (std::fabs(v[i]) >= 0.95 * decSpeed)
            p.m_nDec95 = i;
        else if (std::fabs(v[i]) >= 0.05 * endSpeed)
            p.m_nDec5 = i;
    }

    // Times and averages; a ratio whose time is 0 keeps its previous value.
    work.m_fAccTime = (p.m_nAccEnd - start) * dt;
    work.m_fDecTime = (p.m_nDecEnd - p.m_nDecStart) * dt;
    work.m_fAcc5to95Time = (p.m_nAcc95 - p.m_nAcc5) * dt;
    work.m_fDec95to5Time = (p.m_nDec5 - p.m_nDec95) * dt;
    if (work.m_fAccTime != 0) work.m_fAvgAcc = std::fabs(v[p.m_nAccEnd] - v[start]) / work.m_fAccTime;
    if (work.m_fDecTime != 0) work.m_fAvgDec = (v[p.m_nDecEnd] - v[p.m_nDecStart]) / work.m_fDecTime;
    if (work.m_fAcc5to95Time != 0)
        work.m_fA95Acc = std::fabs(v[p.m_nAcc95] - v[p.m_nAcc5]) / work.m_fAcc5to95Time;
    if (work.m_fDec95to5Time != 0) work.m_fA95Dec = (v[p.m_nDec5] - v[p.m_nDec95]) / work.m_fDec95to5Time;

    // V95: 95 % of the constant-speed span lies at or below it.
    if (p.m_nDecStart > p.m_nAccEnd)
        std::sort(c.m_fAbsSpeed.begin() + p.m_nAccEnd, c.m_fAbsSpeed.begin() + p.m_nDecStart + 1);
    work.m_fV95 = c.m_fAbsSpeed[p.m_nAccEnd + TruncToInt(0.95 * (p.m_nDecStart - p.m_nAccEnd))];

    PeakFigures(c.m_fPeakZ, HalfCycles(c.m_fVibZ, p.m_nAcc5, p.m_nDec5, c.m_fPeakZ), work.m_fVibMaxZ,
                work.m_fVibA95Z);
    PeakFigures(c.m_fPeakX, HalfCycles(c.m_fVibX, p.m_nAcc5, p.m_nDec5, c.m_fPeakX), work.m_fVibMaxX,
                work.m_fVibA95X);
    PeakFigures(c.m_fPeakY, HalfCycles(c.m_fVibY, p.m_nAcc5, p.m_nDec5, c.m_fPeakY), work.m_fVibMaxY,
                work.m_fVibA95Y);
}

}  // namespace tarvo
