/*
 * Reduces a signal to one extreme sample per half-cycle in a single pass, then adds the magnitudes
 * of neighbouring extremes to get the peak-to-peak values.
 */
#include "analysis/standard/HalfCycle.h"

#include <algorithm>
#include <cmath>

namespace tarvo::standard {

std::vector<HalfCyclePeak> HalfCyclePeaks(const std::vector<double>& x, std::size_t from, std::size_t to) {
    std::vector<HalfCyclePeak> peaks;
    to = std::min(to, x.size());
    int sign = 0;           // sign of the half-cycle in progress
    bool complete = false;  // it began at a crossing (not at `from`)
    HalfCyclePeak current;
    for (std::size_t k = from; k < to; ++k) {
        const double v = x[k];
        const int s = v > 0.0 ? 1 : (v < 0.0 ? -1 : 0);
        if (s == 0) continue;
        if (s != sign) {
            // The first run of one sign is not stored, as it may have begun before `from`, and the
            // last is never pushed because no crossing closes it. For 1, -2, -3, 2, -1 the peaks
            // are -3 and 2, which give one peak-to-peak value of 5.
            if (sign != 0) {
                if (complete) peaks.push_back(current);
                complete = true;
            }
            sign = s;
            current = {k, v};
        } else if (std::fabs(v) > std::fabs(current.value)) {
            current = {k, v};
        }
    }
    return peaks;
}

std::vector<PeakToPeak> PeakToPeakValues(const std::vector<HalfCyclePeak>& peaks) {
    std::vector<PeakToPeak> out;
    for (std::size_t i = 0; i + 1 < peaks.size(); ++i) {
        const HalfCyclePeak& a = peaks[i];
        const HalfCyclePeak& b = peaks[i + 1];
        if ((a.value > 0.0) == (b.value > 0.0)) continue;
        out.push_back({std::fabs(a.value) + std::fabs(b.value), a.index, b.index});
    }
    return out;
}

}  // namespace tarvo::standard
