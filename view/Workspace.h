#pragma once
// The measurement workspace: everything the view carries beside its controls.
// The analysis data (kernels, scale factors, phases, derived arrays; see
// analysis/AnalysisTypes.h), the parameters bound to the form's edits and the
// run and display state. The object is large (about 10 MB): allocate it on
// the heap.
#include <string>

#include "analysis/AnalysisTypes.h"
#include "document/TestData.h"
#include "document/TestMode.h"
#include "platform/DrawContext.h"
#include "platform/Geometry.h"

namespace tarvo {

class CWorkspace : public FilterKernels, public ScaleFactors, public Phases, public AnalysisCurves {
public:
    // Every derived array starts zeroed.
    CWorkspace();

    // ---- calibration and analysis parameters ----------------------------
    float m_fPi = 0.0f;
    float m_fDt = kSamplePeriod;
    double m_dZeroZ = 4096.0, m_dZeroX = 0.0, m_dZeroY = 0.0;
    int m_nTestMode = kModeRide;
    int m_nViewStart = 0;

    // Kernels, calibration and sample period as the analysis functions take them.
    AnalysisSetup Setup() const { return {*this, *this, m_fDt}; }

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
