#include "simulation/StandardScenarios.h"

#include <algorithm>
#include <cmath>

#include "simulation/SyntheticRecord.h"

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
    for (std::size_t i = 1; i < n; ++i) {
        k.velocity[i] = k.velocity[i - 1] + 0.5 * (trace.z[i - 1] + trace.z[i]) * kSamplePeriod;
        k.position[i] = k.position[i - 1] + 0.5 * (k.velocity[i - 1] + k.velocity[i]) * kSamplePeriod;
    }
    return k;
}

}  // namespace tarvo::sim
