#include "platform/PosixSerialDevice.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace tarvo {

namespace {

bool SpeedCode(int baudRate, speed_t& code) {
    switch (baudRate) {
        case 9600:
            code = B9600;
            return true;
        case 19200:
            code = B19200;
            return true;
        case 38400:
            code = B38400;
            return true;
        case 57600:
            code = B57600;
            return true;
        case 115200:
            code = B115200;
            return true;
        case 230400:
            code = B230400;
            return true;
        default:
            return false;
    }
}

// Errors a device cannot help: a pseudo-terminal has no modem lines and no
// line speed, so the ioctls answer ENOTTY or EINVAL. They are absorbed.
bool Absorbable(int err) {
    return err == ENOTTY || err == EINVAL || err == ENOSYS;
}

}  // namespace

std::unique_ptr<PosixSerialDevice> PosixSerialDevice::Open(const std::string& path) {
    // Non-blocking from the start: an open must not wait for carrier, and
    // reads must never wait for data.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    if (!::isatty(fd) || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = isatty(fd) ? errno : ENOTTY;
        ::close(fd);
        errno = err;
        return nullptr;
    }
    if (::ioctl(fd, TIOCEXCL) != 0 && !Absorbable(errno)) {
        const int err = errno;
        ::close(fd);
        errno = err;
        return nullptr;
    }
    return std::unique_ptr<PosixSerialDevice>(new PosixSerialDevice(fd, path));
}

PosixSerialDevice::~PosixSerialDevice() {
    // The exclusive flag belongs to the terminal, not to this descriptor: if
    // another descriptor keeps the terminal open (a simulator holding its
    // pty), the flag would outlive us and lock out the next open.
    ::ioctl(m_fd, TIOCNXCL);
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
}

bool PosixSerialDevice::Configure(int baudRate) {
    termios tio{};
    if (::tcgetattr(m_fd, &tio) != 0) return false;
    ::cfmakeraw(&tio);
    tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CREAD | CLOCAL;
    tio.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK | PARMRK | IGNPAR);
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    speed_t code = B115200;
    const bool known = SpeedCode(baudRate, code);
    if (known) {
        ::cfsetispeed(&tio, code);
        ::cfsetospeed(&tio, code);
    }
    const bool applied = ::tcsetattr(m_fd, TCSANOW, &tio) == 0;
    SetModemLine(TIOCM_DTR, true);
    SetModemLine(TIOCM_RTS, false);
    return applied && known;
}

void PosixSerialDevice::SetModemLine(int line, bool on) {
    // Failures (ENOTTY on a pty) change nothing for the link and are absorbed.
    ::ioctl(m_fd, on ? TIOCMBIS : TIOCMBIC, &line);
}

void PosixSerialDevice::SetRts(bool on) {
    SetModemLine(TIOCM_RTS, on);
}

bool PosixSerialDevice::Write(const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(m_fd, p, size);
        if (n > 0) {
            p += n;
            size -= static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // Output queue full: wait for room, but not forever if the
            // device stops taking bytes.
            pollfd pfd{m_fd, POLLOUT, 0};
            if (::poll(&pfd, 1, 1000) <= 0 || (pfd.revents & (POLLERR | POLLHUP | POLLNVAL))) return false;
            continue;
        }
        return false;
    }
    return true;
}

void PosixSerialDevice::Drain() {
    while (::tcdrain(m_fd) != 0 && errno == EINTR) {
    }
}

int PosixSerialDevice::QueuedBytes() {
    int queued = 0;
    if (::ioctl(m_fd, FIONREAD, &queued) != 0) return -1;
    if (queued > 0) return queued;
    // Nothing queued: tell an idle line from a device that has gone (an
    // unplugged adapter, a pty whose other side closed).
    pollfd pfd{m_fd, POLLIN, 0};
    if (::poll(&pfd, 1, 0) > 0 && (pfd.revents & (POLLHUP | POLLERR | POLLNVAL))) return -1;
    return 0;
}

int PosixSerialDevice::Read(void* data, int size) {
    if (size <= 0) return 0;
    for (;;) {
        const ssize_t n = ::read(m_fd, data, static_cast<std::size_t>(size));
        if (n >= 0) return static_cast<int>(n);
        if (errno == EINTR) continue;
        return 0;  // EAGAIN: nothing queued; EIO: gone, seen by QueuedBytes
    }
}

void PosixSerialDevice::DiscardInput() {
    ::tcflush(m_fd, TCIFLUSH);
}

bool PosixSerialDevice::SetQueueSizes(int /*receive*/, int /*transmit*/) {
    // The kernel's terminal buffers are fixed and larger than the queues the
    // link asks for (4 KiB receive); nothing to set.
    return true;
}

}  // namespace tarvo
