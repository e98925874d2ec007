#include "acquisition/RecordRun.h"

#include <algorithm>
#include <cmath>

#include "acquisition/CommPort.h"
#include "acquisition/FrameParser.h"
#include "analysis/Calibration.h"
#include "analysis/Filter.h"
#include "analysis/Metrics.h"
#include "analysis/RecordAnalysis.h"
#include "document/TarvoDoc.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/ProcessPriority.h"

namespace tarvo {

namespace {

// Receive at most this many bytes per cycle: a cycle stays short whatever
// is queued, and the driver's queue bridges a slow one.
constexpr int kReceiveMax = 32;

// Ride and fall parameters.
constexpr int kRideTimeLimit = 95;  // whole seconds, tested as greater than
constexpr int kFallTimeLimit = 45;
constexpr int kNoFrameLimit = 2;
constexpr int kRideWindow = 1200;  // samples kept while waiting for the trigger
constexpr int kFallWindow = 800;
constexpr double kRideTrigger = 0.15;  // m/s^2
constexpr double kFallTrigger = 0.05;
constexpr int kTriggerSpan = 200;  // samples averaged for the trigger
constexpr int kEndDetectionAfter = 1600;
constexpr int kLiveAnchor = 50;
constexpr int kMeteringAnchor = kMeteringViewStart;

// Metering interpolates ten points per sample into m_fAccZ, which holds the
// points of kMeteringMaxSamples raw samples at most. A sweep compacts the
// buffers long before that; should it never reach the graph's right edge the
// frame loop stops taking frames one short of there rather than writing past
// the array.
constexpr int kMeteringRunSamples = kMeteringMaxSamples - 1;

// A run never stores the figures of the record shown before it: a cancelled
// run is stored without analysis and would otherwise carry them along, and
// the fall metrics read m_fAccZ before the run has filtered anything.
void ResetRunFigures(CTestData& work, AnalysisCurves& curves) {
    for (int i = 0; i < CTestData::kFigureCount; ++i) work.Figure(i) = 0.0f;
    curves.m_fAccZ.fill(0.0f);
}

}  // namespace

void RecordTexts::ApplyTo(CTestData& record) const {
    record.m_strTestMass = testMass;
    record.m_strTestDate = testDate;
    record.m_strStartFloor = startFloor;
    record.m_strTargetFloor = targetFloor;
}

CRecordRun::CRecordRun(const RunContext& context) : m_ctx(context) {}

std::int64_t CRecordRun::Now() const {
    return m_ctx.clock.Ticks();
}

std::int64_t CRecordRun::Seconds(std::int64_t since) const {
    return (Now() - since) / m_nFrequency;
}

double CRecordRun::SubstituteSample(const double* samples, int n, float dt) {
    if (n <= 3) return 0.0;
    return std::trunc((samples[n - 1] - samples[n - 2]) * dt) + samples[n - 1];
}

// ---- start of every run ------------------------------------------------

bool CRecordRun::Start() {
    CTestData& work = Work();
    AnalysisCurves& c = m_ctx.curves;
    ScaleFactors& scale = m_ctx.scale;
    RunFlags& flags = m_ctx.flags;
    m_nMode = m_ctx.testMode;
    work.m_nTestMode = m_ctx.testMode;
    m_nFrequency = m_ctx.clock.Frequency();
    if (m_nFrequency <= 0) m_nFrequency = 1;
    m_ctx.phases.m_nAccEnd = 0;
    m_ctx.phases.m_nDecStart = 0;

    if (!m_ctx.connectCollector()) {
        flags.recording = false;
        m_ctx.host.ShowRunning(false);
        m_end = RunEnd::NotConnected;
        return false;
    }
    ResetRunFigures(work, c);
    m_ctx.port.SendText(kCmdStart);

    m_nZ = m_nX = m_nY = 0;
    flags.recording = true;
    flags.continueRun = true;
    work.m_dSampleZ[0] = work.m_dSampleX[0] = work.m_dSampleY[0] = 0;
    work.m_fMaxSpeed = 0;
    c.m_dBandZ[0] = c.m_dBandX[0] = c.m_dBandY[0] = 0;
    c.m_fAccZ[0] = 0;
    c.m_fSpeed[0] = 0;

    m_ctx.host.ShowRunning(true);

    const SensorCoefficients& coef = m_ctx.coefficients;
    SetScaleFactors(scale, m_nMode, coef.z, coef.x, coef.y, work.m_fGravity, work.m_nFullScaleZ,
                    work.m_nFullScaleX, work.m_nFullScaleY);
    m_text.clear();
    m_ctx.host.PrepareLiveDrawing(m_nMode);
    if (m_nMode == kModeRide || m_nMode == kModeFall) {
        m_fStep = m_ctx.dt * scale.m_fScaleAccZ;
        m_ctx.viewStart = 0;
        m_nDrawn = kLiveAnchor;
        if (m_nMode == kModeFall) RaiseProcessPriority();
        m_tStart = Now();
        m_tLastFrame = m_tStart;
    } else {
        m_ctx.viewStart = kMeteringAnchor;
        m_nDrawn = kMeteringAnchor;
        m_bNewSweep = true;
    }
    m_bStarted = true;
    return true;
}

// ---- one cycle -----------------------------------------------------------

bool CRecordRun::Cycle() {
    if (!IsActive()) return false;
    ++m_stats.cycles;
    bool goesOn;
    if (m_nMode == kModeRide)
        goesOn = CycleRide();
    else if (m_nMode == kModeFall)
        goesOn = CycleFall();
    else
        goesOn = CycleMetering();
    if (!goesOn) Finish();
    return goesOn;
}

bool CRecordRun::CycleRide() {
    RunFlags& flags = m_ctx.flags;
    Receive();
    FrameLoop(false);
    InputCheck();
    if (Seconds(m_tStart) > kRideTimeLimit) {
        flags.continueRun = false;
        m_bTimeLimit = true;
    }
    if (!flags.continueRun) flags.recording = false;
    StoreCounts(true);
    if (!m_bTriggered) {
        m_bTriggered = CheckTrigger(kRideWindow, kRideTrigger);
    } else {
        DrawLive();
        EndDetectionRide();
    }
    return flags.recording;
}

bool CRecordRun::CycleFall() {
    RunFlags& flags = m_ctx.flags;
    InputCheck();
    if (Seconds(m_tStart) > kFallTimeLimit) {
        flags.continueRun = false;
        m_bTimeLimit = true;
    }
    if (!flags.continueRun) flags.recording = false;
    Receive();
    FrameLoop(true);
    if (Seconds(m_tLastFrame) > kNoFrameLimit) {
        flags.continueRun = false;
        m_bNoFrames = true;
    }
    StoreCounts(true);
    if (!m_bTriggered) {
        m_bTriggered = CheckTrigger(kFallWindow, kFallTrigger);
    } else {
        DrawLive();
        EndDetectionFall();
    }
    return flags.recording;
}

bool CRecordRun::CycleMetering() {
    RunFlags& flags = m_ctx.flags;
    CTestData& work = Work();
    if (m_bNewSweep) {
        // An empty graph for the new sweep.
        m_ctx.host.BeginSweep();
        m_tLastFrame = Now();
        m_bNewSweep = false;
    }
    InputCheck();
    InputCheck();
    if (!flags.continueRun) flags.recording = false;
    Receive();
    FrameLoopZ();
    if (Seconds(m_tLastFrame) > kNoFrameLimit) {
        flags.recording = false;
        m_bNoFrames = true;
    }
    StoreCounts(false);
    FilterAndIntegrate(m_ctx.Setup(), work, m_nZ, kModeMetering, m_ctx.curves);
    AnalysisCurves& c = m_ctx.curves;
    const int points = static_cast<int>(c.m_fAccZ[0]);
    if (points > m_nDrawn) {
        // The sweep ends at the point that reaches the graph's right edge;
        // the drawing stops there too.
        const int edge = SweepEdge(m_ctx.strip, m_ctx.viewStart, m_nDrawn, points);
        m_ctx.host.DrawLiveCurves(kMeteringAnchor, m_nDrawn, edge != 0 ? edge + 1 : points, 1);
        if (edge != 0) EndSweep(edge);
        m_nDrawn = static_cast<int>(c.m_fAccZ[0]);
        if (edge != 0) {
            // The next sweep goes on from what the compaction kept.
            m_nZ = m_nX = m_nY = static_cast<int>(work.m_dSampleZ[0]);
            m_bNewSweep = true;
        }
    }
    return flags.recording;
}

void CRecordRun::EndSweep(int edge) {
    ComputeMetrics(kModeMetering, m_ctx.dt, m_ctx.viewStart, m_ctx.curves, m_ctx.phases, Work());
    CompactSweep(Work().m_dSampleZ, m_ctx.curves.m_fAccZ, edge, kMeteringAnchor);
    ++m_stats.sweeps;
    m_ctx.host.SweepEnded();
}

// ---- receiving and frames -----------------------------------------------

void CRecordRun::Receive() {
    CCommPort& comm = m_ctx.port;
    std::string got = comm.ReceiveText(kReceiveMax);
    if (!got.empty()) {
        m_stats.bytesReceived += static_cast<std::int64_t>(got.size());
        m_text += got;
        return;
    }
    // Nothing queued: tell an idle line from a port that has gone. A run
    // whose collector vanished ends now, like a cancel, and keeps what it
    // has recorded.
    ISerialDevice* device = comm.Device();
    if (!device || device->QueuedBytes() < 0) {
        m_bDeviceLost = true;
        m_ctx.flags.continueRun = false;
        m_ctx.flags.recording = false;
    }
}

void CRecordRun::FrameLoop(bool newFrameReading) {
    CTestData& work = Work();
    AnalysisCurves& c = m_ctx.curves;
    const ZeroLevels& zero = m_ctx.zero;
    const float dt = m_ctx.dt;
    while (m_text.size() >= kFrameParseMinimum && m_text.find(kFrameEnd) != std::string::npos &&
           m_nZ < kMaxSamples) {
        FrameFields f;
        ParseFrame(m_text, f);
        ++m_stats.framesTaken;

        ++m_nZ;
        if (f.zValid) {
            work.m_dSampleZ[m_nZ] = f.zValue - zero.z;
        } else {
            work.m_dSampleZ[m_nZ] = SubstituteSample(work.m_dSampleZ.data(), m_nZ, dt);
            ++m_stats.damagedFields;
        }
        c.m_fSpeed[m_nZ] = c.m_fSpeed[m_nZ - 1] + m_fStep * work.m_dSampleZ[m_nZ];
        const float speed = std::fabs(c.m_fSpeed[m_nZ]);
        if (speed > work.m_fMaxSpeed) work.m_fMaxSpeed = speed;

        ++m_nX;
        if (f.xValid) {
            work.m_dSampleX[m_nX] = f.xValue - zero.x;
        } else {
            work.m_dSampleX[m_nX] = SubstituteSample(work.m_dSampleX.data(), m_nX, dt);
            ++m_stats.damagedFields;
        }
        ++m_nY;
        if (f.yValid) {
            work.m_dSampleY[m_nY] = f.yValue - zero.y;
        } else {
            work.m_dSampleY[m_nY] = SubstituteSample(work.m_dSampleY.data(), m_nY, dt);
            ++m_stats.damagedFields;
        }
        if (newFrameReading) m_tLastFrame = Now();
    }
}

void CRecordRun::FrameLoopZ() {
    CTestData& work = Work();
    while (m_text.size() >= kFrameParseMinimum && m_text.find(kFrameEnd) != std::string::npos &&
           m_nZ < kMeteringRunSamples) {
        std::string zText;
        bool valid = false;
        int z = 0;
        ParseFrameZ(m_text, zText, valid, z);
        m_text.erase(0, m_text.find(kFrameEnd) + 1);
        ++m_stats.framesTaken;
        ++m_nZ;
        if (valid) {
            work.m_dSampleZ[m_nZ] = z - m_ctx.zero.z;
        } else {
            work.m_dSampleZ[m_nZ] = SubstituteSample(work.m_dSampleZ.data(), m_nZ, m_ctx.dt);
            ++m_stats.damagedFields;
        }
        m_tLastFrame = Now();
    }
}

void CRecordRun::InputCheck() {
    int key = 0;
    if (!m_ctx.host.TakeKeyPress(key)) return;
    m_bKeyPressed = true;
    if (m_nMode == kModeRide || m_nMode == kModeFall)
        m_ctx.flags.continueRun = false;
    else
        m_ctx.flags.recording = false;
}

void CRecordRun::StoreCounts(bool withSpeed) {
    CTestData& work = Work();
    work.m_dSampleZ[0] = m_nZ;
    work.m_dSampleX[0] = m_nX;
    work.m_dSampleY[0] = m_nY;
    if (withSpeed) m_ctx.curves.m_fSpeed[0] = static_cast<float>(m_nZ);
}

// ---- trigger, live drawing, end detection ---------------------------------

bool CRecordRun::CheckTrigger(int window, double threshold) {
    if (m_nZ <= window) return false;
    AnalysisCurves& c = m_ctx.curves;
    CTestData& work = Work();
    float sum = 0.0f;
    for (int i = m_nZ - kTriggerSpan; i <= m_nZ - 1; ++i) sum += work.m_dSampleZ[i];
    const float mean = std::fabs(sum * m_ctx.scale.m_fScaleAccZ / kTriggerSpan);
    if (mean > threshold) {
        m_stats.triggerSample = m_nZ;
        return true;
    }
    // Keep only the newest samples of the window, and the speed over them.
    const int shift = m_nZ - window;
    for (int d = 1; d <= window; ++d) {
        work.m_dSampleZ[d] = work.m_dSampleZ[d + shift];
        work.m_dSampleX[d] = work.m_dSampleX[d + shift];
        work.m_dSampleY[d] = work.m_dSampleY[d + shift];
    }
    c.m_fSpeed[0] = 0;
    for (int d = 1; d <= window; ++d) c.m_fSpeed[d] = c.m_fSpeed[d - 1] + m_fStep * work.m_dSampleZ[d];
    m_stats.samplesDropped += shift;
    m_nZ = m_nX = m_nY = window;
    work.m_dSampleZ[0] = work.m_dSampleX[0] = work.m_dSampleY[0] = window;
    c.m_fSpeed[0] = static_cast<float>(window);
    return false;
}

void CRecordRun::DrawLive() {
    if (m_nZ <= m_nDrawn) return;
    m_ctx.host.DrawLiveCurves(kLiveAnchor, m_nDrawn, m_nZ, 0);
    m_nDrawn = static_cast<int>(Work().m_dSampleZ[0]);
}

void CRecordRun::EndDetectionRide() {
    RunFlags& flags = m_ctx.flags;
    CTestData& work = Work();
    const float speed = std::fabs(m_ctx.curves.m_fSpeed[m_nZ]);
    if (!m_bDecelerating) {
        if (m_nZ > kEndDetectionAfter && speed < work.m_fMaxSpeed / 3 &&
            std::fabs(work.m_dSampleZ[m_nZ]) * m_ctx.scale.m_fScaleAccZ < 0.2) {
            m_bDecelerating = true;
            m_tPhase = Now();
        }
    } else if (!m_bStopped) {
        if (Seconds(m_tPhase) > 6) flags.recording = false;
        if (speed < 0.05) {
            m_bStopped = true;
            m_tPhase = Now();
        }
    } else if (Seconds(m_tPhase) > 4) {
        flags.recording = false;
    }
}

void CRecordRun::EndDetectionFall() {
    RunFlags& flags = m_ctx.flags;
    CTestData& work = Work();
    if (!m_bDecelerating) {
        if (m_nZ > kEndDetectionAfter && std::fabs(m_ctx.curves.m_fSpeed[m_nZ]) < work.m_fMaxSpeed / 3 &&
            std::fabs(work.m_dSampleZ[m_nZ]) * m_ctx.scale.m_fScaleAccZ < 0.2) {
            m_bDecelerating = true;
            m_tPhase = Now();
        }
    } else if (Seconds(m_tPhase) > 2) {
        flags.recording = false;
    }
}

// ---- the end ---------------------------------------------------------------

void CRecordRun::FinalAnalysis() {
    m_ctx.host.BeforeFinalAnalysis();
    // The whole acceleration array is cleared for the display, which may
    // read past the analysed count while it scrolls. The analysis runs the
    // metrics on the live speed, the drift correction and the filtering
    // exactly as a finished run needs them.
    std::fill(m_ctx.curves.m_fAccZ.begin(), m_ctx.curves.m_fAccZ.end(), 0.0f);
    AnalyseAsRun(m_ctx.Setup(), Work(), m_ctx.curves, m_ctx.phases, m_ctx.viewStart);
    m_ctx.host.AfterFinalAnalysis();
}

void CRecordRun::CommonEnd() {
    CCommPort& comm = m_ctx.port;
    CTarvoDoc& doc = m_ctx.doc;
    m_stats.unparsedBytes = static_cast<int>(m_text.size());

    comm.SendText(kCmdHalt);
    // What the collector sent that the run never took, for the accounts.
    if (ISerialDevice* device = comm.Device()) {
        const int queued = device->QueuedBytes();
        m_stats.bytesLeftQueued = queued > 0 ? queued : 0;
    }
    comm.ClosePort(comm.m_hComm);

    // The record takes the texts of the parameter edits, then goes into the
    // document as its last record. When the memory for the copy cannot be
    // had, the document stays as it was and the run is still in the working
    // record, shown in the empty slot after the last record.
    if (std::optional<RecordTexts> texts = m_ctx.host.TextsForRecord()) texts->ApplyTo(Work());
    m_bNotStored = !doc.AppendRun();
    const int count = doc.m_nRecordCount;
    m_ctx.host.ShowStoredRun(m_bNotStored ? count + 1 : count, count);
    m_ctx.host.ShowRunning(false);
    m_ctx.flags.recording = false;
}

void CRecordRun::Finish() {
    const bool finishedByItself = m_ctx.flags.continueRun;
    if (finishedByItself && (m_nMode == kModeRide || m_nMode == kModeFall)) FinalAnalysis();
    CommonEnd();
    if (m_bDeviceLost)
        m_end = RunEnd::DeviceLost;
    else if (m_bKeyPressed)
        m_end = RunEnd::Cancelled;
    else if (m_bTimeLimit)
        m_end = RunEnd::TimeLimit;
    else if (m_bNoFrames)
        m_end = RunEnd::NoFrames;
    else if (finishedByItself)
        m_end = RunEnd::Finished;
    else
        m_end = RunEnd::Cancelled;
}

std::string CRecordRun::EndMessage() const {
    if (m_bNotStored) return Text(Msg::RunNotStored);
    if (m_end == RunEnd::DeviceLost) return Text(Msg::CollectorLost);
    return {};
}

}  // namespace tarvo
