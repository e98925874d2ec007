#pragma once
// The preparation of a recording (command 32789): connect, stream 400 frames
// at rest, and take the mean of each axis as its zero level and the counts
// per g that follow from it.
//
// An engine: Start() connects and starts the stream, each Cycle() is one
// receive cycle (receive, parse, time-out, key check, in that order) and
// says whether the measurement goes on, Finish() applies or reports the
// result, halts the collector and closes the port. CTarvoView::OnPrepareRecord
// drives it to the end; a window may drive it from its own event loop.
#include <array>
#include <cstdint>
#include <string>

#include "acquisition/RunContext.h"

namespace tarvo {

class CPreparation {
public:
    static constexpr int kFrames = 400;
    // Values of the frame count that end the measurement other than by
    // reaching 400.
    static constexpr int kCancelled = 450;
    static constexpr int kTimedOut = 500;

    enum class Outcome { Running, NotConnected, Measured, Cancelled, TimedOut };

    explicit CPreparation(const RunContext& context);

    // Steps up to the start of the stream. False when no collector answered
    // (the message has been shown); Finish() must still be called.
    bool Start();
    // One receive cycle; false once the measurement has ended.
    bool Cycle();
    // The end of the measurement and, in every case, halt, close, repaint.
    void Finish();

    // Runs the whole preparation, waiting briefly between cycles that
    // received nothing.
    void Run();

    Outcome Result() const;
    int Count() const { return m_n; }
    // Bytes taken by the last cycle (a driver waits when there were none).
    int LastReceived() const { return m_nLastReceived; }
    // The valid frames measured so far (Z, X, Y counts of frame i).
    const std::array<std::array<int, 3>, kFrames>& Samples() const { return m_samples; }

    // Counts per g from the zero levels.
    static int FullScaleZ(double zeroZ);
    static int FullScaleXY(double zero);

private:
    void WaitForData();

    RunContext m_ctx;
    bool m_bConnected = false;
    bool m_bFinished = false;
    int m_n = 0;
    double m_sumZ = 0.0, m_sumX = 0.0, m_sumY = 0.0;
    std::string m_leftover;
    std::int64_t m_tStart = 0;
    int m_nLastReceived = 0;
    std::array<std::array<int, 3>, kFrames> m_samples{};
};

}  // namespace tarvo
