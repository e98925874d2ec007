#include "analysis/Fir.h"

#include <cstring>

namespace tarvo {

void FirFilterReference(const float* kernel, int taps, const double* in, double* out, int first, int last) {
    for (int i = first; i <= last; ++i) {
        double sum = 0.0;
        for (int t = 0; t < taps; ++t) sum += kernel[t] * in[i + t];
        out[i] = sum;
    }
}

namespace {

// Four doubles side by side; on the baseline target the compiler splits
// them into pairs. Products and sums stay separately
// rounded (no contraction), so each lane is the plain loop's sum.
typedef double Quad __attribute__((vector_size(32)));

// kVectors vectors of consecutive outputs from in[0..]: each output's sum
// runs over the taps in order; the independent sums keep the adder busy.
template <typename Vec, int kVectors>
__attribute__((always_inline)) inline void FirBlock(const float* kernel, int taps, const double* in,
                                                    double* out) {
    constexpr int kLanes = sizeof(Vec) / sizeof(double);
    Vec acc[kVectors] = {};
    for (int t = 0; t < taps; ++t) {
        Vec k;
        for (int l = 0; l < kLanes; ++l) k[l] = kernel[t];
        for (int v = 0; v < kVectors; ++v) {
            Vec x;
            std::memcpy(&x, in + t + kLanes * v, sizeof x);
            acc[v] += k * x;
        }
    }
    std::memcpy(out, acc, sizeof acc);
}

template <typename Vec, int kVectors>
__attribute__((always_inline)) inline int FirBlocks(const float* kernel, int taps, const double* in,
                                                    double* out, int first, int last) {
    constexpr int kOutputs = kVectors * sizeof(Vec) / sizeof(double);
    int i = first;
    for (; i + kOutputs - 1 <= last; i += kOutputs) FirBlock<Vec, kVectors>(kernel, taps, in + i, out + i);
    return i;
}

#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("avx2"))) int FirBlocksAvx2(const float* kernel, int taps, const double* in,
                                                  double* out, int first, int last) {
    return FirBlocks<Quad, 8>(kernel, taps, in, out, first, last);
}
#endif

}  // namespace

bool CpuHasAvx2() {
#if defined(__x86_64__) && defined(__GNUC__)
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
#else
    return false;
#endif
}

void FirFilter(const float* kernel, int taps, const double* in, double* out, int first, int last) {
    int i;
#if defined(__x86_64__) && defined(__GNUC__)
    if (CpuHasAvx2())
        i = FirBlocksAvx2(kernel, taps, in, out, first, last);
    else
#endif
        i = FirBlocks<Quad, 4>(kernel, taps, in, out, first, last);
    FirFilterReference(kernel, taps, in, out, i, last);
}

void FirFilterBaseline(const float* kernel, int taps, const double* in, double* out, int first, int last) {
    const int i = FirBlocks<Quad, 4>(kernel, taps, in, out, first, last);
    FirFilterReference(kernel, taps, in, out, i, last);
}

}  // namespace tarvo
