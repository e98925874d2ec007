// From raw counts to the derived curves: FIR low-pass filters, the integer
// moving-mean trend, acceleration, vibration and speed; for metering the
// signal in g, interpolated to ten points per sample.
#include "analysis/Filter.h"

#include <algorithm>

#include "analysis/Fir.h"
#include "analysis/Numeric.h"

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

}  // namespace

// Each value is a chain of 79 dependent truncations; away from the ends eight
// values are formed side by side, in the same order each, so the chains
// overlap in time.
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

namespace {

// First index still to be written after the count an array element 0 holds.
int ResumeAfter(double done) {
    const int s = TruncToInt(done) + 1;
    return s < 1 ? 1 : s;
}

}  // namespace

void FilterAndIntegrate(const AnalysisSetup& setup, const CTestData& work, int count, int mode,
                        AnalysisCurves& c) {
    const int n = std::min(count, kMaxSamples);
    if (IsMeteringMode(mode)) {
        FilterMetering(setup, work, n, c);
        return;
    }

    const FilterKernels& k = setup.kernels;
    const ScaleFactors& s = setup.scale;
    const int taps = k.m_nFirTaps;
    const int last = n - taps;  // output i covers raw samples i..i+taps-1
    const int first = ResumeAfter(c.m_dBandZ[0]);
    if (first <= last) {
        FirFilter(k.m_fFir[0], taps, work.m_dSampleZ.data(), c.m_dLowZ.data(), first, last);
        FirFilter(k.m_fFir[0], taps, work.m_dSampleX.data(), c.m_dLowX.data(), first, last);
        FirFilter(k.m_fFir[0], taps, work.m_dSampleY.data(), c.m_dLowY.data(), first, last);
        if (mode == kModeRide) {
            FirFilter(k.m_fFir[1], taps, work.m_dSampleZ.data(), c.m_dBandZ.data(), first, last);
            FirFilter(k.m_fFir[1], taps, work.m_dSampleX.data(), c.m_dBandX.data(), first, last);
            FirFilter(k.m_fFir[1], taps, work.m_dSampleY.data(), c.m_dBandY.data(), first, last);
        } else {
            std::fill(c.m_dBandZ.begin() + first, c.m_dBandZ.begin() + last + 1, 0.0);
            std::fill(c.m_dBandX.begin() + first, c.m_dBandX.begin() + last + 1, 0.0);
            std::fill(c.m_dBandY.begin() + first, c.m_dBandY.begin() + last + 1, 0.0);
        }
    }

    MakeTrend(c.m_dLowZ, c.m_dTrendZ, last);
    if (mode == kModeRide) {
        MakeTrend(c.m_dLowX, c.m_dTrendX, last);
        MakeTrend(c.m_dLowY, c.m_dTrendY, last);
    }

    FloatArray &acc = c.m_fAccZ, &speed = c.m_fSpeed;
    speed[0] = 0;
    for (int i = 1; i <= last; ++i) {
        acc[i] = c.m_dTrendZ[i] * s.m_fScaleAccZ;
        if (mode == kModeRide) {
            c.m_fVibZ[i] = (c.m_dBandZ[i] - c.m_dTrendZ[i]) * s.m_fScaleVibZ;
            c.m_fVibX[i] = (c.m_dBandX[i] - c.m_dTrendX[i]) * s.m_fScaleVibX;
            c.m_fVibY[i] = (c.m_dBandY[i] - c.m_dTrendY[i]) * s.m_fScaleVibY;
        }
        speed[i] = acc[i] * setup.dt + speed[i - 1];
    }

    c.m_dBandZ[0] = c.m_dBandX[0] = c.m_dBandY[0] = last;
    acc[0] = speed[0] = static_cast<float>(last);
}

void FilterMetering(const AnalysisSetup& setup, const CTestData& work, int n, AnalysisCurves& c) {
    // c.m_dBandZ[0] is left as it is: a metering run keeps it at 0, so every
    // call rescales the whole record (the drawing may have compacted it).
    for (int i = ResumeAfter(c.m_dBandZ[0]); i <= n; ++i)
        c.m_dBandZ[i] = setup.scale.m_fScaleVibZ * work.m_dSampleZ[i];

    // Interpolated point 10k lies at index 10k of c.m_fAccZ, so at most 7999
    // blocks fit; beyond 8024 raw samples the interpolation stops.
    constexpr int kMaxBlocks = kMaxSamples / 10;
    const int blocks = std::min(n - 25, kMaxBlocks);
    if (n > 25) {
        const int done = TruncToInt(c.m_fAccZ[0]) / 10;
        for (int k = std::max(done + 1, 1); k <= blocks; ++k) {
            const int b = 10 * k - 9;
            c.m_fAccZ[b] = c.m_dBandZ[k];
            for (int r = 1; r <= 9; ++r) {
                double sum = 0.0;
                for (int j = -25; j <= 25; ++j)
                    if (k + j >= 1) sum += setup.kernels.m_fSinc[r][j + 25] * c.m_dBandZ[k + j];
                c.m_fAccZ[b + r] = sum;
            }
        }
    }
    c.m_fAccZ[0] = static_cast<float>(blocks * 10);
}

}  // namespace tarvo
