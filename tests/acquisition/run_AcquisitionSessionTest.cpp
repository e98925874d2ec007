// The acquisition session driven by a front end that is neither a view nor a
// form: the start-test command's preparation and run, its end told once, a
// preparation that receives nothing usable, the port given as the only one
// when asked, and the search in a worker thread while the caller keeps
// cycling.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "acquisition/AcquisitionSession.h"
#include "acquisition/Protocol.h"
#include "document/TarvoDoc.h"
#include "platform/Clock.h"
#include "simulation/ScriptedCollector.h"
#include "tests/support/SessionFrontEnd.h"
#include "tests/support/SimProcess.h"

namespace tarvo::test {
namespace {

constexpr int kZeroZ = 12288;
constexpr int kZeroXY = 2048;

// Presses the space bar once.
void PressKey(SessionFrontEnd& front) {
    front.pendingKeys.push_back(' ');
}

class AcquisitionSessionTest : public ::testing::Test {
protected:
    // The port file and the sensor files live in the current directory;
    // declared first, so it is left last.
    test::ScopedTempCwd cwd;
    SimulatedClock clock;
    sim::ScriptedCollector line{clock};
    std::unique_ptr<sim::ScriptedProvider> provider;
    CTarvoDoc doc;
    std::unique_ptr<SessionFrontEnd> front;
    std::unique_ptr<CAcquisitionSession> session;

    void SetUp() override {
        // The sensor files live in the current directory.
        ASSERT_TRUE(doc.OnNewDocument());
        front = std::make_unique<SessionFrontEnd>(doc);
        session = std::make_unique<CAcquisitionSession>(*front);
        session->SetClock(clock);
        CollectorOn(1);
    }
    void TearDown() override { session.reset(); }

    void CollectorOn(int port) {
        provider = std::make_unique<sim::ScriptedProvider>(line, port);
        session->Port().SetProvider(provider.get());
    }
    void RestFrames(int count) {
        for (int k = 0; k < count; ++k)
            line.frames.push_back(EncodeFrame(kZeroZ + k % 3 - 1, kZeroXY + k % 5 - 2, kZeroXY));
    }
    // Cycles every 2.5 ms of simulated time; a key press before cycle
    // pressAfterCycles when given.
    bool Drive(double limitSeconds, int pressAfterCycles = -1) {
        for (int i = 0; i < static_cast<int>(limitSeconds * 400); ++i) {
            if (i == pressAfterCycles) PressKey(*front);
            if (!session->Cycle()) return true;
            clock.AdvanceUs(2500);
        }
        return false;
    }
};

TEST_F(AcquisitionSessionTest, StartTestPreparesThenRecordsAndTellsTheEndOnce) {
    RestFrames(2000);
    session->StartTest(1);
    EXPECT_TRUE(session->Preparing());
    // Past the preparation's 400 frames, then a key press ends the run.
    ASSERT_TRUE(Drive(30, 800));

    EXPECT_NEAR(front->zeroZ, kZeroZ, 1.0);
    EXPECT_NEAR(front->zeroX, kZeroXY, 1.0);
    EXPECT_FALSE(front->prepared);  // used up by the run
    ASSERT_NE(session->LastRun(), nullptr);
    EXPECT_EQ(session->LastRun()->End(), RunEnd::Cancelled);
    EXPECT_EQ(front->ends, std::vector<RunEnd>{RunEnd::Cancelled});
    EXPECT_EQ(doc.m_nRecordCount, 1);
    EXPECT_GT(doc.m_recordList.at(0)->m_dSampleZ[0], 0);
    EXPECT_EQ(line.streams, 2);  // the preparation's stream and the run's
    EXPECT_TRUE(front->messages.empty());
    EXPECT_FALSE(session->Busy());
    EXPECT_FALSE(front->recording);
}

// A collector that answers but whose frames are all damaged: the classic
// start goes on to a run anyway; a front end that asks to stop ends there,
// with the preparation's message and nothing recorded.
TEST_F(AcquisitionSessionTest, PreparationWithNothingUsableEndsTheCommandOnlyWhenAsked) {
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "stop" : "classic");
        std::string damaged = EncodeFrame(kZeroZ, kZeroXY, kZeroXY);
        for (char& ch : damaged)
            if (ch != '\r') ch = 'g';  // no hex digit anywhere
        line.frames.assign(1, damaged);
        front->messages.clear();
        front->mode = kModeMetering;
        session->SetStopWhenPreparationFails(stop);
        const int recordsBefore = doc.m_nRecordCount;

        session->StartTest(1);
        ASSERT_TRUE(Drive(5, stop ? -1 : 1600));

        EXPECT_EQ(session->LastPreparation(), CPreparation::Outcome::TimedOut);
        EXPECT_TRUE(front->Said("初始化采集器失败"));
        EXPECT_EQ(session->StoppedAfterPreparation(), stop);
        EXPECT_EQ(doc.m_nRecordCount, recordsBefore + (stop ? 0 : 1));
        EXPECT_EQ(front->ends.size(), stop ? 0u : 1u);
        front->ends.clear();
    }
}

TEST_F(AcquisitionSessionTest, ThePortGivenIsTheOnlyOneTriedWhenTheSearchIsOff) {
    RestFrames(10);
    CollectorOn(5);
    struct Case {
        bool searchOthers;
        bool connected;
        std::vector<int> remembered;
    };
    for (const Case& c : {Case{false, false, {}}, Case{true, true, {5}}}) {
        SCOPED_TRACE(c.searchOthers);
        front->messages.clear();
        front->remembered.clear();
        session->SetSearchOtherPorts(c.searchOthers);
        EXPECT_EQ(session->ConnectCollector(2), c.connected);
        EXPECT_EQ(front->remembered, c.remembered);
        if (!c.connected) {
            EXPECT_TRUE(front->Said("抱歉,连接失败"));
            EXPECT_TRUE(front->Said("已试串口 COM2 至 COM2。"));
        }
        session->Port().ClosePort(session->Port().m_hComm);
    }
}

// Ports that open but never answer, the collector on the last one. The
// search happens in the worker: every Cycle() returns at once while it
// looks, and the caller sees which port it is trying.
class SilentPorts : public ISerialPortProvider {
public:
    class Silent : public ISerialDevice {
    public:
        bool Configure(int) override { return true; }
        void SetRts(bool) override {}
        bool Write(const void*, std::size_t) override { return true; }
        void Drain() override {}
        int QueuedBytes() override { return 0; }
        int Read(void*, int) override { return 0; }
        void DiscardInput() override {}
        bool SetQueueSizes(int, int) override { return true; }
    };
    SilentPorts(sim::ScriptedCollector& collector, int port) : m_real(collector, port), m_nPort(port) {}
    std::unique_ptr<ISerialDevice> OpenPort(int number) override {
        if (number == m_nPort) return m_real.OpenPort(number);
        return std::make_unique<Silent>();
    }
    std::string DeviceName(int number) const override { return "silent" + std::to_string(number); }

private:
    sim::ScriptedProvider m_real;
    int m_nPort;
};

TEST(AcquisitionSessionWorker, TheSearchRunsBesideTheCyclesAndSaysWhereItIs) {
    // The machine's clock: a simulated one is not shared between threads.
    CTarvoDoc doc;
    CTestData& work = doc.m_workData;
    work.m_nFullScaleZ = work.m_nFullScaleX = work.m_nFullScaleY = 4096;
    work.m_fGravity = 9.81f;
    SessionFrontEnd front(doc);
    SystemClock& clock = SystemClock::Instance();
    sim::ScriptedCollector line{clock};
    for (int k = 0; k < 4000; ++k) line.frames.push_back(EncodeFrame(kZeroZ, kZeroXY, kZeroXY));
    SilentPorts ports(line, kLastSearchPort);
    CAcquisitionSession session(front);
    session.Port().SetProvider(&ports);
    session.SetSearchInWorker(true);
    front.prepared = true;  // straight to the run

    session.StartTest(3);
    std::vector<int> seen;
    int cyclesWhileSearching = 0;
    while (session.Searching()) {
        EXPECT_EQ(session.PollFd(), -1);
        ASSERT_TRUE(session.Cycle());
        if (session.Searching()) ++cyclesWhileSearching;
        const int port = session.SearchingPort();
        if (port != 0 && (seen.empty() || seen.back() != port)) seen.push_back(port);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_GT(cyclesWhileSearching, 10);
    // The port given first, then the search in order up to the collector.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), 3);
    EXPECT_EQ(seen.back(), kLastSearchPort);
    for (std::size_t i = 2; i < seen.size(); ++i) EXPECT_LT(seen[i - 1], seen[i]);
    EXPECT_TRUE(session.RunActive());
    EXPECT_EQ(front.remembered, std::vector<int>{kLastSearchPort});
    EXPECT_EQ(session.SearchingPort(), 0);

    PressKey(front);
    session.RunToEnd();
    EXPECT_EQ(front.ends, std::vector<RunEnd>{RunEnd::Cancelled});
}

}  // namespace
}  // namespace tarvo::test
