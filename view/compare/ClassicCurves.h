#pragma once
// The one place where the comparison curves come from the classic analysis.
#include <string>

#include "view/compare/RunCurves.h"

namespace tarvo {

// Analyses a ride or fall record as a finished recording run does and
// copies the derived curves onto the raw time base: time, speed, vertical
// acceleration and (ride test) vibration in m/s^2. The filtered curves lag
// the raw samples by half the filter length; they are moved back here.
bool ClassicRunCurves(const CTestData& record, RunCurves& out, std::string& message);

}  // namespace tarvo
