// The inspection register on SQLite: importing a folder of 200 full-length
// records (where the time goes: reading and analysing against the register),
// and a trend out of a register of 100,000 runs.
//
// Files go to a temporary directory under the current directory (not /tmp,
// which may live in memory and make fsync free).
#include "register/Register.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "document/LifFile.h"
#include "register/Import.h"
#include "register/SqlConnection.h"
#include "simulation/MotionProfile.h"
#include "simulation/SyntheticRecord.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;

struct Scratch {
    std::string dir;
    Scratch() {
        char tmpl[] = "./tarvo-bench-register-XXXXXX";
        dir = fs::absolute(mkdtemp(tmpl)).string();
    }
    ~Scratch() { fs::remove_all(dir); }
};

Scratch& Dir() {
    static Scratch s;
    return s;
}

// 100 documents of a full-length ride and a full-length brake test each
// (79,999 samples per channel), every run different.
const std::string& RecordsFolder() {
    static const std::string folder = [] {
        const std::string f = Dir().dir + "/records";
        fs::create_directories(f);
        for (int d = 0; d < 100; ++d) {
            CTestDataList list;
            auto ride = std::make_unique<CTestData>();
            ride->SetDefaults();
            sim::RideScenario r;
            r.speed = 1.0 + 0.001 * d;
            r.distance = 95.0;
            r.restAfter = 10.0;
            sim::StoreTrace(*ride, sim::MakeRide(r), 1);
            auto brake = std::make_unique<CTestData>();
            brake->SetDefaults();
            sim::FallScenario fall;
            fall.restBefore = 1.0 + 0.01 * d;
            fall.deceleration = 9.81 - 0.02 * d;
            fall.restAfter = 100.0;
            sim::StoreTrace(*brake, sim::MakeFall(fall), 2);
            list.push_back(std::move(ride));
            list.push_back(std::move(brake));
            char name[32];
            std::snprintf(name, sizeof name, "/doc%03d.lif", d);
            WriteLifFile(f + name, list, 2);
        }
        return f;
    }();
    return folder;
}

void BM_ImportFolder200Records(benchmark::State& state) {
    const std::string folder = RecordsFolder();
    int n = 0;
    reg::ImportReport last;
    for (auto _ : state) {
        const std::string db = Dir().dir + "/import" + std::to_string(n++) + ".sqlite";
        std::string error;
        auto r = reg::Register::Open(db, error);
        reg::Lift lift;
        lift.code = "BENCH-1";
        lift.ratedSpeed = 1.0;
        lift.ratedLoad = 1000.0;
        if (!r || !r->AddLift(lift, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        reg::ImportRequest request;
        request.liftCode = lift.code;
        request.paths = {folder};
        last = reg::ImportReport{};
        if (!reg::ImportFiles(*r, request, last, error) || last.imported != 200 || !last.failed.empty()) {
            error = "the import took " + std::to_string(last.imported) + " of 200 records (" +
                    std::to_string(last.already) + " already there, " + std::to_string(last.failed.size()) +
                    " files failed) " + error;
            state.SkipWithError(error.c_str());
            return;
        }
    }
    state.counters["read_analyse_s"] = last.analyseSeconds;
    state.counters["register_s"] = last.storeSeconds;
    state.counters["register_share_pct"] =
        100.0 * last.storeSeconds / (last.analyseSeconds + last.storeSeconds);
}
BENCHMARK(BM_ImportFolder200Records)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

// A register of lifts x runsPerLift runs, each with the 32 figures of a ride
// (18 classic, 14 standard), ten runs a file, on dates out of order, stored
// through StoreFile as an import stores them. Filling one takes minutes, so
// it is kept under the current folder (the build's bench-run) and used again
// by the next run of the bench; its name carries the schema version and
// that of the fill (kFill: raise it when the rows below change), so a stale
// register is never measured. The file is written under another name and
// renamed only when it is complete.
constexpr int kFill = 1;

std::string CachedRegister(const std::string& name, int lifts, int runsPerLift) {
    const std::string folder = "tarvo-bench-register-cache";
    fs::create_directories(folder);
    const std::string path =
        fs::absolute(folder + "/" + name + "-schema" + std::to_string(reg::SchemaVersion()) + "-fill" +
                     std::to_string(kFill) + ".sqlite")
            .string();
    if (fs::exists(path)) return path;
    const std::string partial = path + ".partial";
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(partial + suffix);
    std::string error;
    {
        auto r = reg::Register::Open(partial, error);
        if (!r) return {};
        // Only the durability of the fill is given up (a crash leaves a
        // .partial file that is thrown away): the rows are those of an import.
        r->Connection().Exec("PRAGMA synchronous = OFF");
        for (int l = 0; l < lifts; ++l) {
            reg::Lift lift;
            char code[32];
            std::snprintf(code, sizeof code, "L-%05d", l);
            lift.code = code;
            if (!r->AddLift(lift, error)) return {};
            std::vector<reg::NewRun> runs;
            for (int i = 0; i < runsPerLift; ++i) {
                reg::NewRun run;
                run.record = i % 10 + 1;
                run.fingerprint = std::string(code) + "-" + std::to_string(i);
                run.mode = 1;
                run.purpose = "ride";
                char date[16];
                std::snprintf(date, sizeof date, "%04d-%02d-%02d", 2000 + (i / 10) % 25, 1 + i % 12,
                              1 + i % 28);
                run.date = date;
                run.recorded = date;
                run.kind = "ride";
                run.method = "bench";
                run.result = "pass";
                for (int f = 0; f < 32; ++f) {
                    reg::RunFigure fig;
                    fig.name = f < 18 ? CTestData::kFigureNames[f] : "std_" + std::to_string(f);
                    if (f == 18) fig.name = "v95";
                    fig.value = 1.0 + 0.001 * i + f;
                    fig.classic = f < 18;
                    fig.result = "pass";
                    run.figures.push_back(std::move(fig));
                }
                runs.push_back(std::move(run));
                // Ten records a file, as a long inspection day gives.
                if (runs.size() == 10 || i + 1 == runsPerLift) {
                    char file[64];
                    std::snprintf(file, sizeof file, "/srv/inspections/%s/%06d.lif", code, i / 10);
                    if (!r->StoreFile(code, reg::InspectionFields{}, file, runs).ok) return {};
                    runs.clear();
                }
            }
        }
        if (!r->PackTrends(error)) return {};
    }
    for (const char* suffix : {"-wal", "-shm"}) fs::remove(partial + suffix);
    fs::rename(partial, path);
    return path;
}

// Evicts the file from the system's cache (its pages are clean once the
// register is closed), so that the next open reads from the disk.
void DropFromSystemCache(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

// A trend as the command line answers it: warm (the register open, the
// query asked before), or cold (opened anew for each trend, the file out of
// the system's cache when dropCache is set).
void RunTrend(benchmark::State& state, const std::string& path, const char* code, std::size_t points,
              bool warm, bool dropCache) {
    if (path.empty()) {
        state.SkipWithError("could not fill the register");
        return;
    }
    std::string error;
    std::unique_ptr<reg::Register> open;
    if (warm) open = reg::Register::Open(path, error);
    for (auto _ : state) {
        if (!warm) {
            state.PauseTiming();
            open.reset();
            if (dropCache) DropFromSystemCache(path);
            state.ResumeTiming();
            open = reg::Register::Open(path, error);
        }
        if (!open) {
            state.SkipWithError(error.c_str());
            return;
        }
        auto got = open->Trend(code, "v95", std::nullopt, error);
        if (!got || got->size() != points) {
            state.SkipWithError("wrong trend");
            return;
        }
        benchmark::DoNotOptimize(got);
    }
}

const std::string& ManyLifts() {
    static const std::string path = CachedRegister("trend1000x100", 1000, 100);
    return path;
}
const std::string& OneLift() {
    static const std::string path = CachedRegister("trend1x100000", 1, 100000);
    return path;
}

void BM_TrendOneLiftOf100000Runs(benchmark::State& state) {
    RunTrend(state, ManyLifts(), "L-00500", 100, true, false);
}
BENCHMARK(BM_TrendOneLiftOf100000Runs)->Unit(benchmark::kMillisecond);

void BM_TrendOfALiftWith100000Runs(benchmark::State& state) {
    RunTrend(state, OneLift(), "L-00000", 100000, true, false);
}
BENCHMARK(BM_TrendOfALiftWith100000Runs)->Unit(benchmark::kMillisecond)->Iterations(20);

// Opening the register and the first trend, its pages in the system's cache.
void BM_TrendOfALiftWith100000RunsFreshOpen(benchmark::State& state) {
    RunTrend(state, OneLift(), "L-00000", 100000, false, false);
}
BENCHMARK(BM_TrendOfALiftWith100000RunsFreshOpen)->Unit(benchmark::kMillisecond)->Iterations(10);

// The same from the disk.
void BM_TrendOfALiftWith100000RunsFromDisk(benchmark::State& state) {
    RunTrend(state, OneLift(), "L-00000", 100000, false, true);
}
BENCHMARK(BM_TrendOfALiftWith100000RunsFromDisk)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace tarvo

BENCHMARK_MAIN();
