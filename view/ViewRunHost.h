#pragma once
// The view as the front end of its acquisition session: the engines in
// acquisition/ call it where a run needs the form or the drawing, and the
// session where the port found by a search is to be remembered.
#include "acquisition/AcquisitionSession.h"

namespace tarvo {

class CTarvoView;

class CViewRunHost final : public CAcquisitionSession::IFrontEnd {
public:
    explicit CViewRunHost(CTarvoView& view) : m_view(view) {}

    RunWorkspace Workspace() override;
    void RememberPort(int port) override;
    void RunEnded(const CRecordRun& run) override;
    bool TakeKeyPress(int& key) override;
    void ShowMessage(const std::string& text) override;
    void ClearResults() override;
    void ShowRecordSlot(int record) override;
    void ShowRunning(bool running) override;
    void PrepareLiveDrawing(int mode) override;
    void DrawLiveCurves(int anchor, int first, int last, int detail) override;
    void BeginSweep() override;
    void SweepEnded() override;
    void BeforeFinalAnalysis() override;
    void AfterFinalAnalysis() override;
    std::optional<RecordTexts> TextsForRecord() override;
    void ShowStoredRun(int record, int count) override;
    void Repaint() override;

private:
    void ResetCurveEnds();

    CTarvoView& m_view;
};

}  // namespace tarvo
