#pragma once
// From raw counts to the derived curves: FIR low-pass filters, the integer
// moving-mean trend, acceleration, vibration and speed; for metering the
// signal in g, interpolated to ten points per sample.
#include "analysis/AnalysisTypes.h"

namespace tarvo {

// Metering's strip chart: ten interpolated points per raw sample, each from
// a sinc kernel reaching this many samples to either side.
constexpr int kMeteringPointsPerSample = 10;
constexpr int kMeteringKernelReach = 25;
// The interpolation fills m_fAccZ up to its last whole block of ten points:
// the raw samples beyond this many are not interpolated (8024).
constexpr int kMeteringMaxSamples = kMaxSamples / kMeteringPointsPerSample + kMeteringKernelReach;
// The strip chart and its figures start at this sample, after the collector
// has settled.
constexpr int kMeteringViewStart = 400;

// 80-sample moving mean of the 20 Hz output over samples 1..last, each
// partial sum truncated toward zero to a whole number (see Filter.cpp).
void MakeTrend(const DoubleArray& low, DoubleArray& trend, int last);
// The same on the baseline instruction set, whatever the processor offers.
void MakeTrendBaseline(const DoubleArray& low, DoubleArray& trend, int last);

// Filters samples 1..count of the record in the mode (ride, fall, or any
// other value: metering) into the curves. A ride or fall resumes after what
// m_dBandZ[0] says is filtered already (0: from the start); metering resumes
// its interpolation after m_fAccZ[0] / 10 blocks.
void FilterAndIntegrate(const AnalysisSetup& setup, const CTestData& work, int count, int mode,
                        AnalysisCurves& c);

// The metering part of the above: the signal in g into m_dBandZ, then ten
// interpolated points per sample into m_fAccZ.
void FilterMetering(const AnalysisSetup& setup, const CTestData& work, int n, AnalysisCurves& c);

}  // namespace tarvo
