#include "platform/ProcessPriority.h"

#include <sys/resource.h>

#include <cerrno>

namespace tarvo {

namespace {
// A nice value well above normal, short of the levels that could starve the
// system itself.
constexpr int kHighPriorityNice = -10;
}  // namespace

bool RaiseProcessPriority() {
    errno = 0;
    const int current = ::getpriority(PRIO_PROCESS, 0);
    if (current == -1 && errno != 0) return false;
    if (current <= kHighPriorityNice) return false;
    // Try the full step first, then whatever the resource limit permits.
    if (::setpriority(PRIO_PROCESS, 0, kHighPriorityNice) == 0) return true;
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_NICE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        const int lowest = 20 - static_cast<int>(limit.rlim_cur);  // the nice value the limit allows
        if (lowest < current && ::setpriority(PRIO_PROCESS, 0, lowest) == 0) return true;
    }
    return false;
}

}  // namespace tarvo
