/*
 * Builds acceleration traces for rest, ride, fall and sine, with the calculated figures of the
 * motion beside them, and turns traces into sensor counts. Each Make function sizes the three axes
 * with Resize; ride and fall fill z and then add sway on x and y. ToCount scales an acceleration,
 * adds noise from the caller's NoiseSource and limits the result. Randomness comes from seeds
 * alone, so the same scenario and seed give the same samples.
 */
#include "simulation/MotionProfile.h"

#include <algorithm>
#include <cmath>

namespace tarvo::sim {

namespace {

constexpr double kTwoPi = 6.283185307179586;

int SamplesFor(double seconds) {
    return seconds > 0.0 ? static_cast<int>(std::lround(seconds * kSampleRate)) : 0;
}

// One speeding-up half of an S-curve: jerk ramp, constant acceleration,
// jerk ramp back to zero. Its speed curve is point-symmetric about its middle,
// so the distance covered is speed x duration / 2.
struct Half {
    double jerk = 0.0;
    double accel = 0.0;   // acceleration actually reached
    double tJerk = 0.0;   // each ramp
    double tConst = 0.0;  // constant acceleration
    double Duration() const { return 2.0 * tJerk + tConst; }
    double Distance(double speed) const { return speed * Duration() / 2.0; }
    double AccelAt(double t) const {
        if (t < 0.0 || t >= Duration()) return 0.0;
        if (t < tJerk) return jerk * t;
        if (t < tJerk + tConst) return accel;
        return accel - jerk * (t - tJerk - tConst);
    }
};

Half MakeHalf(double speed, double accel, double jerk) {
    Half h;
    h.jerk = jerk;
    if (speed * jerk < accel * accel) {
        // Too slow to reach the full acceleration: a triangle of acceleration.
        h.accel = std::sqrt(speed * jerk);
        // With speed 0.16, accel 0.5 and jerk 1, the product 0.16 is below 0.25: accel becomes 0.4
        // and each ramp 0.4 s, and the triangle's area, 0.4 x 0.4, is the speed again.
        h.tJerk = h.accel / jerk;
    } else {
        h.accel = accel;
        h.tJerk = accel / jerk;
        // The two ramps together give accel x tJerk of speed, and the constant part supplies the
        // rest. Speed 1, accel 0.5 and jerk 1 make ramps of 0.5 s and 1.5 s constant, 2.5 s in
        // all. The condition above keeps this from going negative.
        h.tConst = speed / accel - accel / jerk;
    }
    return h;
}

// Small horizontal sway while the car moves; phases depend on the seed so
// that two runs do not look identical.
void AddSway(MotionTrace& m, int from, int to, double amplitude, std::uint64_t seed) {
    // The changed seed keeps the phases from repeating the first draws of the count noise when
    // both are given the same seed.
    NoiseSource rng(seed ^ 0x5a5a5a5aULL);
    const double phaseX = rng.Uniform() * kTwoPi;
    const double phaseY = rng.Uniform() * kTwoPi;
    for (int k = from; k < to && k < static_cast<int>(m.size()); ++k) {
        const double t = (k - from) * kSamplePeriod;
        m.x[k] += amplitude * std::sin(kTwoPi * 7.3 * t + phaseX);
        m.y[k] += 0.8 * amplitude * std::sin(kTwoPi * 11.1 * t + phaseY);
    }
}

void Resize(MotionTrace& m, int n) {
    m.z.assign(n, 0.0);
    m.x.assign(n, 0.0);
    m.y.assign(n, 0.0);
}

}  // namespace

std::uint64_t NoiseSource::Next() {
    std::uint64_t z = (m_state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

double NoiseSource::Uniform() {
    // The top 53 bits, as many as a double holds exactly, scaled by 2 to the power -53: from 0 up
    // to but not including 1.
    return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0);
}

double NoiseSource::Triangular(double peak) {
    const double u = Uniform();
    const double v = Uniform();
    // The sum of two uniform draws is spread as a triangle around 1, moved here to 0: draws of
    // 0.75 and 0.5 with peak 4 give 1.
    return (u + v - 1.0) * peak;
}

MotionTrace MakeRest(const RestScenario& s, std::uint64_t /*seed*/) {
    MotionTrace m;
    Resize(m, SamplesFor(s.seconds));
    return m;
}

MotionTrace MakeRide(const RideScenario& s, std::uint64_t seed) {
    MotionTrace m;
    // These lower limits keep the divisions by jerk, accel and speed away from zero.
    const double jerk = std::max(s.jerk, 1e-6);
    const double accel = std::max(s.acceleration, 1e-6);
    const double distance = std::max(s.distance, 0.0);
    double speed = std::max(s.speed, 1e-6);

    Half half = MakeHalf(speed, accel, jerk);
    if (2.0 * half.Distance(speed) > distance) {
        // Short trip: find the top speed whose two halves just cover it.
        double lo = 0.0;
        double hi = speed;
        for (int i = 0; i < 200; ++i) {
            const double mid = (lo + hi) / 2.0;
            // Distance grows with speed, so halving the interval closes in on the answer, and lo
            // stays at a speed whose halves fit. With accel 0.5, jerk 1 and distance 1, a wanted
            // speed of 1 would need 2.5, and the search ends near 0.593.
            if (2.0 * MakeHalf(mid, accel, jerk).Distance(mid) > distance)
                hi = mid;
            else
                lo = mid;
        }
        speed = lo;
        half = MakeHalf(speed, accel, jerk);
    }
    const double cruise = speed > 0.0 ? (distance - 2.0 * half.Distance(speed)) / speed : 0.0;

    const int start = SamplesFor(s.restBefore);
    const double moveSeconds = 2.0 * half.Duration() + std::max(cruise, 0.0);
    const int moving = static_cast<int>(std::ceil(moveSeconds * kSampleRate));
    const int total = start + moving + SamplesFor(s.restAfter);
    Resize(m, total);

    const double sign = s.direction < 0 ? -1.0 : 1.0;
    const double decelStart = half.Duration() + std::max(cruise, 0.0);
    for (int k = start; k < start + moving; ++k) {
        const double t = (k - start) * kSamplePeriod;
        // Braking is the same half, shifted and subtracted. AccelAt is zero outside its duration
        // and decelStart is not before the first half's end, so the two do not overlap.
        const double a = half.AccelAt(t) - half.AccelAt(t - decelStart);
        m.z[k] = sign * a;
    }
    AddSway(m, start, start + moving, s.vibration, seed);

    MotionTruth& tr = m.truth;
    tr.maxSpeed = speed;
    tr.maxAcceleration = half.accel;
    tr.maxDeceleration = half.accel;
    tr.accelerationTime = half.Duration();
    tr.decelerationTime = half.Duration();
    tr.avgAcceleration = half.Duration() > 0.0 ? speed / half.Duration() : 0.0;
    tr.avgDeceleration = tr.avgAcceleration;
    tr.distance = distance;
    tr.distanceToMaxSpeed = half.Distance(speed);
    tr.distanceAfterMaxSpeed = distance - tr.distanceToMaxSpeed;
    tr.moveStart = start;
    tr.moveEnd = start + moving;
    return m;
}

MotionTrace MakeFall(const FallScenario& s, std::uint64_t seed) {
    MotionTrace m;
    const double g = s.gravity;
    const double decel = std::max(s.deceleration, 1e-6);
    const double fall = std::max(s.fallSeconds, 0.0);
    const double peak = g * fall;
    const double brake = peak / decel;

    const int start = SamplesFor(s.restBefore);
    const int fallSamples = SamplesFor(fall);
    const int brakeSamples = static_cast<int>(std::ceil(brake * kSampleRate));
    const int total = start + fallSamples + brakeSamples + SamplesFor(s.restAfter);
    Resize(m, total);

    for (int k = start; k < start + fallSamples; ++k) m.z[k] = -g;
    // The last braking sample takes only what is left, so that the sampled
    // speed returns to zero exactly.
    double left = fallSamples * kSamplePeriod * g;
    for (int k = start + fallSamples; k < start + fallSamples + brakeSamples; ++k) {
        const double step = std::min(decel * kSamplePeriod, left);
        m.z[k] = step / kSamplePeriod;
        left -= step;
    }
    AddSway(m, start, start + fallSamples + brakeSamples, s.vibration, seed);

    MotionTruth& tr = m.truth;
    tr.maxSpeed = peak;
    tr.maxAcceleration = g;
    tr.maxDeceleration = decel;
    tr.avgAcceleration = g;
    tr.avgDeceleration = decel;
    tr.accelerationTime = fall;
    tr.decelerationTime = brake;
    // With gravity 9.81, a fall of 0.5 s and deceleration 9.81, the peak is 4.905, and falling and
    // braking each cover 1.22625. The given fall time is used here, not the one rounded to
    // samples.
    tr.distanceToMaxSpeed = g * fall * fall / 2.0;
    tr.distanceAfterMaxSpeed = peak * peak / (2.0 * decel);
    tr.distance = tr.distanceToMaxSpeed + tr.distanceAfterMaxSpeed;
    tr.moveStart = start;
    tr.moveEnd = start + fallSamples + brakeSamples;
    return m;
}

MotionTrace MakeSine(const SineScenario& s) {
    MotionTrace m;
    Resize(m, SamplesFor(s.seconds));
    for (std::size_t k = 0; k < m.size(); ++k) {
        const double t = static_cast<double>(k) * kSamplePeriod;
        m.z[k] = s.amplitude * std::sin(kTwoPi * s.frequency * t);
    }
    m.truth.maxAcceleration = s.amplitude;
    m.truth.maxDeceleration = s.amplitude;
    m.truth.moveEnd = static_cast<int>(m.size());
    return m;
}

CountSample ToCount(double z, double x, double y, const CountsModel& model, NoiseSource& rng) {
    auto convert = [&](double rest, double accel, double perG, double maxCount) {
        const double value = rest + accel / model.gravity * perG + rng.Triangular(model.noise);
        // Limited before the cast, because converting a double outside the range of uint16_t is
        // undefined. On x, -3 becomes 0 and 5000 becomes 4095, the most that three hex digits
        // hold.
        return static_cast<std::uint16_t>(std::clamp(std::round(value), 0.0, maxCount));
    };
    CountSample c;
    c.z = convert(model.restZ, z, model.countsPerGZ, 65535.0);
    c.x = convert(model.restX, x, model.countsPerGX, 4095.0);
    c.y = convert(model.restY, y, model.countsPerGY, 4095.0);
    return c;
}

std::vector<CountSample> ToCounts(const MotionTrace& trace, const CountsModel& model) {
    // Same seed and draw order as a CollectorSim stream, so both give equal counts frame by frame
    // until a stall skips some.
    NoiseSource rng(model.seed);
    std::vector<CountSample> out(trace.size());
    for (std::size_t k = 0; k < trace.size(); ++k)
        out[k] = ToCount(trace.z[k], trace.x[k], trace.y[k], model, rng);
    return out;
}

}  // namespace tarvo::sim
