// The result group of the form: captions, units and legends of each test
// mode, and the figures of the working record in the one number format.
#include <string>

#include "platform/ControlIds.h"
#include "platform/Messages.h"
#include "view/FormatFigure.h"
#include "view/TarvoView.h"

namespace tarvo {

namespace {

// Texts of one control in the ride test, the fall test and metering.
// A caption is in the shown language; legends and units read the same in
// every language.
struct LayoutWord {
    const char* literal;
    Msg caption;
    bool isCaption;

    std::string Shown() const { return isCaption ? Text(caption) : literal; }
};

constexpr LayoutWord L(const char* literal) {
    return {literal, Msg{}, false};
}
constexpr LayoutWord C(Msg caption) {
    return {"", caption, true};
}

struct LayoutText {
    int id;
    LayoutWord ride;
    LayoutWord fall;
    LayoutWord meter;
};

// Legends and row captions beside the graph.
const LayoutText kGraphTexts[] = {
    {ids::kLegendSpeed, L("V:1.0m/s"), L("V:1.0m/s"), L("A:0.5g")},
    {ids::kLegendAcc, L("A:1.0m/s²"), L("A:0.5g"), L("")},
    {ids::kLegendVib, L("Axyz:15cm/s²"), L(""), L("")},
    {ids::kCaptionSpeedAcc, L("VA"), L(""), L("")},
    {ids::kCaptionAccZ, L("Az"), L("VA"), L("A")},
    {ids::kCaptionAccX, L("Ax"), L(""), L("")},
    {ids::kCaptionAccY, L("Ay"), L(""), L("")},
};

// Captions, headings, units and superscripts of the panel.
// The units carry their own "²": a superscript label beside them stood
// apart from the unit at every font size.
const LayoutText kPanelTexts[] = {
    {ids::kPanelCaptions[0], C(Msg::PanelMaxSpeed), C(Msg::PanelMaxSpeed), L("")},
    {ids::kPanelCaptions[1], C(Msg::PanelV95), L(""), C(Msg::PanelPeakToPeak)},
    {ids::kPanelCaptions[2], C(Msg::PanelMaxAcc), C(Msg::PanelAccTime), C(Msg::PanelPositivePeak)},
    {ids::kPanelCaptions[3], C(Msg::PanelMaxDec), C(Msg::PanelMaxAcc), C(Msg::PanelNegativePeak)},
    {ids::kPanelCaptions[4], C(Msg::PanelAvgAcc), C(Msg::PanelAvgAcc), L("")},
    {ids::kPanelCaptions[5], C(Msg::PanelAvgDec), C(Msg::PanelDecTime), L("")},
    {ids::kPanelCaptions[6], C(Msg::PanelA95Acc), C(Msg::PanelMaxDec), L("")},
    {ids::kPanelCaptions[7], C(Msg::PanelA95Dec), C(Msg::PanelAvgDec), L("")},
    {ids::kPanelCaptions[8], C(Msg::PanelVibZPeakToPeak), L(""), L("")},
    {ids::kPanelCaptions[9], C(Msg::PanelVibMax), C(Msg::PanelRollback), L("")},
    {ids::kPanelCaptions[10], C(Msg::PanelVibA95), C(Msg::PanelBrakingDistance), L("")},
    {ids::kPanelCaptions[11], C(Msg::PanelVibXPeakToPeak), L(""), L("")},
    {ids::kPanelCaptions[12], C(Msg::PanelVibMax), C(Msg::PanelTotalDistance), L("")},
    {ids::kPanelCaptions[13], C(Msg::PanelVibA95), L(""), L("")},
    {ids::kPanelCaptions[14], C(Msg::PanelVibYPeakToPeak), L(""), L("")},
    {ids::kPanelCaptions[15], C(Msg::PanelVibMax), L(""), L("")},
    {ids::kPanelCaptions[16], C(Msg::PanelVibA95), L(""), L("")},
    {ids::kPanelUnits[0], L("m/s"), L("m/s"), L("")},
    {ids::kPanelUnits[1], L("m/s"), L(""), L("g")},
    {ids::kPanelUnits[2], L("m/s²"), L("s"), L("g")},
    {ids::kPanelUnits[3], L("m/s²"), L("g"), L("g")},
    {ids::kPanelUnits[4], L("m/s²"), L("g"), L("")},
    {ids::kPanelUnits[5], L("m/s²"), L("s"), L("")},
    {ids::kPanelUnits[6], L("m/s²"), L("g"), L("")},
    {ids::kPanelUnits[7], L("m/s²"), L("g"), L("")},
    {ids::kPanelUnits[8], L("cm/s²"), L("mm"), L("")},
    {ids::kPanelUnits[9], L("cm/s²"), L("mm"), L("")},
    {ids::kPanelUnits[10], L("cm/s²"), L("mm"), L("")},
    {ids::kPanelUnits[11], L("cm/s²"), L(""), L("")},
    {ids::kPanelUnits[12], L("cm/s²"), L(""), L("")},
    {ids::kPanelUnits[13], L("cm/s²"), L(""), L("")},
    {ids::kPanelSuperscripts[0], L(""), L(""), L("")},
    {ids::kPanelSuperscripts[1], L(""), L(""), L("")},
    {ids::kPanelSuperscripts[2], L(""), L(""), L("")},
    {ids::kPanelSuperscripts[3], L(""), L(""), L("")},
    {ids::kPanelSuperscripts[4], L(""), L(""), L("")},
    {ids::kPanelSuperscripts[5], L(""), L(""), L("")},
    {ids::kPanelSuperscripts[6], L(""), L(""), L("")},
    {ids::kPanelSuperscripts[7], L(""), L(""), L("")},
    {ids::kPanelSuperscripts[8], L(""), L(""), L("")},
    {ids::kPanelSuperscripts[9], L(""), L(""), L("")},
    {ids::kPanelSuperscripts[10], L(""), L(""), L("")},
    {ids::kPanelSuperscripts[11], L(""), L(""), L("")},
};

std::string TextFor(const LayoutText& t, int mode) {
    return (IsRideMode(mode) ? t.ride : IsFallMode(mode) ? t.fall : t.meter).Shown();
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
        for (const auto& t : kPanelTexts) form.SetControlText(t.id, t.ride.Shown());
        return;
    }
    if (m_nTestMode == kModeFall) {
        for (const auto& t : kGraphTexts) form.SetControlText(t.id, t.fall.Shown());
        for (const auto& t : kPanelTexts) form.SetControlText(t.id, t.fall.Shown());
        // A repaint that does not redraw the curves keeps the speed curve's
        // scale, so the legend must keep naming it.
        ShowSpeedLegend();
        return;
    }
    // Metering: three lines, their captions indented, the units spaced.
    for (const auto& t : kPanelTexts) form.SetControlText(t.id, "");
    form.SetControlText(ids::kPanelCaptions[1], Text(Msg::PanelPeakToPeak));
    form.SetControlText(ids::kPanelCaptions[2], "  " + Text(Msg::PanelPositivePeak));
    form.SetControlText(ids::kPanelCaptions[3], "  " + Text(Msg::PanelNegativePeak));
    for (int id : {ids::kPanelUnits[1], ids::kPanelUnits[2], ids::kPanelUnits[3]})
        form.SetControlText(id, " g");
}

}  // namespace tarvo
