// The graph of the form: grid, raw and derived curves, phase markers, the
// metering strip chart, scrolling and the time-scale cycle.
#include <cmath>

#include "platform/ControlIds.h"
#include "view/TarvoView.h"

namespace tarvo {

namespace {

constexpr Rgb kGraphTextColor = RGB(0, 125, 125);
constexpr Rgb kGraphBackColor = RGB(209, 210, 208);
constexpr Rgb kCaptionBackColor = RGB(210, 210, 170);
constexpr Pen kGridPen{PenStyle::Solid, 1, RGB(160, 130, 140)};
constexpr Pen kMarkerPen{PenStyle::Dot, 1, RGB(0, 0, 100)};

// Row baselines, pixels below the graph's top edge.
constexpr int kRowVA = 107;
constexpr int kRowAz = 187;
constexpr int kRowAx = 267;
constexpr int kRowAy = 347;

// Continuation slots of the curves drawn block by block during a run.
constexpr int kCurveZ = 0;
constexpr int kCurveX = 1;
constexpr int kCurveY = 2;
constexpr int kCurveSpeed = 3;

// Truncation toward zero as a float-to-int conversion does, kept inside the
// int range so a wild value clamps at the graph's edge instead of overflowing.
int Trunc(double v) {
    if (!(v > -1e9)) return -1000000000;
    if (v > 1e9) return 1000000000;
    return static_cast<int>(v);
}

// One curve drawing: maps samples to pixels, clamps them into the graph and
// remembers where it stopped.
struct CurvePlot {
    const Rect& rc;
    int viewStart;
    float pxPerSample;
    int shift;  // half-filter lag of derived arrays, 0 for raw ones

    int X(int i) const {
        return rc.left + Trunc(static_cast<float>(i - viewStart + shift) * pxPerSample) + 1;
    }

    // Draws samples first..last-1 from the current position. Returns the
    // index of the sample that hit the right edge, or 0 when none did;
    // `stripEdge` makes reaching the edge (not only passing it) end the curve.
    // The scale times the value is formed in the types the two come in
    // (float by float stays single precision), then truncated.
    template <typename Array, typename Scale>
    int Draw(IDrawContext& dc, const Array& a, int first, int last, Scale scale, int baseline, Point& at,
             bool stripEdge = false) const {
        for (int i = first; i < last; ++i) {
            int x = X(i);
            int y = baseline - Trunc(scale * a[static_cast<std::size_t>(i)]);
            bool edge = stripEdge ? x >= rc.right : x > rc.right;
            if (x <= rc.left) {
                // Scrolled out to the left (or onto the border): the pen only
                // moves along, or every hidden sample would be joined up the
                // left border.
                if (y <= rc.top) y = rc.top + 1;
                if (y >= rc.bottom) y = rc.bottom - 1;
                at = {rc.left, y};
                dc.MoveTo(at.x, at.y);
                continue;
            }
            if (edge) x = rc.right;
            if (y <= rc.top) y = rc.top + 1;
            if (y >= rc.bottom) y = rc.bottom - 1;
            dc.LineTo(x, y);
            at = {x, y};
            if (edge) return i;
        }
        return 0;
    }
};

}  // namespace

void CTarvoView::CaptureGraphLayout() {
    m_rcGraph = Form().ControlRect(ids::kGraphFrame);
    m_rcGraph.top += 8;
}

void CTarvoView::DrawTimeScaleCaption(IDrawContext& dc) {
    dc.SetBkColor(kCaptionBackColor);
    dc.TextOut(m_rcGraph.left + 65, m_rcGraph.top + 10, m_strTimeScale);
}

void CTarvoView::PaintControls() {
    ApplyPaintLabels();
    Form().SetSpinRange(ids::kSpinRecord, 1, GetDocument()->m_nRecordCount + 1);
}

void CTarvoView::OnDraw(IDrawContext& dc) {
    CTarvoDoc* doc = GetDocument();
    PaintControls();

    Rect rc = dc.DPtoLP(m_rcGraph);
    dc.SetTextColor(kGraphTextColor);
    Pen oldPen = dc.SelectPen(m_penYellow);
    Brush oldBrush = dc.SelectBrush(m_brushGrid);
    dc.SetBkColor(kGraphBackColor);
    dc.FillRect(rc, m_brushGrid);

    dc.SelectPen(kGridPen);
    for (int j = 0; j < 10; ++j) {
        dc.MoveTo(rc.left + 2, rc.top + 27 + 40 * j);
        dc.LineTo(rc.right - 2, rc.top + 27 + 40 * j);
    }
    for (int j = 0; j < 6; ++j) {
        dc.MoveTo(rc.left + 75 + 80 * j, rc.top);
        dc.LineTo(rc.left + 75 + 80 * j, rc.bottom);
    }

    if (doc->m_workData.m_nTestMode == kModeRide) {
        DrawTimeScaleCaption(dc);
        // The legend follows the scale the speed curve is drawn with; a
        // fixed "V:1.0m/s" here would misname a curve drawn at 20 or 10 px
        // per m/s. Metering keeps its own legend.
        if (m_nTestMode == kModeRide || m_nTestMode == kModeFall) ShowSpeedLegend();
    }

    if (m_nRecord <= doc->m_nRecordCount) {
        dc.SelectPen(m_penBlue);
        int n = Trunc(m_fSpeed[0]);
        bool drawable = n > 0 && n < kSampleCapacity;
        if (m_nTestMode == kModeRide && !m_bRecording && drawable) {
            for (int k = 0; k < 4; ++k) m_nLastX[k] = m_nLastY[k] = 0;
            ShowRecordCurves(dc, 101, 1, n, 2);
        } else if (m_nTestMode == kModeFall && drawable) {
            ShowRecordCurves(dc, 101, 1, n, 2);
        }
        // Metering draws its strip only while recording.
    }

    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}

namespace {

// Speed scale by the record's maximum speed: one 40-pixel row stands for the
// speed the legend names.
void ChooseSpeedScale(CTarvoView& v) {
    double q = std::fabs(static_cast<double>(v.GetDocument()->m_workData.m_fMaxSpeed)) / 2.5;
    int w = q < 3.0 ? static_cast<int>(q) : 3;
    static const int kScales[4] = {40, 20, 10, 5};
    v.m_nSpeedScale = kScales[w];
    v.ShowSpeedLegend();
}

void ResetContinuation(CTarvoView& v) {
    for (int k = 0; k < 4; ++k) v.m_nLastX[k] = v.m_nLastY[k] = 0;
}

}  // namespace

void CTarvoView::ShowSpeedLegend() {
    const char* legend = m_nSpeedScale == 20   ? "V:2.0m/s"
                         : m_nSpeedScale == 10 ? "V:4.0m/s"
                         : m_nSpeedScale == 5  ? "V:8.0m/s"
                                               : "V:1.0m/s";
    Form().SetControlText(ids::kLegendSpeed, legend);
}

void CTarvoView::AnalyseShownRecord(int detail) {
    if (detail <= 0 || IsMeteringMode(m_nTestMode)) return;
    if (m_nRecalcPending) {
        ComputeMetrics();
        m_nRecalcPending = 0;
    }
}

void CTarvoView::ShowFigures(int detail) {
    if (m_nTestMode != kModeRide && m_nTestMode != kModeFall) return;
    // A ride keeps its scale while it records; a fall chooses it all along.
    const bool chooseScale = m_nTestMode == kModeFall || !m_bRecording;
    if (chooseScale && m_fSpeed[0] > 150 && m_fSpeed[0] < kSampleCapacity) ChooseSpeedScale(*this);
    if (detail > 0) UpdateResultPanel(kPanelFill);
}

void CTarvoView::ShowRecordCurves(IDrawContext& dc, int anchor, int first, int last, int detail) {
    if (last < first || last >= kSampleCapacity) return;
    AnalyseShownRecord(detail);
    ShowFigures(detail);
    DrawCurves(dc, anchor, first, last, detail);
}

void CTarvoView::DrawCurves(IDrawContext& dc, int anchor, int first, int last, int detail) {
    if (last < first || last >= kSampleCapacity) return;
    // The anchor is the sweep's; where a sweep ends is the run's business.
    (void)anchor;
    // A first of 0 means "from the start"; a negative one would read before the arrays.
    if (first < 1) first = 1;

    const Rect& rc = m_rcGraph;
    CTestData& rec = GetDocument()->m_workData;
    const int h = m_nFirTaps / 2;
    const CurvePlot raw{rc, m_nViewStart, m_fPxPerSample, 0};
    const CurvePlot derived{rc, m_nViewStart, m_fPxPerSample, h};

    // A curve that goes on where the previous call stopped (0: not started).
    auto continued = [&](int k, const auto& a, auto scale, int row, const Pen& pen) {
        dc.SelectPen(pen);
        int baseline = rc.top + row;
        Point at{m_nLastX[k] == 0 ? rc.left + 1 : m_nLastX[k], m_nLastY[k] == 0 ? baseline : m_nLastY[k]};
        dc.MoveTo(at.x, at.y);
        raw.Draw(dc, a, first, last, scale, baseline, at);
        m_nLastX[k] = at.x;
        m_nLastY[k] = at.y;
    };
    // A filtered curve, redrawn from its start each time.
    auto fresh = [&](const FloatArray& a, int scale, int row) {
        dc.SelectPen(m_penRed);
        int baseline = rc.top + row;
        Point at{rc.left + Trunc(static_cast<float>(m_nFirTaps) * m_fPxPerSample / 2), baseline};
        dc.MoveTo(at.x, at.y);
        derived.Draw(dc, a, first, last, scale, baseline, at);
    };

    if (m_nTestMode == kModeRide) {
        continued(kCurveZ, rec.m_dSampleZ, m_fPxPerCount[0], kRowVA, m_penBlue);
        continued(kCurveX, rec.m_dSampleX, m_fPxPerCount[1], kRowAx, m_penBlue);
        continued(kCurveY, rec.m_dSampleY, m_fPxPerCount[2], kRowAy, m_penBlue);
        continued(kCurveSpeed, m_fSpeed, m_nSpeedScale, kRowVA, m_penRed);
        if (detail <= 0) return;
        fresh(m_fAccZ, m_nAccCurveScale, kRowVA);
        // All three vibration rows share the X row's scale.
        fresh(m_fVibZ, m_nRowScale[1], kRowAz);
        fresh(m_fVibX, m_nRowScale[1], kRowAx);
        fresh(m_fVibY, m_nRowScale[1], kRowAy);
        DrawPhaseMarkers(dc);
        dc.SelectPen(m_penBlue);
        ResetContinuation(*this);
        return;
    }

    if (m_nTestMode == kModeFall) {
        continued(kCurveZ, rec.m_dSampleZ, m_fPxPerCount[0], kRowAz, m_penBlue);
        continued(kCurveSpeed, m_fSpeed, m_nSpeedScale, kRowAz, m_penRed);
        if (detail <= 0) return;
        fresh(m_fAccZ, m_nAccCurveScale, kRowAz);
        dc.SelectPen(m_penBlue);
        ResetContinuation(*this);
        return;
    }

    DrawStripSweep(dc, first, last);
}

void CTarvoView::DrawPhaseMarkers(IDrawContext& dc) {
    const Rect& rc = m_rcGraph;
    const int h = m_nFirTaps / 2;
    dc.SelectPen(kMarkerPen);
    // Start and end of the ride span the graph; the 95 % points the VA row.
    const struct {
        int index;
        bool tall;
    } markers[4] = {{m_nAcc5, true}, {m_nAcc95, false}, {m_nDec95, false}, {m_nDec5, true}};
    // A phase the analysis did not find (index 0) or one beyond the curves
    // (a run cut short) has no place on the graph.
    const int count = Trunc(m_fAccZ[0]);
    for (const auto& m : markers) {
        if (m.index <= 0 || (count > 0 && m.index >= count)) continue;
        int x = rc.left + Trunc(static_cast<float>(m.index - m_nViewStart + h) * m_fPxPerSample);
        if (x <= rc.left || x >= rc.right) continue;
        dc.MoveTo(x, m.tall ? rc.top + 47 : rc.top + 67);
        dc.LineTo(x, m.tall ? rc.bottom - 10 : rc.top + 147);
    }
}

void CTarvoView::DrawStripSweep(IDrawContext& dc, int first, int last) {
    const Rect& rc = m_rcGraph;
    const CurvePlot raw{rc, m_nViewStart, m_fPxPerSample, 0};
    const int baseline = rc.top + kRowAz;

    dc.SelectPen(m_penBlue);
    Point at{m_nLastX[0] == 0 ? rc.left + 1 : m_nLastX[0], m_nLastY[0] == 0 ? baseline : m_nLastY[0]};
    dc.MoveTo(at.x, at.y);
    raw.Draw(dc, m_fAccZ, first, last, m_fPxPerCount[0], baseline, at, true);
    m_nLastX[0] = at.x;
    m_nLastY[0] = at.y;
}

void CTarvoView::OnLButtonDown(int /*flags*/, Point point) {
    if (!m_bRecording) ResetContinuation(*this);
    const Rect& rc = m_rcGraph;
    if (point.y > rc.bottom || point.y <= rc.top) return;

    const float columnSamples = m_fSecondsPerDiv * 800;
    if (point.x > rc.right - 80 && point.x <= rc.right) m_nViewStart = Trunc(m_nViewStart - columnSamples);
    if (point.x > rc.left && point.x <= rc.left + 50) m_nViewStart = Trunc(m_nViewStart + columnSamples);
    if (m_nViewStart < 1) m_nViewStart = 1;

    if (point.x > rc.left + 60 && point.x <= rc.left + 240) {
        StepTimeScale();
        m_fPxPerSample = m_fDt * 80 / m_fSecondsPerDiv;
    }
    if (!m_bRecording) Form().InvalidateRect(m_rcGraph, true);
}

void CTarvoView::StepTimeScale() {
    static const struct {
        int code, next;
        const char* text;
        float seconds;
    } kCycle[] = {{80, 4, "20.0s", 20.0f}, {4, 8, "10.0s", 10.0f}, {8, 12, "7.5s", 7.5f},
                  {12, 16, "5.0s", 5.0f},  {16, 27, "3.0s", 3.0f}, {27, 40, "2.0s", 2.0f},
                  {40, 80, "1.0s", 1.0f}};
    for (const auto& step : kCycle) {
        if (step.code != m_nTimeScaleCode) continue;
        m_nTimeScaleCode = step.next;
        m_strTimeScale = step.text;
        m_fSecondsPerDiv = step.seconds;
        return;
    }
    // Codes outside the cycle (metering) keep their scale.
}

}  // namespace tarvo
