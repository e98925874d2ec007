#include "simulation/StandardScenarios.h"

#include <algorithm>
#include <cmath>

namespace tarvo::sim {

MotionTrace MakeRideWithVibration(const RideScenario& s, const VerticalVibration& z, std::uint64_t seed) {
    MotionTrace m = MakeRide(s, seed);
    constexpr double kTwoPi = 6.283185307179586;
    for (int k = m.truth.moveStart; k < m.truth.moveEnd && k < static_cast<int>(m.size()); ++k) {
        const double t = (k - m.truth.moveStart) * kSamplePeriod;
        m.z[static_cast<std::size_t>(k)] += z.amplitude * std::sin(kTwoPi * z.frequency * t);
    }
    return m;
}

int StoreTraceWith(CTestData& record, const MotionTrace& trace, int mode, const CountsModel& model,
                   int maxSamples) {
    const std::vector<CountSample> counts = ToCounts(trace, model);
    const int n = std::min({static_cast<int>(counts.size()), maxSamples, kMaxSamples});
    const int restFrames = std::min(400, n);
    double zero[3] = {};
    for (int k = 0; k < restFrames; ++k) {
        zero[0] += counts[static_cast<std::size_t>(k)].z;
        zero[1] += counts[static_cast<std::size_t>(k)].x;
        zero[2] += counts[static_cast<std::size_t>(k)].y;
    }
    for (double& z : zero) z = restFrames > 0 ? z / restFrames : 0.0;
    record.m_dSampleZ[0] = record.m_dSampleX[0] = record.m_dSampleY[0] = n;
    for (int i = 1; i <= n; ++i) {
        const CountSample& c = counts[static_cast<std::size_t>(i - 1)];
        record.m_dSampleZ[static_cast<std::size_t>(i)] = c.z - zero[0];
        record.m_dSampleX[static_cast<std::size_t>(i)] = c.x - zero[1];
        record.m_dSampleY[static_cast<std::size_t>(i)] = c.y - zero[2];
    }
    record.m_nTestMode = mode;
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
    for (std::size_t i = 1; i < n; ++i) {
        k.velocity[i] = k.velocity[i - 1] + 0.5 * (trace.z[i - 1] + trace.z[i]) * kSamplePeriod;
        k.position[i] = k.position[i - 1] + 0.5 * (k.velocity[i - 1] + k.velocity[i]) * kSamplePeriod;
    }
    return k;
}

}  // namespace tarvo::sim
