// The serial-port menu and the port file "Comport.TXT".
#include "document/PortFile.h"
#include "platform/ControlIds.h"
#include "view/TarvoView.h"

namespace tarvo {

namespace {

// Menu items COM1..COM9 in port order; their ids are not in order.

}  // namespace

int CTarvoView::ComPortCommandId(int n) {
    return n >= 1 && n <= 9 ? ids::kCmdComPorts[n] : 0;
}

int CTarvoView::ComPortForCommand(int id) {
    for (int n = 1; n <= 9; ++n)
        if (ids::kCmdComPorts[n] == id) return n;
    return 0;
}

void CTarvoView::OnComPort(int n) {
    m_nComPort = n;
}

bool CTarvoView::IsComPortChecked(int n) const {
    return m_nComPort == n;
}

void CTarvoView::OnUpdateComPort() {
    for (int n = 1; n <= 9; ++n) Form().SetCommandChecked(ids::kCmdComPorts[n], IsComPortChecked(n));
}

void CTarvoView::ReadPortFile() {
    m_nComPort = tarvo::ReadPortFile();
}

void CTarvoView::WritePortFile(int port) {
    tarvo::WritePortFile(port);
}

}  // namespace tarvo
