// The serial channel on a real pseudo-terminal: the test plays the collector
// on the pty's other side.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "acquisition/CommPort.h"
#include "platform/PortMap.h"
#include "simulation/PtyCollector.h"
#include "tests/support/LoggingPortProvider.h"
#include "tests/support/SimProcess.h"

namespace tarvo {
namespace {

class ChannelOnPty : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(m_pty.Create(error)) << error;
        ASSERT_TRUE(m_pty.Link(m_cwd.Dir() + "/COM3", error)) << error;
        m_comm.SetProvider(&m_ports);
    }
    // Bytes from the collector's side; returns once the channel can see them.
    void Send(const std::string& bytes, int expectQueued) {
        ASSERT_EQ(::write(m_pty.MasterFd(), bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        for (int i = 0; i < 400 && m_comm.Device()->QueuedBytes() < expectQueued; ++i) ::usleep(1000);
        ASSERT_EQ(m_comm.Device()->QueuedBytes(), expectQueued);
    }
    std::string FromHost() {
        std::string got;
        char buf[64];
        pollfd pfd{m_pty.MasterFd(), POLLIN, 0};
        while (::poll(&pfd, 1, 200) > 0) {
            const ssize_t n = ::read(m_pty.MasterFd(), buf, sizeof buf);
            if (n <= 0) break;
            got.append(buf, static_cast<std::size_t>(n));
        }
        return got;
    }

    test::ScopedTempCwd m_cwd;
    test::ScopedEnv m_env{"TARVO_PORT_DIR", m_cwd.Dir()};
    sim::PtyEndpoint m_pty;
    PortMap m_ports;
    CCommPort m_comm;
};

TEST_F(ChannelOnPty, ReceiveTakesOnlyWhatIsQueuedAndNeverWaits) {
    ASSERT_TRUE(m_comm.Open(3));

    // Nothing queued: an empty text at once.
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(m_comm.ReceiveText(32), "");
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(50));

    // 8 of 20 queued bytes; 12 stay.
    Send("ABCDEFGHIJKLMNOPQRST", 20);
    EXPECT_EQ(m_comm.ReceiveText(8), "ABCDEFGH");
    EXPECT_EQ(m_comm.m_strReceived, "ABCDEFGH");
    EXPECT_EQ(m_comm.Device()->QueuedBytes(), 12);

    // Maximum 0 discards; the next receive sees only what came after.
    EXPECT_EQ(m_comm.ReceiveText(0), "");
    EXPECT_EQ(m_comm.Device()->QueuedBytes(), 0);
    Send("xyz", 3);
    EXPECT_EQ(m_comm.ReceiveText(8), "xyz");
}

TEST_F(ChannelOnPty, ZeroByteDoesNotEndTheText) {
    ASSERT_TRUE(m_comm.Open(3));
    const std::string bytes("U1a2bX3c4Y5d6\r\0U0001X002Y003\r", 29);
    Send(bytes, 29);
    EXPECT_EQ(m_comm.ReceiveText(32), bytes);
}

TEST_F(ChannelOnPty, SendWritesExactlyTheTextAndLineIsRaw) {
    ASSERT_TRUE(m_comm.Open(3));
    m_comm.SendText("R1B\r");
    EXPECT_EQ(FromHost(), "R1B\r");  // no terminator added, no newline translation
    termios tio{};
    ASSERT_EQ(::tcgetattr(m_comm.Device()->PollFd(), &tio), 0);
    EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ(tio.c_iflag & (IXON | IXOFF | ICRNL), 0u);
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO), 0u);
    EXPECT_EQ(cfgetospeed(&tio), static_cast<speed_t>(B115200));
}

TEST_F(ChannelOnPty, ClosedChannelDoesNothing) {
    EXPECT_FALSE(m_comm.WriteBytes(INVALID_HANDLE_VALUE, 2, "H\r"));
    EXPECT_FALSE(m_comm.WriteBytes(0, 2, "H\r"));
    EXPECT_EQ(m_comm.ReceiveText(8), "");
    ASSERT_TRUE(m_comm.Open(3));
    EXPECT_TRUE(m_comm.ClosePort(m_comm.m_hComm));
    EXPECT_EQ(m_comm.m_hComm, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(m_comm.ClosePort(m_comm.m_hComm));
    m_comm.SendText("H\r");
    EXPECT_EQ(FromHost(), "");
}

TEST_F(ChannelOnPty, SecondOpenOfAnOpenPortFails) {
    ASSERT_TRUE(m_comm.Open(3));
    // Another channel in this process (root here: only the advisory lock
    // can stop it).
    CCommPort other(&m_ports);
    EXPECT_FALSE(other.Open(3));
    // The same channel opening again while open.
    EXPECT_EQ(m_comm.OpenPort(3), INVALID_HANDLE_VALUE);
    m_comm.ClosePort(m_comm.m_hComm);
    EXPECT_TRUE(other.Open(3));  // free again after the close
}

// capset(2) without libcap: drop CAP_SYS_ADMIN from this process's sets.
bool DropSysAdmin() {
    __user_cap_header_struct hdr{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &hdr, data) != 0) return false;
    const int bit = CAP_SYS_ADMIN;
    data[bit / 32].effective &= ~(1u << (bit % 32));
    data[bit / 32].permitted &= ~(1u << (bit % 32));
    data[bit / 32].inheritable &= ~(1u << (bit % 32));
    return ::syscall(SYS_capset, &hdr, data) == 0;
}

TEST_F(ChannelOnPty, ExclusiveOpenKeepsOutProgramsThatDoNotLock) {
    ASSERT_TRUE(m_comm.Open(3));
    const std::string path = m_cwd.Dir() + "/COM3";
    // A plain open(2) in a child without CAP_SYS_ADMIN (which would pass
    // TIOCEXCL) must fail with EBUSY.
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (!DropSysAdmin()) ::_exit(2);
        const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ::_exit(fd < 0 && errno == EBUSY ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: capability not dropped, 1: second open succeeded";

    // After the close the port opens again for such a program: the flag
    // does not outlive the channel although the pty stays open.
    m_comm.ClosePort(m_comm.m_hComm);
    const pid_t again = ::fork();
    if (again == 0) {
        if (!DropSysAdmin()) ::_exit(2);
        const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ::_exit(fd >= 0 ? 0 : 1);
    }
    ASSERT_EQ(::waitpid(again, &status, 0), again);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(CommPort, RefusedPortsAndSpeedsTouchNoDevice) {
    test::LoggingPortProvider ports;
    CCommPort comm(&ports);
    EXPECT_EQ(comm.OpenPort(30), INVALID_HANDLE_VALUE);
    EXPECT_EQ(comm.m_nPort, 30);
    EXPECT_EQ(comm.OpenPort(-1), INVALID_HANDLE_VALUE);
    comm.m_nBaudRate = 14400;
    EXPECT_FALSE(comm.Open(4));
    EXPECT_EQ(comm.m_nPort, 4);
    EXPECT_TRUE(ports.attempts.empty());
}

TEST(CommPort, HexValue) {
    EXPECT_EQ(CCommPort::HexValue("1a2b"), 6699);
    EXPECT_EQ(CCommPort::HexValue("fff"), 4095);
    EXPECT_EQ(CCommPort::HexValue("ffff"), 65535);
    EXPECT_EQ(CCommPort::HexValue("000"), 0);
}

TEST(PortMap, DirectoryOverrideAndDefaults) {
    {
        test::ScopedEnv dir("TARVO_PORT_DIR", "/tmp/ports");
        test::ScopedEnv map("TARVO_PORT_MAP", "COM3=/dev/serial/by-id/usb-x; 7=/dev/ttyS0,bad,COM40=/dev/x");
        PortMap ports;
        EXPECT_EQ(ports.DevicePath(1), "/tmp/ports/COM1");
        EXPECT_EQ(ports.DevicePath(29), "/tmp/ports/COM29");
        EXPECT_EQ(ports.DevicePath(3), "/dev/serial/by-id/usb-x");
        EXPECT_EQ(ports.DevicePath(7), "/dev/ttyS0");
        EXPECT_EQ(ports.DevicePath(0), "");
        EXPECT_EQ(ports.DevicePath(30), "");
        EXPECT_EQ(PortMap::ParseOverride("COM40=/dev/x").size(), 0u);
    }
    // Without the variables: the machine's devices in their stable order.
    test::ScopedEnv dir("TARVO_PORT_DIR", "");
    PortMap ports;
    const auto devices = PortMap::DefaultDevices();
    for (std::size_t i = 0; i < devices.size() && i < 29; ++i)
        EXPECT_EQ(ports.DevicePath(static_cast<int>(i) + 1), devices[i]);
    // ttyS10 sorts after ttyS9, USB adapters before built-in ports.
    for (std::size_t i = 1; i < devices.size(); ++i) {
        auto rank = [](const std::string& d) {
            return d.rfind("/dev/ttyUSB", 0) == 0 ? 0 : d.rfind("/dev/ttyACM", 0) == 0 ? 1 : 2;
        };
        ASSERT_LE(rank(devices[i - 1]), rank(devices[i]));
        if (rank(devices[i - 1]) == rank(devices[i])) {
            EXPECT_TRUE(devices[i - 1].size() < devices[i].size() ||
                        (devices[i - 1].size() == devices[i].size() && devices[i - 1] < devices[i]));
        }
    }
}

}  // namespace
}  // namespace tarvo
