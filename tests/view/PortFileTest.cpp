// The serial port the view keeps for the acquisition session: "Comport.TXT"
// read at start-up, the port menu, and the port a search found written back.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/FakeForm.h"
#include "tests/support/SimProcess.h"
#include "view/TarvoView.h"

namespace tarvo {
namespace {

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

TEST(PortFile, APortFoundBySearchIsKeptForTheNextCommand) {
    test::ScopedTempCwd cwd;
    cwd.WriteFile("Comport.TXT", std::string("COM1\0", 5));
    CTarvoDoc doc;
    test::FakeForm form;
    auto view = std::make_unique<CTarvoView>(doc, form);
    ASSERT_EQ(view->m_nComPort, 1);
    // The session tells its front end which port answered the search.
    view->m_runHost.RememberPort(4);
    EXPECT_EQ(view->m_nComPort, 4);
    EXPECT_EQ(cwd.ReadFile("Comport.TXT"), std::string("COM4\0\0", 6));
}

}  // namespace
}  // namespace tarvo
