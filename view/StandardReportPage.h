#pragma once
// The standard report: the standard figures of the shown record with their
// limits and verdicts (page 1) and its curves with the boundaries and
// instants of the method marked (page 2), on A4 landscape sheets in the
// classic report's coordinates (0.1 mm, y negative downwards from the top-left
// of the printable area). It is the fourth print choice beside the classic ones.
#include <string>
#include <vector>

#include "analysis/standard/Limits.h"
#include "analysis/standard/StandardTypes.h"
#include "platform/DrawContext.h"

namespace tarvo {

class CTarvoView;
class CTestData;

// Print choice of the standard report (the view's m_nPrintWhat).
constexpr int kPrintStandardReport = 3;
constexpr int kStandardReportPages = 2;

// What the report needs besides the record: the lift's values as entered
// and the limits they are judged against.
struct StandardReportSettings {
    standard::LiftParameters lift;
    standard::Limits limits;
    bool limitsLoaded = false;
    std::string limitsWarning;  // a damaged per-user limits file, or empty
    // Loads the per-user limits (else the shipped ones) unless done before.
    void EnsureLimits();
};

// Everything on the report, computed once per print job.
struct StandardReportData {
    const CTestData* record = nullptr;
    standard::StandardResult result;
    std::vector<standard::Verdict> verdicts;
    std::string purpose;  // what a brake record was tested for, or empty
    const StandardReportSettings* settings = nullptr;
};

// number: the record's number in the document (1-based), for its test purpose.
StandardReportData MakeStandardReportData(const CTestData& record, StandardReportSettings& settings,
                                          int number = 0);

// Draws page 1 (header and results) or 2 (charts).
void DrawStandardReportPage(IDrawContext& dc, const StandardReportData& data, int page);

// The print choice on the view; the view's print cycle then prints the
// standard report of the record shown.
void SelectStandardReport(CTarvoView& view);
bool IsStandardReportSelected(const CTarvoView& view);
// The stored record the form shows (edit 1015), null on the empty slot.
const CTestData* ShownStoredRecord(const CTarvoView& view);
// What OnPrint does for this choice: the page of the working record.
void PrintStandardReportPage(CTarvoView& view, IDrawContext& dc, int page);

}  // namespace tarvo
