// Amplitude spectra: a sine of amplitude A shows as a peak of height A at its
// frequency, wherever it falls between two bins.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analysis/spectrum/Spectrum.h"

namespace tarvo {
namespace {

constexpr double kPi = 3.14159265358979323846;

std::vector<double> Sines(int n, double rate, std::vector<std::pair<double, double>> parts,
                          double offset = 0.0) {
    std::vector<double> x(static_cast<std::size_t>(n), offset);
    for (int i = 0; i < n; ++i)
        for (auto [hz, a] : parts)
            x[static_cast<std::size_t>(i)] += a * std::sin(2.0 * kPi * hz * i / rate + 0.3);
    return x;
}

struct SineCase {
    double hz, amplitude;
    int samples;
};

class SpectrumSine : public ::testing::TestWithParam<SineCase> {};

TEST_P(SpectrumSine, LargestPeakIsTheSineWithinOneBinAndThreePercent) {
    const SineCase c = GetParam();
    // An offset like gravity on the vertical axis must not count as a peak.
    const std::vector<double> x = Sines(c.samples, 800.0, {{c.hz, c.amplitude}}, 9.81);
    const Spectrum s = AmplitudeSpectrum(x.data(), x.size(), 800.0);
    EXPECT_DOUBLE_EQ(s.resolutionHz, 800.0 / c.samples);
    ASSERT_FALSE(s.peaks.empty());
    EXPECT_NEAR(s.peaks[0].hz, c.hz, s.resolutionHz);
    EXPECT_NEAR(s.peaks[0].amplitude, c.amplitude, 0.03 * c.amplitude);
}

INSTANTIATE_TEST_SUITE_P(OnAndBetweenBins, SpectrumSine,
                         ::testing::Values(SineCase{12.5, 0.2, 8000},     // on a bin
                                           SineCase{37.55, 1.5, 8000},    // half-way between bins
                                           SineCase{5.27, 0.05, 8000},    // low, off-bin
                                           SineCase{61.3, 0.8, 1601},     // odd count, coarse bins
                                           SineCase{150.123, 2.0, 2048},  // power of two
                                           SineCase{399.0, 0.1, 4000}));  // near Nyquist

TEST(Spectrum, PeaksComeLargestFirstAndAtMostFive) {
    const std::vector<double> x = Sines(
        8000, 800.0,
        {{8.0, 0.1}, {23.3, 0.5}, {47.0, 0.3}, {71.7, 0.05}, {120.0, 0.2}, {160.0, 0.4}, {200.0, 0.01}});
    const Spectrum s = AmplitudeSpectrum(x.data(), x.size(), 800.0);
    ASSERT_EQ(s.peaks.size(), 5u);
    const double expectHz[5] = {23.3, 160.0, 47.0, 120.0, 8.0};
    const double expectA[5] = {0.5, 0.4, 0.3, 0.2, 0.1};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(s.peaks[i].hz, expectHz[i], s.resolutionHz) << i;
        EXPECT_NEAR(s.peaks[i].amplitude, expectA[i], 0.03 * expectA[i]) << i;
    }
    // The single-sided amplitude runs from DC to the Nyquist frequency.
    EXPECT_EQ(s.amplitude.size(), 4001u);
}

TEST(Spectrum, TooFewSamplesOrNoSignalGiveNoPeaks) {
    const std::vector<double> shortRun =
        Sines(static_cast<int>(kSpectrumMinSamples) - 1, 800.0, {{50.0, 1.0}});
    const Spectrum a = AmplitudeSpectrum(shortRun.data(), shortRun.size(), 800.0);
    EXPECT_TRUE(a.amplitude.empty());
    EXPECT_TRUE(a.peaks.empty());

    const std::vector<double> flat(1000, 3.0);
    const Spectrum b = AmplitudeSpectrum(flat.data(), flat.size(), 800.0);
    EXPECT_TRUE(b.peaks.empty());
    for (double v : b.amplitude) EXPECT_NEAR(v, 0.0, 1e-12);
}

}  // namespace
}  // namespace tarvo
