/*
 * Connects the acquisition session to the form view: the session's calls arrive here and become
 * changes to the view's members, form controls and graph. MakeRunWorkspace lends the run the
 * view's own data, while the other methods report its progress. The analysis at the end of a run
 * is bracketed by BeforeFinalAnalysis and AfterFinalAnalysis, which share the view's
 * m_nRecalcPending flag. Live and final curves both go through ShowRecordCurves.
 */
#include "view/ViewRunHost.h"

#include <string>

#include "document/Gbk.h"
#include "platform/ControlIds.h"
#include "platform/Messages.h"
#include "view/FormatFigure.h"
#include "view/TarvoView.h"

namespace tarvo {

namespace {

// Where the final drawing of a finished run starts the derived curves.
constexpr int kFinalAnchor = 101;

}  // namespace

// The initialisers are matched by position, and the view itself stands for four of them, so a
// reordering of RunWorkspace has to be followed here. The pixel pair is the graph's width and the
// pixels per sample.
RunWorkspace CTarvoView::MakeRunWorkspace() {
    CTarvoDoc& doc = *GetDocument();
    return RunWorkspace{doc,
                        doc.m_workData,
                        *this,
                        *this,
                        *this,
                        *this,
                        m_nViewStart,
                        m_fDt,
                        {m_rcGraph.right - m_rcGraph.left, m_fPxPerSample},
                        m_nTestMode,
                        {m_fCoefZ, m_fCoefX, m_fCoefY},
                        {m_dZeroZ, m_dZeroX, m_dZeroY, m_bPrepared},
                        {m_bRecording, m_bContinueRun}};
}

RunWorkspace CViewRunHost::Workspace() {
    return m_view.MakeRunWorkspace();
}

// Member and port file are changed together, so the next start reads back the port in use now.
void CViewRunHost::RememberPort(int port) {
    m_view.m_nComPort = port;
    m_view.WritePortFile(port);
}

void CViewRunHost::RunEnded(const CRecordRun& run) {
    m_view.m_bStarting = false;
    // A ride stored before the car stopped shows "—" where nothing was
    // measured; why is said once, here.
    const RunEnd end = run.End();
    // A normal finish and a run that never connected stay silent.
    if (end != RunEnd::Finished && end != RunEnd::NotConnected &&
        RideEndedEarly(m_view.GetDocument()->m_workData))
        m_view.Form().MessageBox(Text(Msg::RunEndedEarly), MsgType::Ok);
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
    m_view.Form().SetControlText(ids::kButtonStartStop, Text(running ? Msg::CaptionStop : Msg::CaptionStart));
}

// Forgets where the four curves last stopped, so that new drawing does not continue from the end
// of an earlier one.
void CViewRunHost::ResetCurveEnds() {
    for (int k = 0; k < 4; ++k) m_view.m_nLastX[k] = m_view.m_nLastY[k] = 0;
}

// Sets the pixels per raw count for the live curves: the row scale times the mode's scale factor,
// so 40 and 0.01 would give 0.4 pixels per count. Ride and fall differ only in the first curve,
// which takes the acceleration or the vibration factor. In other modes the row scale is used
// alone.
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

// Without a graph context the whole call is skipped, the analysis and figure steps of
// ShowRecordCurves included.
void CViewRunHost::DrawLiveCurves(int anchor, int first, int last, int detail) {
    if (IDrawContext* dc = m_view.Form().GetGraphContext())
        m_view.ShowRecordCurves(*dc, anchor, first, last, detail);
}

void CViewRunHost::BeginSweep() {
    m_view.Form().InvalidateRect(m_view.m_rcGraph, true);
    m_view.Form().UpdateWindow();
}

void CViewRunHost::SweepEnded() {
    m_view.m_nLastX[0] = 0;
    m_view.UpdateResultPanel(CTarvoView::kPanelFill);
}

// Makes the same preparations as CTarvoView::AnalyseRecordAsRun. The panel is left alone for a
// metering record, since SweepEnded has filled it with figures.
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
        // Element 0 of m_fAccZ serves as the end of the range, not as a sample: 5000 there draws
        // samples 0 to 4999. Detail 1 adds the derived curves, markers and result panel.
        v.ShowRecordCurves(*dc, kFinalAnchor, 0, static_cast<int>(v.m_fAccZ[0]), 1);
    }
}

// Reads the controls themselves, because UpdateData only moves members to controls. The form's
// UTF-8 becomes the record's GBK, and characters GBK cannot hold are not preserved.
std::optional<RecordTexts> CViewRunHost::TextsForRecord() {
    IFormControls& form = m_view.Form();
    RecordTexts texts;
    texts.testMass = Utf8ToGbkLossy(form.GetControlText(ids::kEditTestMass));
    texts.testDate = Utf8ToGbkLossy(form.GetControlText(ids::kEditTestDate));
    texts.startFloor = Utf8ToGbkLossy(form.GetControlText(ids::kEditStartFloor));
    texts.targetFloor = Utf8ToGbkLossy(form.GetControlText(ids::kEditTargetFloor));
    return texts;
}

// The range ends one past the stored records to keep the empty slot reachable: 12 records give 1
// to 13. Unlike ShowRecordSlot, this does not reload the record.
void CViewRunHost::ShowStoredRun(int record, int count) {
    m_view.m_nRecord = record;
    m_view.GetDocument()->m_nCurRecord = record;
    m_view.Form().SetSpinRange(ids::kSpinRecord, 1, count + 1);
}

// UpdateWindow has the invalidated graph painted now instead of when the event loop next gets to
// it.
void CViewRunHost::Repaint() {
    m_view.Form().InvalidateRect(m_view.m_rcGraph, true);
    m_view.Form().UpdateWindow();
}

}  // namespace tarvo
