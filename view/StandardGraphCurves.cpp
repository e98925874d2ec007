#include "view/StandardGraphCurves.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "view/ChartAxis.h"
#include "view/StandardMarkers.h"
#include "view/TarvoView.h"

namespace tarvo {

namespace {

// The classic rows of a ride (see the display): VA, Az, Ax, Ay.
constexpr int kRowVA = 107;
constexpr int kRowAz = 187;
constexpr int kRowAx = 267;
constexpr int kRowAy = 347;
// The label's top above the curve's band.
constexpr int kLabelRise = 13;

const StandardCurveStyle kJerk{Msg::CurveJerk, "m/s³", RGB(190, 0, 190), kRowVA};
const StandardCurveStyle kVibZ{Msg::CurveVibZ, "m/s²", RGB(230, 110, 0), kRowAz};
const StandardCurveStyle kVibX{Msg::CurveVibX, "m/s²", RGB(0, 140, 140), kRowAx};
const StandardCurveStyle kVibY{Msg::CurveVibY, "m/s²", RGB(130, 80, 0), kRowAy};

// The graph's x of sample k, as the boundaries' markers are placed.
bool SampleX(const CTarvoView& view, std::size_t k, int& x) {
    return StandardSampleX(view, static_cast<double>(k), x);
}

// The first sample the graph may show: samples before the view's start lie
// left of it.
std::size_t FirstShown(const CTarvoView& view) {
    return static_cast<std::size_t>(std::max(0, view.m_nViewStart - 1));
}

bool Drawable(const CTarvoView& view) {
    const float px = view.m_fPxPerSample;
    return std::isfinite(px) && px > 0.0f && view.m_rcGraph.right > view.m_rcGraph.left;
}

std::string ScaleText(double v) {
    return GeneralText(v, 6);
}

void DrawCurve(IDrawContext& dc, const CTarvoView& view, const std::vector<double>& y,
               const StandardCurveStyle& style) {
    const double full = StandardCurveFullScale(view, y);
    if (!(full > 0.0)) return;
    const Rect& rc = view.m_rcGraph;
    const int baseline = rc.top + style.row;
    auto Y = [&](double v) {
        const long off = std::lround(v / full * kStandardCurveHalfHeight);
        return baseline -
               static_cast<int>(std::clamp<long>(off, -kStandardCurveHalfHeight, kStandardCurveHalfHeight));
    };

    dc.SelectPen(Pen{PenStyle::Solid, 1, style.color});
    // One column of the graph at a time: the samples on it as a vertical
    // stroke from their smallest to their largest value, so that no peak
    // is lost when many samples share a pixel.
    bool started = false;
    int column = 0;
    double lo = 0.0, hi = 0.0;
    bool any = false;
    auto flush = [&] {
        if (!any) return;
        if (!started) {
            dc.MoveTo(column, Y(lo));
            started = true;
        }
        dc.LineTo(column, Y(lo));
        if (hi != lo) dc.LineTo(column, Y(hi));
        any = false;
    };
    for (std::size_t k = FirstShown(view); k < y.size(); ++k) {
        int x = 0;
        const bool shown = SampleX(view, k, x);
        if (x >= rc.right) break;
        if (!shown || !std::isfinite(y[k])) continue;
        if (any && x != column) flush();
        if (!any) {
            column = x;
            lo = hi = y[k];
            any = true;
        } else {
            lo = std::min(lo, y[k]);
            hi = std::max(hi, y[k]);
        }
    }
    flush();

    dc.SetTextColor(style.color);
    dc.TextOut(rc.left + 4, baseline - kStandardCurveHalfHeight - kLabelRise,
               Text(style.caption) + " ±" + ScaleText(full) + " " + style.unit);
}

}  // namespace

const StandardCurveStyle& StandardJerkStyle() {
    return kJerk;
}

const StandardCurveStyle& StandardVibrationStyle(char axis) {
    return axis == 'x' ? kVibX : axis == 'y' ? kVibY : kVibZ;
}

double StandardCurveFullScale(const CTarvoView& view, const std::vector<double>& curve) {
    if (!Drawable(view)) return 0.0;
    double m = 0.0;
    for (std::size_t k = FirstShown(view); k < curve.size(); ++k) {
        int x = 0;
        const bool shown = SampleX(view, k, x);
        if (x >= view.m_rcGraph.right) break;
        if (shown && std::isfinite(curve[k])) m = std::max(m, std::fabs(curve[k]));
    }
    return m > 0.0 ? NiceCeiling(m) : 0.0;
}

void DrawStandardCurves(IDrawContext& dc, const CTarvoView& view, const standard::StandardResult& r,
                        const StandardGraphCurves& chosen) {
    if (r.kind != standard::Kind::Ride || !chosen.Any() || !Drawable(view)) return;
    const standard::RideFigures& f = r.ride;
    const Pen oldPen = dc.SelectPen(Pen{});
    const Rgb oldText = dc.SetTextColor(RGB(0, 0, 0));
    const BkMode oldMode = dc.SetBkMode(BkMode::Transparent);
    if (chosen.jerk) DrawCurve(dc, view, f.jerk, kJerk);
    if (chosen.vibZ) DrawCurve(dc, view, f.vibZ, kVibZ);
    if (chosen.vibX) DrawCurve(dc, view, f.vibX, kVibX);
    if (chosen.vibY) DrawCurve(dc, view, f.vibY, kVibY);
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldText);
    dc.SelectPen(oldPen);
}

}  // namespace tarvo
