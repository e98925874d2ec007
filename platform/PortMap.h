#pragma once
// Where the port numbers of the menu, the port file and the search (1..29)
// lead on this machine.
//
//  1. TARVO_PORT_DIR set: port n is the device file "$TARVO_PORT_DIR/COMn"
//     (the collector simulator makes such links; so can a user, by hand).
//  2. Otherwise the machine's serial devices in a stable order: every
//     /dev/ttyUSB*, then /dev/ttyACM*, then /dev/ttyS*, each group sorted by
//     its number; the first is COM1, the second COM2 and so on.
//  3. TARVO_PORT_MAP overrides single ports in either case, e.g.
//     "COM3=/dev/serial/by-id/usb-collector,COM7=/dev/ttyS0" (entries
//     separated by ',' or ';', "COMn" or just "n" before the '=').
#include <map>
#include <string>
#include <vector>

#include "platform/SerialDevice.h"

namespace tarvo {

class PortMap : public ISerialPortProvider {
public:
    // The environment is read at every look-up, so a change (a simulator
    // started later, a test) takes effect at the next open.
    std::unique_ptr<ISerialDevice> OpenPort(int number) override;
    std::string DeviceName(int number) const override;

    // The device file of port n, or empty when the port leads nowhere.
    std::string DevicePath(int number) const;

    // The machine's serial devices in the default order.
    static std::vector<std::string> DefaultDevices();
    // The parsed override: port number -> device file. Malformed entries
    // are ignored.
    static std::map<int, std::string> ParseOverride(const std::string& text);
};

}  // namespace tarvo
