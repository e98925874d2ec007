#include "platform/SerialPortInfo.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

namespace tarvo {

namespace fs = std::filesystem;

namespace {

// The first line of a sysfs attribute, without its line break; "" when absent.
std::string ReadAttribute(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    if (!in || !std::getline(in, line)) return {};
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    return line;
}

}  // namespace

SerialPortInfo DescribeSerialPort(const std::string& path, const std::string& sysfsRoot) {
    SerialPortInfo info;
    info.path = path;
    std::error_code ec;
    const fs::path device = fs::canonical(path, ec);
    info.device = ec ? path : device.string();
    if (ec) return info;

    // /sys/class/tty/<name> exists for every terminal the kernel registered
    // (not for pseudo-terminals); its "device" link leads to the hardware.
    const fs::path tty = fs::path(sysfsRoot) / "class" / "tty" / device.filename();
    info.noHardware = ReadAttribute(tty / "type") == "0";
    const fs::path hardware = fs::canonical(tty / "device", ec);
    if (ec) return info;
    const fs::path top = fs::canonical(sysfsRoot, ec);
    if (ec) return info;

    // Up the device tree from the port: the first driver that is not the
    // kernel's generic serial-base layer (newer kernels put "port" and "ctrl"
    // devices between a UART and its driver) is the port's driver. A USB
    // adapter's ids sit on the USB device above the serial port (usb-serial)
    // or the interface (cdc_acm).
    for (fs::path d = hardware; d != top && d.has_relative_path() && d != d.parent_path();
         d = d.parent_path()) {
        if (info.driver.empty()) {
            const fs::path driver = fs::read_symlink(d / "driver", ec);
            if (!ec && driver.parent_path().parent_path().filename() != "serial-base")
                info.driver = driver.filename().string();
        }
        if (fs::exists(d / "idVendor", ec) && fs::exists(d / "idProduct", ec)) {
            info.usbVendor = ReadAttribute(d / "idVendor");
            info.usbProduct = ReadAttribute(d / "idProduct");
            info.manufacturer = ReadAttribute(d / "manufacturer");
            info.product = ReadAttribute(d / "product");
            info.serial = ReadAttribute(d / "serial");
            break;
        }
    }
    return info;
}

bool IsPermissionError(int err) {
    return err == EACCES || err == EPERM;
}

std::string SerialGroup(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || st.st_gid == 0) return "dialout";
    if (const group* g = ::getgrgid(st.st_gid)) return g->gr_name;
    return "dialout";
}

std::string CurrentUserName() {
    if (const passwd* pw = ::getpwuid(::geteuid())) return pw->pw_name;
    return {};
}

}  // namespace tarvo
