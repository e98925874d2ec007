// The collector link: the identification exchange, the connection check
// with its search over the ports, and the link's messages.
#include "acquisition/CollectorLink.h"

#include "acquisition/CommPort.h"
#include "platform/Clock.h"

namespace tarvo {

bool CCollectorLink::Identify() {
    // Halt first: a collector left streaming by an interrupted run comes back
    // to rest, and the discard drops what it still sent.
    m_port.SendText(kCmdHalt);
    m_clock.SleepMs(5);
    WaitForQuietLine();
    m_port.ReceiveText(0);
    m_port.SendText(kCmdIdentify);
    m_clock.SleepMs(5);
    WaitForIdentifyAnswer();
    return m_port.ReceiveText(8) == kIdentifyAnswer;
}

// A collector that was streaming (the preparation just before a run, a run
// cut short) may still be sending when the halt reaches it, and a USB adapter
// hands over what it buffered later still. Frames arriving after the discard
// would spoil the answer, so while bytes keep coming they are dropped until
// the line has been quiet for 5 ms (100 ms at the most). A collector at rest
// leaves nothing queued and the exchange goes on exactly as before.
void CCollectorLink::WaitForQuietLine() {
    constexpr int kStepMs = 5;
    constexpr int kMaxMs = 100;
    for (int waited = 0; waited < kMaxMs; waited += kStepMs) {
        ISerialDevice* device = m_port.Device();
        if (!device || device->QueuedBytes() <= 0) return;
        m_port.ReceiveText(0);
        m_clock.SleepMs(kStepMs);
    }
}

// The collector answers well within the 5 ms above on a direct serial line,
// but a USB adapter's latency timer or a busy machine can hold the four bytes
// back for longer. An answer that has not fully arrived gets a little more
// time; one that is there is read exactly as before, and a silent port costs
// at most the grace period.
void CCollectorLink::WaitForIdentifyAnswer() {
    constexpr int kGraceMs = 50;
    const int answerSize = static_cast<int>(sizeof(kIdentifyAnswer) - 1);
    for (int waited = 0; waited < kGraceMs; ++waited) {
        ISerialDevice* device = m_port.Device();
        const int queued = device ? device->QueuedBytes() : -1;
        if (queued < 0 || queued >= answerSize) return;
        m_clock.SleepMs(1);
    }
}

CCollectorLink::Connection CCollectorLink::Connect(int port, const std::function<void(int)>& trying,
                                                   bool searchOthers) {
    m_port.ClearDenied();
    if (trying) trying(port);
    const bool opened = m_port.Open(port);
    if (opened) {
        if (Identify()) {
            m_port.SetStreamQueues();
            Connection found;
            found.connected = true;
            return found;
        }
    }
    m_port.ClosePort(m_port.m_hComm);

    Connection result;
    if (!searchOthers) {
        if (opened) result.silentPorts = "COM" + std::to_string(port);
        return result;
    }
    for (int p = kFirstSearchPort; p <= kLastSearchPort; ++p) {
        if (trying) trying(p);
        if (!m_port.Open(p)) continue;
        if (Identify()) {
            m_port.SetStreamQueues();
            result.connected = true;
            result.searchedPort = p;
            return result;
        }
        result.silentPorts += (result.silentPorts.empty() ? "COM" : ", COM") + std::to_string(p);
        m_port.ClosePort(m_port.m_hComm);
    }
    return result;
}

std::string MessageLines(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c == '\r') c = '\n';
    return out;
}

}  // namespace tarvo
