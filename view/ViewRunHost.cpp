#include "view/ViewRunHost.h"

#include <string>

#include "document/Gbk.h"
#include "platform/ControlIds.h"
#include "view/TarvoView.h"

namespace tarvo {

namespace {

constexpr const char* kCaptionStart = "开始";
constexpr const char* kCaptionStop = "结束";

// Where the final drawing of a finished run starts the derived curves.
constexpr int kFinalAnchor = 101;

}  // namespace

RunContext CTarvoView::MakeRunContext() {
    CTarvoDoc& doc = *GetDocument();
    return RunContext{m_comm,
                      Clock(),
                      m_runHost,
                      doc,
                      doc.m_workData,
                      *this,
                      *this,
                      *this,
                      *this,
                      m_nViewStart,
                      m_fDt,
                      m_nTestMode,
                      {m_fCoefZ, m_fCoefX, m_fCoefY},
                      {m_dZeroZ, m_dZeroX, m_dZeroY, m_bPrepared},
                      {m_bRecording, m_bContinueRun}};
}

bool CViewRunHost::ConnectCollector() {
    return m_view.ConnectCollector(m_view.m_nComPort);
}

bool CViewRunHost::TakeKeyPress(int& key) {
    return m_view.Form().TakeKeyPress(key);
}

void CViewRunHost::ShowMessage(const std::string& text) {
    m_view.Form().MessageBox(text, MsgType::Ok);
}

void CViewRunHost::ClearResults() {
    m_view.UpdateResultPanel(CTarvoView::kPanelClear);
}

void CViewRunHost::ShowRecordSlot(int record) {
    m_view.m_nRecord = record;
    m_view.GetDocument()->m_nCurRecord = record;
    m_view.Form().SetControlText(ids::kEditRecord, std::to_string(record));
    m_view.OnChangeRecord();  // ignored while a run is starting
}

void CViewRunHost::ShowRunning(bool running) {
    m_view.Form().SetControlText(ids::kButtonStartStop, running ? kCaptionStop : kCaptionStart);
}

void CViewRunHost::ResetCurveEnds() {
    for (int k = 0; k < 4; ++k) m_view.m_nLastX[k] = m_view.m_nLastY[k] = 0;
}

void CViewRunHost::PrepareLiveDrawing(int mode) {
    CTarvoView& v = m_view;
    ResetCurveEnds();
    if (mode == kModeRide || mode == kModeFall) {
        if (mode == kModeRide) {
            v.m_fPxPerCount[0] = v.m_nRowScale[0] * v.m_fScaleAccZ;
        } else {
            v.m_fPxPerCount[0] = v.m_nRowScale[0] * v.m_fScaleVibZ;
        }
        v.m_fPxPerCount[1] = v.m_nRowScale[1] * v.m_fScaleVibX;
        v.m_fPxPerCount[2] = v.m_nRowScale[2] * v.m_fScaleVibY;
    } else {
        for (int k = 0; k < 3; ++k) v.m_fPxPerCount[k] = static_cast<float>(v.m_nRowScale[k]);
        if (IDrawContext* dc = v.Form().GetGraphContext()) dc->SelectPen(v.m_penBlue);
    }
}

void CViewRunHost::DrawLiveCurves(int anchor, int first, int last, int detail) {
    if (IDrawContext* dc = m_view.Form().GetGraphContext())
        m_view.ShowRecordCurves(*dc, anchor, first, last, detail);
}

void CViewRunHost::BeginSweep() {
    m_view.Form().InvalidateRect(m_view.m_rcGraph, true);
    m_view.Form().UpdateWindow();
    m_view.m_bStripActive = true;
}

bool CViewRunHost::SweepActive() const {
    return m_view.m_bStripActive;
}

void CViewRunHost::BeforeFinalAnalysis() {
    CTarvoView& v = m_view;
    v.Form().InvalidateRect(v.m_rcGraph, true);
    const CTestData& work = v.GetDocument()->m_workData;
    v.m_nTestMode = work.m_nTestMode;
    ResetCurveEnds();
    if (!IsMeteringMode(work.m_nTestMode)) v.UpdateResultPanel(CTarvoView::kPanelClear);
    v.m_nRecalcPending = 1;
}

void CViewRunHost::AfterFinalAnalysis() {
    CTarvoView& v = m_view;
    v.m_nRecalcPending = 0;
    ResetCurveEnds();
    if (IDrawContext* dc = v.Form().GetGraphContext()) {
        v.ShowRecordCurves(*dc, kFinalAnchor, 0, static_cast<int>(v.m_fAccZ[0]), 1);
    }
}

void CViewRunHost::TakeRecordTexts(CTestData& record) {
    IFormControls& form = m_view.Form();
    record.m_strTestMass = Utf8ToGbkLossy(form.GetControlText(ids::kEditTestMass));
    record.m_strTestDate = Utf8ToGbkLossy(form.GetControlText(ids::kEditTestDate));
    record.m_strStartFloor = Utf8ToGbkLossy(form.GetControlText(ids::kEditStartFloor));
    record.m_strTargetFloor = Utf8ToGbkLossy(form.GetControlText(ids::kEditTargetFloor));
}

void CViewRunHost::ShowStoredRun(int record, int count) {
    m_view.m_nRecord = record;
    m_view.GetDocument()->m_nCurRecord = record;
    m_view.Form().SetSpinRange(ids::kSpinRecord, 1, count + 1);
}

void CViewRunHost::Repaint() {
    m_view.Form().InvalidateRect(m_view.m_rcGraph, true);
    m_view.Form().UpdateWindow();
}

}  // namespace tarvo
