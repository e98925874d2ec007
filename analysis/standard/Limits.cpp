/*
 * Turns the limits text into flat rule lists and judges the figures of a test against them.
 * Loading tries a named or per-user file first and falls back to the text built into the program.
 * Parsing reads the own rules of every set before it expands any include, so a set may include one
 * that stands later in the file. Judge picks a rule set, looks up each rule's figure by its key in
 * the list from NamedFigures, and gives a verdict with the limit written out.
 */
#include "analysis/standard/Limits.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

#include "analysis/standard/JsonValue.h"
#include "analysis/standard/Sidecar.h"
#include "document/SafeFile.h"
#include "platform/NumberText.h"

namespace tarvo::standard {

extern const char* const kShippedLimits;  // generated from data/limits.json

namespace {

// For the limit texts and messages alone; the comparisons in Judge use the unrounded values.
std::string Number(double v) {
    return GeneralText(v, 6);
}

// An absent member reads as null, so it gives no limit, and neither does a number written as a
// string, such as "3".
std::optional<double> OptNumber(const JsonValue& v) {
    if (v.IsNumber()) return v.number;
    return std::nullopt;
}

// Bounds of a limits file: what the file may hold, and what its rule sets
// may grow to once their includes are expanded.
constexpr std::size_t kMaxLimitsBytes = 1 << 20;
// Counts rules over all sets together: a rule that three sets take in counts three times.
constexpr std::size_t kMaxExpandedRules = 100000;
constexpr std::size_t kMaxExpandedSets = 1000000;
constexpr int kMaxIncludeDepth = 200;

std::string TooManyRules() {
    return "the rule sets hold more than " + std::to_string(kMaxExpandedRules) +
           " rules once their includes are expanded";
}

// A rule set as the file gives it, with includes still as names; Expansion resolves them once all
// sets are read.
struct SetText {
    std::string name;
    std::string titleZh;
    std::string purpose;
    std::vector<Rule> own;
    std::vector<std::string> includes;
};

bool ReadRules(const JsonValue& set, SetText& out, std::string& error) {
    // A missing "rules" member has no items, so a set may consist of includes alone.
    for (const JsonValue& r : set["rules"].items) {
        Rule rule;
        if (!r["figure"].IsString()) {
            error = "a rule of \"" + out.name + "\" names no figure";
            return false;
        }
        rule.figure = r["figure"].text;
        rule.min = OptNumber(r["min"]);
        rule.max = OptNumber(r["max"]);
        rule.minRatio = OptNumber(r["min_ratio"]);
        rule.maxRatio = OptNumber(r["max_ratio"]);
        rule.ratedSpeedAbove = OptNumber(r["rated_speed_above"]);
        rule.ratedSpeedUpTo = OptNumber(r["rated_speed_up_to"]);
        rule.source = r["source"].IsString() ? r["source"].text : "";
        rule.sourceZh = r["source_zh"].IsString() ? r["source_zh"].text : "";
        rule.motion = r["motion"].IsString() ? r["motion"].text : "";
        // Rated speed conditions do not count as a limit. Judge relies on this check when it
        // writes the limit text.
        if (!rule.min && !rule.max && !rule.minRatio && !rule.maxRatio) {
            error = "the rule for " + rule.figure + " in \"" + out.name + "\" has no limit";
            return false;
        }
        out.own.push_back(rule);
    }
    for (const JsonValue& inc : set["include"].items) {
        if (!inc.IsString()) {
            error = "\"" + out.name + "\" includes an unknown rule set";
            return false;
        }
        out.includes.push_back(inc.text);
    }
    return true;
}

// Which sets a set stands for, itself first, then what its includes stand
// for, each set once: a set reached along two ways (two sets that include
// the same third one) adds its rules once. Each set's list is worked out
// once and kept, so a file that names the same set many times over costs no
// more than one that names it once.
class Expansion {
public:
    // Holds a reference to sets, which must outlive this object and keep its size and order, since
    // all results are indices into it.
    explicit Expansion(const std::vector<SetText>& sets)
        : m_sets(sets), m_state(sets.size(), 0), m_order(sets.size()) {}

    // Depth-first walk that leaves the finished list in Order(i). If A includes B and C, and both
    // include D, the list of A is A, B, D, C. After a false return the sets under way stay in
    // state 1, so the object is of no further use.
    bool Sets(std::size_t i, std::string& error, int depth = 0) {
        if (m_state[i] == 2) return true;
        if (m_state[i] == 1) {
            error = "rule sets include each other (\"" + m_sets[i].name + "\")";
            return false;
        }
        // Bounds the recursion. Sets already done return above, so depth counts just the chain of
        // sets still being expanded.
        if (depth > kMaxIncludeDepth) {
            error = "rule sets include each other more than " + std::to_string(kMaxIncludeDepth) + " deep";
            return false;
        }
        m_state[i] = 1;
        std::vector<std::size_t> order{i};
        // One flag per set, allocated only where there are includes, so a long file of plain sets
        // does not pay for a table each.
        std::vector<char> seen(m_sets[i].includes.empty() ? 0 : m_sets.size(), 0);
        if (!seen.empty()) seen[i] = 1;
        for (const std::string& inc : m_sets[i].includes) {
            const std::size_t j = Find(inc);
            if (j == m_sets.size()) {
                error = "\"" + m_sets[i].name + "\" includes an unknown rule set";
                return false;
            }
            if (!Sets(j, error, depth + 1)) return false;
            for (std::size_t k : m_order[j])
                if (!seen[k]) {
                    seen[k] = 1;
                    order.push_back(k);
                }
        }
        // Adds up the lengths of all kept lists, which bounds their memory even where the sets
        // hold few rules or none.
        m_total += order.size();
        if (m_total > kMaxExpandedSets) {
            error = TooManyRules();
            return false;
        }
        m_order[i] = std::move(order);
        m_state[i] = 2;
        return true;
    }
    const std::vector<std::size_t>& Order(std::size_t i) const { return m_order[i]; }

private:
    std::size_t Find(const std::string& name) const {
        // The first set of that name, as the program has always looked.
        for (std::size_t j = 0; j < m_sets.size(); ++j)
            if (m_sets[j].name == name) return j;
        // The size of the list stands for "not found"; Sets tests for it before using the index.
        return m_sets.size();
    }
    const std::vector<SetText>& m_sets;
    std::vector<int> m_state;  // 0 not yet, 1 being expanded, 2 done
    std::vector<std::vector<std::size_t>> m_order;
    std::size_t m_total = 0;
};

}  // namespace

// The first set of that name wins. The pointer goes into ruleSets and holds only while that vector
// is unchanged.
const RuleSet* Limits::Find(const std::string& name) const {
    for (const RuleSet& s : ruleSets)
        if (s.name == name) return &s;
    return nullptr;
}

const std::string& ShippedLimitsText() {
    static const std::string text(kShippedLimits);
    return text;
}

// Fills a local Limits and moves it to out at the end, so a failure leaves out as it was.
bool ParseLimits(const std::string& text, Limits& out, std::string& error) {
    JsonValue root;
    if (!ParseJson(text, root, error)) return false;
    if (!root.IsObject() || !root["rule_sets"].IsArray()) {
        error = "no rule_sets list";
        return false;
    }
    Limits limits;
    limits.defaultRuleSet = root["default_rule_set"].IsString() ? root["default_rule_set"].text : "";
    std::vector<SetText> sets;
    for (const JsonValue& s : root["rule_sets"].items) {
        SetText set;
        if (!s["name"].IsString()) {
            error = "a rule set has no name";
            return false;
        }
        set.name = s["name"].text;
        set.titleZh = s["title_zh"].IsString() ? s["title_zh"].text : "";
        set.purpose = s["purpose"].IsString() ? s["purpose"].text : "";
        if (!ReadRules(s, set, error)) return false;
        sets.push_back(std::move(set));
    }
    Expansion expansion(sets);
    std::size_t rules = 0;
    for (std::size_t i = 0; i < sets.size(); ++i) {
        if (!expansion.Sets(i, error)) return false;
        RuleSet set;
        set.name = sets[i].name;
        set.titleZh = sets[i].titleZh;
        set.purpose = sets[i].purpose;
        for (std::size_t k : expansion.Order(i)) {
            // Checked before the copy, so the rules held never pass the bound. The set's own rules
            // come first, as it heads its own order.
            rules += sets[k].own.size();
            if (rules > kMaxExpandedRules) {
                error = TooManyRules();
                return false;
            }
            set.rules.insert(set.rules.end(), sets[k].own.begin(), sets[k].own.end());
        }
        limits.ruleSets.push_back(std::move(set));
    }
    out = std::move(limits);
    return true;
}

bool ReadLimitsFile(const std::string& path, Limits& out, std::string& error) {
    std::string text;
    if (int err = ReadSideFile(path, kMaxLimitsBytes, text)) {
        error = SideFileError(err, path, kMaxLimitsBytes);
        return false;
    }
    if (!ParseLimits(text, out, error)) {
        error = "limits file " + path + " not used (" + error + ")";
        return false;
    }
    out.origin = path;
    return true;
}

std::string UserLimitsPath() {
    const std::string dir = UserConfigDir();
    return dir.empty() ? std::string() : dir + "/limits.json";
}

// A file that cannot be used is replaced as a whole by the shipped limits, never mixed with them;
// warning then says why. When the file reads well, warning is left untouched.
Limits LoadLimits(const std::string& explicitPath, std::string& warning) {
    Limits limits;
    std::string error;
    const std::string path = explicitPath.empty() ? UserLimitsPath() : explicitPath;
    // No per-user copy is the usual case and no reason to say anything.
    struct stat st {};
    // A path given explicitly counts as present even if nothing is there, so a mistyped name is
    // reported. For the per-user path lstat does not follow links, so a link with no target goes
    // to the reader instead of passing for no file.
    const bool present = !path.empty() && (!explicitPath.empty() || ::lstat(path.c_str(), &st) == 0);
    if (present) {
        if (ReadLimitsFile(path, limits, error)) return limits;
        warning = error + "; the shipped limits apply";
    }
    if (!ParseLimits(ShippedLimitsText(), limits, error)) {
        // Only a broken build gets here (a test reads the shipped text): say
        // so rather than judge against no rules in silence.
        warning +=
            (warning.empty() ? "" : "; ") + std::string("the shipped limits do not read (") + error + ")";
        // Drops everything, so Judge finds no rule set and says so instead of passing a figure.
        limits = Limits();
    }
    limits.origin = "shipped";
    limits.note = warning;
    return limits;
}

const char* ResultName(Result r) {
    switch (r) {
        case Result::Pass:
            return "pass";
        case Result::Fail:
            return "fail";
        case Result::NotApplicable:
            break;
    }
    return "not applicable";
}

// Pairs the keys used in the limits file with pointers into r, so r must outlive the list. A key
// missing here makes Judge skip its rules without a word.
std::vector<std::pair<std::string, const Figure*>> NamedFigures(const StandardResult& r) {
    if (r.kind == Kind::Ride) {
        const RideFigures& f = r.ride;
        return {{"max_speed", &f.maxSpeed},   {"v95", &f.v95},
                {"max_acc", &f.maxAcc},       {"max_dec", &f.maxDec},
                {"a95_acc", &f.a95Acc},       {"a95_dec", &f.a95Dec},
                {"max_jerk", &f.maxJerk},     {"travel", &f.travel},
                {"vib_z_max_pp", &f.vibZMax}, {"vib_z_a95_pp", &f.vibZA95},
                {"vib_x_max_pp", &f.vibXMax}, {"vib_x_a95_pp", &f.vibXA95},
                {"vib_y_max_pp", &f.vibYMax}, {"vib_y_a95_pp", &f.vibYA95}};
    }
    if (r.kind == Kind::Brake) {
        const BrakeFigures& f = r.brake;
        return {{"max_speed", &f.maxSpeed},
                {"fall_time", &f.fallTime},
                {"fall_distance", &f.fallDistance},
                {"fall_acc_g", &f.fallAccG},
                {"braking_time", &f.brakingTime},
                {"braking_distance", &f.brakingDistance},
                {"total_distance", &f.totalDistance},
                {"avg_dec_g", &f.avgDecG},
                {"avg_dec_distance_g", &f.avgDecDistanceG},
                {"peak_dec_g", &f.peakDecG},
                {"time_above_2_5g", &f.timeAbove},
                {"longest_above_2_5g", &f.longestAbove}};
    }
    return {};
}

const char* const kPurposeNeeded =
    "the test purpose is not entered: choose what this brake test was for to judge it";

// Empty means not entered, which Judge and VerdictNote test for.
std::string LiftParameters::PurposeOf(int record) const {
    const auto it = purposes.find(record);
    return it == purposes.end() ? std::string() : it->second;
}

std::string VerdictNote(const StandardResult& r, const std::string& purpose) {
    return r.kind == Kind::Brake && purpose.empty() ? kPurposeNeeded : "";
}

namespace {

const char* MotionWords(const std::string& key) {
    if (key == "free_fall") return "free fall";
    if (key == "partial_fall") return "fall slower than free fall";
    if (key == "stop_from_speed") return "stop from speed";
    return "motion not found";
}

}  // namespace

// One verdict per rule whose figure this kind of test has, in the order of the expanded set. An
// empty list means there was nothing to judge, or a brake test without a purpose, for which
// VerdictNote supplies the text. A set that cannot be found gives a single verdict instead.
std::vector<Verdict> Judge(const StandardResult& r, const Limits& limits, const LiftParameters& lift,
                           const std::string& purpose) {
    std::vector<Verdict> out;
    const auto figures = NamedFigures(r);
    std::string name = lift.ruleSet.empty() ? limits.defaultRuleSet : lift.ruleSet;
    const RuleSet* set = limits.Find(name);
    if (r.kind == Kind::Brake) {
        // The rule set follows the purpose.
        if (purpose.empty()) return out;
        // The set chosen for the lift stands if it has this purpose; otherwise the first set in
        // the file that has it is taken.
        if (!set || set->purpose != purpose) {
            set = nullptr;
            for (const RuleSet& s : limits.ruleSets)
                if (s.purpose == purpose) {
                    set = &s;
                    break;
                }
        }
        if (!set) {
            Verdict v;
            // "*" marks a verdict on the test as a whole and not on one figure.
            v.figure = "*";
            v.rule = purpose;
            v.reason = "no rule set for the test purpose \"" + purpose + "\" in the limits file";
            out.push_back(v);
            return out;
        }
        name = set->name;
    }
    if (!set) {
        if (figures.empty()) return out;
        Verdict v;
        v.figure = "*";
        v.rule = name;
        v.reason =
            name.empty() ? "no rule set entered" : "rule set \"" + name + "\" is not in the limits file";
        out.push_back(v);
        return out;
    }
    for (const Rule& rule : set->rules) {
        const Figure* fig = nullptr;
        for (const auto& [key, f] : figures)
            if (key == rule.figure) fig = f;
        if (!fig) continue;  // a rule for the other kind of test

        Verdict v;
        v.figure = rule.figure;
        v.value = *fig;
        v.rule = set->name;
        v.source = rule.source;
        v.sourceZh = rule.sourceZh;
        const bool conditional = rule.ratedSpeedAbove || rule.ratedSpeedUpTo;
        const bool ratio = rule.minRatio || rule.maxRatio;
        std::string when;
        if (conditional) {
            when = " (rated speed";
            if (rule.ratedSpeedAbove) when += " > " + Number(*rule.ratedSpeedAbove);
            if (rule.ratedSpeedUpTo) when += " <= " + Number(*rule.ratedSpeedUpTo);
            when += " m/s)";
        }
        // A ratio replaces the absolute bound on its own side once the rated speed is known. With
        // max_ratio 1.15 and a rated speed of 2 m/s, hi becomes 2.3 and the text "<= 1.15 x rated
        // speed (2.3)".
        std::optional<double> lo = rule.min, hi = rule.max;
        if (ratio) {
            std::string text = rule.minRatio ? Number(*rule.minRatio) : "";
            text += rule.maxRatio ? (rule.minRatio ? "-" : "<= ") + Number(*rule.maxRatio) : "";
            if (!rule.maxRatio) text = ">= " + text;
            v.limit = text + " x rated speed";
            if (lift.ratedSpeed) {
                if (rule.minRatio) lo = *rule.minRatio * *lift.ratedSpeed;
                if (rule.maxRatio) hi = *rule.maxRatio * *lift.ratedSpeed;
                v.limit += " (" + (lo ? Number(*lo) : std::string()) + (lo && hi ? "-" : "") +
                           (hi ? Number(*hi) : std::string()) + ")";
            }
        } else if (lo && hi) {
            v.limit = Number(*lo) + "-" + Number(*hi);
        } else if (lo) {
            v.limit = ">= " + Number(*lo);
        } else {
            // ReadRules refuses a rule without any limit, so with no ratio and no lo there is a hi
            // to read.
            v.limit = "<= " + Number(*hi);
        }
        v.limit += when;

        // This test must come first, because the next one dereferences the rated speed. Above is
        // exclusive and up to is inclusive: with 1 and 2.5 as conditions, a lift rated 1 m/s falls
        // outside and one rated 2.5 m/s inside.
        if ((ratio || conditional) && !lift.ratedSpeed) {
            v.reason = "rated speed not entered";
        } else if (conditional && ((rule.ratedSpeedAbove && !(*lift.ratedSpeed > *rule.ratedSpeedAbove)) ||
                                   (rule.ratedSpeedUpTo && !(*lift.ratedSpeed <= *rule.ratedSpeedUpTo)))) {
            v.reason = "rule not for this rated speed";
        } else if (!fig->applicable) {
            v.reason = fig->reason;
        } else {
            // Both bounds are inclusive, and a missing one does not restrict. The branches above
            // give a reason and leave the result at its default.
            const bool ok = (!lo || fig->value >= *lo) && (!hi || fig->value <= *hi);
            v.result = ok ? Result::Pass : Result::Fail;
        }
        const std::string motion = BrakeMotionName(r.brake.motion);
        // A limit set for another motion is still applied; the note tells the reader of the
        // mismatch and does not change the result.
        if (r.kind == Kind::Brake && !rule.motion.empty() && rule.motion != motion)
            v.note = std::string("the limit is set for a ") + MotionWords(rule.motion) +
                     "; this record is a " + MotionWords(motion);
        out.push_back(v);
    }
    return out;
}

}  // namespace tarvo::standard
