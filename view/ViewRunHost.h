#pragma once
// The view's part of the preparation and the recording run: the engines in
// acquisition/ call it where a run needs the form, the drawing or the
// collector search of the view.
#include "acquisition/RunContext.h"

namespace tarvo {

class CTarvoView;

class CViewRunHost final : public IRunHost {
public:
    explicit CViewRunHost(CTarvoView& view) : m_view(view) {}

    bool ConnectCollector() override;
    bool TakeKeyPress(int& key) override;
    void ShowMessage(const std::string& text) override;
    void ClearResults() override;
    void ShowRecordSlot(int record) override;
    void ShowRunning(bool running) override;
    void PrepareLiveDrawing(int mode) override;
    void DrawLiveCurves(int anchor, int first, int last, int detail) override;
    void BeginSweep() override;
    bool SweepActive() const override;
    void BeforeFinalAnalysis() override;
    void AfterFinalAnalysis() override;
    void TakeRecordTexts(CTestData& record) override;
    void ShowStoredRun(int record, int count) override;
    void Repaint() override;

private:
    void ResetCurveEnds();

    CTarvoView& m_view;
};

}  // namespace tarvo
