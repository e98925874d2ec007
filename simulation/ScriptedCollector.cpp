/*
 * Plays a caller's script as a serial device. ScriptedPort passes writes to Receive, which cuts
 * them into commands, while Pump moves script bytes that have fallen due into the queue that Read
 * empties. Nothing runs by itself: the line advances only when a call reaches Pump. Ports hold a
 * reference to one shared collector, which must outlive them and keeps its queue and counters
 * across reopening.
 */
#include "simulation/ScriptedCollector.h"

#include <algorithm>

#include "acquisition/Protocol.h"

namespace tarvo::sim {

void ScriptedCollector::Pump() {
    if (!streaming || lost) return;
    const std::int64_t elapsed = m_clock.Ticks() - tStream;
    if (bytesPerMs > 0) {
        const std::int64_t size = static_cast<std::int64_t>(stream.size());
        // With 10 bytes per ms and a clock of 1000000 ticks per second, 2500 ticks make 25 bytes
        // due; min stops at the script's end.
        const std::int64_t due = std::min(elapsed * bytesPerMs * 1000 / m_clock.Frequency(), size);
        if (due > sent) {
            queue.append(stream, static_cast<std::size_t>(sent), static_cast<std::size_t>(due - sent));
            sent = due;
        }
        if (sent == size && vanishAfterStream > 0 && streams >= vanishAfterStream) lost = true;
        return;
    }
    const std::int64_t due = elapsed * kFramesPerSecond / m_clock.Frequency();
    while (sent < due) {
        // Checked before each frame, so 0 loses the device when the first frame falls due, and a
        // negative value disables this.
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

void ScriptedCollector::Receive(const char* data, std::size_t size) {
    m_pending.append(data, size);
    std::size_t cr;
    // An unfinished command waits for its '\r': "H\rS" runs the halt and keeps "S" pending.
    while ((cr = m_pending.find('\r')) != std::string::npos) {
        Command(m_pending.substr(0, cr + 1));
        m_pending.erase(0, cr + 1);
    }
}

void ScriptedCollector::Command(const std::string& cmd) {
    // Frames due up to now are queued under the old state, before a halt stops them or a start
    // resets sent.
    Pump();
    commands.push_back(cmd);
    if (cmd == kCmdHalt) {
        streaming = false;
    } else if (cmd == kCmdIdentify) {
        queue += kIdentifyAnswer;
    } else if (cmd == kCmdStart) {
        streaming = true;
        ++streams;
        tStream = m_clock.Ticks();
        sent = 0;
    }
}

ScriptedPort::ScriptedPort(ScriptedCollector& collector) : m_collector(collector) {
    ++m_collector.opens;
}

ScriptedPort::~ScriptedPort() {
    ++m_collector.closes;
}

bool ScriptedPort::Write(const void* data, std::size_t size) {
    if (m_collector.lost) return false;
    m_collector.Receive(static_cast<const char*>(data), size);
    return true;
}

int ScriptedPort::QueuedBytes() {
    m_collector.Pump();
    // Loss is reported only once the queue is empty, so bytes sent before it can still be read.
    if (m_collector.lost && m_collector.queue.empty()) return -1;
    return static_cast<int>(m_collector.queue.size());
}

int ScriptedPort::Read(void* data, int size) {
    m_collector.Pump();
    if (size < 0) ++m_collector.negativeReads;
    std::string& queue = m_collector.queue;
    const int n = std::max(0, std::min(size, static_cast<int>(queue.size())));
    queue.copy(static_cast<char*>(data), static_cast<std::size_t>(n));
    queue.erase(0, static_cast<std::size_t>(n));
    return n;
}

void ScriptedPort::DiscardInput() {
    // Pumping first lets the clear also take bytes already due, which would otherwise turn up on
    // the next call.
    m_collector.Pump();
    m_collector.queue.clear();
}

std::unique_ptr<ISerialDevice> ScriptedProvider::OpenPort(int number) {
    if (number != m_nPort || m_collector.lost) return nullptr;
    return std::make_unique<ScriptedPort>(m_collector);
}

std::string ScriptedProvider::DeviceName(int number) const {
    return "scripted COM" + std::to_string(number);
}

}  // namespace tarvo::sim
