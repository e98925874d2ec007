/*
 * Checks the stage that turns raw counts into low-pass, band, trend, acceleration and speed
 * curves, against answers known beforehand and against plain loops doing the same arithmetic. Most
 * cases fill the working record's sample arrays and call FilterAndIntegrate with a raw count and a
 * mode, since modes 1, 2 and 5 produce different curves. Element 0 of a curve holds its count and
 * also tells the next call where to resume, so a case that needs a fresh start sets it to 0 first.
 * Ride and fall filtering yields n - 101 values from n samples.
 */
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "analysis/Filter.h"
#include "analysis/Fir.h"
#include "tests/analysis/AnalysisFixture.h"

namespace tarvo::test {
namespace {

TEST_F(AnalysisTest, KernelsPassLowFrequenciesAndStopHighOnes) {
    // Magnitude of the kernel's frequency response at 800 samples per second. At 0 Hz the cosine
    // is 1 and the sine 0, so the gain is the sum of the taps; hypot drops the phase that the
    // delay adds.
    auto gain = [&](int k, double hz) {
        double re = 0, im = 0;
        for (int t = 0; t < 101; ++t) {
            re += view->m_fFir[k][t] * std::cos(2 * M_PI * hz / 800 * t);
            im += view->m_fFir[k][t] * std::sin(2 * M_PI * hz / 800 * t);
        }
        return std::hypot(re, im);
    };
    EXPECT_NEAR(gain(0, 0), 1.0, 0.01);
    EXPECT_NEAR(gain(0, 5), 1.0, 0.01);
    EXPECT_LT(gain(0, 60), 0.01);
    EXPECT_NEAR(gain(1, 40), 1.0, 0.01);
    EXPECT_LT(gain(1, 150), 0.01);
    for (int t = 0; t < 101; ++t) EXPECT_EQ(view->m_fFir[1][t], view->m_fFir[2][t]);
    // Row r of the sinc interpolates at r/10 between samples.
    EXPECT_NEAR(view->m_fSinc[5][25], 2 / M_PI, 1e-6);
    // The sine's argument is pi times r / 10 - (tap - 25): row 1, tap 26 gives 0.1 - 1 = -0.9, and
    // row 5, tap 25 gives 0.5, hence 2 / pi.
    EXPECT_NEAR(view->m_fSinc[1][26], std::sin(M_PI * -0.9) / (M_PI * -0.9), 1e-6);
}

// Equality to the bit means that the faster variants must add the products in an order that rounds
// like the reference loop.
TEST(Fir, BlockedFilterMatchesThePlainLoopToTheBit) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> dist(-30000, 30000);
    std::vector<float> kernel(101);
    for (auto& k : kernel) k = static_cast<float>(dist(rng) / 1e5);
    std::vector<double> in(2000);
    for (auto& x : in) x = dist(rng);
    // The lengths sit on and beside multiples of 8, 16 and 32, where a blocked loop hands over to
    // its remainder; 0 is the empty range and 1899 is 2000 - 101.
    for (int last : {0, 6, 7, 8, 15, 16, 17, 31, 32, 33, 100, 1001, 1899}) {
        std::vector<double> a(2000, 0.0), b(2000, 0.0), c(2000, 0.0);
        FirFilter(kernel.data(), 101, in.data(), a.data(), 1, last);
        FirFilterBaseline(kernel.data(), 101, in.data(), b.data(), 1, last);
        FirFilterReference(kernel.data(), 101, in.data(), c.data(), 1, last);
        // Comparing all 2000 elements also catches a write before element 1 or past last.
        EXPECT_EQ(0, std::memcmp(a.data(), c.data(), a.size() * sizeof(double))) << "last " << last;
        EXPECT_EQ(0, std::memcmp(b.data(), c.data(), b.size() * sizeof(double))) << "last " << last;
    }
}

TEST_F(AnalysisTest, ConstantInputGivesConstantLowPassAndATrendAttenuatedAtTheEnds) {
    const int n = 1000, last = n - 101;
    Fill(Work().m_dSampleZ, n, [](int) { return 1000.0; });
    Fill(Work().m_dSampleX, n, [](int) { return -500.0; });
    Fill(Work().m_dSampleY, n, [](int) { return 0.0; });
    RideScale();
    view->FilterAndIntegrate(doc.get(), n, 1);

    double gain = 0;
    // Summed in tap order in double precision, because the low-pass output is compared with this
    // value exactly.
    for (int t = 0; t < 101; ++t) gain += view->m_fFir[0][t] * 1000.0;
    for (int i = 1; i <= last; ++i) ASSERT_EQ(view->m_dLowZ[i], gain) << i;

    const double mid = view->m_dTrendZ[last / 2];
    EXPECT_EQ(mid, std::trunc(mid));
    EXPECT_NEAR(mid, gain, 1.0);
    // The trend reaches 39 samples to either side, so 40 and last - 39 are the outermost samples
    // with a full window.
    for (int i = 40; i <= last - 39; ++i) ASSERT_EQ(view->m_dTrendZ[i], mid) << i;
    // Nearer the ends neighbours are missing but the divisor stays 80: sample 1 has 2 + 39 = 41
    // shares, so 1000 becomes about 512.
    for (int i = 1; i < 40; ++i) {
        EXPECT_LT(std::fabs(view->m_dTrendZ[i]), std::fabs(mid)) << i;
        EXPECT_LT(std::fabs(view->m_dTrendZ[last + 1 - i]), std::fabs(mid)) << i;
    }
    EXPECT_LT(view->m_dTrendX[1], 0.0);
    EXPECT_GT(view->m_dTrendX[1], view->m_dTrendX[last / 2]);

    EXPECT_EQ(view->m_fAccZ[100], static_cast<float>(mid * view->m_fScaleAccZ));
    // Between indices 39 and 860 lie last - 78 = 821 steps of 0.00125 s with constant
    // acceleration.
    EXPECT_NEAR(view->m_fSpeed[last - 39] - view->m_fSpeed[39], view->m_fAccZ[100] * (last - 78) * 0.00125,
                1e-4);
}

TEST_F(AnalysisTest, CountsFollowTheRawSampleCount) {
    struct Case {
        int n, mode;
        int expected;
    };
    // The count is n - 101 without a floor at zero, so 100 samples give -1 and none give -101.
    for (const Case& c : {Case{101, 1, 0}, Case{100, 1, -1}, Case{1000, 1, 899}, Case{101, 2, 0},
                          Case{100, 2, -1}, Case{0, 1, -101}}) {
        // Without this the case would resume where the previous one stopped.
        view->m_dBandZ[0] = 0;
        Fill(Work().m_dSampleZ, c.n, [](int i) { return i % 7; });
        view->FilterAndIntegrate(doc.get(), c.n, c.mode);
        for (double count : {view->m_dBandZ[0], view->m_dBandX[0], view->m_dBandY[0],
                             static_cast<double>(view->m_fAccZ[0]), static_cast<double>(view->m_fSpeed[0])})
            EXPECT_EQ(count, c.expected) << "n " << c.n << " mode " << c.mode;
    }
}

TEST_F(AnalysisTest, FilteringResumesAndARepeatedCallChangesNothing) {
    const int n = 3000;
    std::mt19937 rng(3);
    std::normal_distribution<double> noise(0, 40);
    for (SampleArray* a : {&Work().m_dSampleZ, &Work().m_dSampleX, &Work().m_dSampleY})
        Fill(*a, n, [&](int i) { return std::round(200 * std::sin(i / 90.0) + noise(rng)); });
    RideScale();

    // In one go.
    view->FilterAndIntegrate(doc.get(), n, 1);
    auto once = std::make_unique<AnalysisCurves>(*view);
    // Again with the same count: nothing new is filtered, the rest is redone.
    view->FilterAndIntegrate(doc.get(), n, 1);
    EXPECT_EQ(0, std::memcmp(view->m_fSpeed.data(), once->m_fSpeed.data(), sizeof(FloatArray)));
    EXPECT_EQ(0, std::memcmp(view->m_fVibY.data(), once->m_fVibY.data(), sizeof(FloatArray)));

    // In two parts, as a growing record is filtered.
    view->m_dBandZ[0] = 0;
    // Wiped so that values left from the single pass cannot hide samples which the two-part run
    // fails to filter.
    view->m_dLowZ.fill(0);
    // This call filters up to 1700 - 101 = 1599; the next has to continue at 1600 and reach 2899.
    view->FilterAndIntegrate(doc.get(), 1700, 1);
    view->FilterAndIntegrate(doc.get(), n, 1);
    const size_t used = (n - 101 + 1) * sizeof(double);
    // Element 0 is left out because the fill above cleared it.
    EXPECT_EQ(0, std::memcmp(view->m_dLowZ.data() + 1, once->m_dLowZ.data() + 1, used - sizeof(double)));
    EXPECT_EQ(0, std::memcmp(view->m_dBandX.data(), once->m_dBandX.data(), used));
    EXPECT_EQ(0, std::memcmp(view->m_fAccZ.data(), once->m_fAccZ.data(), sizeof(FloatArray)));
}

TEST_F(AnalysisTest, TrendIsTheTruncatingSumOfEightyNeighboursOverEighty) {
    // Random counts, and once a record with a value too large for the whole
    // sums, where a partial sum that does not fit an int counts as 0.
    for (double spike : {0.0, 3e9}) {
        const int n = 2500, last = n - 101;
        std::mt19937 rng(11);
        std::uniform_real_distribution<double> dist(-9000, 9000);
        Fill(Work().m_dSampleZ, n, [&](int i) { return std::round(dist(rng)) + (i == 1200 ? spike : 0.0); });
        view->m_dBandZ[0] = 0;
        view->FilterAndIntegrate(doc.get(), n, 2);
        const DoubleArray& low = view->m_dLowZ;
        // Casting a double that does not fit an int is undefined in C++, so the range is tested
        // before the cast.
        auto trunc = [](double v) { return std::fabs(v) < 2147483648.0 ? static_cast<int>(v) : 0; };
        for (int i = 1; i <= last; ++i) {
            // The sample itself counts twice, which makes 2 + 78 = 80 shares. Every partial sum is
            // truncated, so the order matters: the left neighbour is added before the right one.
            int a = trunc(2 * low[i]);
            for (int j = 1; j <= 39; ++j) {
                if (i - j >= 1) a = trunc(a + low[i - j]);
                if (i + j <= last) a = trunc(a + low[i + j]);
            }
            ASSERT_EQ(view->m_dTrendZ[i], a / 80) << "sample " << i << " spike " << spike;
        }
    }
}

TEST_F(AnalysisTest, FallFilteringHasNoBandOutputAndNoHorizontalTrend) {
    const int n = 600;
    for (SampleArray* a : {&Work().m_dSampleZ, &Work().m_dSampleX, &Work().m_dSampleY})
        Fill(*a, n, [](int i) { return 100.0 + i; });
    // Marker values: -7 must survive, showing that the horizontal trend is not written, while the
    // 5 in the band curve must be replaced by 0.
    view->m_dTrendX.fill(-7.0);
    view->m_dBandZ.fill(5.0);
    view->m_dBandZ[0] = 0;
    view->FilterAndIntegrate(doc.get(), n, 2);
    for (int i = 1; i <= n - 101; ++i) {
        ASSERT_EQ(view->m_dBandZ[i], 0.0);
        ASSERT_EQ(view->m_dTrendX[i], -7.0);
    }
    EXPECT_GT(view->m_dTrendZ[250], 0.0);
}

TEST_F(AnalysisTest, MeteringInterpolatesTenPointsPerSample) {
    const int n = 400;
    view->SetScaleFactors(5, 1.0f, 1.0f, 1.0f, 9.81f, 4096, 4096, 4096);
    Fill(Work().m_dSampleZ, n, [](int i) { return std::round(2048 * std::sin(i / 20.0)); });
    FilterMetering(view->Setup(), Work(), n, *view);

    // Of 400 samples, 400 - 25 = 375 are interpolated, with ten points each.
    EXPECT_EQ(view->m_fAccZ[0], 3750.0f);
    EXPECT_EQ(view->m_fAccZ[1], static_cast<float>(view->m_dBandZ[1]));
    EXPECT_EQ(view->m_dBandZ[7], Work().m_dSampleZ[7] / 4096);
    // Point p lies at raw sample time (p + 9) / 10.
    for (int p : {1000, 1005, 2503, 3000}) {
        const double t = (p + 9) / 10.0;
        EXPECT_NEAR(view->m_fAccZ[p], 0.5 * std::sin(t / 20.0), 4e-3) << p;
    }
}

TEST_F(AnalysisTest, MeteringStopsInterpolatingWhereTheArrayEnds) {
    const int n = 9000;
    view->SetScaleFactors(5, 1.0f, 1.0f, 1.0f, 9.81f, 4096, 4096, 4096);
    Fill(Work().m_dSampleZ, n, [](int i) { return i % 50; });
    view->m_fAccZ[0] = 0;
    view->FilterAndIntegrate(doc.get(), n, 5);
    // Room for the points runs out before the samples do: 7999 samples are interpolated, and the
    // last one starts at point 7998 * 10 + 1 = 79981.
    EXPECT_EQ(view->m_fAccZ[0], 79990.0f);
    EXPECT_EQ(view->m_fAccZ[79981], static_cast<float>(view->m_dBandZ[7999]));
}

}  // namespace
}  // namespace tarvo::test
