#pragma once
// The simulated collector on a pseudo-terminal: the program opens the pty's
// terminal side as a serial port (through a link DIR/COMn), the simulator
// serves the other side. Frames are paced by the monotonic clock from the
// moment "S\r" arrived: frame k is sent once k / 800 s have passed, so the
// rate does not drift however late a single step runs.
//
// Single-threaded: call Step() in a loop (the tarvo-collector-sim binary) or
// from a thread of its own (tests).
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "simulation/CollectorSim.h"

namespace tarvo::sim {

class PtyEndpoint {
public:
    PtyEndpoint() = default;
    ~PtyEndpoint();
    PtyEndpoint(const PtyEndpoint&) = delete;
    PtyEndpoint& operator=(const PtyEndpoint&) = delete;

    // Creates the pty, raw, and keeps its terminal side open so that the
    // program may open and close it again and again.
    bool Create(std::string& error);
    // A symbolic link at path to the terminal side (an older link there is
    // replaced; any other file is left alone and is an error).
    bool Link(const std::string& path, std::string& error);
    // Closes both sides and removes the links: the device has gone.
    void Close();

    int MasterFd() const { return m_master; }
    const std::string& TerminalName() const { return m_name; }
    const std::vector<std::string>& Links() const { return m_links; }

private:
    int m_master = -1;
    int m_terminal = -1;
    std::string m_name;
    std::vector<std::string> m_links;
};

class PtyCollector {
public:
    explicit PtyCollector(SimConfig config);

    bool Create(std::string& error) { return m_pty.Create(error); }
    bool Link(const std::string& path, std::string& error) { return m_pty.Link(path, error); }
    const std::string& TerminalName() const { return m_pty.TerminalName(); }

    // One turn: take commands, answer, send the frames that are due. Waits
    // at most maxWaitMs for input (less when a frame falls due earlier).
    // False once the device has gone (vanish fault).
    bool Step(int maxWaitMs);

    // Frames per second of the stream (800, the collector's rate, unless a
    // benchmark asks for more).
    void SetFrameRate(double framesPerSecond);

    // Lines of the log go here as they happen (null: no log).
    void SetLog(std::FILE* log) { m_log = log; }
    CollectorSim& Sim() { return m_sim; }
    std::int64_t BytesDropped() const { return m_dropped; }
    // Ends the log of a running stream and closes the pty.
    void Shutdown();

private:
    static std::int64_t Now();
    void Flush();
    void LogNewEvents();

    SimConfig m_config;
    CollectorSim m_sim;
    PtyEndpoint m_pty;
    std::FILE* m_log = nullptr;
    std::size_t m_logged = 0;
    int m_nStream = 0;
    std::int64_t m_tStream = 0;
    std::int64_t m_tOrigin = 0;
    std::string m_out;  // bytes the terminal side has not taken yet
    std::int64_t m_dropped = 0;
    std::int64_t m_nFramePeriodNs = 1250000;
};

// A port that exists but never answers: takes and forgets every byte.
class PtyDummy {
public:
    bool Create(std::string& error) { return m_pty.Create(error); }
    bool Link(const std::string& path, std::string& error) { return m_pty.Link(path, error); }
    void Drain();  // reads and forgets what arrived
    int MasterFd() const { return m_pty.MasterFd(); }

private:
    PtyEndpoint m_pty;
};

}  // namespace tarvo::sim
