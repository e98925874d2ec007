// A record change end to end, as choosing a record on the form does it: load
// the record into the working record, calibrate, filter and integrate, draw
// every curve, fill the result panel, then the repaint that follows. The
// record is a full 79,999-sample ride (100 s at 800 samples/s).
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "platform/HeadlessForm.h"
#include "simulation/SyntheticRecord.h"
#include "view/TarvoView.h"

namespace {

using namespace tarvo;

// Counts what is drawn so the drawing cannot be optimised away, and costs
// nothing else: the figure is the core's own work.
class CountingContext : public DrawContextBase {
public:
    long long calls = 0;
    void MoveTo(int, int) override { ++calls; }
    void LineTo(int, int) override { ++calls; }
    void FillRect(const Rect&, const Brush&) override { ++calls; }
    void Rectangle(const Rect&) override { ++calls; }
    void TextOut(int, int, const std::string&) override { ++calls; }
};

// The headless form drawing into the counter, with the graph frame 1059 where
// the window lays it out (dialog units 113, 4, 254 x 233).
struct BenchForm {
    CountingContext graph;
    HeadlessForm form{&graph};
    BenchForm() { form.SetControlRect(1059, Rect{226, 7, 734, 414}); }
};

sim::MotionTrace LongRide() {
    sim::RideScenario ride;
    ride.speed = 2.5;
    ride.distance = 190.0;
    ride.restBefore = 2.0;
    ride.restAfter = 20.0;  // cut at the capacity below
    return sim::MakeRide(ride);
}

void BM_RecordChangeFullRide(benchmark::State& state) {
    auto doc = std::make_unique<CTarvoDoc>();
    doc->m_workData.SetDefaults();
    BenchForm bench;
    HeadlessForm& form = bench.form;
    auto view = std::make_unique<CTarvoView>(*doc, form);
    view->OnInitialUpdate();

    // Analysed once as a run would have, then stored as record 1.
    const int n = sim::StoreTrace(doc->m_workData, LongRide(), 1);
    if (n != kMaxSamples) {
        state.SkipWithError("the ride is shorter than a full record");
        return;
    }
    view->AnalyseRecordAsRun();
    doc->m_recordList.clear();
    doc->AddRecord();
    doc->m_nRecordCount = 1;
    form.SetControlText(1015, "1");

    for (auto _ : state) {
        view->OnChangeRecord();
        view->OnDraw(bench.graph);
        benchmark::DoNotOptimize(bench.graph.calls);
    }
    state.counters["drawing_calls"] =
        benchmark::Counter(static_cast<double>(bench.graph.calls), benchmark::Counter::kAvgIterations);
    state.counters["max_speed"] = doc->m_workData.m_fMaxSpeed;
}
BENCHMARK(BM_RecordChangeFullRide)->Unit(benchmark::kMillisecond);

// The display's share of it: one paint of the shown full ride (grid, raw,
// speed, acceleration and vibration curves, markers, result panel).
void BM_PaintFullRide(benchmark::State& state) {
    auto doc = std::make_unique<CTarvoDoc>();
    doc->m_workData.SetDefaults();
    BenchForm bench;
    HeadlessForm& form = bench.form;
    auto view = std::make_unique<CTarvoView>(*doc, form);
    view->OnInitialUpdate();
    sim::StoreTrace(doc->m_workData, LongRide(), 1);
    view->AnalyseRecordAsRun();
    doc->m_nRecordCount = 1;
    view->m_nRecord = 1;

    for (auto _ : state) {
        view->OnDraw(bench.graph);
        benchmark::DoNotOptimize(bench.graph.calls);
    }
    state.counters["drawing_calls"] =
        benchmark::Counter(static_cast<double>(bench.graph.calls), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PaintFullRide)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
