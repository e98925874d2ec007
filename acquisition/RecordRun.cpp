#include "acquisition/RecordRun.h"

#include <cmath>

#include "acquisition/FrameParser.h"
#include "document/Gbk.h"
#include "platform/Clock.h"
#include "platform/ProcessPriority.h"
#include "view/TarvoView.h"

namespace tarvo {

namespace {

constexpr int kButtonStartStop = 1109;
constexpr int kSpinRecord = 1014;
constexpr int kEditTestMass = 1019;
constexpr int kEditStartFloor = 1020;
constexpr int kEditTargetFloor = 1021;
constexpr int kEditTestDate = 1047;

constexpr const char* kCaptionStart = "开始";
constexpr const char* kCaptionStop = "结束";

// Receive at most this many bytes per cycle: a cycle stays short whatever
// is queued, and the driver's queue bridges a slow one.
constexpr int kReceiveMax = 32;
// The frame loop needs two whole frames and one more character.
constexpr std::size_t kFrameLoopMinText = 29;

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
constexpr int kMeteringAnchor = 400;

// Metering interpolates ten points per sample into m_fAccZ (80000 elements),
// which holds the points of 8024 raw samples at most. A sweep compacts the
// buffers long before that; should it never reach the graph's right edge the
// frame loop stops taking frames there rather than writing past the array.
constexpr int kMeteringMaxSamples = (kSampleCapacity - 1) / 10 + 25 - 1;

// A run never stores the figures of the record shown before it: a cancelled
// run is stored without analysis and would otherwise carry them along, and
// the fall metrics read m_fAccZ before the run has filtered anything.
void ResetRunFigures(CTarvoView& v) {
    CTestData& work = v.GetDocument()->m_workData;
    for (int i = 0; i < CTestData::kFigureCount; ++i) work.Figure(i) = 0.0f;
    v.m_fAccZ.fill(0.0f);
}

}  // namespace

const char* const CRecordRun::kDeviceLostMessage =
    "采集器连接中断\r已采集的数据已作为新记录保存\r请检查电源和连接电缆";

const char* const CRecordRun::kNotStoredMessage = "内存不足\r这次试验的数据未能作为新记录保存";

CRecordRun::CRecordRun(CTarvoView& view, IClock& clock) : m_view(view), m_clock(clock) {}

CTestData& CRecordRun::Work() const {
    return m_view.GetDocument()->m_workData;
}

std::int64_t CRecordRun::Now() const {
    return m_clock.Ticks();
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
    CTarvoView& v = m_view;
    CTestData& work = Work();
    m_nMode = v.m_nTestMode;
    work.m_nTestMode = v.m_nTestMode;
    m_nFrequency = m_clock.Frequency();
    if (m_nFrequency <= 0) m_nFrequency = 1;
    v.m_nAccEnd = 0;
    v.m_nDecStart = 0;

    if (!v.ConnectCollector(v.m_nComPort)) {
        v.m_bRecording = false;
        v.Form().SetControlText(kButtonStartStop, kCaptionStart);
        m_end = RunEnd::NotConnected;
        return false;
    }
    ResetRunFigures(v);
    v.m_comm.SendText("S\r");

    m_nZ = m_nX = m_nY = 0;
    v.m_bRecording = true;
    v.m_bContinueRun = true;
    work.m_dSampleZ[0] = work.m_dSampleX[0] = work.m_dSampleY[0] = 0;
    work.m_fMaxSpeed = 0;
    v.m_dBandZ[0] = v.m_dBandX[0] = v.m_dBandY[0] = 0;
    v.m_fAccZ[0] = 0;
    v.m_fSpeed[0] = 0;

    v.Form().SetControlText(kButtonStartStop, kCaptionStop);
    for (int k = 0; k < 4; ++k) v.m_nLastX[k] = v.m_nLastY[k] = 0;

    v.SetScaleFactors(m_nMode, v.m_fCoefZ, v.m_fCoefX, v.m_fCoefY, work.m_fGravity, work.m_nFullScaleZ,
                      work.m_nFullScaleX, work.m_nFullScaleY);
    m_text.clear();
    if (m_nMode == 1 || m_nMode == 2) {
        if (m_nMode == 1) {
            v.m_fPxPerCount[0] = v.m_nRowScale[0] * v.m_fScaleAccZ;
        } else {
            v.m_fPxPerCount[0] = v.m_nRowScale[0] * v.m_fScaleVibZ;
        }
        v.m_fPxPerCount[1] = v.m_nRowScale[1] * v.m_fScaleVibX;
        v.m_fPxPerCount[2] = v.m_nRowScale[2] * v.m_fScaleVibY;
        m_fStep = v.m_fDt * v.m_fScaleAccZ;
        v.m_nViewStart = 0;
        m_nDrawn = kLiveAnchor;
        if (m_nMode == 2) RaiseProcessPriority();
        m_tStart = Now();
        m_tLastFrame = m_tStart;
    } else {
        for (int k = 0; k < 3; ++k) v.m_fPxPerCount[k] = static_cast<float>(v.m_nRowScale[k]);
        v.m_nViewStart = kMeteringAnchor;
        if (IDrawContext* dc = v.Form().GetGraphContext()) dc->SelectPen(v.m_penBlue);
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
    if (m_nMode == 1)
        goesOn = CycleRide();
    else if (m_nMode == 2)
        goesOn = CycleFall();
    else
        goesOn = CycleMetering();
    if (!goesOn) Finish();
    return goesOn;
}

bool CRecordRun::CycleRide() {
    CTarvoView& v = m_view;
    Receive();
    FrameLoop(false);
    InputCheck();
    if (Seconds(m_tStart) > kRideTimeLimit) {
        v.m_bContinueRun = false;
        m_bTimeLimit = true;
    }
    if (!v.m_bContinueRun) v.m_bRecording = false;
    StoreCounts(true);
    if (!m_bTriggered) {
        m_bTriggered = CheckTrigger(kRideWindow, kRideTrigger);
    } else {
        DrawLive();
        EndDetectionRide();
    }
    return v.m_bRecording;
}

bool CRecordRun::CycleFall() {
    CTarvoView& v = m_view;
    InputCheck();
    if (Seconds(m_tStart) > kFallTimeLimit) {
        v.m_bContinueRun = false;
        m_bTimeLimit = true;
    }
    if (!v.m_bContinueRun) v.m_bRecording = false;
    Receive();
    FrameLoop(true);
    if (Seconds(m_tLastFrame) > kNoFrameLimit) {
        v.m_bContinueRun = false;
        m_bNoFrames = true;
    }
    StoreCounts(true);
    if (!m_bTriggered) {
        m_bTriggered = CheckTrigger(kFallWindow, kFallTrigger);
    } else {
        DrawLive();
        EndDetectionFall();
    }
    return v.m_bRecording;
}

bool CRecordRun::CycleMetering() {
    CTarvoView& v = m_view;
    CTestData& work = Work();
    if (m_bNewSweep) {
        // An empty graph for the new sweep.
        v.Form().InvalidateRect(v.m_rcGraph, true);
        v.Form().UpdateWindow();
        v.m_bStripActive = true;
        m_tLastFrame = Now();
        m_bNewSweep = false;
    }
    InputCheck();
    InputCheck();
    if (!v.m_bContinueRun) v.m_bRecording = false;
    Receive();
    FrameLoopZ();
    if (Seconds(m_tLastFrame) > kNoFrameLimit) {
        v.m_bRecording = false;
        m_bNoFrames = true;
    }
    StoreCounts(false);
    v.FilterAndIntegrate(v.GetDocument(), m_nZ, 5);
    const int points = static_cast<int>(v.m_fAccZ[0]);
    if (points > m_nDrawn) {
        if (IDrawContext* dc = v.Form().GetGraphContext()) {
            v.DrawCurves(*dc, kMeteringAnchor, m_nDrawn, points, 1);
        }
        m_nDrawn = static_cast<int>(v.m_fAccZ[0]);
    }
    if (!v.m_bStripActive) {
        // The sweep reached the right edge; the drawing may have shortened
        // the record.
        m_nZ = m_nX = m_nY = static_cast<int>(work.m_dSampleZ[0]);
        m_bNewSweep = true;
    }
    return v.m_bRecording;
}

// ---- receiving and frames -----------------------------------------------

void CRecordRun::Receive() {
    CCommPort& comm = m_view.m_comm;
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
        m_view.m_bContinueRun = false;
        m_view.m_bRecording = false;
    }
}

void CRecordRun::FrameLoop(bool newFrameReading) {
    CTarvoView& v = m_view;
    CTestData& work = Work();
    const float dt = v.m_fDt;
    while (m_text.size() >= kFrameLoopMinText && m_text.find('\r') != std::string::npos &&
           m_nZ < kMaxSamples) {
        FrameFields f;
        ParseFrame(m_text, f);
        ++m_stats.framesTaken;

        ++m_nZ;
        if (f.zValid) {
            work.m_dSampleZ[m_nZ] = f.zValue - v.m_dZeroZ;
        } else {
            work.m_dSampleZ[m_nZ] = SubstituteSample(work.m_dSampleZ.data(), m_nZ, dt);
            ++m_stats.damagedFields;
        }
        v.m_fSpeed[m_nZ] = v.m_fSpeed[m_nZ - 1] + m_fStep * work.m_dSampleZ[m_nZ];
        const float speed = std::fabs(v.m_fSpeed[m_nZ]);
        if (speed > work.m_fMaxSpeed) work.m_fMaxSpeed = speed;

        ++m_nX;
        if (f.xValid) {
            work.m_dSampleX[m_nX] = f.xValue - v.m_dZeroX;
        } else {
            work.m_dSampleX[m_nX] = SubstituteSample(work.m_dSampleX.data(), m_nX, dt);
            ++m_stats.damagedFields;
        }
        ++m_nY;
        if (f.yValid) {
            work.m_dSampleY[m_nY] = f.yValue - v.m_dZeroY;
        } else {
            work.m_dSampleY[m_nY] = SubstituteSample(work.m_dSampleY.data(), m_nY, dt);
            ++m_stats.damagedFields;
        }
        if (newFrameReading) m_tLastFrame = Now();
    }
}

void CRecordRun::FrameLoopZ() {
    CTarvoView& v = m_view;
    CTestData& work = Work();
    while (m_text.size() >= kFrameLoopMinText && m_text.find('\r') != std::string::npos &&
           m_nZ < kMeteringMaxSamples) {
        std::string zText;
        bool valid = false;
        int z = 0;
        ParseFrameZ(m_text, zText, valid, z);
        m_text.erase(0, m_text.find('\r') + 1);
        ++m_stats.framesTaken;
        ++m_nZ;
        if (valid) {
            work.m_dSampleZ[m_nZ] = z - v.m_dZeroZ;
        } else {
            work.m_dSampleZ[m_nZ] = SubstituteSample(work.m_dSampleZ.data(), m_nZ, v.m_fDt);
            ++m_stats.damagedFields;
        }
        m_tLastFrame = Now();
    }
}

void CRecordRun::InputCheck() {
    int key = 0;
    if (!m_view.Form().TakeKeyPress(key)) return;
    m_bKeyPressed = true;
    if (m_nMode == 1 || m_nMode == 2)
        m_view.m_bContinueRun = false;
    else
        m_view.m_bRecording = false;
}

void CRecordRun::StoreCounts(bool withSpeed) {
    CTestData& work = Work();
    work.m_dSampleZ[0] = m_nZ;
    work.m_dSampleX[0] = m_nX;
    work.m_dSampleY[0] = m_nY;
    if (withSpeed) m_view.m_fSpeed[0] = static_cast<float>(m_nZ);
}

// ---- trigger, live drawing, end detection ---------------------------------

bool CRecordRun::CheckTrigger(int window, double threshold) {
    if (m_nZ <= window) return false;
    CTarvoView& v = m_view;
    CTestData& work = Work();
    float sum = 0.0f;
    for (int i = m_nZ - kTriggerSpan; i <= m_nZ - 1; ++i) sum += work.m_dSampleZ[i];
    const float mean = std::fabs(sum * v.m_fScaleAccZ / kTriggerSpan);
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
    v.m_fSpeed[0] = 0;
    for (int d = 1; d <= window; ++d) v.m_fSpeed[d] = v.m_fSpeed[d - 1] + m_fStep * work.m_dSampleZ[d];
    m_stats.samplesDropped += shift;
    m_nZ = m_nX = m_nY = window;
    work.m_dSampleZ[0] = work.m_dSampleX[0] = work.m_dSampleY[0] = window;
    v.m_fSpeed[0] = static_cast<float>(window);
    return false;
}

void CRecordRun::DrawLive() {
    if (m_nZ <= m_nDrawn) return;
    if (IDrawContext* dc = m_view.Form().GetGraphContext()) {
        m_view.DrawCurves(*dc, kLiveAnchor, m_nDrawn, m_nZ, 0);
    }
    m_nDrawn = static_cast<int>(Work().m_dSampleZ[0]);
}

void CRecordRun::EndDetectionRide() {
    CTarvoView& v = m_view;
    CTestData& work = Work();
    const float speed = std::fabs(v.m_fSpeed[m_nZ]);
    if (!m_bDecelerating) {
        if (m_nZ > kEndDetectionAfter && speed < work.m_fMaxSpeed / 3 &&
            std::fabs(work.m_dSampleZ[m_nZ]) * v.m_fScaleAccZ < 0.2) {
            m_bDecelerating = true;
            m_tPhase = Now();
        }
    } else if (!m_bStopped) {
        if (Seconds(m_tPhase) > 6) v.m_bRecording = false;
        if (speed < 0.05) {
            m_bStopped = true;
            m_tPhase = Now();
        }
    } else if (Seconds(m_tPhase) > 4) {
        v.m_bRecording = false;
    }
}

void CRecordRun::EndDetectionFall() {
    CTarvoView& v = m_view;
    CTestData& work = Work();
    if (!m_bDecelerating) {
        if (m_nZ > kEndDetectionAfter && std::fabs(v.m_fSpeed[m_nZ]) < work.m_fMaxSpeed / 3 &&
            std::fabs(work.m_dSampleZ[m_nZ]) * v.m_fScaleAccZ < 0.2) {
            m_bDecelerating = true;
            m_tPhase = Now();
        }
    } else if (Seconds(m_tPhase) > 2) {
        v.m_bRecording = false;
    }
}

// ---- the end ---------------------------------------------------------------

void CRecordRun::FinalAnalysis(int mode) {
    CTarvoView& v = m_view;
    v.Form().InvalidateRect(v.m_rcGraph, true);
    // The analysis entry runs the metrics on the live speed, the drift
    // correction and the filtering exactly as a finished run needs them.
    v.AnalyseRecordAsRun();
    (void)mode;
    for (int k = 0; k < 4; ++k) v.m_nLastX[k] = v.m_nLastY[k] = 0;
    if (IDrawContext* dc = v.Form().GetGraphContext()) {
        v.DrawCurves(*dc, 101, 0, static_cast<int>(v.m_fAccZ[0]), 1);
    }
}

void CRecordRun::CommonEnd() {
    CTarvoView& v = m_view;
    CTarvoDoc& doc = *v.GetDocument();
    CTestData& work = doc.m_workData;
    m_stats.unparsedBytes = static_cast<int>(m_text.size());

    v.m_comm.SendText("H\r");
    // What the collector sent that the run never took, for the accounts.
    if (ISerialDevice* device = v.m_comm.Device()) {
        const int queued = device->QueuedBytes();
        m_stats.bytesLeftQueued = queued > 0 ? queued : 0;
    }
    v.m_comm.ClosePort(v.m_comm.m_hComm);

    // The run goes after the records the list really holds, whatever count
    // the document came with, so that it can be reached and is saved with a
    // count that fits the list.
    doc.m_nRecordCount = doc.ListRecordCount() + 1;
    v.m_nRecord = doc.m_nRecordCount;
    doc.m_nCurRecord = v.m_nRecord;

    IFormControls& form = v.Form();
    work.m_strTestMass = Utf8ToGbkLossy(form.GetControlText(kEditTestMass));
    work.m_strTestDate = Utf8ToGbkLossy(form.GetControlText(kEditTestDate));
    work.m_strStartFloor = Utf8ToGbkLossy(form.GetControlText(kEditStartFloor));
    work.m_strTargetFloor = Utf8ToGbkLossy(form.GetControlText(kEditTargetFloor));

    form.SetSpinRange(kSpinRecord, 1, doc.m_nRecordCount + 1);
    // Appended first and only then the placeholder of a new document taken
    // out: when the memory for the copy cannot be had, the document stays as
    // it was and the run is still in the working record.
    if (doc.AddRecord()) {
        if (doc.m_nRecordCount == 1 && doc.m_recordList.size() > 1) doc.DeleteRecord(0);
    } else {
        doc.m_nRecordCount -= 1;
        v.m_nRecord = doc.m_nRecordCount + 1;
        doc.m_nCurRecord = v.m_nRecord;
        form.SetSpinRange(kSpinRecord, 1, doc.m_nRecordCount + 1);
        m_bNotStored = true;
    }
    form.SetControlText(kButtonStartStop, kCaptionStart);
    v.m_bRecording = false;
    // The new record exists only in memory until the document is saved: the
    // save question at close must come.
    doc.SetModifiedFlag(true);
}

void CRecordRun::Finish() {
    CTarvoView& v = m_view;
    const bool finishedByItself = v.m_bContinueRun;
    if (finishedByItself && (m_nMode == 1 || m_nMode == 2)) FinalAnalysis(m_nMode);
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
    if (m_bNotStored) return kNotStoredMessage;
    if (m_end == RunEnd::DeviceLost) return kDeviceLostMessage;
    return {};
}

}  // namespace tarvo
