#include "analysis/Kernels.h"

#include <cmath>

namespace tarvo {

float KernelPi() {
    return static_cast<float>(4.0 * std::atan(1.0));
}

void MakeLowPassKernel(FilterKernels& k, int kernel, int cutoffHz, float pi) {
    if (kernel < 0 || kernel > 2) return;
    const int taps = k.m_nFirTaps < 1 || k.m_nFirTaps > kFirTaps ? kFirTaps : k.m_nFirTaps;
    // The cut-off as a fraction of the 800 Hz sample rate.
    const float fc = static_cast<float>(cutoffHz / 800.0);
    const int mid = (taps - 1) / 2;
    for (int t = 0; t < taps; ++t) {
        if (fc == 0.0f) {
            k.m_fFir[kernel][t] = t == mid ? 1.0f : 0.0f;
            continue;
        }
        double ideal;
        if (t == mid)
            ideal = 2 * fc;
        else
            ideal = std::sin(static_cast<double>(2 * pi * (t - mid) * fc)) / ((t - mid) * pi);
        // Hamming window; with a single tap the window is 1.
        const double window =
            taps > 1 ? 0.54 - 0.46 * std::cos(static_cast<double>(2 * pi * t / (taps - 1))) : 1.0;
        k.m_fFir[kernel][t] = static_cast<float>(ideal * window);
    }
}

void BuildFilterKernels(FilterKernels& k, float pi) {
    // Row r holds the values at fraction r/10 between samples; x is never 0
    // because r/10 is never a whole number. These use the literal pi.
    const float sincPi = 3.1415927f;
    for (int r = 1; r <= 9; ++r) {
        for (int j = -25; j <= 25; ++j) {
            const double x = sincPi * (r / 10.0 - j);
            k.m_fSinc[r][j + 25] = static_cast<float>(std::sin(x) / x);
        }
    }
    MakeLowPassKernel(k, 0, 20, pi);
    MakeLowPassKernel(k, 1, 80, pi);
    MakeLowPassKernel(k, 2, 80, pi);
}

}  // namespace tarvo
