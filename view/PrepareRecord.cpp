// The prepare command: runs the preparation engine on the view's workspace,
// to its end or cycle by cycle for a front end with an event loop.
#include "view/TarvoView.h"

namespace tarvo {

void CTarvoView::OnPrepareRecord() {
    CPreparation(MakeRunContext()).Run();
}

bool CTarvoView::StartPrepareRecord() {
    if (IsAcquiring()) return false;
    // Busy from the start: the key presses of the connection check count.
    m_pPreparation = std::make_unique<CPreparation>(MakeRunContext());
    if (m_pPreparation->Start()) return true;
    m_pPreparation->Finish();
    m_pPreparation.reset();
    return false;
}

bool CTarvoView::PrepareRecordCycle() {
    if (!m_pPreparation) return false;
    if (m_pPreparation->Cycle()) return true;
    m_pPreparation->Finish();
    m_pPreparation.reset();
    return false;
}

}  // namespace tarvo
