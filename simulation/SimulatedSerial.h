#pragma once
// The simulated collector as serial devices inside the program's own
// process: for tests of the link and the recording run with a simulated
// clock, and for demonstrations without a pseudo-terminal. Frames become due
// by the clock, 800 per second after "S\r", and wait in the receive queue
// until read, as in a driver.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/SerialDevice.h"
#include "simulation/CollectorSim.h"

namespace tarvo::sim {

class SimulatedCollectorDevice : public ISerialDevice {
public:
    // sim and clock must outlive the device. onClose runs when the device
    // is destroyed (the port is free again).
    SimulatedCollectorDevice(CollectorSim& sim, const IClock& clock);
    ~SimulatedCollectorDevice() override;

    bool Configure(int baudRate) override;
    void SetRts(bool on) override;
    bool Write(const void* data, std::size_t size) override;
    void Drain() override {}
    int QueuedBytes() override;
    int Read(void* data, int size) override;
    void DiscardInput() override;
    bool SetQueueSizes(int receive, int transmit) override;

    // Bytes injected into the receive queue as if the line had carried them.
    void Inject(const std::string& bytes) { m_input += bytes; }
    int RtsRaises() const { return m_nRtsRaises; }
    bool RtsOn() const { return m_bRts; }
    int Baud() const { return m_nBaud; }

    std::function<void()> onClose;

private:
    void Pump();

    CollectorSim& m_sim;
    const IClock& m_clock;
    std::string m_input;
    int m_nStream = 0;  // stream count at the last look
    std::int64_t m_tStream = 0;
    bool m_bRts = false;
    int m_nRtsRaises = 0;
    int m_nBaud = 0;
};

// A port that opens and takes commands but never answers.
class SilentDevice : public ISerialDevice {
public:
    bool Configure(int) override { return true; }
    void SetRts(bool) override {}
    bool Write(const void* data, std::size_t size) override;
    void Drain() override {}
    int QueuedBytes() override { return 0; }
    int Read(void*, int) override { return 0; }
    void DiscardInput() override {}
    bool SetQueueSizes(int, int) override { return true; }
    std::string written;
};

// Port numbers for tests: the collector on one port, silent ports elsewhere,
// the rest absent. Ports open exclusively; every open is logged.
class SimulatedPortProvider : public ISerialPortProvider {
public:
    explicit SimulatedPortProvider(const IClock& clock) : m_clock(clock) {}

    void AttachCollector(int port, CollectorSim& sim);
    void AddSilentPort(int port);

    std::unique_ptr<ISerialDevice> OpenPort(int number) override;
    std::string DeviceName(int number) const override;

    // Every port number asked for, in order, whether or not it opened.
    std::vector<int> openAttempts;
    // The collector's device while open (null otherwise).
    SimulatedCollectorDevice* collectorDevice = nullptr;

private:
    const IClock& m_clock;
    int m_nCollectorPort = 0;
    CollectorSim* m_pSim = nullptr;
    std::map<int, bool> m_silent;  // port -> open now
    bool m_bCollectorOpen = false;
};

}  // namespace tarvo::sim
