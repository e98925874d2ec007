// The view's analysis members: each runs the analysis function of the same
// name on the view's workspace and working record, and does the form's part
// (clearing the result panel) where the form expects it.
#include <algorithm>

#include "analysis/Calibration.h"
#include "analysis/Drift.h"
#include "analysis/Filter.h"
#include "analysis/Kernels.h"
#include "analysis/Metrics.h"
#include "analysis/RecordAnalysis.h"
#include "document/Gbk.h"
#include "view/TarvoView.h"

namespace tarvo {

void CTarvoView::SetScaleFactors(int mode, float coefZ, float coefX, float coefY, float gravity,
                                 int fullScaleZ, int fullScaleX, int fullScaleY) {
    tarvo::SetScaleFactors(*this, mode, coefZ, coefX, coefY, gravity, fullScaleZ, fullScaleX, fullScaleY);
}

void CTarvoView::SetScaleFactorsForRecord(const CTestData& record, int mode) {
    tarvo::SetScaleFactorsForRecord(*this, record, mode);
}

void CTarvoView::MakeLowPassKernel(int kernel, int cutoffHz) {
    tarvo::MakeLowPassKernel(*this, kernel, cutoffHz, m_fPi);
}

// The texts of a record that the form shows: test load, date and floors.
void CTarvoView::TakeRecordTexts(const CTestData& work) {
    m_strTestMass = work.m_strTestMass;
    m_strTestDate = work.m_strTestDate;
    m_strStartFloor = work.m_strStartFloor;
    m_strTargetFloor = work.m_strTargetFloor;
}

void CTarvoView::BuildKernels() {
    BuildFilterKernels(*this, m_fPi);

    UpdateResultPanel(kPanelLayout);

    const CTestData& work = GetDocument()->m_workData;
    m_nRecord = GetDocument()->m_nCurRecord;
    TakeRecordTexts(work);
    m_fGravity = work.m_fGravity;
    m_fCoefZ = work.m_fCoefZ;
    m_fCoefX = work.m_fCoefX;
    m_fCoefY = work.m_fCoefY;
    m_strFilterZ = "10";
    m_strFilterXYZ = "ISO";

    Form().InvalidateRect(m_rcGraph, true);
    UpdateData();
    Form().UpdateWindow();
}

void CTarvoView::FilterAndIntegrate(CTarvoDoc* pDoc, int count, int mode) {
    tarvo::FilterAndIntegrate(Setup(), pDoc->m_workData, count, mode, *this);
}

void CTarvoView::ComputeMetrics() {
    tarvo::ComputeMetrics(m_nTestMode, m_fDt, m_nViewStart, *this, *this, GetDocument()->m_workData);
}

void CTarvoView::CorrectDrift() {
    UpdateResultPanel(kPanelClear);
    tarvo::CorrectDrift(Setup(), m_nTestMode, m_nViewStart, GetDocument()->m_workData, *this, *this);
}

void CTarvoView::AnalyseRecordAsRun() {
    CTestData& work = GetDocument()->m_workData;
    m_nTestMode = work.m_nTestMode;
    // The whole acceleration array is cleared for the display, which may
    // read past the analysed count while it scrolls.
    std::fill(m_fAccZ.begin(), m_fAccZ.end(), 0.0f);
    for (int i = 0; i < 4; ++i) m_nLastX[i] = m_nLastY[i] = 0;
    if (!IsMeteringMode(work.m_nTestMode)) UpdateResultPanel(kPanelClear);
    m_nRecalcPending = 1;
    AnalyseAsRun(Setup(), work, *this, *this, m_nViewStart);
    m_nRecalcPending = 0;
}

}  // namespace tarvo
