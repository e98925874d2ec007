#pragma once
// What the machine knows about a serial device: the device file a port leads
// to, its kernel driver and USB ids (from sysfs, where the kernel has them),
// and who may open it. Used to list the ports and to explain a refused open.
#include <string>

namespace tarvo {

struct SerialPortInfo {
    std::string path;    // as the port map names it (a link, /dev/serial/by-id/..., /dev/ttyUSB0)
    std::string device;  // the device file behind it (/dev/ttyUSB0); path when it cannot be resolved
    std::string driver;  // kernel driver (ftdi_sio, cdc_acm, serial8250); empty when unknown
    // USB ids as four hex digits and the device's own strings; empty when the
    // device is no USB device or sysfs does not say.
    std::string usbVendor;
    std::string usbProduct;
    std::string manufacturer;
    std::string product;
    std::string serial;
    // sysfs reports no UART behind the device (type 0: a ttyS number the
    // kernel reserves without hardware).
    bool noHardware = false;
};

// sysfsRoot is "/sys" on a live machine; tests pass a tree of their own.
SerialPortInfo DescribeSerialPort(const std::string& path, const std::string& sysfsRoot = "/sys");

// An open refused for lack of permission (EACCES, EPERM).
bool IsPermissionError(int err);

// The group whose members may open the device file: its owning group, or
// "dialout" (the usual serial group) when the file belongs to root's group or
// cannot be looked at.
std::string SerialGroup(const std::string& path);

// The login name of the user running the program ("" when unknown).
std::string CurrentUserName();

}  // namespace tarvo
