// tarvo-cli register VERB ...: the inspection register of lifts, their
// inspections and runs (an SQLite file by default, or a shared PostgreSQL
// database), as JSON.
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <tuple>

#include "analysis/standard/Limits.h"
#include "analysis/standard/StandardAnalysis.h"
#include "document/LifFile.h"
#include "document/SafeFile.h"
#include "platform/NumberText.h"
#include "platform/Utf8.h"
#include "register/Import.h"
#include "register/Register.h"
#include "tools/cli/CliCommand.h"
#include "tools/cli/Json.h"
#include "tools/cli/RegisterReportHook.h"

namespace tarvo::cli {
namespace {

using namespace tarvo::reg;

constexpr const char* kCommand = "register";

// The verbs, said after the usage line of a wrong command line.
const char* kVerbs =
    "  add-lift CODE [--site S] [--address A] [--building B] [--owner O] [--maker M] [--model M]\n"
    "           [--type traction|hydraulic|other] [--rated-speed V] [--rated-load KG] [--floors N]\n"
    "           [--year YYYY] [--rule-set NAME]\n"
    "  lifts [--search TEXT]\n"
    "  show CODE\n"
    "  import [--lift CODE] [--date YYYY-MM-DD] [--kind acceptance|periodic|after_repair|other]\n"
    "         [--inspector NAME] [--notes TEXT] FILE.lif|DIR ...\n"
    "         (without --lift, each file goes to the lift whose code names the nearest of its folders)\n"
    "  trend --lift CODE --figure F [--purpose P]   (--purpose ride: ride, ride_up and ride_down)\n"
    "  export --lift CODE --csv OUT.csv\n"
    "  report INSPECTION_ID --pdf OUT.pdf [--lang en]";

// Prints the message and then the verb list, and hands back the usage exit code, so a verb can end
// with a single return Usage(...).
int Usage(const std::string& message) {
    UsageError(kCommand, message);
    SayLines(kCommand, kVerbs);
    return kExitUsage;
}

// Options of the verbs, refused with the verbs' list.
bool KnownOptions(const Args& args, const std::vector<std::string>& valueOptions) {
    // The verbs without a fixed list of positionals pass this same list on to Positionals, so the
    // two calls must agree on which options take a value. A false result makes the calling verb
    // return kExitUsage before it touches the register.
    if (OnlyKnownOptions(kCommand, args, valueOptions)) return true;
    SayLines(kCommand, kVerbs);
    return false;
}

// The key is written in both cases, with an empty text turned into null, so a reader finds the
// same keys in each object whether or not the field was filled in.
void OptionalText(JsonWriter& json, const std::string& key, const std::string& value) {
    json.Key(key);
    if (value.empty())
        json.Null();
    else
        json.String(value);
}

// The branches are chosen at compile time because a text would not compile as the argument of Int.
// A type that is neither std::string nor double lands in Int, so a new field type such as float
// would need its own branch.
template <class T>
void OptionalValue(JsonWriter& json, const std::string& key, const std::optional<T>& value) {
    json.Key(key);
    if (!value)
        json.Null();
    else if constexpr (std::is_same_v<T, std::string>)
        json.String(*value);
    else if constexpr (std::is_same_v<T, double>)
        json.Double(*value);
    else
        json.Int(*value);
}

// Writes one complete object, so the caller must have just written a key or be inside an array.
// add-lift, lifts and show share it, which keeps a lift's shape the same in their output.
void WriteLift(JsonWriter& json, const Lift& l) {
    json.BeginObject();
    json.Key("code").String(l.code);
    OptionalText(json, "site", l.site);
    OptionalText(json, "address", l.address);
    OptionalText(json, "building", l.building);
    OptionalText(json, "owner", l.owner);
    OptionalText(json, "maker", l.maker);
    OptionalText(json, "model", l.model);
    OptionalText(json, "type", l.type);
    OptionalValue(json, "rated_speed", l.ratedSpeed);
    OptionalValue(json, "rated_load", l.ratedLoad);
    OptionalValue(json, "floors", l.floors);
    OptionalValue(json, "year_commissioned", l.yearCommissioned);
    OptionalText(json, "rule_set", l.ruleSet);
    json.EndObject();
}

// A figure's value as analyse prints it: the classic figures in single
// precision, as the record keeps them.
void WriteFigureValue(JsonWriter& json, const std::optional<double>& value, bool classic) {
    // A classic value arrives widened to double, and narrowing it gets the original float back:
    // 0.1f widened is 0.10000000149..., digits the record does not hold. Export uses this function
    // on a bare writer too, so a change here alters both the JSON and the CSV.
    if (!value)
        json.Null();
    else if (classic)
        json.Float(static_cast<float>(*value));
    else
        json.Double(*value);
}

std::optional<double> Positive(const std::string& text) {
    // With a point whatever the user's locale, as every number option reads.
    const std::optional<double> v = ParseNumber(text);
    // Written as not greater than zero, rather than less than or equal, so that NaN is refused as
    // well: it compares false with everything.
    if (!v || !(*v > 0.0)) return std::nullopt;
    return v;
}

// Reads an unsigned whole number between lo and hi, both included. With the floors' range of 2 to
// 1000, "12" gives 12, while "1", "+12", "12.5" and an empty text give nothing.
std::optional<long long> Whole(const std::string& text, long long lo, long long hi) {
    // At most nine digits are let through, so the largest value is 999999999 and atoll below
    // cannot overflow. Checking for digits first also matters because atoll would quietly stop at
    // the first other character.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const long long v = std::atoll(text.c_str());
    if (v < lo || v > hi) return std::nullopt;
    return v;
}

// The figures trend and export know: the classic ones and the standard
// method's, by their JSON names.
struct FigureNames {
    std::vector<std::string> classic, standard;
    // Builds both lists from the analysis code itself, so a figure added there turns up in trend
    // and export without a change here.
    FigureNames() {
        for (int i = 0; i < CTestData::kFigureCount; ++i) classic.push_back(CTestData::kFigureNames[i]);
        std::set<std::string> seen;
        // An empty result of each kind is made only to ask NamedFigures for its names; the values
        // are ignored. Names that both kinds share are kept once, at their first place, or export
        // would write the same column twice.
        for (standard::Kind kind : {standard::Kind::Ride, standard::Kind::Brake}) {
            standard::StandardResult r;
            r.kind = kind;
            for (const auto& named : standard::NamedFigures(r))
                if (seen.insert(named.first).second) standard.push_back(named.first);
        }
    }
    // Trend uses this to choose single or double precision for its values; export goes by the flag
    // stored with each figure instead.
    bool IsClassic(const std::string& f) const {
        return std::find(classic.begin(), classic.end(), f) != classic.end();
    }
    bool Knows(const std::string& f) const {
        return IsClassic(f) || std::find(standard.begin(), standard.end(), f) != standard.end();
    }
};

// The register, opened once the command line is known to be right, so that
// a mistyped command creates no register file.
class LazyRegister {
public:
    explicit LazyRegister(std::string location) : m_location(std::move(location)) {}
    // The register's file, when it is one (a table written must never be it).
    std::vector<std::string> Files() const {
        // rfind with position 0 is a test for a prefix. A location that begins with "postgres" is
        // taken for a database, which has no file of its own to protect from being overwritten.
        if (m_location.rfind("postgres", 0) == 0) return {};
        return {m_location};
    }
    // Returns the open register, or null with rc set to the exit code the verb must return. rc is
    // left alone on success. The pointer belongs to this object, so it must not be kept longer or
    // deleted.
    Register* Get(int& rc) {
        if (m_register) return m_register.get();
        std::string error;
        m_register = Register::Open(m_location, error);
        if (!m_register) {
            rc = Failed(kCommand, error);
            return nullptr;
        }
        // A register that can only be read is still handed out, and the verb goes on. The reason
        // goes to stderr so that stdout holds nothing but the JSON.
        if (!m_register->ReadOnlyReason().empty())
            std::fprintf(stderr, "tarvo-cli %s: %s\n", kCommand, m_register->ReadOnlyReason().c_str());
        return m_register.get();
    }

private:
    std::string m_location;
    std::unique_ptr<Register> m_register;
};

// Checks the code and the options completely before lazy.Get, so a usage error leaves no register
// behind. Keep new checks above that call.
int AddLift(LazyRegister& lazy, const Args& args) {
    const std::vector<std::string> options = {"--site",       "--address", "--building", "--owner",
                                              "--maker",      "--model",   "--type",     "--rated-speed",
                                              "--rated-load", "--floors",  "--year",     "--rule-set"};
    if (!KnownOptions(args, options)) return kExitUsage;
    const Args codes = Positionals(args, options);
    if (codes.size() != 1 || codes[0].empty()) return Usage("add-lift needs one registration code");
    Lift l;
    l.code = codes[0];
    l.site = OptionValue(args, "--site");
    l.address = OptionValue(args, "--address");
    l.building = OptionValue(args, "--building");
    l.owner = OptionValue(args, "--owner");
    l.maker = OptionValue(args, "--maker");
    l.model = OptionValue(args, "--model");
    l.type = OptionValue(args, "--type");
    if (!l.type.empty() && l.type != "traction" && l.type != "hydraulic" && l.type != "other")
        return Usage("--type is traction, hydraulic or other");
    // The assignment inside the condition stores the parsed value and tests it at once. HasFlag
    // comes first, so an option not given leaves the field empty and becomes null in the JSON,
    // while one given with a bad value is a usage error.
    if (HasFlag(args, "--rated-speed") && !(l.ratedSpeed = Positive(OptionValue(args, "--rated-speed"))))
        return Usage("--rated-speed needs a speed in m/s (e.g. 1.75)");
    if (HasFlag(args, "--rated-load") && !(l.ratedLoad = Positive(OptionValue(args, "--rated-load"))))
        return Usage("--rated-load needs a load in kg (e.g. 1000)");
    if (HasFlag(args, "--floors") && !(l.floors = Whole(OptionValue(args, "--floors"), 2, 1000)))
        return Usage("--floors needs a number of floors (2 or more)");
    if (HasFlag(args, "--year") && !(l.yearCommissioned = Whole(OptionValue(args, "--year"), 1850, 9999)))
        return Usage("--year needs the year of commissioning (e.g. 2012)");
    l.ruleSet = OptionValue(args, "--rule-set");
    if (!l.ruleSet.empty()) {
        std::string warning;
        // The rule set is looked up by name before the lift is stored, so a misspelt name is
        // refused here along with the list of known ones.
        const standard::Limits limits = standard::LoadLimits("", warning);
        if (!limits.Find(l.ruleSet)) {
            std::string known;
            // On one line, as analyse names them: a message is one line.
            for (const standard::RuleSet& r : limits.ruleSets)
                known += (known.empty() ? " \"" : ", \"") + r.name + "\"";
            return Usage("no rule set \"" + l.ruleSet + "\" in the limits (" + limits.origin +
                         "); known:" + known);
        }
    }
    std::string error;
    int rc = 0;
    Register* reg = lazy.Get(rc);
    if (!reg) return rc;
    if (!reg->AddLift(l, error)) return Failed(kCommand, error);
    JsonWriter json;
    // Prints the lift that was handed to AddLift; it is not read back from the register.
    json.BeginObject().Key("lift");
    WriteLift(json, l);
    json.EndObject();
    std::printf("%s\n", json.str().c_str());
    return kExitOk;
}

int ListLifts(LazyRegister& lazy, const Args& args) {
    if (!KnownOptions(args, {"--search"})) return kExitUsage;
    if (!Positionals(args, {"--search"}).empty()) return Usage("lifts takes no arguments but --search TEXT");
    std::string error;
    int rc = 0;
    Register* reg = lazy.Get(rc);
    if (!reg) return rc;
    const auto lifts = reg->Lifts(OptionValue(args, "--search"), error);
    // No list at all means the query failed. A list with no lifts in it is a success and prints an
    // empty array.
    if (!lifts) return Failed(kCommand, error);
    JsonWriter json;
    json.BeginObject().Key("lifts").BeginArray();
    for (const Lift& l : *lifts) WriteLift(json, l);
    json.EndArray().EndObject();
    std::printf("%s\n", json.str().c_str());
    return kExitOk;
}

int Show(LazyRegister& lazy, const Args& args) {
    if (!KnownOptions(args, {})) return kExitUsage;
    const Args codes = Positionals(args, {});
    if (codes.size() != 1) return Usage("show needs one registration code");
    std::string error;
    int rc = 0;
    Register* reg = lazy.Get(rc);
    if (!reg) return rc;
    // The lift is looked up before its inspections, so a failed lookup ends the verb with its own
    // error instead of an empty list of inspections.
    const auto lift = reg->FindLift(codes[0], error);
    if (!lift) return Failed(kCommand, error);
    const auto inspections = reg->Inspections(codes[0], error);
    if (!inspections) return Failed(kCommand, error);
    // The JSON starts only once both reads have succeeded and is printed in one go at the end, so
    // a failure leaves no half object on stdout.
    JsonWriter json;
    json.BeginObject().Key("lift");
    WriteLift(json, *lift);
    json.Key("inspections").BeginArray();
    for (const Inspection& i : *inspections) {
        json.BeginObject();
        json.Key("id").Int(i.id);
        json.Key("date").String(i.date);
        json.Key("kind").String(i.kind);
        OptionalText(json, "inspector", i.inspector);
        OptionalText(json, "notes", i.notes);
        OptionalValue(json, "result", i.result);
        json.Key("runs").BeginArray();
        for (const RunSummary& r : i.runs) {
            json.BeginObject();
            json.Key("file").String(r.file);
            json.Key("record").Int(r.record);
            json.Key("mode").Int(r.mode);
            OptionalText(json, "recorded", r.recorded);
            OptionalValue(json, "purpose", r.purpose);
            OptionalValue(json, "result", r.result);
            json.Key("fingerprint").String(r.fingerprint);
            json.EndObject();
        }
        json.EndArray().EndObject();
    }
    json.EndArray().EndObject();
    std::printf("%s\n", json.str().c_str());
    return kExitOk;
}

// Why a text typed for the register cannot be kept, or empty: it must be
// UTF-8 (PostgreSQL refuses anything else), hold no control character but
// line breaks and tabs where lines are allowed, and be of a sensible size.
std::string TextProblem(const std::string& option, const std::string& text, std::size_t maxChars,
                        bool lines) {
    // Walks the text by decoded character, not by byte; length says how far each step goes and
    // starts at 1 so that the walk moves on.
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        const char32_t c = DecodeUtf8(text, i, &length);
        // UTF-8 spends at least two bytes on a character beyond ASCII, so a high byte that was
        // consumed alone is a broken sequence. A lone E9 is refused, while C3 A9 has length 2 and
        // passes.
        if (length == 1 && static_cast<unsigned char>(text[i]) >= 0x80) return option + " is not UTF-8 text";
        // Only line feed and tab are let through, and only where lines are allowed; a carriage
        // return is refused even in notes, so text with CR LF line ends does not pass.
        const bool allowed = lines && (c == U'\n' || c == U'\t');
        if ((c < 0x20 || c == 0x7F) && !allowed)
            return option + (lines ? " holds a control character" : " must be one line of text");
        i += length;
    }
    // Counts characters, not bytes: 200 two-byte letters take 400 bytes and still fit a limit of
    // 200. It comes after the loop, so the text counted is known to be UTF-8.
    if (Utf8CharCount(text) > maxChars)
        return option + " is longer than " + std::to_string(maxChars) + " characters";
    return {};
}

int Import(LazyRegister& lazy, const Args& args) {
    const std::vector<std::string> options = {"--lift", "--date", "--kind", "--inspector", "--notes"};
    if (!KnownOptions(args, options)) return kExitUsage;
    ImportRequest request;
    request.liftCode = OptionValue(args, "--lift");
    request.paths = Positionals(args, options);
    if (request.paths.empty()) return Usage("import needs the files or folders to import");
    // An empty --lift is refused instead of being treated as absent, since an absent one makes the
    // import pick lifts by folder name and could file the runs under other lifts than intended.
    if (HasFlag(args, "--lift") && request.liftCode.empty()) return Usage("--lift needs a registration code");
    request.inspector = OptionValue(args, "--inspector");
    request.notes = OptionValue(args, "--notes");
    // Each entry holds the option's name, its text, the greatest number of characters and whether
    // several lines are allowed. The inspector is one line of up to 200, the notes may run to 4000
    // over several lines.
    for (const auto& [option, text, max, lines] :
         {std::make_tuple("--inspector", request.inspector, 200, false),
          std::make_tuple("--notes", request.notes, 4000, true)}) {
        const std::string problem = TextProblem(option, text, static_cast<std::size_t>(max), lines);
        if (!problem.empty()) return Usage(problem);
    }
    // Without --date the request's date stays unset, and the choice of a date is left to
    // ImportFiles.
    if (HasFlag(args, "--date")) {
        request.date = IsoDate(OptionValue(args, "--date"));
        if (!request.date) return Usage("--date needs a date as YYYY-MM-DD");
    }
    request.kind = OptionValue(args, "--kind", "periodic");
    const auto& kinds = InspectionKinds();
    if (std::find(kinds.begin(), kinds.end(), request.kind) == kinds.end())
        return Usage("--kind is acceptance, periodic, after_repair or other");
    ImportReport report;
    std::string error;
    int rc = 0;
    Register* reg = lazy.Get(rc);
    if (!reg) return rc;
    // A false return ends the whole import with one error and no JSON. A single file that could
    // not be imported is listed in report.failed instead and does not stop the report from being
    // printed.
    if (!ImportFiles(*reg, request, report, error)) return Failed(kCommand, error);
    JsonWriter json;
    json.BeginObject();
    json.Key("imported").Int(report.imported);
    json.Key("already").Int(report.already);
    json.Key("failed").BeginArray();
    for (const ImportFailure& f : report.failed)
        json.BeginObject().Key("file").String(f.file).Key("reason").String(f.reason).EndObject();
    json.EndArray().EndObject();
    std::printf("%s\n", json.str().c_str());
    // One failed file is enough for the failing exit code, even when others were imported: 3
    // imported and 1 failed still prints the full report and returns kExitFailed. Files counted
    // under already do not count as failures.
    return report.failed.empty() ? kExitOk : kExitFailed;
}

int Trend(LazyRegister& lazy, const Args& args) {
    const std::vector<std::string> options = {"--lift", "--figure", "--purpose"};
    if (!KnownOptions(args, options)) return kExitUsage;
    if (!Positionals(args, options).empty()) return Usage("trend takes only options");
    const std::string code = OptionValue(args, "--lift");
    const std::string figure = OptionValue(args, "--figure");
    if (code.empty() || figure.empty()) return Usage("trend needs --lift CODE and --figure F");
    const FigureNames names;
    // An unknown figure is caught here, before the register is opened, and answered with the known
    // names. Without this check a misspelling would have to be told apart from a lift with no such
    // values.
    if (!names.Knows(figure)) {
        std::string known;
        for (const auto& n : names.standard) known += " " + n;
        for (const auto& n : names.classic) known += " " + n;
        return Usage("no figure \"" + figure + "\"; known:" + known);
    }
    // Kept as an optional so that no --purpose and a --purpose with some text reach the register
    // as different requests.
    std::optional<std::string> purpose;
    if (HasFlag(args, "--purpose")) purpose = OptionValue(args, "--purpose");
    std::string error;
    int rc = 0;
    Register* reg = lazy.Get(rc);
    if (!reg) return rc;
    const auto points = reg->Trend(code, figure, purpose, error);
    if (!points) return Failed(kCommand, error);
    const bool classic = names.IsClassic(figure);
    JsonWriter json;
    json.BeginObject();
    json.Key("lift").String(code);
    json.Key("figure").String(figure);
    json.Key("points").BeginArray();
    for (const TrendPoint p : *points) {
        json.BeginObject();
        json.Key("date").String(std::string(p.date));
        // The key stands alone because WriteFigureValue writes only the value, which is null for a
        // point that has none; such a point still appears with its date and file.
        json.Key("value");
        WriteFigureValue(json, p.value, classic);
        json.Key("result");
        if (p.result)
            json.String(std::string(*p.result));
        else
            json.Null();
        json.Key("file").String(std::string(p.file));
        json.Key("record").Int(p.record);
        json.EndObject();
    }
    json.EndArray().EndObject();
    std::printf("%s\n", json.str().c_str());
    return kExitOk;
}

// Quotes a field only if it holds a comma, a quote or a line break, and doubles the quotes inside:
// a"b,c becomes "a""b,c". Other texts come back unchanged.
std::string CsvField(const std::string& s) {
    if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
    std::string q = "\"";
    for (char c : s) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}

int Export(LazyRegister& lazy, const Args& args) {
    const std::vector<std::string> options = {"--lift", "--csv"};
    if (!KnownOptions(args, options)) return kExitUsage;
    const std::string code = OptionValue(args, "--lift");
    const std::string csvPath = OptionValue(args, "--csv");
    if (code.empty() || csvPath.empty() || !Positionals(args, options).empty())
        return Usage("export needs --lift CODE and --csv OUT.csv");
    // Refused before the register is read: never the register itself,
    // a FIFO or a link planted at the name.
    if (int err = CheckOutput(csvPath, lazy.Files())) return OutputRefused(kCommand, err, csvPath);
    std::string error;
    int rc = 0;
    Register* reg = lazy.Get(rc);
    if (!reg) return rc;
    const auto runs = reg->Runs(code, error);
    if (!runs) return Failed(kCommand, error);

    const FigureNames names;
    // The classic figures come first, then the standard ones. The header and the rows both walk
    // this one list, which is what keeps names and values in the same order.
    std::vector<std::string> columns = names.classic;
    columns.insert(columns.end(), names.standard.begin(), names.standard.end());
    std::string text = "date,kind,file,record,fingerprint,mode,purpose,recorded,registered,method,result";
    for (const auto& c : columns) text += "," + c;
    text += "\n";
    // Each row has the eleven fixed fields in the order of the header line above, then one cell
    // per figure column. A field added to one must be added to the other at the same place.
    for (const RunRow& r : *runs) {
        text += r.date + "," + r.kind + "," + CsvField(r.file) + "," + std::to_string(r.record) + "," +
                r.fingerprint + "," + std::to_string(r.mode) + "," + CsvField(r.purpose.value_or("")) + "," +
                r.recorded + "," + r.registered + "," + CsvField(r.method) + "," + r.result.value_or("");
        for (const auto& c : columns) {
            // The comma is written before the figure is looked for, so a run without that figure,
            // or with one that has no value, leaves an empty cell and the later columns do not
            // shift.
            text += ",";
            for (const RunFigure& f : r.figures)
                if (f.name == c && f.value) {
                    // A new writer for each cell, so that its text is the bare number with nothing
                    // before it.
                    JsonWriter number;  // the same figure text as the JSON
                    WriteFigureValue(number, f.value, f.classic);
                    text += number.str();
                }
        }
        text += "\n";
    }
    // Written beside and renamed into place when whole.
    AtomicOutput file;
    // The register's files are passed again because time has gone by since CheckOutput, and the
    // name may no longer stand for what it did then.
    int err = file.Begin(csvPath, lazy.Files());
    if (err) return OutputRefused(kCommand, err, csvPath);
    const char* p = text.data();
    std::size_t left = text.size();
    // write may take fewer bytes than asked, so p and left move on by what was taken: of 10000
    // bytes, a write of 4096 leaves 5904 for the next round.
    while (left > 0 && !err) {
        const ssize_t n = ::write(file.Fd(), p, left);
        // A signal that interrupts the call before anything was written is no error; the same
        // bytes are tried again.
        if (n < 0 && errno == EINTR) continue;
        // A write of zero bytes sets no errno, so EIO stands in for it; simply going round again
        // could loop without end.
        if (n <= 0) {
            err = n < 0 ? errno : EIO;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // Commit runs only if the loop wrote the whole text. After a write error it is skipped, so a
    // partial table does not take the place of an earlier one.
    if (!err) err = file.Commit();
    if (err) return Failed(kCommand, FileErrorMessage(err, csvPath, "could not write " + csvPath));
    return kExitOk;
}

// Takes --db out of the arguments, reads the first one left as the verb and passes the others on
// to it. Because of this the verbs do not list --db among their own options.
int RunRegister(const Args& all) {
    // --db may come before or after the verb.
    Args args;
    std::string location;
    bool dbGiven = false;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i] == "--db") {
            // A value that is missing, empty or starts with "--" is refused, so in "--db --search
            // x" the next option is not mistaken for a register file.
            if (i + 1 == all.size() || all[i + 1].empty() || all[i + 1].rfind("--", 0) == 0)
                return Usage("--db needs a register file or postgresql://...");
            if (dbGiven) return Usage("--db is given more than once");
            dbGiven = true;
            // The increment steps over the value, which would otherwise be copied into args and
            // taken for the verb or a positional.
            location = all[++i];
            continue;
        }
        args.push_back(all[i]);
    }
    if (args.empty()) return Usage("which verb?");
    const std::string verb = args[0];
    const Args rest(args.begin() + 1, args.end());
    using Verb = int (*)(LazyRegister&, const Args&);
    // The functions here share one signature and receive a register that is not open yet. A new
    // verb needs an entry here and a line in kVerbs, the usage text at the top, which this table
    // hides by name within the function.
    static const std::vector<std::pair<std::string, Verb>> kVerbs = {
        {"add-lift", AddLift}, {"lifts", ListLifts}, {"show", Show},
        {"import", Import},    {"trend", Trend},     {"export", Export}};
    Verb run = nullptr;
    for (const auto& [name, fn] : kVerbs)
        if (name == verb) run = fn;
    // Report is kept out of the table because its function takes the location itself instead of a
    // LazyRegister. It has to be handled before the check for an unknown verb, as run is still
    // null for it.
    if (verb == "report")
        return RunRegisterReport(location.empty() ? DefaultRegisterLocation() : location, rest);
    // Something like "-x" is called an unknown option, while a lone "-" or a plain word is called
    // an unknown verb.
    if (!run) return Usage((verb.size() > 1 && verb[0] == '-' ? "unknown option " : "unknown verb ") + verb);
    LazyRegister reg(location.empty() ? DefaultRegisterLocation() : location);
    return run(reg, rest);
}

// Constructing this object during static initialisation is what ties the name and help text to
// RunRegister; nothing else in the file refers to it.
const Registrar kRegister(
    {"register",
     "register [--db PATH|postgresql://...] add-lift|lifts|show|import|trend|export|report ...   the "
     "inspection "
     "register of lifts, inspections and runs (JSON; SQLite at $XDG_DATA_HOME/tarvo/register.sqlite unless "
     "--db or TARVO_REGISTER says otherwise)",
     RunRegister});

}  // namespace
}  // namespace tarvo::cli
