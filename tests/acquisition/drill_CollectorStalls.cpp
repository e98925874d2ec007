// Drill: the collector stops sending for a while (a loose contact, a
// collector busy with itself) or for good. The simulated collector skips the
// frames of its stall; a simulated clock lets the long limits pass in
// milliseconds. A short stall costs nothing but its frames; a lasting one
// ends the run by its limit, and the record is kept either way.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "acquisition/AcquisitionSession.h"
#include "acquisition/RecordRun.h"
#include "document/TarvoDoc.h"
#include "platform/Clock.h"
#include "simulation/CollectorSim.h"
#include "simulation/SimulatedSerial.h"
#include "tests/support/SessionFrontEnd.h"
#include "tests/support/SimProcess.h"

namespace tarvo {
namespace {

class CollectorStallsDrill : public ::testing::Test {
protected:
    void Start(sim::SimConfig config, bool metering) {
        m_sim = std::make_unique<sim::CollectorSim>(config);
        m_ports.AttachCollector(1, *m_sim);
        ASSERT_TRUE(m_doc.OnNewDocument());
        CTestData& work = m_doc.m_workData;
        work.m_nFullScaleZ = work.m_nFullScaleX = work.m_nFullScaleY = kNominalCountsPerG;
        m_front = std::make_unique<test::SessionFrontEnd>(m_doc);
        m_session = std::make_unique<CAcquisitionSession>(*m_front);
        m_session->Port().SetProvider(&m_ports);
        m_session->SetClock(m_clock);
        if (metering) m_front->mode = kModeMetering;
        m_session->StartTest(1);
    }
    void TearDown() override { m_session.reset(); }
    // Drives the command to its end, a cycle every 2.5 ms of simulated time.
    // Returns the simulated seconds it took, or -1 when it never ended.
    double Drive(double limitSeconds) {
        const std::int64_t start = m_clock.Ticks();
        while (m_session->Cycle()) {
            m_clock.AdvanceUs(2500);
            if ((m_clock.Ticks() - start) / 1e6 > limitSeconds) return -1;
        }
        return (m_clock.Ticks() - start) / 1e6;
    }
    const CTestData& Stored() const { return *m_doc.m_recordList.at(0); }

    test::ScopedTempCwd m_cwd;
    SimulatedClock m_clock;
    sim::SimulatedPortProvider m_ports{m_clock};
    std::unique_ptr<sim::CollectorSim> m_sim;
    CTarvoDoc m_doc;
    std::unique_ptr<test::SessionFrontEnd> m_front;
    std::unique_ptr<CAcquisitionSession> m_session;
};

sim::SimConfig Ride() {
    sim::SimConfig c;
    c.scenario = sim::ScenarioKind::Ride;
    c.ride.restBefore = 1.0;
    c.ride.restAfter = 8.0;
    return c;
}

TEST_F(CollectorStallsDrill, ShortStallMidRideOnlyCostsItsFrames) {
    sim::SimConfig c = Ride();
    c.faults.stallAt = 4.0;  // while the car moves
    c.faults.stallSeconds = 1.5;
    Start(c, false);
    ASSERT_GT(Drive(200), 0);
    const CRecordRun& run = *m_session->LastRun();
    EXPECT_EQ(run.End(), RunEnd::Finished);
    EXPECT_TRUE(run.EndMessage().empty());
    ASSERT_EQ(m_doc.m_nRecordCount, 1);
    EXPECT_GT(Stored().m_fMaxSpeed, 0.5f);  // analysed: the ride's figures are there
    EXPECT_EQ(m_session->Port().m_hComm, INVALID_HANDLE_VALUE);
}

TEST_F(CollectorStallsDrill, RideWhoseCollectorFallsSilentEndsAtTheTimeLimit) {
    sim::SimConfig c = Ride();
    c.faults.stallAt = 3.0;
    c.faults.stallSeconds = 1000.0;
    Start(c, false);
    const double took = Drive(200);
    ASSERT_GT(took, 0) << "the run never ended";
    EXPECT_EQ(m_session->LastRun()->End(), RunEnd::TimeLimit);
    EXPECT_LT(took, 100.0);
    ASSERT_EQ(m_doc.m_nRecordCount, 1);
    EXPECT_GT(Stored().m_dSampleZ[0], 1200);  // the start of the ride is kept
    EXPECT_FALSE(m_session->Busy());
    EXPECT_FALSE(m_front->running);
}

TEST_F(CollectorStallsDrill, MeteringEndsThreeSecondsIntoALongStall) {
    sim::SimConfig c;
    c.scenario = sim::ScenarioKind::Sine;
    c.sine.seconds = 60.0;
    c.faults.stallAt = 2.0;
    c.faults.stallSeconds = 10.0;
    Start(c, true);
    const double took = Drive(60);
    ASSERT_GT(took, 0) << "the run never ended";
    EXPECT_EQ(m_session->LastRun()->End(), RunEnd::NoFrames);
    ASSERT_EQ(m_doc.m_nRecordCount, 1);
    EXPECT_GT(Stored().m_dSampleZ[0], 0);
    EXPECT_EQ(Stored().m_nTestMode, 5);
}

// The same stall on a real line: the simulator on a pseudo-terminal.
TEST(CollectorStallsOnPty, MeteringStallOnTheLineEndsTheRun) {
    test::ScopedTempCwd cwd;
    test::SimProcess simulator({"--port", "1", "--scenario", "sine", "--stall-at", "1", "--stall-for", "30"});
    ASSERT_TRUE(simulator.Ready());
    test::ScopedEnv ports("TARVO_PORT_DIR", simulator.Dir());
    auto doc = std::make_unique<CTarvoDoc>();
    ASSERT_TRUE(doc->OnNewDocument());
    test::SessionFrontEnd front(*doc);
    front.mode = kModeMetering;
    // A zero measurement waiting to be used: the run's connection is the
    // first exchange with the simulator.
    front.zeroZ = 12288;
    front.zeroX = front.zeroY = 2048;
    doc->m_workData.m_nFullScaleZ = doc->m_workData.m_nFullScaleX = doc->m_workData.m_nFullScaleY = 4096;
    front.prepared = true;
    CAcquisitionSession session(front);
    session.StartTest(1);
    session.RunToEnd();
    EXPECT_EQ(session.LastRun()->End(), RunEnd::NoFrames);
    ASSERT_EQ(doc->m_nRecordCount, 1);
    EXPECT_GT(doc->m_recordList.at(0)->m_dSampleZ[0], 0);
    EXPECT_EQ(session.Port().m_hComm, INVALID_HANDLE_VALUE);
}

}  // namespace
}  // namespace tarvo
