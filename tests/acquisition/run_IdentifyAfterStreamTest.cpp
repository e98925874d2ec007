// Identification of a collector that is still streaming when it is halted:
// the frames that keep arriving for a while must not spoil the answer.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "acquisition/AcquisitionSession.h"
#include "acquisition/Protocol.h"
#include "platform/Clock.h"
#include "tests/support/SessionFrontEnd.h"

namespace tarvo {
namespace {

// A collector behind a slow link: after "H\r" it goes on delivering frames
// for lingerMs of clock time, then answers "R1B\r" with "R81\r".
class LingeringCollector : public ISerialDevice {
public:
    LingeringCollector(SimulatedClock& clock, int lingerMs) : m_clock(clock), m_lingerMs(lingerMs) {}

    bool Configure(int) override { return true; }
    void SetRts(bool) override {}
    bool Write(const void* data, std::size_t size) override {
        const std::string text(static_cast<const char*>(data), size);
        if (text == kCmdHalt) m_haltAt = m_clock.Ticks();
        if (text == kCmdIdentify) m_pending += kIdentifyAnswer;
        return true;
    }
    void Drain() override {}
    int QueuedBytes() override {
        Deliver();
        return static_cast<int>(m_pending.size());
    }
    int Read(void* data, int size) override {
        Deliver();
        const int n = std::min<int>(size, static_cast<int>(m_pending.size()));
        std::memcpy(data, m_pending.data(), static_cast<std::size_t>(n));
        m_pending.erase(0, static_cast<std::size_t>(n));
        return n;
    }
    void DiscardInput() override {
        Deliver();
        m_pending.clear();
    }
    bool SetQueueSizes(int, int) override { return true; }

private:
    // One frame per millisecond of clock time while the stream lingers.
    void Deliver() {
        const std::int64_t now = m_clock.Ticks();
        const std::int64_t end = m_haltAt + static_cast<std::int64_t>(m_lingerMs) * 1000;
        for (; m_delivered < now && m_delivered < end; m_delivered += 1000) m_pending += "U1a2bX3c4Y5d6\r";
        if (m_delivered < now) m_delivered = now;
    }

    SimulatedClock& m_clock;
    int m_lingerMs;
    std::int64_t m_haltAt = 0;
    std::int64_t m_delivered = 0;
    std::string m_pending;
};

class LingeringProvider : public ISerialPortProvider {
public:
    LingeringProvider(SimulatedClock& clock, int lingerMs) : m_clock(clock), m_lingerMs(lingerMs) {}
    std::unique_ptr<ISerialDevice> OpenPort(int number) override {
        if (number != 1) return nullptr;
        return std::make_unique<LingeringCollector>(m_clock, m_lingerMs);
    }
    std::string DeviceName(int) const override { return "lingering"; }

private:
    SimulatedClock& m_clock;
    int m_lingerMs;
};

TEST(IdentifyAfterStream, FramesStillArrivingAfterTheHaltDoNotSpoilTheAnswer) {
    struct Case {
        int lingerMs;
        bool answered;
    } cases[] = {{0, true}, {3, true}, {20, true}, {60, true}, {1000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lingerMs);
        SimulatedClock clock;
        clock.AdvanceMs(1);
        LingeringProvider ports(clock, c.lingerMs);
        auto doc = std::make_unique<CTarvoDoc>();
        test::SessionFrontEnd front(*doc);
        CAcquisitionSession session(front);
        session.SetClock(clock);
        session.Port().SetProvider(&ports);
        ASSERT_TRUE(session.Port().Open(1));
        EXPECT_EQ(session.IdentifyCollector(), c.answered);
        session.Port().ClosePort(session.Port().m_hComm);
    }
}

}  // namespace
}  // namespace tarvo
