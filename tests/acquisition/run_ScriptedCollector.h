#pragma once
// A collector for the recording-run tests whose every frame is chosen by the
// test: it answers the identification, streams the frames of its script at
// 800 per second of a simulated clock after "S\r", stops after "H\r", and
// logs every command. Past the end of the script it repeats the last frame,
// or falls silent when told to.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/SerialDevice.h"

namespace tarvo::test {

// One frame as the collector sends it; upper-case digits make it damaged.
inline std::string Frame(int z, int x, int y, bool upperCase = false) {
    char buf[32];
    std::snprintf(buf, sizeof buf, upperCase ? "U%04XX%03XY%03X\r" : "U%04xX%03xY%03x\r", z & 0xffff,
                  x & 0xfff, y & 0xfff);
    return buf;
}

struct ScriptedLine {
    explicit ScriptedLine(const IClock& c) : clock(c) {}

    const IClock& clock;
    std::vector<std::string> frames;
    bool silentAfterScript = false;
    std::int64_t vanishAfterFrames = -1;  // the device goes away once this many frames were sent

    std::vector<std::string> commands;  // with their '\r'
    std::string queue;
    std::string pending;
    bool streaming = false;
    bool lost = false;
    std::int64_t tStream = 0;
    std::int64_t sent = 0;  // frames of the current stream put on the line
    int opens = 0, closes = 0;

    void Pump() {
        if (!streaming || lost) return;
        const std::int64_t due = (clock.Ticks() - tStream) * 800 / clock.Frequency();
        while (sent < due) {
            if (vanishAfterFrames >= 0 && sent >= vanishAfterFrames) {
                lost = true;
                return;
            }
            if (sent < static_cast<std::int64_t>(frames.size()))
                queue += frames[static_cast<std::size_t>(sent)];
            else if (silentAfterScript || frames.empty())
                return;
            else
                queue += frames.back();
            ++sent;
        }
    }

    void Command(const std::string& cmd) {
        Pump();
        commands.push_back(cmd);
        if (cmd == "H\r") {
            streaming = false;
        } else if (cmd == "R1B\r") {
            queue += "R81\r";
        } else if (cmd == "S\r") {
            streaming = true;
            tStream = clock.Ticks();
            sent = 0;
        }
    }
};

class ScriptedPort : public ISerialDevice {
public:
    explicit ScriptedPort(ScriptedLine& line) : m_line(line) { ++m_line.opens; }
    ~ScriptedPort() override { ++m_line.closes; }

    bool Configure(int) override { return true; }
    void SetRts(bool) override {}
    bool Write(const void* data, std::size_t size) override {
        if (m_line.lost) return false;
        m_line.pending.append(static_cast<const char*>(data), size);
        std::size_t cr;
        while ((cr = m_line.pending.find('\r')) != std::string::npos) {
            m_line.Command(m_line.pending.substr(0, cr + 1));
            m_line.pending.erase(0, cr + 1);
        }
        return true;
    }
    void Drain() override {}
    int QueuedBytes() override {
        m_line.Pump();
        if (m_line.lost && m_line.queue.empty()) return -1;
        return static_cast<int>(m_line.queue.size());
    }
    int Read(void* data, int size) override {
        m_line.Pump();
        const int n = std::min(size, static_cast<int>(m_line.queue.size()));
        m_line.queue.copy(static_cast<char*>(data), static_cast<std::size_t>(n));
        m_line.queue.erase(0, static_cast<std::size_t>(n));
        return n;
    }
    void DiscardInput() override {
        m_line.Pump();
        m_line.queue.clear();
    }
    bool SetQueueSizes(int, int) override { return true; }

private:
    ScriptedLine& m_line;
};

// The scripted collector on port 1; every other port is absent.
class ScriptedProvider : public ISerialPortProvider {
public:
    explicit ScriptedProvider(ScriptedLine& line) : m_line(line) {}
    std::unique_ptr<ISerialDevice> OpenPort(int number) override {
        if (number != 1) return nullptr;
        return std::make_unique<ScriptedPort>(m_line);
    }
    std::string DeviceName(int number) const override { return "scripted COM" + std::to_string(number); }

private:
    ScriptedLine& m_line;
};

}  // namespace tarvo::test
