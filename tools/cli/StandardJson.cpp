/*
 * Carries the standard evaluation through a command in three steps. ReadStandardSetup merges the
 * sidecar's values with the options and writes nothing; WriteStandardMember analyses a record and
 * streams figures and verdicts into the caller's open JSON object; SaveStandardSetup stores the
 * entered values once the work is done. StandardColumns serves the table export separately and
 * needs no setup, only the record.
 */
#include "tools/cli/StandardJson.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "analysis/import/SourceNote.h"
#include "analysis/standard/Sidecar.h"
#include "analysis/standard/StandardAnalysis.h"
#include "platform/NumberText.h"

namespace tarvo::cli {

using namespace tarvo::standard;

// The extern declaration in the header gives this const external linkage; without it the name
// would be local to this file. --standard takes no value and so is not listed, and a command that
// accepts --record adds that itself.
const std::vector<std::string> kStandardValueOptions = {"--rated-speed", "--rated-load", "--rule-set",
                                                        "--limits", "--test-purpose"};

namespace {

// The test is written as !(v > 0) so that a NaN is refused along with zero and negative numbers,
// which v <= 0 would let through.
std::optional<double> PositiveNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    const std::optional<double> v = ParseNumber(text);
    if (!v || !(*v > 0.0)) return std::nullopt;
    return v;
}

// The writer only appends, so the reasons cannot be placed while the figures are being written.
// They are collected first and follow in one not_applicable object, which is written even when
// empty. A figure marked applicable but not finite is also null and listed there.
void Figures(JsonWriter& json, const StandardResult& r) {
    std::vector<std::pair<std::string, const Figure*>> missing;
    for (const auto& [key, f] : NamedFigures(r)) {
        json.Key(key);
        if (f->applicable && std::isfinite(f->value)) {
            json.Double(f->value);
        } else {
            json.Null();
            missing.emplace_back(key, f);
        }
    }
    json.Key("not_applicable").BeginObject();
    for (const auto& [key, f] : missing) json.Key(key).String(f->reason);
    json.EndObject();
}

// Writes n entries in either case, nulls when not valid, so that each position in the array keeps
// its meaning for a reader.
void Times(JsonWriter& json, const double* t, int n, bool valid) {
    json.BeginArray();
    for (int i = 0; i < n; ++i) {
        if (valid)
            json.Double(t[i]);
        else
            json.Null();
    }
    json.EndArray();
}

}  // namespace

std::optional<StandardSetup> ReadStandardSetup(const Args& args, const std::string& documentPath,
                                               std::string& error, bool& usage, int defaultRecord) {
    StandardSetup s;
    // Every refusal below is a command line error except an unusable limits file, which alone
    // clears this. The flag means something only when nullopt is returned.
    usage = true;
    s.enabled = HasFlag(args, "--standard");
    const bool speedGiven = HasFlag(args, "--rated-speed");
    const bool loadGiven = HasFlag(args, "--rated-load");
    const bool ruleGiven = HasFlag(args, "--rule-set");
    const bool purposeGiven = HasFlag(args, "--test-purpose");
    if ((speedGiven || loadGiven || ruleGiven || purposeGiven || HasFlag(args, "--limits")) && !s.enabled) {
        error = "--rated-speed, --rated-load, --rule-set, --limits and --test-purpose go with --standard";
        return std::nullopt;
    }
    // Without --standard no limits or sidecar file is read, and the setup goes back with enabled
    // false, which also makes SaveStandardSetup do nothing.
    if (!s.enabled) return s;
    s.documentPath = documentPath;

    std::string warning;
    const std::string limitsPath = OptionValue(args, "--limits");
    if (!limitsPath.empty()) {
        // Verdicts against limits the user did not choose would be worse
        // than none.
        if (!ReadLimitsFile(limitsPath, s.limits, error)) {
            usage = false;
            return std::nullopt;
        }
    } else {
        s.limits = LoadLimits("", warning);
        if (!warning.empty()) std::fprintf(stderr, "tarvo-cli: %s\n", EscapeControls(warning).c_str());
    }

    const std::string sidecar = SidecarPath(documentPath);
    std::string problem;
    // The sidecar is read before the options are applied, so that they override it. A problem with
    // it is only a warning, and the command carries on with the values returned.
    s.lift = ReadLiftParameters(sidecar, &problem);
    if (!problem.empty()) std::fprintf(stderr, "tarvo-cli: %s\n", EscapeControls(problem).c_str());
    // The presence of the option is tested, not its value: "--rated-speed 0" or an empty value is
    // an error instead of quietly falling back to the sidecar's speed.
    if (speedGiven) {
        s.lift.ratedSpeed = PositiveNumber(OptionValue(args, "--rated-speed"));
        if (!s.lift.ratedSpeed) {
            error = "--rated-speed needs a speed in m/s (e.g. 1.75)";
            return std::nullopt;
        }
    }
    if (loadGiven) {
        s.lift.ratedLoad = PositiveNumber(OptionValue(args, "--rated-load"));
        if (!s.lift.ratedLoad) {
            error = "--rated-load needs a load in kg (e.g. 1000)";
            return std::nullopt;
        }
    }
    if (ruleGiven) {
        const std::string name = OptionValue(args, "--rule-set");
        // Needs the limits loaded above. Only a name given on the command line is checked here;
        // one that came from the sidecar passes through unchecked.
        if (!s.limits.Find(name)) {
            std::string known;
            for (const RuleSet& r : s.limits.ruleSets)
                known += (known.empty() ? " \"" : ", \"") + r.name + "\"";
            error = "no rule set \"" + name + "\" in the limits (" + s.limits.origin + "); known:" + known;
            return std::nullopt;
        }
        s.lift.ruleSet = name;
    }
    if (purposeGiven) {
        const std::string purpose = OptionValue(args, "--test-purpose");
        const std::string recordText = OptionValue(args, "--record");
        int record = defaultRecord;
        // At most nine digits keeps atoi within int, since 999999999 is below 2147483647. Text
        // that fails the test leaves defaultRecord in place, while "0" is converted and then
        // refused below.
        if (!recordText.empty() && recordText.find_first_not_of("0123456789") == std::string::npos &&
            recordText.size() <= 9)
            record = std::atoi(recordText.c_str());
        if (record < 1) {
            error = "--test-purpose goes with --record K (the brake record it was tested for)";
            return std::nullopt;
        }
        // Erasing the entry still counts as a value entered, so the save step also removes the
        // purpose from the sidecar.
        if (purpose == "none") {
            s.lift.purposes.erase(record);
        } else if (IsTestPurpose(purpose)) {
            s.lift.purposes[record] = purpose;
        } else {
            std::string known;
            for (const std::string& p : TestPurposes()) known += " " + p;
            error = "--test-purpose needs one of:" + known + " (or none)";
            return std::nullopt;
        }
    }
    // --limits is left out on purpose of both flags: the path applies to this run and is not
    // stored by SaveStandardSetup.
    s.commonEntered = speedGiven || loadGiven || ruleGiven;
    s.entered = s.commonEntered || purposeGiven;
    return s;
}

// The sidecar comes first and its failure ends the save, so the per-user defaults are never
// updated with values the document did not keep.
bool SaveStandardSetup(const StandardSetup& setup, const std::string& documentPath, std::string& error) {
    if (!setup.enabled || !setup.entered) return true;
    if (!WriteLiftParameters(SidecarPath(documentPath), setup.lift, error, {documentPath})) return false;
    if (!setup.commonEntered) return true;
    // The last values entered are the default for new documents; failing
    // to keep them loses nothing of the document. What each record was
    // tested for belongs to this document only.
    standard::LiftParameters common = setup.lift;
    common.purposes.clear();
    std::string ignored;
    const std::string defaults = UserDefaultsPath();
    if (!defaults.empty() && !WriteLiftParameters(defaults, common, ignored, {documentPath}))
        std::fprintf(stderr, "tarvo-cli: %s\n", EscapeControls(ignored).c_str());
    return true;
}

// Expects an object already open in json and adds one "standard" member to it. The record should
// be the stored one, not a working copy whose samples the classic analysis has corrected.
void WriteStandardMember(JsonWriter& json, const CTestData& record, int number, const StandardSetup& setup) {
    // An imported record is judged by its own instrument's rate.
    const std::optional<import::SourceNote> source =
        setup.documentPath.empty() ? std::nullopt
                                   : import::ReadSourceNote(SidecarPath(setup.documentPath), record);
    const StandardResult r = AnalyseStandard(record, source ? source->rate : 0.0);
    const std::string purpose = setup.lift.PurposeOf(number);
    json.Key("standard").BeginObject();
    json.Key("method").String(MethodText());
    if (source) {
        json.Key("source").BeginObject();
        json.Key("file").String(source->source);
        json.Key("rate_hz").Double(source->rate);
        json.Key("jitter_ms").Double(source->jitterMs);
        json.Key("gaps").Int(source->gaps);
        json.Key("clipped").Int(source->clipped);
        json.EndObject();
    }
    json.Key("kind").String(KindName(r.kind));
    json.Key("reason").String(r.reason);
    json.Key("lift").BeginObject();
    // Keys for lift values are written even when unset, with null, whereas "source" and
    // "limits_note" are left out altogether when there is nothing to say.
    json.Key("rated_speed");
    if (setup.lift.ratedSpeed)
        json.Double(*setup.lift.ratedSpeed);
    else
        json.Null();
    json.Key("rated_load");
    if (setup.lift.ratedLoad)
        json.Double(*setup.lift.ratedLoad);
    else
        json.Null();
    json.Key("rule_set");
    if (!setup.lift.ruleSet.empty())
        json.String(setup.lift.ruleSet);
    else
        json.Null();
    json.Key("limits").String(setup.limits.origin);
    // Why the limits are not the user's own, when they are not.
    if (!setup.limits.note.empty()) json.Key("limits_note").String(setup.limits.note);
    json.EndObject();
    // A record that is neither a ride nor a brake test gets neither object; "kind" and "reason"
    // above then carry the outcome.
    if (r.kind == Kind::Ride) {
        json.Key("ride").BeginObject();
        Figures(json, r);
        json.Key("boundaries_s");
        Times(json, r.ride.boundaries.data(), 4, r.ride.boundariesValid);
        json.EndObject();
    } else if (r.kind == Kind::Brake) {
        const BrakeFigures& b = r.brake;
        json.Key("brake").BeginObject();
        json.Key("motion");
        if (b.motion != BrakeMotion::None)
            json.String(BrakeMotionName(b.motion));
        else
            json.Null();
        json.Key("direction");
        // The sign gives the direction: negative is down, positive is up, and 0 is written as
        // null.
        if (b.direction != 0)
            json.String(b.direction < 0 ? "down" : "up");
        else
            json.Null();
        json.Key("purpose");
        if (!purpose.empty())
            json.String(purpose);
        else
            json.Null();
        Figures(json, r);
        json.Key("instants_s");
        Times(json, b.instants.data(), 3, b.instantsValid);
        json.Key("calibration").BeginObject();
        json.Key("found").Bool(b.calibration.found);
        json.Key("note").String(b.calibration.note);
        // The measured values appear only when a calibration was found; the nominal counts per g
        // follow in either case.
        if (b.calibration.found) {
            json.Key("rest_counts").Double(b.calibration.restCounts);
            json.Key("free_fall_counts").Double(b.calibration.freeFallCounts);
            json.Key("counts_per_g").Double(b.calibration.countsPerG);
            json.Key("free_fall_s").Double(b.calibration.freeFallSeconds);
        }
        json.Key("nominal_counts_per_g").Double(b.calibration.nominalCountsPerG);
        json.EndObject();
        json.EndObject();
    }
    if (const std::string note = VerdictNote(r, purpose); !note.empty())
        json.Key("verdicts_note").String(note);
    json.Key("verdicts").BeginArray();
    for (const Verdict& v : Judge(r, setup.limits, setup.lift, purpose)) {
        json.BeginObject();
        json.Key("figure").String(v.figure);
        json.Key("value");
        if (v.value.applicable)
            json.Double(v.value.value);
        else
            json.Null();
        json.Key("limit").String(v.limit);
        json.Key("rule").String(v.rule);
        json.Key("source").String(v.source);
        json.Key("result").String(ResultName(v.result));
        // The reason accompanies only verdicts that could not be given; a note can accompany any
        // result.
        if (v.result == Result::NotApplicable) json.Key("reason").String(v.reason);
        if (!v.note.empty()) json.Key("note").String(v.note);
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
}

// The analysis runs once here, so that Row, called for every sample, only looks up and formats.
StandardColumns::StandardColumns(const CTestData& record) : m_result(AnalyseStandard(record)) {}

// These seven names must stay in the order of the seven cell calls in Row, or values land under
// the wrong heading.
const char* StandardColumns::Header() {
    return ",std_acc_z,std_jerk,std_speed,std_position,std_vib_z_wk,std_vib_x_wd,std_vib_y_wd";
}

std::string StandardColumns::Row(int sample) const {
    // Sample 1 is index 0. For sample 0 the cast wraps to a huge index, which is why cell tests
    // sample >= 1 before using it.
    const auto k = static_cast<std::size_t>(sample - 1);
    std::string out;
    // The comma is written even when there is no value, so a curve that is missing or shorter than
    // the record leaves an empty cell and later columns do not shift.
    auto cell = [&](const std::vector<double>& curve) {
        out += ',';
        if (sample >= 1 && k < curve.size()) {
            out += GeneralText(curve[k], 9);
        }
    };
    // A named empty vector lets each choice below yield a reference, so no curve is copied for a
    // row.
    static const std::vector<double> kNone;
    const bool ride = m_result.kind == Kind::Ride;
    const bool brake = m_result.kind == Kind::Brake;
    // A ride fills all seven cells and a brake record only acceleration, speed and position,
    // giving the pattern ",a,,v,p,,,". Other kinds give seven bare commas.
    cell(ride ? m_result.ride.acceleration : brake ? m_result.brake.acceleration : kNone);
    cell(ride ? m_result.ride.jerk : kNone);
    cell(ride ? m_result.ride.velocity : brake ? m_result.brake.velocity : kNone);
    cell(ride ? m_result.ride.position : brake ? m_result.brake.position : kNone);
    cell(ride ? m_result.ride.vibZ : kNone);
    cell(ride ? m_result.ride.vibX : kNone);
    cell(ride ? m_result.ride.vibY : kNone);
    return out;
}

}  // namespace tarvo::cli
