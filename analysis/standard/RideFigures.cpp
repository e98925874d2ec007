/*
 * Computes speed, travel, acceleration, jerk and vibration figures from one record of raw counts.
 * The vertical channel comes first and decides everything: its motion and rest segments give the
 * bias of all axes, its integrated speed gives the direction and the plateau, and its position
 * gives the boundaries B0 to B3. A failure there ends the calculation with one reason for all
 * figures, while a bad x or y channel costs only its own two figures. The curves are stored in the
 * result as they are made, and later steps read them from there.
 */
#include "analysis/standard/RideFigures.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "analysis/standard/Preprocess.h"
#include "analysis/standard/Signal.h"
#include "analysis/standard/StandardConstants.h"
#include "analysis/standard/Weighting.h"

namespace tarvo::standard {

namespace {

// Also run before any calculation, so that no figure is ever left without a reason.
void AllNotApplicable(RideFigures& r, const std::string& why) {
    for (Figure* f : {&r.maxSpeed, &r.v95, &r.maxAcc, &r.maxDec, &r.a95Acc, &r.a95Dec, &r.maxJerk, &r.travel,
                      &r.vibZMax, &r.vibZA95, &r.vibXMax, &r.vibXA95, &r.vibYMax, &r.vibYA95})
        *f = Figure::NotApplicable(why);
}

// Maximum and 95th percentile of the half-cycle peak-to-peak values of the
// weighted signal over [from, to].
void Vibration(const std::vector<double>& weighted, std::size_t from, std::size_t to, Figure& max,
               Figure& a95, PeakToPeak& largest) {
    const std::vector<PeakToPeak> pp = PeakToPeakValues(HalfCyclePeaks(weighted, from, to + 1));
    if (pp.empty()) {
        // The caller's largest stays untouched here, so it means something only when the two
        // figures hold values.
        max = a95 = Figure::NotApplicable("no complete vibration cycle in the window");
        return;
    }
    std::vector<double> values;
    values.reserve(pp.size());
    for (const PeakToPeak& p : pp) values.push_back(p.value);
    largest = *std::max_element(pp.begin(), pp.end(),
                                [](const PeakToPeak& a, const PeakToPeak& b) { return a.value < b.value; });
    max = Figure::Of(largest.value);
    a95 = Figure::Of(Percentile(std::move(values), kPercentile));
}

}  // namespace

RideFigures ComputeRide(const RecordInput& in) {
    RideFigures r;
    const double fs = kSampleRate;
    const double dt = 1.0 / fs;
    AllNotApplicable(r, "not computed");

    if (in.z.empty()) {
        AllNotApplicable(r, "the record holds no vertical samples");
        return r;
    }
    // Written as !(x > 0.0) so that NaN is refused too; x <= 0.0 would be false for it.
    if (!(in.gravity > 0.0) || !std::isfinite(in.gravity) || !(in.coefZ > 0.0) || !std::isfinite(in.coefZ)) {
        AllNotApplicable(r, "the record's calibration (gravity or sensor coefficient) is not valid");
        return r;
    }
    if (std::string bad = CheckDamaged(in.z); !bad.empty()) {
        AllNotApplicable(r, "vertical channel: " + bad);
        return r;
    }
    const std::size_t n = in.z.size();

    // Motion and rest from the raw calibrated vertical acceleration.
    std::vector<double> rawZ = Calibrate(in.z, in.coefZ, in.gravity, in.countsPerGZ);
    // The motion has to be found before the bias is known, because the bias is measured in the
    // rests it delimits. FindMotion tolerates the offset since it compares with the rest levels. A
    // record whose closing rest is too short is refused as well, so both segments hold samples
    // from here on.
    const Motion motion = FindMotion(LowPassZeroPhase(rawZ, kAccelLowPassHz, fs), kMotionThreshold, fs);
    if (!motion.found) {
        AllNotApplicable(r, motion.reason);
        return r;
    }
    if (std::string clip = CheckClipped(in.z, 0, motion.restBeforeEnd, in.countsPerGZ); !clip.empty()) {
        AllNotApplicable(r, "vertical channel: " + clip);
        return r;
    }

    // Bias of each axis from both rest segments.
    auto unbiased = [&](std::vector<double> a) {
        const double before = Mean(a, 0, motion.restBeforeEnd);
        const double after = Mean(a, motion.restAfterBegin, a.size());
        const double nb = static_cast<double>(motion.restBeforeEnd);
        const double na = static_cast<double>(a.size() - std::min(a.size(), motion.restAfterBegin));
        // Weighting by length makes this the mean of all rest samples together: 200 samples at
        // 0.02 and 600 at 0.04 give 0.035, not 0.03.
        const double bias = (before * nb + after * na) / (nb + na);
        for (double& x : a) x -= bias;
        return a;
    };
    // Kept without the low-pass, because the vibration weighting further down needs the full
    // signal; only a filtered copy is integrated.
    std::vector<double> accZ = unbiased(std::move(rawZ));
    {
        Vertical v = IntegrateVertical(LowPassZeroPhase(accZ, kAccelLowPassHz, fs), motion, fs);
        r.acceleration = std::move(v.acceleration);
        r.velocity = std::move(v.velocity);
        r.position = std::move(v.position);
    }
    // The curves are the result's; the figures read them there.
    struct {
        const std::vector<double>& acceleration;
        const std::vector<double>& velocity;
        const std::vector<double>& position;
    } v{r.acceleration, r.velocity, r.position};

    // Speed, direction, travel.
    std::size_t peak = motion.start;
    for (std::size_t k = motion.start; k <= motion.stop; ++k)
        if (std::fabs(v.velocity[k]) > std::fabs(v.velocity[peak])) peak = k;
    const double vmax = std::fabs(v.velocity[peak]);
    // The acceleration passed the motion threshold but never built up real speed, so direction and
    // regions would have no meaning.
    if (vmax < kMinMotionSpeed) {
        AllNotApplicable(r, "no motion in the record");
        return r;
    }
    r.direction = v.velocity[peak] > 0.0 ? 1 : -1;
    // Multiplying by dir makes speeding up positive either way: a run with negative velocity
    // starts with, say, -0.8 m/s^2, and -1 * -0.8 = 0.8.
    const double dir = r.direction;
    r.maxSpeed = Figure::Of(vmax);

    const auto half = static_cast<std::size_t>(std::lround(kBoundaryTime * fs));
    const std::size_t b0 = motion.start > half ? motion.start - half : 0;
    const std::size_t b3 = std::min(n - 1, motion.stop + half);
    const double travel = std::fabs(v.position[b3] - v.position[b0]);
    r.travel = Figure::Of(travel);

    // B1 is the first sample at least the boundary distance from the start, B2 the last one still
    // that far from the stop. The initial values make b1 < b2 false when either is not found. With
    // 0.5 m, a 3 m trip gives B1 at 0.5 m and B2 at 2.5 m; a 0.8 m trip gives 0.5 m and 0.3 m,
    // which cross and leave no region.
    std::size_t b1 = n, b2 = 0;
    for (std::size_t k = motion.start; k <= motion.stop; ++k)
        if (std::fabs(v.position[k] - v.position[motion.start]) >= kBoundaryDistance) {
            b1 = k;
            break;
        }
    for (std::size_t k = motion.stop + 1; k-- > motion.start;)
        if (std::fabs(v.position[motion.stop] - v.position[k]) >= kBoundaryDistance) {
            b2 = k;
            break;
        }
    const bool travelRegion = b1 < b2;
    // On a short trip the motion's start and stop stand in for B1 and B2, so the times stay in
    // order; boundariesValid tells the two cases apart.
    r.boundaries = {b0 * dt, (travelRegion ? b1 : motion.start) * dt, (travelRegion ? b2 : motion.stop) * dt,
                    b3 * dt};
    r.boundariesValid = travelRegion;
    const std::string shortTrip = "travel too short for the 0.5 m boundaries";

    if (travelRegion) {
        std::vector<double> speeds;
        speeds.reserve(b2 - b1 + 1);
        for (std::size_t k = b1; k <= b2; ++k) speeds.push_back(std::fabs(v.velocity[k]));
        r.v95 = Figure::Of(Percentile(std::move(speeds), kPercentile));
    } else {
        r.v95 = Figure::NotApplicable(shortTrip);
    }

    // Acceleration and deceleration regions around the speed plateau.
    std::size_t reach = peak, leaveAt = peak;
    // The searches run from the motion's outer edges towards the peak, so dips in speed on the
    // plateau do not split it, and reach <= peak <= leaveAt holds.
    for (std::size_t k = motion.start; k <= peak; ++k)
        if (std::fabs(v.velocity[k]) >= kSpeedFractionForRegions * vmax) {
            reach = k;
            break;
        }
    for (std::size_t k = motion.stop + 1; k-- > peak;)
        if (std::fabs(v.velocity[k]) >= kSpeedFractionForRegions * vmax) {
            leaveAt = k;
            break;
        }
    double maxAcc = 0.0, maxDec = 0.0;
    std::vector<double> accAbs, decAbs;
    accAbs.reserve(reach + 1 - std::min(reach + 1, b0));
    decAbs.reserve(b3 + 1 - std::min(b3 + 1, leaveAt));
    // The maximum counts only acceleration along the travel, starting from 0, while the percentile
    // takes magnitudes of either sign. A sample of -0.3 against the travel leaves maxAcc alone but
    // enters accAbs as 0.3.
    for (std::size_t k = b0; k <= reach; ++k) {
        maxAcc = std::max(maxAcc, dir * v.acceleration[k]);
        accAbs.push_back(std::fabs(v.acceleration[k]));
    }
    for (std::size_t k = leaveAt; k <= b3; ++k) {
        maxDec = std::max(maxDec, -dir * v.acceleration[k]);
        decAbs.push_back(std::fabs(v.acceleration[k]));
    }
    r.maxAcc = Figure::Of(maxAcc);
    r.maxDec = Figure::Of(maxDec);
    r.a95Acc = Figure::Of(Percentile(std::move(accAbs), kPercentile));
    r.a95Dec = Figure::Of(Percentile(std::move(decAbs), kPercentile));

    // Jerk: least-squares slope over sliding windows, placed at their middle.
    const auto w = static_cast<std::size_t>(std::lround(kJerkWindowSeconds * fs));
    const std::vector<double> slopes = SlidingSlope(v.acceleration, w, dt);
    r.jerk.assign(n, 0.0);
    double maxJerk = 0.0;
    for (std::size_t i = 0; i < slopes.size(); ++i) {
        // Slope i covers samples i to i + w - 1: with w = 10, slope 100 covers 100 to 109 and is
        // drawn at 105. Samples at the ends without a centred window keep 0.
        const std::size_t mid = i + w / 2;
        r.jerk[mid] = slopes[i];
        // Only windows lying wholly within [B0, B3] count towards the maximum, though the curve
        // shows all of them.
        if (i >= b0 && i + w - 1 <= b3) maxJerk = std::max(maxJerk, std::fabs(slopes[i]));
    }
    // Without this test, a motion too short for a single window would report a jerk of 0 as if
    // measured.
    if (b3 - b0 + 1 >= w)
        r.maxJerk = Figure::Of(maxJerk);
    else
        r.maxJerk = Figure::NotApplicable("motion shorter than the jerk window");

    // Vibration, weighted: z with Wk over the settled constant-speed region,
    // x and y with Wd over [B1, B2].
    r.vibZ = ApplyWeighting(Weighting::Wk, std::move(accZ), fs);
    const auto margin = static_cast<std::size_t>(std::lround(kVibZSettlingSeconds * fs));
    // The weighting ran over the whole record, so the margins keep its response to the speed
    // changes out of the window. The condition guarantees from < to: reach 1000, leaveAt 4000 and
    // margin 500 give 1500 to 3500.
    if (leaveAt > reach + 2 * margin + 1) {
        const std::size_t from = reach + margin, to = leaveAt - margin;
        r.windowZ = {from * dt, to * dt};
        Vibration(r.vibZ, from, to, r.vibZMax, r.vibZA95, r.largestZ);
    } else {
        r.vibZMax = r.vibZA95 =
            Figure::NotApplicable("constant-speed region too short for the 2 s settling margins");
    }

    auto horizontal = [&](const std::vector<double>& counts, double coef, double perG,
                          std::vector<double>& curve, Figure& max, Figure& a95, PeakToPeak& largest,
                          const char* axis) {
        // The first failing check gives the reason. Length comes first because the rest and
        // boundary indices found on z are applied to this channel; an empty channel fails it too.
        std::string bad;
        if (counts.size() != n)
            bad = "the channel's length differs from the vertical one";
        else if (!(coef > 0.0) || !std::isfinite(coef))
            bad = "the sensor coefficient is not valid";
        else if (bad = CheckDamaged(counts); bad.empty())
            bad = CheckClipped(counts, 0, motion.restBeforeEnd, perG);
        if (!bad.empty()) {
            max = a95 = Figure::NotApplicable(std::string(axis) + " channel: " + bad);
            return;
        }
        curve = ApplyWeighting(Weighting::Wd, unbiased(Calibrate(counts, coef, in.gravity, perG)), fs);
        // The weighted curve is already stored, so a short trip loses the figures but not the
        // curve.
        if (!travelRegion) {
            max = a95 = Figure::NotApplicable(shortTrip);
            return;
        }
        Vibration(curve, b1, b2, max, a95, largest);
    };
    r.windowXY = {r.boundaries[1], r.boundaries[2]};
    horizontal(in.x, in.coefX, in.countsPerGX, r.vibX, r.vibXMax, r.vibXA95, r.largestX, "x");
    horizontal(in.y, in.coefY, in.countsPerGY, r.vibY, r.vibYMax, r.vibYA95, r.largestY, "y");
    return r;
}

}  // namespace tarvo::standard
