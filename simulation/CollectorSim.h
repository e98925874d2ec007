#pragma once
// The data collector, simulated: what it answers to each command and which
// frames it sends, with faults on request. No I/O and no clock of its own:
// the pty wrapper (tarvo-collector-sim) and the in-process device of the
// tests feed it bytes and tell it how many frames are due.
#include <cstdint>
#include <string>
#include <vector>

#include "acquisition/Protocol.h"
#include "simulation/MotionProfile.h"

namespace tarvo::sim {

enum class ScenarioKind { Rest, Ride, Fall, Sine };

// Faults of a real collector and line. "Every N" counts frames from the
// start of the stream (frame 1 is the first); 0 turns the fault off.
struct SimFaults {
    int upperCaseEvery = 0;     // hex digits written upper-case (invalid for the program)
    int damageEvery = 0;        // one byte of the frame replaced by a non-hex byte
    int zeroByteEvery = 0;      // a zero byte sent before the frame
    int cutEvery = 0;           // only the first 7 bytes of the frame are sent
    double stallAt = -1.0;      // s after "S\r": the stream stops ...
    double stallSeconds = 0.0;  // ... for this long (its frames are never sent)
    double vanishAt = -1.0;     // s after "S\r": the device disappears
    bool noAnswer = false;      // the identification query goes unanswered
};

struct SimConfig {
    ScenarioKind scenario = ScenarioKind::Rest;
    RestScenario rest;
    RideScenario ride;
    FallScenario fall;
    SineScenario sine;
    CountsModel counts;
    SimFaults faults;
    std::string answer = kIdentifyAnswer;  // reply to "R1B\r" (tests vary it)
};

// One line of the log: a command received, a reply sent, or the number of
// frames a stream sent when it ended.
struct SimEvent {
    enum Kind { Command, Reply, StreamEnd, Unknown } kind;
    std::string text;         // command without its '\r', reply as sent
    std::int64_t frames = 0;  // StreamEnd: frames sent since "S\r"
};

class CollectorSim {
public:
    explicit CollectorSim(SimConfig config);

    // Bytes from the host. Returns what the collector answers at once.
    std::string Receive(const char* data, std::size_t size);
    std::string Receive(const std::string& bytes) { return Receive(bytes.data(), bytes.size()); }

    // Frames due once `elapsedFrames` frame periods have passed since the
    // last "S\r" (frames in a stall are skipped). Empty when not streaming.
    std::string FramesUntil(std::int64_t elapsedFrames);

    bool Streaming() const { return m_streaming; }
    // The vanish fault has struck: the wrapper must make the device go away.
    bool Vanished() const { return m_vanished; }
    // Frames sent since the last "S\r", and in total.
    std::int64_t StreamFrames() const { return m_streamFrames; }
    std::int64_t TotalFrames() const { return m_totalFrames; }
    // Streams started so far (each "S\r" starts one).
    int StreamCount() const { return m_nStreams; }
    const std::vector<SimEvent>& Log() const { return m_log; }
    // The commands received, in order, without their '\r' (unknown ones too).
    std::vector<std::string> Commands() const;
    // Ends the log of a stream still running (at exit).
    void Finish();

    const SimConfig& Config() const { return m_config; }
    const MotionTrace& Trace() const { return m_trace; }

    // Frame k (0-based) of the current scenario, faults applied.
    std::string MakeFrame(std::int64_t k);

private:
    void Command(const std::string& cmd, std::string& reply);
    void StartStream();
    void EndStream();
    void Accel(std::int64_t k, double& z, double& x, double& y) const;

    SimConfig m_config;
    MotionTrace m_trace;
    NoiseSource m_noise;
    std::string m_pending;  // command bytes not yet ended by '\r'
    bool m_streaming = false;
    bool m_vanished = false;
    std::int64_t m_nextFrame = 0;  // index of the next frame period
    std::int64_t m_streamFrames = 0;
    std::int64_t m_totalFrames = 0;
    int m_nStreams = 0;
    std::vector<SimEvent> m_log;
};

// The text of one frame: "U" 4 digits "X" 3 digits "Y" 3 digits "\r".
std::string FormatFrame(const CountSample& c, bool upperCase = false);

}  // namespace tarvo::sim
