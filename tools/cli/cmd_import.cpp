// tarvo-cli import IN.csv --out FILE.lif [--mode ride|fall] [--from S --to S]
//                  [--axes z=-y,x=x,y=z] [--gravity-included yes|no|auto]
// A phone's or a data logger's CSV recording becomes a new record of FILE (a
// new document when FILE does not exist), analysed as a finished run is; the
// source's own rate and jitter go into FILE's sidecar, and what was decided
// about the file is printed as JSON.
#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "analysis/import/Import.h"
#include "analysis/import/SourceNote.h"
#include "analysis/standard/Sidecar.h"
#include "document/SafeFile.h"
#include "document/TarvoDoc.h"
#include "platform/NumberText.h"
#include "tools/cli/AnalysisJson.h"
#include "tools/cli/AppendTarget.h"
#include "tools/cli/CliCommand.h"
#include "tools/cli/Json.h"
#include "view/ImportRecord.h"

namespace tarvo::cli {
namespace {

// Converts a CSV recording into an analysed record at the end of a document, then reports on it as
// JSON. The options are checked first and the whole recording is converted in memory before the
// document is opened or created. The record is then appended and the document saved, and only
// after that does the note about the source go into the sidecar. Problems up to the save end the
// command, while later ones are only reported, since the record is already stored.
const char* kUsage =
    "usage: tarvo-cli import IN.csv --out FILE.lif [--mode ride|fall] [--from S --to S] [--axes "
    "z=-y,x=x,y=z] "
    "[--gravity-included yes|no|auto]";
// The option check and Positionals share this list. An option that takes a value must be in it, or
// its value would be counted as another input file.
const std::vector<std::string> kValueOptions = {"--out", "--mode", "--from",
                                                "--to",  "--axes", "--gravity-included"};

// Reports the message and yields the failing exit code. RunImport also calls it without using the
// result, for remarks after which the import goes on.
int Fail(const std::string& message) {
    return Failed("import", message);
}

int Usage(const std::string& message) {
    return UsageError("import", message);
}

// Accepts a text only if all of it is one finite number. "1.5s" is refused because parsing stops
// before the s, an empty text because nothing parses, and "inf" by the finiteness test. A negative
// time such as "-2" passes. std::from_chars ignores the locale, so the decimal sign is a point,
// and it takes no leading space or plus sign.
std::optional<double> Seconds(const std::string& text) {
    double v = 0.0;
    const char* b = text.data();
    const char* e = b + text.size();
    const auto [p, ec] = std::from_chars(b, e, v);
    if (ec != std::errc() || p != e || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Adds its members to an object the caller has already opened and leaves that object open. The
// keys ending in _basis say what the decision beside them rests on.
void WriteDecisions(JsonWriter& json, const import::ImportReport& r) {
    json.Key("unit").String(r.unit);
    json.Key("unit_basis").String(r.unitBasis);
    json.Key("gravity_included").Bool(r.gravityIncluded);
    json.Key("gravity_basis").String(r.gravityBasis);
    json.Key("rest_level").Double(r.restMagnitude);
    json.Key("axes").String(import::AxesText(r.axes));
    json.Key("axes_basis").String(r.axesBasis);
    json.Key("layout").String(r.sparse ? "sparse" : "rows");
    // A tab is spelled out as a word, and any other separator is shown as the character itself.
    json.Key("separator").String(r.separator == '\t' ? "tab" : std::string(1, r.separator));
    json.Key("decimal_comma").Bool(r.decimalComma);
    json.Key("time_unit").String(r.timeUnit);
    json.Key("source_rate_hz").Double(r.sourceRate);
    json.Key("jitter_ms").Double(r.jitterMs);
    json.Key("recording_s").BeginArray().Double(r.sourceFrom).Double(r.sourceTo).EndArray();
    json.Key("span_s").BeginArray().Double(r.from).Double(r.to).EndArray();
    // Each gap is a pair of start and end. A recording without gaps gives an empty array, so the
    // key is present either way.
    json.Key("gaps_s").BeginArray();
    for (const import::Gap& g : r.gaps) json.BeginArray().Double(g.from).Double(g.to).EndArray();
    json.EndArray();
    json.Key("clipped").BeginObject();
    // The clip counts are held in the order z, x, y, the same order the notes in RunImport rely
    // on.
    json.Key("z").Int(r.clipped[0]);
    json.Key("x").Int(r.clipped[1]);
    json.Key("y").Int(r.clipped[2]);
    json.EndObject();
}

int RunImport(const Args& args) {
    if (!OnlyKnownOptions("import", args, kValueOptions)) return kExitUsage;
    const Args files = Positionals(args, kValueOptions);
    const std::string out = OptionValue(args, "--out");
    if (files.size() != 1 || out.empty()) return Usage(kUsage);

    import::ImportOptions options;
    const std::string mode = OptionValue(args, "--mode", "ride");
    if (mode == "ride")
        options.mode = 1;
    else if (mode == "fall")
        options.mode = 2;
    else
        return Usage("--mode is ride or fall");
    for (const char* name : {"--from", "--to"}) {
        // An option that is absent leaves its limit unset, whereas one given with an empty value
        // goes on to Seconds and is refused.
        if (!HasFlag(args, name)) continue;
        const std::optional<double> s = Seconds(OptionValue(args, name));
        if (!s) return Usage(std::string(name) + " takes a time in seconds of the recording's own clock");
        (std::strcmp(name, "--from") == 0 ? options.from : options.to) = *s;
    }
    // The order matters only when both limits are given. Equal times are refused too: --from 3
    // --to 3 would leave no span.
    if (options.from && options.to && !(*options.from < *options.to))
        return Usage("--from must come before --to");
    if (HasFlag(args, "--axes")) {
        std::string error;
        // The axes are created in place and filled by the parser. If parsing fails the command
        // ends here, so a half-filled mapping is not used.
        if (!import::ParseAxes(OptionValue(args, "--axes"), options.axes.emplace(), error))
            return Usage(error);
    }
    // With auto no branch assigns anything, and the field keeps the value ImportOptions starts
    // with.
    const std::string gravity = OptionValue(args, "--gravity-included", "auto");
    if (gravity == "yes")
        options.gravity = import::Gravity::Included;
    else if (gravity == "no")
        options.gravity = import::Gravity::Removed;
    else if (gravity != "auto")
        return Usage("--gravity-included is yes, no or auto");

    // Appending the record to the recording itself would replace it.
    if (SameFile(files[0], out)) return OutputRefused("import", kOutputIsInput, out);

    // The recording first: a bad file leaves the document untouched.
    std::string text, error;
    if (!import::ReadTextFile(files[0], text, error)) return Fail(error);
    const import::ImportResult imported = import::ImportCsvText(text, options);
    text.clear();
    if (!imported.ok) return Fail(files[0] + ": " + imported.error + "; nothing was imported");
    const import::ImportReport& rep = imported.report;

    std::string readerNote;
    bool created = false;
    auto doc = DocumentToAppendTo(out, readerNote, created, error);
    if (!doc) return Fail(error);
    // A remark from opening the document is passed on, but it does not stop the import.
    if (!readerNote.empty()) Fail(readerNote);

    Phases phases;
    // Zero means that the record could not be added. Any other value is the record's number, which
    // goes into the JSON below. Nothing has been saved at this point, so the file on disk is
    // unchanged.
    const int number = AppendImport(*doc, imported, options.mode, &phases);
    if (number == 0) return Fail("out of memory; " + out + " is left as it was");
    doc->ClearWorkSamples();
    DocResult saved = doc->OnSaveDocument(out);
    if (!saved.ok) return Fail(out + ": " + saved.message);
    // The record just appended is the last in the list. This is a reference into the document, so
    // the list must stay as it is until the JSON has been written.
    const CTestData& stored = *doc->m_recordList.back();
    const import::SourceNote note = NoteFor(rep, *doc, files[0]);
    std::string noteError;
    const std::string sidecar = standard::SidecarPath(out);
    // The record is saved either way; without the note its figures are
    // given as for the collector's own rate.
    if (!import::WriteSourceNote(sidecar, note, noteError)) Fail(noteError);

    // These notes come after the save, so they speak only of a record that was stored. Times have
    // three decimals: a gap from 1.25 to 1.5 reads 1.250 s to 1.500 s.
    for (const import::Gap& g : rep.gaps) {
        Fail("note: no samples from " + FixedText(g.from, 3) + " s to " + FixedText(g.to, 3) +
             " s; bridged by a straight line");
    }
    const char* axes[3] = {"z", "x", "y"};
    for (int i = 0; i < 3; ++i)
        if (rep.clipped[i] > 0)
            Fail("note: " + std::to_string(rep.clipped[i]) + " samples of " + axes[i] +
                 " lay beyond the collector's range and were clipped");

    JsonWriter json;
    json.BeginObject();
    json.Key("file").String(out);
    json.Key("source").String(files[0]);
    WriteDecisions(json, rep);
    // Like WriteDecisions, this adds to the object opened above, so the keys of the two must not
    // clash.
    WriteAnalysisMembers(json, number, phases, stored);
    json.EndObject();
    std::printf("%s\n", json.str().c_str());
    return kExitOk;
}

const Registrar kImport{
    {"import",
     "import IN.csv --out FILE.lif [--mode ride|fall] [--from S --to S] [--axes z=-y,x=x,y=z] "
     "[--gravity-included yes|no|auto]   a phone's or logger's CSV recording as a new record",
     RunImport}};

}  // namespace
}  // namespace tarvo::cli
