/*
 * Marks, along one line near the top of the graph, where a brake record's deceleration exceeds the
 * threshold. A single pass over the acceleration samples gathers neighbouring samples above it
 * into stretches, and StandardSampleX turns the ends of a stretch into pixels. The pen, text
 * colour and background mode are changed for the whole pass and put back afterwards.
 */
#include "view/StandardTimeAbove.h"

#include <algorithm>
#include <cstdio>

#include "analysis/standard/StandardConstants.h"
#include "platform/NumberText.h"
#include "view/StandardMarkers.h"
#include "view/TarvoView.h"

namespace tarvo {

namespace {

const Pen kAbovePen{PenStyle::Solid, 5, RGB(200, 0, 0)};

}  // namespace

void DrawStandardTimeAbove(IDrawContext& dc, const CTarvoView& view, const standard::StandardResult& r) {
    // Without a direction the sign of a deceleration is undefined; leaving here also means no
    // drawing state has been touched yet.
    if (r.kind != standard::Kind::Brake || !r.brake.instantsValid || r.brake.direction == 0) return;
    const std::vector<double>& a = r.brake.acceleration;
    const double level = standard::kHighDecelerationG * standard::kStandardGravity;
    // Deceleration is against the travel: upward acceleration for a car going down.
    auto above = [&](std::size_t k) { return -r.brake.direction * a[k] > level; };
    const Rect& rc = view.m_rcGraph;
    const int y = rc.top + 14;
    const Pen old = dc.SelectPen(kAbovePen);
    const Rgb oldText = dc.SetTextColor(RGB(200, 0, 0));
    const BkMode oldMode = dc.SetBkMode(BkMode::Transparent);
    for (std::size_t k = 0; k < a.size(); ++k) {
        if (!above(k)) continue;
        std::size_t end = k;
        while (end + 1 < a.size() && above(end + 1)) ++end;
        int x1 = 0, x2 = 0;
        const bool shown1 = StandardSampleX(view, static_cast<double>(k), x1);
        const bool shown2 = StandardSampleX(view, static_cast<double>(end + 1), x2);
        if (shown1 || shown2) {
            // A very short stretch is widened to two pixels, so x1 = x2 = 100 draws 100 to 102,
            // unless the right edge cuts it.
            x1 = std::max(x1, rc.left + 1);
            x2 = std::min(std::max(x2, x1 + 2), rc.right - 1);
            dc.MoveTo(x1, y);
            dc.LineTo(x2, y);
            dc.TextOut(x2 + 4, y - 6,
                       "> 2.5 gn " + FixedText(static_cast<double>(end + 1 - k) * standard::kDt, 3) + " s");
        }
        // The loop's increment then goes on behind the stretch, so it is marked once.
        k = end;
    }
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldText);
    dc.SelectPen(old);
}

}  // namespace tarvo
