#include "analysis/Fir.h"

namespace tarvo {

void FirFilterReference(const float* kernel, int taps, const double* in, double* out, int first, int last) {
    for (int i = first; i <= last; ++i) {
        double sum = 0.0;
        for (int t = 0; t < taps; ++t) sum += kernel[t] * in[i + t];
        out[i] = sum;
    }
}

void FirFilter(const float* kernel, int taps, const double* in, double* out, int first, int last) {
    constexpr int kBlock = 8;
    int i = first;
    for (; i + kBlock - 1 <= last; i += kBlock) {
        double acc[kBlock] = {};
        const double* x = in + i;
        for (int t = 0; t < taps; ++t) {
            const double k = kernel[t];
            for (int b = 0; b < kBlock; ++b) acc[b] += k * x[b + t];
        }
        for (int b = 0; b < kBlock; ++b) out[i + b] = acc[b];
    }
    FirFilterReference(kernel, taps, in, out, i, last);
}

}  // namespace tarvo
