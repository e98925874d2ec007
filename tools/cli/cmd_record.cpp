// tarvo-cli record --port N --mode ride|fall|metering --out FILE.lif
//                  [--max-seconds S] [--load T] [--date T] [--start-floor T]
//                  [--target-floor T]
// Records one run from the collector exactly as the window's start button
// does (the preparation first, then the run), appends it to FILE (a new
// document when FILE does not exist), saves FILE and prints the figures.
// Ctrl+C is the key press that cancels a run; --max-seconds presses it after
// S seconds. The record's texts are those of FILE's working record unless an
// option gives them. The command drives the acquisition session itself: no
// form, no drawing.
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
#include "acquisition/MeteringSweep.h"
#include "acquisition/RecordRun.h"
#include "analysis/Kernels.h"
#include "analysis/Numeric.h"
#include "document/Gbk.h"
#include "document/LifFile.h"
#include "document/SafeFile.h"
#include "document/TarvoDoc.h"
#include "document/TestMode.h"
#include "platform/Clock.h"
#include "platform/NumberText.h"
#include "tools/cli/AnalysisJson.h"
#include "tools/cli/AppendTarget.h"
#include "tools/cli/CliCommand.h"
#include "tools/cli/CliLanguage.h"
#include "tools/cli/Json.h"

namespace tarvo::cli {
namespace {

volatile std::sig_atomic_t g_interrupted = 0;
void OnInterrupt(int) {
    g_interrupted = 1;
}

// The front end of a run nobody watches. Metering sweeps run across a graph
// as wide as the window's, so that they end where they would on screen.
// Ctrl+C or the time limit count as one key press; it stays pending until the
// run itself has taken it, so a press during the preparation also ends the
// run.
class RecordFrontEnd final : public CAcquisitionSession::IFrontEnd {
public:
    struct Analysis : FilterKernels, ScaleFactors, Phases, AnalysisCurves {};

    RecordFrontEnd(CTarvoDoc& doc, int mode, const RecordTexts& texts, IClock& clock, double maxSeconds)
        : m_doc(doc),
          m_analysis(std::make_unique<Analysis>()),
          m_nMode(mode),
          m_texts(texts),
          m_clock(clock),
          m_maxSeconds(maxSeconds),
          m_tStart(clock.Ticks()) {
        BuildFilterKernels(*m_analysis);
        // The calibration in force is the document's, with the nominal
        // counts per g until the preparation measures them.
        const CTestData& work = doc.m_workData;
        m_coefficients = {work.m_fCoefZ, work.m_fCoefX, work.m_fCoefY};
        CTestData& w = doc.m_workData;
        w.m_nFullScaleZ = w.m_nFullScaleX = w.m_nFullScaleY = kNominalCountsPerG;
    }

    void SetSession(const CAcquisitionSession& session) { m_pSession = &session; }
    const Phases& PhasesFound() const { return *m_analysis; }
    double ZeroZ() const { return m_dZeroZ; }
    double ZeroX() const { return m_dZeroX; }
    double ZeroY() const { return m_dZeroY; }

    RunWorkspace Workspace() override {
        return RunWorkspace{m_doc,
                            m_doc.m_workData,
                            *m_analysis,
                            *m_analysis,
                            *m_analysis,
                            *m_analysis,
                            m_nViewStart,
                            kSamplePeriod,
                            {kStripWidth, MeteringPxPerPoint(kSamplePeriod)},
                            m_nMode,
                            m_coefficients,
                            {m_dZeroZ, m_dZeroX, m_dZeroY, m_bPrepared},
                            {m_bRecording, m_bContinueRun}};
    }

    bool TakeKeyPress(int& key) override {
        if (!m_pressed && (g_interrupted || TimeIsUp())) m_pressed = true;
        if (!m_pressed) return false;
        const bool running = m_pSession && m_pSession->RunActive();
        if (running) m_pressed = false;  // the run has it; the preparation only sees it
        key = ' ';
        return true;
    }

    // A message the window would show in a box: on standard error, in the
    // command's language, with the core's line breaks.
    void ShowMessage(const std::string& utf8) override {
        std::string text = utf8;
        for (char& c : text)
            if (c == '\r') c = '\n';
        std::fprintf(stderr, "%s\n", text.c_str());
    }

    std::optional<RecordTexts> TextsForRecord() override { return m_texts; }

private:
    bool TimeIsUp() const {
        if (m_maxSeconds <= 0) return false;
        return static_cast<double>(m_clock.Ticks() - m_tStart) / static_cast<double>(m_clock.Frequency()) >=
               m_maxSeconds;
    }

    CTarvoDoc& m_doc;
    std::unique_ptr<Analysis> m_analysis;
    int m_nMode;
    RecordTexts m_texts;
    SensorCoefficients m_coefficients;
    int m_nViewStart = 0;
    // The rest levels before any preparation, as the window starts with them.
    double m_dZeroZ = 4096.0, m_dZeroX = 0.0, m_dZeroY = 0.0;
    bool m_bPrepared = false, m_bRecording = false, m_bContinueRun = false;
    const CAcquisitionSession* m_pSession = nullptr;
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

// The value of an option that was given (possibly empty), or none.
std::optional<std::string> GivenOption(const Args& args, const std::string& name) {
    const std::string absent(1, '\0');
    std::string value = OptionValue(args, name, absent);
    if (value == absent) return std::nullopt;
    return value;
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

void WriteResult(JsonWriter& json, const std::string& path, int number, const RecordFrontEnd& front,
                 const CTestData& record, const CRecordRun& run, double seconds) {
    json.BeginObject();
    json.Key("file").String(path);
    WriteAnalysisMembers(json, number, front.PhasesFound(), record);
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
        .Double(front.ZeroZ())
        .Double(front.ZeroX())
        .Double(front.ZeroY())
        .EndArray();
    json.EndObject();
    json.EndObject();
}

int RunRecord(const Args& args) {
    const char* usage =
        "usage: tarvo-cli record --port N --mode ride|fall|metering --out FILE.lif [--max-seconds S] "
        "[--load TEXT] [--date TEXT] [--start-floor TEXT] [--target-floor TEXT]";
    const std::vector<std::string> valueOptions = {"--port", "--mode", "--out",         "--max-seconds",
                                                   "--load", "--date", "--start-floor", "--target-floor"};
    if (!OnlyKnownOptions("record", args, valueOptions)) return kExitUsage;
    if (!Positionals(args, valueOptions).empty()) return Usage(usage);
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

    // The record's texts: the working record's, each replaced by its option.
    const CTestData& work = doc->m_workData;
    RecordTexts texts{work.m_strTestMass, work.m_strTestDate, work.m_strStartFloor, work.m_strTargetFloor};
    const struct {
        const char* option;
        std::string* text;
    } textOptions[] = {{"--load", &texts.testMass},
                       {"--date", &texts.testDate},
                       {"--start-floor", &texts.startFloor},
                       {"--target-floor", &texts.targetFloor}};
    for (const auto& t : textOptions) {
        const std::optional<std::string> given = GivenOption(args, t.option);
        if (!given) continue;
        std::optional<std::string> gbk = Utf8ToGbk(*given);
        if (!gbk) return Usage(std::string(t.option) + " takes a text in UTF-8 that GBK can hold");
        *t.text = std::move(*gbk);
    }

    SystemClock& clock = SystemClock::Instance();
    RecordFrontEnd front(*doc, *mode, texts, clock, maxSeconds);
    CAcquisitionSession session(front);
    front.SetSession(session);
    session.SetClock(clock);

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
    session.SetSearchOtherPorts(false);
    session.SetStopWhenPreparationFails(true);

    const std::int64_t t0 = clock.Ticks();
    session.StartTest(static_cast<int>(port));
    session.RunToEnd();
    const double seconds = static_cast<double>(clock.Ticks() - t0) / static_cast<double>(clock.Frequency());
    if (session.StoppedAfterPreparation()) {
        Failed("record",
               "the collector on COM" + std::to_string(port) + " sent nothing usable; nothing was recorded");
        return kExitDeviceLost;
    }
    const CRecordRun* run = session.LastRun();
    if (!run || run->End() == RunEnd::NotConnected) {
        Failed("record", "no collector answered on COM" + std::to_string(port) + "; nothing was recorded");
        return kExitDeviceLost;
    }
    if (!run->EndMessage().empty()) front.ShowMessage(run->EndMessage());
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
    WriteResult(json, out, number, front, *doc->GetRecord(static_cast<int>(doc->m_recordList.size()) - 1),
                *run, seconds);
    std::printf("%s\n", json.str().c_str());
    return run->End() == RunEnd::DeviceLost ? kExitDeviceLost : kExitOk;
}

const Registrar kRecord{{"record",
                         "record --port N --mode ride|fall|metering --out FILE.lif [--max-seconds S] "
                         "[--load T] [--date T] [--start-floor T] [--target-floor T]",
                         RunRecord}};

}  // namespace
}  // namespace tarvo::cli
