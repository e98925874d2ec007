// tarvo-cli record --port N --mode ride|fall|metering --out FILE.lif
//                  [--max-seconds S]
// Records one run from the collector exactly as the window's start button
// does (the preparation first, then the run), appends it to FILE (a new
// document when FILE does not exist), saves FILE and prints the figures.
// Ctrl+C is the key press that cancels a run; --max-seconds presses it after
// S seconds.
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "acquisition/AcquisitionSession.h"
#include "acquisition/RecordRun.h"
#include "analysis/Numeric.h"
#include "document/LifFile.h"
#include "document/SafeFile.h"
#include "document/TarvoDoc.h"
#include "document/TestMode.h"
#include "platform/Clock.h"
#include "platform/ControlIds.h"
#include "platform/HeadlessForm.h"
#include "platform/NumberText.h"
#include "tools/cli/AnalysisJson.h"
#include "tools/cli/AppendTarget.h"
#include "tools/cli/CliCommand.h"
#include "tools/cli/CliLanguage.h"
#include "tools/cli/Json.h"
#include "view/TarvoView.h"

namespace tarvo::cli {
namespace {

volatile std::sig_atomic_t g_interrupted = 0;
void OnInterrupt(int) {
    g_interrupted = 1;
}

// The form of a run nobody watches. The graph has the size of the window's,
// so that metering sweeps end where they would on screen. Ctrl+C or the
// time limit count as one key press; it stays pending until the run itself
// has taken it, so a press during the preparation also ends the run.
class RecordForm : public HeadlessForm {
public:
    RecordForm(CTarvoView*& view, IClock& clock, double maxSeconds)
        : m_view(view), m_clock(clock), m_maxSeconds(maxSeconds), m_tStart(clock.Ticks()) {
        // The graph frame 1059; the graph itself starts 8 pixels lower.
        SetControlRect(ids::kGraphFrame, Rect{170, 6, 551 + 170, 6 + 398});
    }

    bool TakeKeyPress(int& key) override {
        if (!m_pressed && (g_interrupted || TimeIsUp())) m_pressed = true;
        if (!m_pressed) return false;
        const bool running = m_view && m_view->LastRun() && m_view->LastRun()->IsActive();
        if (running) m_pressed = false;  // the run has it; the preparation only sees it
        key = ' ';
        return true;
    }

private:
    bool TimeIsUp() const {
        if (m_maxSeconds <= 0) return false;
        return static_cast<double>(m_clock.Ticks() - m_tStart) / static_cast<double>(m_clock.Frequency()) >=
               m_maxSeconds;
    }

    CTarvoView*& m_view;
    IClock& m_clock;
    double m_maxSeconds;
    std::int64_t m_tStart;
    bool m_pressed = false;
};

int Fail(const std::string& message) {
    return Failed("record", message);
}

// An advisory lock on the document for the run: on the file when it exists,
// else on its folder (where the new file will be made).
class RecordLock {
public:
    RecordLock() = default;
    RecordLock(const RecordLock&) = delete;
    RecordLock& operator=(const RecordLock&) = delete;
    ~RecordLock() {
        if (m_fd >= 0) ::close(m_fd);
    }
    int Take(const std::string& path) {
        m_fd = OpenRegularFile(path, O_RDONLY);
        if (m_fd < 0 && errno == ENOENT) {
            const std::size_t slash = path.rfind('/');
            const std::string dir =
                slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
            m_fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        }
        if (m_fd < 0) return errno;
        if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) return errno;
        return 0;
    }

private:
    int m_fd = -1;
};

// When the document cannot be saved after all, the run is not lost: the
// whole document goes into a recovery file beside it, else into the home
// folder. Returns where, or empty.
std::string KeepRecovery(CTarvoDoc& doc, const std::string& out) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    const std::size_t slash = out.rfind('/');
    const std::string base = slash == std::string::npos ? out : out.substr(slash + 1);
    std::vector<std::string> places = {out + ".recovered-" + stamp + ".lif"};
    if (const char* home = std::getenv("HOME"); home && *home)
        places.push_back(std::string(home) + "/" + base + ".recovered-" + stamp + ".lif");
    for (const std::string& place : places) {
        struct stat st {};
        if (::lstat(place.c_str(), &st) == 0) continue;  // never over another file
        if (doc.OnSaveDocument(place).ok) return place;
    }
    return {};
}

int Usage(const std::string& message) {
    return UsageError("record", message);
}

std::optional<int> ParseMode(const std::string& text) {
    if (text == "ride") return kModeRide;
    if (text == "fall") return kModeFall;
    if (text == "metering") return kModeMetering;
    return std::nullopt;
}

const char* EndName(RunEnd end) {
    switch (end) {
        case RunEnd::Running:
            return "running";
        case RunEnd::NotConnected:
            return "not_connected";
        case RunEnd::Finished:
            return "finished";
        case RunEnd::Cancelled:
            return "cancelled";
        case RunEnd::TimeLimit:
            return "time_limit";
        case RunEnd::NoFrames:
            return "no_frames";
        case RunEnd::DeviceLost:
            return "device_lost";
    }
    return "unknown";
}

void WriteResult(JsonWriter& json, const std::string& path, int number, const CTarvoView& view,
                 const CTestData& record, const CRecordRun& run, double seconds) {
    json.BeginObject();
    json.Key("file").String(path);
    WriteAnalysisMembers(json, number, view, record);
    const RunStats& s = run.Stats();
    json.Key("run").BeginObject();
    json.Key("end").String(EndName(run.End()));
    json.Key("seconds").Double(seconds);
    json.Key("frames_taken").Int(s.framesTaken);
    json.Key("samples_dropped").Int(s.samplesDropped);
    json.Key("damaged_fields").Int(s.damagedFields);
    json.Key("bytes_received").Int(s.bytesReceived);
    json.Key("unparsed_bytes").Int(s.unparsedBytes);
    json.Key("bytes_left_queued").Int(s.bytesLeftQueued);
    json.Key("trigger_sample").Int(s.triggerSample);
    json.Key("zero_levels")
        .BeginArray()
        .Double(view.m_dZeroZ)
        .Double(view.m_dZeroX)
        .Double(view.m_dZeroY)
        .EndArray();
    json.EndObject();
    json.EndObject();
}

int RunRecord(const Args& args) {
    const char* usage =
        "usage: tarvo-cli record --port N --mode ride|fall|metering --out FILE.lif [--max-seconds S]";
    if (!OnlyKnownOptions("record", args, {"--port", "--mode", "--out", "--max-seconds"})) return kExitUsage;
    if (!Positionals(args, {"--port", "--mode", "--out", "--max-seconds"}).empty()) return Usage(usage);
    const std::string portText = OptionValue(args, "--port");
    const std::string modeText = OptionValue(args, "--mode");
    const std::string out = OptionValue(args, "--out");
    const std::string maxText = OptionValue(args, "--max-seconds");
    if (portText.empty() || modeText.empty() || out.empty()) return Usage(usage);
    char* end = nullptr;
    const long port = std::strtol(portText.c_str(), &end, 10);
    if (*end != '\0' || port < 1 || port > 29) return Usage("--port takes a port number from 1 to 29");
    const std::optional<int> mode = ParseMode(modeText);
    if (!mode) return Usage("--mode is ride, fall or metering");
    double maxSeconds = 0;
    if (!maxText.empty()) {
        maxSeconds = ParseNumber(maxText).value_or(0.0);
        if (!(maxSeconds > 0)) return Usage("--max-seconds takes a number of seconds above 0");
    }

    // Whatever would keep the run from being saved is found out now, not
    // after the run.
    if (int err = CheckOutput(out, {}, AtomicOutput::Links::Follow))
        return Fail(out + ": " + OutputErrorMessage(err, out, "cannot write " + out));
    // One recording into a document at a time: a second one would save the
    // document without the first one's run.
    RecordLock lock;
    if (int err = lock.Take(out)) {
        if (err == EWOULDBLOCK) return Fail(out + ": another recording into this document is running");
        return Fail(out + ": " + OutputErrorMessage(err, out, "cannot write " + out));
    }

    // The record goes into FILE as it is; a file that cannot be read is
    // never replaced by a new document.
    std::string note, error;
    bool created = false;
    auto doc = DocumentToAppendTo(out, note, created, error);
    if (!doc) return Fail(error);
    if (!note.empty()) Fail(note);
    if (created) SayLines("record", doc->m_strSensorFileError);

    SystemClock& clock = SystemClock::Instance();
    CTarvoView* viewPtr = nullptr;
    RecordForm form(viewPtr, clock, maxSeconds);
    auto view = std::make_unique<CTarvoView>(*doc, form);
    viewPtr = view.get();
    view->SetClock(clock);
    view->OnInitialUpdate();
    if (*mode == kModeRide) view->OnTestModeRide();
    if (*mode == kModeFall) view->OnTestModeFall();
    if (*mode == kModeMetering) view->OnTestModeMetering();
    // The empty slot after the last record, as the window shows it before a run.
    view->m_nRecord = doc->m_nRecordCount + 1;
    view->m_nComPort = static_cast<int>(port);

    struct sigaction sa {};
    sa.sa_handler = OnInterrupt;
    sigemptyset(&sa.sa_mask);
    // Every signal that would end the program (a closed terminal, Ctrl+Backslash,
    // a time or CPU limit, a stray kill) ends the run as Ctrl+C does: what
    // was recorded is stored. Faults of the program itself are left alone.
    for (int sig : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
                    SIGIO, SIGPWR, SIGSTKFLT})
        ::sigaction(sig, &sa, nullptr);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) ::sigaction(sig, &sa, nullptr);
    // A write past a file-size limit or into a closed pipe fails with an
    // error the save and the output report, instead of ending the program.
    ::signal(SIGXFSZ, SIG_IGN);
    ::signal(SIGPIPE, SIG_IGN);

    // The port asked for is the one recorded from: a collector on another
    // port may belong to another lift. A collector that answers but sends
    // nothing usable ends the command after the preparation's message
    // instead of in an empty run that waits for its time limit.
    CAcquisitionSession& session = view->m_session;
    session.SetSearchOtherPorts(false);
    session.SetStopWhenPreparationFails(true);

    const std::int64_t t0 = clock.Ticks();
    view->OnStartStop();
    view->RunStartTestToEnd();
    const double seconds = static_cast<double>(clock.Ticks() - t0) / static_cast<double>(clock.Frequency());
    if (session.StoppedAfterPreparation()) {
        Failed("record",
               "the collector on COM" + std::to_string(port) + " sent nothing usable; nothing was recorded");
        return kExitDeviceLost;
    }
    const CRecordRun* run = view->LastRun();
    if (!run || run->End() == RunEnd::NotConnected) {
        Failed("record", "no collector answered on COM" + std::to_string(port) + "; nothing was recorded");
        return kExitDeviceLost;
    }
    if (!run->EndMessage().empty()) form.MessageBox(run->EndMessage(), MsgType::Ok);
    if (!run->Stored()) return Fail("the run could not be stored; " + out + " is left as it was");

    DocResult saved = doc->OnSaveDocument(out);
    if (!saved.ok) {
        Fail(out + ": " + saved.message);
        const std::string kept = KeepRecovery(*doc, out);
        if (kept.empty()) return Fail("the run could not be kept anywhere");
        return Fail("the document with the run is kept in " + kept);
    }

    JsonWriter json;
    const int number = doc->m_nRecordCount;
    WriteResult(json, out, number, *view, *doc->GetRecord(static_cast<int>(doc->m_recordList.size()) - 1),
                *run, seconds);
    std::printf("%s\n", json.str().c_str());
    return run->End() == RunEnd::DeviceLost ? kExitDeviceLost : kExitOk;
}

const Registrar kRecord{
    {"record", "record --port N --mode ride|fall|metering --out FILE.lif [--max-seconds S]", RunRecord}};

}  // namespace
}  // namespace tarvo::cli
