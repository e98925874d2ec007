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
#include "document/LifFile.h"
#include "document/SafeFile.h"
#include "document/TarvoDoc.h"
#include "tools/cli/AnalysisJson.h"
#include "tools/cli/CliCommand.h"
#include "tools/cli/HeadlessForm.h"
#include "tools/cli/Json.h"
#include "view/TarvoView.h"

namespace tarvo::cli {
namespace {

int Fail(const char* command, const std::string& message) {
    return Failed(command, message);
}

// A record number as typed: 1-based, digits only.
std::optional<int> ParseRecordNumber(const std::string& text) {
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::atoi(text.c_str());
}

// One record analysed on a workspace of its own, with the calibration it was
// recorded with. The working record of the document then holds the record's
// samples as corrected by the analysis.
struct Analysis {
    std::unique_ptr<HeadlessForm> form = std::make_unique<HeadlessForm>();
    std::unique_ptr<CTarvoView> view;
};

Analysis AnalyseRecord(CTarvoDoc& doc, const CTestData& record) {
    Analysis a;
    a.view = std::make_unique<CTarvoView>(doc, *a.form);
    a.view->BuildKernels();
    doc.m_pCurRecord = const_cast<CTestData*>(&record);
    doc.LoadCurrentRecord();
    a.view->SetScaleFactorsForRecord(record, record.m_nTestMode);
    a.view->AnalyseRecordAsRun();
    return a;
}

void WriteAnalysis(JsonWriter& json, int number, const CTarvoView& view, const CTestData& work) {
    json.BeginObject();
    WriteAnalysisMembers(json, number, view, work);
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
    const Args files = Positionals(args, {"--record"});
    if (!OnlyKnownOptions("analyse", args, {"--record"})) return kExitUsage;
    if (files.size() != 1) return UsageError("analyse", "usage: tarvo-cli analyse FILE.lif [--record K]");
    const std::string recordText = OptionValue(args, "--record");
    std::optional<int> only;
    if (!recordText.empty() || HasFlag(args, "--record")) {
        only = ParseRecordNumber(recordText);
        if (!only) return UsageError("analyse", "--record needs a record number (1, 2, ...)");
    }

    int rc = 0;
    auto doc = OpenDocument("analyse", files[0], rc);
    if (!doc) return rc;
    if (only && (*only < 1 || *only > doc->m_nRecordCount || !doc->GetRecord(*only - 1)))
        return Fail("analyse", "no record " + recordText + " in " + files[0] + " (it holds " +
                                   std::to_string(doc->m_nRecordCount) + ")");

    JsonWriter json;
    if (!only) json.BeginArray();
    const int first = only ? *only : 1;
    const int last = only ? *only : doc->m_nRecordCount;
    for (int k = first; k <= last; ++k) {
        const CTestData* record = doc->GetRecord(k - 1);
        if (!record) {  // an empty slot of the list
            json.BeginObject().Key("record").Int(k).Key("error").String("missing from the file").EndObject();
            continue;
        }
        Analysis a = AnalyseRecord(*doc, *record);
        WriteAnalysis(json, k, *a.view, doc->m_workData);
    }
    if (!only) json.EndArray();
    std::printf("%s\n", json.str().c_str());
    return 0;
}

// Writes the table: time, raw samples, then the derived curves where the
// display puts them. Acceleration and vibration lag the raw data by half the
// filter length and are shown 50 samples later; the speed is drawn on the raw
// time. In metering the acceleration column is the signal in g at the sample.
bool WriteCsv(std::FILE* out, const CTarvoView& view, const CTestData& work) {
    const int h = view.m_nFirTaps / 2;
    const bool metering = work.m_nTestMode != 1 && work.m_nTestMode != 2;
    const bool ride = work.m_nTestMode == 1;
    const int nz = SampleCount(work.m_dSampleZ[0]);
    const int nx = SampleCount(work.m_dSampleX[0]);
    const int ny = SampleCount(work.m_dSampleY[0]);
    const int derived = BoundedCount(view.m_fAccZ[0]);
    const int speed = BoundedCount(view.m_fSpeed[0]);
    const int rows = std::max({nz, nx, ny});

    bool ok = std::fprintf(out, "time_s,z,x,y,acc_z,speed,vib_z,vib_x,vib_y\n") > 0;
    auto raw = [&](const SampleArray& a, int n, int i) {
        if (i <= n)
            std::fprintf(out, ",%.17g", a[i]);
        else
            std::fputc(',', out);
    };
    auto value = [&](bool present, float v) {
        if (present)
            std::fprintf(out, ",%.9g", static_cast<double>(v));
        else
            std::fputc(',', out);
    };
    for (int i = 1; i <= rows && ok; ++i) {
        std::fprintf(out, "%.5f", i * static_cast<double>(view.m_fDt));
        raw(work.m_dSampleZ, nz, i);
        raw(work.m_dSampleX, nx, i);
        raw(work.m_dSampleY, ny, i);
        if (metering) {
            const int p = 10 * i - 9;
            value(p >= 1 && p <= derived, p >= 1 && p < kSampleCapacity ? view.m_fAccZ[p] : 0.0f);
            ok = std::fprintf(out, ",,,,\n") > 0;
            continue;
        }
        const int j = i - h;
        const bool d = j >= 1 && j <= derived;
        value(d, d ? view.m_fAccZ[j] : 0.0f);
        value(i <= speed, i <= speed ? view.m_fSpeed[i] : 0.0f);
        value(d && ride, d ? view.m_fVibZ[j] : 0.0f);
        value(d && ride, d ? view.m_fVibX[j] : 0.0f);
        value(d && ride, d ? view.m_fVibY[j] : 0.0f);
        ok = std::fputc('\n', out) != EOF;
    }
    return ok && !std::ferror(out);
}

int RunExport(const Args& args) {
    const Args files = Positionals(args, {"--record", "--csv"});
    if (!OnlyKnownOptions("export", args, {"--record", "--csv"})) return kExitUsage;
    const std::string csvPath = OptionValue(args, "--csv");
    const std::optional<int> number = ParseRecordNumber(OptionValue(args, "--record"));
    if (files.size() != 1 || csvPath.empty() || !number)
        return UsageError("export", "usage: tarvo-cli export FILE.lif --record K --csv OUT.csv");
    if (SameFile(csvPath, files[0]))
        return UsageError("export", csvPath + " is the document being read; choose another output file");

    int rc = 0;
    auto doc = OpenDocument("export", files[0], rc);
    if (!doc) return rc;
    const CTestData* record =
        *number >= 1 && *number <= doc->m_nRecordCount ? doc->GetRecord(*number - 1) : nullptr;
    if (!record)
        return Fail("export", "no record " + std::to_string(*number) + " in " + files[0] + " (it holds " +
                                  std::to_string(doc->m_nRecordCount) + ")");
    Analysis a = AnalyseRecord(*doc, *record);

    // Written beside and renamed into place when whole: a cut-off table never
    // passes for a whole one, and a link at the name is replaced, not followed.
    AtomicOutput file;
    if (int err = file.Begin(csvPath))
        return Fail("export", FileErrorMessage(err, csvPath, "cannot write " + csvPath));
    std::FILE* out = ::fdopen(file.Fd(), "w");
    if (!out) return Fail("export", "cannot write " + csvPath + ": " + std::strerror(errno));
    file.Release();
    const bool written = WriteCsv(out, *a.view, doc->m_workData);
    int err = written ? 0 : (errno ? errno : EIO);
    if (std::fflush(out) != 0 && !err) err = errno;
    if (::fsync(::fileno(out)) != 0 && !err) err = errno;
    if (std::fclose(out) != 0 && !err) err = errno;
    if (!err) err = file.Commit();
    if (err) return Fail("export", FileErrorMessage(err, csvPath, "could not write " + csvPath));
    return 0;
}

const Registrar kAnalyse(
    {"analyse",
     "analyse FILE.lif [--record K]   figures of the records as a finished run computes them (JSON)",
     RunAnalyse});
const Registrar kExport(
    {"export", "export FILE.lif --record K --csv OUT.csv   samples and derived curves of a record as CSV",
     RunExport});

}  // namespace
}  // namespace tarvo::cli
