#pragma once
// A serial device as the channel to the collector uses it. The POSIX
// implementation sits on termios; tests use scripted devices.
#include <cstddef>
#include <memory>
#include <string>

namespace tarvo {

class ISerialDevice {
public:
    virtual ~ISerialDevice() = default;

    // The collector's line settings at the given speed: 8 data bits, no
    // parity, one stop bit, no flow control, DTR on, raw. Errors a device
    // cannot help (a pty has no modem lines) are absorbed.
    virtual bool Configure(int baudRate) = 0;
    virtual void SetRts(bool on) = 0;
    // Writes all bytes; false when the device has gone.
    virtual bool Write(const void* data, std::size_t size) = 0;
    // Returns once every written byte has left the port.
    virtual void Drain() = 0;
    // Bytes queued for reading now (never waits); -1 when the device has gone.
    virtual int QueuedBytes() = 0;
    // Reads at most size already-queued bytes; never waits. Returns the count.
    virtual int Read(void* data, int size) = 0;
    virtual void DiscardInput() = 0;
    virtual bool SetQueueSizes(int receive, int transmit) = 0;
    // A descriptor to wait on for input (poll or a socket notifier), or -1.
    virtual int PollFd() const { return -1; }
};

// Opens port numbers (1..29) as devices.
class ISerialPortProvider {
public:
    virtual ~ISerialPortProvider() = default;
    // The device for port n opened exclusively, or null when it cannot be
    // opened; errno then tells why where the device file says (EACCES: the
    // user may not open it).
    virtual std::unique_ptr<ISerialDevice> OpenPort(int number) = 0;
    // What port n is on this machine, for messages ("/dev/ttyUSB0").
    virtual std::string DeviceName(int number) const = 0;
};

}  // namespace tarvo
