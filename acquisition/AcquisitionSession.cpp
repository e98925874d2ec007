#include "acquisition/AcquisitionSession.h"

#include <poll.h>

#include "acquisition/PortDenied.h"
#include "platform/Clock.h"
#include "platform/Messages.h"

namespace tarvo {

namespace {

// How long RunToEnd waits for the port between cycles: short enough for the
// key check and the time limits.
constexpr int kIdleWaitMs = 5;
constexpr int kPrepareWaitMs = 2;

}  // namespace

CAcquisitionSession::CAcquisitionSession(IFrontEnd& frontEnd) : m_front(frontEnd) {}

CAcquisitionSession::~CAcquisitionSession() {
    if (m_worker.joinable()) m_worker.join();
}

IClock& CAcquisitionSession::Clock() const {
    return m_pClock ? *m_pClock : SystemClock::Instance();
}

bool CAcquisitionSession::IdentifyCollector() {
    return CCollectorLink(m_port, Clock()).Identify();
}

CCollectorLink::Connection CAcquisitionSession::Search(int port) {
    auto trying = [this](int p) { m_nSearchingPort.store(p); };
    CCollectorLink::Connection c = CCollectorLink(m_port, Clock()).Connect(port, trying, m_bSearchOtherPorts);
    m_nSearchingPort.store(0);
    return c;
}

bool CAcquisitionSession::ReportConnection(const CCollectorLink::Connection& c) {
    if (c.connected) {
        if (c.searchedPort != 0) m_front.RememberPort(c.searchedPort);
        return true;
    }
    // Where the search looked, so that the inspector knows what to check.
    const int first = m_bSearchOtherPorts ? kFirstSearchPort : m_nPort;
    const int last = m_bSearchOtherPorts ? kLastSearchPort : m_nPort;
    std::string tried = Text(Msg::PortsTried, {std::to_string(first), std::to_string(last)});
    tried += "\r";
    tried += c.silentPorts.empty() ? Text(Msg::PortsNoneOpened) : Text(Msg::PortsSilent, {c.silentPorts});
    m_front.ShowMessage(MessageLines(ConnectFailedText(m_port.DeniedDevice()) + "\r" + tried));
    m_port.ClosePort(m_port.m_hComm);
    return false;
}

bool CAcquisitionSession::ConnectCollector(int port) {
    m_nPort = port;
    return ReportConnection(Search(port));
}

RunContext CAcquisitionSession::MakeContext() {
    // The engine connects when it starts; the search has been done by then
    // (in the worker or in this thread), so the engine only takes its result.
    auto connect = [this] {
        if (!m_bConnectionReady) m_connection = Search(m_nPort);
        m_bConnectionReady = false;
        return ReportConnection(m_connection);
    };
    return RunContext(m_port, Clock(), m_front, connect, m_front.Workspace());
}

// ---- commands ---------------------------------------------------------------

bool CAcquisitionSession::StartPrepare(int port) {
    if (Busy()) return false;
    m_job = Job::Prepare;
    m_nPort = port;
    m_bCancelPending = false;
    BeginSearch(Next::Preparation);
    return Busy();
}

void CAcquisitionSession::StartTest(int port) {
    if (Busy()) return;
    m_job = Job::StartTest;
    m_nPort = port;
    m_bCancelPending = false;
    m_bStoppedAfterPreparation = false;
    BeginSearch(m_front.Workspace().zero.prepared ? Next::Run : Next::Preparation);
}

void CAcquisitionSession::PressStop() {
    if (RunActive()) {
        m_front.Workspace().flags.continueRun = false;  // the run ends as cancelled at its next check
    } else {
        // The preparation listens to the keyboard only; the press still
        // counts and cancels the run as soon as it has started.
        m_bCancelPending = true;
    }
}

void CAcquisitionSession::BeginSearch(Next next) {
    m_next = next;
    m_bConnectionReady = false;
    if (!m_bSearchInWorker) {
        m_connection = Search(m_nPort);
        m_bConnectionReady = true;
        StartEngine(next);
        return;
    }
    m_phase = Phase::Searching;
    m_bSearchDone.store(false);
    m_nSearchingPort.store(m_nPort);
    m_worker = std::thread([this] {
        m_connection = Search(m_nPort);
        m_bSearchDone.store(true);
    });
}

void CAcquisitionSession::FinishSearch() {
    m_worker.join();
    m_bConnectionReady = true;
    StartEngine(m_next);
}

// Starts the engine the search was for. The phase afterwards says what goes
// on: Preparing or Running, or Idle when the command has ended.
bool CAcquisitionSession::StartEngine(Next next) {
    if (next == Next::Preparation) {
        m_pPreparation = std::make_unique<CPreparation>(MakeContext());
        if (m_pPreparation->Start()) {
            m_phase = Phase::Preparing;
            return true;
        }
        // No collector: its message has been shown. The preparation alone
        // ends here; the start-test command tries again with its run, which
        // reports as well, as the classic start did.
        m_pPreparation->Finish();
        m_lastPreparation = m_pPreparation->Result();
        m_pPreparation.reset();
        if (m_job == Job::Prepare) {
            EndJob();
            return false;
        }
        return BeginRun();
    }
    return BeginRun();
}

bool CAcquisitionSession::BeginRun() {
    RunWorkspace w = m_front.Workspace();
    w.zero.prepared = false;
    if (!m_bConnectionReady && m_bSearchInWorker) {
        // A run after a preparation connects afresh: search again first.
        BeginSearch(Next::Run);
        return true;
    }
    m_pRun = std::make_unique<CRecordRun>(MakeContext());
    if (!m_pRun->Start()) {
        EndJob();
        return false;
    }
    if (m_bCancelPending) w.flags.continueRun = false;
    m_phase = Phase::Running;
    return true;
}

void CAcquisitionSession::EndJob() {
    m_phase = Phase::Idle;
    m_job = Job::None;
    m_bCancelPending = false;
}

bool CAcquisitionSession::Cycle() {
    switch (m_phase) {
        case Phase::Idle:
            return false;
        case Phase::Searching:
            if (!m_bSearchDone.load()) return true;
            FinishSearch();
            return Busy();
        case Phase::Preparing: {
            if (m_pPreparation->Cycle()) return true;
            m_pPreparation->Finish();
            m_lastPreparation = m_pPreparation->Result();
            m_pPreparation.reset();
            if (m_job == Job::Prepare) {
                EndJob();
                return false;
            }
            if (m_bStopWhenPreparationFails && m_lastPreparation == CPreparation::Outcome::TimedOut) {
                // Its message has been shown; a run could only wait for its
                // time limit and store an empty record.
                m_bStoppedAfterPreparation = true;
                EndJob();
                return false;
            }
            // Measured, failed or cancelled with the space bar: the run
            // starts in every case, with the calibration in force.
            m_bConnectionReady = false;
            return BeginRun();
        }
        case Phase::Running:
            if (m_pRun->Cycle()) return true;
            EndJob();
            m_front.RunEnded(*m_pRun);
            return false;
    }
    return false;
}

void CAcquisitionSession::RunToEnd() {
    while (Cycle()) {
        // The preparation reads on at once while bytes keep coming and waits
        // a little less than the run when none did.
        const bool preparing = m_phase == Phase::Preparing;
        if (preparing && m_pPreparation->LastReceived() > 0) continue;
        const int fd = PollFd();
        if (fd >= 0) {
            pollfd pfd{fd, POLLIN, 0};
            ::poll(&pfd, 1, preparing ? kPrepareWaitMs : kIdleWaitMs);
        } else {
            Clock().SleepMs(1);
        }
    }
}

int CAcquisitionSession::PollFd() const {
    if (m_phase == Phase::Searching) return -1;
    ISerialDevice* device = m_port.Device();
    return device ? device->PollFd() : -1;
}

int CAcquisitionSession::QueuedBytes() const {
    if (m_phase == Phase::Searching) return 0;
    ISerialDevice* device = m_port.Device();
    return device ? device->QueuedBytes() : 0;
}

}  // namespace tarvo
