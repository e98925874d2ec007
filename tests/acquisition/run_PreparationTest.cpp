// The preparation, run by the acquisition session for a front end without a
// view: in-process with a simulated clock for the measurement's rules, and
// once end to end against tarvo-collector-sim on a pty.
#include <gtest/gtest.h>

#include <memory>

#include "acquisition/AcquisitionSession.h"
#include "acquisition/Preparation.h"
#include "platform/Clock.h"
#include "simulation/SimulatedSerial.h"
#include "tests/support/SessionFrontEnd.h"
#include "tests/support/SimProcess.h"

namespace tarvo {
namespace {

// Runs the preparation from connecting to the final halt and checks the zero levels and counts per
// g it leaves behind. Make wires a simulated collector, a front end and a session to one simulated
// clock, and Prepare drives the session until it is idle and returns the outcome. A measured run
// sets the front end's zero values and the document's full scales; the tests for a timeout, a
// cancel and a missing collector expect both untouched. The last test repeats a measurement over a
// pseudo-terminal with a real simulator process.
const char kPrepareFailed[] = "初始化采集器失败\n请检查电源和连接电缆\n然后从新初始化\n";

class PrepareTest : public ::testing::Test {
protected:
    // A collector on port 2, noise-free so that the means are exact.
    void Make(sim::SimConfig config) {
        config.counts.noise = 0.0;
        m_sim = std::make_unique<sim::CollectorSim>(config);
        m_ports.AttachCollector(2, *m_sim);
        m_front = std::make_unique<test::SessionFrontEnd>(m_doc);
        m_session = std::make_unique<CAcquisitionSession>(*m_front);
        m_session->Port().SetProvider(&m_ports);
        m_session->SetClock(m_clock);
        // Marker values that no case here measures. ExpectCalibrationUnchanged looks for them to
        // show that a failed run wrote nothing.
        m_front->zeroZ = 1.0;
        m_doc.m_workData.m_nFullScaleZ = 7;
    }
    // The prepare command on port 2, to its end.
    CPreparation::Outcome Prepare() {
        // False at once when no collector answered; the outcome says so.
        if (m_session->StartPrepare(2)) m_session->RunToEnd();
        // Holds on both paths: after a full run, and when StartPrepare returned false and nothing
        // was run.
        EXPECT_FALSE(m_session->Busy());
        return m_session->LastPreparation();
    }
    void ExpectCalibrationUnchanged() {
        EXPECT_FALSE(m_front->prepared);
        EXPECT_EQ(m_front->zeroZ, 1.0);
        EXPECT_EQ(m_doc.m_workData.m_nFullScaleZ, 7);
    }

    // Order matters: the session refers to the front end, the ports and the clock, and the front
    // end to the document, so the session comes last and is destroyed first.
    test::ScopedTempCwd m_cwd;
    SimulatedClock m_clock;
    sim::SimulatedPortProvider m_ports{m_clock};
    std::unique_ptr<sim::CollectorSim> m_sim;
    CTarvoDoc m_doc;
    std::unique_ptr<test::SessionFrontEnd> m_front;
    std::unique_ptr<CAcquisitionSession> m_session;
};

TEST_F(PrepareTest, RestLevelsGiveCountsPerG) {
    // For Z the scale is the distance from 8192: 12288 gives 4096 and 5000 gives 3192. Close to
    // 8192 that distance is useless, so 8200, only 8 away, gives 4096 - 8 = 4088. At 10240 both
    // ways give 2048. X and Y use 4096 less the distance from 2048: 2100 gives 4044 and 2000 gives
    // 4048.
    struct Case {
        double z, x, y;
        int fz, fx, fy;
    } cases[] = {
        {12288, 2100, 2000, 4096, 4044, 4048},
        {8200, 2048, 2048, 4088, 4096, 4096},
        {5000, 2048, 2048, 3192, 4096, 4096},
        {10240, 2048, 2048, 2048, 4096, 4096},  // the band's end still falls back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        sim::SimConfig config;
        config.counts.restZ = c.z;
        config.counts.restX = c.x;
        config.counts.restY = c.y;
        config.faults.damageEvery = 3;  // damaged frames are skipped, not averaged
        Make(config);
        EXPECT_EQ(Prepare(), CPreparation::Outcome::Measured);
        // Exact comparison works because each undamaged frame carries the same whole number; one
        // damaged reading in the mean would shift it.
        EXPECT_EQ(m_front->zeroZ, c.z);
        EXPECT_EQ(m_front->zeroX, c.x);
        EXPECT_EQ(m_front->zeroY, c.y);
        EXPECT_EQ(m_doc.m_workData.m_nFullScaleZ, c.fz);
        EXPECT_EQ(m_doc.m_workData.m_nFullScaleX, c.fx);
        EXPECT_EQ(m_doc.m_workData.m_nFullScaleY, c.fy);
        EXPECT_TRUE(m_front->prepared);
        EXPECT_TRUE(m_front->messages.empty());
        EXPECT_EQ(m_sim->Commands(), (std::vector<std::string>{"H", "R1B", "S", "H"}));
        EXPECT_EQ(m_session->Port().m_hComm, INVALID_HANDLE_VALUE);
        // The next Make replaces the front end before the session, so the old session must be gone
        // before its reference dangles.
        m_session.reset();
    }
}

TEST_F(PrepareTest, NewRecordSlotIsShown) {
    Make({});
    // Three records are stored, so the new one is shown as slot 4.
    m_doc.m_nRecordCount = 3;
    Prepare();
    EXPECT_EQ(m_front->slot, 4);
}

TEST_F(PrepareTest, NoFramesEndsWithTheMessageAfterThreeSeconds) {
    sim::SimConfig config;
    config.faults.stallAt = 0.0;
    // Far longer than the preparation waits, so not one frame arrives before it gives up.
    config.faults.stallSeconds = 100.0;
    Make(config);
    EXPECT_EQ(Prepare(), CPreparation::Outcome::TimedOut);
    // The whole clock reading is compared, so identifying the collector counts too and must fit in
    // the fourth second. The time is simulated.
    EXPECT_GE(m_clock.Ticks(), 3 * m_clock.Frequency());
    EXPECT_LT(m_clock.Ticks(), 4 * m_clock.Frequency());
    ASSERT_EQ(m_front->messages.size(), 1u);
    EXPECT_EQ(m_front->messages[0], kPrepareFailed);
    ExpectCalibrationUnchanged();
    EXPECT_EQ(m_sim->Commands().back(), "H");
}

TEST_F(PrepareTest, TextWithoutCarriageReturnsNeverCompletesAFrame) {
    sim::SimConfig config;
    config.faults.cutEvery = 1;  // every frame cut: 'U' .. but never a '\r'
    Make(config);
    // Bytes keep arriving here, unlike in the stalled case, so incoming text alone must not hold
    // off the timeout.
    EXPECT_EQ(Prepare(), CPreparation::Outcome::TimedOut);
    EXPECT_EQ(m_front->messages.size(), 1u);
}

TEST_F(PrepareTest, SpaceBarCancelsSilentlyOtherKeysDoNot) {
    Make({});
    // The space comes last, so the run has to read past 'a' and 13 without stopping.
    m_front->pendingKeys = {'a', 13, ' '};
    EXPECT_EQ(Prepare(), CPreparation::Outcome::Cancelled);
    EXPECT_TRUE(m_front->pendingKeys.empty());
    EXPECT_TRUE(m_front->messages.empty());
    ExpectCalibrationUnchanged();
    EXPECT_EQ(m_sim->Commands().back(), "H");
    EXPECT_EQ(m_session->Port().m_hComm, INVALID_HANDLE_VALUE);
}

TEST_F(PrepareTest, NoCollectorShowsOnlyTheConnectionMessage) {
    Make({});
    // The search ends at port 29, so a collector moved to 40 is out of reach.
    m_ports.AttachCollector(40, *m_sim);  // nowhere to be found
    EXPECT_EQ(Prepare(), CPreparation::Outcome::NotConnected);
    ASSERT_EQ(m_front->messages.size(), 1u);
    // Only the opening is compared, because the text goes on to list the ports tried.
    EXPECT_EQ(m_front->messages[0].rfind("抱歉,连接失败", 0), 0u);
    ExpectCalibrationUnchanged();
}

TEST_F(PrepareTest, ZeroBytesOnTheLineLoseNoFrames) {
    sim::SimConfig config;
    config.faults.zeroByteEvery = 2;
    Make(config);
    EXPECT_EQ(Prepare(), CPreparation::Outcome::Measured);
    // Every frame arrived whole: 400 valid frames from little more than 400
    // sent (a text cut at each zero byte would need about twice as many).
    const auto& log = m_sim->Log();
    std::int64_t sent = 0;
    for (const auto& e : log)
        if (e.kind == sim::SimEvent::StreamEnd) sent = e.frames;
    EXPECT_GE(sent, 400);
    EXPECT_LT(sent, 440);
}

TEST(PrepareOnPty, MeasuresTheSimulatedCollector) {
    test::ScopedTempCwd cwd;
    test::SimProcess sim(
        {"--port", "2", "--rest-z", "12288", "--rest-x", "2100", "--rest-y", "2000", "--noise", "0"});
    ASSERT_TRUE(sim.Ready());
    test::ScopedEnv env("TARVO_PORT_DIR", sim.Dir());
    CTarvoDoc doc;
    test::SessionFrontEnd front(doc);
    CAcquisitionSession session(front);
    ASSERT_TRUE(session.StartPrepare(2));
    session.RunToEnd();
    EXPECT_TRUE(front.messages.empty());
    ASSERT_TRUE(front.prepared);
    EXPECT_EQ(front.zeroZ, 12288.0);
    EXPECT_EQ(front.zeroX, 2100.0);
    EXPECT_EQ(doc.m_workData.m_nFullScaleZ, 4096);
    EXPECT_EQ(doc.m_workData.m_nFullScaleX, 4044);
    EXPECT_EQ(doc.m_workData.m_nFullScaleY, 4048);
    // The simulator logs from its own process, so wait for the frame count before reading the
    // commands.
    ASSERT_TRUE(sim.WaitLogged("FRAMES", 1));
    EXPECT_EQ(sim.Logged("CMD"), (std::vector<std::string>{"H", "R1B", "S", "H"}));
    // At least 400, not exactly: frames can still go out before the halt reaches the simulator.
    EXPECT_GE(std::stoll(sim.Logged("FRAMES")[0]), 400);
}

}  // namespace
}  // namespace tarvo
