/*
 * Runs the simulated collector behind a pseudo-terminal and keeps its log. Create has to succeed
 * before Link, because the link points at the terminal name that Create stores. Each Step then
 * waits in poll, passes input to the simulator, gathers replies and due frames in m_out, writes
 * what the terminal side accepts and logs new events. Once the pty is closed, Step returns false
 * at once.
 */
#include "simulation/PtyCollector.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/NumberText.h"

namespace tarvo::sim {

namespace {

// Bytes the terminal side has not taken are kept up to this much; beyond it
// they are lost, as a real line overruns a port nobody reads.
constexpr std::size_t kMaxPending = 1 << 20;

// Keeps an event on one log line: a line feed becomes \x0a. The unsigned loop variable matters, as
// a negative char would print as ffffffe9 instead of e9.
std::string Escaped(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        if (c == '\r')
            out += "\\r";
        else if (c < 32 || c > 126) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else
            out.push_back(static_cast<char>(c));
    }
    return out;
}

}  // namespace

PtyEndpoint::~PtyEndpoint() {
    Close();
}

bool PtyEndpoint::Create(std::string& error) {
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0) {
        // The message is built before Close, whose system calls may overwrite errno.
        error = std::string("cannot create a pseudo-terminal: ") + std::strerror(errno);
        Close();
        return false;
    }
    const char* name = ::ptsname(m_master);
    m_name = name ? name : "";
    m_terminal = ::open(m_name.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_terminal < 0) {
        error = "cannot open " + m_name + ": " + std::strerror(errno);
        Close();
        return false;
    }
    // Raw from the start: an echoing terminal would send the frames back to
    // the simulator as if they were commands.
    termios tio{};
    if (::tcgetattr(m_terminal, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::cfsetispeed(&tio, B115200);
        ::cfsetospeed(&tio, B115200);
        ::tcsetattr(m_terminal, TCSANOW, &tio);
    }
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    return true;
}

bool PtyEndpoint::Link(const std::string& path, std::string& error) {
    struct stat st {};
    // lstat looks at the link itself, so a dangling link from an earlier run is found and
    // replaced; stat would miss it and symlink would then fail.
    if (::lstat(path.c_str(), &st) == 0) {
        if (!S_ISLNK(st.st_mode)) {
            error = path + " exists and is no link; not replaced";
            return false;
        }
        ::unlink(path.c_str());
    }
    if (::symlink(m_name.c_str(), path.c_str()) != 0) {
        error = "cannot link " + path + ": " + std::strerror(errno);
        return false;
    }
    m_links.push_back(path);
    return true;
}

// May run repeatedly, as the destructor calls it again after Step or Shutdown: by then the list is
// empty and both descriptors are -1.
void PtyEndpoint::Close() {
    for (const std::string& l : m_links) ::unlink(l.c_str());
    m_links.clear();
    if (m_terminal >= 0) ::close(m_terminal);
    if (m_master >= 0) ::close(m_master);
    m_terminal = m_master = -1;
}

// m_config copies the argument before m_sim moves from it; this relies on m_config being declared
// first in the class.
PtyCollector::PtyCollector(SimConfig config) : m_config(config), m_sim(std::move(config)) {
    m_tOrigin = Now();
}

std::int64_t PtyCollector::Now() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

void PtyCollector::LogNewEvents() {
    const auto& log = m_sim.Log();
    // m_logged advances even without a log, so a log set later starts with new events. Times are
    // those of logging, not of the event.
    for (; m_logged < log.size(); ++m_logged) {
        if (!m_log) continue;
        const SimEvent& e = log[m_logged];
        const double t = static_cast<double>(Now() - m_tOrigin) / 1e9;
        switch (e.kind) {
            case SimEvent::Command:
                std::fprintf(m_log, "%s CMD %s\n", FixedText(t, 6).c_str(), Escaped(e.text).c_str());
                break;
            case SimEvent::Unknown:
                std::fprintf(m_log, "%s UNKNOWN %s\n", FixedText(t, 6).c_str(), Escaped(e.text).c_str());
                break;
            case SimEvent::Reply:
                std::fprintf(m_log, "%s REPLY %s\n", FixedText(t, 6).c_str(), Escaped(e.text).c_str());
                break;
            case SimEvent::StreamEnd:
                std::fprintf(m_log, "%s FRAMES %lld\n", FixedText(t, 6).c_str(),
                             static_cast<long long>(e.frames));
                break;
        }
    }
    if (m_log) std::fflush(m_log);
}

void PtyCollector::Flush() {
    while (!m_out.empty()) {
        const ssize_t n = ::write(m_pty.MasterFd(), m_out.data(), m_out.size());
        if (n > 0) {
            m_out.erase(0, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        break;  // EAGAIN: the terminal side is full; try again next step
    }
    if (m_out.size() > kMaxPending) {
        // The oldest bytes go first: with 1048676 pending, the first 100 are dropped, which may
        // cut a frame in two.
        m_dropped += static_cast<std::int64_t>(m_out.size() - kMaxPending);
        m_out.erase(0, m_out.size() - kMaxPending);
    }
}

bool PtyCollector::Step(int maxWaitMs) {
    if (m_pty.MasterFd() < 0) return false;
    int waitMs = maxWaitMs;
    if (m_sim.Streaming()) {
        // Wake for the next frame at the latest.
        const std::int64_t next = m_sim.StreamFrames() + 1;
        // Counted from the stream's start, not from the last frame: after 7 frames the next is due
        // 8 * 1.25 ms = 10 ms in.
        const std::int64_t due = m_tStream + next * m_nFramePeriodNs;
        const std::int64_t left = (due - Now()) / 1000000;
        waitMs = static_cast<int>(left < 0 ? 0 : (left < waitMs ? left : waitMs));
        // A frame 0.6 ms away truncates to 0, and poll would return at once and spin; 1 ms
        // oversleeps slightly, and FramesUntil catches up.
        if (waitMs == 0 && due > Now()) waitMs = 1;
    }
    pollfd pfd{m_pty.MasterFd(), POLLIN, 0};
    // Asked for only with bytes pending, since a writable pty would otherwise end every wait
    // immediately.
    if (!m_out.empty()) pfd.events |= POLLOUT;
    ::poll(&pfd, 1, waitMs);

    char buf[256];
    // Reads until nothing is left, which depends on the non-blocking master set in Create.
    for (;;) {
        const ssize_t n = ::read(m_pty.MasterFd(), buf, sizeof buf);
        if (n <= 0) break;
        m_out += m_sim.Receive(buf, static_cast<std::size_t>(n));
        // A changed count means a start command was among these bytes, so frame timing begins
        // afresh from now.
        if (m_sim.StreamCount() != m_nStream) {
            m_nStream = m_sim.StreamCount();
            m_tStream = Now();
        }
    }
    if (m_sim.Streaming()) {
        const std::int64_t elapsed = Now() - m_tStream;
        m_out += m_sim.FramesUntil(elapsed / m_nFramePeriodNs);
    }
    // Flushed and logged before the vanish check, so the last output is offered to the terminal
    // before the pty closes.
    Flush();
    LogNewEvents();
    if (m_sim.Vanished()) {
        if (m_log)
            std::fprintf(m_log, "%s VANISHED\n",
                         FixedText(static_cast<double>(Now() - m_tOrigin) / 1e9, 6).c_str());
        m_pty.Close();
        return false;
    }
    return true;
}

void PtyCollector::SetFrameRate(double framesPerSecond) {
    // Other rates, NaN included, leave the period unchanged. The upper bound gives 1000 ns, so the
    // divisor in Step cannot become zero.
    if (framesPerSecond >= 1.0 && framesPerSecond <= 1e6)
        m_nFramePeriodNs = static_cast<std::int64_t>(1e9 / framesPerSecond);
}

void PtyCollector::Shutdown() {
    // Finish comes first so that the events it adds still reach the log.
    m_sim.Finish();
    LogNewEvents();
    m_pty.Close();
}

void PtyDummy::Drain() {
    char buf[256];
    while (m_pty.MasterFd() >= 0 && ::read(m_pty.MasterFd(), buf, sizeof buf) > 0) {
    }
}

}  // namespace tarvo::sim
