#pragma once
// A simulated motion stored as a record, as a recording run would store it:
// collector counts minus the zero levels measured at rest. Used by the demo
// document of tarvo-cli and by the benchmarks.
#include "document/TestData.h"
#include "simulation/MotionProfile.h"

namespace tarvo::sim {

// Fills the record's three channels with at most maxSamples samples of the
// trace (the rest levels taken from its first 400 samples), and sets the
// mode, gravity 9.81 and 4096 counts per g. Returns the samples stored.
int StoreTrace(CTestData& record, const MotionTrace& trace, int mode, int maxSamples = kMaxSamples);

// The samples part of the above for counts of any model: at most maxSamples
// counts minus the rest levels of the first 400, and the mode. Returns the
// samples stored.
int StoreCounts(CTestData& record, const std::vector<CountSample>& counts, int mode, int maxSamples);

}  // namespace tarvo::sim
