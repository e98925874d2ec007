#include "acquisition/CommPort.h"

#include <cerrno>

#include "acquisition/Protocol.h"
#include "platform/PortMap.h"
#include "platform/SerialPortInfo.h"

namespace tarvo {

namespace {

// The receive never asks for more than this many bytes at once.
constexpr int kReceiveBuffer = 100;

bool IsSupportedBaudRate(int rate) {
    switch (rate) {
        case 9600:
        case 19200:
        case 38400:
        case 57600:
        case 115200:
        case 128000:
            return true;
        default:
            return false;
    }
}

}  // namespace

CCommPort::CCommPort(ISerialPortProvider* provider) : m_pProvider(provider) {}

CCommPort::~CCommPort() = default;

void CCommPort::SetProvider(ISerialPortProvider* provider) {
    m_pProvider = provider;
}

ISerialPortProvider& CCommPort::Provider() {
    static PortMap machinePorts;
    return m_pProvider ? *m_pProvider : machinePorts;
}

ISerialDevice* CCommPort::Device() const {
    auto it = m_devices.find(m_hComm);
    return it == m_devices.end() ? nullptr : it->second.get();
}

HANDLE CCommPort::OpenPort(int port) {
    m_nPort = port;
    if (static_cast<unsigned>(port) >= 30u) return INVALID_HANDLE_VALUE;
    if (!IsSupportedBaudRate(m_nBaudRate)) return INVALID_HANDLE_VALUE;
    errno = 0;  // a provider that fails without saying why must not look refused
    std::unique_ptr<ISerialDevice> device = Provider().OpenPort(port);
    if (!device) {
        if (IsPermissionError(errno) && m_strDenied.empty()) m_strDenied = Provider().DeviceName(port);
        return INVALID_HANDLE_VALUE;
    }
    device->SetQueueSizes(1024, 1024);
    device->Configure(m_nBaudRate);  // a line the device cannot set is no reason to give up
    const HANDLE handle = m_nNextHandle++;
    m_devices[handle] = std::move(device);
    return handle;
}

bool CCommPort::Open(int port) {
    m_hComm = OpenPort(port);
    m_bDeviceLost = false;
    return m_hComm != INVALID_HANDLE_VALUE;
}

bool CCommPort::ClosePort(HANDLE handle) {
    if (handle == 0 || handle == INVALID_HANDLE_VALUE) return false;
    auto it = m_devices.find(handle);
    if (it == m_devices.end()) return false;
    m_devices.erase(it);
    if (handle == m_hComm) m_hComm = INVALID_HANDLE_VALUE;
    return true;
}

bool CCommPort::WriteBytes(HANDLE handle, std::uint32_t count, const char* bytes) {
    if (handle == 0 || handle == INVALID_HANDLE_VALUE) return false;
    auto it = m_devices.find(handle);
    if (it == m_devices.end()) return false;
    ISerialDevice& device = *it->second;
    // RTS is on exactly while the bytes leave the port; a fixed delay after
    // a command therefore counts from the end of its transmission.
    device.SetRts(true);
    if (!device.Write(bytes, count) && handle == m_hComm) m_bDeviceLost = true;
    device.Drain();
    device.SetRts(false);
    return true;
}

void CCommPort::SendText(const std::string& text) {
    WriteBytes(m_hComm, static_cast<std::uint32_t>(text.size()), text.data());
}

std::string CCommPort::ReceiveText(int maxBytes) {
    std::string text;
    ISerialDevice* device = Device();
    if (device) {
        if (maxBytes == 0) {
            device->DiscardInput();
        } else if (maxBytes > 0) {
            const int queued = device->QueuedBytes();
            if (queued < 0) m_bDeviceLost = true;
            if (queued > 0) {
                char buffer[kReceiveBuffer];
                int want = queued < maxBytes ? queued : maxBytes;
                if (want > kReceiveBuffer - 1) want = kReceiveBuffer - 1;
                const int got = device->Read(buffer, want);
                // A zero byte is kept as an ordinary character: the frames
                // after it in the same read must not be lost.
                if (got > 0) text.assign(buffer, static_cast<std::size_t>(got));
            }
        }
    }
    m_strReceived = text;
    return text;
}

bool CCommPort::SetStreamQueues() {
    ISerialDevice* device = Device();
    return device && device->SetQueueSizes(4096, 1024);
}

int CCommPort::HexValue(const std::string& text) {
    return tarvo::HexValue(text);
}

}  // namespace tarvo
