#include "analysis/standard/BrakeFigures.h"

#include <algorithm>
#include <cmath>

#include "analysis/standard/Preprocess.h"
#include "analysis/standard/Signal.h"
#include "analysis/standard/StandardConstants.h"

namespace tarvo::standard {

namespace {

void AllNotApplicable(BrakeFigures& b, const std::string& why) {
    for (Figure* f :
         {&b.maxSpeed, &b.fallTime, &b.fallDistance, &b.fallAccG, &b.brakingTime, &b.brakingDistance,
          &b.totalDistance, &b.avgDecG, &b.avgDecDistanceG, &b.peakDecG, &b.timeAbove, &b.longestAbove})
        *f = Figure::NotApplicable(why);
}

// Fractional index where x crosses level between samples k-1 and k.
double Crossing(const std::vector<double>& x, std::size_t k, double level) {
    if (k == 0) return 0.0;
    const double a = x[k - 1], b = x[k];
    if (a == b) return static_cast<double>(k);
    return static_cast<double>(k - 1) + (level - a) / (b - a);
}

// Figures not yet computed, and whether the record's vertical channel and
// calibration can give any: false (every figure with its reason) when not.
bool StartBrakeFigures(const RecordInput& in, BrakeFigures& b) {
    AllNotApplicable(b, "not computed");
    b.calibration.note = "not attempted";
    b.calibration.nominalCountsPerG = in.countsPerGZ / (in.coefZ > 0.0 ? in.coefZ : 1.0);
    if (in.z.empty()) {
        AllNotApplicable(b, "the record holds no vertical samples");
        return false;
    }
    if (!(in.gravity > 0.0) || !std::isfinite(in.gravity) || !(in.coefZ > 0.0) || !std::isfinite(in.coefZ)) {
        AllNotApplicable(b, "the record's calibration (gravity or sensor coefficient) is not valid");
        return false;
    }
    if (std::string bad = CheckDamaged(in.z); !bad.empty()) {
        AllNotApplicable(b, "vertical channel: " + bad);
        return false;
    }
    return true;
}

// The free fall's figures, calibrated on the free fall itself (rest = 1 g,
// free fall = 0 g).
BrakeFigures FreeFallFigures(const RecordInput& in) {
    BrakeFigures b;
    const double fs = kSampleRate;
    const double dt = 1.0 / fs;
    if (!StartBrakeFigures(in, b)) return b;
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

constexpr const char* kNotAFall = "not a fall: the car ran at constant speed before the braking";

// Along the direction of travel: positive speeds up, negative brakes.
std::vector<double> Along(const std::vector<double>& x, int direction) {
    std::vector<double> out(x);
    if (direction < 0)
        for (double& v : out) v = -v;
    return out;
}

// The deceleration figures between tB and tS and the time above 2.5 gn, from
// the 100 Hz acceleration along the travel.
void DecelerationFigures(BrakeFigures& b, const std::vector<double>& along, std::size_t kB, std::size_t kS,
                         std::size_t end) {
    const std::size_t n = along.size();
    double peak = 0.0;
    for (std::size_t k = kB; k <= std::min(kS, n - 1); ++k) peak = std::max(peak, -along[k]);
    std::size_t above = 0, run = 0, longest = 0;
    for (std::size_t k = kB; k <= std::min(end, n - 1); ++k) {
        if (-along[k] > kHighDecelerationG * kStandardGravity) {
            ++above;
            longest = std::max(longest, ++run);
        } else {
            run = 0;
        }
    }
    b.peakDecG = Figure::Of(peak / kStandardGravity);
    b.timeAbove = Figure::Of(static_cast<double>(above) * kDt);
    b.longestAbove = Figure::Of(static_cast<double>(longest) * kDt);
}

}  // namespace

const char* BrakeMotionName(BrakeMotion m) {
    switch (m) {
        case BrakeMotion::FreeFall:
            return "free_fall";
        case BrakeMotion::PartialFall:
            return "partial_fall";
        case BrakeMotion::StopFromSpeed:
            return "stop_from_speed";
        case BrakeMotion::None:
            break;
    }
    return "";
}

const std::vector<std::string>& TestPurposes() {
    static const std::vector<std::string> kPurposes = {"safety_gear", "machine_brake", "acop", "buffer",
                                                       "ucmp"};
    return kPurposes;
}

bool IsTestPurpose(const std::string& key) {
    for (const std::string& p : TestPurposes())
        if (p == key) return true;
    return false;
}

BrakeFigures ComputeBrake(const RecordInput& in) {
    BrakeFigures b;
    const double fs = kSampleRate;
    const double dt = kDt;
    if (!StartBrakeFigures(in, b)) return b;
    const std::size_t n = in.z.size();
    const double g = in.gravity;

    // The record's own calibration first: the rest, the motion and its kind.
    const std::vector<double> nominal =
        SmoothZeroPhase(Calibrate(in.z, in.coefZ, g, in.countsPerGZ), kBrakeLowPassHz, fs);
    Motion motion = FindMotion(nominal, kLeaveRestLevel * g, fs);
    if (!motion.found && !motion.onlyRestAfterShort) {
        b.calibration.note = "no free fall found (" + motion.reason + ")";
        AllNotApplicable(b, motion.reason);
        return b;
    }
    if (std::string clip = CheckClipped(in.z, 0, motion.restBeforeEnd, in.countsPerGZ); !clip.empty()) {
        b.calibration.note = "not attempted: " + clip;
        AllNotApplicable(b, "vertical channel: " + clip);
        return b;
    }
    const bool restAfter = motion.found;
    const std::string cutOff = restAfter ? std::string() : " (" + motion.reason + ")";

    // Unfiltered acceleration, upward positive, 0 at the rest before; the
    // speed and position integrate it (the drift taken out through the rest
    // after, where there is one).
    const double restCounts = Mean(in.z, 0, motion.restBeforeEnd);
    const double scale = in.coefZ * g / in.countsPerGZ;
    std::vector<double> raw(n);
    for (std::size_t k = 0; k < n; ++k) raw[k] = (in.z[k] - restCounts) * scale;
    const Vertical v = IntegrateVertical(raw, motion, fs);
    std::vector<double> acc = SmoothZeroPhase(raw, kBrakeLowPassHz, fs);
    for (double& x : acc) x -= v.drift;
    for (double& x : raw) x -= v.drift;

    // Direction: that of the largest speed.
    std::size_t kPeak = motion.start;
    for (std::size_t k = motion.start; k < n; ++k)
        if (std::fabs(v.velocity[k]) > std::fabs(v.velocity[kPeak])) kPeak = k;
    if (std::fabs(v.velocity[kPeak]) < kMinMotionSpeed) {
        AllNotApplicable(b, "no motion in the record");
        b.calibration.note = "no free fall found (no motion in the record)";
        return b;
    }
    const int dir = v.velocity[kPeak] < 0.0 ? -1 : 1;
    const std::vector<double> a = Along(acc, dir);
    const std::vector<double> r = Along(raw, dir);
    const std::vector<double> speed = Along(v.velocity, dir);
    const std::vector<double> position = Along(v.position, dir);

    // The braking's first clear excursion after the largest speed.
    std::size_t kE = n;
    for (std::size_t k = kPeak; k < n; ++k)
        if (-a[k] > kBrakeExcursion * kStandardGravity) {
            kE = k;
            break;
        }
    if (kE == n) {
        b.calibration.note = "no free fall found (no braking in the record)";
        AllNotApplicable(b, "no braking in the record (no deceleration of at least 0.1 gn)");
        return b;
    }
    const double restNoise = StdDev(raw, 0, motion.restBeforeEnd);
    const double leave = std::max(kLeaveRestLevel * g, kMotionNoiseFactor * restNoise);

    // A constant speed before the braking: the car was driven at speed.
    std::size_t kL = kE;
    while (kL > motion.start && -a[kL - 1] > leave) --kL;
    const auto cruise = static_cast<std::size_t>(std::lround(kMinCruiseSeconds * fs));
    bool fromSpeed = false;
    double cruiseLevel = 0.0;
    if (kL >= motion.start + cruise) {
        const double mean = Mean(speed, kL - cruise, kL);
        double spread = 0.0;
        for (std::size_t k = kL - cruise; k < kL; ++k) spread = std::max(spread, std::fabs(speed[k] - mean));
        fromSpeed =
            mean >= kMinMotionSpeed && spread <= std::max(kCruiseSpeedBand, kCruiseSpeedFraction * mean);
        cruiseLevel = Mean(r, kL - cruise, kL);
    }

    double t0 = 0.0, tB = 0.0;
    std::size_t k0 = 0, kB = 0;
    if (fromSpeed) {
        // tB: traced back from the clear excursion to where the unfiltered
        // deceleration leaves the cruise level.
        const double cruiseNoise = StdDev(r, kL - cruise, kL);
        const double level = cruiseLevel - std::max(kLeaveRestLevel * g, kMotionNoiseFactor * cruiseNoise);
        kB = std::min(kE, n - 1);
        while (kB < n - 1 && r[kB] >= level) ++kB;
        while (kB > kL - cruise && r[kB - 1] < level) --kB;
        // A sudden onset falls between two samples: its instant is halfway
        // through the jump, not where the jump first passes the level.
        if (kB > 0) tB = Crossing(r, kB, std::min(level, 0.5 * (r[kB - 1] + r[kB])));
    } else {
        // A fall: tB where the acceleration along the travel comes back
        // through zero (the largest speed), sharpened on the unfiltered
        // signal as for a free fall.
        std::size_t clear = n;
        for (std::size_t k = motion.start; k <= kE; ++k)
            if (a[k] > leave) {
                clear = k;
                break;
            }
        if (clear == n) {
            AllNotApplicable(b, "no braking in the record (no deceleration of at least 0.1 gn)");
            return b;
        }
        kB = n;
        for (std::size_t k = clear; k <= kE; ++k)
            if (a[k] <= 0.0) {
                kB = k;
                break;
            }
        if (kB == n) kB = kE;
        tB = Crossing(a, kB, 0.0);
        const auto near = static_cast<std::size_t>(std::lround(0.01 * fs));
        for (std::size_t d = 0; d <= near; ++d) {
            bool found = false;
            for (const std::size_t k : {kB + d, kB >= d ? kB - d : 0}) {
                if (k >= 1 && k < n && r[k - 1] > leave && r[k] <= 0.0) {
                    tB = Crossing(r, k, 0.0);
                    kB = k;
                    found = true;
                    break;
                }
            }
            if (found) break;
        }
    }
    // t0: traced back from the first clear excursion of the motion to where
    // the unfiltered acceleration leaves the rest level.
    {
        std::size_t first = n;
        for (std::size_t k = motion.start; k < n; ++k)
            if (std::fabs(acc[k]) > leave) {
                first = k;
                break;
            }
        k0 = std::min(first, n - 1);
        while (k0 < n - 1 && std::fabs(raw[k0]) <= leave) ++k0;
        while (k0 > 0 && std::fabs(raw[k0 - 1]) > leave) --k0;
        t0 = k0 > 0 ? Crossing(raw, k0, raw[k0] >= 0.0 ? leave : -leave) : 0.0;
        if (fromSpeed) {
            // A driven start ramps up: its foot lies well before the level
            // of a clear excursion, down where the smoothed signal leaves
            // the rest's noise.
            const double foot =
                std::max(0.001 * g, kMotionNoiseFactor * StdDev(acc, 0, motion.restBeforeEnd));
            while (k0 > 0 && std::fabs(acc[k0 - 1]) > foot) --k0;
            t0 = k0 > 0 ? Crossing(acc, k0, acc[k0] >= 0.0 ? foot : -foot) : 0.0;
            // The ramp's own start: extended straight down to zero.
            const auto ahead = static_cast<std::size_t>(std::lround(0.0125 * fs));
            if (k0 + ahead < n) {
                const double slope = std::fabs(acc[k0 + ahead] - acc[k0]) / static_cast<double>(ahead);
                if (slope > 0.0) t0 = std::max(0.0, t0 - std::min(foot / slope, 0.05 * fs));
            }
        }
    }
    if (!(tB > t0)) {
        AllNotApplicable(b, "no braking in the record (no deceleration of at least 0.1 gn)");
        return b;
    }

    // tS: the first zero of the speed after tB.
    std::size_t kS = n;
    for (std::size_t k = kB; k < n; ++k)
        if (speed[k] <= kStopSpeed) {
            kS = k;
            break;
        }
    if (kS == n || (!restAfter && kS + 1 >= n)) {
        AllNotApplicable(b, "the car does not stop within the record" + cutOff);
        b.calibration.note = "not attempted: the car does not stop within the record";
        return b;
    }
    // A brake holds the car once it has stopped: the deceleration ends with
    // the speed, so the zero lies where the last samples' deceleration
    // carries the speed, not on the straight line to the next sample.
    double tS = static_cast<double>(kS);
    if (kS >= 2 && kS > kB + 1) {
        const double step = speed[kS - 2] - speed[kS - 1];
        if (step > 0.0) tS = static_cast<double>(kS - 1) + std::min(2.0, speed[kS - 1] / step);
    } else if (kS > 0 && speed[kS] <= 0.0) {
        tS = Crossing(speed, kS, 0.0);
    }

    const double vmax = At(speed, tB);
    const double fallTime = (tB - t0) * dt;
    const double fallAcc = fromSpeed || !(fallTime > 0.0) ? 0.0 : vmax / fallTime;
    const BrakeMotion kind = fromSpeed ? BrakeMotion::StopFromSpeed
                             : dir < 0 && std::fabs(fallAcc / kStandardGravity - 1.0) <= kFreeFallBand
                                 ? BrakeMotion::FreeFall
                                 : BrakeMotion::PartialFall;
    if (kind == BrakeMotion::FreeFall) {
        BrakeFigures free = FreeFallFigures(in);
        if (free.maxSpeed.applicable && free.instantsValid) {
            free.motion = BrakeMotion::FreeFall;
            free.direction = -1;
            const auto& t = free.instants;
            free.totalDistance = Figure::Of(At(free.position, t[0] * fs) - At(free.position, t[2] * fs));
            free.fallAccG = free.fallTime.value > 0.0
                                ? Figure::Of(free.maxSpeed.value / free.fallTime.value / kStandardGravity)
                                : Figure::NotApplicable("no fall time");
            return free;
        }
        // Too short a plateau to calibrate on: the record's calibration serves.
    }

    b.motion = kind == BrakeMotion::FreeFall ? BrakeMotion::PartialFall : kind;
    b.direction = dir;
    b.calibration.found = false;
    b.calibration.restCounts = restCounts;
    b.calibration.note = "rest level and the record's counts per g (no free fall to calibrate on)";
    b.acceleration = acc;
    b.velocity = v.velocity;
    b.position = v.position;
    b.instants = {t0 * dt, tB * dt, tS * dt};
    b.instantsValid = true;

    const double brakeDistance = At(position, tS) - At(position, tB);
    const double brakeTime = (tS - tB) * dt;
    b.maxSpeed = Figure::Of(vmax);
    b.brakingTime = Figure::Of(brakeTime);
    b.brakingDistance = Figure::Of(brakeDistance);
    b.totalDistance = Figure::Of(At(position, tS) - At(position, t0));
    if (fromSpeed) {
        b.fallTime = b.fallDistance = b.fallAccG = Figure::NotApplicable(kNotAFall);
    } else {
        b.fallTime = Figure::Of(fallTime);
        b.fallDistance = Figure::Of(At(position, tB) - At(position, t0));
        b.fallAccG = Figure::Of(fallAcc / kStandardGravity);
    }
    if (brakeTime > 0.0)
        b.avgDecG = Figure::Of(vmax / brakeTime / kStandardGravity);
    else
        b.avgDecG = Figure::NotApplicable("no braking time");
    if (brakeDistance > 0.0)
        b.avgDecDistanceG = Figure::Of(vmax * vmax / (2.0 * brakeDistance) / kStandardGravity);
    else
        b.avgDecDistanceG = Figure::NotApplicable("no braking distance");
    const std::size_t end = restAfter ? std::min(n - 1, motion.stop) : std::min(n - 1, kS);
    DecelerationFigures(b, a, kB, kS, std::max(end, kS));
    return b;
}

}  // namespace tarvo::standard
