// The serial-port menu and the port file "Comport.TXT".
#include "document/PortFile.h"
#include "view/TarvoView.h"

namespace tarvo {

namespace {

// Menu items COM1..COM9 in port order; their ids are not in order.
constexpr int kComPortIds[10] = {0, 32795, 32796, 32803, 32797, 32798, 32799, 32800, 32801, 32802};

}  // namespace

int CTarvoView::ComPortCommandId(int n) {
    return n >= 1 && n <= 9 ? kComPortIds[n] : 0;
}

int CTarvoView::ComPortForCommand(int id) {
    for (int n = 1; n <= 9; ++n)
        if (kComPortIds[n] == id) return n;
    return 0;
}

void CTarvoView::OnComPort(int n) {
    m_nComPort = n;
}

bool CTarvoView::IsComPortChecked(int n) const {
    return m_nComPort == n;
}

void CTarvoView::OnUpdateComPort() {
    for (int n = 1; n <= 9; ++n) Form().SetCommandChecked(kComPortIds[n], IsComPortChecked(n));
}

void CTarvoView::ReadPortFile() {
    m_nComPort = tarvo::ReadPortFile();
}

void CTarvoView::WritePortFile(int port) {
    tarvo::WritePortFile(port);
}

}  // namespace tarvo
