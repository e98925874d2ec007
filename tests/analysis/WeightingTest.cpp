// The frequency weightings and the half-cycle rule against known answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "analysis/standard/HalfCycle.h"
#include "analysis/standard/Signal.h"
#include "analysis/standard/Weighting.h"

namespace tarvo::standard {
namespace {

// The checks follow the weighting from its analog definition through the digital filter to the
// peak-to-peak values of a weighted sine, and then test the shared signal helpers alone. Gains are
// compared with tabulated values, with the analog curve and, for the band limit, with a fresh
// search. The half-cycle rule, percentile, sliding slope and zero-phase filters get small inputs
// worked out by hand or a slower direct formula. The sample rate is 800 Hz throughout, except
// where one test designs a filter for 1000 Hz.
constexpr double kFs = 800.0;
constexpr double kPi = 3.14159265358979323846;

struct Gain {
    Weighting w;
    double hz;
    double gain;
};

// The published gains of the weightings.
const Gain kKnownGains[] = {
    {Weighting::Wk, 1, 0.4825},  {Weighting::Wk, 2, 0.5314},   {Weighting::Wk, 4, 0.9672},
    {Weighting::Wk, 8, 1.0364},  {Weighting::Wk, 16, 0.7687},  {Weighting::Wk, 31.5, 0.4048},
    {Weighting::Wk, 63, 0.1861}, {Weighting::Wd, 0.5, 0.8528}, {Weighting::Wd, 1, 1.011},
    {Weighting::Wd, 2, 0.8902},  {Weighting::Wd, 4, 0.5119},   {Weighting::Wd, 8, 0.2531},
    {Weighting::Wd, 16, 0.1254},
};

TEST(Weighting, AnalogAndDigitalGainsMatchTheKnownValues) {
    for (const Gain& g : kKnownGains) {
        SCOPED_TRACE((g.w == Weighting::Wk ? "Wk " : "Wd ") + std::to_string(g.hz) + " Hz");
        // The fixed part, 0.00005, covers the rounding of a table value to four decimals. For
        // 0.1254 the whole tolerance is about 0.000125.
        EXPECT_NEAR(AnalogGain(AnalogWeighting(g.w), g.hz), g.gain, 0.0006 * g.gain + 0.00005);
        const double digital = DigitalGain(DigitalWeighting(g.w, kFs), g.hz, kFs);
        EXPECT_NEAR(digital, g.gain, (g.hz <= 31.5 ? 0.02 : 0.05) * g.gain);
    }
}

TEST(Weighting, DigitalGainFollowsTheAnalogDefinitionUpToTheBandLimit) {
    // A plain bilinear transform loses 5 % at 100 Hz; the design keeps 1 %.
    for (Weighting w : {Weighting::Wk, Weighting::Wd}) {
        const auto analog = AnalogWeighting(w);
        const auto digital = DigitalWeighting(w, kFs);
        // Steps of 5 % space the points evenly on a logarithmic scale, with about 142 of them
        // between 0.1 and 100 Hz.
        for (double f = 0.1; f <= 100.0; f *= 1.05) {
            const double a = AnalogGain(analog, f);
            EXPECT_NEAR(DigitalGain(digital, f, kFs) / a, 1.0, 0.01) << f << " Hz";
        }
    }
}

TEST(Weighting, TheStoredBandLimitIsWhatTheSearchFinds) {
    for (Weighting w : {Weighting::Wk, Weighting::Wd}) {
        const BandLimitFit searched = FitBandLimit(w, kFs);
        const BandLimitFit stored = StoredBandLimit(w);
        // Exact equality is meant: after any change to the search or to the weightings, the stored
        // pair must be renewed from the search.
        EXPECT_EQ(searched.cornerHz, stored.cornerHz);
        EXPECT_EQ(searched.q, stored.q);
    }
    // Another rate gets a search of its own, and its design follows the
    // analog gain as closely.
    for (Weighting w : {Weighting::Wk, Weighting::Wd}) {
        const double fs = 1000.0;
        const auto digital = DigitalWeighting(w, fs);
        // Shows that the 1000 Hz design is not simply the 800 Hz one handed back.
        EXPECT_NE(digital[1].b0, DigitalWeighting(w, kFs)[1].b0);
        for (double f = 0.1; f <= 100.0; f *= 1.05)
            EXPECT_NEAR(DigitalGain(digital, f, fs) / AnalogGain(AnalogWeighting(w), f), 1.0, 0.01) << f;
    }
}

TEST(Weighting, SteadySineGivesTwiceItsWeightedAmplitudePeakToPeak) {
    const struct {
        Weighting w;
        double hz;
        // Looser at 63 Hz, where a cycle has only about 12.7 samples and a sampled peak can miss
        // the crest by up to 3 %.
        double tolerance;
    } cases[] = {{Weighting::Wk, 1.0, 0.01},  {Weighting::Wk, 4.0, 0.01}, {Weighting::Wk, 12.0, 0.01},
                 {Weighting::Wk, 63.0, 0.04}, {Weighting::Wd, 0.5, 0.01}, {Weighting::Wd, 2.0, 0.01},
                 {Weighting::Wd, 8.0, 0.01}};
    const double amplitude = 0.4;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.hz) + " Hz");
        std::vector<double> x(static_cast<std::size_t>(30 * kFs));
        for (std::size_t k = 0; k < x.size(); ++k)
            x[k] = amplitude * std::sin(2 * kPi * c.hz * k / kFs + 0.3);
        const std::vector<double> y = ApplyWeighting(c.w, x, kFs);
        // Only the last 15 of the 30 seconds are read, so the filter's starting transient does not
        // enter the peaks.
        const auto pp = PeakToPeakValues(HalfCyclePeaks(y, static_cast<std::size_t>(15 * kFs), x.size()));
        ASSERT_FALSE(pp.empty());
        std::vector<double> values;
        double max = 0.0;
        for (const auto& p : pp) {
            values.push_back(p.value);
            max = std::max(max, p.value);
        }
        const double truth = 2 * amplitude * AnalogGain(AnalogWeighting(c.w), c.hz);
        EXPECT_NEAR(max, truth, c.tolerance * truth);
        EXPECT_NEAR(Percentile(values, 95.0), truth, c.tolerance * truth);
    }
}

TEST(HalfCycle, PeaksAndPairsFollowTheZeroCrossings) {
    // Leading and trailing partial half-cycles are dropped; zeros do not cut.
    const std::vector<double> x = {0.5, 1.0, -0.2, -0.7, -0.1, 0.0, -0.3, 0.4, 0.9, 0.2, -0.5, -0.6, 0.1};
    // The leading 0.5, 1.0 and the trailing 0.1 are dropped as partial. Samples 2 to 6 form one
    // negative half-cycle despite the zero at 5, with its peak of -0.7 at 3. The next peaks are
    // 0.9 at 8 and -0.6 at 11, giving 0.9 + 0.7 = 1.6 and 0.9 + 0.6 = 1.5.
    const auto peaks = HalfCyclePeaks(x, 0, x.size());
    ASSERT_EQ(peaks.size(), 3u);
    EXPECT_EQ(peaks[0].index, 3u);
    EXPECT_DOUBLE_EQ(peaks[0].value, -0.7);
    EXPECT_EQ(peaks[1].index, 8u);
    EXPECT_EQ(peaks[2].index, 11u);
    const auto pp = PeakToPeakValues(peaks);
    ASSERT_EQ(pp.size(), 2u);
    EXPECT_DOUBLE_EQ(pp[0].value, 1.6);
    EXPECT_DOUBLE_EQ(pp[1].value, 1.5);

    // Explicit peak sequences: adjacent pairs of opposite sign only.
    const struct {
        std::vector<HalfCyclePeak> peaks;
        std::vector<double> expected;
    } cases[] = {
        {{}, {}},
        {{{0, 1.0}}, {}},
        {{{0, 1.0}, {1, -2.0}, {2, 0.5}}, {3.0, 2.5}},
        {{{0, 1.0}, {1, 2.0}, {2, -1.0}}, {3.0}},
    };
    // In the last sequence 1.0 and 2.0 share a sign and give no value; only 2.0 and -1.0 pair up,
    // to 3.0.
    for (const auto& c : cases) {
        const auto got = PeakToPeakValues(c.peaks);
        ASSERT_EQ(got.size(), c.expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_DOUBLE_EQ(got[i].value, c.expected[i]);
    }
    // Window limits are honoured.
    EXPECT_TRUE(HalfCyclePeaks(x, 2, 5).empty());
}

TEST(Signal, PercentileIsNearestRankAndSlopeIsLeastSquares) {
    std::vector<double> v;
    // Filled in falling order, so Percentile has to rank the values itself.
    for (int i = 1; i <= 20; ++i) v.push_back(21 - i);  // 20 .. 1
    EXPECT_DOUBLE_EQ(Percentile(v, 95.0), 19.0);        // rank ceil(0.95 * 20) = 19
    EXPECT_DOUBLE_EQ(Percentile({7.0}, 95.0), 7.0);
    EXPECT_DOUBLE_EQ(Percentile({1.0, 2.0, 3.0}, 95.0), 3.0);

    std::vector<double> ramp(100);
    // The zigzag of 1e-3 would throw a slope between neighbours off by 1.6, but over 40 samples it
    // shifts the fitted slope by only about 0.003.
    for (std::size_t k = 0; k < ramp.size(); ++k) ramp[k] = 0.5 * k / kFs + (k % 2 ? 1e-3 : -1e-3);
    const auto s = SlidingSlope(ramp, 40, 1.0 / kFs);
    // One slope for each full window: 100 - 40 + 1 = 61.
    ASSERT_EQ(s.size(), 61u);
    for (double x : s) EXPECT_NEAR(x, 0.5, 0.05);
}

// The least-squares slope of every window by its definition, window by window.
std::vector<double> DirectSlopes(const std::vector<double>& x, std::size_t w, double dt) {
    std::vector<double> out;
    // Indices are centred on the window, so their weights sum to zero and the mean of x need not
    // be subtracted. The window needs at least two samples, as sxx is zero for one.
    const double kbar = (w - 1.0) / 2.0;
    double sxx = 0.0;
    for (std::size_t k = 0; k < w; ++k) sxx += (k - kbar) * (k - kbar);
    // Written as a sum because the sizes are unsigned: size() - w would wrap round for a window
    // longer than the data.
    for (std::size_t i = 0; i + w <= x.size(); ++i) {
        double sxy = 0.0;
        for (std::size_t k = 0; k < w; ++k) sxy += (k - kbar) * x[i + k];
        out.push_back(sxy / sxx / dt);
    }
    return out;
}

TEST(Signal, SlidingSlopeKeepsToTheDirectFormulaOverAWholeRecord) {
    // Full-length records (79,999 samples) on which running sums drift if
    // nothing stops them: a jerk-limited ride with sensor noise, noise on a
    // large offset, a slow swing and a steep ramp.
    constexpr std::size_t n = 79999;
    std::uint64_t seed = 12345;
    auto noise = [&] {  // uniform in [-0.5, 0.5)
        // The multiplication wraps modulo 2^64, which is defined for unsigned integers. With the
        // fixed seed each run gets the same noise.
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(seed >> 11) / 9007199254740992.0 - 0.5;
    };
    std::vector<double> ride(n), offset(n), swing(n), ramp(n);
    double a = 0.0;
    for (std::size_t k = 0; k < n; ++k) {
        const double t = k / kFs;
        // Each pulse lasts 1 s and changes a by 0.8: it holds 0.8 from 3 to 40 s, zero until 60 s,
        // -0.8 from 61 to 98 s, then zero again.
        const double jerk = t > 2 && t < 3     ? 0.8
                            : t > 40 && t < 41 ? -0.8
                            : t > 60 && t < 61 ? -0.8
                            : t > 98 && t < 99 ? 0.8
                                               : 0.0;
        a += jerk / kFs;
        ride[k] = a + 0.01 * noise();
        offset[k] = 4096.0 + 3.0 * noise();
        swing[k] = 2.0 * std::sin(2 * kPi * 0.05 * t) + 1e-3 * noise();
        ramp[k] = 50.0 * t + noise();
    }
    const struct {
        const char* name;
        const std::vector<double>& x;
        std::size_t w;
    } cases[] = {
        {"ride, 0.5 s windows", ride, 400},   {"ride, 2 samples", ride, 2},
        {"ride, 7 samples", ride, 7},         {"offset noise, 0.5 s windows", offset, 400},
        {"swing, 0.5 s windows", swing, 400}, {"ramp, 0.5 s windows", ramp, 400},
        {"ramp, one window", ramp, n},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<double> direct = DirectSlopes(c.x, c.w, 1.0 / kFs);
        const std::vector<double> got = SlidingSlope(c.x, c.w, 1.0 / kFs);
        ASSERT_EQ(got.size(), direct.size());
        // The worst error is judged against the largest slope of the record, since slopes near
        // zero would make a relative limit of their own meaningless.
        double largest = 0.0, worst = 0.0;
        for (std::size_t i = 0; i < got.size(); ++i) {
            largest = std::max(largest, std::fabs(direct[i]));
            worst = std::max(worst, std::fabs(got[i] - direct[i]));
        }
        // Every slope within a billionth of the record's largest: the
        // largest (the jerk figure) and the curve as printed stay as they were.
        EXPECT_LE(worst, 1e-9 * largest) << "largest " << largest;
    }
    // A window longer than the record gives no slopes at all.
    EXPECT_TRUE(SlidingSlope(ride, n + 1, 1.0 / kFs).empty());
}

TEST(Signal, ZeroPhaseLowPassDoesNotShiftAStepOrDisturbTheEnds) {
    // The step lies 2000 samples from either end, far enough for both ends to keep their levels.
    // Around it the two middle samples must add up to 1 + 3 = 4, which a filter with a delay would
    // not give.
    std::vector<double> step(4000, 1.0);
    for (std::size_t k = 2000; k < step.size(); ++k) step[k] = 3.0;
    for (const auto& y : {LowPassZeroPhase(step, 10.0, kFs), SmoothZeroPhase(step, 100.0, kFs)}) {
        EXPECT_NEAR(y.front(), 1.0, 1e-9);
        EXPECT_NEAR(y.back(), 3.0, 1e-9);
        // Symmetric about the step: halfway between samples 1999 and 2000.
        EXPECT_NEAR(y[1999] + y[2000], 4.0, 1e-6);
    }
    // The brake path's smoothing never overshoots.
    const auto s = SmoothZeroPhase(step, 100.0, kFs);
    EXPECT_LE(*std::max_element(s.begin(), s.end()), 3.0 + 1e-12);
}

}  // namespace
}  // namespace tarvo::standard
