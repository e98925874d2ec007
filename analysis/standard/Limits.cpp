#include "analysis/standard/Limits.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "analysis/standard/JsonValue.h"
#include "analysis/standard/Sidecar.h"
#include "platform/NumberText.h"

namespace tarvo::standard {

extern const char* const kShippedLimits;  // generated from data/limits.json

namespace {

std::string Number(double v) {
    return GeneralText(v, 6);
}

std::optional<double> OptNumber(const JsonValue& v) {
    if (v.IsNumber()) return v.number;
    return std::nullopt;
}

bool AddRules(const JsonValue& sets, const JsonValue& set, RuleSet& out, int depth, std::string& error) {
    if (depth > 8) {
        error = "rule sets include each other";
        return false;
    }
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
        rule.motion = r["motion"].IsString() ? r["motion"].text : "";
        if (!rule.min && !rule.max && !rule.minRatio && !rule.maxRatio) {
            error = "the rule for " + rule.figure + " in \"" + out.name + "\" has no limit";
            return false;
        }
        out.rules.push_back(rule);
    }
    for (const JsonValue& inc : set["include"].items) {
        const JsonValue* found = nullptr;
        for (const JsonValue& s : sets.items)
            if (s["name"].IsString() && inc.IsString() && s["name"].text == inc.text) found = &s;
        if (!found) {
            error = "\"" + out.name + "\" includes an unknown rule set";
            return false;
        }
        if (!AddRules(sets, *found, out, depth + 1, error)) return false;
    }
    return true;
}

bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return !in.bad();
}

}  // namespace

const RuleSet* Limits::Find(const std::string& name) const {
    for (const RuleSet& s : ruleSets)
        if (s.name == name) return &s;
    return nullptr;
}

const std::string& ShippedLimitsText() {
    static const std::string text(kShippedLimits);
    return text;
}

bool ParseLimits(const std::string& text, Limits& out, std::string& error) {
    JsonValue root;
    if (!ParseJson(text, root, error)) return false;
    if (!root.IsObject() || !root["rule_sets"].IsArray()) {
        error = "no rule_sets list";
        return false;
    }
    Limits limits;
    limits.defaultRuleSet = root["default_rule_set"].IsString() ? root["default_rule_set"].text : "";
    for (const JsonValue& s : root["rule_sets"].items) {
        RuleSet set;
        if (!s["name"].IsString()) {
            error = "a rule set has no name";
            return false;
        }
        set.name = s["name"].text;
        set.purpose = s["purpose"].IsString() ? s["purpose"].text : "";
        if (!AddRules(root["rule_sets"], s, set, 0, error)) return false;
        limits.ruleSets.push_back(set);
    }
    out = std::move(limits);
    return true;
}

std::string UserLimitsPath() {
    const std::string dir = UserConfigDir();
    return dir.empty() ? std::string() : dir + "/limits.json";
}

Limits LoadLimits(const std::string& explicitPath, std::string& warning) {
    Limits limits;
    std::string error;
    const std::string path = explicitPath.empty() ? UserLimitsPath() : explicitPath;
    std::string text;
    if (!path.empty() && ReadFile(path, text)) {
        if (ParseLimits(text, limits, error)) {
            limits.origin = path;
            return limits;
        }
        warning = "limits file " + path + " not used (" + error + "); the shipped limits apply";
    } else if (!explicitPath.empty()) {
        warning = "cannot read limits file " + explicitPath + "; the shipped limits apply";
    }
    ParseLimits(ShippedLimitsText(), limits, error);
    limits.origin = "shipped";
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

std::vector<Verdict> Judge(const StandardResult& r, const Limits& limits, const LiftParameters& lift,
                           const std::string& purpose) {
    std::vector<Verdict> out;
    const auto figures = NamedFigures(r);
    std::string name = lift.ruleSet.empty() ? limits.defaultRuleSet : lift.ruleSet;
    const RuleSet* set = limits.Find(name);
    if (r.kind == Kind::Brake) {
        // The rule set follows the purpose.
        if (purpose.empty()) return out;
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
        const bool conditional = rule.ratedSpeedAbove || rule.ratedSpeedUpTo;
        const bool ratio = rule.minRatio || rule.maxRatio;
        std::string when;
        if (conditional) {
            when = " (rated speed";
            if (rule.ratedSpeedAbove) when += " > " + Number(*rule.ratedSpeedAbove);
            if (rule.ratedSpeedUpTo) when += " <= " + Number(*rule.ratedSpeedUpTo);
            when += " m/s)";
        }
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
            v.limit = "<= " + Number(*hi);
        }
        v.limit += when;

        if ((ratio || conditional) && !lift.ratedSpeed) {
            v.reason = "rated speed not entered";
        } else if (conditional && ((rule.ratedSpeedAbove && !(*lift.ratedSpeed > *rule.ratedSpeedAbove)) ||
                                   (rule.ratedSpeedUpTo && !(*lift.ratedSpeed <= *rule.ratedSpeedUpTo)))) {
            v.reason = "rule not for this rated speed";
        } else if (!fig->applicable) {
            v.reason = fig->reason;
        } else {
            const bool ok = (!lo || fig->value >= *lo) && (!hi || fig->value <= *hi);
            v.result = ok ? Result::Pass : Result::Fail;
        }
        const std::string motion = BrakeMotionName(r.brake.motion);
        if (r.kind == Kind::Brake && !rule.motion.empty() && rule.motion != motion)
            v.note = std::string("the limit is set for a ") + MotionWords(rule.motion) +
                     "; this record is a " + MotionWords(motion);
        out.push_back(v);
    }
    return out;
}

}  // namespace tarvo::standard
