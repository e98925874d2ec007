// What sysfs tells about a serial device, on a small tree laid out as the
// kernel lays out /sys for the usual kinds of ports.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/SerialPortInfo.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;

class FakeMachine {
public:
    FakeMachine() {
        char tmpl[] = "/tmp/tarvo-sys-XXXXXX";
        m_root = ::mkdtemp(tmpl);
    }
    ~FakeMachine() {
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }
    std::string Dev() const { return m_root + "/dev"; }
    std::string Sys() const { return m_root + "/sys"; }

    void File(const std::string& path, const std::string& text = "") const {
        fs::create_directories(fs::path(m_root + "/" + path).parent_path());
        std::ofstream(m_root + "/" + path) << text;
    }
    void Link(const std::string& path, const std::string& target) const {
        fs::create_directories(fs::path(m_root + "/" + path).parent_path());
        fs::create_symlink(target, m_root + "/" + path);
    }
    // /sys/class/tty/NAME with its device link and, for a UART, its port
    // type (USB terminals have none).
    void Tty(const std::string& name, const std::string& device, const std::string& type = "") const {
        fs::create_directories(Sys() + "/" + device);
        Link("sys/class/tty/" + name + "/device", Sys() + "/" + device);
        if (!type.empty()) File("sys/class/tty/" + name + "/type", type + "\n");
        File("dev/" + name);
    }
    void Driver(const std::string& device, const std::string& bus, const std::string& driver) const {
        fs::create_directories(Sys() + "/bus/" + bus + "/drivers/" + driver);
        Link("sys/" + device + "/driver", Sys() + "/bus/" + bus + "/drivers/" + driver);
    }

private:
    std::string m_root;
};

TEST(SerialPortInfo, DriverAndUsbIdsFromSysfs) {
    FakeMachine m;
    // A USB serial adapter (usb-serial driver on the port, ids on the USB device).
    const std::string usb = "devices/pci0000:00/0000:00:14.0/usb1/1-2";
    m.Tty("ttyUSB0", usb + "/1-2:1.0/ttyUSB0");
    m.Driver(usb + "/1-2:1.0/ttyUSB0", "usb-serial", "ftdi_sio");
    m.Driver(usb + "/1-2:1.0", "usb", "ftdi_sio");
    m.File("sys/" + usb + "/idVendor", "0403\n");
    m.File("sys/" + usb + "/idProduct", "6001\n");
    m.File("sys/" + usb + "/manufacturer", "FTDI\n");
    m.File("sys/" + usb + "/product", "FT232R USB UART\n");
    m.File("sys/" + usb + "/serial", "A10K3XYZ\n");
    m.Link("dev/serial/by-id/usb-FTDI-if00-port0", "../../ttyUSB0");
    // A CDC ACM device (driver on the interface; no serial number).
    const std::string acm = "devices/pci0000:00/0000:00:14.0/usb1/1-3";
    m.Tty("ttyACM0", acm + "/1-3:1.0");
    m.Driver(acm + "/1-3:1.0", "usb", "cdc_acm");
    m.File("sys/" + acm + "/idVendor", "2341\n");
    m.File("sys/" + acm + "/idProduct", "0043\n");
    // A UART on a newer kernel: serial-base "port" and "ctrl" devices sit
    // between the terminal and the UART's own driver.
    const std::string uart = "devices/pnp0/00:00";
    m.Tty("ttyS0", uart + "/00:00:0/00:00:0.0", "4");
    m.Driver(uart + "/00:00:0/00:00:0.0", "serial-base", "port");
    m.Driver(uart + "/00:00:0", "serial-base", "ctrl");
    m.Driver(uart, "pnp", "serial");
    // A ttyS number the kernel keeps without a UART.
    const std::string spare = "devices/platform/serial8250/serial8250:0/serial8250:0.5";
    m.Tty("ttyS5", spare, "0");
    m.Driver(spare, "serial-base", "port");
    m.Driver("devices/platform/serial8250", "platform", "serial8250");
    // A terminal sysfs knows nothing of (a pseudo-terminal).
    m.File("dev/pts/3");

    struct Case {
        std::string path, device, driver, vendor, product, maker, name, serial;
        bool noHardware;
    } cases[] = {
        {m.Dev() + "/ttyUSB0", m.Dev() + "/ttyUSB0", "ftdi_sio", "0403", "6001", "FTDI", "FT232R USB UART",
         "A10K3XYZ", false},
        {m.Dev() + "/serial/by-id/usb-FTDI-if00-port0", m.Dev() + "/ttyUSB0", "ftdi_sio", "0403", "6001",
         "FTDI", "FT232R USB UART", "A10K3XYZ", false},
        {m.Dev() + "/ttyACM0", m.Dev() + "/ttyACM0", "cdc_acm", "2341", "0043", "", "", "", false},
        {m.Dev() + "/ttyS0", m.Dev() + "/ttyS0", "serial", "", "", "", "", "", false},
        {m.Dev() + "/ttyS5", m.Dev() + "/ttyS5", "serial8250", "", "", "", "", "", true},
        {m.Dev() + "/pts/3", m.Dev() + "/pts/3", "", "", "", "", "", "", false},
        {m.Dev() + "/ttyUSB9", m.Dev() + "/ttyUSB9", "", "", "", "", "", "", false},  // not there
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const SerialPortInfo info = DescribeSerialPort(c.path, m.Sys());
        EXPECT_EQ(info.path, c.path);
        EXPECT_EQ(info.device, c.device);
        EXPECT_EQ(info.driver, c.driver);
        EXPECT_EQ(info.usbVendor, c.vendor);
        EXPECT_EQ(info.usbProduct, c.product);
        EXPECT_EQ(info.manufacturer, c.maker);
        EXPECT_EQ(info.product, c.name);
        EXPECT_EQ(info.serial, c.serial);
        EXPECT_EQ(info.noHardware, c.noHardware);
    }
}

// The group named in the advice: the device's own, but never root's.
TEST(SerialPortInfo, GroupToJoin) {
    FakeMachine m;
    m.File("dev/ttyUSB0");
    const std::string path = m.Dev() + "/ttyUSB0";
    const std::string missing = m.Dev() + "/ttyUSB1";
    EXPECT_EQ(SerialGroup(missing), "dialout");
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(path.c_str(), 0, 0), 0);
        EXPECT_EQ(SerialGroup(path), "dialout");
        const group* tty = ::getgrnam("tty");
        if (!tty) GTEST_SKIP() << "no group tty on this machine";
        ASSERT_EQ(::chown(path.c_str(), 0, tty->gr_gid), 0);
        EXPECT_EQ(SerialGroup(path), "tty");
    } else {
        const group* own = ::getgrgid(::getegid());
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(SerialGroup(path), std::string(own->gr_name));
    }
}

}  // namespace
}  // namespace tarvo
