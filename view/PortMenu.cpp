// The serial-port menu and the port file "Comport.TXT".
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "view/TarvoView.h"

namespace tarvo {

namespace {

const char kPortFile[] = "Comport.TXT";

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
    int fd = ::open(kPortFile, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // First start here: the file names port 1 with its zero byte.
        const int out = ::open(kPortFile, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (out >= 0) {
            const bool written = ::write(out, "COM1", 5) == 5;
            ::close(out);
            (void)written;
        }
        fd = ::open(kPortFile, O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            // Not even creatable (a read-only directory): port 1 as for a new file.
            m_nComPort = 1;
            return;
        }
    }
    char bytes[6] = {};
    ssize_t got = 0;
    while (got < 5) {
        const ssize_t n = ::read(fd, bytes + got, static_cast<std::size_t>(5 - got));
        if (n <= 0) break;
        got += n;
    }
    ::close(fd);
    // The number after "COM" up to the end of the five bytes, the zero byte
    // or the first character that is no part of a decimal number; text that
    // is no number gives 0, which never opens, so the first connection check
    // searches.
    const double value = got > 3 ? std::strtod(bytes + 3, nullptr) : 0.0;
    m_nComPort = value > -2147483648.0 && value < 2147483648.0 ? static_cast<int>(value) : 0;
}

void CTarvoView::WritePortFile(int port) {
    // The first six bytes are overwritten in place, without truncation: a
    // one-digit port gets two zero bytes so that no digit of an older
    // two-digit number survives.
    std::string bytes = "COM" + std::to_string(port);
    bytes.push_back('\0');
    if (port >= 0 && port < 10) bytes.push_back('\0');
    const int fd = ::open(kPortFile, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    const bool written = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ::close(fd);
    (void)written;
}

}  // namespace tarvo
