// The collector link of the acquisition session against tarvo-collector-sim
// on pseudo-terminals: the exact answer, the search and what it reports.
#include <gtest/gtest.h>

#include <memory>

#include "acquisition/AcquisitionSession.h"
#include "acquisition/CollectorLink.h"
#include "tests/support/LoggingPortProvider.h"
#include "tests/support/SessionFrontEnd.h"
#include "tests/support/SimProcess.h"

namespace tarvo {
namespace {

// Checks a session's collector identification and port search against a simulator process on
// pseudo-terminals. Start brings up the simulator, points TARVO_PORT_DIR at its folder and gives
// the session a provider that records the port numbers tried. The tests then compare the result
// with those attempts and with the ports and messages the front end received. The session refers
// to other members, so it is declared last and destroyed first.
class LinkTest : public ::testing::Test {
protected:
    // Starts the simulator, then a session on it.
    void Start(const std::vector<std::string>& simArgs) {
        m_sim = std::make_unique<test::SimProcess>(simArgs);
        ASSERT_TRUE(m_sim->Ready());
        m_env.reset();  // restores the variable before it is set anew
        // Assigning over a live ScopedEnv would build the new one first; the old one's destructor
        // would then put the earlier value back over it.
        m_env = std::make_unique<test::ScopedEnv>("TARVO_PORT_DIR", m_sim->Dir());
        m_session = std::make_unique<CAcquisitionSession>(m_front);
        m_session->Port().SetProvider(&m_ports);
    }
    void TearDown() override {
        if (m_session) m_session->Port().ClosePort(m_session->Port().m_hComm);
    }
    CCommPort& Comm() { return m_session->Port(); }

    test::ScopedTempCwd m_cwd;
    std::unique_ptr<test::SimProcess> m_sim;
    std::unique_ptr<test::ScopedEnv> m_env;
    test::LoggingPortProvider m_ports;
    CTarvoDoc m_doc;
    test::SessionFrontEnd m_front{m_doc};
    std::unique_ptr<CAcquisitionSession> m_session;
};

TEST_F(LinkTest, OnlyTheExactAnswerCounts) {
    struct Case {
        const char* answer;
        // The doubled backslash hands the simulator a backslash and an r as plain text. Extra
        // bytes after the answer, a lower-case letter or a missing carriage return each make it
        // fail.
        bool answered;
    } cases[] = {{"R81\\r", true}, {"R81\\rU1a2b", false}, {"r81\\r", false}, {"R81", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        Start({"--port", "1", "--answer", c.answer});
        ASSERT_TRUE(Comm().Open(1));
        EXPECT_EQ(m_session->IdentifyCollector(), c.answered);
        Comm().ClosePort(Comm().m_hComm);
        // The log comes from another process and can trail the exchange, so wait for both commands
        // before comparing.
        ASSERT_TRUE(m_sim->WaitLogged("CMD", 2)) << m_sim->Log();
        EXPECT_EQ(m_sim->Logged("CMD"), (std::vector<std::string>{"H", "R1B"}));
        // With the session gone, TearDown has no port to close.
        m_session.reset();
        m_sim.reset();
    }
}

TEST_F(LinkTest, SearchFindsTheCollectorAndRemembersItsPort) {
    Start({"--port", "4", "--dummy", "2", "--dummy", "5"});
    ASSERT_TRUE(m_session->ConnectCollector(1));
    // Port 1 as chosen, then the search from 1 up to the collector; 5..29 untouched.
    EXPECT_EQ(m_ports.attempts, (std::vector<int>{1, 1, 2, 3, 4}));
    EXPECT_EQ(m_front.remembered, (std::vector<int>{4}));
    EXPECT_NE(Comm().m_hComm, INVALID_HANDLE_VALUE);  // open, ready to stream
    EXPECT_TRUE(m_front.messages.empty());
}

TEST_F(LinkTest, CollectorOnTheChosenPortIsNotRememberedAgain) {
    Start({"--port", "4"});
    ASSERT_TRUE(m_session->ConnectCollector(4));
    EXPECT_EQ(m_ports.attempts, (std::vector<int>{4}));
    EXPECT_TRUE(m_front.remembered.empty());
}

TEST_F(LinkTest, NoCollectorAnywhere) {
    Start({"--port", "3", "--no-answer"});
    EXPECT_FALSE(m_session->ConnectCollector(3));
    // One attempt on the chosen port 3, then 1 to 29 in the search: 1 + 29 = 30.
    ASSERT_EQ(m_ports.attempts.size(), 30u);
    EXPECT_EQ(m_ports.attempts.back(), 29);
    EXPECT_EQ(Comm().m_hComm, INVALID_HANDLE_VALUE);
    ASSERT_EQ(m_front.messages.size(), 1u);
    // COM3 is opened twice, as the chosen port and in the search, but is listed once.
    EXPECT_EQ(m_front.messages[0],
              "抱歉,连接失败\n请检查电源和连接电缆\n然后重新开始\n\nQuorvin电子科技公司\n"
              "已试串口 COM1 至 COM29。\n能打开但采集器没有应答的串口: COM3");
    EXPECT_TRUE(m_front.remembered.empty());
}

}  // namespace
}  // namespace tarvo
