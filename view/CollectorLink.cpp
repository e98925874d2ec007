// The collector link: the identification exchange and the connection check
// with its search over the ports.
#include "acquisition/CollectorLink.h"

#include <string>

#include "acquisition/PortDenied.h"
#include "platform/Clock.h"
#include "view/TarvoView.h"

namespace tarvo {

namespace {

constexpr int kFirstPort = 1;
constexpr int kLastPort = 29;

}  // namespace

IClock& CTarvoView::Clock() const {
    return m_pClock ? *m_pClock : SystemClock::Instance();
}

bool CTarvoView::IdentifyCollector() {
    // Halt first: a collector left streaming by an interrupted run comes back
    // to rest, and the discard drops what it still sent.
    m_comm.SendText(kCmdHalt);
    Clock().SleepMs(5);
    WaitForQuietLine();
    m_comm.ReceiveText(0);
    m_comm.SendText(kCmdIdentify);
    Clock().SleepMs(5);
    WaitForIdentifyAnswer();
    return m_comm.ReceiveText(8) == kIdentifyAnswer;
}

// A collector that was streaming (the preparation just before a run, a run
// cut short) may still be sending when the halt reaches it, and a USB adapter
// hands over what it buffered later still. Frames arriving after the discard
// would spoil the answer, so while bytes keep coming they are dropped until
// the line has been quiet for 5 ms (100 ms at the most). A collector at rest
// leaves nothing queued and the exchange goes on exactly as before.
void CTarvoView::WaitForQuietLine() {
    constexpr int kStepMs = 5;
    constexpr int kMaxMs = 100;
    for (int waited = 0; waited < kMaxMs; waited += kStepMs) {
        ISerialDevice* device = m_comm.Device();
        if (!device || device->QueuedBytes() <= 0) return;
        m_comm.ReceiveText(0);
        Clock().SleepMs(kStepMs);
    }
}

// The collector answers well within the 5 ms above on a direct serial line,
// but a USB adapter's latency timer or a busy machine can hold the four bytes
// back for longer. An answer that has not fully arrived gets a little more
// time; one that is there is read exactly as before, and a silent port costs
// at most the grace period.
void CTarvoView::WaitForIdentifyAnswer() {
    constexpr int kGraceMs = 50;
    const int answerSize = static_cast<int>(sizeof(kIdentifyAnswer) - 1);
    for (int waited = 0; waited < kGraceMs; ++waited) {
        ISerialDevice* device = m_comm.Device();
        const int queued = device ? device->QueuedBytes() : -1;
        if (queued < 0 || queued >= answerSize) return;
        Clock().SleepMs(1);
    }
}

bool CTarvoView::ConnectCollector(int port) {
    m_comm.ClearDenied();
    if (m_comm.Open(port)) {
        if (IdentifyCollector()) {
            m_comm.SetStreamQueues();
            return true;
        }
    }
    m_comm.ClosePort(m_comm.m_hComm);

    std::string silent;  // ports that opened but did not answer
    for (int p = kFirstPort; p <= kLastPort; ++p) {
        if (!m_comm.Open(p)) continue;
        if (IdentifyCollector()) {
            m_nComPort = p;
            m_comm.SetStreamQueues();
            WritePortFile(p);
            return true;
        }
        silent += (silent.empty() ? "COM" : ", COM") + std::to_string(p);
        m_comm.ClosePort(m_comm.m_hComm);
    }

    // Where the search looked, so that the inspector knows what to check.
    std::string tried =
        "已试串口 COM" + std::to_string(kFirstPort) + " 至 COM" + std::to_string(kLastPort) + "。\r";
    tried += silent.empty() ? std::string("没有一个串口能打开。") : "能打开但采集器没有应答的串口: " + silent;
    Form().MessageBox(MessageLines(ConnectFailedText(m_comm.DeniedDevice()) + "\r" + tried), MsgType::Ok);
    m_comm.ClosePort(m_comm.m_hComm);
    return false;
}

}  // namespace tarvo
