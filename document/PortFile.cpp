#include "document/PortFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "document/SafeFile.h"
#include "platform/NumberText.h"

namespace tarvo {

int ReadPortFile() {
    int fd = OpenRegularFile(kPortFileName, O_RDONLY);
    if (fd < 0) {
        if (errno != ENOENT || OwnFilesReadOnly()) return 1;  // as for a new file
        // First start here: the file names port 1 with its zero byte.
        const int out = OpenOwnFile(kPortFileName, O_WRONLY | O_CREAT | O_EXCL);
        if (out >= 0) {
            const bool written = ::write(out, "COM1", 5) == 5;
            ::close(out);
            (void)written;
        }
        fd = OpenRegularFile(kPortFileName, O_RDONLY);
        // Not even creatable (a read-only directory): port 1 as for a new file.
        if (fd < 0) return 1;
    }
    char bytes[6] = {};
    ssize_t got = 0;
    while (got < 5) {
        const ssize_t n = ::read(fd, bytes + got, static_cast<std::size_t>(5 - got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += n;
    }
    ::close(fd);
    // The number after "COM" up to the end of the five bytes, the zero byte
    // or the first character that is no part of a decimal number; text that
    // is no number gives 0, which never opens, so the first connection check
    // searches.
    const double value =
        got > 3 ? ParseDecimalText(std::string_view(bytes + 3, static_cast<std::size_t>(got - 3))) : 0.0;
    return value > -2147483648.0 && value < 2147483648.0 ? static_cast<int>(value) : 0;
}

void WritePortFile(int port) {
    if (OwnFilesReadOnly()) return;
    // The first six bytes are overwritten in place, without truncation: a
    // one-digit port gets two zero bytes so that no digit of an older
    // two-digit number survives.
    std::string bytes = "COM" + std::to_string(port);
    bytes.push_back('\0');
    if (port >= 0 && port < 10) bytes.push_back('\0');
    const int fd = OpenOwnFile(kPortFileName, O_WRONLY | O_CREAT);
    if (fd < 0) return;
    const bool written = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ::close(fd);
    (void)written;
}

}  // namespace tarvo
