// The preparation: in-process with a simulated clock for the measurement's
// rules, and once end to end against tarvo-collector-sim on a pty.
#include <gtest/gtest.h>

#include <memory>

#include "acquisition/Preparation.h"
#include "platform/Clock.h"
#include "simulation/SimulatedSerial.h"
#include "tests/support/FakeForm.h"
#include "tests/support/SimProcess.h"
#include "view/TarvoView.h"

namespace tarvo {
namespace {

const char kPrepareFailed[] = "初始化采集器失败\n请检查电源和连接电缆\n然后从新初始化\n";

class PrepareTest : public ::testing::Test {
protected:
    // A collector on port 2, noise-free so that the means are exact.
    void Make(sim::SimConfig config) {
        config.counts.noise = 0.0;
        m_sim = std::make_unique<sim::CollectorSim>(config);
        m_ports.AttachCollector(2, *m_sim);
        m_cwd.WriteFile("Comport.TXT", std::string("COM2\0", 5));
        m_view = std::make_unique<CTarvoView>(m_doc, m_form);
        m_view->m_comm.SetProvider(&m_ports);
        m_view->SetClock(m_clock);
        m_view->m_dZeroZ = 1.0;
        m_doc.m_workData.m_nFullScaleZ = 7;
    }
    void ExpectCalibrationUnchanged() {
        EXPECT_FALSE(m_view->m_bPrepared);
        EXPECT_EQ(m_view->m_dZeroZ, 1.0);
        EXPECT_EQ(m_doc.m_workData.m_nFullScaleZ, 7);
    }

    test::ScopedTempCwd m_cwd;
    SimulatedClock m_clock;
    sim::SimulatedPortProvider m_ports{m_clock};
    std::unique_ptr<sim::CollectorSim> m_sim;
    CTarvoDoc m_doc;
    test::FakeForm m_form;
    std::unique_ptr<CTarvoView> m_view;
};

TEST_F(PrepareTest, RestLevelsGiveCountsPerG) {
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
        CPreparation prep(m_view->MakeRunContext());
        prep.Run();
        EXPECT_EQ(prep.Result(), CPreparation::Outcome::Measured);
        EXPECT_EQ(m_view->m_dZeroZ, c.z);
        EXPECT_EQ(m_view->m_dZeroX, c.x);
        EXPECT_EQ(m_view->m_dZeroY, c.y);
        EXPECT_EQ(m_doc.m_workData.m_nFullScaleZ, c.fz);
        EXPECT_EQ(m_doc.m_workData.m_nFullScaleX, c.fx);
        EXPECT_EQ(m_doc.m_workData.m_nFullScaleY, c.fy);
        EXPECT_TRUE(m_view->m_bPrepared);
        EXPECT_TRUE(m_form.messages.empty());
        EXPECT_EQ(m_sim->Commands(), (std::vector<std::string>{"H", "R1B", "S", "H"}));
        EXPECT_EQ(m_view->m_comm.m_hComm, INVALID_HANDLE_VALUE);
        m_view.reset();
    }
}

TEST_F(PrepareTest, NewRecordSlotIsShown) {
    Make({});
    m_doc.m_nRecordCount = 3;
    m_view->OnPrepareRecord();
    EXPECT_EQ(m_view->m_nRecord, 4);
    EXPECT_EQ(m_doc.m_nCurRecord, 4);
    EXPECT_EQ(m_form.texts[1015], "4");
}

TEST_F(PrepareTest, NoFramesEndsWithTheMessageAfterThreeSeconds) {
    sim::SimConfig config;
    config.faults.stallAt = 0.0;
    config.faults.stallSeconds = 100.0;
    Make(config);
    CPreparation prep(m_view->MakeRunContext());
    prep.Run();
    EXPECT_EQ(prep.Result(), CPreparation::Outcome::TimedOut);
    EXPECT_GE(m_clock.Ticks(), 3 * m_clock.Frequency());
    EXPECT_LT(m_clock.Ticks(), 4 * m_clock.Frequency());
    ASSERT_EQ(m_form.messages.size(), 1u);
    EXPECT_EQ(m_form.messages[0], kPrepareFailed);
    ExpectCalibrationUnchanged();
    EXPECT_EQ(m_sim->Commands().back(), "H");
}

TEST_F(PrepareTest, TextWithoutCarriageReturnsNeverCompletesAFrame) {
    sim::SimConfig config;
    config.faults.cutEvery = 1;  // every frame cut: 'U' .. but never a '\r'
    Make(config);
    CPreparation prep(m_view->MakeRunContext());
    prep.Run();
    EXPECT_EQ(prep.Result(), CPreparation::Outcome::TimedOut);
    EXPECT_EQ(m_form.messages.size(), 1u);
}

TEST_F(PrepareTest, SpaceBarCancelsSilentlyOtherKeysDoNot) {
    Make({});
    m_form.pendingKeys = {'a', 13, ' '};
    CPreparation prep(m_view->MakeRunContext());
    prep.Run();
    EXPECT_EQ(prep.Result(), CPreparation::Outcome::Cancelled);
    EXPECT_TRUE(m_form.pendingKeys.empty());
    EXPECT_TRUE(m_form.messages.empty());
    ExpectCalibrationUnchanged();
    EXPECT_EQ(m_sim->Commands().back(), "H");
    EXPECT_EQ(m_view->m_comm.m_hComm, INVALID_HANDLE_VALUE);
}

TEST_F(PrepareTest, NoCollectorShowsOnlyTheConnectionMessage) {
    Make({});
    m_ports.AttachCollector(40, *m_sim);  // nowhere to be found
    m_view->OnPrepareRecord();
    ASSERT_EQ(m_form.messages.size(), 1u);
    EXPECT_EQ(m_form.messages[0].rfind("抱歉,连接失败", 0), 0u);
    ExpectCalibrationUnchanged();
}

TEST_F(PrepareTest, ZeroBytesOnTheLineLoseNoFrames) {
    sim::SimConfig config;
    config.faults.zeroByteEvery = 2;
    Make(config);
    CPreparation prep(m_view->MakeRunContext());
    prep.Run();
    EXPECT_EQ(prep.Result(), CPreparation::Outcome::Measured);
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
    cwd.WriteFile("Comport.TXT", std::string("COM2\0", 5));
    CTarvoDoc doc;
    test::FakeForm form;
    auto view = std::make_unique<CTarvoView>(doc, form);
    view->OnPrepareRecord();
    EXPECT_TRUE(form.messages.empty());
    ASSERT_TRUE(view->m_bPrepared);
    EXPECT_EQ(view->m_dZeroZ, 12288.0);
    EXPECT_EQ(view->m_dZeroX, 2100.0);
    EXPECT_EQ(doc.m_workData.m_nFullScaleZ, 4096);
    EXPECT_EQ(doc.m_workData.m_nFullScaleX, 4044);
    EXPECT_EQ(doc.m_workData.m_nFullScaleY, 4048);
    ASSERT_TRUE(sim.WaitLogged("FRAMES", 1));
    EXPECT_EQ(sim.Logged("CMD"), (std::vector<std::string>{"H", "R1B", "S", "H"}));
    EXPECT_GE(std::stoll(sim.Logged("FRAMES")[0]), 400);
}

}  // namespace
}  // namespace tarvo
