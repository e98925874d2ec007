// The result group of the form: captions, units and legends of each test
// mode, and the figures of the working record in the one number format.
#include "platform/ControlIds.h"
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
    {ids::kLegendSpeed, "V:1.0m/s", "V:1.0m/s", "A:0.5g"},
    {ids::kLegendAcc, "A:1.0m/s²", "A:0.5g", ""},
    {ids::kLegendVib, "Axyz:15cm/s²", "", ""},
    {ids::kCaptionSpeedAcc, "VA", "", ""},
    {ids::kCaptionAccZ, "Az", "VA", "A"},
    {ids::kCaptionAccX, "Ax", "", ""},
    {ids::kCaptionAccY, "Ay", "", ""},
};

// Captions, headings, units and superscripts of the panel.
// The units carry their own "²": a superscript label beside them stood
// apart from the unit at every font size.
const LayoutText kPanelTexts[] = {
    {ids::kPanelCaptions[0], "最大速度", "最大速度", ""},
    {ids::kPanelCaptions[1], "V95速度", "", "峰峰值"},
    {ids::kPanelCaptions[2], "最大加速度", "加速时间", "正峰值"},
    {ids::kPanelCaptions[3], "最大减速度", "最大加速度", "负峰值"},
    {ids::kPanelCaptions[4], "平均加速度", "平均加速度", ""},
    {ids::kPanelCaptions[5], "平均减速度", "减速时间", ""},
    {ids::kPanelCaptions[6], "A95加速度", "最大减速度", ""},
    {ids::kPanelCaptions[7], "A95减速度", "平均减速度", ""},
    {ids::kPanelCaptions[8], "垂直振动加速度峰峰值", "", ""},
    {ids::kPanelCaptions[9], "最大振动加速度", "溜车距离", ""},
    {ids::kPanelCaptions[10], "A95振动加速度", "制动距离", ""},
    {ids::kPanelCaptions[11], "X轴水平振动加速度峰峰值", "", ""},
    {ids::kPanelCaptions[12], "最大振动加速度", "总移动距离", ""},
    {ids::kPanelCaptions[13], "A95振动加速度", "", ""},
    {ids::kPanelCaptions[14], "Y轴水平振动加速度峰峰值", "", ""},
    {ids::kPanelCaptions[15], "最大振动加速度", "", ""},
    {ids::kPanelCaptions[16], "A95振动加速度", "", ""},
    {ids::kPanelUnits[0], "m/s", "m/s", ""},
    {ids::kPanelUnits[1], "m/s", "", "g"},
    {ids::kPanelUnits[2], "m/s²", "s", "g"},
    {ids::kPanelUnits[3], "m/s²", "g", "g"},
    {ids::kPanelUnits[4], "m/s²", "g", ""},
    {ids::kPanelUnits[5], "m/s²", "s", ""},
    {ids::kPanelUnits[6], "m/s²", "g", ""},
    {ids::kPanelUnits[7], "m/s²", "g", ""},
    {ids::kPanelUnits[8], "cm/s²", "mm", ""},
    {ids::kPanelUnits[9], "cm/s²", "mm", ""},
    {ids::kPanelUnits[10], "cm/s²", "mm", ""},
    {ids::kPanelUnits[11], "cm/s²", "", ""},
    {ids::kPanelUnits[12], "cm/s²", "", ""},
    {ids::kPanelUnits[13], "cm/s²", "", ""},
    {ids::kPanelSuperscripts[0], "", "", ""},
    {ids::kPanelSuperscripts[1], "", "", ""},
    {ids::kPanelSuperscripts[2], "", "", ""},
    {ids::kPanelSuperscripts[3], "", "", ""},
    {ids::kPanelSuperscripts[4], "", "", ""},
    {ids::kPanelSuperscripts[5], "", "", ""},
    {ids::kPanelSuperscripts[6], "", "", ""},
    {ids::kPanelSuperscripts[7], "", "", ""},
    {ids::kPanelSuperscripts[8], "", "", ""},
    {ids::kPanelSuperscripts[9], "", "", ""},
    {ids::kPanelSuperscripts[10], "", "", ""},
    {ids::kPanelSuperscripts[11], "", "", ""},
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
    {ids::kPanelValues[0], {&CTestData::m_fMaxSpeed, 2}, {&CTestData::m_fMaxSpeed, 2}, {nullptr, 0}},
    {ids::kPanelValues[1], {&CTestData::m_fV95, 2}, {nullptr, 0}, {&CTestData::m_fAvgAcc, 3}},
    {ids::kPanelValues[2],
     {&CTestData::m_fMaxAcc, 2},
     {&CTestData::m_fAccTime, 2},
     {&CTestData::m_fMaxAcc, 3}},
    {ids::kPanelValues[3],
     {&CTestData::m_fMaxDec, 2},
     {&CTestData::m_fMaxAcc, 3},
     {&CTestData::m_fMaxDec, 3}},
    {ids::kPanelValues[4], {&CTestData::m_fAvgAcc, 2}, {&CTestData::m_fAvgAcc, 3}, {nullptr, 0}},
    {ids::kPanelValues[5], {&CTestData::m_fAvgDec, 2}, {&CTestData::m_fDecTime, 2}, {nullptr, 0}},
    {ids::kPanelValues[6], {&CTestData::m_fA95Acc, 2}, {&CTestData::m_fMaxDec, 3}, {nullptr, 0}},
    {ids::kPanelValues[7], {&CTestData::m_fA95Dec, 2}, {&CTestData::m_fAvgDec, 3}, {nullptr, 0}},
    {ids::kPanelValues[8], {&CTestData::m_fVibMaxZ, 1}, {&CTestData::m_fVibMaxX, 0}, {nullptr, 0}},
    {ids::kPanelValues[9], {&CTestData::m_fVibA95Z, 1}, {&CTestData::m_fVibMaxY, 0}, {nullptr, 0}},
    {ids::kPanelValues[10], {&CTestData::m_fVibMaxX, 1}, {&CTestData::m_fVibMaxZ, 0}, {nullptr, 0}},
    {ids::kPanelValues[11], {&CTestData::m_fVibA95X, 1}, {nullptr, 0}, {nullptr, 0}},
    {ids::kPanelValues[12], {&CTestData::m_fVibMaxY, 1}, {nullptr, 0}, {nullptr, 0}},
    {ids::kPanelValues[13], {&CTestData::m_fVibA95Y, 1}, {nullptr, 0}, {nullptr, 0}},
};

// The order the values are emptied in.
const int kValueControls[] = {ids::kPanelValues[1],  ids::kPanelValues[2],  ids::kPanelValues[3],
                              ids::kPanelValues[4],  ids::kPanelValues[0],  ids::kPanelValues[5],
                              ids::kPanelValues[6],  ids::kPanelValues[7],  ids::kPanelValues[8],
                              ids::kPanelValues[9],  ids::kPanelValues[10], ids::kPanelValues[11],
                              ids::kPanelValues[12], ids::kPanelValues[13]};

// Time scale and vertical scales a test mode starts with.
void SetModeScales(CTarvoView& v) {
    if (v.m_nTestMode == kModeRide) {
        v.m_nTimeScaleCode = 16;
        v.m_fSecondsPerDiv = 5.0f;
        v.m_strTimeScale = "5.0s";
        v.m_fPxPerSample = 16 * v.m_fDt;
        v.m_nRowScale[0] = 40;
        v.m_nRowScale[1] = v.m_nRowScale[2] = 2;
        v.m_nAccCurveScale = 40;
        v.m_nSpeedScale = 40;
    } else if (v.m_nTestMode == kModeFall) {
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
        const FigureSlot& slot = rec.m_nTestMode == kModeRide   ? row.ride
                                 : rec.m_nTestMode == kModeFall ? row.fall
                                                                : row.meter;
        form.SetControlText(row.id, slot.member ? ShownFigure(rec, slot.member, slot.decimals) : "");
    }
}

void CTarvoView::ApplyPaintLabels() {
    IFormControls& form = Form();
    if (m_nTestMode == kModeRide) {
        for (const auto& t : kPanelTexts) form.SetControlText(t.id, t.ride);
        return;
    }
    if (m_nTestMode == kModeFall) {
        for (const auto& t : kGraphTexts) form.SetControlText(t.id, t.fall);
        for (const auto& t : kPanelTexts) form.SetControlText(t.id, t.fall);
        // A repaint that does not redraw the curves keeps the speed curve's
        // scale, so the legend must keep naming it.
        ShowSpeedLegend();
        return;
    }
    // Metering: three lines, their captions indented, the units spaced.
    for (const auto& t : kPanelTexts) form.SetControlText(t.id, "");
    form.SetControlText(ids::kPanelCaptions[1], "峰峰值");
    form.SetControlText(ids::kPanelCaptions[2], "  正峰值");
    form.SetControlText(ids::kPanelCaptions[3], "  负峰值");
    for (int id : {ids::kPanelUnits[1], ids::kPanelUnits[2], ids::kPanelUnits[3]})
        form.SetControlText(id, " g");
}

}  // namespace tarvo
