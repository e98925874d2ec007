#pragma once
// The metering strip chart as the run sees it: where a sweep across the
// graph ends and what the record keeps of it afterwards. The run decides
// both, so a front end that draws nothing ends its sweeps on the same
// samples as the window, and the drawing only follows.
#include "analysis/AnalysisTypes.h"

namespace tarvo {

// The graph a sweep runs across: its width in pixels (right edge minus left
// edge) and the pixels one interpolated point advances. A width of 0 or
// less is a graph nobody has: its sweeps never fill.
struct StripGeometry {
    int width = 0;
    float pxPerPoint = 0.0f;
};

// The window's graph is 551 pixels wide; a front end without one sweeps as
// if it had it.
constexpr int kStripWidth = 551;
// Metering keeps one time scale, 0.5 s per 80-pixel column, at ten points
// per raw sample.
inline float MeteringPxPerPoint(float dt) {
    return 160 * dt / 10;
}

// The first point of first..last-1 (first taken as at least 1) that lands on
// or past the graph's right edge when the sweep starts at viewStart, or 0
// when none does. A range the drawing would refuse (last before first, or
// at the arrays' capacity) has no edge.
int SweepEdge(const StripGeometry& strip, int viewStart, int first, int last);

// The end of a sweep that reached the edge at point `clip`: the raw samples
// from (clip - anchor) / 10 on, with their blocks of ten interpolated points
// while those exist, move to the front of the arrays, and both counts follow.
void CompactSweep(SampleArray& z, FloatArray& points, int clip, int anchor);

}  // namespace tarvo
