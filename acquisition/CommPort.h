#pragma once
// The serial channel to the data collector: one port, opened for exclusive use
// around each exchange, a send that keys RTS and waits until the bytes have
// left, and a receive that takes only what is already queued.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/SerialDevice.h"

namespace tarvo {

// A handle names the open device; there is at most one at a time.
using HANDLE = int;
constexpr HANDLE INVALID_HANDLE_VALUE = -1;

class CCommPort {
public:
    // provider: where port numbers lead; null means the machine's serial
    // devices (see the port mapping in platform/).
    explicit CCommPort(ISerialPortProvider* provider = nullptr);
    virtual ~CCommPort();

    HANDLE OpenPort(int port);
    bool Open(int port);
    bool ClosePort(HANDLE handle);
    bool WriteBytes(HANDLE handle, std::uint32_t count, const char* bytes);
    void SendText(const std::string& text);
    std::string ReceiveText(int maxBytes);
    bool SetStreamQueues();
    // The hex decoding of the collector protocol (Protocol.h).
    static int HexValue(const std::string& text);

    void SetProvider(ISerialPortProvider* provider);
    ISerialDevice* Device() const;  // the open device, or null
    // The open device has gone (unplugged adapter, simulator ended) since
    // it was opened: receives stay empty and writes go nowhere. Lets a
    // caller tell a lost device from a quiet one.
    bool DeviceLost() const { return m_bDeviceLost; }
    // The first device whose open the machine refused for lack of permission
    // since ClearDenied() (empty when none was), so that the caller can say
    // why no port opened.
    const std::string& DeniedDevice() const { return m_strDenied; }
    void ClearDenied() { m_strDenied.clear(); }

    std::string m_strReceived;
    int m_nPort = 1;
    int m_nBaudRate = 115200;
    HANDLE m_hComm = INVALID_HANDLE_VALUE;

private:
    ISerialPortProvider& Provider();

    ISerialPortProvider* m_pProvider = nullptr;
    // Every handle handed out and not yet closed. Opening again without a
    // close keeps the earlier device open under its own handle, as the
    // channel's callers expect.
    std::map<HANDLE, std::unique_ptr<ISerialDevice>> m_devices;
    HANDLE m_nNextHandle = 1;
    bool m_bDeviceLost = false;
    std::string m_strDenied;
};

}  // namespace tarvo
