/*
 * Plays a scenario as a collector's byte stream and answers host commands. Receive gathers bytes
 * into commands, and Command starts or ends a stream. FramesUntil then moves m_nextFrame up to the
 * caller's frame count, while MakeFrame turns each acceleration into noisy counts, then text, then
 * faults. The trace is made once in the constructor, but the noise source is seeded again at each
 * start. FramesUntil gives nothing before a start.
 */
#include "simulation/CollectorSim.h"

#include <cmath>

#include "acquisition/Protocol.h"

namespace tarvo::sim {

namespace {

constexpr double kTwoPi = 6.283185307179586;

bool Every(int n, std::int64_t frameNumber) {
    return n > 0 && frameNumber % n == 0;
}

}  // namespace

std::string FormatFrame(const CountSample& c, bool upperCase) {
    return EncodeFrame(c.z, c.x, c.y, upperCase);
}

// m_config is declared before m_noise, so the seed is read from the stored configuration, after
// config has been moved from.
CollectorSim::CollectorSim(SimConfig config) : m_config(std::move(config)), m_noise(m_config.counts.seed) {
    const std::uint64_t seed = m_config.counts.seed;
    switch (m_config.scenario) {
        case ScenarioKind::Rest:
            m_trace = MakeRest(m_config.rest, seed);
            break;
        case ScenarioKind::Ride:
            m_trace = MakeRide(m_config.ride, seed);
            break;
        case ScenarioKind::Fall:
            m_trace = MakeFall(m_config.fall, seed);
            break;
        case ScenarioKind::Sine:
            m_trace = MakeSine(m_config.sine);
            break;
    }
}

std::string CollectorSim::Receive(const char* data, std::size_t size) {
    std::string reply;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\r') {
            Command(m_pending, reply);
            m_pending.clear();
        } else if (m_pending.size() < 64) {
            // Bytes past the 64th are dropped until the next carriage return, so input without one
            // cannot grow the buffer.
            m_pending.push_back(data[i]);
        }
    }
    return reply;
}

void CollectorSim::Command(const std::string& cmd, std::string& reply) {
    // The log keeps the commands without their carriage return.
    const std::string line = cmd + '\r';
    if (line == kCmdHalt) {
        m_log.push_back({SimEvent::Command, cmd, 0});
        EndStream();
    } else if (line == kCmdIdentify) {
        m_log.push_back({SimEvent::Command, cmd, 0});
        if (!m_config.faults.noAnswer) {
            reply += m_config.answer;
            m_log.push_back({SimEvent::Reply, m_config.answer, 0});
        }
    } else if (line == kCmdStart) {
        m_log.push_back({SimEvent::Command, cmd, 0});
        // A start during a stream logs the old stream's frame count before StartStream sets it to
        // zero.
        EndStream();
        StartStream();
    } else {
        m_log.push_back({SimEvent::Unknown, cmd, 0});
    }
}

void CollectorSim::StartStream() {
    // Every "S\r" plays the scenario from its beginning, noise included.
    m_streaming = true;
    ++m_nStreams;
    m_nextFrame = 0;
    m_streamFrames = 0;
    m_noise = NoiseSource(m_config.counts.seed);
}

void CollectorSim::EndStream() {
    if (!m_streaming) return;
    m_streaming = false;
    m_log.push_back({SimEvent::StreamEnd, {}, m_streamFrames});
}

void CollectorSim::Finish() {
    EndStream();
}

std::vector<std::string> CollectorSim::Commands() const {
    std::vector<std::string> out;
    for (const SimEvent& e : m_log)
        if (e.kind == SimEvent::Command || e.kind == SimEvent::Unknown) out.push_back(e.text);
    return out;
}

void CollectorSim::Accel(std::int64_t k, double& z, double& x, double& y) const {
    z = x = y = 0.0;
    if (m_config.scenario == ScenarioKind::Sine) {
        // Metering runs as long as the user wants: the sine never ends.
        const double t = static_cast<double>(k) * kSamplePeriod;
        z = m_config.sine.amplitude * std::sin(kTwoPi * m_config.sine.frequency * t);
        return;
    }
    if (k < static_cast<std::int64_t>(m_trace.size())) {
        z = m_trace.z[k];
        x = m_trace.x[k];
        y = m_trace.y[k];
    }
    // After the scenario the car stands still.
}

// Each call draws from m_noise, so the same k gets other noise when asked for again or out of
// order.
std::string CollectorSim::MakeFrame(std::int64_t k) {
    double z, x, y;
    Accel(k, z, x, y);
    const CountSample c = ToCount(z, x, y, m_config.counts, m_noise);
    const SimFaults& f = m_config.faults;
    const std::int64_t number = k + 1;
    std::string frame = FormatFrame(c, Every(f.upperCaseEvery, number));
    if (Every(f.damageEvery, number)) {
        // A byte hit on the line: somewhere in the digits, never the markers.
        static const int kDigitPos[] = {1, 2, 3, 4, 6, 7, 8, 10, 11, 12};
        // The position moves on with each hit: with damageEvery 50, frame 50 is hit at index 2 and
        // frame 100 at index 3.
        frame[kDigitPos[(number / f.damageEvery) % 10]] = static_cast<char>(0xfe);
    }
    // The cut leaves "U", four digits, "X" and one digit, with no carriage return. The zero byte
    // goes in afterwards, so it is not one of the seven.
    if (Every(f.cutEvery, number)) frame.resize(7);
    if (Every(f.zeroByteEvery, number)) frame.insert(frame.begin(), '\0');
    return frame;
}

std::string CollectorSim::FramesUntil(std::int64_t elapsedFrames) {
    std::string out;
    if (!m_streaming || m_vanished) return out;
    const SimFaults& f = m_config.faults;
    const std::int64_t vanishFrame =
        f.vanishAt >= 0.0 ? static_cast<std::int64_t>(f.vanishAt * kSampleRate) : -1;
    const std::int64_t stallFrom = f.stallAt >= 0.0 ? static_cast<std::int64_t>(f.stallAt * kSampleRate) : -1;
    const std::int64_t stallTo = stallFrom + static_cast<std::int64_t>(f.stallSeconds * kSampleRate);
    while (m_nextFrame < elapsedFrames) {
        const std::int64_t k = m_nextFrame++;
        // Checked before the stall, so that the device can vanish during one. A new start does not
        // clear m_vanished.
        if (vanishFrame >= 0 && k >= vanishFrame) {
            m_vanished = true;
            EndStream();
            break;
        }
        // Stalled frames still use up their numbers, so the scenario and the every-N faults move
        // on, but they draw no noise.
        if (stallFrom >= 0 && k >= stallFrom && k < stallTo) continue;
        out += MakeFrame(k);
        ++m_streamFrames;
        ++m_totalFrames;
    }
    return out;
}

}  // namespace tarvo::sim
