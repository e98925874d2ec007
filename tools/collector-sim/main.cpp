// tarvo-collector-sim: the data collector, simulated on a pseudo-terminal.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "platform/NumberText.h"
#include "simulation/PtyCollector.h"

using namespace tarvo::sim;

namespace {

// Written by the signal handler and polled by both loops in main. volatile sig_atomic_t is the
// kind of object a handler may portably write, so OnSignal sets the flag and leaves the shutdown
// to main.
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) {
    g_stop = 1;
}

// The port and rate defaults are spelled out here as well as in Options; change them together.
const char kUsage[] =
    "usage: tarvo-collector-sim --dir DIR [options]\n"
    "\n"
    "Simulates the data collector on a pseudo-terminal and links DIR/COMn to it,\n"
    "so that the program finds it with TARVO_PORT_DIR=DIR. It answers \"R1B\\r\"\n"
    "with \"R81\\r\", streams 800 frames per second after \"S\\r\" (the scenario\n"
    "starts again at every \"S\\r\") and stops at \"H\\r\".\n"
    "\n"
    "Ports:\n"
    "  --dir DIR            directory for the COMn links (required)\n"
    "  --port N             port number of the collector (default 1)\n"
    "  --dummy N            also a port N that never answers (repeatable)\n"
    "  --log FILE           log commands, replies and frames per stream\n"
    "  --duration S         exit after S seconds (default: until a signal)\n"
    "  --rate FPS           frames per second (default 800; for throughput benchmarks)\n"
    "\n"
    "Scenario (--scenario rest|ride|fall|sine, default rest):\n"
    "  ride: --speed M/S (1.0) --accel M/S2 (0.8) --jerk M/S3 (1.0) --distance M (12)\n"
    "        --down  --rest-before S (2) --rest-after S (8)\n"
    "  fall: --fall-time S (0.3) --brake-decel M/S2 (9.81) --rest-before S (1.5)\n"
    "        --rest-after S (4)\n"
    "  sine: --sine-amp M/S2 (9.81) --sine-freq HZ (2)\n"
    "  rest: the car at rest, endlessly\n"
    "Sensor: --rest-z (12288) --rest-x (2048) --rest-y (2048) --counts-per-g (4096)\n"
    "        --noise COUNTS (3) --seed N (12345)\n"
    "\n"
    "Faults (frames are counted from 1 at every \"S\\r\"):\n"
    "  --upper-every N      hex digits of every Nth frame in upper case\n"
    "  --damage-every N     one digit of every Nth frame replaced by byte 0xfe\n"
    "  --zero-every N       a zero byte before every Nth frame\n"
    "  --cut-every N        every Nth frame cut after 7 bytes\n"
    "  --stall-at S --stall-for S   no frames for a while, S s after \"S\\r\"\n"
    "  --vanish-at S        the device disappears S s after \"S\\r\"\n"
    "  --no-answer          the identification query goes unanswered\n"
    "  --answer TEXT        answer TEXT instead (\\r written as \\\\r)\n";

// Starts with the defaults; ParseArgs then overwrites what the command line names.
struct Options {
    SimConfig config;
    std::string dir;
    int port = 1;
    std::vector<int> dummies;
    std::string logPath;
    // Negative means no time limit. 0 is a real limit that ends the run before the first Step.
    double duration = -1.0;
    double rate = 800.0;
};

std::string Unescape(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'r') {
            out.push_back('\r');
            ++i;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

// Leaves out untouched on failure, so a caller's preset value survives. The inner call is
// qualified because the plain name would find this function.
bool ParseNumber(const char* text, double& out) {
    const std::optional<double> v = tarvo::ParseNumber(text);
    if (v) out = *v;
    return v.has_value();
}

// Accepts whole numbers from 1 to 29 and writes out only on success. The range tests come before
// the cast, so a huge value never reaches it; 3.5 fails because it differs from 3.
bool ParsePort(const char* text, int& out) {
    double v = 0;
    if (!ParseNumber(text, v) || v < 1 || v > 29 || v != static_cast<int>(v)) return false;
    out = static_cast<int>(v);
    return true;
}

// Returns 0 to run, 1 for --help, 2 for a usage error.
int ParseArgs(int argc, char** argv, Options& o) {
    // Arguments are taken in order: a repeated option overwrites the earlier value, except
    // --dummy, which adds a port each time.
    SimConfig& c = o.config;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") return 1;
        // Options without a value must be matched before the next argument is consumed below.
        if (a == "--down") {
            c.ride.direction = -1;
            continue;
        }
        if (a == "--no-answer") {
            c.faults.noAnswer = true;
            continue;
        }
        // Everything past here takes a value. A last argument without one stops here whether or
        // not its name is known, hence the wording of the message.
        if (i + 1 >= argc) {
            std::fprintf(stderr, "tarvo-collector-sim: %s needs a value or is unknown\n", a.c_str());
            return 2;
        }
        // The next argument is taken whatever it looks like, so negative numbers work, and "--dir
        // --down" names a directory "--down".
        const char* v = argv[++i];
        double d = 0;
        // Tried for every value, but only the numeric options further down look at the result; a
        // path or scenario name may fail here without harm.
        const bool num = ParseNumber(v, d);
        // Hands ok back after reporting a failure, so one condition can both test and print.
        auto need = [&](bool ok) {
            if (!ok) std::fprintf(stderr, "tarvo-collector-sim: bad value for %s: %s\n", a.c_str(), v);
            return ok;
        };
        if (a == "--dir")
            o.dir = v;
        else if (a == "--log")
            o.logPath = v;
        else if (a == "--answer")
            c.answer = Unescape(v);
        else if (a == "--port") {
            if (!need(ParsePort(v, o.port))) return 2;
        } else if (a == "--dummy") {
            int p = 0;
            if (!need(ParsePort(v, p))) return 2;
            o.dummies.push_back(p);
        } else if (a == "--scenario") {
            const std::string s = v;
            if (s == "rest")
                c.scenario = ScenarioKind::Rest;
            else if (s == "ride")
                c.scenario = ScenarioKind::Ride;
            else if (s == "fall")
                c.scenario = ScenarioKind::Fall;
            else if (s == "sine")
                c.scenario = ScenarioKind::Sine;
            else {
                need(false);
                return 2;
            }
        } else {
            // Unknown names also arrive here: "--foo abc" is reported as a bad value, while "--foo
            // 3" gets through to the unknown option message.
            if (!need(num)) return 2;
            // The rest times go to both ride and fall, and --counts-per-g to all three axes, so
            // these options may stand before or after --scenario.
            if (a == "--duration")
                o.duration = d;
            else if (a == "--rate") {
                if (!need(d >= 1.0 && d <= 1e6)) return 2;
                o.rate = d;
            } else if (a == "--speed")
                c.ride.speed = d;
            else if (a == "--accel")
                c.ride.acceleration = d;
            else if (a == "--jerk")
                c.ride.jerk = d;
            else if (a == "--distance")
                c.ride.distance = d;
            else if (a == "--rest-before")
                c.ride.restBefore = c.fall.restBefore = d;
            else if (a == "--rest-after")
                c.ride.restAfter = c.fall.restAfter = d;
            else if (a == "--fall-time")
                c.fall.fallSeconds = d;
            else if (a == "--brake-decel")
                c.fall.deceleration = d;
            else if (a == "--sine-amp")
                c.sine.amplitude = d;
            else if (a == "--sine-freq")
                c.sine.frequency = d;
            else if (a == "--rest-z")
                c.counts.restZ = d;
            else if (a == "--rest-x")
                c.counts.restX = d;
            else if (a == "--rest-y")
                c.counts.restY = d;
            else if (a == "--counts-per-g")
                c.counts.countsPerGZ = c.counts.countsPerGX = c.counts.countsPerGY = d;
            else if (a == "--noise")
                c.counts.noise = d;
            else if (a == "--seed")
                c.counts.seed = static_cast<std::uint64_t>(d);
            else if (a == "--upper-every")
                c.faults.upperCaseEvery = static_cast<int>(d);
            else if (a == "--damage-every")
                c.faults.damageEvery = static_cast<int>(d);
            else if (a == "--zero-every")
                c.faults.zeroByteEvery = static_cast<int>(d);
            else if (a == "--cut-every")
                c.faults.cutEvery = static_cast<int>(d);
            else if (a == "--stall-at")
                c.faults.stallAt = d;
            else if (a == "--stall-for")
                c.faults.stallSeconds = d;
            else if (a == "--vanish-at")
                c.faults.vanishAt = d;
            else {
                std::fprintf(stderr, "tarvo-collector-sim: unknown option %s\n", a.c_str());
                return 2;
            }
        }
    }
    // Checked after the loop because --dir may stand anywhere among the arguments.
    if (o.dir.empty()) {
        std::fprintf(stderr, "tarvo-collector-sim: --dir is required\n");
        return 2;
    }
    return 0;
}

// For example, "/tmp/ports" and 3 give "/tmp/ports/COM3".
std::string PortPath(const std::string& dir, int n) {
    return dir + "/COM" + std::to_string(n);
}

// The monotonic clock keeps --duration right when the wall clock is set; its start is arbitrary,
// so only differences mean anything.
double Seconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    const int parsed = ParseArgs(argc, argv, o);
    // Requested help goes to stdout with status 0, a usage error to stderr with status 2; status 1
    // is left for failures while setting up.
    if (parsed == 1) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (parsed != 0) {
        std::fputs(kUsage, stderr);
        return 2;
    }

    std::FILE* log = nullptr;
    // Opened before any port is created, so a bad path ends the run before links are made. Append
    // mode keeps the logs of earlier runs.
    if (!o.logPath.empty() && !(log = std::fopen(o.logPath.c_str(), "a"))) {
        std::fprintf(stderr, "tarvo-collector-sim: cannot write the log %s: %s\n", o.logPath.c_str(),
                     std::strerror(errno));
        return 1;
    }

    std::string error;
    PtyCollector collector(o.config);
    collector.SetLog(log);
    collector.SetFrameRate(o.rate);
    // Link runs only after Create has succeeded, and error carries the message of whichever
    // failed.
    if (!collector.Create(error) || !collector.Link(PortPath(o.dir, o.port), error)) {
        std::fprintf(stderr, "tarvo-collector-sim: %s\n", error.c_str());
        return 1;
    }
    std::vector<std::unique_ptr<PtyDummy>> dummies;
    for (int p : o.dummies) {
        auto d = std::make_unique<PtyDummy>();
        // The collector's own port is refused before Create runs, so error holds no message for
        // that case and the text is supplied below.
        if (p == o.port || !d->Create(error) || !d->Link(PortPath(o.dir, p), error)) {
            std::fprintf(stderr, "tarvo-collector-sim: dummy port %d: %s\n", p,
                         p == o.port ? "is the collector's port" : error.c_str());
            collector.Shutdown();
            return 1;
        }
        dummies.push_back(std::move(d));
    }

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // With SIGPIPE ignored, writing to a closed pipe returns an error instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);
    std::printf("collector on %s -> %s\n", PortPath(o.dir, o.port).c_str(), collector.TerminalName().c_str());
    // Flushed at once, since stdout is usually buffered in blocks when it is not a terminal and a
    // waiting script would not see the line.
    std::fflush(stdout);

    // Counted from here, after the setup. -1 marks "no end", which both loops test as end < 0.
    const double end = o.duration >= 0 ? Seconds() + o.duration : -1.0;
    int status = 0;
    while (!g_stop && (end < 0 || Seconds() < end)) {
        if (!collector.Step(5)) {
            std::printf("collector vanished\n");
            std::fflush(stdout);
            // The device stays gone; the dummies go on until the end.
            while (!g_stop && (end < 0 || Seconds() < end)) {
                for (auto& d : dummies) d->Drain();
                // Step is no longer called here, so this 5 ms sleep keeps the loop from spinning.
                // A signal cuts it short and g_stop is tested next.
                struct timespec ts {
                    0, 5000000
                };
                nanosleep(&ts, nullptr);
            }
            // Vanishing is a simulated fault, so it counts as a normal exit.
            status = 0;
            break;
        }
        for (auto& d : dummies) d->Drain();
    }
    // Every way out of the loop passes here. The collector was given the log pointer, so it is
    // shut down before the file is closed.
    collector.Shutdown();
    if (log) std::fclose(log);
    return status;
}
