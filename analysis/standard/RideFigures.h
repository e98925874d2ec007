#pragma once
// Ride-quality figures of a ride record (mode 1) by the standard method.
#include "analysis/standard/StandardTypes.h"

namespace tarvo::standard {

// Every figure is given or carries its reason; a record that cannot be
// analysed at all gives all figures not applicable with the same reason.
RideFigures ComputeRide(const RecordInput& in);

}  // namespace tarvo::standard
