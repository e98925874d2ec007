#pragma once
// What one print job knows about itself: its page range, the page being
// printed and how it was started. The front end creates it, the view's print
// handlers fill in the page count.
#include <functional>

namespace tarvo {

struct CPrintInfo {
    bool m_bPreview = false;  // print preview (57609)
    bool m_bDirect = false;   // printing without the dialog (57608)
    int m_nCurPage = 1;

    // The front end's print preparation: its print dialog, which may also
    // choose a PDF file. Returns false when the user cancels. When unset the
    // job goes ahead as it is.
    std::function<bool(CPrintInfo&)> m_prepare;

    void SetMinPage(int page) { m_nMinPage = page; }
    void SetMaxPage(int page) { m_nMaxPage = page; }
    int GetMinPage() const { return m_nMinPage; }
    int GetMaxPage() const { return m_nMaxPage; }

private:
    int m_nMinPage = 1;
    int m_nMaxPage = 0xFFFF;  // unknown until the job begins
};

class CTarvoView;
class IDrawContext;

// Runs a prepared job on its drawing context as the print framework does:
// begin, every page from the first to the last, end. newPage is called
// between two pages. Returns the number of pages drawn.
int RunPrintJob(CTarvoView& view, IDrawContext& dc, CPrintInfo& info, const std::function<void()>& newPage);

}  // namespace tarvo
