/*
 * Fills the port refusal message with device, group and user, and puts it before the general
 * failure text.
 */
#include "acquisition/PortDenied.h"

#include "acquisition/CollectorLink.h"
#include "platform/Messages.h"
#include "platform/SerialPortInfo.h"

namespace tarvo {

std::string PortDeniedText(const std::string& device) {
    std::string user = CurrentUserName();
    // Without a name, the shell variable keeps the third argument filled.
    if (user.empty()) user = "$USER";
    return Text(Msg::PortDenied, {device, SerialGroup(device), user});
}

std::string ConnectFailedText(const std::string& deniedDevice) {
    if (deniedDevice.empty()) return Text(Msg::ConnectFailed);
    // Two breaks leave one blank line between the messages.
    return PortDeniedText(deniedDevice) + "\r\r" + Text(Msg::ConnectFailed);
}

}  // namespace tarvo
