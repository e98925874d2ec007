#include "view/compare/ClassicCurves.h"

#include <memory>

#include "analysis/Numeric.h"
#include "document/TarvoDoc.h"
#include "platform/FormControls.h"
#include "view/TarvoView.h"

namespace tarvo {
namespace {

// Nobody sees this analysis: texts and messages go nowhere.
class SilentForm : public IFormControls {
public:
    void SetControlText(int, const std::string&) override {}
    std::string GetControlText(int) const override { return {}; }
    void SetSpinRange(int, int, int) override {}
    Rect ControlRect(int) const override { return {}; }
    void InvalidateRect(const Rect&, bool) override {}
    void UpdateWindow() override {}
    MsgAnswer MessageBox(const std::string&, MsgType) override { return MsgAnswer::Ok; }
    IDrawContext* GetGraphContext() override { return nullptr; }
    bool TakeKeyPress(int&) override { return false; }
};

}  // namespace

bool ClassicRunCurves(const CTestData& record, RunCurves& out, std::string& message) {
    auto doc = std::make_unique<CTarvoDoc>();
    SilentForm form;
    auto view = std::make_unique<CTarvoView>(*doc, form);
    view->BuildKernels();
    doc->m_pCurRecord = const_cast<CTestData*>(&record);  // only read: LoadCurrentRecord copies it
    doc->LoadCurrentRecord();
    doc->m_pCurRecord = nullptr;
    view->SetScaleFactorsForRecord(record, record.m_nTestMode);
    view->AnalyseRecordAsRun();

    const int derived = BoundedCount(view->m_fAccZ[0]);
    if (derived < 2) {
        message = "too short to filter (" + std::to_string(SampleCount(record.m_dSampleZ[0])) + " samples)";
        return false;
    }
    const bool ride = record.m_nTestMode == 1;
    const int half = view->m_nFirTaps / 2;
    const double dt = view->m_fDt;
    out.dt = dt;
    out.time.resize(derived);
    out.speed.resize(derived);
    out.acc.resize(derived);
    if (ride) {
        out.vibZ.resize(derived);
        out.vibX.resize(derived);
        out.vibY.resize(derived);
    }
    // Derived sample j is centred on raw sample j + half, which lies at
    // (j + half - 1) x dt from the first raw sample.
    for (int k = 0; k < derived; ++k) {
        const int j = k + 1;
        out.time[k] = (k + half) * dt;
        out.speed[k] = view->m_fSpeed[j];
        out.acc[k] = view->m_fAccZ[j];
        if (ride) {
            out.vibZ[k] = view->m_fVibZ[j] / 100.0;  // cm/s^2 -> m/s^2
            out.vibX[k] = view->m_fVibX[j] / 100.0;
            out.vibY[k] = view->m_fVibY[j] / 100.0;
        }
    }
    return true;
}

}  // namespace tarvo
