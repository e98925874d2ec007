// Scale factors that turn raw counts into physical values, per test mode.
#include "view/TarvoView.h"

namespace tarvo {

void CTarvoView::SetScaleFactors(int mode, float coefZ, float coefX, float coefY, float gravity,
                                 int fullScaleZ, int fullScaleX, int fullScaleY) {
    if (mode == 1) {
        m_fScaleAccZ = coefZ * gravity / fullScaleZ;        // m/s^2 per count
        m_fScaleVibZ = coefZ * gravity * 100 / fullScaleZ;  // cm/s^2 per count
        m_fScaleVibX = coefX * gravity * 100 / fullScaleX;
        m_fScaleVibY = coefY * gravity * 100 / fullScaleY;
    } else if (mode == 2) {
        m_fScaleAccZ = coefZ * gravity / fullScaleZ;
        m_fScaleVibZ = coefZ / fullScaleZ;  // g per count
        m_fScaleVibX = coefX / fullScaleX;
        m_fScaleVibY = coefY / fullScaleY;
    } else {
        // Metering leaves the acceleration factor as it was.
        m_fScaleVibZ = coefZ / fullScaleZ;
        m_fScaleVibX = coefX / fullScaleX;
        m_fScaleVibY = coefY / fullScaleY;
    }
}

void CTarvoView::SetScaleFactorsForRecord(const CTestData& record, int mode) {
    // A stored record is analysed with the calibration it was recorded with.
    // A new document's placeholder carries no counts per g; it then counts as
    // 4096, the value a freshly started program uses.
    auto countsPerG = [](int n) { return n > 0 ? n : 4096; };
    SetScaleFactors(mode, record.m_fCoefZ, record.m_fCoefX, record.m_fCoefY, record.m_fGravity,
                    countsPerG(record.m_nFullScaleZ), countsPerG(record.m_nFullScaleX),
                    countsPerG(record.m_nFullScaleY));
}

}  // namespace tarvo
