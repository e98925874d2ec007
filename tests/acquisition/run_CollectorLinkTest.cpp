// The collector link against tarvo-collector-sim on pseudo-terminals.
#include <gtest/gtest.h>

#include <memory>

#include "acquisition/CollectorLink.h"
#include "tests/support/FakeForm.h"
#include "tests/support/LoggingPortProvider.h"
#include "tests/support/SimProcess.h"
#include "view/TarvoView.h"

namespace tarvo {
namespace {

class LinkTest : public ::testing::Test {
protected:
    // Starts the simulator, then a view in a directory holding portFile.
    void Start(const std::vector<std::string>& simArgs, const std::string& portFile) {
        m_sim = std::make_unique<test::SimProcess>(simArgs);
        ASSERT_TRUE(m_sim->Ready());
        m_env.reset();  // restores the variable before it is set anew
        m_env = std::make_unique<test::ScopedEnv>("TARVO_PORT_DIR", m_sim->Dir());
        m_cwd.WriteFile("Comport.TXT", portFile);
        m_view = std::make_unique<CTarvoView>(m_doc, m_form);
        m_view->m_comm.SetProvider(&m_ports);
    }
    void TearDown() override {
        if (m_view) m_view->m_comm.ClosePort(m_view->m_comm.m_hComm);
    }

    test::ScopedTempCwd m_cwd;
    std::unique_ptr<test::SimProcess> m_sim;
    std::unique_ptr<test::ScopedEnv> m_env;
    test::LoggingPortProvider m_ports;
    CTarvoDoc m_doc;
    test::FakeForm m_form;
    std::unique_ptr<CTarvoView> m_view;
};

TEST_F(LinkTest, OnlyTheExactAnswerCounts) {
    struct Case {
        const char* answer;
        bool answered;
    } cases[] = {{"R81\\r", true}, {"R81\\rU1a2b", false}, {"r81\\r", false}, {"R81", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        Start({"--port", "1", "--answer", c.answer}, std::string("COM1\0", 5));
        ASSERT_TRUE(m_view->m_comm.Open(1));
        EXPECT_EQ(m_view->IdentifyCollector(), c.answered);
        m_view->m_comm.ClosePort(m_view->m_comm.m_hComm);
        ASSERT_TRUE(m_sim->WaitLogged("CMD", 2)) << m_sim->Log();
        EXPECT_EQ(m_sim->Logged("CMD"), (std::vector<std::string>{"H", "R1B"}));
        m_view.reset();
        m_sim.reset();
    }
}

TEST_F(LinkTest, SearchFindsTheCollectorAndRemembersItsPort) {
    Start({"--port", "4", "--dummy", "2", "--dummy", "5"}, std::string("COM1\0", 5));
    ASSERT_EQ(m_view->m_nComPort, 1);
    ASSERT_TRUE(m_view->ConnectCollector(m_view->m_nComPort));
    // Port 1 as chosen, then the search from 1 up to the collector; 5..29 untouched.
    EXPECT_EQ(m_ports.attempts, (std::vector<int>{1, 1, 2, 3, 4}));
    EXPECT_EQ(m_view->m_nComPort, 4);
    EXPECT_EQ(m_cwd.ReadFile("Comport.TXT"), std::string("COM4\0\0", 6));
    EXPECT_NE(m_view->m_comm.m_hComm, INVALID_HANDLE_VALUE);  // open, ready to stream
    EXPECT_TRUE(m_form.messages.empty());
}

TEST_F(LinkTest, CollectorOnTheChosenPortLeavesThePortFileAlone) {
    const std::string file("COM4\0xyz", 8);
    Start({"--port", "4"}, file);
    ASSERT_EQ(m_view->m_nComPort, 4);
    ASSERT_TRUE(m_view->ConnectCollector(4));
    EXPECT_EQ(m_ports.attempts, (std::vector<int>{4}));
    EXPECT_EQ(m_cwd.ReadFile("Comport.TXT"), file);
}

TEST_F(LinkTest, NoCollectorAnywhere) {
    Start({"--port", "3", "--no-answer"}, std::string("COM3\0", 5));
    EXPECT_FALSE(m_view->ConnectCollector(3));
    ASSERT_EQ(m_ports.attempts.size(), 30u);
    EXPECT_EQ(m_ports.attempts.back(), 29);
    EXPECT_EQ(m_view->m_comm.m_hComm, INVALID_HANDLE_VALUE);
    ASSERT_EQ(m_form.messages.size(), 1u);
    EXPECT_EQ(m_form.messages[0],
              "抱歉,连接失败\n请检查电源和连接电缆\n然后重新开始\n\nQuorvin电子科技公司\n"
              "已试串口 COM1 至 COM29。\n能打开但采集器没有应答的串口: COM3");
    EXPECT_EQ(m_view->m_nComPort, 3);
    EXPECT_EQ(m_cwd.ReadFile("Comport.TXT"), std::string("COM3\0", 5));
}

TEST(PortFile, ReadAtStartUp) {
    struct Case {
        std::string bytes;
        int port;
    } cases[] = {
        {std::string("COM12\0", 6), 12},
        {std::string("COM7\0", 5), 7},
        {std::string("COM4\0\0", 6), 4},
        {"COM29", 29},
        {"COMxy", 0},
        {"COM", 0},
        {"COM3x9", 3},
    };
    for (const Case& c : cases) {
        test::ScopedTempCwd cwd;
        cwd.WriteFile("Comport.TXT", c.bytes);
        CTarvoDoc doc;
        test::FakeForm form;
        auto view = std::make_unique<CTarvoView>(doc, form);
        EXPECT_EQ(view->m_nComPort, c.port) << c.bytes;
    }
    // Missing: created as "COM1" and a zero byte.
    test::ScopedTempCwd cwd;
    CTarvoDoc doc;
    test::FakeForm form;
    auto view = std::make_unique<CTarvoView>(doc, form);
    EXPECT_EQ(view->m_nComPort, 1);
    EXPECT_EQ(cwd.ReadFile("Comport.TXT"), std::string("COM1\0", 5));
    // A search result overwrites the start only: "COM12" then port 3.
    cwd.WriteFile("Comport.TXT", std::string("COM12\0tail", 10));
    view->WritePortFile(3);
    EXPECT_EQ(cwd.ReadFile("Comport.TXT"), std::string("COM3\0\0tail", 10));
}

TEST(PortMenu, ChecksOnlyTheChosenPort) {
    test::ScopedTempCwd cwd;
    CTarvoDoc doc;
    test::FakeForm form;
    auto view = std::make_unique<CTarvoView>(doc, form);
    view->OnComPort(CTarvoView::ComPortForCommand(32802));  // "COM9"
    EXPECT_EQ(view->m_nComPort, 9);
    view->OnUpdateComPort();
    for (int n = 1; n <= 9; ++n) EXPECT_EQ(form.checked[CTarvoView::ComPortCommandId(n)], n == 9) << n;
    EXPECT_EQ(CTarvoView::ComPortCommandId(3), 32803);
    EXPECT_EQ(CTarvoView::ComPortForCommand(32790), 0);
    EXPECT_EQ(cwd.ReadFile("Comport.TXT"), std::string("COM1\0", 5));  // the menu writes no file
}

}  // namespace
}  // namespace tarvo
