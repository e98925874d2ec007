// From raw counts to the derived curves: FIR low-pass filters, the integer
// moving-mean trend, acceleration, vibration and speed; for metering the
// signal in g, interpolated to ten points per sample.
#include "analysis/Filter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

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

// How one value of the 20 Hz output enters a truncating sum. While every
// partial sum and every value added keep one sign, truncating the sum is
// truncating each value and adding whole numbers: trunc(a + x) = a + trunc(x)
// for a whole a of the same sign as x, as long as rounding a + x to a double
// cannot carry it across the next whole number. With |a + x| below 2^31 the
// rounding moves a sum by at most 2^-23, so a value whose fraction lies
// further than 2^-20 from the next whole number (away from zero) is safe.
struct TrendTerm {
    long long whole;  // the value truncated toward zero
    int notUp;        // 1 unless the value can join a non-negative sum exactly
    int notDown;      // 1 unless the value can join a non-positive sum exactly
};

TrendTerm TermOf(double x) {
    constexpr double kSafeFraction = 1.0 - 1.0 / (1 << 20);
    const long long whole = static_cast<long long>(x);
    const bool safe = std::fabs(x - static_cast<double>(whole)) < kSafeFraction;
    return {whole, !(safe && x >= 0.0), !(safe && x <= 0.0)};
}

// Where a window holds values of both signs the partial sums can change sign
// and the chain itself must run. Consecutive values run their chains side by
// side, lane by lane in the order TrendAt takes: the whole sum converted to a
// double, the value added, the sum truncated back (exact in the int range,
// which SumsFitInt has checked).
typedef double TrendQuad __attribute__((vector_size(32)));
typedef int TrendInts __attribute__((vector_size(16)));

template <int kVectors>
__attribute__((always_inline)) inline void TrendChains(const double* low, double* trend) {
    constexpr int kLanes = 4;
    TrendInts a[kVectors];
    for (int v = 0; v < kVectors; ++v) {
        TrendQuad x;
        std::memcpy(&x, low + kLanes * v, sizeof x);
        a[v] = __builtin_convertvector(x + x, TrendInts);
    }
    for (int j = 1; j <= 39; ++j) {
        for (int v = 0; v < kVectors; ++v) {
            TrendQuad x;
            std::memcpy(&x, low + kLanes * v - j, sizeof x);
            a[v] = __builtin_convertvector(__builtin_convertvector(a[v], TrendQuad) + x, TrendInts);
        }
        for (int v = 0; v < kVectors; ++v) {
            TrendQuad x;
            std::memcpy(&x, low + kLanes * v + j, sizeof x);
            a[v] = __builtin_convertvector(__builtin_convertvector(a[v], TrendQuad) + x, TrendInts);
        }
    }
    for (int v = 0; v < kVectors; ++v) {
        const TrendQuad t = __builtin_convertvector(a[v] / 80, TrendQuad);
        std::memcpy(trend + kLanes * v, &t, sizeof t);
    }
}

constexpr int kChainOutputs = 32;  // outputs per call of a chains variant

void TrendChainsBaseline(const double* low, double* trend) {
    TrendChains<8>(low, trend);
}

#if defined(__x86_64__) && defined(__GNUC__)
// With AVX2 the whole sum stays a double and is truncated in place, which is
// the same number the round trip through an int gives; one int conversion
// at the end feeds the division.
__attribute__((target("avx2"))) void TrendChainsAvx2(const double* low, double* trend) {
    constexpr int kVectors = 8;
    constexpr int kTrunc = _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC;
    __m256d a[kVectors];
    for (int v = 0; v < kVectors; ++v) {
        const __m256d x = _mm256_loadu_pd(low + 4 * v);
        a[v] = _mm256_round_pd(_mm256_add_pd(x, x), kTrunc);
    }
    for (int j = 1; j <= 39; ++j) {
        for (int v = 0; v < kVectors; ++v)
            a[v] = _mm256_round_pd(_mm256_add_pd(a[v], _mm256_loadu_pd(low + 4 * v - j)), kTrunc);
        for (int v = 0; v < kVectors; ++v)
            a[v] = _mm256_round_pd(_mm256_add_pd(a[v], _mm256_loadu_pd(low + 4 * v + j)), kTrunc);
    }
    for (int v = 0; v < kVectors; ++v) {
        TrendInts whole;
        const __m128i w = _mm256_cvttpd_epi32(a[v]);
        std::memcpy(&whole, &w, sizeof whole);
        const TrendQuad t = __builtin_convertvector(whole / 80, TrendQuad);
        std::memcpy(trend + 4 * v, &t, sizeof t);
    }
}
const auto kTrendChains = CpuHasAvx2() ? TrendChainsAvx2 : TrendChainsBaseline;
#else
const auto kTrendChains = TrendChainsBaseline;
#endif

// The window of a trend value (its neighbours and itself, clipped to
// 1..last) slides along the record with a running sum of the whole parts and
// running counts of the values that could not join an exact one-signed sum.
// Where the window is all of one sign and safe, the value is the sum of the
// whole parts, exactly what the chain of truncations gives; elsewhere (a
// window across zero, a value next to a whole number) the chain runs as
// written, for a block of consecutive values at once away from the ends.
void MakeTrendWith(const DoubleArray& low, DoubleArray& trend, int last,
                   void (*chains)(const double*, double*)) {
    if (last < 1) return;
    if (!SumsFitInt(low, last)) {
        for (int i = 1; i <= last; ++i) trend[i] = TrendAt(low, i, last);
        return;
    }
    // The terms in the window, kept until they leave it.
    constexpr int kRing = 128;
    TrendTerm ring[kRing];
    long long sum = 0;
    int notUp = 0, notDown = 0;
    auto enter = [&](int k) {
        const TrendTerm t = TermOf(low[k]);
        ring[k % kRing] = t;
        sum += t.whole;
        notUp += t.notUp;
        notDown += t.notDown;
    };
    auto leave = [&](int k) {
        const TrendTerm& t = ring[k % kRing];
        sum -= t.whole;
        notUp -= t.notUp;
        notDown -= t.notDown;
    };
    auto slideTo = [&](int i) {
        if (i + 39 <= last) enter(i + 39);
        if (i - 40 >= 1) leave(i - 40);
    };
    for (int k = 1; k <= 39 && k <= last; ++k) enter(k);
    for (int i = 1; i <= last;) {
        slideTo(i);
        if (notUp == 0 || notDown == 0) {
            // The centre counts twice; 2 * low[i] is exact and keeps its sign.
            const long long a = static_cast<long long>(2 * low[i]) + sum - static_cast<long long>(low[i]);
            trend[i++] = static_cast<int>(a) / 80;
        } else if (i >= 40 && i + kChainOutputs - 1 <= last - 39) {
            chains(&low[i], &trend[i]);
            for (int k = i + 1; k < i + kChainOutputs; ++k) slideTo(k);
            i += kChainOutputs;
        } else {
            trend[i] = TrendAt(low, i, last);
            ++i;
        }
    }
}

}  // namespace

void MakeTrend(const DoubleArray& low, DoubleArray& trend, int last) {
    MakeTrendWith(low, trend, last, kTrendChains);
}

void MakeTrendBaseline(const DoubleArray& low, DoubleArray& trend, int last) {
    MakeTrendWith(low, trend, last, TrendChainsBaseline);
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
    // blocks fit; beyond kMeteringMaxSamples raw samples the interpolation stops.
    constexpr int kMaxBlocks = kMaxSamples / kMeteringPointsPerSample;
    static_assert(kMaxBlocks + kMeteringKernelReach == kMeteringMaxSamples);
    const int blocks = std::min(n - kMeteringKernelReach, kMaxBlocks);
    if (n > kMeteringKernelReach) {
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
