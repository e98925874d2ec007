// tarvo-cli ports: each mapped port with its device and whether this user can
// open it, run as an ordinary user (a child drops root first).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/PosixSerialDevice.h"
#include "platform/SerialPortInfo.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Pty.h"
#include "tests/support/ShellRun.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;

struct CliRun {
    int status = -1;
    std::string out, err;
};

// Runs "tarvo-cli ARGS" in a child that is an ordinary user, with the given
// port environment; stdout and stderr come back apart.
CliRun Ports(const std::string& args, const std::string& portDir, const std::string& portMap) {
    const std::string exe = test::TarvoCli();
    char tmpl[] = "/tmp/tarvo-ports-XXXXXX";
    const std::string dir = ::mkdtemp(tmpl);
    ::chmod(dir.c_str(), 0777);
    const std::string result = test::RunInChild([&]() -> std::string {
        if (std::string why = test::BecomeOrdinaryUser(); !why.empty()) return why;
        ::setenv("TARVO_PORT_DIR", portDir.c_str(), 1);
        if (portMap.empty())
            ::unsetenv("TARVO_PORT_MAP");
        else
            ::setenv("TARVO_PORT_MAP", portMap.c_str(), 1);
        const int status = std::system((exe + " " + args + " >" + dir + "/out 2>" + dir + "/err").c_str());
        return "exit " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    });
    CliRun r;
    if (std::sscanf(result.c_str(), "exit %d", &r.status) != 1) ADD_FAILURE() << result;
    std::ifstream out(dir + "/out"), err(dir + "/err");
    r.out.assign(std::istreambuf_iterator<char>(out), {});
    r.err.assign(std::istreambuf_iterator<char>(err), {});
    fs::remove_all(dir);
    return r;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(CliPorts, EachPortWithItsDeviceAndWhetherItOpens) {
    // The ports: COM1 a terminal anyone may open, COM2 one this user may
    // not, COM3 a link left behind by a device that has gone, COM4 a plain
    // file, COM5 a terminal another program holds.
    test::Pty open, refused, held;
    ASSERT_TRUE(open.Ok() && refused.Ok() && held.Ok());
    ASSERT_TRUE(open.Restrict(0666) && refused.Restrict(0) && held.Restrict(0666));
    auto holder = PosixSerialDevice::Open(held.Slave());
    ASSERT_TRUE(holder);
    char tmpl[] = "/tmp/tarvo-portdir-XXXXXX";
    const std::string dir = ::mkdtemp(tmpl);
    ::chmod(dir.c_str(), 0755);
    fs::create_symlink(open.Slave(), dir + "/COM1");
    fs::create_symlink(dir + "/gone", dir + "/COM3");
    const std::string plain = dir + "/plain";
    std::ofstream(plain) << "not a terminal";
    ::chmod(plain.c_str(), 0666);

    const CliRun r = Ports("ports", dir, "COM2=" + refused.Slave() + ",COM4=" + plain + ",5=" + held.Slave());
    fs::remove_all(dir);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> lines = Lines(r.out);
    struct Row {
        std::string start, end;
    } rows[] = {
        {"COM1  " + dir + "/COM1 -> " + open.Slave(), "  can be opened"},
        {"COM2  " + refused.Slave(), "  permission denied (group " + refused.GroupName() + ")"},
        {"COM3  " + dir + "/COM3", "  missing"},
        {"COM4  " + plain, "  not a serial device"},
        {"COM5  " + held.Slave(), "  in use by another program"},
    };
    // Two lines name the port environment; one row per port follows.
    ASSERT_GE(lines.size(), 7u) << r.out;
    EXPECT_EQ(lines[0], "COMn is " + dir + "/COMn (TARVO_PORT_DIR)");
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(rows[i].start);
        EXPECT_EQ(lines[2 + i].compare(0, rows[i].start.size(), rows[i].start), 0) << lines[2 + i];
        EXPECT_TRUE(EndsWith(lines[2 + i], rows[i].end)) << lines[2 + i];
    }
    // The fix for the refused port, once, with this user's name.
    const std::string group = refused.GroupName();
    EXPECT_NE(r.out.find("Permission denied: add your user to the group " + group + ", then log in again:\n" +
                         "  sudo usermod -aG " + group + " "),
              std::string::npos)
        << r.out;
}

TEST(CliPorts, NothingMappedAndBadArguments) {
    char tmpl[] = "/tmp/tarvo-portdir-XXXXXX";
    const std::string dir = ::mkdtemp(tmpl);
    ::chmod(dir.c_str(), 0755);
    const CliRun none = Ports("ports", dir, "");
    EXPECT_EQ(none.status, 0) << none.err;
    EXPECT_NE(none.out.find("no serial ports found"), std::string::npos) << none.out;

    const CliRun bad = Ports("ports COM1", dir, "");
    EXPECT_EQ(bad.status, 2);  // a usage error
    EXPECT_EQ(bad.out, "");
    EXPECT_EQ(bad.err.rfind("tarvo-cli ports: ", 0), 0u) << bad.err;
    fs::remove_all(dir);
}

}  // namespace
}  // namespace tarvo
