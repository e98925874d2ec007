#pragma once
// The figures of a run, found in the derived curves: phases and figures of the
// ride test, the fall test and metering. Each writes the figures of its mode
// into the record (some keep their previous value where the Part says so) and
// the phase indices into p.
#include "analysis/AnalysisTypes.h"

namespace tarvo {

// Maximum and V95 speed, acceleration and deceleration phases with their
// times and averages, and the vibration peak-to-peak figures of each axis.
void ComputeRideMetrics(float dt, AnalysisCurves& c, Phases& p, CTestData& work);
// Maximum speed, the fall and the braking in g, their times, and the
// distances before and after the maximum speed (in the vibration figures).
void ComputeFallMetrics(float dt, AnalysisCurves& c, Phases& p, CTestData& work);
// The mean positive and negative peaks of the metering signal in g, read
// from viewStart on.
void ComputeMeteringMetrics(int viewStart, AnalysisCurves& c, CTestData& work);

// The metrics of the mode (ride, fall, any other: metering).
void ComputeMetrics(int mode, float dt, int viewStart, AnalysisCurves& c, Phases& p, CTestData& work);

}  // namespace tarvo
