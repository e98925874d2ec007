// Open and save of a ten-record document (19.2 MB) next to cat and cp of the
// same file, so the figures say how close the archive code comes to plain
// file copying on this machine.
//
// Files go to a temporary directory under the current directory (not /tmp,
// which may live in memory and make fsync free).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "document/LifArchive.h"
#include "document/LifFile.h"
#include "document/TarvoDoc.h"

namespace tarvo {
namespace {

constexpr int kRecords = 10;

struct Files {
    std::string dir;
    std::string source;  // the ten-record document
    std::string target;  // saves and copies go here
    CTestDataList list;

    Files() {
        char tmpl[] = "./tarvo-bench-XXXXXX";
        dir = std::filesystem::absolute(mkdtemp(tmpl)).string();
        source = dir + "/ten.lif";
        target = dir + "/copy.lif";
        for (int r = 0; r < kRecords; ++r) {
            auto rec = std::make_unique<CTestData>();
            rec->SetDefaults();
            for (int i = 1; i < kSampleCapacity; ++i) {
                rec->m_dSampleZ[i] = (i * 7919LL + r) % 4096 - 2048;
                rec->m_dSampleX[i] = (i * 104729LL + r) % 512 - 256;
                rec->m_dSampleY[i] = (i * 1299709LL + r) % 512 - 256;
            }
            rec->m_dSampleZ[0] = rec->m_dSampleX[0] = rec->m_dSampleY[0] = 60000;
            list.push_back(std::move(rec));
        }
        if (!WriteLifFile(source, list, kRecords).ok) std::abort();
    }
    ~Files() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

Files& TheFiles() {
    static Files files;
    return files;
}

void Shell(benchmark::State& state, const std::string& command) {
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError(("failed: " + command).c_str());
    }
    state.SetBytesProcessed(state.iterations() * std::filesystem::file_size(TheFiles().source));
}

void BM_OpenDocument(benchmark::State& state) {
    auto doc = std::make_unique<CTarvoDoc>();
    for (auto _ : state) {
        DocResult r = doc->OnOpenDocument(TheFiles().source);
        if (!r.ok || doc->m_recordList.size() != kRecords) state.SkipWithError("open failed");
    }
    state.SetBytesProcessed(state.iterations() * std::filesystem::file_size(TheFiles().source));
}

void BM_Cat(benchmark::State& state) {
    Shell(state, "cat '" + TheFiles().source + "' > /dev/null");
}

// Save as the program does it: temporary file, fsync, rename.
void BM_SaveDocument(benchmark::State& state) {
    auto doc = std::make_unique<CTarvoDoc>();
    if (!doc->OnOpenDocument(TheFiles().source).ok) state.SkipWithError("open failed");
    for (auto _ : state) {
        if (!doc->OnSaveDocument(TheFiles().target).ok) state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(state.iterations() * std::filesystem::file_size(TheFiles().source));
}

void BM_CpThenSync(benchmark::State& state) {
    const Files& f = TheFiles();
    Shell(state, "cp '" + f.source + "' '" + f.target + "' && sync '" + f.target + "'");
}

// The encoding and writing alone, without the fsync that makes a save safe.
void BM_WriteWithoutFsync(benchmark::State& state) {
    const Files& f = TheFiles();
    for (auto _ : state) {
        int fd = ::open(f.target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        LifOutput out(fd);
        if (fd < 0 || !WriteLif(out, f.list, kRecords)) state.SkipWithError("write failed");
        ::close(fd);
    }
    state.SetBytesProcessed(state.iterations() * std::filesystem::file_size(f.source));
}

void BM_Cp(benchmark::State& state) {
    const Files& f = TheFiles();
    Shell(state, "cp '" + f.source + "' '" + f.target + "'");
}

// The machine may be shared: the minimum of the repetitions is the figure
// least disturbed by other work.
void Configure(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->ComputeStatistics(
            "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

BENCHMARK(BM_OpenDocument)->Apply(Configure);
BENCHMARK(BM_Cat)->Apply(Configure);
BENCHMARK(BM_SaveDocument)->Apply(Configure);
BENCHMARK(BM_CpThenSync)->Apply(Configure);
BENCHMARK(BM_WriteWithoutFsync)->Apply(Configure);
BENCHMARK(BM_Cp)->Apply(Configure);

}  // namespace
}  // namespace tarvo

BENCHMARK_MAIN();
