#pragma once
// Records made from a known motion through the whole collector path (counts
// with noise and offsets), for the standard method's tests.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "analysis/standard/Limits.h"
#include "analysis/standard/StandardAnalysis.h"
#include "simulation/StandardScenarios.h"

namespace tarvo::test {

inline std::unique_ptr<CTestData> StoreRecord(const sim::MotionTrace& trace, int mode,
                                              const sim::CountsModel& model = {}) {
    auto record = std::make_unique<CTestData>();
    sim::StoreTraceWith(*record, trace, mode, model);
    return record;
}

// Every figure of a result is either applicable with a finite value or not
// applicable with a reason.
inline std::string CheckFiguresWellFormed(const standard::StandardResult& r) {
    for (const auto& [key, f] : standard::NamedFigures(r)) {
        if (f->applicable && !std::isfinite(f->value)) return key + " is not finite";
        if (!f->applicable && f->reason.empty()) return key + " has no reason";
    }
    return {};
}

}  // namespace tarvo::test
