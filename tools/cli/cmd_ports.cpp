// tarvo-cli ports: the serial ports COM1..COM29 as this machine maps them,
// with what is known about each device and whether this user can open it.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/PortMap.h"
#include "platform/PosixSerialDevice.h"
#include "platform/SerialPortInfo.h"
#include "tools/cli/CliCommand.h"

namespace tarvo::cli {
namespace {

// Lists the serial ports numbered 1 to 29 that map to a device, with a trial opening of each, and
// ends with advice for groups whose devices were denied. All rows are gathered before printing,
// because the column widths depend on the longest entry. Two environment variables can change the
// mapping, and one set to an empty text counts as unset.
const char* Env(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

// Opens the device the way the program does (exclusively) and closes it at
// once; says whether that worked and, if not, why.
std::string AccessText(const std::string& path, bool& denied) {
    denied = false;
    // Cleared so that an error left by an earlier call is not taken for the reason this opening
    // failed.
    errno = 0;
    // The opened device is a temporary that is gone once the condition has been evaluated, so the
    // listing does not hold the port.
    if (PosixSerialDevice::Open(path)) return "can be opened";
    // Saved at once, because the calls below may change errno themselves.
    const int err = errno;
    if (IsPermissionError(err)) {
        denied = true;
        return "permission denied (group " + SerialGroup(path) + ")";
    }
    switch (err) {
        case ENOENT:
            return "missing";
        // On Linux, opening a terminal that is in exclusive mode gives EBUSY, and a non-blocking
        // lock held elsewhere gives EWOULDBLOCK. Both mean the same to the user.
        case EBUSY:
        case EWOULDBLOCK:
            return "in use by another program";
        case ENOTTY:
            return "not a serial device";
        case EIO:
        case ENXIO:
        case ENODEV:
            return "cannot be opened (no device behind it)";
        default:
            return std::string("cannot be opened: ") + std::strerror(err);
    }
}

// The vendor id decides whether the device counts as USB; without it a dash fills the column.
// Empty parts are left out: ids 1a2b and 3c4d with only the product name Adapter give "USB
// 1a2b:3c4d Adapter".
std::string UsbText(const SerialPortInfo& info) {
    if (info.usbVendor.empty()) return "-";
    std::string text = "USB " + info.usbVendor + ":" + info.usbProduct;
    for (const std::string* s : {&info.manufacturer, &info.product})
        if (!s->empty()) text += " " + *s;
    if (!info.serial.empty()) text += " (serial " + info.serial + ")";
    return text;
}

struct Row {
    std::string com, device, driver, usb, access;
};

// Lengthens the string in place and does not shorten one that is already wider.
void Pad(std::string& s, std::size_t width) {
    // Widths count bytes; device paths and driver names are ASCII.
    if (s.size() < width) s.append(width - s.size(), ' ');
}

int RunPorts(const Args& args) {
    if (!args.empty()) return UsageError("ports", "takes no arguments");

    const char* dir = Env("TARVO_PORT_DIR");
    const char* map = Env("TARVO_PORT_MAP");
    // PortMap supplies the paths, but the overrides are parsed here as well to know which numbers
    // were named explicitly.
    const std::map<int, std::string> overrides =
        map ? PortMap::ParseOverride(map) : std::map<int, std::string>{};
    if (dir) std::printf("COMn is %s/COMn (TARVO_PORT_DIR)\n", dir);
    if (map) std::printf("TARVO_PORT_MAP: %s\n", map);

    PortMap ports;
    std::vector<Row> rows;
    std::vector<std::string> deniedGroups;
    for (int n = 1; n <= 29; ++n) {
        const std::string path = ports.DevicePath(n);
        if (path.empty()) continue;
        // Under TARVO_PORT_DIR every number has a name; only the links that
        // are there count (a dangling one is shown, as a missing device).
        struct stat st {};
        // A number named in the override is listed even if its device is absent. For the others
        // lstat looks at the link itself, where stat would fail on a dangling link and lose the
        // row.
        if (!overrides.count(n) && ::lstat(path.c_str(), &st) != 0) continue;
        const SerialPortInfo info = DescribeSerialPort(path);
        Row row;
        row.com = "COM" + std::to_string(n);
        // When the description names another device, as for a link, both are shown: "/x/COM3 ->
        // /dev/ttyUSB0".
        row.device = info.device == path ? path : path + " -> " + info.device;
        row.driver = info.driver.empty() ? "-" : info.driver;
        row.usb = UsbText(info);
        bool denied = false;
        row.access = AccessText(path, denied);
        // This compares with the exact text AccessText returns on success, so the two strings must
        // be changed together.
        if (info.noHardware && row.access != "can be opened") row.access += ", no UART behind it";
        if (denied) {
            const std::string group = SerialGroup(path);
            bool seen = false;
            // Each group is kept once, in the order first met, so several denied ports of one
            // group lead to a single piece of advice.
            for (const auto& g : deniedGroups) seen = seen || g == group;
            if (!seen) deniedGroups.push_back(group);
        }
        rows.push_back(std::move(row));
    }

    if (rows.empty()) {
        // The usual device names are mentioned only when neither variable is set, since otherwise
        // the user chose where to look.
        std::printf("no serial ports found%s\n",
                    dir || map ? "" : " (no /dev/ttyUSB*, /dev/ttyACM* or /dev/ttyS*)");
        return 0;
    }
    // Four widths for five columns: the access text comes last and needs no padding.
    std::size_t w[4] = {0, 0, 0, 0};
    for (const Row& r : rows) {
        w[0] = std::max(w[0], r.com.size());
        w[1] = std::max(w[1], r.device.size());
        w[2] = std::max(w[2], r.driver.size());
        w[3] = std::max(w[3], r.usb.size());
    }
    // Each row is taken by value because Pad changes its strings.
    for (Row r : rows) {
        Pad(r.com, w[0]);
        Pad(r.device, w[1]);
        Pad(r.driver, w[2]);
        Pad(r.usb, w[3]);
        std::printf("%s  %s  %s  %s  %s\n", r.com.c_str(), r.device.c_str(), r.driver.c_str(), r.usb.c_str(),
                    r.access.c_str());
    }
    if (!deniedGroups.empty()) {
        std::string user = CurrentUserName();
        // With no known name, the literal text $USER is printed, which the shell fills in when the
        // command is pasted.
        if (user.empty()) user = "$USER";
        for (const auto& group : deniedGroups)
            std::printf(
                "\nPermission denied: add your user to the group %s, then log in again:\n"
                "  sudo usermod -aG %s %s\n",
                group.c_str(), group.c_str(), user.c_str());
    }
    // Denied or missing ports do not change the exit code, as the listing itself succeeded.
    return 0;
}

const Registrar kPorts({"ports",
                        "ports           list the serial ports: device, driver, USB ids, whether each opens",
                        RunPorts});

}  // namespace
}  // namespace tarvo::cli
