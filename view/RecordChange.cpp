// Choosing a record on the form: load it into the working record, calibrate
// with the record's own calibration, filter, analyse and draw it.
#include <cerrno>
#include <cstdlib>

#include "analysis/Numeric.h"
#include "document/ShownText.h"
#include "platform/ControlIds.h"
#include "view/TarvoView.h"

namespace tarvo {

namespace {

// The edit's text as a signed integer; 0 when it holds no number (or one
// that does not fit an int), as the form toolkit reports it.
int EditInteger(const std::string& text) {
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || errno == ERANGE || v < -2147483647L - 1 || v > 2147483647L) return 0;
    return static_cast<int>(v);
}

}  // namespace

void CTarvoView::OnChangeRecord() {
    // The prepare command writes into edit 1015 while a run is starting.
    if (m_bStarting) return;
    CTarvoDoc* pDoc = GetDocument();
    UpdateResultPanel(kPanelClear);

    m_nRecord = EditInteger(Form().GetControlText(ids::kEditRecord));
    m_nViewStart = 0;
    m_nAccEnd = 0;
    m_nDecStart = 0;
    for (int i = 0; i < 4; ++i) m_nLastX[i] = m_nLastY[i] = 0;
    m_fSpeed[0] = 0;
    m_dBandZ[0] = 0;
    pDoc->m_nCurRecord = m_nRecord;

    Form().InvalidateRect(m_rcGraph, true);
    Form().UpdateWindow();

    if (m_nRecord < pDoc->m_nRecordCount + 1) {
        ShowStoredRecord();
    } else {
        // The empty slot is drawn as the next run will be: in the layout of
        // the mode in force, not in that of the record shown before.
        UpdateResultPanel(kPanelLayout);
    }

    // Looking at a record changes nothing worth saving: the modified mark
    // comes from recording, deleting and undoing only.
    pDoc->ClearWorkSamples();
}

void CTarvoView::ShowStoredRecord() {
    CTarvoDoc* pDoc = GetDocument();
    CTestData& work = pDoc->m_workData;
    pDoc->m_pCurRecord = pDoc->GetRecord(m_nRecord - 1);
    pDoc->LoadCurrentRecord();

    TakeRecordTexts(work);
    m_nTestMode = work.m_nTestMode;
    // The record is drawn in its own mode's layout (rows, captions, time
    // scale, legends), as the mode command lays it out; else it would keep
    // the rows and time scale of the record shown before.
    UpdateResultPanel(kPanelLayout);
    Form().SetControlText(ids::kEditTestMass, GbkToUtf8Shown(m_strTestMass));
    Form().SetControlText(ids::kEditTestDate, GbkToUtf8Shown(m_strTestDate));
    Form().SetControlText(ids::kEditStartFloor, GbkToUtf8Shown(m_strStartFloor));
    Form().SetControlText(ids::kEditTargetFloor, GbkToUtf8Shown(m_strTargetFloor));
    Form().SetControlText(ids::kEditFilterZ, "10");
    Form().SetControlText(ids::kEditFilterXYZ, "ISO");

    // The record is analysed with the calibration it was recorded with; the
    // form's coefficients stay those of the session (for the next run).
    const CTestData& calibration = pDoc->m_pCurRecord ? *pDoc->m_pCurRecord : work;
    const int n = SampleCount(work.m_dSampleZ[0]);
    IDrawContext* dc = Form().GetGraphContext();
    if (work.m_nTestMode == kModeRide) {
        m_nViewStart = 0;
        SetScaleFactorsForRecord(calibration, 1);
        m_fPxPerCount[0] = m_nRowScale[0] * m_fScaleAccZ;
        m_fPxPerCount[1] = m_nRowScale[1] * m_fScaleVibX;
        m_fPxPerCount[2] = m_nRowScale[2] * m_fScaleVibY;
        FilterAndIntegrate(pDoc, n, 1);
        // The stored ride figures are shown as they are, not recomputed; but
        // the phase markers are this record's, not those of the record
        // analysed before it.
        float stored[CTestData::kFigureCount];
        for (int i = 0; i < CTestData::kFigureCount; ++i) stored[i] = work.Figure(i);
        work.m_fMaxSpeed = 0;
        ComputeMetrics();
        for (int i = 0; i < CTestData::kFigureCount; ++i) work.Figure(i) = stored[i];
        if (dc) {
            dc->SelectPen(m_penBlue);
            ShowRecordCurves(*dc, 101, 1, BoundedCount(m_fAccZ[0]), 1);
        }
    } else if (work.m_nTestMode == kModeFall) {
        m_nViewStart = 0;
        m_nAccCurveScale = 8;
        SetScaleFactorsForRecord(calibration, 2);
        m_fPxPerCount[0] = m_nRowScale[0] * m_fScaleVibZ;
        m_fPxPerCount[1] = m_nRowScale[1] * m_fScaleVibX;
        m_fPxPerCount[2] = m_nRowScale[2] * m_fScaleVibY;
        FilterAndIntegrate(pDoc, n, 2);
        ComputeMetrics();
        CorrectDrift();
        if (dc) {
            dc->SelectPen(m_penBlue);
            ShowRecordCurves(*dc, 101, 1, BoundedCount(m_fAccZ[0]), 2);
        }
    } else {
        // Metering records are drawn by the strip chart from sample 1500.
        m_nViewStart = 1500;
    }
}

}  // namespace tarvo
