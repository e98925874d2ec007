// The prepare command: the session's preparation on the view's workspace, to
// its end or cycle by cycle for a front end with an event loop.
#include "view/TarvoView.h"

namespace tarvo {

void CTarvoView::OnPrepareRecord() {
    if (IsAcquiring()) return;
    if (m_session.StartPrepare(m_nComPort)) m_session.RunToEnd();
}

bool CTarvoView::StartPrepareRecord() {
    if (IsAcquiring()) return false;
    // Busy from the start: the key presses of the connection check count.
    return m_session.StartPrepare(m_nComPort);
}

bool CTarvoView::PrepareRecordCycle() {
    if (!IsPreparing()) return false;
    return m_session.Cycle();
}

}  // namespace tarvo
