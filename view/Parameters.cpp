// The test parameters of the form's left-hand group: what the edits write into
// the working record, the sensor coefficient files, the test mode commands and
// the help message.
#include <string>

#include "document/Gbk.h"
#include "document/SensorFiles.h"
#include "platform/ControlIds.h"
#include "platform/Messages.h"
#include "view/TarvoView.h"

namespace tarvo {

namespace {

double ParseDecimal(const std::string& text) {
    return ParseDecimalText(text);
}

}  // namespace

std::string CTarvoView::TextAfterLastBlank(const std::string& text) {
    size_t blank = text.rfind(' ');
    return blank == std::string::npos ? text : text.substr(blank + 1);
}

std::string CTarvoView::CoefficientText(const std::string& text) {
    return (text + "00000").substr(0, 5);
}

// ---- the four texts -------------------------------------------------------

void CTarvoView::OnChangeTestMass() {
    GetDocument()->m_workData.m_strTestMass =
        TextAfterLastBlank(Utf8ToGbkLossy(Form().GetControlText(ids::kEditTestMass)));
}

void CTarvoView::OnChangeTestDate() {
    GetDocument()->m_workData.m_strTestDate =
        TextAfterLastBlank(Utf8ToGbkLossy(Form().GetControlText(ids::kEditTestDate)));
}

void CTarvoView::OnChangeStartFloor() {
    GetDocument()->m_workData.m_strStartFloor =
        TextAfterLastBlank(Utf8ToGbkLossy(Form().GetControlText(ids::kEditStartFloor)));
}

void CTarvoView::OnChangeTargetFloor() {
    GetDocument()->m_workData.m_strTargetFloor =
        TextAfterLastBlank(Utf8ToGbkLossy(Form().GetControlText(ids::kEditTargetFloor)));
}

// ---- sensor coefficients and gravity ----------------------------------------

namespace {

// The coefficient rule: the text after the last blank, padded to five
// characters, written over the start of the axis's file and then taken as
// the coefficient. A file that cannot be written leaves file and coefficient
// as they were.
void ApplyCoefficient(CTarvoView& view, int editId, const char* fileName, float& docCoef, float& viewCoef) {
    std::string five = CTarvoView::CoefficientText(
        CTarvoView::TextAfterLastBlank(Utf8ToGbkLossy(view.Form().GetControlText(editId))));
    if (int err = OverwriteSensorFileStart(fileName, five)) {
        view.Form().MessageBox(SensorFileMessage(err, fileName), MsgType::FileError);
        return;
    }
    float value = static_cast<float>(ParseDecimal(five));
    docCoef = value;
    viewCoef = value;
}

}  // namespace

void CTarvoView::OnChangeCoefZ() {
    ApplyCoefficient(*this, ids::kEditCoefZ, SensorFileName(SensorAxis::Z),
                     GetDocument()->m_workData.m_fCoefZ, m_fCoefZ);
}

void CTarvoView::OnChangeCoefX() {
    ApplyCoefficient(*this, ids::kEditCoefX, SensorFileName(SensorAxis::X),
                     GetDocument()->m_workData.m_fCoefX, m_fCoefX);
}

void CTarvoView::OnChangeCoefY() {
    ApplyCoefficient(*this, ids::kEditCoefY, SensorFileName(SensorAxis::Y),
                     GetDocument()->m_workData.m_fCoefY, m_fCoefY);
}

void CTarvoView::OnChangeGravity() {
    float value = static_cast<float>(ParseDecimal(Utf8ToGbkLossy(Form().GetControlText(ids::kEditGravity))));
    GetDocument()->m_workData.m_fGravity = value;
    m_fGravity = value;
}

// ---- test modes -------------------------------------------------------------
// The mode governs the next recording run and the panel's layout; the record
// shown keeps its own mode and curves.

void CTarvoView::OnTestModeRide() {
    m_nTestMode = kModeRide;
    UpdateResultPanel(kPanelClear);
    UpdateResultPanel(kPanelLayout);
}

void CTarvoView::OnTestModeFall() {
    m_nTestMode = kModeFall;
    UpdateResultPanel(kPanelClear);
    UpdateResultPanel(kPanelLayout);
}

void CTarvoView::OnTestModeMetering() {
    m_nTestMode = kModeMetering;
    UpdateResultPanel(kPanelClear);
    UpdateResultPanel(kPanelLayout);
}

void CTarvoView::OnUpdateTestModeRide() {
    Form().SetCommandChecked(ids::kCmdModeRide, m_nTestMode == kModeRide);
}
void CTarvoView::OnUpdateTestModeFall() {
    Form().SetCommandChecked(ids::kCmdModeFall, m_nTestMode == kModeFall);
}
void CTarvoView::OnUpdateTestModeMetering() {
    Form().SetCommandChecked(ids::kCmdModeMetering, m_nTestMode == kModeMetering);
}

// ---- other commands ---------------------------------------------------------

void CTarvoView::OnRecalculate() {
    OnChangeRecord();
}

// The basic-parameters button has no dialog behind it: it deliberately
// changes neither the form nor the document.
void CTarvoView::OnBasicParameters() {}

void CTarvoView::OnHelp() {
    Form().MessageBox(Text(Msg::HelpSeeManual), MsgType::Ok);
}

}  // namespace tarvo
