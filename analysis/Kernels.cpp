// The kernel step of the view's start-up: the sinc rows that interpolate the
// metering signal, the three FIR low-pass kernels, the result panel layout
// and the parameters shown on the form.
#include <cmath>

#include "view/TarvoView.h"

namespace tarvo {

void CTarvoView::MakeLowPassKernel(int kernel, int cutoffHz) {
    if (kernel < 0 || kernel > 2) return;
    const int taps = m_nFirTaps < 1 || m_nFirTaps > kFirTaps ? kFirTaps : m_nFirTaps;
    // The cut-off as a fraction of the 800 Hz sample rate.
    const float fc = static_cast<float>(cutoffHz / 800.0);
    const int mid = (taps - 1) / 2;
    for (int t = 0; t < taps; ++t) {
        if (fc == 0.0f) {
            m_fFir[kernel][t] = t == mid ? 1.0f : 0.0f;
            continue;
        }
        double ideal;
        if (t == mid)
            ideal = 2 * fc;
        else
            ideal = std::sin(static_cast<double>(2 * m_fPi * (t - mid) * fc)) / ((t - mid) * m_fPi);
        // Hamming window; with a single tap the window is 1.
        const double window =
            taps > 1 ? 0.54 - 0.46 * std::cos(static_cast<double>(2 * m_fPi * t / (taps - 1))) : 1.0;
        // Deliberately not normalised to unit gain: the trend and the
        // acceleration carry the kernel's own DC gain.
        m_fFir[kernel][t] = static_cast<float>(ideal * window);
    }
}

void CTarvoView::BuildKernels() {
    // Row r holds the values at fraction r/10 between samples; x is never 0
    // because r/10 is never a whole number.
    const float pi = 3.1415927f;
    for (int r = 1; r <= 9; ++r) {
        for (int j = -25; j <= 25; ++j) {
            const double x = pi * (r / 10.0 - j);
            m_fSinc[r][j + 25] = static_cast<float>(std::sin(x) / x);
        }
    }
    MakeLowPassKernel(0, 20);
    MakeLowPassKernel(1, 80);
    MakeLowPassKernel(2, 80);

    UpdateResultPanel(0);

    const CTestData& work = GetDocument()->m_workData;
    m_nRecord = GetDocument()->m_nCurRecord;
    m_strStartFloor = work.m_strStartFloor;
    m_strTargetFloor = work.m_strTargetFloor;
    m_fGravity = work.m_fGravity;
    m_fCoefZ = work.m_fCoefZ;
    m_fCoefX = work.m_fCoefX;
    m_fCoefY = work.m_fCoefY;
    m_strTestDate = work.m_strTestDate;
    m_strTestMass = work.m_strTestMass;
    m_strFilterZ = "10";
    m_strFilterXYZ = "ISO";

    Form().InvalidateRect(m_rcGraph, true);
    UpdateData();
    Form().UpdateWindow();
}

}  // namespace tarvo
