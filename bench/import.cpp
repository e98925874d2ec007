// Importing a phone recording: 99 s at 400 samples/s (about 40,000 rows,
// 2.5 MB of text) parsed, resampled to 800 samples/s and turned into counts,
// and the window's preview of a 10-minute recording at 100 samples/s.
#include "analysis/import/Import.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace tarvo {
namespace {

std::string Recording(double seconds, double rate) {
    std::string s = "Time (s),Acceleration x (m/s^2),Acceleration y (m/s^2),Acceleration z (m/s^2)\n";
    char line[128];
    for (int k = 0; k < static_cast<int>(seconds * rate); ++k) {
        const double t = k / rate;
        std::snprintf(line, sizeof line, "%.5f,%.5f,%.5f,%.5f\n", t, 0.05 * std::sin(70 * t),
                      0.04 * std::cos(50 * t), 9.81 + 0.8 * std::sin(0.3 * t));
        s += line;
    }
    return s;
}

void ImportRide(benchmark::State& state) {
    const std::string text = Recording(99.0, 400.0);
    for (auto _ : state) {
        const import::ImportResult r = import::ImportCsvText(text, {});
        if (!r.ok) state.SkipWithError(r.error.c_str());
        benchmark::DoNotOptimize(r.z.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(ImportRide)->Unit(benchmark::kMillisecond);

void PreviewTenMinutes(benchmark::State& state) {
    const std::string text = Recording(600.0, 100.0);
    import::ImportOptions preview;
    preview.previewRate = 50.0;
    for (auto _ : state) {
        const import::ImportResult r = import::ImportCsvText(text, preview);
        if (!r.ok) state.SkipWithError(r.error.c_str());
        benchmark::DoNotOptimize(r.z.data());
    }
}
BENCHMARK(PreviewTenMinutes)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarvo

BENCHMARK_MAIN();
