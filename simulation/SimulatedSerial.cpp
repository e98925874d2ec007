/*
 * Connects the collector simulator to the serial device interface within one process. Writes go to
 * the simulator and its replies join m_input, where Pump also adds the frames due by the clock.
 * The provider hands out these devices and the silent ones, one open device per port, and learns
 * of their closing through their destructors, so it must outlive them.
 */
#include "simulation/SimulatedSerial.h"

#include <algorithm>
#include <cstring>

namespace tarvo::sim {

SimulatedCollectorDevice::SimulatedCollectorDevice(CollectorSim& sim, const IClock& clock)
    : m_sim(sim), m_clock(clock), m_nStream(sim.StreamCount()) {}

SimulatedCollectorDevice::~SimulatedCollectorDevice() {
    if (onClose) onClose();
}

bool SimulatedCollectorDevice::Configure(int baudRate) {
    m_nBaud = baudRate;
    return true;
}

void SimulatedCollectorDevice::SetRts(bool on) {
    // Only a change from off to on counts; setting RTS on twice is one raise.
    if (on && !m_bRts) ++m_nRtsRaises;
    m_bRts = on;
}

bool SimulatedCollectorDevice::Write(const void* data, std::size_t size) {
    if (m_sim.Vanished()) return false;
    Pump();  // frames due before the command still arrive
    m_input += m_sim.Receive(static_cast<const char*>(data), size);
    // A new stream count means this write started a stream, so its frames are timed from this
    // tick.
    if (m_sim.StreamCount() != m_nStream) {
        m_nStream = m_sim.StreamCount();
        m_tStream = m_clock.Ticks();
    }
    return true;
}

void SimulatedCollectorDevice::Pump() {
    if (!m_sim.Streaming()) return;
    const std::int64_t elapsed = m_clock.Ticks() - m_tStream;
    // The argument is the total since the start, not an increment: 10 ms gives 8 frames.
    m_input += m_sim.FramesUntil(elapsed * kFramesPerSecond / m_clock.Frequency());
}

int SimulatedCollectorDevice::QueuedBytes() {
    Pump();
    if (m_sim.Vanished() && m_input.empty()) return -1;
    // The cap keeps the size within int, so a huge queue cannot appear as a negative count.
    return static_cast<int>(std::min<std::size_t>(m_input.size(), 1 << 30));
}

// Does not pump: it returns only what earlier calls queued, so QueuedBytes should come first to
// bring in due frames.
int SimulatedCollectorDevice::Read(void* data, int size) {
    if (size <= 0) return 0;
    const std::size_t n = std::min(m_input.size(), static_cast<std::size_t>(size));
    std::memcpy(data, m_input.data(), n);
    m_input.erase(0, n);
    return static_cast<int>(n);
}

void SimulatedCollectorDevice::DiscardInput() {
    Pump();
    m_input.clear();
}

bool SimulatedCollectorDevice::SetQueueSizes(int, int) {
    return true;
}

bool SilentDevice::Write(const void* data, std::size_t size) {
    written.append(static_cast<const char*>(data), size);
    return true;
}

void SimulatedPortProvider::AttachCollector(int port, CollectorSim& sim) {
    m_nCollectorPort = port;
    m_pSim = &sim;
}

void SimulatedPortProvider::AddSilentPort(int port) {
    m_silent[port] = false;
}

std::unique_ptr<ISerialDevice> SimulatedPortProvider::OpenPort(int number) {
    openAttempts.push_back(number);
    // Tested before the silent ports, so the collector wins if both have the same number.
    if (m_pSim && number == m_nCollectorPort) {
        if (m_bCollectorOpen || m_pSim->Vanished()) return nullptr;
        auto device = std::make_unique<SimulatedCollectorDevice>(*m_pSim, m_clock);
        m_bCollectorOpen = true;
        collectorDevice = device.get();
        device->onClose = [this] {
            m_bCollectorOpen = false;
            collectorDevice = nullptr;
        };
        return device;
    }
    auto it = m_silent.find(number);
    if (it == m_silent.end()) return nullptr;
    if (it->second) return nullptr;
    it->second = true;
    struct ClosingSilent : SilentDevice {
        bool* open = nullptr;
        ~ClosingSilent() override { *open = false; }
    };
    auto device = std::make_unique<ClosingSilent>();
    // Map elements stay in place when others are added, so this pointer remains valid while the
    // device is open.
    device->open = &it->second;
    return device;
}

std::string SimulatedPortProvider::DeviceName(int number) const {
    return "sim:COM" + std::to_string(number);
}

}  // namespace tarvo::sim
