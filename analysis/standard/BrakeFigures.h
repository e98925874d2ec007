#pragma once
// Brake (free-fall) test figures of a fall record (mode 2) by the standard
// method: in-situ calibration of the vertical axis, the instants t0, tB, tS
// and the figures between them.
#include "analysis/standard/StandardTypes.h"

namespace tarvo::standard {

BrakeFigures ComputeBrake(const RecordInput& in);

}  // namespace tarvo::standard
