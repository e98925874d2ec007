#pragma once
// The standard method's boundaries (B0-B3 of a ride) or instants (t0, tB, tS
// of a brake test) drawn over the graph of the record shown, at the places
// where the display draws their samples.
#include "analysis/standard/StandardTypes.h"
#include "platform/DrawContext.h"

namespace tarvo {

class CTarvoView;

// The graph's x of a time (s from the record's first sample) as the display
// maps raw samples; false when it lies outside the graph.
bool StandardMarkerX(const CTarvoView& view, double seconds, int& x);
// The same for sample k (from 0) of the record; x is the right edge when the
// sample lies far beyond it, so that a walk along the samples can stop there.
bool StandardSampleX(const CTarvoView& view, double k, int& x);
void DrawStandardMarkers(IDrawContext& dc, const CTarvoView& view, const standard::StandardResult& r);

}  // namespace tarvo
