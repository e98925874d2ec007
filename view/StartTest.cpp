// The start-test command and the start/stop button: the preparation first
// when no zero measurement is waiting to be used, then the recording run.
// Both are engines driven cycle by cycle, so the window stays painted and
// answers the button while they run.
#include <poll.h>

#include "platform/Clock.h"
#include "platform/ControlIds.h"
#include "view/FormatFigure.h"
#include "view/TarvoView.h"

namespace tarvo {

namespace {

constexpr const char* kCaptionStop = "结束";

// How long a driver without an event loop waits for the port between
// cycles: short enough for the key check and the time limits.
constexpr int kIdleWaitMs = 5;

}  // namespace

bool CTarvoView::IsStartTestBusy() const {
    return m_pStartPreparation != nullptr || (m_pRun && m_pRun->IsActive());
}

bool CTarvoView::IsAcquiring() const {
    return m_bRecording || m_bStarting || IsStartTestBusy() || m_pPreparation != nullptr;
}

bool CTarvoView::OnUpdateStartTest() const {
    return !IsStartTestBusy() && m_nRecord == GetDocument()->m_nRecordCount + 1;
}

void CTarvoView::OnStartStop() {
    // The preparation started on its own listens to the keyboard only; a
    // front end keeps the press until it has ended.
    if (m_pPreparation) return;
    if (IsStartTestBusy()) {
        if (m_pRun && m_pRun->IsActive()) {
            m_bContinueRun = false;  // the run ends as cancelled at its next check
        } else {
            // The preparation listens to the keyboard only; the press still
            // counts and cancels the run as soon as it has started.
            m_bCancelPending = true;
        }
        return;
    }
    m_bRecording = true;
    m_bContinueRun = true;
    Form().SetControlText(ids::kButtonStartStop, kCaptionStop);
    OnStartTest();
}

void CTarvoView::OnStartTest() {
    if (IsStartTestBusy() || m_pPreparation) return;
    m_bStarting = true;
    m_bCancelPending = false;
    if (!m_bPrepared) {
        m_pStartPreparation = std::make_unique<CPreparation>(MakeRunContext());
        if (m_pStartPreparation->Start()) return;  // its cycles follow
        // No collector: its message has been shown; the run tries again
        // and reports as well.
        m_pStartPreparation->Finish();
        m_pStartPreparation.reset();
    }
    BeginRecordRun();
}

bool CTarvoView::BeginRecordRun() {
    m_bPrepared = false;
    m_pRun = std::make_unique<CRecordRun>(MakeRunContext());
    if (!m_pRun->Start()) {
        m_bStarting = false;
        return false;
    }
    if (m_bCancelPending) m_bContinueRun = false;
    return true;
}

bool CTarvoView::StartTestCycle() {
    if (m_pStartPreparation) {
        if (m_pStartPreparation->Cycle()) return true;
        m_pStartPreparation->Finish();
        m_pStartPreparation.reset();
        // Measured, failed or cancelled with the space bar: the run starts
        // in every case, with the calibration in force.
        return BeginRecordRun();
    }
    if (!m_pRun || !m_pRun->IsActive()) return false;
    if (m_pRun->Cycle()) return true;
    m_bStarting = false;
    // A ride stored before the car stopped shows "—" where nothing was
    // measured; why is said once, here.
    const RunEnd end = m_pRun->End();
    if (end != RunEnd::Finished && end != RunEnd::NotConnected && RideEndedEarly(GetDocument()->m_workData))
        Form().MessageBox(kRunEndedEarlyText, MsgType::Ok);
    return false;
}

int CTarvoView::StartTestPollFd() const {
    ISerialDevice* device = m_comm.Device();
    return device ? device->PollFd() : -1;
}

void CTarvoView::RunStartTestToEnd() {
    while (StartTestCycle()) {
        const int fd = StartTestPollFd();
        if (fd >= 0) {
            pollfd pfd{fd, POLLIN, 0};
            ::poll(&pfd, 1, kIdleWaitMs);
        } else {
            Clock().SleepMs(1);
        }
    }
}

}  // namespace tarvo
