// The view's side of the collector link: the facade's names over the link
// in acquisition/, and what only the view does with its result (remember the
// port found, show the message when none answered).
#include "acquisition/CollectorLink.h"

#include <string>

#include "acquisition/PortDenied.h"
#include "platform/Clock.h"
#include "view/TarvoView.h"

namespace tarvo {

IClock& CTarvoView::Clock() const {
    return m_pClock ? *m_pClock : SystemClock::Instance();
}

bool CTarvoView::IdentifyCollector() {
    return CCollectorLink(m_comm, Clock()).Identify();
}

bool CTarvoView::ConnectCollector(int port) {
    const CCollectorLink::Connection c = CCollectorLink(m_comm, Clock()).Connect(port);
    if (c.connected) {
        if (c.searchedPort != 0) {
            m_nComPort = c.searchedPort;
            WritePortFile(c.searchedPort);
        }
        return true;
    }
    // Where the search looked, so that the inspector knows what to check.
    auto fill = [](std::string text, const char* mark, const std::string& value) {
        return text.replace(text.find(mark), 2, value);
    };
    std::string tried = fill(fill("已试串口 COM%1 至 COM%2。", "%1", std::to_string(kFirstSearchPort)), "%2",
                             std::to_string(kLastSearchPort));
    tried += "\r";
    tried += c.silentPorts.empty() ? std::string("没有一个串口能打开。")
                                   : fill("能打开但采集器没有应答的串口: %1", "%1", c.silentPorts);
    Form().MessageBox(MessageLines(ConnectFailedText(m_comm.DeniedDevice()) + "\r" + tried), MsgType::Ok);
    m_comm.ClosePort(m_comm.m_hComm);
    return false;
}

}  // namespace tarvo
