#include "analysis/standard/BrakeFigures.h"

#include <algorithm>
#include <cmath>

#include "analysis/standard/Preprocess.h"
#include "analysis/standard/Signal.h"
#include "analysis/standard/StandardConstants.h"

namespace tarvo::standard {

namespace {

void AllNotApplicable(BrakeFigures& b, const std::string& why) {
    for (Figure* f : {&b.maxSpeed, &b.fallTime, &b.fallDistance, &b.brakingTime, &b.brakingDistance,
                      &b.avgDecG, &b.avgDecDistanceG, &b.peakDecG, &b.timeAbove, &b.longestAbove})
        *f = Figure::NotApplicable(why);
}

// Fractional index where x crosses level between samples k-1 and k.
double Crossing(const std::vector<double>& x, std::size_t k, double level) {
    if (k == 0) return 0.0;
    const double a = x[k - 1], b = x[k];
    if (a == b) return static_cast<double>(k);
    return static_cast<double>(k - 1) + (level - a) / (b - a);
}

}  // namespace

BrakeFigures ComputeBrake(const RecordInput& in) {
    BrakeFigures b;
    const double fs = kSampleRate;
    const double dt = 1.0 / fs;
    AllNotApplicable(b, "not computed");
    b.calibration.note = "not attempted";
    b.calibration.nominalCountsPerG = in.countsPerGZ / (in.coefZ > 0.0 ? in.coefZ : 1.0);

    if (in.z.empty()) {
        AllNotApplicable(b, "the record holds no vertical samples");
        return b;
    }
    if (!(in.gravity > 0.0) || !std::isfinite(in.gravity) || !(in.coefZ > 0.0) || !std::isfinite(in.coefZ)) {
        AllNotApplicable(b, "the record's calibration (gravity or sensor coefficient) is not valid");
        return b;
    }
    if (std::string bad = CheckDamaged(in.z); !bad.empty()) {
        AllNotApplicable(b, "vertical channel: " + bad);
        return b;
    }
    const std::size_t n = in.z.size();
    const double g = in.gravity;

    // Nominal calibration first, to find the rest and the free fall.
    const std::vector<double> nominal =
        SmoothZeroPhase(Calibrate(in.z, in.coefZ, g, in.countsPerGZ), kBrakeLowPassHz, fs);
    const Motion motion = FindMotion(nominal, kLeaveRestLevel * g, fs);
    if (!motion.found) {
        b.calibration.note = "no free fall found (" + motion.reason + ")";
        AllNotApplicable(b, motion.reason);
        return b;
    }
    if (std::string clip = CheckClipped(in.z, 0, motion.restBeforeEnd, in.countsPerGZ); !clip.empty()) {
        b.calibration.note = "not attempted: " + clip;
        AllNotApplicable(b, "vertical channel: " + clip);
        return b;
    }

    // The longest run near -1 g (relative to rest) is the free fall.
    const double restNominal = Mean(nominal, 0, motion.restBeforeEnd);
    std::size_t bestFrom = 0, bestLen = 0;
    for (std::size_t k = motion.start, run = 0; k <= motion.stop + 1 && k <= n; ++k) {
        const bool near =
            k <= motion.stop && std::fabs(nominal[k] - restNominal + g) < kFreeFallTolerance * g;
        if (near) {
            ++run;
        } else {
            if (run > bestLen) {
                bestLen = run;
                bestFrom = k - run;
            }
            run = 0;
        }
    }
    const auto minFall = static_cast<std::size_t>(std::lround(kMinFreeFallSeconds * fs));
    if (bestLen < minFall) {
        b.calibration.note = "no free fall found (no stretch of at least 0.05 s near 0 g)";
        AllNotApplicable(b, "no free fall in the record");
        return b;
    }
    // Two-point calibration: rest = 1 g, free fall = 0 g (the plateau's edges,
    // smeared by the filter, are left out).
    const auto trim = std::min(bestLen / 4, static_cast<std::size_t>(std::lround(0.01 * fs)));
    BrakeCalibration& cal = b.calibration;
    cal.restCounts = Mean(in.z, 0, motion.restBeforeEnd);
    cal.freeFallCounts = Mean(in.z, bestFrom + trim, bestFrom + bestLen - trim);
    cal.countsPerG = cal.restCounts - cal.freeFallCounts;
    cal.freeFallSeconds = bestLen * dt;
    if (!(cal.countsPerG > 0.0)) {
        cal.note = "free fall level not below the rest level";
        AllNotApplicable(b, "no free fall in the record");
        return b;
    }
    cal.found = true;
    cal.note = "rest and free fall found";

    // Calibrated acceleration, upward positive, 0 at rest. The instants of
    // the acceleration and the peak are read from it filtered at 100 Hz; the
    // speed and position integrate it unfiltered (integration smooths enough,
    // and a low-pass would round the stop and put tS late) with the same
    // drift correction as the ride.
    std::vector<double> raw(n);
    for (std::size_t k = 0; k < n; ++k) raw[k] = (in.z[k] - cal.restCounts) / cal.countsPerG * g;
    const std::vector<double> acc = SmoothZeroPhase(raw, kBrakeLowPassHz, fs);
    const Motion m2 = FindMotion(acc, kLeaveRestLevel * g, fs);
    const Motion& moved = m2.found ? m2 : motion;
    const Vertical v = IntegrateVertical(raw, moved, fs);
    std::vector<double> a = acc;
    for (double& x : a) x -= v.drift;
    b.acceleration = a;
    b.velocity = v.velocity;
    b.position = v.position;

    // t0: traced back from the first clear downward excursion to where the
    // acceleration leaves the rest level (on the unfiltered signal, whose
    // step is not spread by the filter).
    const double leave =
        std::max(kLeaveRestLevel * g, kMotionNoiseFactor * StdDev(raw, 0, moved.restBeforeEnd));
    std::size_t clear = n;
    for (std::size_t k = 0; k < n; ++k)
        if (-a[k] > kFallExcursion * g) {
            clear = k;
            break;
        }
    if (clear == n) {
        AllNotApplicable(b, "no free fall in the record");
        return b;
    }
    std::size_t k0 = std::min(clear, n - 1);
    while (k0 < n - 1 && -raw[k0] <= leave) ++k0;  // the filtered signal runs ahead of the raw one
    while (k0 > 0 && -raw[k0 - 1] > leave) --k0;
    const double t0 = k0 > 0 ? Crossing(raw, k0, -leave) : 0.0;

    // tB: the acceleration back through zero (maximum downward speed).
    std::size_t kB = n;
    for (std::size_t k = clear; k < n; ++k)
        if (a[k] >= 0.0) {
            kB = k;
            break;
        }
    if (kB == n) {
        AllNotApplicable(b, "the fall is not braked within the record");
        return b;
    }
    // The filter spreads the sudden change from falling to braking around
    // the true instant, and an asymmetric step (-1 g to +3 g) crosses zero
    // early; where the unfiltered acceleration crosses zero close by, that
    // sharper crossing is the instant.
    double tB = Crossing(a, kB, 0.0);
    const std::size_t near = static_cast<std::size_t>(std::lround(0.01 * fs));
    for (std::size_t d = 0; d <= near; ++d) {
        bool found = false;
        for (const std::size_t k : {kB + d, kB >= d ? kB - d : 0}) {
            if (k >= 1 && k < n && raw[k - 1] - v.drift < 0.0 && raw[k] - v.drift >= 0.0 &&
                -raw[k - 1] > kLeaveRestLevel * g) {
                tB = Crossing(raw, k, v.drift);
                kB = k;
                found = true;
                break;
            }
        }
        if (found) break;
    }

    // tS: the first zero of the speed after tB. The speed comes to rest at
    // zero and may hover a hair below it, so the stop is the first sample
    // within kStopSpeed of zero, its crossing extrapolated from the last step.
    std::size_t kS = n;
    for (std::size_t k = kB; k < n; ++k)
        if (v.velocity[k] >= -kStopSpeed) {
            kS = k;
            break;
        }
    if (kS == n) {
        AllNotApplicable(b, "the car does not stop within the record");
        return b;
    }
    double tS = static_cast<double>(kS);
    if (kS > 0) {
        const double step = v.velocity[kS] - v.velocity[kS - 1];
        if (v.velocity[kS] >= 0.0)
            tS = Crossing(v.velocity, kS, 0.0);
        else if (step > 0.0)
            tS = static_cast<double>(kS) + std::min(1.0, -v.velocity[kS] / step);
    }
    b.instants = {t0 * dt, tB * dt, tS * dt};
    b.instantsValid = true;

    const double vmax = -At(v.velocity, tB);
    const double fallDistance = At(v.position, t0) - At(v.position, tB);
    const double brakeDistance = At(v.position, tB) - At(v.position, tS);
    const double brakeTime = (tS - tB) * dt;
    b.maxSpeed = Figure::Of(vmax);
    b.fallTime = Figure::Of((tB - t0) * dt);
    b.fallDistance = Figure::Of(fallDistance);
    b.brakingTime = Figure::Of(brakeTime);
    b.brakingDistance = Figure::Of(brakeDistance);
    if (brakeTime > 0.0)
        b.avgDecG = Figure::Of(vmax / brakeTime / kStandardGravity);
    else
        b.avgDecG = Figure::NotApplicable("no braking time");
    if (brakeDistance > 0.0)
        b.avgDecDistanceG = Figure::Of(vmax * vmax / (2.0 * brakeDistance) / kStandardGravity);
    else
        b.avgDecDistanceG = Figure::NotApplicable("no braking distance");

    double peak = 0.0;
    std::size_t above = 0, run = 0, longest = 0;
    for (std::size_t k = kB; k <= std::min(kS, n - 1); ++k) peak = std::max(peak, a[k]);
    const std::size_t end = m2.found ? std::min(n - 1, m2.stop) : std::min(n - 1, kS);
    for (std::size_t k = k0; k <= end; ++k) {
        if (a[k] > kHighDecelerationG * kStandardGravity) {
            ++above;
            longest = std::max(longest, ++run);
        } else {
            run = 0;
        }
    }
    b.peakDecG = Figure::Of(peak / kStandardGravity);
    b.timeAbove = Figure::Of(above * dt);
    b.longestAbove = Figure::Of(longest * dt);
    return b;
}

}  // namespace tarvo::standard
