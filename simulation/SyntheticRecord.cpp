/*
 * Stores simulated counts in a record as deviations from their rest level. StoreTrace converts a
 * trace with the default counts model, passes it to StoreCounts, then adds gravity and scale. The
 * first frames should be at rest, since motion in them would shift every stored sample.
 */
#include "simulation/SyntheticRecord.h"

#include <algorithm>

namespace tarvo::sim {

int StoreCounts(CTestData& record, const std::vector<CountSample>& counts, int mode, int maxSamples) {
    const int n = std::min({static_cast<int>(counts.size()), maxSamples, kMaxSamples});
    // The preparation measures the zero levels over 400 frames at rest.
    const int restFrames = std::min(400, n);
    double zero[3] = {};
    for (int k = 0; k < restFrames; ++k) {
        zero[0] += counts[static_cast<std::size_t>(k)].z;
        zero[1] += counts[static_cast<std::size_t>(k)].x;
        zero[2] += counts[static_cast<std::size_t>(k)].y;
    }
    // With no samples the levels are 0 instead of a division by zero.
    for (double& z : zero) z = restFrames > 0 ? z / restFrames : 0.0;

    // Element 0 holds the sample count, so the samples themselves run from 1 to n.
    record.m_dSampleZ[0] = record.m_dSampleX[0] = record.m_dSampleY[0] = n;
    for (int i = 1; i <= n; ++i) {
        const CountSample& c = counts[static_cast<std::size_t>(i - 1)];
        record.m_dSampleZ[static_cast<std::size_t>(i)] = c.z - zero[0];
        record.m_dSampleX[static_cast<std::size_t>(i)] = c.x - zero[1];
        record.m_dSampleY[static_cast<std::size_t>(i)] = c.y - zero[2];
    }
    record.m_nTestMode = mode;
    return n;
}

int StoreTrace(CTestData& record, const MotionTrace& trace, int mode, int maxSamples) {
    const int n = StoreCounts(record, ToCounts(trace, CountsModel{}), mode, maxSamples);
    record.m_fGravity = 9.81f;
    record.m_nFullScaleZ = record.m_nFullScaleX = record.m_nFullScaleY = kNominalCountsPerG;
    return n;
}

}  // namespace tarvo::sim
