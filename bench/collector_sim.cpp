// Pacing of the simulated collector on a pty: frames per second over 10 s
// and the largest gap between two bursts the reading side saw.
#include <benchmark/benchmark.h>
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "acquisition/Protocol.h"
#include "platform/PosixSerialDevice.h"
#include "simulation/PtyCollector.h"

namespace {

// Runs a simulated collector on its own thread while the calling thread reads its terminal through
// the serial device class. Between a start and a halt command, a timed loop adds up bytes and
// tracks the longest silence, which become the reported counters.
void BM_SimulatorPacing(benchmark::State& state) {
    const double seconds = static_cast<double>(state.range(0));
    for (auto _ : state) {
        tarvo::sim::PtyCollector sim(tarvo::sim::SimConfig{});
        std::string error;
        if (!sim.Create(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        std::atomic<bool> stop{false};
        // Holds sim and stop by reference, so the join must come before either is destroyed.
        std::thread server([&] {
            while (!stop) sim.Step(5);
        });
        auto port = tarvo::PosixSerialDevice::Open(sim.TerminalName());
        port->Configure(115200);
        port->Write(tarvo::kCmdStart, sizeof tarvo::kCmdStart - 1);

        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        auto last = start;
        double maxGap = 0.0;
        long long bytes = 0;
        char buf[4096];
        bool first = true;
        while (Clock::now() - start < std::chrono::duration<double>(seconds)) {
            // The 20 ms limit lets the loop recheck the clock when nothing arrives.
            pollfd pfd{port->PollFd(), POLLIN, 0};
            ::poll(&pfd, 1, 20);
            const int n = port->Read(buf, sizeof buf);
            // An empty read leaves last alone: bursts at 100 and 150 ms give a 50 ms gap despite
            // polls between them.
            if (n <= 0) continue;
            const auto now = Clock::now();
            // Before the first burst, last is still start, so start-up delay would count as a gap.
            if (!first)
                maxGap = std::max(maxGap, std::chrono::duration<double, std::milli>(now - last).count());
            first = false;
            last = now;
            bytes += n;
        }
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        port->Write(tarvo::kCmdHalt, sizeof tarvo::kCmdHalt - 1);
        stop = true;
        server.join();
        // Derived from bytes, so a partly received frame counts as a fraction.
        state.counters["frames_per_s"] = static_cast<double>(bytes) / tarvo::kFrameLength / elapsed;
        state.counters["max_gap_ms"] = maxGap;
        state.counters["frames"] = static_cast<double>(bytes) / tarvo::kFrameLength;
    }
}
BENCHMARK(BM_SimulatorPacing)->Arg(10)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
