/*
 * Turns a record's stored counts into signals the figures can be measured on, and finds where the
 * lift stands still and where it moves. The functions keep no state between calls. FindMotion
 * takes a low-passed acceleration, and its Motion steers what follows: the rest segments serve
 * CheckClipped as the quiet stretch and IntegrateVertical as the places where speed must be zero.
 * Sample indices count from the start of the record, and range ends are exclusive except for
 * Motion::stop.
 */
#include "analysis/standard/Preprocess.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "analysis/Calibration.h"
#include "analysis/standard/Signal.h"
#include "analysis/standard/StandardConstants.h"
#include "document/TestData.h"
#include "platform/NumberText.h"

namespace tarvo::standard {

namespace {

// Element 0 holds the sample count and the samples follow it, so a[0] = 3 yields a[1] to a[3]. A
// count that is not a whole number from 0 to kMaxSamples gives an empty channel before it can
// reach the cast.
std::vector<double> Channel(const SampleArray& a) {
    const double n = a[0];
    if (!std::isfinite(n) || n < 0.0 || n > kMaxSamples || n != std::floor(n)) return {};
    return std::vector<double>(a.begin() + 1, a.begin() + 1 + static_cast<std::ptrdiff_t>(n));
}

std::string Seconds(double s) {
    return FixedText(s, 2) + " s";
}

}  // namespace

RecordInput InputFromRecord(const CTestData& record) {
    auto perG = [](int n) { return static_cast<double>(CountsPerGOrNominal(n)); };
    RecordInput in;
    in.z = Channel(record.m_dSampleZ);
    in.x = Channel(record.m_dSampleX);
    in.y = Channel(record.m_dSampleY);
    in.countsPerGZ = perG(record.m_nFullScaleZ);
    in.countsPerGX = perG(record.m_nFullScaleX);
    in.countsPerGY = perG(record.m_nFullScaleY);
    in.coefZ = record.m_fCoefZ;
    in.coefX = record.m_fCoefX;
    in.coefY = record.m_fCoefY;
    in.gravity = record.m_fGravity;
    in.mode = record.m_nTestMode;
    return in;
}

std::vector<double> Calibrate(const std::vector<double>& counts, double coef, double gravity,
                              double countsPerG) {
    const double scale = AccelerationPerCount(coef, gravity, countsPerG);
    std::vector<double> out(counts.size());
    for (std::size_t k = 0; k < counts.size(); ++k) out[k] = counts[k] * scale;
    return out;
}

std::string CheckDamaged(const std::vector<double>& counts) {
    for (std::size_t k = 0; k < counts.size(); ++k) {
        // NaN compares false with any limit, so the magnitude test alone would let it through.
        if (!std::isfinite(counts[k]) || std::fabs(counts[k]) > kMaxPlausibleCounts)
            return "damaged counts (sample " + std::to_string(k + 1) + " is not a collector reading)";
    }
    return {};
}

std::string CheckClipped(const std::vector<double>& counts, std::size_t restFrom, std::size_t restTo,
                         double countsPerG) {
    if (counts.empty() || restTo <= restFrom + 1) return {};
    // A sensor always shows some noise at rest; a perfectly quiet channel
    // (computed rather than measured) has flat stretches that mean nothing.
    if (StdDev(counts, restFrom, restTo) < 0.25) return {};
    const double rest = Mean(counts, restFrom, restTo);
    const auto [lo, hi] = std::minmax_element(counts.begin(), counts.end());
    for (const double extreme : {*lo, *hi}) {
        // Only an extreme far from rest can be a rail; close to rest, equal neighbouring readings
        // are ordinary. The exact comparison below works because the extreme is itself one of the
        // samples.
        if (std::fabs(extreme - rest) < kClipMinExcursionG * countsPerG) continue;
        int run = 0;
        for (const double c : counts) {
            run = c == extreme ? run + 1 : 0;
            if (run >= kClipRunSamples)
                return "clipped samples (the channel sat at its limit of the count range)";
        }
    }
    return {};
}

double Mean(const std::vector<double>& x, std::size_t from, std::size_t to) {
    to = std::min(to, x.size());
    if (to <= from) return 0.0;
    double s = 0.0;
    for (std::size_t k = from; k < to; ++k) s += x[k];
    return s / static_cast<double>(to - from);
}

// Sample standard deviation (divisor count - 1); fewer than two samples give 0 instead of a
// division by zero.
double StdDev(const std::vector<double>& x, std::size_t from, std::size_t to) {
    to = std::min(to, x.size());
    if (to <= from + 1) return 0.0;
    const double m = Mean(x, from, to);
    double s = 0.0;
    for (std::size_t k = from; k < to; ++k) s += (x[k] - m) * (x[k] - m);
    return std::sqrt(s / static_cast<double>(to - from - 1));
}

Motion FindMotion(const std::vector<double>& a, double threshold, double fs) {
    Motion m;
    const auto rest = static_cast<std::size_t>(std::lround(kMinRestSeconds * fs));
    const auto guard = static_cast<std::size_t>(std::lround(kRestGuardSeconds * fs));
    const std::size_t n = a.size();
    if (n < 2 * (rest + guard) + 1) {
        m.reason = "record too short for the rest segments (" + Seconds(n / fs) + "; " +
                   Seconds(kMinRestSeconds) + " of rest needed at each end)";
        return m;
    }
    const double restStart = Mean(a, 0, rest);
    const double restEnd = Mean(a, n - rest, n);
    // The threshold rises with the noise of the record's own opening rest, so a noisy sensor is
    // not taken for motion. Detection uses thr and the edges use a quarter of it: with thr = 0.08,
    // motion is found beyond 0.08 and then widened until the deviation is 0.02 or less.
    const double thr = std::max(threshold, kMotionNoiseFactor * StdDev(a, 0, rest));
    const double leave = thr / 4.0;

    std::size_t first = n, last = 0;
    for (std::size_t k = 0; k < n; ++k)
        if (std::fabs(a[k] - restStart) > thr) {
            first = k;
            break;
        }
    // The end is compared with its own rest level, so an offset that shifted during the trip does
    // not stretch the motion to the end of the record.
    for (std::size_t k = n; k-- > 0;)
        if (std::fabs(a[k] - restEnd) > thr) {
            last = k;
            break;
        }
    if (first == n || last < first) {
        m.reason = "no motion in the record";
        return m;
    }
    std::size_t start = first;
    while (start > 0 && std::fabs(a[start - 1] - restStart) > leave) --start;
    std::size_t stop = last;
    while (stop + 1 < n && std::fabs(a[stop + 1] - restEnd) > leave) ++stop;
    m.start = start;
    m.stop = stop;
    if (start < rest + guard) {
        m.reason = "too little rest before the motion (" + Seconds(start / fs) + "; " +
                   Seconds(kMinRestSeconds) + " needed)";
        return m;
    }
    if (n - 1 - stop < rest + guard) {
        // The indices are still filled in so that a caller can go on with the first rest alone. An
        // end segment starting at n is empty, which IntegrateVertical answers with a slope of 0.
        m.restBeforeEnd = start - guard;
        m.restAfterBegin = n;
        m.onlyRestAfterShort = true;
        m.reason = "too little rest after the motion (" + Seconds((n - 1 - stop) / fs) + "; " +
                   Seconds(kMinRestSeconds) + " needed)";
        return m;
    }
    m.restBeforeEnd = start - guard;
    m.restAfterBegin = stop + guard + 1;
    m.found = true;
    return m;
}

Vertical IntegrateVertical(std::vector<double> acceleration, const Motion& motion, double fs) {
    Vertical v;
    const double dt = 1.0 / fs;
    v.velocity = Integrate(acceleration, dt);
    const std::size_t n = acceleration.size();
    v.acceleration = std::move(acceleration);
    // The line through (mean time, mean speed) of each rest segment.
    const double t1 = (static_cast<double>(motion.restBeforeEnd) - 1.0) / 2.0 * dt;
    const double t2 = (static_cast<double>(motion.restAfterBegin) + static_cast<double>(n) - 1.0) / 2.0 * dt;
    const double v1 = Mean(v.velocity, 0, motion.restBeforeEnd);
    const double v2 = Mean(v.velocity, motion.restAfterBegin, n);
    // The lift stands still in both rests, so v1 and v2 are pure integration error. With v1 = 0.01
    // and v2 = 0.05 m/s at mean times 20 s apart, the slope is 0.002 m/s^2.
    const double slope = t2 > t1 && motion.restAfterBegin < n ? (v2 - v1) / (t2 - t1) : 0.0;
    for (std::size_t k = 0; k < n; ++k) {
        v.velocity[k] -= v1 + slope * (static_cast<double>(k) * dt - t1);
        // A steady growth of the speed error is a constant acceleration error; removing it here
        // keeps acceleration and corrected speed consistent.
        v.acceleration[k] -= slope;
    }
    v.drift = slope;
    v.position = Integrate(v.velocity, dt);
    return v;
}

}  // namespace tarvo::standard
