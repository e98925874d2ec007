#pragma once
// A performance counter: ticks and their frequency. The real clock reads the
// monotonic clock; tests use a simulated one so that long time limits run in
// milliseconds.
#include <cstdint>

namespace tarvo {

class IClock {
public:
    virtual ~IClock() = default;
    virtual std::int64_t Ticks() const = 0;
    virtual std::int64_t Frequency() const = 0;
    virtual void SleepMs(int ms) = 0;
};

// Monotonic clock in nanoseconds.
class SystemClock : public IClock {
public:
    std::int64_t Ticks() const override;
    std::int64_t Frequency() const override { return 1000000000; }
    void SleepMs(int ms) override;
    static SystemClock& Instance();
};

// Simulated time for tests; Sleep advances it.
class SimulatedClock : public IClock {
public:
    std::int64_t Ticks() const override { return m_ticks; }
    std::int64_t Frequency() const override { return 1000000; }
    void SleepMs(int ms) override { m_ticks += static_cast<std::int64_t>(ms) * 1000; }
    void AdvanceMs(std::int64_t ms) { m_ticks += ms * 1000; }
    void AdvanceUs(std::int64_t us) { m_ticks += us; }

private:
    std::int64_t m_ticks = 0;
};

}  // namespace tarvo
