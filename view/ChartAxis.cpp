/*
 * Rounds chart scales to 1, 2 or 5 times a power of ten and thins long curves, keeping no state.
 * TickStep hands the raw interval width to NiceCeiling; TickDecimals derives label digits from a
 * step, and MinMaxPoints stands apart.
 */
#include "view/ChartAxis.h"

#include <algorithm>
#include <cmath>

namespace tarvo {

double NiceCeiling(double m) {
    const double p = std::pow(10.0, std::floor(std::log10(m)));
    // For m = 37, p is 10 and the result 50. The tolerance keeps rounding error from lifting an
    // exact 20 to 50.
    for (double f : {1.0, 2.0, 5.0, 10.0})
        if (f * p >= m * (1.0 - 1e-12)) return f * p;
    return 10.0 * p;
}

double TickStep(double span, int maxIntervals) {
    if (!(span > 0) || !std::isfinite(span) || maxIntervals < 1) return 1.0;
    return NiceCeiling(span / maxIntervals);
}

int TickDecimals(double step) {
    if (!(step > 0) || !std::isfinite(step)) return 0;
    // A step of 0.2 gives floor(-0.7) = -1, so one decimal; 20 gives -1, clamped to 0.
    return std::clamp(static_cast<int>(-std::floor(std::log10(step) + 1e-9)), 0, 4);
}

std::vector<std::size_t> MinMaxPoints(const std::vector<double>& y, std::size_t first, std::size_t last,
                                      std::size_t maxPoints) {
    std::vector<std::size_t> out;
    last = std::min(last, y.size());
    if (last <= first) return out;
    const std::size_t n = last - first;
    if (n <= maxPoints) {
        out.reserve(n);
        for (std::size_t i = first; i < last; ++i)
            if (std::isfinite(y[i])) out.push_back(i);
        return out;
    }
    const std::size_t runs = std::max<std::size_t>(1, maxPoints / 2);
    out.reserve(2 * runs);
    for (std::size_t r = 0; r < runs; ++r) {
        const std::size_t a = first + n * r / runs;
        const std::size_t e = first + n * (r + 1) / runs;
        // e lies outside the run and means no finite value yet.
        std::size_t lo = e, hi = e;
        for (std::size_t i = a; i < e; ++i) {
            if (!std::isfinite(y[i])) continue;
            if (lo == e || y[i] < y[lo]) lo = i;
            if (hi == e || y[i] > y[hi]) hi = i;
        }
        if (lo == e) continue;
        out.push_back(std::min(lo, hi));
        if (hi != lo) out.push_back(std::max(lo, hi));
    }
    return out;
}

}  // namespace tarvo
