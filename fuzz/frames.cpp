// The collector's byte stream through the start-test command: the frame
// parser inside the preparation and the recording run's frame loops (ride,
// fall, metering), with the bytes arriving in arbitrary pieces on a
// simulated clock. After the stream the device vanishes or falls silent.
//
// Input: four control bytes, then the stream.
//   0: bits 0-1 mode (0 ride, 1 fall, else metering); bit 2: not prepared
//      (the preparation reads the stream first); bit 3: silent at the end
//      instead of vanishing; bit 4: a key press at the cycle of byte 2.
//   1: bits 0-5: bytes per millisecond - 1; bits 6-7: cycle length.
//   2: the cycle of the key press (times 16).
//   3: below 250: the stream repeated (k % 8) more times; from 250 on:
//      repeated up to 1 MB (long runs that fill the arrays).
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "acquisition/RecordRun.h"
#include "document/TarvoDoc.h"
#include "platform/Clock.h"
#include "simulation/ScriptedCollector.h"
#include "tests/support/FakeForm.h"
#include "view/TarvoView.h"

namespace {

using namespace tarvo;

void EnterScratchDirectory() {
    char dir[] = "/tmp/tarvo-fuzz-frames-XXXXXX";
    if (!::mkdtemp(dir) || ::chdir(dir) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool entered = (EnterScratchDirectory(), true);
    (void)entered;
    static const int startNice = ::getpriority(PRIO_PROCESS, 0);
    if (size < 4) return 0;
    const int modeBits = data[0] & 3;
    const bool prepared = !(data[0] & 4);
    const bool silentAtEnd = data[0] & 8;
    const bool keyPress = data[0] & 16;
    const std::int64_t cycleUs = 500 * (1 + (data[1] >> 6));
    const std::int64_t keyCycle = 16 * static_cast<std::int64_t>(data[2]);

    SimulatedClock clock;
    sim::ScriptedCollector line(clock);
    line.bytesPerMs = 1 + (data[1] & 63);
    const std::string body(reinterpret_cast<const char*>(data) + 4, size - 4);
    const int repeats = data[3] < 250 ? data[3] % 8 : 1 << 20;
    for (int r = 0; r <= repeats && line.stream.size() < (1u << 20); ++r) line.stream += body;
    // The stream of the run ends with the device gone (or silent); a
    // preparation's stream comes first.
    line.vanishAfterStream = silentAtEnd ? 0 : (prepared ? 1 : 2);
    sim::ScriptedProvider provider(line);

    CTarvoDoc doc;
    test::FakeForm form;
    form.controlRects[1059] = Rect{100, 0, 600, 400};
    if (!doc.OnNewDocument()) std::abort();
    auto view = std::make_unique<CTarvoView>(doc, form);
    view->SetClock(clock);
    view->m_comm.SetProvider(&provider);
    view->OnInitialUpdate();
    view->m_nComPort = 1;
    if (modeBits == 1)
        view->OnTestModeFall();
    else if (modeBits >= 2)
        view->OnTestModeMetering();
    if (prepared) {
        view->m_dZeroZ = 12288;
        view->m_dZeroX = view->m_dZeroY = 2048;
        doc.m_workData.m_nFullScaleZ = doc.m_workData.m_nFullScaleX = doc.m_workData.m_nFullScaleY = 4096;
        view->m_bPrepared = true;
    }

    view->OnStartTest();
    // Every run ends by itself: the stream's own length, then at most the
    // ride's time limit, must see it finished.
    const std::int64_t limitUs =
        static_cast<std::int64_t>(line.stream.size()) * 2000 / line.bytesPerMs + 2 * 200 * 1000000LL;
    for (std::int64_t cycle = 0;; ++cycle) {
        if (keyPress && cycle == keyCycle) form.pendingKeys.push_back(' ');
        if (!view->StartTestCycle()) break;
        // Once the stream is out, time passes quickly: the rest is waiting
        // for a time limit measured in whole seconds.
        const bool idle = line.sent == static_cast<std::int64_t>(line.stream.size()) && line.queue.empty();
        clock.AdvanceUs(idle ? 50000 : cycleUs);
        if (clock.Ticks() > limitUs) std::abort();  // a run that never ends
        if ((cycle & 1023) == 0) form.graph.Clear();
    }

    if (view->IsStartTestBusy()) std::abort();
    if (line.opens != line.closes) std::abort();  // the port is always closed again
    if (line.negativeReads != 0) std::abort();
    if (doc.m_nRecordCount < 0 || doc.m_nRecordCount > 1) std::abort();
    if (doc.m_recordList.empty()) std::abort();
    for (const auto& r : doc.m_recordList) {
        if (!r) continue;
        for (const auto* a : {&r->m_dSampleZ, &r->m_dSampleX, &r->m_dSampleY}) {
            const double n = (*a)[0];
            if (!(n >= 0 && n < kSampleCapacity) || n != static_cast<int>(n)) std::abort();
        }
    }
    // A fall test raises the priority of the process; the fuzzer goes on at
    // the one it was started with.
    ::setpriority(PRIO_PROCESS, 0, startNice);
    if (const CRecordRun* run = view->LastRun()) {
        if (run->End() == RunEnd::Running) std::abort();
        if (run->Stored() != (doc.m_nRecordCount == 1)) std::abort();
    }
    return 0;
}
