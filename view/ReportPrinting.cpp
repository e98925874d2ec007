// The print cycle of the view and the print-selection commands. The page
// itself is drawn by OnPrint (view/ReportPage.cpp).
#include <algorithm>

#include "platform/ControlIds.h"
#include "view/PrintInfo.h"
#include "view/TarvoView.h"

namespace tarvo {

namespace {}  // namespace

bool CTarvoView::OnPreparePrinting(CPrintInfo& info) {
    return DoPreparePrinting(info);
}

// The job's m_prepare callback decides whether printing goes ahead; a job without one is accepted.
bool CTarvoView::DoPreparePrinting(CPrintInfo& info) {
    return !info.m_prepare || info.m_prepare(info);
}

void CTarvoView::OnBeginPrinting(IDrawContext& /*dc*/, CPrintInfo& info) {
    m_bPrinting = true;
    info.SetMinPage(1);
    int pages = 1;
    if (m_nPrintWhat == 1) {
        // "All curves": one sheet per two records of the report's kind.
        m_nPrintWhat = 2;
        // Counted while m_nPrintWhat reads 2; the next line puts the selection back to 1, so the
        // rest of the print cycle still sees the user's choice.
        const int count = static_cast<int>(ReportRecords(1).size());
        m_nPrintWhat = 1;
        // Rounds up so that an odd last record gets its own sheet: 5 records give 3 sheets. With
        // no records the job still has 1.
        pages = std::max(1, (count + 1) / 2);
    }
    if (m_nPrintWhat == kPrintStandardReport) pages = kStandardReportPages;
    info.SetMaxPage(pages);
}

void CTarvoView::OnEndPrinting(IDrawContext& /*dc*/, CPrintInfo& /*info*/) {
    m_bPrinting = false;
}

// The selection commands just store the choice; the page count follows at the next
// OnBeginPrinting, the check marks at the next OnUpdatePrintSelection.
void CTarvoView::OnPrintCurrent() {
    m_nPrintWhat = 0;
}
void CTarvoView::OnPrintAll() {
    m_nPrintWhat = 1;
}
void CTarvoView::OnPrintAllData() {
    m_nPrintWhat = 2;
}

bool CTarvoView::IsPrintSelectionChecked(int commandId) const {
    switch (commandId) {
        case ids::kCmdPrintCurrent:
            return m_nPrintWhat == 0;
        case ids::kCmdPrintAll:
            return m_nPrintWhat == 1;
        case ids::kCmdPrintAllData:
            return m_nPrintWhat == 2;
        default:
            return false;
    }
}

void CTarvoView::OnUpdatePrintSelection() {
    for (int id : {ids::kCmdPrintCurrent, ids::kCmdPrintAll, ids::kCmdPrintAllData})
        Form().SetCommandChecked(id, IsPrintSelectionChecked(id));
}

// Returns the number of pages drawn. OnBeginPrinting must come first because it sets the page
// range the loop reads; OnPreparePrinting is not called here.
int RunPrintJob(CTarvoView& view, IDrawContext& dc, CPrintInfo& info, const std::function<void()>& newPage) {
    view.OnBeginPrinting(dc, info);
    int printed = 0;
    for (int page = info.GetMinPage(); page <= info.GetMaxPage(); ++page) {
        // Called between pages, so a job of 3 pages calls it twice.
        if (printed > 0 && newPage) newPage();
        info.m_nCurPage = page;
        view.OnPrint(dc, page);
        ++printed;
    }
    view.OnEndPrinting(dc, info);
    return printed;
}

}  // namespace tarvo
