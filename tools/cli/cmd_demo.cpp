// tarvo-cli demo FILE.lif: a document of simulated runs (a ride, a brake test
// and a metering sine), each analysed as a finished run would be, for
// screenshots, reports and trying the program without a collector.
#include <cstdio>
#include <map>
#include <memory>

#include "document/TarvoDoc.h"
#include "document/TestMode.h"
#include "platform/HeadlessForm.h"
#include "simulation/SyntheticRecord.h"
#include "tools/cli/CliCommand.h"
#include "view/TarvoView.h"

namespace tarvo::cli {
namespace {

// Turns three synthetic motion traces into analysed records of one new document and saves it. A
// single document and a single view serve all the runs, so the scale factors must be set before
// each run, and the working record is filled, analysed and appended in that order. The save comes
// only after the last run, so a run that cannot be added ends the command before anything is
// written.
int Fail(const std::string& message) {
    return Failed("demo", message);
}

// Stores the trace in the working record, analyses it and appends it.
bool AddRun(CTarvoDoc& doc, CTarvoView& view, const sim::MotionTrace& trace, int mode,
            const char* floors[2]) {
    // Every call fills the same working record, so the floors and trace of the run before are
    // overwritten here.
    CTestData& work = doc.m_workData;
    work.m_strStartFloor = floors[0];
    work.m_strTargetFloor = floors[1];
    sim::StoreTrace(work, trace, mode);
    // This works on the trace just stored, and must come before AddRecord or the appended record
    // would lack this run's figures.
    view.AnalyseRecordAsRun();
    // A failed append returns before the count is raised, so m_nRecordCount does not count a run
    // that was not added.
    if (!doc.AddRecord()) return false;
    ++doc.m_nRecordCount;
    return true;
}

int RunDemo(const Args& args) {
    Args files = Positionals(args, {});
    if (!OnlyKnownOptions("demo", args, {}, {"--force"})) return kExitUsage;
    if (files.size() != 1) return UsageError("demo", "usage: tarvo-cli demo FILE.lif [--force]");
    if (!MayReplace("demo", args, files[0])) return kExitFailed;

    auto doc = std::make_unique<CTarvoDoc>();
    doc->m_workData.SetDefaults();
    // The list and its count are emptied together, because AddRun raises the count by one for each
    // record and relies on both starting at zero.
    doc->m_recordList.clear();
    doc->m_nRecordCount = 0;
    HeadlessForm form;
    auto view = std::make_unique<CTarvoView>(*doc, form);
    view->BuildKernels();
    view->SetScaleFactors(kModeRide, 1.0f, 1.0f, 1.0f, 9.81f, kNominalCountsPerG, kNominalCountsPerG,
                          kNominalCountsPerG);

    sim::RideScenario ride;
    ride.speed = 1.75;
    ride.distance = 20.0;
    ride.restBefore = 1.5;
    ride.restAfter = 6.0;
    const char* rideFloors[2] = {"1", "8"};
    sim::FallScenario fall;
    fall.restBefore = 1.0;
    fall.restAfter = 2.5;
    const char* fallFloors[2] = {"8", "7"};
    sim::SineScenario sine;
    sine.amplitude = 4.9;
    sine.frequency = 2.0;
    sine.seconds = 10.0;
    const char* noFloors[2] = {"", ""};

    view->SetScaleFactors(kModeRide, 1.0f, 1.0f, 1.0f, 9.81f, kNominalCountsPerG, kNominalCountsPerG,
                          kNominalCountsPerG);
    bool ok = AddRun(*doc, *view, sim::MakeRide(ride), 1, rideFloors);
    view->SetScaleFactors(kModeFall, 1.0f, 1.0f, 1.0f, 9.81f, kNominalCountsPerG, kNominalCountsPerG,
                          kNominalCountsPerG);
    // Once ok is false the right-hand side is skipped, so no later trace is made or appended after
    // a failed run.
    ok = ok && AddRun(*doc, *view, sim::MakeFall(fall), 2, fallFloors);
    view->SetScaleFactors(kModeMetering, 1.0f, 1.0f, 1.0f, 9.81f, kNominalCountsPerG, kNominalCountsPerG,
                          kNominalCountsPerG);
    ok = ok && AddRun(*doc, *view, sim::MakeSine(sine), 5, noFloors);
    // The one way for ok to become false is AddRecord returning false, which is reported as a lack
    // of memory.
    if (!ok) return Fail("out of memory");

    // The working samples are dropped only now, since each run needed them until its record was
    // appended.
    doc->ClearWorkSamples();
    DocResult saved = doc->OnSaveDocument(files[0]);
    return saved.ok ? 0 : Fail(saved.message);
}

// The handler has internal linkage, so this object is what makes it reachable: its constructor
// receives the command's name, help line and function.
const Registrar kDemo({"demo",
                       "demo FILE.lif [--force]   write a document of simulated ride, fall and metering runs",
                       RunDemo});

}  // namespace
}  // namespace tarvo::cli
