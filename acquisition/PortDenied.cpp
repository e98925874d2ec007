#include "acquisition/PortDenied.h"

#include "acquisition/CollectorLink.h"
#include "platform/SerialPortInfo.h"

namespace tarvo {

const char* const kMsgPortDenied =
    "无权打开串口 %1：请将用户加入 %2 组，然后重新登录。\r(sudo usermod -aG %2 %3)";

namespace {

std::string Fill(std::string text, const std::string& mark, const std::string& value) {
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
        text.replace(at, mark.size(), value);
    return text;
}

}  // namespace

std::string PortDeniedText(const std::string& device) {
    std::string user = CurrentUserName();
    if (user.empty()) user = "$USER";
    // The device last: a path may hold anything, even a "%2".
    std::string text = Fill(kMsgPortDenied, "%2", SerialGroup(device));
    text = Fill(text, "%3", user);
    return Fill(text, "%1", device);
}

std::string ConnectFailedText(const std::string& deniedDevice) {
    if (deniedDevice.empty()) return kMsgConnectFailed;
    return PortDeniedText(deniedDevice) + "\r\r" + kMsgConnectFailed;
}

}  // namespace tarvo
