#pragma once
// The measurement workspace: everything the view carries beside its controls.
// Derived sample arrays, calibration scale factors, filter kernels, phase
// indices, the parameters bound to the form's edits and the run and display
// state. Analysis, recording, display, result panel and printing all read and
// write these members directly; there is no other store for derived data.
//
// Every sample array has 80000 elements with the count in element 0 (stored
// in the element's own type) and samples in 1..count. The object is large
// (about 10 MB): allocate it on the heap.
#include <array>
#include <string>

#include "document/TestData.h"
#include "platform/DrawContext.h"
#include "platform/Geometry.h"

namespace tarvo {

using DoubleArray = std::array<double, kSampleCapacity>;
using FloatArray = std::array<float, kSampleCapacity>;

constexpr int kFirTaps = 101;
constexpr int kSincRows = 10;  // rows 1..9 are used; row 0 is unused
constexpr int kSincTaps = 51;  // taps j = -25..+25 at index j + 25

class CWorkspace {
public:
    CWorkspace();

    // ---- derived sample arrays ------------------------------------------
    DoubleArray m_dLowZ{}, m_dLowX{}, m_dLowY{};        // 20 Hz FIR output, counts
    DoubleArray m_dBandZ{}, m_dBandX{}, m_dBandY{};     // 80 Hz FIR output; [0] = filtered so far
    DoubleArray m_dTrendZ{}, m_dTrendX{}, m_dTrendY{};  // 80-sample moving mean, whole counts
    FloatArray m_fAccZ{};                               // m/s^2 (metering: g, 10x rate)
    FloatArray m_fSpeed{};                              // m/s
    FloatArray m_fAbsSpeed{};                           // scratch of the metrics
    FloatArray m_fVibZ{}, m_fVibX{}, m_fVibY{};         // cm/s^2
    FloatArray m_fPeakZ{}, m_fPeakX{}, m_fPeakY{};      // lists from element 0, no count

    // ---- calibration and analysis parameters ----------------------------
    int m_nFirTaps = kFirTaps;
    float m_fPi = 0.0f;
    float m_fDt = 0.00125f;
    float m_fFir[3][kFirTaps]{};
    float m_fSinc[kSincRows][kSincTaps]{};
    float m_fScaleAccZ = 0.0f;
    float m_fScaleVibZ = 0.0f, m_fScaleVibX = 0.0f, m_fScaleVibY = 0.0f;
    double m_dZeroZ = 4096.0, m_dZeroX = 0.0, m_dZeroY = 0.0;
    int m_nTestMode = 1;
    int m_nViewStart = 0;

    // ---- phase indices (written by the metrics) -------------------------
    int m_nMoveStart = 0;
    int m_nAccEnd = 0;
    int m_nAcc5 = 0, m_nAcc95 = 0;
    int m_nDecStart = 0;
    int m_nDecEnd = 0;
    int m_nDec95 = 0, m_nDec5 = 0;

    // ---- parameters bound to the form's edits (texts as GBK bytes) ------
    int m_nRecord = 1;
    std::string m_strTestMass;
    std::string m_strStartFloor;
    std::string m_strTargetFloor;
    std::string m_strTestDate;
    float m_fCoefZ = 0.0f, m_fCoefX = 0.0f, m_fCoefY = 0.0f;
    float m_fGravity = 0.0f;
    std::string m_strFilterZ;
    std::string m_strFilterXYZ;

    // ---- run and display state ------------------------------------------
    int m_nComPort = 0;
    std::string m_strSample;
    bool m_bRecording = false;
    bool m_bContinueRun = false;
    bool m_bStarting = false;
    bool m_bPrepared = false;
    int m_nRecalcPending = 0;
    bool m_bStripActive = false;

    Pen m_penBlue{PenStyle::Solid, 1, RGB(0, 0, 250)};
    Pen m_penBlack{PenStyle::Solid, 1, RGB(0, 0, 0)};
    Pen m_penRed{PenStyle::Solid, 1, RGB(250, 0, 0)};
    Pen m_penGreen{PenStyle::Solid, 1, RGB(0, 250, 0)};
    Pen m_penYellow{PenStyle::Solid, 1, RGB(240, 240, 0)};
    Brush m_brushGrid{BrushStyle::HatchCross, RGB(200, 200, 0)};

    Rect m_rcGraph{};
    Rect m_rcResults{};
    int m_nLastX[4]{};
    int m_nLastY[4]{};
    float m_fSecondsPerDiv = 0.0f;
    int m_nTimeScaleCode = 0;
    std::string m_strTimeScale;
    float m_fPxPerSample = 0.0f;
    int m_nRowScale[3]{};
    int m_nAccCurveScale = 0;
    int m_nSpeedScale = 0;
    float m_fPxPerCount[3]{};

    bool m_bPrinting = false;
    int m_nPrintWhat = 0;
    std::string m_strWndClass;
};

}  // namespace tarvo
