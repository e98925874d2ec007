// The start-test command and the start/stop button: the preparation first
// when no zero measurement is waiting to be used, then the recording run.
// The acquisition session runs both as engines driven cycle by cycle, so the
// window stays painted and answers the button while they run.
#include "platform/ControlIds.h"
#include "platform/Messages.h"
#include "view/TarvoView.h"

namespace tarvo {

bool CTarvoView::IsStartTestBusy() const {
    return m_session.CurrentJob() == CAcquisitionSession::Job::StartTest;
}

bool CTarvoView::IsAcquiring() const {
    return m_bRecording || m_bStarting || m_session.Busy();
}

bool CTarvoView::OnUpdateStartTest() const {
    return !IsStartTestBusy() && m_nRecord == GetDocument()->m_nRecordCount + 1;
}

void CTarvoView::OnStartStop() {
    // The preparation started on its own listens to the keyboard only; a
    // front end keeps the press until it has ended.
    if (IsPreparing()) return;
    if (IsStartTestBusy()) {
        m_session.PressStop();
        return;
    }
    m_bRecording = true;
    m_bContinueRun = true;
    Form().SetControlText(ids::kButtonStartStop, Text(Msg::CaptionStop));
    OnStartTest();
}

void CTarvoView::OnStartTest() {
    if (m_session.Busy()) return;
    m_bStarting = true;
    m_session.StartTest(m_nComPort);
    if (!m_session.Busy()) m_bStarting = false;
}

bool CTarvoView::StartTestCycle() {
    if (!IsStartTestBusy()) return false;
    if (m_session.Cycle()) return true;
    m_bStarting = false;
    return false;
}

int CTarvoView::StartTestPollFd() const {
    return m_session.PollFd();
}

void CTarvoView::RunStartTestToEnd() {
    if (IsStartTestBusy()) m_session.RunToEnd();
}

}  // namespace tarvo
