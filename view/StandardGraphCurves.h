#pragma once
// The standard method's curves of a ride (jerk and the weighted vibration)
// drawn over the graph of the record shown, on the rows of their classic
// counterparts and at the places where the display draws the same samples.
// Each curve has its own scale, written beside it in its own colour.
#include "analysis/standard/StandardTypes.h"
#include "platform/DrawContext.h"
#include "platform/Messages.h"

namespace tarvo {

class CTarvoView;

// Which curves the user chose to see; none by default.
struct StandardGraphCurves {
    bool jerk = false;
    bool vibZ = false;
    bool vibX = false;
    bool vibY = false;
    bool Any() const { return jerk || vibZ || vibX || vibY; }
};

// How one curve is laid out on the graph.
struct StandardCurveStyle {
    Msg caption;  // before its scale in the label
    const char* unit;
    Rgb color;
    int row;  // its zero line, pixels below the graph's top
};
constexpr int kStandardCurveHalfHeight = 32;  // pixels from the zero line to full scale
const StandardCurveStyle& StandardJerkStyle();
const StandardCurveStyle& StandardVibrationStyle(char axis);  // 'z', 'x' or 'y'

// The full scale used for the samples of `curve` shown on the graph: the
// largest magnitude among them rounded up to 1, 2 or 5 times a power of ten;
// 0 when none is shown.
double StandardCurveFullScale(const CTarvoView& view, const std::vector<double>& curve);

// Draws the chosen curves of a ride evaluation; a brake test or a ride
// without curves draws nothing.
void DrawStandardCurves(IDrawContext& dc, const CTarvoView& view, const standard::StandardResult& r,
                        const StandardGraphCurves& chosen);

}  // namespace tarvo
