#include "analysis/spectrum/Spectrum.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace tarvo {
namespace {

constexpr double kPi = 3.14159265358979323846;

struct FftwFree {
    void operator()(void* p) const { fftw_free(p); }
};

// Height of the Hann window's main lobe at delta bins from its centre,
// relative to the centre.
double HannLobe(double delta) {
    if (std::fabs(delta) < 1e-9) return 1.0;
    const double x = kPi * delta;
    return std::sin(x) / x / (1.0 - delta * delta);
}

}  // namespace

std::vector<SpectrumPeak> LargestPeaks(const std::vector<double>& amplitude, double resolutionHz, int count) {
    std::vector<SpectrumPeak> peaks;
    const std::size_t n = amplitude.size();
    for (std::size_t k = 1; k + 1 < n; ++k) {
        const double a = amplitude[k - 1], b = amplitude[k], c = amplitude[k + 1];
        if (!(b > a && b >= c)) continue;
        // The sine sits between k and its larger neighbour; with the Hann
        // window their ratio r gives the offset: r = (1 + d) / (2 - d).
        const double side = std::max(a, c);
        const double r = b > 0.0 ? side / b : 0.0;
        double delta = (2.0 * r - 1.0) / (1.0 + r);
        delta = std::clamp(delta, 0.0, 0.5);
        const double sign = c >= a ? 1.0 : -1.0;
        SpectrumPeak p;
        p.hz = (static_cast<double>(k) + sign * delta) * resolutionHz;
        p.amplitude = b / HannLobe(delta);
        peaks.push_back(p);
    }
    std::sort(peaks.begin(), peaks.end(),
              [](const SpectrumPeak& x, const SpectrumPeak& y) { return x.amplitude > y.amplitude; });
    if (peaks.size() > static_cast<std::size_t>(std::max(count, 0)))
        peaks.resize(static_cast<std::size_t>(count));
    return peaks;
}

Spectrum AmplitudeSpectrum(const double* samples, std::size_t count, double sampleRateHz, int peakCount) {
    Spectrum s;
    s.sampleRateHz = sampleRateHz;
    if (count < kSpectrumMinSamples || sampleRateHz <= 0.0) return s;
    s.resolutionHz = sampleRateHz / static_cast<double>(count);

    double mean = 0.0;
    for (std::size_t i = 0; i < count; ++i) mean += samples[i];
    mean /= static_cast<double>(count);

    const std::size_t bins = count / 2 + 1;
    std::unique_ptr<double, FftwFree> in(static_cast<double*>(fftw_malloc(sizeof(double) * count)));
    std::unique_ptr<fftw_complex, FftwFree> out(
        static_cast<fftw_complex*>(fftw_malloc(sizeof(fftw_complex) * bins)));
    // Planned before the input is filled: planning may overwrite it.
    fftw_plan plan = fftw_plan_dft_r2c_1d(static_cast<int>(count), in.get(), out.get(), FFTW_ESTIMATE);

    // The periodic Hann window; its sum (the coherent gain times the count)
    // is count / 2.
    double windowSum = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double w =
            0.5 - 0.5 * std::cos(2.0 * kPi * static_cast<double>(i) / static_cast<double>(count));
        windowSum += w;
        in.get()[i] = (samples[i] - mean) * w;
    }
    fftw_execute(plan);
    fftw_destroy_plan(plan);

    s.amplitude.resize(bins);
    for (std::size_t k = 0; k < bins; ++k) {
        const double re = out.get()[k][0], im = out.get()[k][1];
        const double magnitude = std::sqrt(re * re + im * im) / windowSum;
        // Single-sided: every bin but DC and Nyquist carries its mirror too.
        const bool mirrored = k != 0 && !(count % 2 == 0 && k == bins - 1);
        s.amplitude[k] = mirrored ? 2.0 * magnitude : magnitude;
    }
    s.peaks = LargestPeaks(s.amplitude, s.resolutionHz, peakCount);
    return s;
}

}  // namespace tarvo
