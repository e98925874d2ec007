// A record change end to end, as choosing a record on the form does it: load
// the record into the working record, calibrate, filter and integrate, draw
// every curve, fill the result panel, then the repaint that follows. The
// record is a full 79,999-sample ride (100 s at 800 samples/s).
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "simulation/SyntheticRecord.h"
#include "view/TarvoView.h"

namespace {

using namespace tarvo;

// Counts what is drawn so the drawing cannot be optimised away, and costs
// nothing else: the figure is the core's own work.
class CountingContext : public IDrawContext {
public:
    long long calls = 0;
    void MoveTo(int, int) override { ++calls; }
    void LineTo(int, int) override { ++calls; }
    Pen SelectPen(const Pen& p) override { return std::exchange(m_pen, p); }
    Brush SelectBrush(const Brush& b) override { return std::exchange(m_brush, b); }
    Font SelectFont(const Font& f) override { return std::exchange(m_font, f); }
    void FillRect(const Rect&, const Brush&) override { ++calls; }
    void Rectangle(const Rect&) override { ++calls; }
    Rgb SetBkColor(Rgb c) override { return std::exchange(m_bk, c); }
    Rgb SetTextColor(Rgb c) override { return std::exchange(m_text, c); }
    BkMode SetBkMode(BkMode m) override { return std::exchange(m_mode, m); }
    void TextOut(int, int, const std::string&) override { ++calls; }

private:
    Pen m_pen{};
    Brush m_brush{};
    Font m_font{};
    Rgb m_bk{}, m_text{};
    BkMode m_mode = BkMode::Opaque;
};

class BenchForm : public IFormControls {
public:
    CountingContext graph;
    std::map<int, std::string> texts;

    void SetControlText(int id, const std::string& utf8) override { texts[id] = utf8; }
    std::string GetControlText(int id) const override {
        auto it = texts.find(id);
        return it == texts.end() ? std::string() : it->second;
    }
    void SetSpinRange(int, int, int) override {}
    // Frame 1059 as the window lays it out (dialog units 113, 4, 254 x 233).
    Rect ControlRect(int id) const override { return id == 1059 ? Rect{226, 7, 734, 414} : Rect{}; }
    void InvalidateRect(const Rect&, bool) override {}
    void UpdateWindow() override {}
    MsgAnswer MessageBox(const std::string&, MsgType) override { return MsgAnswer::Ok; }
    IDrawContext* GetGraphContext() override { return &graph; }
    bool TakeKeyPress(int&) override { return false; }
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
    BenchForm form;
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
    form.texts[1015] = "1";

    for (auto _ : state) {
        view->OnChangeRecord();
        view->OnDraw(form.graph);
        benchmark::DoNotOptimize(form.graph.calls);
    }
    state.counters["drawing_calls"] =
        benchmark::Counter(static_cast<double>(form.graph.calls), benchmark::Counter::kAvgIterations);
    state.counters["max_speed"] = doc->m_workData.m_fMaxSpeed;
}
BENCHMARK(BM_RecordChangeFullRide)->Unit(benchmark::kMillisecond);

// The display's share of it: one paint of the shown full ride (grid, raw,
// speed, acceleration and vibration curves, markers, result panel).
void BM_PaintFullRide(benchmark::State& state) {
    auto doc = std::make_unique<CTarvoDoc>();
    doc->m_workData.SetDefaults();
    BenchForm form;
    auto view = std::make_unique<CTarvoView>(*doc, form);
    view->OnInitialUpdate();
    sim::StoreTrace(doc->m_workData, LongRide(), 1);
    view->AnalyseRecordAsRun();
    doc->m_nRecordCount = 1;
    view->m_nRecord = 1;

    for (auto _ : state) {
        view->OnDraw(form.graph);
        benchmark::DoNotOptimize(form.graph.calls);
    }
    state.counters["drawing_calls"] =
        benchmark::Counter(static_cast<double>(form.graph.calls), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PaintFullRide)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
