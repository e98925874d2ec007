#include "app/RunDriver.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QStatusBar>

#include "acquisition/RecordRun.h"
#include "view/TarvoView.h"

namespace tarvo::app {

namespace {

// Time limits and the key check need a cycle now and then when no frame
// arrives; a few milliseconds keep a cancel prompt without costing anything.
constexpr int kIdleCycleMs = 10;
// Cycles per wake-up at most, so that painting and input get their turn even
// when the port delivers a long backlog at once.
constexpr int kMaxCyclesPerWake = 512;

// The port the collector search is trying, in the status bar (context
// "CMainFrame", where the window's other status texts are translated).
const char* const kSearchingPort = QT_TRANSLATE_NOOP("CMainFrame", "正在查找采集器: COM%1");

}  // namespace

CRunDriver::CRunDriver(CTarvoView& view, QObject* parent) : QObject(parent), m_view(view) {
    m_timer.setInterval(kIdleCycleMs);
    connect(&m_timer, &QTimer::timeout, this, &CRunDriver::Pump);
    // The search over the ports must not hold the event loop: it runs in the
    // session's worker while the timer above keeps asking how far it got.
    m_view.m_session.SetSearchInWorker(true);
}

bool CRunDriver::Busy() const {
    return m_bActive || m_view.IsAcquiring();
}

void CRunDriver::StartTest() {
    if (Busy()) return;
    m_view.OnStartTest();
    Begin(Job::StartTest);
}

void CRunDriver::StartStop() {
    if (m_bActive && m_job == Job::Prepare) {
        // As the click waited for the preparation before: the run starts
        // after it, with the zero levels just measured.
        m_bStartQueued = true;
        return;
    }
    const bool wasBusy = Busy();
    m_view.OnStartStop();
    if (!wasBusy) Begin(Job::StartTest);
}

void CRunDriver::PrepareRecord() {
    if (Busy()) return;
    m_bStartQueued = false;
    m_view.StartPrepareRecord();
    Begin(Job::Prepare);
}

bool CRunDriver::JobBusy() const {
    return m_job == Job::Prepare ? m_view.IsPreparing() : m_view.IsStartTestBusy();
}

bool CRunDriver::Cycle() {
    return m_job == Job::Prepare ? m_view.PrepareRecordCycle() : m_view.StartTestCycle();
}

void CRunDriver::Begin(Job job) {
    m_job = job;
    if (!JobBusy()) {
        // No collector: its message has been shown and nothing is recorded.
        emit finished(QString());
        emit busyChanged(false);
        return;
    }
    m_bActive = true;
    emit busyChanged(true);
    ShowSearch(m_view.m_session.SearchingPort());
    Watch();
    m_timer.start();
}

void CRunDriver::Pump() {
    if (!m_bActive) return;
    for (int i = 0; i < kMaxCyclesPerWake; ++i) {
        if (!Cycle()) {
            ShowSearch(0);
            End();
            return;
        }
        // Stop when the port has nothing more queued: the notifier wakes us
        // for the next bytes.
        if (m_view.m_session.QueuedBytes() <= 0) break;
    }
    ShowSearch(m_view.m_session.SearchingPort());
    Watch();
}

void CRunDriver::ShowSearch(int port) {
    if (port == m_nShownPort) return;
    m_nShownPort = port;
    emit searchingPort(port);
    auto* window = qobject_cast<QMainWindow*>(parent());
    if (!window) return;
    if (port > 0)
        window->statusBar()->showMessage(QCoreApplication::translate("CMainFrame", kSearchingPort).arg(port));
    else
        window->statusBar()->clearMessage();
}

void CRunDriver::Watch() {
    // The preparation and the run each open the port afresh.
    const int fd = m_view.StartTestPollFd();
    if (fd == m_fd && m_notifier) return;
    delete m_notifier;
    m_fd = fd;
    if (fd < 0) return;
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &CRunDriver::Pump);
}

void CRunDriver::End() {
    m_bActive = false;
    m_timer.stop();
    delete m_notifier;
    m_fd = -1;
    // The preparation shows its own messages; a run's ending is told here.
    const CRecordRun* run = m_job == Job::StartTest ? m_view.LastRun() : nullptr;
    const std::string message = run ? run->EndMessage() : std::string();
    emit busyChanged(false);
    emit finished(QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())));
    if (m_job == Job::Prepare && m_bStartQueued) {
        m_bStartQueued = false;
        StartStop();
    }
}

}  // namespace tarvo::app
