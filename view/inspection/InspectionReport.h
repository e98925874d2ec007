#pragma once
// The report of one whole inspection, on A4 landscape sheets in the standard
// report's coordinates (0.1 mm, y negative downwards from the top-left of the
// printable area): a cover with the lift and the inspection, a summary of
// every test with its key figures and verdict (failed tests first), each
// test's standard report pages as its file gives them, and at the end the
// method of the figures and the sources of the limits.
#include <memory>
#include <string>
#include <vector>

#include "document/TestData.h"
#include "platform/DrawContext.h"
#include "register/Register.h"
#include "view/StandardReportPage.h"

namespace tarvo {

struct InspectionReportRun {
    reg::InspectionRun stored;
    int number = 0;       // its place in the inspection, 1-based, by recording date
    std::string missing;  // why its standard pages are not in the report, or empty
    std::unique_ptr<CTestData> record;
    StandardReportData data;  // valid when record is set
};

class InspectionReport {
public:
    // Reads the inspection from an open register and its runs from their
    // files. A run whose file is missing, unreadable or changed since it was
    // registered keeps its summary line and gets a line saying why its pages
    // are absent. Null with the reason when the inspection cannot be read.
    static std::unique_ptr<InspectionReport> Load(reg::Register& reg, long long inspectionId,
                                                  std::string& error);
    // The same from a register location (an SQLite file or postgresql://...).
    static std::unique_ptr<InspectionReport> Load(const std::string& registerLocation, long long inspectionId,
                                                  std::string& error);

    int PageCount() const { return static_cast<int>(m_pages.size()); }
    // page: 1..PageCount().
    void DrawPage(IDrawContext& dc, int page) const;

    const reg::InspectionDetail& Detail() const { return m_detail; }
    const std::vector<std::unique_ptr<InspectionReportRun>>& Runs() const { return m_runs; }
    // The runs in the summary's order: failed first, then passed, not
    // applicable and without a verdict; by their number within each.
    std::vector<const InspectionReportRun*> SummaryOrder() const;

private:
    InspectionReport() = default;
    void Paginate();

    enum class PageKind { Cover, Summary, Standard, Sources };
    struct Page {
        PageKind kind = PageKind::Cover;
        int rowFirst = 0, rowCount = 0;    // summary rows, or lines of the sources
        int noteFirst = 0, noteCount = 0;  // notes below the summary table
        const InspectionReportRun* run = nullptr;
        int standardPage = 0;
    };
    struct SourceLine {
        std::string text;
        bool heading = false;
    };

    void DrawCover(IDrawContext& dc) const;
    void DrawSummary(IDrawContext& dc, const Page& page) const;
    void DrawRunPage(IDrawContext& dc, const Page& page) const;
    void DrawSources(IDrawContext& dc, const Page& page) const;
    void DrawFooter(IDrawContext& dc, int page) const;

    reg::InspectionDetail m_detail;
    StandardReportSettings m_settings;
    std::vector<std::unique_ptr<InspectionReportRun>> m_runs;
    std::vector<std::string> m_summaryNotes;  // below the summary table
    std::vector<SourceLine> m_sources;        // the method and limits page(s)
    std::vector<Page> m_pages;
};

}  // namespace tarvo
