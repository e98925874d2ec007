#pragma once
// A collector whose every byte is chosen by a test or a fuzz target, on a
// clock the caller drives. It answers the identification, streams its
// script after "S\r", stops after "H\r" and logs every command.
//
// The script is either a list of frames, sent at 800 per second (past the
// end the last frame repeats, or the line falls silent), or a byte stream
// sent at a fixed number of bytes per millisecond (past the end the line
// falls silent). Either way the device can be made to vanish, after which
// it cannot be opened again.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/SerialDevice.h"

namespace tarvo::sim {

class ScriptedCollector {
public:
    explicit ScriptedCollector(const IClock& clock) : m_clock(clock) {}

    // ---- the script ------------------------------------------------------
    // Frames, one per 1/800 s of the stream (see EncodeFrame in Protocol.h).
    std::vector<std::string> frames;
    bool silentAfterScript = false;       // else the last frame repeats
    std::int64_t vanishAfterFrames = -1;  // the device goes away once this many were sent
    // A byte stream instead of frames, when bytesPerMs > 0.
    std::string stream;
    std::int64_t bytesPerMs = 0;
    // Byte stream: the device goes away once stream number n (counting every
    // "S\r") has been sent whole; 0 keeps it silent instead.
    int vanishAfterStream = 0;

    // ---- what happened ---------------------------------------------------
    std::vector<std::string> commands;  // with their '\r'
    std::string queue;                  // sent, not yet read
    bool streaming = false;
    bool lost = false;
    int streams = 0;           // "S\r" received so far
    std::int64_t tStream = 0;  // clock ticks at the last "S\r"
    std::int64_t sent = 0;     // frames (or bytes) of the current stream put on the line
    int opens = 0, closes = 0;
    int negativeReads = 0;  // reads asked for fewer than 0 bytes (a fault of the caller)

    // Puts on the line what has become due by the clock.
    void Pump();
    // Bytes written by the program; each command ends with '\r'.
    void Receive(const char* data, std::size_t size);

private:
    void Command(const std::string& cmd);

    const IClock& m_clock;
    std::string m_pending;
};

// The collector as the serial device of an open port.
class ScriptedPort : public ISerialDevice {
public:
    explicit ScriptedPort(ScriptedCollector& collector);
    ~ScriptedPort() override;

    bool Configure(int) override { return true; }
    void SetRts(bool) override {}
    bool Write(const void* data, std::size_t size) override;
    void Drain() override {}
    int QueuedBytes() override;
    int Read(void* data, int size) override;
    void DiscardInput() override;
    bool SetQueueSizes(int, int) override { return true; }

private:
    ScriptedCollector& m_collector;
};

// The scripted collector on one port; every other port is absent, and so is
// the collector's once it has vanished.
class ScriptedProvider : public ISerialPortProvider {
public:
    explicit ScriptedProvider(ScriptedCollector& collector, int port = 1)
        : m_collector(collector), m_nPort(port) {}
    std::unique_ptr<ISerialDevice> OpenPort(int number) override;
    std::string DeviceName(int number) const override;

private:
    ScriptedCollector& m_collector;
    int m_nPort;
};

}  // namespace tarvo::sim
