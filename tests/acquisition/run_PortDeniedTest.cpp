// A serial port the machine refuses to the user: the connection check says so
// and how to fix it, beside the classic "connection failed" text.
#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <set>

#include "acquisition/AcquisitionSession.h"
#include "acquisition/CollectorLink.h"
#include "acquisition/PortDenied.h"
#include "platform/SerialPortInfo.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Pty.h"
#include "tests/support/SessionFrontEnd.h"
#include "tests/support/SimProcess.h"

namespace tarvo {
namespace {

// The classic text, then where the search looked (here no port opens).
const std::string kClassic =
    "抱歉,连接失败\n请检查电源和连接电缆\n然后重新开始\n\nQuorvin电子科技公司\n已试串口 COM1 至 "
    "COM29。\n没有一个串口能打开。";

// No port opens; the ports in `refused` fail as a device file without
// permission does (errno EACCES), the others without saying why.
class RefusingPorts : public ISerialPortProvider {
public:
    explicit RefusingPorts(std::set<int> refused) : m_refused(std::move(refused)) {}
    std::unique_ptr<ISerialDevice> OpenPort(int number) override {
        if (m_refused.count(number)) errno = EACCES;
        return nullptr;
    }
    std::string DeviceName(int number) const override { return "/dev/ttyUSB" + std::to_string(number - 1); }

private:
    std::set<int> m_refused;
};

std::string User() {
    const std::string user = CurrentUserName();
    return user.empty() ? "$USER" : user;
}

TEST(PortDenied, ConnectionCheckNamesTheFirstRefusedDevice) {
    struct Case {
        const char* name;
        std::set<int> refused;
        int staleErrno;      // errno left over before the check
        std::string device;  // expected in the message; "" for the classic text alone
    } cases[] = {
        {"chosen port refused", {1, 2}, 0, "/dev/ttyUSB0"},
        {"a port of the search refused", {7}, 0, "/dev/ttyUSB6"},
        {"nothing refused", {}, 0, ""},
        {"an earlier EACCES is no refusal", {}, EACCES, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScopedTempCwd cwd;
        auto doc = std::make_unique<CTarvoDoc>();  // too large for the stack
        test::SessionFrontEnd front(*doc);
        RefusingPorts ports(c.refused);
        CAcquisitionSession session(front);
        session.Port().SetProvider(&ports);
        errno = c.staleErrno;
        EXPECT_FALSE(session.ConnectCollector(1));
        ASSERT_EQ(front.messages.size(), 1u);
        const std::string expected =
            c.device.empty() ? kClassic
                             : "无权打开串口 " + c.device + "：请将用户加入 dialout 组，然后重新登录。\n" +
                                   "(sudo usermod -aG dialout " + User() + ")\n\n" + kClassic;
        EXPECT_EQ(front.messages[0], expected);
        EXPECT_EQ(session.Port().DeniedDevice(), c.device);
    }
}

// A refusal belongs to the check that met it: the next check starts clean.
TEST(PortDenied, NextCheckForgetsAnEarlierRefusal) {
    test::ScopedTempCwd cwd;
    auto doc = std::make_unique<CTarvoDoc>();
    test::SessionFrontEnd front(*doc);
    RefusingPorts refusing({3}), silent({});
    CAcquisitionSession session(front);
    session.Port().SetProvider(&refusing);
    EXPECT_FALSE(session.ConnectCollector(1));
    session.Port().SetProvider(&silent);
    EXPECT_FALSE(session.ConnectCollector(1));
    ASSERT_EQ(front.messages.size(), 2u);
    EXPECT_NE(front.messages[0], kClassic);
    EXPECT_EQ(front.messages[1], kClassic);
}

// The machine's own port map on a device file the user may not open (a
// pseudo-terminal with mode 000, in the dialout group when the test runs as
// root): the open fails with EACCES and the message names the device.
TEST(PortDenied, RealDeviceFileWithoutPermission) {
    test::Pty pty;
    ASSERT_TRUE(pty.Ok());
    ASSERT_TRUE(pty.Restrict(0));
    const std::string group = pty.GroupName();
    const std::string result = test::RunInChild([&]() -> std::string {
        if (std::string why = test::BecomeOrdinaryUser(); !why.empty()) return why;
        test::ScopedTempCwd cwd;
        if (cwd.Dir().empty()) return "no working folder";
        // Port 2 is the pseudo-terminal; every other port leads nowhere.
        ::setenv("TARVO_PORT_DIR", (cwd.Dir() + "/none").c_str(), 1);
        ::setenv("TARVO_PORT_MAP", ("COM2=" + pty.Slave()).c_str(), 1);
        auto doc = std::make_unique<CTarvoDoc>();
        test::SessionFrontEnd front(*doc);
        CAcquisitionSession session(front);
        if (session.ConnectCollector(1)) return "connected";
        if (session.Port().DeniedDevice() != pty.Slave())
            return "denied device: '" + session.Port().DeniedDevice() + "'";
        const std::string first = "无权打开串口 " + pty.Slave() + "：请将用户加入 " + group +
                                  " 组，然后重新登录。\n(sudo usermod -aG " + group + " " + User() + ")\n\n";
        if (front.messages.size() != 1 || front.messages[0] != first + kClassic)
            return "message: " + (front.messages.empty() ? std::string("none") : front.messages[0]);
        return "";
    });
    EXPECT_EQ(result, "");
}

}  // namespace
}  // namespace tarvo
