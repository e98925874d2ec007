#pragma once
// Limits and verdicts: named rule sets from the limits file, the lift's own
// values (rated speed, rated load, chosen rule set), and a verdict per figure.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "analysis/standard/StandardTypes.h"

namespace tarvo::standard {

struct Rule {
    std::string figure;                                     // a key of the standard JSON, e.g. "vib_z_max_pp"
    std::optional<double> min, max;                         // absolute
    std::optional<double> minRatio, maxRatio;               // of the rated speed
    std::optional<double> ratedSpeedAbove, ratedSpeedUpTo;  // when the rule applies
    std::string motion;  // the brake motion the limit is set for ("free_fall"), empty: any
    std::string source;
    std::string sourceZh;  // the same in Chinese, or empty
};

struct RuleSet {
    std::string name;
    std::string titleZh;  // its name in Chinese, or empty
    std::string purpose;  // the brake test purpose it judges (a key of TestPurposes()), or empty
    std::vector<Rule> rules;
};

struct Limits {
    std::string origin;  // where they were read from
    std::string note;    // why these and not the user's own, or empty
    std::string defaultRuleSet;
    std::vector<RuleSet> ruleSets;
    const RuleSet* Find(const std::string& name) const;
};

// The limits shipped with the program (the text of data/limits.json).
const std::string& ShippedLimitsText();
// Reads a limits text; false with the reason when it is not a usable limits
// file. Rule sets may include others by name.
bool ParseLimits(const std::string& text, Limits& out, std::string& error);
// Reads a limits file the user named; false with a message naming the file
// when it cannot be read or is not a usable limits file.
bool ReadLimitsFile(const std::string& path, Limits& out, std::string& error);
// The per-user copy when it exists and reads, else the shipped limits. A
// damaged per-user copy is reported in warning (and in the limits' note) and
// the shipped ones are used.
Limits LoadLimits(const std::string& explicitPath, std::string& warning);
std::string UserLimitsPath();

// What the user entered for the lift; anything may be missing.
struct LiftParameters {
    std::optional<double> ratedSpeed;  // m/s
    std::optional<double> ratedLoad;   // kg
    std::string ruleSet;               // empty: not entered
    // What each brake record was tested for, by record number (1-based).
    std::map<int, std::string> purposes;
    std::string PurposeOf(int record) const;
};

enum class Result { Pass, Fail, NotApplicable };
const char* ResultName(Result r);

struct Verdict {
    std::string figure;
    Figure value;
    std::string limit;  // as text, e.g. "<= 0.3", "0.92-1.05 x rated speed (0.92-1.05)"
    std::string rule;   // the rule set's name
    std::string source;
    std::string sourceZh;  // the rule's source in Chinese, or empty
    Result result = Result::NotApplicable;
    std::string reason;  // for not applicable
    std::string note;    // a condition of the limit the record does not meet, or empty
};

// The figures of a result by their JSON keys, in the JSON's order.
std::vector<std::pair<std::string, const Figure*>> NamedFigures(const StandardResult& r);

// One verdict per rule of the chosen rule set that concerns a figure of this
// record's kind (the limits file's default when none was entered). A brake
// record is judged by the rule set of its test purpose (the one entered when
// it is of that purpose); with no purpose it gets no verdicts.
std::vector<Verdict> Judge(const StandardResult& r, const Limits& limits, const LiftParameters& lift,
                           const std::string& purpose = {});

// What to tell the user instead of verdicts (a brake record without its test
// purpose), or empty.
std::string VerdictNote(const StandardResult& r, const std::string& purpose);
extern const char* const kPurposeNeeded;

}  // namespace tarvo::standard
