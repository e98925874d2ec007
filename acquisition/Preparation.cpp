#include "acquisition/Preparation.h"

#include <poll.h>

#include <cstdlib>

#include "acquisition/CollectorLink.h"
#include "acquisition/CommPort.h"
#include "acquisition/FrameParser.h"
#include "document/TarvoDoc.h"
#include "platform/Clock.h"
#include "platform/Messages.h"

namespace tarvo {

namespace {

constexpr int kReceiveMax = 32;
constexpr int kSpaceKey = 32;
// Whole seconds after which the measurement gives up: more than 2, so in
// effect after 3 s.
constexpr std::int64_t kTimeLimitSeconds = 2;

}  // namespace

CPreparation::CPreparation(const RunContext& context) : m_ctx(context) {}

int CPreparation::FullScaleZ(double zeroZ) {
    // At rest the vertical axis carries gravity: its zero level lies about
    // one g away from the middle 8192, and that distance is its counts per g.
    const int d = static_cast<int>(zeroZ - 8192.0);
    if (zeroZ > 10240.0 || zeroZ < 6144.0) return std::abs(d);
    return kNominalCountsPerG - std::abs(d);
}

int CPreparation::FullScaleXY(double zero) {
    return kNominalCountsPerG - std::abs(static_cast<int>(zero - 2048.0));
}

bool CPreparation::Start() {
    m_ctx.doc.ClearWorkSamples();
    m_ctx.host.ClearResults();

    // A new record slot after the last stored record; the form shows it.
    m_ctx.host.ShowRecordSlot(m_ctx.doc.m_nRecordCount + 1);

    m_bConnected = m_ctx.connectCollector();
    if (!m_bConnected) return false;

    m_ctx.port.ReceiveText(0);
    m_tStart = m_ctx.clock.Ticks();
    m_ctx.port.SendText(kCmdStart);
    m_ctx.clock.SleepMs(10);
    return true;
}

bool CPreparation::Cycle() {
    if (!m_bConnected || m_n >= kFrames) return false;

    const std::string received = m_ctx.port.ReceiveText(kReceiveMax);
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

    IClock& clock = m_ctx.clock;
    if ((clock.Ticks() - m_tStart) / clock.Frequency() > kTimeLimitSeconds) m_n = kTimedOut;

    int key = 0;
    if (m_ctx.host.TakeKeyPress(key) && key == kSpaceKey) m_n = kCancelled;

    return m_n < kFrames;
}

void CPreparation::Finish() {
    if (m_bFinished) return;
    m_bFinished = true;
    if (m_bConnected) {
        if (m_n == kTimedOut) {
            m_ctx.host.ShowMessage(MessageLines(Text(Msg::PrepareFailed)));
        } else if (m_n == kFrames) {
            ZeroLevels& zero = m_ctx.zero;
            zero.z = m_sumZ / kFrames;
            zero.x = m_sumX / kFrames;
            zero.y = m_sumY / kFrames;
            CTestData& work = m_ctx.work;
            work.m_nFullScaleZ = FullScaleZ(zero.z);
            work.m_nFullScaleX = FullScaleXY(zero.x);
            work.m_nFullScaleY = FullScaleXY(zero.y);
            zero.prepared = true;
        }
        // Cancelled with the space bar: nothing to show, calibration kept.
    }
    m_ctx.port.SendText(kCmdHalt);
    m_ctx.port.ClosePort(m_ctx.port.m_hComm);
    m_ctx.host.Repaint();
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
    ISerialDevice* device = m_ctx.port.Device();
    const int fd = device ? device->PollFd() : -1;
    if (fd >= 0) {
        pollfd pfd{fd, POLLIN, 0};
        ::poll(&pfd, 1, 2);
    } else {
        m_ctx.clock.SleepMs(1);
    }
}

void CPreparation::Run() {
    if (Start()) {
        while (Cycle())
            if (LastReceived() == 0) WaitForData();
    }
    Finish();
}

}  // namespace tarvo
