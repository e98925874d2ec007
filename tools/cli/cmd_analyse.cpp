// tarvo-cli analyse FILE.lif [--record K]: the figures of stored records, each
// analysed as a finished recording run would analyse it.
// tarvo-cli export FILE.lif --record K --csv OUT.csv: the samples and derived
// curves of one record as a table.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>

#include "analysis/Numeric.h"
#include "analysis/RecordAnalysis.h"
#include "document/LifFile.h"
#include "document/SafeFile.h"
#include "document/TarvoDoc.h"
#include "document/TestMode.h"
#include "platform/NumberText.h"
#include "tools/cli/AnalysisJson.h"
#include "tools/cli/CliCommand.h"
#include "tools/cli/Json.h"
#include "tools/cli/StandardJson.h"

namespace tarvo::cli {
namespace {

int Fail(const char* command, const std::string& message) {
    return Failed(command, message);
}

// The classic figures of the analysed copy, and the standard figures (when
// asked for) of the record as stored.
void WriteAnalysis(JsonWriter& json, int number, const ClassicAnalysis& a, const CTestData& analysed,
                   const CTestData& stored, const StandardSetup& standard) {
    json.BeginObject();
    WriteAnalysisMembers(json, number, a.phases, analysed);
    if (standard.enabled) WriteStandardMember(json, stored, number, standard);
    json.EndObject();
}

// Reading changes no file: neither the document nor the program's own files
// (the port and sensor files a view or a new document would make).
std::unique_ptr<CTarvoDoc> OpenDocument(const char* command, const std::string& path, int& rc) {
    SetOwnFilesReadOnly(true);
    auto doc = std::make_unique<CTarvoDoc>();
    DocResult opened = doc->OnOpenDocument(path);
    if (!opened.ok) {
        rc = Fail(command, opened.message);
        return nullptr;
    }
    // Said once; the records are then those the list holds.
    if (!doc->m_strRecordCountNote.empty()) Fail(command, path + ": " + doc->m_strRecordCountNote);
    rc = 0;
    return doc;
}

int RunAnalyse(const Args& args) {
    std::vector<std::string> valueOptions = kStandardValueOptions;
    valueOptions.push_back("--record");
    const Args files = Positionals(args, valueOptions);
    if (!OnlyKnownOptions("analyse", args, valueOptions, {"--standard"})) return kExitUsage;
    if (files.size() != 1)
        return UsageError("analyse",
                          "usage: tarvo-cli analyse FILE.lif [--record K] [--standard [--rated-speed V] "
                          "[--rated-load KG] [--rule-set NAME] [--limits FILE] [--test-purpose P]]");
    const std::string recordText = OptionValue(args, "--record");
    std::optional<int> only;
    if (!recordText.empty() || HasFlag(args, "--record")) {
        only = RecordNumber(recordText);
        if (!only) return UsageError("analyse", "--record needs a record number (1, 2, ...)");
    }

    int rc = 0;
    auto doc = OpenDocument("analyse", files[0], rc);
    if (!doc) return rc;
    std::string standardError;
    bool usage = false;
    const std::optional<StandardSetup> standard = ReadStandardSetup(args, files[0], standardError, usage);
    if (!standard) return usage ? UsageError("analyse", standardError) : Fail("analyse", standardError);
    if (only && (*only < 1 || *only > doc->m_nRecordCount || !doc->GetRecord(*only - 1)))
        return Fail("analyse", "no record " + recordText + " in " + files[0] + " (it holds " +
                                   std::to_string(doc->m_nRecordCount) + ")");

    JsonWriter json;
    ClassicAnalysis analysis;
    if (!only) json.BeginArray();
    const int first = only ? *only : 1;
    const int last = only ? *only : doc->m_nRecordCount;
    for (int k = first; k <= last; ++k) {
        const CTestData* record = doc->GetRecord(k - 1);
        if (!record) {  // an empty slot of the list
            json.BeginObject().Key("record").Int(k).Key("error").String("missing from the file").EndObject();
            continue;
        }
        // Each record analysed with the calibration it was recorded with, on
        // a copy: the analysis corrects the samples it works on.
        doc->m_workData.CopyFrom(*record);
        AnalyseStoredRecord(doc->m_workData, analysis);
        WriteAnalysis(json, k, analysis, doc->m_workData, *record, *standard);
    }
    if (!only) json.EndArray();
    if (!SaveStandardSetup(*standard, files[0], standardError)) return Fail("analyse", standardError);
    std::printf("%s\n", json.str().c_str());
    return 0;
}

// Writes the table: time, raw samples, then the derived curves where the
// display puts them. Acceleration and vibration lag the raw data by half the
// filter length and are shown 50 samples later; the speed is drawn on the raw
// time. In metering the acceleration column is the signal in g at the sample.
bool WriteCsv(std::FILE* out, const ClassicAnalysis& a, const CTestData& work,
              const StandardColumns* standard = nullptr) {
    const AnalysisCurves& c = *a.curves;
    const float dt = kSamplePeriod;
    const int h = a.kernels.m_nFirTaps / 2;
    const bool metering = IsMeteringMode(work.m_nTestMode);
    const bool ride = work.m_nTestMode == kModeRide;
    const int nz = SampleCount(work.m_dSampleZ[0]);
    const int nx = SampleCount(work.m_dSampleX[0]);
    const int ny = SampleCount(work.m_dSampleY[0]);
    const int derived = BoundedCount(c.m_fAccZ[0]);
    const int speed = BoundedCount(c.m_fSpeed[0]);
    const int rows = std::max({nz, nx, ny});

    bool ok = std::fprintf(out, "time_s,z,x,y,acc_z,speed,vib_z,vib_x,vib_y%s\n",
                           standard ? StandardColumns::Header() : "") > 0;
    auto extra = [&](int i) {
        if (standard) std::fputs(standard->Row(i).c_str(), out);
    };
    auto raw = [&](const SampleArray& a, int n, int i) {
        if (i <= n)
            std::fputs(("," + GeneralText(a[i], 17)).c_str(), out);
        else
            std::fputc(',', out);
    };
    auto value = [&](bool present, float v) {
        if (present)
            std::fputs(("," + GeneralText(static_cast<double>(v), 9)).c_str(), out);
        else
            std::fputc(',', out);
    };
    for (int i = 1; i <= rows && ok; ++i) {
        std::fputs(FixedText(i * static_cast<double>(dt), 5).c_str(), out);
        raw(work.m_dSampleZ, nz, i);
        raw(work.m_dSampleX, nx, i);
        raw(work.m_dSampleY, ny, i);
        if (metering) {
            const int p = 10 * i - 9;
            value(p >= 1 && p <= derived, p >= 1 && p < kSampleCapacity ? c.m_fAccZ[p] : 0.0f);
            std::fputs(",,,,", out);
            extra(i);
            ok = std::fputc('\n', out) != EOF;
            continue;
        }
        const int j = i - h;
        const bool d = j >= 1 && j <= derived;
        value(d, d ? c.m_fAccZ[j] : 0.0f);
        value(i <= speed, i <= speed ? c.m_fSpeed[i] : 0.0f);
        value(d && ride, d ? c.m_fVibZ[j] : 0.0f);
        value(d && ride, d ? c.m_fVibX[j] : 0.0f);
        value(d && ride, d ? c.m_fVibY[j] : 0.0f);
        extra(i);
        ok = std::fputc('\n', out) != EOF;
    }
    return ok && !std::ferror(out);
}

int RunExport(const Args& args) {
    const Args files = Positionals(args, {"--record", "--csv", "--test-purpose"});
    if (!OnlyKnownOptions("export", args, {"--record", "--csv", "--test-purpose"}, {"--standard"}))
        return kExitUsage;
    const std::string csvPath = OptionValue(args, "--csv");
    const std::optional<int> number = RecordNumber(OptionValue(args, "--record"));
    if (files.size() != 1 || csvPath.empty() || !number)
        return UsageError(
            "export",
            "usage: tarvo-cli export FILE.lif --record K --csv OUT.csv [--standard [--test-purpose P]]");

    if (int err = CheckOutput(csvPath, {files[0]})) return OutputRefused("export", err, csvPath);
    int rc = 0;
    auto doc = OpenDocument("export", files[0], rc);
    if (!doc) return rc;
    const CTestData* record =
        *number >= 1 && *number <= doc->m_nRecordCount ? doc->GetRecord(*number - 1) : nullptr;
    if (!record)
        return Fail("export", "no record " + std::to_string(*number) + " in " + files[0] + " (it holds " +
                                  std::to_string(doc->m_nRecordCount) + ")");
    // A test purpose given here is kept beside the document as analyse and
    // report keep it, once the table is written.
    std::optional<StandardSetup> purposeSetup;
    std::string standardError;
    if (HasFlag(args, "--test-purpose")) {
        bool usage = false;
        purposeSetup = ReadStandardSetup(args, files[0], standardError, usage);
        if (!purposeSetup) return usage ? UsageError("export", standardError) : Fail("export", standardError);
    }
    std::optional<StandardColumns> standard;
    if (HasFlag(args, "--standard")) standard.emplace(*record);  // from the record as stored
    ClassicAnalysis a;
    doc->m_workData.CopyFrom(*record);
    AnalyseStoredRecord(doc->m_workData, a);

    // Written beside and renamed into place when whole: a cut-off table never
    // passes for a whole one, and a link at the name is replaced, not followed.
    AtomicOutput file;
    if (int err = file.Begin(csvPath, {files[0]})) return OutputRefused("export", err, csvPath);
    std::FILE* out = ::fdopen(file.Fd(), "w");
    if (!out) return Fail("export", "cannot write " + csvPath + ": " + std::strerror(errno));
    file.Release();
    const bool written = WriteCsv(out, a, doc->m_workData, standard ? &*standard : nullptr);
    int err = written ? 0 : (errno ? errno : EIO);
    if (std::fflush(out) != 0 && !err) err = errno;
    if (::fsync(::fileno(out)) != 0 && !err) err = errno;
    if (std::fclose(out) != 0 && !err) err = errno;
    if (!err) err = file.Commit();
    if (err) return Fail("export", FileErrorMessage(err, csvPath, "could not write " + csvPath));
    if (purposeSetup && !SaveStandardSetup(*purposeSetup, files[0], standardError))
        return Fail("export", standardError);
    return 0;
}

const Registrar kAnalyse(
    {"analyse",
     "analyse FILE.lif [--record K] [--standard ...]   figures of the records as a finished run computes "
     "them "
     "(JSON); --standard adds the standard figures and verdicts ([--rated-speed V] [--rated-load KG] "
     "[--rule-set NAME] [--limits FILE] [--test-purpose P], kept in FILE.lif.json; P: safety_gear, "
     "machine_brake, acop, buffer, ucmp or none, for record K)",
     RunAnalyse});
const Registrar kExport(
    {"export",
     "export FILE.lif --record K --csv OUT.csv [--standard [--test-purpose P]]   samples and derived curves "
     "of a record as CSV (--standard adds the standard method's curves; --test-purpose keeps the record's "
     "test purpose)",
     RunExport});

}  // namespace
}  // namespace tarvo::cli
