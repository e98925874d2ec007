#pragma once
// The message for a serial port the machine refuses to this user (on Linux:
// not a member of the device's group, usually "dialout").
#include <string>

namespace tarvo {

// The permission message for this device file, the group that may open it
// and the user running the program, in the shown language; each \r is a line
// break, as in the link's other messages.
std::string PortDeniedText(const std::string& device);

// What the connection check says when no port answered: the classic text,
// preceded by the permission message when a port was refused on the way
// (deniedDevice names it; empty when none was).
std::string ConnectFailedText(const std::string& deniedDevice);

}  // namespace tarvo
