// tarvo-cli spectrum FILE.lif --record K --axis z|x|y [--from S --to S] [--weighted]:
// the amplitude spectrum of one axis of a stored record over a span of it,
// with its largest peaks, as JSON.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "analysis/spectrum/Spectrum.h"
#include "document/SafeFile.h"
#include "document/TarvoDoc.h"
#include "platform/NumberText.h"
#include "tools/cli/CliCommand.h"
#include "tools/cli/CliLanguage.h"
#include "tools/cli/Json.h"
#include "view/compare/RunCurves.h"
#include "view/compare/StandardCurves.h"

namespace tarvo::cli {
namespace {

constexpr double kSamplePeriod = 0.00125;
constexpr const char* kUsage =
    "usage: tarvo-cli spectrum FILE.lif --record K --axis z|x|y [--from S --to S] [--weighted]";

int Fail(const std::string& message) {
    return Failed("spectrum", message);
}

bool ParseSeconds(const std::string& text, double& out) {
    const std::optional<double> v = ParseNumber(text);
    if (v) out = *v;
    return v.has_value();
}

int Usage(const std::string& message) {
    return UsageError("spectrum", message);
}

int RunSpectrum(const Args& args) {
    const std::vector<std::string> valueOptions = {"--record", "--axis", "--from", "--to"};
    if (!OnlyKnownOptions("spectrum", args, valueOptions, {"--weighted"})) return kExitUsage;
    const Args files = Positionals(args, valueOptions);
    const std::string recordText = OptionValue(args, "--record");
    const std::string axisText = OptionValue(args, "--axis");
    if (files.size() != 1 || recordText.empty() || axisText.empty()) return Usage(kUsage);
    Axis axis;
    if (!ParseAxis(axisText, axis)) return Usage("--axis is z, x or y, not '" + axisText + "'");
    const std::optional<int> parsed = RecordNumber(recordText);
    if (!parsed) return Usage("--record needs a record number (1, 2, ...), not '" + recordText + "'");
    const int number = *parsed;
    const bool weighted = HasFlag(args, "--weighted");
    double from = 0.0, to = 0.0;
    const std::string fromText = OptionValue(args, "--from"), toText = OptionValue(args, "--to");
    if ((HasFlag(args, "--from") && !ParseSeconds(fromText, from)) ||
        (HasFlag(args, "--to") && !ParseSeconds(toText, to)))
        return Usage("--from and --to take seconds from the first sample of the record");

    SetOwnFilesReadOnly(true);  // reading a document makes no files
    auto doc = std::make_unique<CTarvoDoc>();
    const DocResult opened = doc->OnOpenDocument(files[0]);
    if (!opened.ok) return Fail(files[0] + ": " + opened.message);
    const CTestData* record =
        number >= 1 && number <= doc->m_nRecordCount ? doc->GetRecord(number - 1) : nullptr;
    if (!record)
        return Fail("no record " + recordText + " in " + files[0] + " (it holds " +
                    std::to_string(doc->m_nRecordCount) + ")");

    // The span is the standard figures' [B1, B2] where they give it, else
    // the whole record; --from or --to name it instead (a missing end is then
    // the record's own). Weighted, the whole axis is filtered from its first
    // sample, as an instrument does, and the span cut from that.
    const StandardView standard = StandardViewOf(*record);
    const std::vector<double> samples =
        weighted ? WeightedAxis(*record, axis, standard) : AxisAcceleration(*record, axis);
    const int count = static_cast<int>(samples.size());
    const bool chosen = HasFlag(args, "--from") || HasFlag(args, "--to");
    if (!HasFlag(args, "--from")) from = chosen ? 0.0 : standard.from;
    if (!HasFlag(args, "--to")) to = chosen ? count * kSamplePeriod : standard.to;
    const SampleSpan span = SpanOfRecord(count, kSamplePeriod, from, to);
    if (!span.ok) return Fail("record " + recordText + ": " + span.message);

    const Spectrum s = AmplitudeSpectrum(
        samples.data() + span.first, static_cast<std::size_t>(span.last - span.first), 1.0 / kSamplePeriod);
    JsonWriter json;
    json.BeginObject();
    json.Key("axis").String(AxisName(axis));
    json.Key("from_s").Float(static_cast<float>(span.first * kSamplePeriod));
    json.Key("to_s").Float(static_cast<float>(span.last * kSamplePeriod));
    json.Key("sample_rate_hz").Float(static_cast<float>(s.sampleRateHz));
    json.Key("resolution_hz").Float(static_cast<float>(s.resolutionHz));
    json.Key("window").String("hann");
    json.Key("weighted").Bool(weighted);
    json.Key("peaks").BeginArray();
    for (const SpectrumPeak& p : s.peaks)
        json.BeginObject()
            .Key("hz")
            .Float(static_cast<float>(p.hz))
            .Key("amplitude")
            .Float(static_cast<float>(p.amplitude))
            .EndObject();
    json.EndArray();
    json.EndObject();
    std::printf("%s\n", json.str().c_str());
    return 0;
}

const Registrar kSpectrum(
    {"spectrum",
     "spectrum FILE.lif --record K --axis z|x|y [--from S --to S] [--weighted]   "
     "amplitude spectrum of one axis (m/s^2, Hann; Wk/Wd-weighted on request) over [B1, B2] or the "
     "span given, and its five largest peaks (JSON)",
     RunSpectrum});

}  // namespace
}  // namespace tarvo::cli
