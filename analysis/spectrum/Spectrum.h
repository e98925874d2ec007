#pragma once
// Amplitude spectrum of a stretch of samples: Hann window, single-sided, in
// the unit of the samples, scaled so that a steady sine of amplitude A shows
// as a peak of height A. The mean is taken out first, so the peaks are the
// oscillations and not the offset of the channel.
#include <cstddef>
#include <vector>

namespace tarvo {

struct SpectrumPeak {
    double hz = 0.0;
    double amplitude = 0.0;
};

struct Spectrum {
    double sampleRateHz = 0.0;
    double resolutionHz = 0.0;        // bin spacing: sample rate / sample count
    std::vector<double> amplitude;    // bin k at k x resolution, 0 .. sample rate / 2
    std::vector<SpectrumPeak> peaks;  // largest first
};

constexpr int kSpectrumPeakCount = 5;
// Fewer samples than this give no spectrum worth the name.
constexpr std::size_t kSpectrumMinSamples = 16;

// The spectrum of samples[0..count) taken at sampleRateHz, with its
// peakCount largest peaks. Needs at least kSpectrumMinSamples samples; fewer
// give an empty spectrum.
Spectrum AmplitudeSpectrum(const double* samples, std::size_t count, double sampleRateHz,
                           int peakCount = kSpectrumPeakCount);

// The largest local maxima of a Hann amplitude spectrum, largest first. Each
// is refined between bins from the ratio of the peak bin to its larger
// neighbour (exact for a single sine under the Hann window), so frequency
// and height do not depend on where the sine falls between two bins.
std::vector<SpectrumPeak> LargestPeaks(const std::vector<double>& amplitude, double resolutionHz, int count);

}  // namespace tarvo
