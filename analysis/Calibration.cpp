/*
 * Computes the per-count factors that FilterAndIntegrate multiplies its filtered counts by, so
 * they must be set for the same mode before it runs.
 */
#include "analysis/Calibration.h"

namespace tarvo {

// The full scales divide unchecked, so callers must pass nonzero values; any mode but ride and
// fall takes the metering branch.
void SetScaleFactors(ScaleFactors& s, int mode, float coefZ, float coefX, float coefY, float gravity,
                     int fullScaleZ, int fullScaleX, int fullScaleY) {
    if (mode == kModeRide) {
        s.m_fScaleAccZ = AccelerationPerCount(coefZ, gravity, static_cast<float>(fullScaleZ));
        // With coefficient 1, gravity 9.8 and 1000 counts per g this gives 0.98.
        s.m_fScaleVibZ = coefZ * gravity * 100 / fullScaleZ;  // cm/s^2 per count
        s.m_fScaleVibX = coefX * gravity * 100 / fullScaleX;
        s.m_fScaleVibY = coefY * gravity * 100 / fullScaleY;
    } else if (mode == kModeFall) {
        s.m_fScaleAccZ = AccelerationPerCount(coefZ, gravity, static_cast<float>(fullScaleZ));
        // Gravity stays out, which keeps the result in g.
        s.m_fScaleVibZ = coefZ / fullScaleZ;  // g per count
        s.m_fScaleVibX = coefX / fullScaleX;
        s.m_fScaleVibY = coefY / fullScaleY;
    } else {
        // Metering leaves the acceleration factor as it was.
        s.m_fScaleVibZ = coefZ / fullScaleZ;
        s.m_fScaleVibX = coefX / fullScaleX;
        s.m_fScaleVibY = coefY / fullScaleY;
    }
}

// The mode comes from the caller, not from the record's own m_nTestMode; zero or negative stored
// counts become the nominal value, so no divisor is zero.
void SetScaleFactorsForRecord(ScaleFactors& s, const CTestData& record, int mode) {
    SetScaleFactors(s, mode, record.m_fCoefZ, record.m_fCoefX, record.m_fCoefY, record.m_fGravity,
                    CountsPerGOrNominal(record.m_nFullScaleZ), CountsPerGOrNominal(record.m_nFullScaleX),
                    CountsPerGOrNominal(record.m_nFullScaleY));
}

}  // namespace tarvo
