// The trend's running sums against the chain of truncations it replaces, on
// inputs chosen to break a careless shortcut: fractions a hair below a whole
// number (where rounding a partial sum carries it across), windows across
// zero, negative runs, the largest values that still take the fast path, and
// records shorter than one window.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>

#include "analysis/Filter.h"

namespace tarvo::test {
namespace {

int Chain(const DoubleArray& low, int i, int last) {
    auto trunc = [](double v) { return std::fabs(v) < 2147483648.0 ? static_cast<int>(v) : 0; };
    int a = trunc(2 * low[i]);
    for (int j = 1; j <= 39; ++j) {
        if (i - j >= 1) a = trunc(a + low[i - j]);
        if (i + j <= last) a = trunc(a + low[i + j]);
    }
    return a / 80;
}

TEST(Trend, EqualsTheChainOfTruncationsToTheBit) {
    auto low = std::make_unique<DoubleArray>();
    auto trend = std::make_unique<DoubleArray>();
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> unit(0, 1);

    struct Case {
        const char* name;
        int last;
        double (*value)(int i, double u);
    };
    const Case cases[] = {
        {"positive", 5000, [](int, double u) { return 2048 + 300 * u; }},
        {"negative", 5000, [](int, double u) { return -2048 - 300 * u; }},
        {"across zero", 5000, [](int i, double u) { return 400 * std::sin(i / 60.0) + u; }},
        {"hair below whole", 3000, [](int i, double) { return 2000 + i % 7 - std::ldexp(1.0, -30); }},
        {"hair above negative whole", 3000,
         [](int i, double) { return -2000 - i % 7 + std::ldexp(1.0, -30); }},
        {"fraction near the safety margin", 3000,
         [](int i, double) { return 1e6 + i % 3 - std::ldexp(1.0, -19 - i % 5); }},
        {"largest values", 3000, [](int i, double u) { return (i % 2 ? 16777215.0 : 16777000.0) - u; }},
        {"whole numbers and zeros", 3000, [](int i, double) { return i % 90 < 45 ? 0.0 : (i % 90) * 1.0; }},
        {"short", 50, [](int, double u) { return 3000 * u; }},
        {"one", 1, [](int, double) { return 999.75; }},
    };
    for (const Case& c : cases) {
        for (int i = 1; i <= c.last; ++i) (*low)[i] = c.value(i, unit(rng));
        // A sprinkling of hair-below values inside an otherwise safe record.
        if (c.last > 1000)
            for (int i = 500; i <= c.last; i += 997)
                (*low)[i] = std::nextafter(std::floor((*low)[i]) + 1, 0.0);
        for (auto make : {MakeTrend, MakeTrendBaseline}) {
            trend->fill(-1.0);
            make(*low, *trend, c.last);
            for (int i = 1; i <= c.last; ++i)
                ASSERT_EQ((*trend)[i], Chain(*low, i, c.last)) << c.name << " at " << i;
            EXPECT_EQ((*trend)[c.last + 1], -1.0) << c.name;
        }
    }
}

TEST(Trend, AValueBeyondTheWholeSumsFallsBackToTheChain) {
    auto low = std::make_unique<DoubleArray>();
    auto trend = std::make_unique<DoubleArray>();
    const int last = 400;
    for (int i = 1; i <= last; ++i) (*low)[i] = 5000.5 + i;
    for (double odd : {3e9, std::numeric_limits<double>::quiet_NaN(), -2.5e7}) {
        (*low)[200] = odd;
        MakeTrend(*low, *trend, last);
        for (int i = 1; i <= last; ++i) ASSERT_EQ((*trend)[i], Chain(*low, i, last)) << odd << " at " << i;
    }
}

}  // namespace
}  // namespace tarvo::test
