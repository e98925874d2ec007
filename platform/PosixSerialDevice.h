#pragma once
// A serial port on POSIX termios. Opening takes the port for this program
// alone: TIOCEXCL keeps other programs out, and an advisory lock keeps out
// even those that TIOCEXCL lets through (a process with CAP_SYS_ADMIN) as long
// as they lock too, as every copy of this program does.
#include <memory>
#include <string>

#include "platform/SerialDevice.h"

namespace tarvo {

class PosixSerialDevice : public ISerialDevice {
public:
    // Null when the device file cannot be opened, is no terminal or is
    // already in use; errno tells why.
    static std::unique_ptr<PosixSerialDevice> Open(const std::string& path);
    ~PosixSerialDevice() override;

    PosixSerialDevice(const PosixSerialDevice&) = delete;
    PosixSerialDevice& operator=(const PosixSerialDevice&) = delete;

    bool Configure(int baudRate) override;
    void SetRts(bool on) override;
    bool Write(const void* data, std::size_t size) override;
    void Drain() override;
    int QueuedBytes() override;
    int Read(void* data, int size) override;
    void DiscardInput() override;
    bool SetQueueSizes(int receive, int transmit) override;
    int PollFd() const override { return m_fd; }

    const std::string& Path() const { return m_path; }

private:
    PosixSerialDevice(int fd, std::string path) : m_fd(fd), m_path(std::move(path)) {}
    void SetModemLine(int line, bool on);

    int m_fd;
    std::string m_path;
};

}  // namespace tarvo
