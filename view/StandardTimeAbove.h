#pragma once
// A buffer's time above 2.5 gn of deceleration marked over the graph of the
// record shown: a red bar along the top of the graph over each stretch, with
// its length in seconds, at the places where the display draws the samples.
#include "analysis/standard/StandardTypes.h"
#include "platform/DrawContext.h"

namespace tarvo {

class CTarvoView;

void DrawStandardTimeAbove(IDrawContext& dc, const CTarvoView& view, const standard::StandardResult& r);

}  // namespace tarvo
