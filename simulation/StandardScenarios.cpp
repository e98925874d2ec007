/*
 * Builds test motions as sampled acceleration and turns them into records and reference curves.
 * Rides come from MakeRide with a sine added, while brake tests are put together here from an
 * approach, a braking and rest at both ends. The approach is summed into a speed first, because
 * the braking is generated to remove exactly that speed. A finished trace can then become counts
 * in a record, or speed and position by integration.
 */
#include "simulation/StandardScenarios.h"

#include <algorithm>
#include <cmath>

#include "simulation/SyntheticRecord.h"

namespace tarvo::sim {

MotionTrace MakeRideWithVibration(const RideScenario& s, const VerticalVibration& z, std::uint64_t seed) {
    MotionTrace m = MakeRide(s, seed);
    constexpr double kTwoPi = 6.283185307179586;
    // Time counts from the start of the movement, so the sine begins at zero. The truth stays as
    // MakeRide set it, without the vibration.
    for (int k = m.truth.moveStart; k < m.truth.moveEnd && k < static_cast<int>(m.size()); ++k) {
        const double t = (k - m.truth.moveStart) * kSamplePeriod;
        m.z[static_cast<std::size_t>(k)] += z.amplitude * std::sin(kTwoPi * z.frequency * t);
    }
    return m;
}

BrakeTrace MakeBrake(const BrakeScenario& s, std::uint64_t seed) {
    BrakeTrace out;
    MotionTrace& m = out.trace;
    const double sign = s.direction < 0 ? -1.0 : 1.0;
    auto samples = [](double seconds) {
        return seconds > 0.0 ? static_cast<int>(std::lround(seconds * kSampleRate)) : 0;
    };
    const int start = samples(s.restBefore);

    // The approach, along the direction of travel.
    std::vector<double> along;
    if (s.fallAcceleration > 0.0) {
        along.assign(static_cast<std::size_t>(samples(s.fallSeconds)), s.fallAcceleration);
    } else {
        // With the default scenario the distance becomes 1.0 x (1.25 + 0.8 + 0.05) = 2.1 m. The
        // extra 0.05 s passes at constant speed, and the loop below needs those zero samples to
        // tell where the start ends.
        RideScenario drive;
        drive.speed = s.speed;
        drive.acceleration = s.driveAcceleration;
        drive.jerk = s.driveJerk;
        // Long enough to reach the speed (the two halves of an S-curve cover
        // at most speed x (speed / acceleration + acceleration / jerk)).
        drive.distance = s.speed * (s.speed / std::max(s.driveAcceleration, 1e-6) +
                                    s.driveAcceleration / std::max(s.driveJerk, 1e-6) + 0.05);
        drive.restBefore = 0.0;
        drive.restAfter = 0.0;
        drive.vibration = 0.0;
        const MotionTrace ride = MakeRide(drive);
        // The start up to the speed: the samples until the acceleration ends.
        std::size_t end = 0;
        for (std::size_t k = 0; k < ride.size(); ++k) {
            if (ride.z[k] != 0.0)
                end = k + 1;
            else if (end > 0)
                break;
        }
        along.assign(ride.z.begin(), ride.z.begin() + static_cast<std::ptrdiff_t>(end));
        along.resize(along.size() + static_cast<std::size_t>(samples(s.cruiseSeconds)), 0.0);
    }
    // The speed the approach reaches. Bounded by rest on both sides, the
    // trapezoid sum of the samples equals their plain sum, so braking that
    // takes away exactly this sum leaves the car at rest.
    double speed = 0.0;
    for (const double a : along) speed += a * kSamplePeriod;
    out.brakeStart = start + static_cast<int>(along.size());
    // The floor keeps every braking step above zero; at a deceleration of 0 the loop below would
    // never use up the speed.
    const double decel = std::max(s.deceleration, 1e-6);
    // The deceleration at braking sample i: up the ramp to the peak, held,
    // down the ramp to the constant deceleration.
    const double hold = s.pulse > 0.0 ? s.pulseSeconds : 0.0;
    const double ramp = s.pulse > 0.0 ? std::max(s.pulseRamp, 0.0) : 0.0;
    auto decelerationAt = [&](std::size_t i) {
        const double t = static_cast<double>(i) * kSamplePeriod;
        if (s.pulse <= 0.0) return decel;
        // Counting one sample ahead makes the first braking sample nonzero. With a 0.005 s ramp
        // and 0.00125 s samples, the first four give 1/5 to 4/5 of the peak and the fifth the peak
        // itself. A ramp of 0 skips both ramp branches, so nothing divides by it.
        if (t < ramp) return s.pulse * (t + kSamplePeriod) / (ramp + kSamplePeriod);
        if (t < ramp + hold) return s.pulse;
        if (t < 2.0 * ramp + hold) return s.pulse + (decel - s.pulse) * (t - ramp - hold) / ramp;
        return decel;
    };
    std::vector<double> braking;
    for (double left = speed; left > 1e-12;) {
        const double d = decelerationAt(braking.size());
        // The last step takes only what is left. From 1.0 m/s at 4.9 m/s^2, 163 full steps of
        // 0.006125 m/s leave 0.001625, so sample 164 brakes at 1.3 m/s^2.
        const double step = std::min(d * kSamplePeriod, left);
        braking.push_back(-step / kSamplePeriod);
        left -= step;
    }
    const int total = out.brakeStart + static_cast<int>(braking.size()) + samples(s.restAfter);
    m.z.assign(static_cast<std::size_t>(total), 0.0);
    m.x.assign(m.z.size(), 0.0);
    m.y.assign(m.z.size(), 0.0);
    std::size_t k = static_cast<std::size_t>(start);
    for (const double a : along)
        if (k < m.z.size()) m.z[k++] = sign * a;
    for (const double a : braking)
        if (k < m.z.size()) m.z[k++] = sign * a;
    m.truth.moveStart = start;
    m.truth.moveEnd = out.brakeStart + static_cast<int>(braking.size());
    m.truth.maxSpeed = speed;
    constexpr double kTwoPi = 6.283185307179586;
    // Only x and y shake, so the speed summed from z stays exact. The seed shifts the phase of x
    // alone, and seeds equal modulo 1000 give the same trace.
    for (int i = start; i < m.truth.moveEnd && i < total; ++i) {
        const double t = (i - start) * kSamplePeriod;
        m.x[static_cast<std::size_t>(i)] +=
            s.vibration * std::sin(kTwoPi * 7.3 * t + 0.001 * static_cast<double>(seed % 1000));
        m.y[static_cast<std::size_t>(i)] += 0.8 * s.vibration * std::sin(kTwoPi * 11.1 * t);
    }
    return out;
}

int StoreTraceWith(CTestData& record, const MotionTrace& trace, int mode, const CountsModel& model,
                   int maxSamples) {
    const int n = StoreCounts(record, ToCounts(trace, model), mode, maxSamples);
    record.m_fGravity = static_cast<float>(model.gravity);
    record.m_fCoefZ = record.m_fCoefX = record.m_fCoefY = 1.0f;
    record.m_nFullScaleZ = static_cast<int>(std::lround(model.countsPerGZ));
    record.m_nFullScaleX = static_cast<int>(std::lround(model.countsPerGX));
    record.m_nFullScaleY = static_cast<int>(std::lround(model.countsPerGY));
    return n;
}

TrueKinematics Integrate(const MotionTrace& trace) {
    TrueKinematics k;
    const std::size_t n = trace.size();
    k.velocity.assign(n, 0.0);
    k.position.assign(n, 0.0);
    // Each step needs the sample before it, so the first stays at zero speed and position.
    // Velocity comes first because the position step averages it.
    for (std::size_t i = 1; i < n; ++i) {
        k.velocity[i] = k.velocity[i - 1] + 0.5 * (trace.z[i - 1] + trace.z[i]) * kSamplePeriod;
        k.position[i] = k.position[i - 1] + 0.5 * (k.velocity[i - 1] + k.velocity[i]) * kSamplePeriod;
    }
    return k;
}

}  // namespace tarvo::sim
