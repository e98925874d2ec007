// tarvo-cli spectrum FILE.lif --record K --axis z|x|y [--from S --to S] [--weighted]:
// the amplitude spectrum of one axis of a stored record over a span of it,
// with its largest peaks, as JSON.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "analysis/spectrum/Spectrum.h"
#include "document/TarvoDoc.h"
#include "tools/cli/CliCommand.h"
#include "tools/cli/Json.h"
#include "view/compare/RunCurves.h"

namespace tarvo::cli {
namespace {

constexpr double kSamplePeriod = 0.00125;
constexpr const char* kUsage =
    "usage: tarvo-cli spectrum FILE.lif --record K --axis z|x|y [--from S --to S] [--weighted]";

int Fail(const std::string& message) {
    std::fprintf(stderr, "tarvo-cli spectrum: %s\n", message.c_str());
    return 1;
}

bool ParseSeconds(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return *end == '\0';
}

int RunSpectrum(const Args& args) {
    const Args files = Positionals(args, {"--record", "--axis", "--from", "--to"});
    const std::string recordText = OptionValue(args, "--record");
    const std::string axisText = OptionValue(args, "--axis");
    if (files.size() != 1 || recordText.empty() || axisText.empty()) return Fail(kUsage);
    Axis axis;
    if (!ParseAxis(axisText, axis)) return Fail("--axis is z, x or y, not '" + axisText + "'");
    if (recordText.find_first_not_of("0123456789") != std::string::npos || recordText.size() > 9)
        return Fail("--record needs a record number (1, 2, ...), not '" + recordText + "'");
    const int number = std::atoi(recordText.c_str());
    if (HasFlag(args, "--weighted"))
        return Fail("a weighted spectrum needs the frequency weightings of the standard figures, "
                    "which this build does not have yet; leave out --weighted for the unweighted spectrum");

    auto doc = std::make_unique<CTarvoDoc>();
    const DocResult opened = doc->OnOpenDocument(files[0]);
    if (!opened.ok) return Fail(files[0] + ": " + opened.message);
    const CTestData* record =
        number >= 1 && number <= doc->m_nRecordCount ? doc->GetRecord(number - 1) : nullptr;
    if (!record)
        return Fail("no record " + recordText + " in " + files[0] + " (it holds " +
                    std::to_string(doc->m_nRecordCount) + ")");

    const std::vector<double> samples = AxisAcceleration(*record, axis);
    const int count = static_cast<int>(samples.size());
    double from = 0.0, to = count * kSamplePeriod;
    const std::string fromText = OptionValue(args, "--from"), toText = OptionValue(args, "--to");
    if ((HasFlag(args, "--from") && !ParseSeconds(fromText, from)) ||
        (HasFlag(args, "--to") && !ParseSeconds(toText, to)))
        return Fail("--from and --to take seconds from the first sample of the record");
    const SampleSpan span = SpanOfRecord(count, kSamplePeriod, from, to);
    if (!span.ok) return Fail("record " + recordText + ": " + span.message);

    const Spectrum s = AmplitudeSpectrum(samples.data() + span.first,
                                         static_cast<std::size_t>(span.last - span.first), 1.0 / kSamplePeriod);
    JsonWriter json;
    json.BeginObject();
    json.Key("axis").String(AxisName(axis));
    json.Key("from_s").Float(static_cast<float>(span.first * kSamplePeriod));
    json.Key("to_s").Float(static_cast<float>(span.last * kSamplePeriod));
    json.Key("sample_rate_hz").Float(static_cast<float>(s.sampleRateHz));
    json.Key("resolution_hz").Float(static_cast<float>(s.resolutionHz));
    json.Key("window").String("hann");
    json.Key("weighted").Bool(false);
    json.Key("peaks").BeginArray();
    for (const SpectrumPeak& p : s.peaks)
        json.BeginObject().Key("hz").Float(static_cast<float>(p.hz)).Key("amplitude")
            .Float(static_cast<float>(p.amplitude)).EndObject();
    json.EndArray();
    json.EndObject();
    std::printf("%s\n", json.str().c_str());
    return 0;
}

const Registrar kSpectrum({"spectrum",
                           "spectrum FILE.lif --record K --axis z|x|y [--from S --to S] [--weighted]   "
                           "amplitude spectrum of one axis (m/s^2, Hann) and its five largest peaks (JSON)",
                           RunSpectrum});

}  // namespace
}  // namespace tarvo::cli
