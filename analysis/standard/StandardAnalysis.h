#pragma once
// The standard method on one record: ride figures for a ride record, brake
// figures for a fall record, nothing (with the reason) for the other modes.
#include "analysis/standard/StandardTypes.h"

namespace tarvo::standard {

StandardResult AnalyseStandard(const RecordInput& in);
StandardResult AnalyseStandard(const CTestData& record);
// An imported record, with the sample rate of its own instrument (0: none).
StandardResult AnalyseStandard(const CTestData& record, double sourceRate);

}  // namespace tarvo::standard
