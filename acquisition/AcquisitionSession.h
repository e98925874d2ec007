#pragma once
// The acquisition session: the one owner of the collector's port, the search
// for the collector, the preparation and the recording run. A front end (the
// window's view, tarvo-cli record, a test) lends it what a run computes into
// (RunWorkspace), answers the engines' calls (IRunHost) and drives it with
// Cycle() until it says the command has ended.
//
// The search over the ports costs up to about 60 ms per silent port. Left on
// the thread that paints the window, 29 of them froze it for seconds, so the
// search can run in a worker thread of its own: Cycle() only looks whether it
// is done, and SearchingPort() says which port it is trying. While it runs
// the port belongs to the worker; PollFd() and QueuedBytes() say there is
// nothing to wait on.
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "acquisition/CollectorLink.h"
#include "acquisition/CommPort.h"
#include "acquisition/Preparation.h"
#include "acquisition/RecordRun.h"
#include "acquisition/RunContext.h"

namespace tarvo {

class IClock;

class CAcquisitionSession {
public:
    // The front end's part: the engines' host calls, and what a run computes
    // into, asked for afresh when each engine starts (the mode and the
    // coefficients in force then).
    class IFrontEnd : public IRunHost {
    public:
        virtual RunWorkspace Workspace() = 0;
    };

    explicit CAcquisitionSession(IFrontEnd& frontEnd);
    ~CAcquisitionSession();
    CAcquisitionSession(const CAcquisitionSession&) = delete;
    CAcquisitionSession& operator=(const CAcquisitionSession&) = delete;

    CCommPort& Port() { return m_port; }
    const CCommPort& Port() const { return m_port; }
    // The clock of the link's waits and time-outs; the machine's monotonic
    // clock unless a front end or a test sets another.
    void SetClock(IClock& clock) { m_pClock = &clock; }
    IClock& Clock() const;

    // How the session looks for the collector when the given port does not
    // answer. A window searches in a worker thread; a front end without an
    // event loop (and every test on a simulated clock, which is not shared
    // between threads) searches in the calling thread.
    void SetSearchInWorker(bool worker) { m_bSearchInWorker = worker; }
    // When false only the given port is tried: a command that was told which
    // port to use never records from another one.
    void SetSearchOtherPorts(bool search) { m_bSearchOtherPorts = search; }
    // When true a preparation that received nothing usable ends the command
    // there (the classic start goes on to a run that can only time out).
    void SetStopWhenPreparationFails(bool stop) { m_bStopWhenPreparationFails = stop; }

    // ---- the link on its own --------------------------------------------
    bool IdentifyCollector();
    // The connection check in the calling thread: the given port, then the
    // search. On failure the message has been shown and the port is closed.
    bool ConnectCollector(int port);

    // ---- commands ---------------------------------------------------------
    // The preparation alone. False when another acquisition is under way.
    bool StartPrepare(int port);
    // The start-test command: the preparation first when no zero measurement
    // is waiting to be used, then the recording run.
    void StartTest(int port);
    // The start/stop button while a command is under way: the run ends as
    // cancelled at its next check, or as soon as it has started.
    void PressStop();
    // One step of the command under way; false once it has ended.
    bool Cycle();
    // Drives the command under way to its end, waiting on the port between
    // cycles (for front ends without an event loop).
    void RunToEnd();

    // ---- state ------------------------------------------------------------
    enum class Job { None, Prepare, StartTest };
    Job CurrentJob() const { return m_job; }
    bool Busy() const { return m_job != Job::None; }
    bool Searching() const { return m_phase == Phase::Searching; }
    bool Preparing() const { return m_pPreparation != nullptr; }
    bool RunActive() const { return m_pRun && m_pRun->IsActive(); }
    // The port the search is trying now (any thread may ask), 0 when none.
    int SearchingPort() const { return m_nSearchingPort.load(); }
    // The descriptor to wait on for the next bytes, or -1 (also while the
    // search has the port).
    int PollFd() const;
    int QueuedBytes() const;
    // The run of the command under way or of the last one; null before.
    const CRecordRun* LastRun() const { return m_pRun.get(); }
    // How the last preparation ended (Running before any).
    CPreparation::Outcome LastPreparation() const { return m_lastPreparation; }
    // The start-test command ended because its preparation received nothing
    // usable (only with SetStopWhenPreparationFails).
    bool StoppedAfterPreparation() const { return m_bStoppedAfterPreparation; }

private:
    enum class Phase { Idle, Searching, Preparing, Running };
    enum class Next { Preparation, Run };

    RunContext MakeContext();
    void BeginSearch(Next next);
    void FinishSearch();
    bool StartEngine(Next next);
    bool BeginRun();
    void EndJob();
    CCollectorLink::Connection Search(int port);
    bool ReportConnection(const CCollectorLink::Connection& c);

    IFrontEnd& m_front;
    CCommPort m_port;
    IClock* m_pClock = nullptr;
    bool m_bSearchInWorker = false;
    bool m_bSearchOtherPorts = true;
    bool m_bStopWhenPreparationFails = false;

    Job m_job = Job::None;
    Phase m_phase = Phase::Idle;
    Next m_next = Next::Run;
    int m_nPort = 1;
    bool m_bCancelPending = false;
    bool m_bStoppedAfterPreparation = false;
    CPreparation::Outcome m_lastPreparation = CPreparation::Outcome::Running;

    // The search's worker and what it hands back.
    std::thread m_worker;
    std::atomic<bool> m_bSearchDone{false};
    std::atomic<int> m_nSearchingPort{0};
    CCollectorLink::Connection m_connection;
    bool m_bConnectionReady = false;

    std::unique_ptr<CPreparation> m_pPreparation;
    std::unique_ptr<CRecordRun> m_pRun;
};

}  // namespace tarvo
