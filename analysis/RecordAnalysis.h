#pragma once
// Analysing a record as a finished recording run does: the recording run
// ends with this, and tarvo-cli uses it on stored records, so both give the
// same figures for the same samples.
#include <memory>

#include "analysis/AnalysisTypes.h"

namespace tarvo {

// Analyses the record's raw samples in its own mode with the scale factors of
// setup: figures into the record, phases into p, curves into c, and the first
// sample the metering figures read into viewStart. The record's vertical
// samples come out drift-corrected. Nothing of c need be initialised: what
// the analysis reads it writes first (or zeroes).
void AnalyseAsRun(const AnalysisSetup& setup, CTestData& work, AnalysisCurves& c, Phases& p, int& viewStart);

// A record analysed on its own with the calibration it was recorded with.
struct ClassicAnalysis {
    FilterKernels kernels;
    ScaleFactors scale;
    Phases phases;
    int viewStart = 0;
    std::unique_ptr<AnalysisCurves> curves;
};

// Copies nothing: the record is analysed in place (its samples corrected).
// Reuse `into` across records to keep the curves' memory.
void AnalyseStoredRecord(CTestData& record, ClassicAnalysis& into);

}  // namespace tarvo
