// The analysis of a full ride record (79,999 samples, 100 s at 800 samples/s):
// the whole end-of-run analysis as tarvo-cli analyse runs it, FilterAndIntegrate
// in the ride mode, its FIR step alone (6 filters x 101 taps x 79,898 outputs:
// the arithmetic bound of the analysis), the trend of three axes,
// ComputeMetrics, and the standard method's figures of the same record.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

#include "analysis/Filter.h"
#include "analysis/Fir.h"
#include "analysis/RecordAnalysis.h"
#include "analysis/standard/StandardAnalysis.h"
#include "platform/HeadlessForm.h"
#include "simulation/SyntheticRecord.h"
#include "view/TarvoView.h"

namespace {

using namespace tarvo;

constexpr double kFirMacs = 6.0 * 101 * (kMaxSamples - 101);

struct Fixture {
    Fixture() {
        sim::RideScenario ride;
        ride.speed = 1.75;
        ride.distance = 60.0;
        ride.restBefore = 1.5;
        ride.restAfter = 100.0;         // cut at 79,999 samples
        doc->m_workData.SetDefaults();  // coefficients 1, as a new document has them
        samples = sim::StoreTrace(doc->m_workData, sim::MakeRide(ride), 1);
        view->BuildKernels();
        view->SetScaleFactors(1, 1.0f, 1.0f, 1.0f, 9.81f, 4096, 4096, 4096);
    }
    std::unique_ptr<CTarvoDoc> doc = std::make_unique<CTarvoDoc>();
    HeadlessForm form;
    std::unique_ptr<CTarvoView> view = std::make_unique<CTarvoView>(*doc, form);
    int samples = 0;
};

// Everything tarvo-cli analyse does to a record beyond reading the file:
// kernels, calibration, live speed, metrics, drift, the filters and the final
// metrics, on a reused buffer. The record is restored before each pass (the
// analysis corrects its samples in place); that copy is counted too.
void AnalyseStoredRide(benchmark::State& state) {
    Fixture f;
    if (f.samples != kMaxSamples) state.SkipWithError("the ride record is not full");
    const CTestData& stored = f.doc->m_workData;
    auto work = std::make_unique<CTestData>(stored);
    ClassicAnalysis analysis;
    for (auto _ : state) {
        work->CopyFrom(stored);
        AnalyseStoredRecord(*work, analysis);
        benchmark::DoNotOptimize(work->m_fV95);
    }
    state.counters["V95"] = work->m_fV95;
}
BENCHMARK(AnalyseStoredRide)->Unit(benchmark::kMillisecond);

void FilterAndIntegrate(benchmark::State& state) {
    Fixture f;
    if (f.samples != kMaxSamples) state.SkipWithError("the ride record is not full");
    for (auto _ : state) {
        f.view->m_dBandZ[0] = 0;  // filter from the beginning, as a record change does
        f.view->FilterAndIntegrate(f.doc.get(), f.samples, 1);
        benchmark::DoNotOptimize(f.view->m_fSpeed[f.samples - 101]);
    }
    state.counters["FIR_MAC/s"] = benchmark::Counter(kFirMacs, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(FilterAndIntegrate)->Unit(benchmark::kMillisecond);

template <void (*Fir)(const float*, int, const double*, double*, int, int)>
void FirStep(benchmark::State& state) {
    Fixture f;
    CTarvoView& v = *f.view;
    const CTestData& w = f.doc->m_workData;
    const int last = f.samples - 101;
    for (auto _ : state) {
        Fir(v.m_fFir[0], 101, w.m_dSampleZ.data(), v.m_dLowZ.data(), 1, last);
        Fir(v.m_fFir[0], 101, w.m_dSampleX.data(), v.m_dLowX.data(), 1, last);
        Fir(v.m_fFir[0], 101, w.m_dSampleY.data(), v.m_dLowY.data(), 1, last);
        Fir(v.m_fFir[1], 101, w.m_dSampleZ.data(), v.m_dBandZ.data(), 1, last);
        Fir(v.m_fFir[1], 101, w.m_dSampleX.data(), v.m_dBandX.data(), 1, last);
        Fir(v.m_fFir[1], 101, w.m_dSampleY.data(), v.m_dBandY.data(), 1, last);
        benchmark::ClobberMemory();
    }
    state.counters["FIR_MAC/s"] = benchmark::Counter(kFirMacs, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK_TEMPLATE(FirStep, FirFilter)->Name("FirStep")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(FirStep, FirFilterReference)->Name("FirStepPlainLoop")->Unit(benchmark::kMillisecond);

// The integer trend of the three axes of the filtered ride (the vertical
// axis keeps one sign, the horizontal ones hover around zero).
void Trend(benchmark::State& state) {
    Fixture f;
    CTarvoView& v = *f.view;
    v.m_dBandZ[0] = 0;
    v.FilterAndIntegrate(f.doc.get(), f.samples, 1);
    const int last = f.samples - 101;
    for (auto _ : state) {
        MakeTrend(v.m_dLowZ, v.m_dTrendZ, last);
        MakeTrend(v.m_dLowX, v.m_dTrendX, last);
        MakeTrend(v.m_dLowY, v.m_dTrendY, last);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(Trend)->Unit(benchmark::kMillisecond);

void ComputeMetrics(benchmark::State& state) {
    Fixture f;
    f.view->m_nTestMode = 1;
    f.view->m_dBandZ[0] = 0;
    f.view->FilterAndIntegrate(f.doc.get(), f.samples, 1);
    for (auto _ : state) {
        f.view->ComputeMetrics();  // rewrites and re-sorts the speed magnitudes every time
        benchmark::DoNotOptimize(f.doc->m_workData.m_fV95);
    }
    state.counters["V95"] = f.doc->m_workData.m_fV95;
}
BENCHMARK(ComputeMetrics)->Unit(benchmark::kMillisecond);

// What tarvo-cli analyse --standard adds to the classic pass above: every
// standard figure and curve of the record as stored.
void AnalyseStandardRide(benchmark::State& state) {
    Fixture f;
    if (f.samples != kMaxSamples) state.SkipWithError("the ride record is not full");
    const CTestData& stored = f.doc->m_workData;
    const standard::StandardResult once = standard::AnalyseStandard(stored);
    if (!once.ride.maxJerk.applicable) state.SkipWithError(("no standard figures: " + once.reason).c_str());
    for (auto _ : state) {
        const standard::StandardResult r = standard::AnalyseStandard(stored);
        benchmark::DoNotOptimize(r.ride.maxJerk.value);
    }
}
BENCHMARK(AnalyseStandardRide)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
