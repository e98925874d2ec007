// Start-up of the view and the exchange of the edit-bound members with the
// form's controls.
#include <cstdio>

#include "document/ShownText.h"
#include "platform/ControlIds.h"
#include "platform/NumberText.h"
#include "view/TarvoView.h"

namespace tarvo {

namespace {

// A float as the form shows it: the shortest of six significant digits
// (1.0 shows as "1", 9.8 as "9.8").
std::string FloatText(float v) {
    return GeneralText(static_cast<double>(v), 6);
}

}  // namespace

void CTarvoView::UpdateData() {
    IFormControls& form = Form();
    form.SetControlText(ids::kEditRecord, std::to_string(m_nRecord));
    form.SetControlText(ids::kEditStartFloor, GbkToUtf8Shown(m_strStartFloor));
    form.SetControlText(ids::kEditTargetFloor, GbkToUtf8Shown(m_strTargetFloor));
    form.SetControlText(ids::kEditGravity, FloatText(m_fGravity));
    form.SetControlText(ids::kEditCoefZ, FloatText(m_fCoefZ));
    form.SetControlText(ids::kEditCoefX, FloatText(m_fCoefX));
    form.SetControlText(ids::kEditCoefY, FloatText(m_fCoefY));
    form.SetControlText(ids::kEditTestDate, GbkToUtf8Shown(m_strTestDate));
    form.SetControlText(ids::kEditFilterZ, GbkToUtf8Shown(m_strFilterZ));
    form.SetControlText(ids::kEditFilterXYZ, GbkToUtf8Shown(m_strFilterXYZ));
    form.SetControlText(ids::kEditTestMass, GbkToUtf8Shown(m_strTestMass));
}

void CTarvoView::OnInitialUpdate() {
    CTarvoDoc* pDoc = GetDocument();
    // Resizing the frame to the form is the window's business.
    CaptureGraphLayout();
    Form().SetSpinRange(ids::kSpinRecord, 1, pDoc->m_nRecordCount + 1);
    m_bStarting = false;
    m_nRecord = 1;
    pDoc->m_nCurRecord = 1;

    BuildKernels();
    UpdateData();

    CTestData& work = pDoc->m_workData;
    TakeRecordTexts(work);
    m_nTestMode = work.m_nTestMode;
    m_fCoefZ = work.m_fCoefZ;
    m_fCoefX = work.m_fCoefX;
    m_fCoefY = work.m_fCoefY;

    work.m_nFullScaleZ = work.m_nFullScaleX = work.m_nFullScaleY = kNominalCountsPerG;
    SetScaleFactors(kModeRide, m_fCoefZ, m_fCoefX, m_fCoefY, work.m_fGravity, work.m_nFullScaleZ,
                    work.m_nFullScaleX, work.m_nFullScaleY);

    OnChangeRecord();
}

}  // namespace tarvo
