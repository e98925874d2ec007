#pragma once
// The one number format of the program: every figure on screen and on paper
// goes through here.
#include <string>

namespace tarvo {

// Magnitude of value, rounded half up to `decimals` places (0..3 in use) on
// the exact decimal expansion of the double, in fixed notation: no sign, no
// exponent, no separators. 0 decimals writes no point.
std::string FormatFigure(double value, int decimals);

}  // namespace tarvo

namespace tarvo {

struct CTestData;

// What a figure stands for when its phase was never reached: a ride stopped
// before the car did has no deceleration (nor what needs it), one stopped
// before the acceleration ended has neither.
inline constexpr const char* kNotMeasured = "—";

// False for a ride figure whose phase the run did not reach (its time is 0),
// so that it is shown as kNotMeasured rather than as a measured 0.00.
bool FigureMeasured(const CTestData& record, float CTestData::*figure);

// The figure as shown: FormatFigure, or kNotMeasured.
std::string ShownFigure(const CTestData& record, float CTestData::*figure, int decimals);

// A ride whose deceleration was not reached: the run ended before the car stopped.
bool RideEndedEarly(const CTestData& record);

}  // namespace tarvo
