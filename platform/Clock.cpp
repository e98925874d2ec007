/*
 * Reads the monotonic clock in nanoseconds and sleeps in milliseconds, through one shared
 * instance.
 */
#include "platform/Clock.h"

#include <time.h>

#include <cerrno>

namespace tarvo {

std::int64_t SystemClock::Ticks() const {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

void SystemClock::SleepMs(int ms) {
    if (ms <= 0) return;
    timespec req{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
    // nanosleep leaves the unslept time in req, so a signal resumes rather than restarts the wait.
    while (nanosleep(&req, &req) != 0 && errno == EINTR) {
    }
}

SystemClock& SystemClock::Instance() {
    static SystemClock clock;
    return clock;
}

}  // namespace tarvo
