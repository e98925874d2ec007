#include "acquisition/Preparation.h"

#include <poll.h>

#include <cstdlib>

#include "acquisition/CollectorLink.h"
#include "acquisition/FrameParser.h"
#include "platform/Clock.h"
#include "view/TarvoView.h"

namespace tarvo {

namespace {

constexpr int kReceiveMax = 32;
constexpr int kSpaceKey = 32;
// Whole seconds after which the measurement gives up: more than 2, so in
// effect after 3 s.
constexpr std::int64_t kTimeLimitSeconds = 2;

}  // namespace

CPreparation::CPreparation(CTarvoView& view) : m_view(view) {}

int CPreparation::FullScaleZ(double zeroZ) {
    // At rest the vertical axis carries gravity: its zero level lies about
    // one g away from the middle 8192, and that distance is its counts per g.
    const int d = static_cast<int>(zeroZ - 8192.0);
    if (zeroZ > 10240.0 || zeroZ < 6144.0) return std::abs(d);
    return 4096 - std::abs(d);
}

int CPreparation::FullScaleXY(double zero) {
    return 4096 - std::abs(static_cast<int>(zero - 2048.0));
}

bool CPreparation::Start() {
    CTarvoDoc* doc = m_view.GetDocument();
    doc->ClearWorkSamples();
    m_view.UpdateResultPanel(10);

    // A new record slot after the last stored record; the form shows it.
    m_view.m_nRecord = doc->m_nRecordCount + 1;
    doc->m_nCurRecord = m_view.m_nRecord;
    m_view.Form().SetControlText(1015, std::to_string(m_view.m_nRecord));
    m_view.OnChangeRecord();  // ignored while a run is starting

    m_bConnected = m_view.ConnectCollector(m_view.m_nComPort);
    if (!m_bConnected) return false;

    m_view.m_comm.ReceiveText(0);
    m_tStart = m_view.Clock().Ticks();
    m_view.m_comm.SendText(kCmdStart);
    m_view.Clock().SleepMs(10);
    return true;
}

bool CPreparation::Cycle() {
    if (!m_bConnected || m_n >= kFrames) return false;

    const std::string received = m_view.m_comm.ReceiveText(kReceiveMax);
    m_nLastReceived = static_cast<int>(received.size());
    std::string text = m_leftover + received;
    FrameFields f;
    while (text.size() >= kFrameParseMinimum && m_n < kFrames) {
        const bool removed = ParseFrame(text, f);
        if (f.AllValid()) {
            // A frame with any damaged field is skipped as a whole.
            m_samples[static_cast<std::size_t>(m_n)] = {f.zValue, f.xValue, f.yValue};
            m_sumZ += f.zValue;
            m_sumX += f.xValue;
            m_sumY += f.yValue;
            ++m_n;
        }
        if (!removed) break;  // no carriage return: wait for more text
    }
    m_leftover = text;

    IClock& clock = m_view.Clock();
    if ((clock.Ticks() - m_tStart) / clock.Frequency() > kTimeLimitSeconds) m_n = kTimedOut;

    int key = 0;
    if (m_view.Form().TakeKeyPress(key) && key == kSpaceKey) m_n = kCancelled;

    return m_n < kFrames;
}

void CPreparation::Finish() {
    if (m_bFinished) return;
    m_bFinished = true;
    if (m_bConnected) {
        if (m_n == kTimedOut) {
            m_view.Form().MessageBox(MessageLines(kMsgPrepareFailed), MsgType::Ok);
        } else if (m_n == kFrames) {
            m_view.m_dZeroZ = m_sumZ / kFrames;
            m_view.m_dZeroX = m_sumX / kFrames;
            m_view.m_dZeroY = m_sumY / kFrames;
            CTestData& work = m_view.GetDocument()->m_workData;
            work.m_nFullScaleZ = FullScaleZ(m_view.m_dZeroZ);
            work.m_nFullScaleX = FullScaleXY(m_view.m_dZeroX);
            work.m_nFullScaleY = FullScaleXY(m_view.m_dZeroY);
            m_view.m_bPrepared = true;
        }
        // Cancelled with the space bar: nothing to show, calibration kept.
    }
    m_view.m_comm.SendText(kCmdHalt);
    m_view.m_comm.ClosePort(m_view.m_comm.m_hComm);
    m_view.Form().InvalidateRect(m_view.m_rcGraph, true);
    m_view.Form().UpdateWindow();
}

CPreparation::Outcome CPreparation::Result() const {
    if (!m_bConnected) return m_bFinished ? Outcome::NotConnected : Outcome::Running;
    switch (m_n) {
        case kFrames:
            return Outcome::Measured;
        case kCancelled:
            return Outcome::Cancelled;
        case kTimedOut:
            return Outcome::TimedOut;
        default:
            return Outcome::Running;
    }
}

void CPreparation::WaitForData() {
    // Nothing came in this cycle: wait a moment for the next bytes instead
    // of spinning. The driver queues what arrives meanwhile, so nothing is
    // lost; the key check follows within a few milliseconds.
    ISerialDevice* device = m_view.m_comm.Device();
    const int fd = device ? device->PollFd() : -1;
    if (fd >= 0) {
        pollfd pfd{fd, POLLIN, 0};
        ::poll(&pfd, 1, 2);
    } else {
        m_view.Clock().SleepMs(1);
    }
}

void CPreparation::Run() {
    if (Start()) {
        while (Cycle())
            if (LastReceived() == 0) WaitForData();
    }
    Finish();
}

void CTarvoView::OnPrepareRecord() {
    CPreparation(*this).Run();
}

bool CTarvoView::StartPrepareRecord() {
    if (IsAcquiring()) return false;
    // Busy from the start: the key presses of the connection check count.
    m_pPreparation = std::make_unique<CPreparation>(*this);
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
