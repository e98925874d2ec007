/*
 * Turns times and sample numbers into the graph's x and draws a labelled dotted line for each
 * boundary or instant of an analysed record. A time becomes a sample number, the sample number a
 * pixel, and a mark outside the graph is skipped. Nothing is drawn unless the result's validity
 * flag for its kind is set.
 */
#include "view/StandardMarkers.h"

#include <cmath>
#include <string>

#include "analysis/standard/StandardConstants.h"
#include "view/TarvoView.h"

namespace tarvo {

namespace {

const Pen kBoundaryPen{PenStyle::Dot, 1, RGB(0, 140, 0)};

}  // namespace

bool StandardSampleX(const CTarvoView& view, double k, int& x) {
    const Rect& rc = view.m_rcGraph;
    // Sample k (from 0) is element k + 1 of the stored channel.
    const double px = (1.0 + k - view.m_nViewStart) * static_cast<double>(view.m_fPxPerSample);
    // Casting a double beyond int's range is undefined, so such values are turned away first; NaN
    // fails px < 0 and gives the right edge.
    if (!std::isfinite(px) || px > 1e8 || px < -1e8) {
        x = px < 0 ? rc.left : rc.right;
        return false;
    }
    // With 0.5 px per sample and a view start of 1, sample 4 gives px 2.0 and x = left + 3. The
    // edges themselves count as outside.
    x = rc.left + static_cast<int>(std::floor(px)) + 1;
    return x > rc.left && x < rc.right;
}

bool StandardMarkerX(const CTarvoView& view, double seconds, int& x) {
    return std::isfinite(seconds) && StandardSampleX(view, seconds * standard::kSampleRate, x);
}

void DrawStandardMarkers(IDrawContext& dc, const CTarvoView& view, const standard::StandardResult& r) {
    const Rect& rc = view.m_rcGraph;
    auto mark = [&](double t, const std::string& label) {
        int x = 0;
        if (!StandardMarkerX(view, t, x)) return;
        dc.MoveTo(x, rc.top + 2);
        dc.LineTo(x, rc.bottom - 2);
        dc.TextOut(x + 3, rc.top + 3, label);
    };
    const Pen old = dc.SelectPen(kBoundaryPen);
    const Rgb oldText = dc.SetTextColor(RGB(0, 140, 0));
    const BkMode oldMode = dc.SetBkMode(BkMode::Transparent);
    if (r.kind == standard::Kind::Ride && r.ride.boundariesValid) {
        for (int i = 0; i < 4; ++i)
            mark(r.ride.boundaries[static_cast<std::size_t>(i)], "B" + std::to_string(i));
    } else if (r.kind == standard::Kind::Brake && r.brake.instantsValid) {
        const char* names[3] = {"t0", "tB", "tS"};
        for (int i = 0; i < 3; ++i) mark(r.brake.instants[static_cast<std::size_t>(i)], names[i]);
    }
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldText);
    dc.SelectPen(old);
}

}  // namespace tarvo
