// The result group of the form: captions, units and legends of each test
// mode, and the figures of the working record in the one number format.
#include "view/FormatFigure.h"
#include "view/TarvoView.h"

namespace tarvo {

namespace {

// Texts of one control in the ride test, the fall test and metering.
struct LayoutText {
    int id;
    const char* ride;
    const char* fall;
    const char* meter;
};

// Legends and row captions beside the graph.
const LayoutText kGraphTexts[] = {
    {1125, "V:1.0m/s", "V:1.0m/s", "A:0.5g"},
    {1126, "A:1.0m/s²", "A:0.5g", ""},
    {1127, "Axyz:15cm/s²", "", ""},
    {1180, "VA", "", ""},
    {1174, "Az", "VA", "A"},
    {1175, "Ax", "", ""},
    {1176, "Ay", "", ""},
};

// Captions, headings, units and superscripts of the panel (1130 .. 1173).
// The units carry their own "²": a superscript label beside them stood
// apart from the unit at every font size.
const LayoutText kPanelTexts[] = {
    {1130, "最大速度", "最大速度", ""},
    {1131, "V95速度", "", "峰峰值"},
    {1132, "最大加速度", "加速时间", "正峰值"},
    {1133, "最大减速度", "最大加速度", "负峰值"},
    {1134, "平均加速度", "平均加速度", ""},
    {1135, "平均减速度", "减速时间", ""},
    {1136, "A95加速度", "最大减速度", ""},
    {1137, "A95减速度", "平均减速度", ""},
    {1138, "垂直振动加速度峰峰值", "", ""},
    {1139, "最大振动加速度", "溜车距离", ""},
    {1140, "A95振动加速度", "制动距离", ""},
    {1141, "X轴水平振动加速度峰峰值", "", ""},
    {1142, "最大振动加速度", "总移动距离", ""},
    {1143, "A95振动加速度", "", ""},
    {1144, "Y轴水平振动加速度峰峰值", "", ""},
    {1145, "最大振动加速度", "", ""},
    {1146, "A95振动加速度", "", ""},
    {1147, "m/s", "m/s", ""},
    {1148, "m/s", "", "g"},
    {1150, "m/s²", "s", "g"},
    {1151, "m/s²", "g", "g"},
    {1152, "m/s²", "g", ""},
    {1153, "m/s²", "s", ""},
    {1154, "m/s²", "g", ""},
    {1155, "m/s²", "g", ""},
    {1156, "cm/s²", "mm", ""},
    {1157, "cm/s²", "mm", ""},
    {1158, "cm/s²", "mm", ""},
    {1159, "cm/s²", "", ""},
    {1160, "cm/s²", "", ""},
    {1161, "cm/s²", "", ""},
    {1162, "", "", ""},
    {1163, "", "", ""},
    {1164, "", "", ""},
    {1165, "", "", ""},
    {1166, "", "", ""},
    {1167, "", "", ""},
    {1168, "", "", ""},
    {1169, "", "", ""},
    {1170, "", "", ""},
    {1171, "", "", ""},
    {1172, "", "", ""},
    {1173, "", "", ""},
};

const char* TextFor(const LayoutText& t, int mode) {
    return IsRideMode(mode) ? t.ride : IsFallMode(mode) ? t.fall : t.meter;
}

// Where a value control's figure comes from in one record mode; a null
// member leaves the control empty.
struct FigureSlot {
    float CTestData::*member;
    int decimals;
};

struct FillRow {
    int id;
    FigureSlot ride, fall, meter;
};

// In the fall test and in metering the members carry other quantities
// (distances in mm, peaks in g); the captions say which.
const FillRow kFill[] = {
    {1110, {&CTestData::m_fMaxSpeed, 2}, {&CTestData::m_fMaxSpeed, 2}, {nullptr, 0}},
    {1111, {&CTestData::m_fV95, 2}, {nullptr, 0}, {&CTestData::m_fAvgAcc, 3}},
    {1112, {&CTestData::m_fMaxAcc, 2}, {&CTestData::m_fAccTime, 2}, {&CTestData::m_fMaxAcc, 3}},
    {1113, {&CTestData::m_fMaxDec, 2}, {&CTestData::m_fMaxAcc, 3}, {&CTestData::m_fMaxDec, 3}},
    {1114, {&CTestData::m_fAvgAcc, 2}, {&CTestData::m_fAvgAcc, 3}, {nullptr, 0}},
    {1115, {&CTestData::m_fAvgDec, 2}, {&CTestData::m_fDecTime, 2}, {nullptr, 0}},
    {1116, {&CTestData::m_fA95Acc, 2}, {&CTestData::m_fMaxDec, 3}, {nullptr, 0}},
    {1117, {&CTestData::m_fA95Dec, 2}, {&CTestData::m_fAvgDec, 3}, {nullptr, 0}},
    {1118, {&CTestData::m_fVibMaxZ, 1}, {&CTestData::m_fVibMaxX, 0}, {nullptr, 0}},
    {1119, {&CTestData::m_fVibA95Z, 1}, {&CTestData::m_fVibMaxY, 0}, {nullptr, 0}},
    {1120, {&CTestData::m_fVibMaxX, 1}, {&CTestData::m_fVibMaxZ, 0}, {nullptr, 0}},
    {1121, {&CTestData::m_fVibA95X, 1}, {nullptr, 0}, {nullptr, 0}},
    {1122, {&CTestData::m_fVibMaxY, 1}, {nullptr, 0}, {nullptr, 0}},
    {1123, {&CTestData::m_fVibA95Y, 1}, {nullptr, 0}, {nullptr, 0}},
};

const int kValueControls[] = {1111, 1112, 1113, 1114, 1110, 1115, 1116,
                              1117, 1118, 1119, 1120, 1121, 1122, 1123};

// Time scale and vertical scales a test mode starts with.
void SetModeScales(CTarvoView& v) {
    if (v.m_nTestMode == 1) {
        v.m_nTimeScaleCode = 16;
        v.m_fSecondsPerDiv = 5.0f;
        v.m_strTimeScale = "5.0s";
        v.m_fPxPerSample = 16 * v.m_fDt;
        v.m_nRowScale[0] = 40;
        v.m_nRowScale[1] = v.m_nRowScale[2] = 2;
        v.m_nAccCurveScale = 40;
        v.m_nSpeedScale = 40;
    } else if (v.m_nTestMode == 2) {
        v.m_nTimeScaleCode = 80;
        v.m_fSecondsPerDiv = 1.0f;
        v.m_strTimeScale = "1.0s";
        v.m_fPxPerSample = 80 * v.m_fDt;
        v.m_nRowScale[0] = v.m_nRowScale[1] = v.m_nRowScale[2] = 80;
        v.m_nAccCurveScale = 8;
        v.m_nSpeedScale = 40;
    } else {
        // The strip chart runs at ten interpolated values per raw sample.
        v.m_nTimeScaleCode = 160;
        v.m_fSecondsPerDiv = 0.5f;
        v.m_strTimeScale = "0.5s";
        v.m_fPxPerSample = 160 * v.m_fDt / 10;
        v.m_nRowScale[0] = v.m_nRowScale[1] = v.m_nRowScale[2] = 80;
    }
}

}  // namespace

void CTarvoView::UpdateResultPanel(int action) {
    IFormControls& form = Form();
    if (action == kPanelClear) {
        for (int id : kValueControls) form.SetControlText(id, "");
        return;
    }
    if (action == kPanelLayout) {
        SetModeScales(*this);
        if (IDrawContext* dc = form.GetGraphContext()) DrawTimeScaleCaption(*dc);
        for (const auto& t : kGraphTexts) form.SetControlText(t.id, TextFor(t, m_nTestMode));
        for (const auto& t : kPanelTexts) form.SetControlText(t.id, TextFor(t, m_nTestMode));
        // The new layout's scales apply to the shown record too: redraw it,
        // so that its speed curve and the legend agree again.
        form.InvalidateRect(m_rcGraph, true);
        return;
    }

    // The figures follow the record's own mode, whatever the form shows.
    const CTestData& rec = GetDocument()->m_workData;
    for (const auto& row : kFill) {
        const FigureSlot& slot = rec.m_nTestMode == 1   ? row.ride
                                 : rec.m_nTestMode == 2 ? row.fall
                                                        : row.meter;
        form.SetControlText(row.id, slot.member ? ShownFigure(rec, slot.member, slot.decimals) : "");
    }
}

void CTarvoView::ApplyPaintLabels() {
    IFormControls& form = Form();
    if (m_nTestMode == 1) {
        for (const auto& t : kPanelTexts) form.SetControlText(t.id, t.ride);
        return;
    }
    if (m_nTestMode == 2) {
        for (const auto& t : kGraphTexts) form.SetControlText(t.id, t.fall);
        for (const auto& t : kPanelTexts) form.SetControlText(t.id, t.fall);
        // A repaint that does not redraw the curves keeps the speed curve's
        // scale, so the legend must keep naming it.
        ShowSpeedLegend();
        return;
    }
    // Metering: three lines, their captions indented, the units spaced.
    for (const auto& t : kPanelTexts) form.SetControlText(t.id, "");
    form.SetControlText(1131, "峰峰值");
    form.SetControlText(1132, "  正峰值");
    form.SetControlText(1133, "  负峰值");
    for (int id : {1148, 1150, 1151}) form.SetControlText(id, " g");
}

}  // namespace tarvo
