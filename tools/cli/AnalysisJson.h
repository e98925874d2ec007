#pragma once
// The members every analysis printed by tarvo-cli carries: record number,
// mode, the 18 figures, the phase indices and the sample counts. The caller
// opens and closes the JSON object around them.
#include "analysis/AnalysisTypes.h"
#include "tools/cli/Json.h"

namespace tarvo::cli {

void WriteAnalysisMembers(JsonWriter& json, int number, const Phases& phases, const CTestData& record);

}  // namespace tarvo::cli
