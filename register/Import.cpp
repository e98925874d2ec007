#include "register/Import.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "analysis/RecordAnalysis.h"
#include "analysis/standard/JsonText.h"
#include "analysis/standard/JsonValue.h"
#include "analysis/standard/Limits.h"
#include "analysis/standard/Sidecar.h"
#include "analysis/standard/StandardAnalysis.h"
#include "document/LifFile.h"
#include "platform/Messages.h"
#include "register/Fingerprint.h"

namespace tarvo::reg {
namespace fs = std::filesystem;
using namespace tarvo::standard;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

bool EndsWithLif(const fs::path& p) {
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".lif";
}

// The files named, folders walked for their .lif files; each in a stable order.
void CollectFiles(const std::vector<std::string>& paths, std::vector<std::string>& files,
                  std::vector<ImportFailure>& failed) {
    for (const std::string& p : paths) {
        std::error_code ec;
        if (!fs::is_directory(p, ec)) {
            files.push_back(p);
            continue;
        }
        std::vector<std::string> found;
        fs::recursive_directory_iterator it(p, fs::directory_options::skip_permission_denied, ec), end;
        if (ec) failed.push_back({p, Text(Msg::RegImportCannotReadFolder, {ec.message()})});
        for (; !ec && it != end; it.increment(ec))
            if (it->is_regular_file(ec) && EndsWithLif(it->path())) found.push_back(it->path().string());
        std::sort(found.begin(), found.end());
        files.insert(files.end(), found.begin(), found.end());
    }
}

std::string AbsolutePath(const std::string& p) {
    std::error_code ec;
    fs::path a = fs::weakly_canonical(fs::absolute(p, ec), ec);
    return ec ? p : a.string();
}

// The test purposes the sidecar gives its records: "records": {"K":
// {"purpose": "..."}}. Read leniently: a missing or damaged sidecar gives none.
std::optional<std::string> SidecarPurpose(const JsonValue& sidecar, int record) {
    const JsonValue& p = sidecar["records"][std::to_string(record)]["purpose"];
    if (!p.IsString() || p.text.empty() || p.text.size() > 64) return std::nullopt;
    return p.text;
}

// Through the side files' guard (a FIFO or a device at the sidecar's name must
// not hang an import), and with bytes that are not UTF-8 replaced, as the
// sidecar's other readers do: an old sidecar keeps its purposes.
JsonValue ReadSidecar(const std::string& documentPath) {
    return ReadJsonObject(SidecarPath(documentPath));
}

std::optional<std::string> RunResult(const std::vector<Verdict>& verdicts) {
    std::optional<std::string> out;
    for (const Verdict& v : verdicts) {
        if (v.result == Result::Fail) return std::string("fail");
        if (v.result == Result::Pass)
            out = "pass";
        else if (!out)
            out = ResultName(Result::NotApplicable);
    }
    return out;
}

}  // namespace

const std::vector<std::string>& InspectionKinds() {
    static const std::vector<std::string> kinds = {"acceptance", "periodic", "after_repair", "other"};
    return kinds;
}

std::optional<std::string> IsoDate(const std::string& text) {
    int y = 0, m = 0, d = 0;
    char tail = 0;
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' ||
        std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3)
        return std::nullopt;
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 1900 || m < 1 || m > 12 || d < 1 || d > kDays[m - 1]) return std::nullopt;
    if (m == 2 && d == 29 && !(y % 4 == 0 && (y % 100 != 0 || y % 400 == 0))) return std::nullopt;
    return text;
}

std::optional<std::string> RecordDate(const std::string& testDate) {
    // Three runs of digits, whatever separates them (dots, dashes, slashes
    // or the GBK bytes of year, month and day).
    int parts[3] = {0, 0, 0};
    int found = 0;
    std::size_t i = 0;
    while (i < testDate.size() && found < 3) {
        if (testDate[i] < '0' || testDate[i] > '9') {
            ++i;
            continue;
        }
        long v = 0;
        std::size_t digits = 0;
        for (; i < testDate.size() && testDate[i] >= '0' && testDate[i] <= '9' && digits < 5; ++i, ++digits)
            v = v * 10 + (testDate[i] - '0');
        parts[found++] = static_cast<int>(v);
    }
    if (found != 3) return std::nullopt;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", parts[0] % 10000, parts[1] % 100, parts[2] % 100);
    return IsoDate(buf);
}

std::string LiftOfFolder(const std::string& file, const std::vector<std::string>& codes) {
    const fs::path absolute(AbsolutePath(file));
    for (fs::path folder = absolute.parent_path(); !folder.empty(); folder = folder.parent_path()) {
        const std::string name = folder.filename().string();
        if (!name.empty() && std::find(codes.begin(), codes.end(), name) != codes.end()) return name;
        if (folder == folder.root_path()) break;
    }
    return {};
}

namespace {

// What a file's records give the register: one run each, analysed as
// analyse --standard does with the lift's values, or the reason the file
// cannot be taken. With useKnown, a record the register holds already is
// not analysed again.
struct FileAnalysis {
    FileAnalysis(Register& r, const ImportRequest& q, const Limits& l) : reg(r), request(q), limits(l) {}
    Register& reg;
    const ImportRequest& request;
    const Limits& limits;
    const std::string method = MethodText();
    ClassicAnalysis classic;
    std::unique_ptr<CTestData> work = std::make_unique<CTestData>(CTestData::SamplesUnset{});

    std::vector<NewRun> Runs(const LifFileContents& contents, const JsonValue& sidecar,
                             const LiftParameters& params, bool useKnown, std::string& reason) {
        std::vector<NewRun> runs;
        for (int k = 1; k <= contents.recordCount; ++k) {
            const CTestData* stored =
                static_cast<std::size_t>(k - 1) < contents.list.size() ? contents.list[k - 1].get() : nullptr;
            if (!stored) continue;  // an empty slot of the list
            if (!request.records.empty() &&
                std::find(request.records.begin(), request.records.end(), k) == request.records.end())
                continue;
            NewRun run;
            run.record = k;
            run.mode = stored->m_nTestMode;
            run.fingerprint = RecordFingerprint(*stored);
            if (useKnown && reg.HasRun(run.fingerprint).value_or(false)) {
                // Known: only its place is looked at, so it is not analysed again.
                run.known = true;
                runs.push_back(std::move(run));
                continue;
            }
            const std::optional<std::string> recorded = RecordDate(stored->m_strTestDate);
            run.recorded = recorded.value_or("");
            if (request.date) {
                run.date = *request.date;
            } else if (recorded) {
                run.date = *recorded;
            } else {
                reason = Text(Msg::RegImportRecordNoDate, {std::to_string(k)});
                return {};
            }
            run.purpose = request.purpose ? request.purpose : SidecarPurpose(sidecar, k);
            if (!run.purpose && run.mode == 1) run.purpose = "ride";

            // Classic figures of an analysed copy; standard figures of the
            // record as stored, exactly as analyse --standard gives them.
            work->CopyFrom(*stored);
            AnalyseStoredRecord(*work, classic);
            for (int i = 0; i < CTestData::kFigureCount; ++i) {
                RunFigure f;
                f.name = CTestData::kFigureNames[i];
                f.value = static_cast<double>(work->Figure(i));
                f.classic = true;
                run.figures.push_back(std::move(f));
            }
            const StandardResult r = AnalyseStandard(*stored);
            const std::vector<Verdict> verdicts = Judge(r, limits, params, run.purpose.value_or(""));
            for (const auto& [key, figure] : NamedFigures(r)) {
                RunFigure f;
                f.name = key;
                if (figure->applicable && std::isfinite(figure->value))
                    f.value = figure->value;
                else
                    f.reason = figure->reason;
                for (const Verdict& v : verdicts)
                    if (v.figure == key) f.result = ResultName(v.result);
                run.figures.push_back(std::move(f));
            }
            run.kind = KindName(r.kind);
            run.method = method;
            run.result = RunResult(verdicts);
            runs.push_back(std::move(run));
        }
        return runs;
    }
};

LiftParameters ParametersOf(const Lift& lift) {
    LiftParameters params;
    params.ratedSpeed = lift.ratedSpeed;
    params.ratedLoad = lift.ratedLoad;
    params.ruleSet = lift.ruleSet;
    return params;
}

}  // namespace

bool ImportFiles(Register& reg, const ImportRequest& request, ImportReport& report, std::string& error) {
    if (!reg.ReadOnlyReason().empty()) {
        error = reg.ReadOnlyReason();
        return false;
    }
    // The lifts files may go to: the one given, or every registered one.
    std::vector<Lift> lifts;
    if (!request.liftCode.empty()) {
        std::optional<Lift> lift = reg.FindLift(request.liftCode, error);
        if (!lift) return false;
        lifts.push_back(std::move(*lift));
    } else {
        std::optional<std::vector<Lift>> all = reg.Lifts("", error);
        if (!all) return false;
        if (all->empty()) {
            error = Text(Msg::RegNoLiftYet);
            return false;
        }
        lifts = std::move(*all);
    }
    std::vector<std::string> codes;
    for (const Lift& l : lifts) codes.push_back(l.code);

    std::string warning;
    const Limits limits = LoadLimits("", warning);
    if (!warning.empty()) std::fprintf(stderr, "tarvo: %s\n", warning.c_str());
    InspectionFields inspection;
    inspection.kind = request.kind;
    inspection.inspector = request.inspector;
    inspection.notes = request.notes;

    std::vector<std::string> files;
    CollectFiles(request.paths, files, report.failed);
    FileAnalysis analysis{reg, request, limits};
    for (const std::string& file : files) {
        const auto started = Clock::now();
        const std::string code = request.liftCode.empty() ? LiftOfFolder(file, codes) : request.liftCode;
        if (code.empty()) {
            report.failed.push_back({file, Text(Msg::RegImportNoLiftFolder)});
            continue;
        }
        const Lift& lift =
            *std::find_if(lifts.begin(), lifts.end(), [&](const Lift& l) { return l.code == code; });
        LifFileContents contents;
        DocResult read = ReadLifFile(file, contents);
        if (!read.ok || contents.emptyFile) {
            report.failed.push_back({file, read.ok ? Text(Msg::RegImportFileEmpty) : read.message});
            report.analyseSeconds += Seconds(started);
            continue;
        }
        const JsonValue sidecar = ReadSidecar(file);
        const LiftParameters params = ParametersOf(lift);
        std::string reason;
        std::vector<NewRun> runs = analysis.Runs(contents, sidecar, params, true, reason);
        report.analyseSeconds += Seconds(started);
        if (!reason.empty()) {
            report.failed.push_back({file, reason});
            continue;
        }
        auto storing = Clock::now();
        StoreOutcome stored = reg.StoreFile(code, inspection, AbsolutePath(file), runs);
        report.storeSeconds += Seconds(storing);
        if (stored.stale) {
            // A run taken for stored was removed meanwhile: every record is
            // analysed this time.
            const auto again = Clock::now();
            runs = analysis.Runs(contents, sidecar, params, false, reason);
            report.analyseSeconds += Seconds(again);
            storing = Clock::now();
            if (reason.empty())
                stored = reg.StoreFile(code, inspection, AbsolutePath(file), runs);
            else
                stored = StoreOutcome{false, false, reason};
            report.storeSeconds += Seconds(storing);
        }
        if (!stored.ok) {
            report.failed.push_back({file, stored.error});
            continue;
        }
        report.imported += stored.imported;
        report.already += stored.already;
    }
    // The trends' packs of every day the files added to, each made once.
    // Should that fail, the runs stay stored and their trends are read from
    // the points themselves until the next change packs them.
    std::string packing;
    const auto packed = Clock::now();
    reg.PackTrends(packing);
    report.storeSeconds += Seconds(packed);
    return true;
}

}  // namespace tarvo::reg
