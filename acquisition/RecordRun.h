#pragma once
// The recording run: streams frames from the collector into the working
// record while the lift moves, integrates the live speed, draws the curves as
// they grow, decides by itself when the movement is over, has the analysis
// compute the figures and appends the run to the document as a new record.
//
// The run is an engine rather than a loop: Start() does the start of the run,
// then each Cycle() does exactly one receive cycle and says whether the run
// goes on. Whoever drives it (the window from a socket notifier and a timer,
// tarvo-cli from poll(), the tests from a scripted device) calls Cycle()
// whenever the port has data or a little time has passed; a cycle never waits.
#include <cstdint>
#include <string>

#include "acquisition/RunContext.h"
#include "document/TestMode.h"

namespace tarvo {

// How a run ended.
enum class RunEnd {
    Running,
    NotConnected,  // no collector answered; nothing recorded
    Finished,      // its own end detection: analysed and stored
    Cancelled,     // key press or the start/stop button: stored without analysis
    TimeLimit,     // 96 s (ride) or 46 s (fall): stored without analysis
    NoFrames,      // the collector stopped sending (fall test, metering)
    DeviceLost,    // the port went away mid-run: stored without analysis
};

// What happened to the frames of one run, for tarvo-cli and the tests.
struct RunStats {
    std::int64_t framesTaken = 0;     // passes of the frame loop (one sample per channel each)
    std::int64_t samplesDropped = 0;  // oldest samples let go while waiting for the trigger
    std::int64_t damagedFields = 0;   // fields replaced by substitute samples
    std::int64_t bytesReceived = 0;
    std::int64_t cycles = 0;
    int sweeps = 0;           // metering sweeps that reached the graph's right edge
    int triggerSample = 0;    // sample count at the trigger (0: never triggered)
    int unparsedBytes = 0;    // received text left over when the run ended
    int bytesLeftQueued = 0;  // bytes still queued at the port when it was closed
};

class CRecordRun {
public:
    explicit CRecordRun(const RunContext& context);

    // The start of every run: connect, "S\r", reset the counts and the mode's
    // scale factors. False when no collector answered (its message has been
    // shown, the caption is back to "开始" and nothing is recorded).
    bool Start();

    // One receive cycle in the order the mode prescribes. When the cycle ends
    // the run, the final analysis (if the run ended by itself) and the common
    // end (halt, close, store the record) are done before it returns false.
    bool Cycle();

    bool IsActive() const { return m_end == RunEnd::Running && m_bStarted; }
    RunEnd End() const { return m_end; }
    const RunStats& Stats() const { return m_stats; }
    // A message for the user about how the run ended (UTF-8), or empty when
    // nothing needs saying.
    std::string EndMessage() const;

    // The substitute for a damaged field: 0 for the first three samples,
    // otherwise the previous sample moved on by the last step times the
    // sample period (in practice the previous sample repeated).
    static double SubstituteSample(const double* samples, int n, float dt);

    // The record of this run was appended to the document.
    bool Stored() const { return m_bStarted && m_end != RunEnd::Running && !m_bNotStored; }

private:
    bool CycleRide();
    bool CycleFall();
    bool CycleMetering();

    // Receive up to 32 bytes onto the receive text.
    void Receive();
    // The three-channel frame loop (ride and fall); newFrameReading takes a
    // last-frame reading after every pass.
    void FrameLoop(bool newFrameReading);
    // The vertical-only frame loop of metering.
    void FrameLoopZ();
    void InputCheck();
    void StoreCounts(bool withSpeed);
    // Waiting for the trigger: true when it fired, otherwise the arrays keep
    // only the newest `window` samples.
    bool CheckTrigger(int window, double threshold);
    void DrawLive();
    // A metering sweep reached the graph's right edge at point `edge`: its
    // figures, the compaction of the buffers, and the front end told.
    void EndSweep(int edge);
    void EndDetectionRide();
    void EndDetectionFall();
    void FinalAnalysis();
    void CommonEnd();
    void Finish();

    std::int64_t Seconds(std::int64_t since) const;
    std::int64_t Now() const;
    CTestData& Work() const { return m_ctx.work; }

    RunContext m_ctx;

    bool m_bStarted = false;
    RunEnd m_end = RunEnd::Running;
    int m_nMode = kModeRide;
    int m_nZ = 0, m_nX = 0, m_nY = 0;
    std::string m_text;  // the receive text; what is left of it is the next cycle's leftover
    bool m_bTriggered = false;
    bool m_bDecelerating = false;
    bool m_bStopped = false;
    bool m_bDeviceLost = false;
    bool m_bNewSweep = true;
    bool m_bTimeLimit = false;
    bool m_bKeyPressed = false;
    bool m_bNotStored = false;
    bool m_bNoFrames = false;
    std::int64_t m_nFrequency = 1;
    std::int64_t m_tStart = 0, m_tPhase = 0, m_tLastFrame = 0;
    int m_nDrawn = 0;      // H: the first sample not yet drawn
    float m_fStep = 0.0f;  // w: speed gained per count of one sample
    RunStats m_stats;
};

}  // namespace tarvo
