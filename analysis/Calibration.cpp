#include "analysis/Calibration.h"

namespace tarvo {

void SetScaleFactors(ScaleFactors& s, int mode, float coefZ, float coefX, float coefY, float gravity,
                     int fullScaleZ, int fullScaleX, int fullScaleY) {
    if (mode == kModeRide) {
        s.m_fScaleAccZ = coefZ * gravity / fullScaleZ;        // m/s^2 per count
        s.m_fScaleVibZ = coefZ * gravity * 100 / fullScaleZ;  // cm/s^2 per count
        s.m_fScaleVibX = coefX * gravity * 100 / fullScaleX;
        s.m_fScaleVibY = coefY * gravity * 100 / fullScaleY;
    } else if (mode == kModeFall) {
        s.m_fScaleAccZ = coefZ * gravity / fullScaleZ;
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

void SetScaleFactorsForRecord(ScaleFactors& s, const CTestData& record, int mode) {
    // A new document's placeholder carries no counts per g; it then counts as
    // 4096, the value a freshly started program uses.
    auto countsPerG = [](int n) { return n > 0 ? n : 4096; };
    SetScaleFactors(s, mode, record.m_fCoefZ, record.m_fCoefX, record.m_fCoefY, record.m_fGravity,
                    countsPerG(record.m_nFullScaleZ), countsPerG(record.m_nFullScaleX),
                    countsPerG(record.m_nFullScaleY));
}

}  // namespace tarvo
