// From raw counts to the derived curves: FIR low-pass filters, the integer
// moving-mean trend, acceleration, vibration and speed; for metering the
// signal in g, interpolated to ten points per sample.
#include <algorithm>

#include "analysis/Fir.h"
#include "analysis/Numeric.h"
#include "view/TarvoView.h"

namespace tarvo {

namespace {

// One trend value: the centre sample counts twice, then the neighbours j = 1
// to 39 on either side, each partial sum truncated toward zero to a whole
// number. The divisor stays 80 near the ends, where fewer neighbours exist, so
// the trend is attenuated within 39 samples of either end.
double TrendAt(const DoubleArray& low, int i, int last) {
    int a = TruncToInt(2 * low[i]);
    for (int j = 1; j <= 39; ++j) {
        if (i - j >= 1) a = TruncToInt(a + low[i - j]);
        if (i + j <= last) a = TruncToInt(a + low[i + j]);
    }
    return a / 80;
}

// True when no partial sum of the trend can leave the int range: 81 values
// of at most 2^24 each stay far below 2^31. Raw counts are at most 65535, so
// this holds for every record the collector can deliver.
bool SumsFitInt(const DoubleArray& low, int last) {
    for (int i = 1; i <= last; ++i)
        if (!(low[i] > -16777216.0 && low[i] < 16777216.0)) return false;
    return true;
}

// 80-sample moving mean of the 20 Hz output over samples 1..last. Each value
// is a chain of 79 dependent truncations; away from the ends eight values are
// formed side by side, in the same order each, so the chains overlap in time.
void MakeTrend(const DoubleArray& low, DoubleArray& trend, int last) {
    constexpr int kBlock = 8;
    int i = 1;
    if (SumsFitInt(low, last)) {
        for (; i < 40 && i <= last; ++i) trend[i] = TrendAt(low, i, last);
        for (; i + kBlock - 1 <= last - 39; i += kBlock) {
            int a[kBlock];
            for (int b = 0; b < kBlock; ++b) a[b] = static_cast<int>(2 * low[i + b]);
            for (int j = 1; j <= 39; ++j) {
                for (int b = 0; b < kBlock; ++b) a[b] = static_cast<int>(a[b] + low[i + b - j]);
                for (int b = 0; b < kBlock; ++b) a[b] = static_cast<int>(a[b] + low[i + b + j]);
            }
            for (int b = 0; b < kBlock; ++b) trend[i + b] = a[b] / 80;
        }
    }
    for (; i <= last; ++i) trend[i] = TrendAt(low, i, last);
}

// First index still to be written after the count an array element 0 holds.
int ResumeAfter(double done) {
    const int s = TruncToInt(done) + 1;
    return s < 1 ? 1 : s;
}

}  // namespace

void CTarvoView::FilterAndIntegrate(CTarvoDoc* pDoc, int count, int mode) {
    CTestData& work = pDoc->m_workData;
    const int n = std::min(count, kMaxSamples);
    if (mode != 1 && mode != 2) {
        FilterMetering(work, n);
        return;
    }

    const int taps = m_nFirTaps;
    const int last = n - taps;  // output i covers raw samples i..i+taps-1
    const int first = ResumeAfter(m_dBandZ[0]);
    if (first <= last) {
        FirFilter(m_fFir[0], taps, work.m_dSampleZ.data(), m_dLowZ.data(), first, last);
        FirFilter(m_fFir[0], taps, work.m_dSampleX.data(), m_dLowX.data(), first, last);
        FirFilter(m_fFir[0], taps, work.m_dSampleY.data(), m_dLowY.data(), first, last);
        if (mode == 1) {
            FirFilter(m_fFir[1], taps, work.m_dSampleZ.data(), m_dBandZ.data(), first, last);
            FirFilter(m_fFir[1], taps, work.m_dSampleX.data(), m_dBandX.data(), first, last);
            FirFilter(m_fFir[1], taps, work.m_dSampleY.data(), m_dBandY.data(), first, last);
        } else {
            std::fill(m_dBandZ.begin() + first, m_dBandZ.begin() + last + 1, 0.0);
            std::fill(m_dBandX.begin() + first, m_dBandX.begin() + last + 1, 0.0);
            std::fill(m_dBandY.begin() + first, m_dBandY.begin() + last + 1, 0.0);
        }
    }

    MakeTrend(m_dLowZ, m_dTrendZ, last);
    if (mode == 1) {
        MakeTrend(m_dLowX, m_dTrendX, last);
        MakeTrend(m_dLowY, m_dTrendY, last);
    }

    m_fSpeed[0] = 0;
    for (int i = 1; i <= last; ++i) {
        m_fAccZ[i] = m_dTrendZ[i] * m_fScaleAccZ;
        if (mode == 1) {
            m_fVibZ[i] = (m_dBandZ[i] - m_dTrendZ[i]) * m_fScaleVibZ;
            m_fVibX[i] = (m_dBandX[i] - m_dTrendX[i]) * m_fScaleVibX;
            m_fVibY[i] = (m_dBandY[i] - m_dTrendY[i]) * m_fScaleVibY;
        }
        m_fSpeed[i] = m_fAccZ[i] * m_fDt + m_fSpeed[i - 1];
    }

    m_dBandZ[0] = m_dBandX[0] = m_dBandY[0] = last;
    m_fAccZ[0] = m_fSpeed[0] = static_cast<float>(last);
}

void CTarvoView::FilterMetering(CTestData& work, int n) {
    // m_dBandZ[0] is left as it is: a metering run keeps it at 0, so every
    // call rescales the whole record (the drawing may have compacted it).
    for (int i = ResumeAfter(m_dBandZ[0]); i <= n; ++i) m_dBandZ[i] = m_fScaleVibZ * work.m_dSampleZ[i];

    // Interpolated point 10k lies at index 10k of m_fAccZ, so at most 7999
    // blocks fit; beyond 8024 raw samples the interpolation stops.
    constexpr int kMaxBlocks = kMaxSamples / 10;
    const int blocks = std::min(n - 25, kMaxBlocks);
    if (n > 25) {
        const int done = TruncToInt(m_fAccZ[0]) / 10;
        for (int k = std::max(done + 1, 1); k <= blocks; ++k) {
            const int b = 10 * k - 9;
            m_fAccZ[b] = m_dBandZ[k];
            for (int r = 1; r <= 9; ++r) {
                double sum = 0.0;
                for (int j = -25; j <= 25; ++j)
                    if (k + j >= 1) sum += m_fSinc[r][j + 25] * m_dBandZ[k + j];
                m_fAccZ[b + r] = sum;
            }
        }
    }
    m_fAccZ[0] = static_cast<float>(blocks * 10);
}

}  // namespace tarvo
