// Limits file, verdicts and the lift's sidecar.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "analysis/standard/Limits.h"
#include "analysis/standard/Sidecar.h"
#include "tests/support/ChildProcess.h"

namespace tarvo::standard {
namespace {

// Checks how limits are parsed, how figures are judged against them, and how the values entered
// for a lift are kept in a sidecar file beside its document. The verdict tests build results by
// hand, so a pass or fail depends on the rules and not on any signal analysis. The file tests work
// in folders of their own under the system's temporary directory, which they clear before and
// after use. Several of them look at what happens on damaged, missing or unusual files, where
// defaults and a message are expected.
StandardResult Ride(double v95, double vibZ) {
    StandardResult r;
    r.kind = Kind::Ride;
    // Gives each remaining ride figure a small finite value, so a rule that is not under test
    // still finds something to judge.
    for (Figure* f : {&r.ride.maxSpeed, &r.ride.maxAcc, &r.ride.maxDec, &r.ride.a95Acc, &r.ride.a95Dec,
                      &r.ride.maxJerk, &r.ride.travel, &r.ride.vibZA95, &r.ride.vibXMax, &r.ride.vibXA95,
                      &r.ride.vibYMax, &r.ride.vibYA95})
        *f = Figure::Of(0.1);
    r.ride.v95 = Figure::Of(v95);
    // A negative vibZ asks for a figure without a value, as from a ride whose constant-speed part
    // is too short.
    r.ride.vibZMax = vibZ >= 0 ? Figure::Of(vibZ) : Figure::NotApplicable("constant-speed region too short");
    return r;
}

// Returns the first verdict on a figure, or null when no rule judged it. The pointer leads into
// the vector, so the vector has to be a named variable that outlives it.
const Verdict* Find(const std::vector<Verdict>& v, const std::string& figure) {
    for (const Verdict& x : v)
        if (x.figure == figure) return &x;
    return nullptr;
}

TEST(StandardLimits, ShippedLimitsReadAndHoldTheNamedRuleSets) {
    Limits limits;
    std::string error;
    ASSERT_TRUE(ParseLimits(ShippedLimitsText(), limits, error)) << error;
    // The default is a name kept apart from the sets, so it could point at a set that does not
    // exist.
    ASSERT_NE(limits.Find(limits.defaultRuleSet), nullptr);
    const RuleSet* gear = limits.Find("progressive safety gear");
    ASSERT_NE(gear, nullptr);
    ASSERT_EQ(gear->rules.size(), 1u);
    // min and max are optional, as a rule may bound one side only; this one has both.
    EXPECT_EQ(*gear->rules[0].min, 0.2);
    EXPECT_EQ(*gear->rules[0].max, 1.0);
    const RuleSet* buffer = limits.Find("energy-dissipating buffer");
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->rules[1].figure, "longest_above_2_5g");
    EXPECT_EQ(*buffer->rules[1].max, 0.04);
    // Combined sets take the rules of the sets they include.
    const RuleSet* both = limits.Find("GB/T 10058-2023 ride + energy-dissipating buffer");
    ASSERT_NE(both, nullptr);
    // The buffer set adds two rules, which also shows that the include drops none of the ride
    // rules.
    EXPECT_EQ(both->rules.size(), limits.Find("GB/T 10058-2023 ride")->rules.size() + 2);
    for (const RuleSet& s : limits.ruleSets)
        for (const Rule& r : s.rules) EXPECT_FALSE(r.source.empty()) << s.name << " " << r.figure;
}

// The Chinese name and source ride along with the English ones, through an
// include too; a file without them reads as before.
TEST(StandardLimits, ChineseNamesAndSourcesAreKeptBesideTheEnglish) {
    const std::string text = R"({"rule_sets": [
        {"name": "ride", "title_zh": "运行", "rules": [
            {"figure": "vib_z_max_pp", "max": 0.3, "source": "vertical", "source_zh": "垂直"}]},
        {"name": "both", "include": ["ride"]},
        {"name": "plain", "rules": [{"figure": "vib_z_max_pp", "max": 0.3, "source": "vertical"}]}]})";
    Limits limits;
    std::string error;
    ASSERT_TRUE(ParseLimits(text, limits, error)) << error;
    EXPECT_EQ(limits.Find("ride")->titleZh, "运行");
    EXPECT_EQ(limits.Find("plain")->titleZh, "");
    // "both" has no rules of its own, so its verdict shows that the Chinese source came along
    // through the include. 0.5 exceeds 0.3 in all three sets, so only the texts can differ.
    for (const char* set : {"ride", "both", "plain"}) {
        LiftParameters lift;
        lift.ruleSet = set;
        const std::vector<Verdict> verdicts = Judge(Ride(1.0, 0.5), limits, lift);
        const Verdict* v = Find(verdicts, "vib_z_max_pp");
        ASSERT_NE(v, nullptr) << set;
        EXPECT_EQ(v->source, "vertical");
        EXPECT_EQ(v->sourceZh, std::string(set) == "plain" ? "" : "垂直") << set;
        EXPECT_EQ(v->result, Result::Fail) << set;
    }
    // The shipped ride rules carry theirs.
    Limits shipped;
    ASSERT_TRUE(ParseLimits(ShippedLimitsText(), shipped, error)) << error;
    for (const RuleSet& set : shipped.ruleSets) {
        EXPECT_FALSE(set.titleZh.empty()) << set.name;
        for (const Rule& rule : set.rules)
            EXPECT_FALSE(rule.sourceZh.empty()) << set.name << " " << rule.figure;
    }
}

// The file installed beside the program is the one built in, and it reads:
// a damaged data/limits.json fails here, not in front of a user.
TEST(StandardLimits, TheShippedFileReadsAndIsTheBuiltInCopy) {
    // Opened as binary so that the comparison below is byte for byte, with no translation of line
    // ends.
    std::ifstream in(std::string(TARVO_SOURCE_DIR) + "/data/limits.json", std::ios::binary);
    ASSERT_TRUE(in);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, ShippedLimitsText());
    Limits limits;
    std::string error;
    EXPECT_TRUE(ParseLimits(text, limits, error)) << error;
    EXPECT_FALSE(limits.ruleSets.empty());
    std::string warning;
    // Loading by path has to arrive at the same sets as parsing the text, and without a warning.
    EXPECT_EQ(LoadLimits(std::string(TARVO_SOURCE_DIR) + "/data/limits.json", warning).ruleSets.size(),
              limits.ruleSets.size());
    EXPECT_EQ(warning, "");
}

TEST(StandardLimits, BrokenLimitsAreRefusedWithTheReason) {
    // Each text is broken in one way, and part is a piece of the message that must name it. The
    // first two end too early, the others are complete JSON with wrong content.
    const struct {
        const char* text;
        const char* part;
    } cases[] = {
        {"", "unexpected end"},
        {"{\"rule_sets\": [", "unexpected end"},
        {"{}", "rule_sets"},
        {"{\"rule_sets\": [{\"rules\": []}]}", "no name"},
        {"{\"rule_sets\": [{\"name\": \"a\", \"rules\": [{\"figure\": \"v95\"}]}]}", "no limit"},
        {"{\"rule_sets\": [{\"name\": \"a\", \"include\": [\"a\"]}]}", "include each other"},
        {"{\"rule_sets\": [{\"name\": \"a\", \"include\": [\"b\"]}]}", "unknown rule set"},
    };
    for (const auto& c : cases) {
        // Fresh for each text, so nothing from an earlier case can carry over.
        Limits l;
        std::string error;
        EXPECT_FALSE(ParseLimits(c.text, l, error)) << c.text;
        EXPECT_NE(error.find(c.part), std::string::npos) << c.text << " -> " << error;
    }
}

TEST(StandardLimits, VerdictsPassFailOrNotApplicableWithTheReason) {
    Limits limits;
    std::string error;
    ASSERT_TRUE(ParseLimits(ShippedLimitsText(), limits, error));
    LiftParameters lift;
    lift.ruleSet = "GB/T 10058-2023 ride";

    // No rated speed: speed rules cannot be judged.
    auto v = Judge(Ride(1.0, 0.25), limits, lift);
    ASSERT_NE(Find(v, "v95"), nullptr);
    EXPECT_EQ(Find(v, "v95")->result, Result::NotApplicable);
    EXPECT_EQ(Find(v, "v95")->reason, "rated speed not entered");
    EXPECT_EQ(Find(v, "vib_z_max_pp")->result, Result::Pass);
    EXPECT_EQ(Find(v, "vib_z_max_pp")->limit, "<= 0.3");

    // The speed band is 0.92 to 1.05 times the rated speed, so 1.06 m/s lies just above it at 1.0
    // m/s, as 0.31 lies just above the vibration limit of 0.3.
    lift.ratedSpeed = 1.0;
    v = Judge(Ride(1.06, 0.31), limits, lift);
    EXPECT_EQ(Find(v, "v95")->result, Result::Fail);
    EXPECT_EQ(Find(v, "v95")->limit, "0.92-1.05 x rated speed (0.92-1.05)");
    EXPECT_EQ(Find(v, "vib_z_max_pp")->result, Result::Fail);
    // A95 acceleration rules are for rated speeds above 1.0 m/s.
    for (const Verdict& x : v) {
        // The rated speed is exactly 1.0 here and the rule starts above it, so the boundary itself
        // is outside the rule.
        if (x.figure == "a95_acc") {
            EXPECT_EQ(x.reason, "rule not for this rated speed");
        }
    }

    // The band moves with the rated speed, to 1.61 to 1.84 m/s, and the acceleration rule now
    // applies. The -1 leaves the vertical vibration without a value, and the verdict must pass on
    // that figure's own reason.
    lift.ratedSpeed = 1.75;
    v = Judge(Ride(1.75, -1), limits, lift);
    EXPECT_EQ(Find(v, "v95")->result, Result::Pass);
    EXPECT_EQ(Find(v, "vib_z_max_pp")->result, Result::NotApplicable);
    EXPECT_EQ(Find(v, "vib_z_max_pp")->reason, "constant-speed region too short");
    EXPECT_EQ(Find(v, "a95_acc")->result, Result::Fail);  // 0.1 < 0.5

    // Brake rules do not apply to a ride; an unknown rule set says so.
    EXPECT_EQ(Find(v, "avg_dec_g"), nullptr);
    lift.ruleSet = "no such set";
    v = Judge(Ride(1.0, 0.1), limits, lift);
    // An unknown set gives a single verdict that carries the reason, not an empty list that could
    // be read as nothing to complain about.
    ASSERT_EQ(v.size(), 1u);
    EXPECT_NE(v[0].reason.find("not in the limits file"), std::string::npos);

    // Nothing entered: the limits file's default set.
    lift = {};
    v = Judge(Ride(1.0, 0.1), limits, lift);
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(v[0].rule, limits.defaultRuleSet);
}

TEST(StandardLimits, BufferRulesJudgeTheBrakeFigures) {
    Limits limits;
    std::string error;
    ASSERT_TRUE(ParseLimits(ShippedLimitsText(), limits, error));
    // Only the two figures the checks look at are filled in. An average of 0.9 gn passes, while
    // 0.05 s above 2.5 gn exceeds the 0.04 s allowed.
    StandardResult r;
    r.kind = Kind::Brake;
    r.brake.avgDecG = Figure::Of(0.9);
    r.brake.longestAbove = Figure::Of(0.05);
    LiftParameters lift;
    lift.ruleSet = "energy-dissipating buffer";
    const auto v = Judge(r, limits, lift, "buffer");
    EXPECT_EQ(Find(v, "avg_dec_g")->result, Result::Pass);
    EXPECT_EQ(Find(v, "longest_above_2_5g")->result, Result::Fail);
}

TEST(StandardSidecar, WrittenAtomicallyAndReadLeniently) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tarvo-sidecar-test";
    // Leftovers of an aborted run would upset the count of files further down.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string doc = (dir / "lift.lif").string();
    const std::string path = SidecarPath(doc);
    EXPECT_EQ(path, doc + ".json");

    // Missing: nothing entered.
    LiftParameters none = ReadLiftParameters(path);
    EXPECT_FALSE(none.ratedSpeed);
    EXPECT_TRUE(none.ruleSet.empty());

    LiftParameters lift;
    lift.ratedSpeed = 1.75;
    lift.ratedLoad = 1000;
    // The quotes inside the name have to be escaped on writing and restored on reading, or the
    // file would no longer parse.
    lift.ruleSet = "GB/T 10058-2023 ride + \"quoted\"";
    lift.purposes = {{3, "buffer"}, {12, "ucmp"}};
    std::string error;
    ASSERT_TRUE(WriteLiftParameters(path, lift, error)) << error;
    const LiftParameters back = ReadLiftParameters(path);
    EXPECT_EQ(back.ratedSpeed, 1.75);
    EXPECT_EQ(back.ratedLoad, 1000.0);
    EXPECT_EQ(back.ruleSet, lift.ruleSet);
    EXPECT_EQ(back.purposes, lift.purposes);
    // A record without an entry gives an empty purpose, the same as one for which none was chosen.
    EXPECT_EQ(back.PurposeOf(3), "buffer");
    EXPECT_EQ(back.PurposeOf(4), "");
    // The document itself is never created, so the sidecar must be the only entry in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);  // no temporary left

    // Damaged files and wrong types mean "not entered", value by value.
    const struct {
        const char* text;
        bool speed;
        bool rule;
    } cases[] = {
        {"{\"rated_speed\": 1.0, \"rule_set\": ", false, false},
        {"garbage", false, false},
        {"{\"rated_speed\": \"fast\", \"rule_set\": \"x\"}", false, true},
        {"{\"rated_speed\": -2, \"rule_set\": 7}", false, false},
        {"{\"rated_speed\": 2.5, \"extra\": [1, 2]}", true, false},
        // Purposes: only a record number with a known purpose is taken.
        {"{\"records\": {\"3\": {\"purpose\": \"buffer\"}, \"x\": {\"purpose\": \"acop\"}, "
         "\"0\": {\"purpose\": \"acop\"}, \"4\": {\"purpose\": \"fly\"}, \"5\": \"ucmp\"}}",
         false, false},
    };
    for (const auto& c : cases) {
        // The stream is a temporary, closed at the end of the statement, so the text is on disk
        // before it is read back.
        std::ofstream(path) << c.text;
        const LiftParameters l = ReadLiftParameters(path);
        // The two values are judged apart: a speed given as text is dropped while the rule set
        // beside it is kept. A file cut off in the middle loses both, even though its speed was
        // complete.
        EXPECT_EQ(l.ratedSpeed.has_value(), c.speed) << c.text;
        EXPECT_EQ(!l.ruleSet.empty(), c.rule) << c.text;
        // Of the five entries only record 3 is kept. The others have a key that is no number, the
        // number 0, an unknown purpose, and a bare string where an object belongs.
        EXPECT_EQ(l.purposes.size(), std::string(c.text).find("records") != std::string::npos ? 1u : 0u);
    }

    // An unwritable place is reported and leaves the old file alone.
    std::ofstream(path) << "{\"rated_speed\": 1.0}";
    EXPECT_FALSE(WriteLiftParameters(path + "/x.json", lift, error));  // under a file, not a folder
    EXPECT_NE(error.find("cannot write"), std::string::npos);
    EXPECT_EQ(ReadLiftParameters(path).ratedSpeed, 1.0);
    std::filesystem::remove_all(dir);
}

// A set that two others include adds its rules once; a set named many times
// over is expanded once; only a set that reaches itself is a cycle; and the
// rules are bounded once the includes are expanded.
TEST(StandardLimits, IncludesExpandEachSetOnceAndOnlyTrueCyclesAreRefused) {
    // Writes one rule set as JSON. Its rules differ only in their max, counting up from 0, and
    // they come before the includes.
    auto set = [](const std::string& name, const std::vector<std::string>& includes, int rules) {
        std::string t = "{\"name\": \"" + name + "\", \"rules\": [";
        for (int i = 0; i < rules; ++i)
            t += std::string(i ? "," : "") + "{\"figure\": \"vib_z_max_pp\", \"max\": " + std::to_string(i) +
                 "}";
        t += "], \"include\": [";
        for (std::size_t i = 0; i < includes.size(); ++i) t += (i ? ",\"" : "\"") + includes[i] + "\"";
        return t + "]}";
    };
    // Joins sets into a complete limits file, in the order given. A set may include one that comes
    // later, as top does below.
    auto file = [](const std::vector<std::string>& sets) {
        std::string t = "{\"rule_sets\": [";
        for (std::size_t i = 0; i < sets.size(); ++i) t += (i ? "," : "") + sets[i];
        return t + "]}";
    };
    Limits limits;
    std::string error;
    // A diamond: top includes left and right, both include base.
    ASSERT_TRUE(ParseLimits(file({set("top", {"left", "right"}, 1), set("left", {"base"}, 1),
                                  set("right", {"base"}, 1), set("base", {}, 2)}),
                            limits, error))
        << error;
    // One rule each from top, left and right and two from base make 5. Taking base once for each
    // path would give 7.
    EXPECT_EQ(limits.Find("top")->rules.size(), 5u);
    EXPECT_EQ(limits.Find("left")->rules.size(), 3u);

    // Sixty sets, each naming the next twice: 2^60 rules when expanded
    // blindly, sixty here.
    std::vector<std::string> chain;
    // s0 to s58 each include their successor twice and s59 ends the chain. If an expanded set were
    // not remembered, the work would double at every step and the test would not finish.
    for (int i = 0; i < 60; ++i)
        chain.push_back(
            set("s" + std::to_string(i),
                i < 59 ? std::vector<std::string>{"s" + std::to_string(i + 1), "s" + std::to_string(i + 1)}
                       : std::vector<std::string>{},
                1));
    ASSERT_TRUE(ParseLimits(file(chain), limits, error)) << error;
    // One rule from each of the 60 sets, since the second mention adds nothing.
    EXPECT_EQ(limits.Find("s0")->rules.size(), 60u);

    // The first file closes a ring of three sets. In the second, b includes itself and is reached
    // through a, so a cycle must be found even where the starting set is not part of it.
    const struct {
        std::vector<std::string> sets;
        const char* part;
    } refused[] = {
        {{set("a", {"b"}, 1), set("b", {"c"}, 1), set("c", {"a"}, 1)}, "include each other"},
        {{set("a", {"b"}, 1), set("b", {"b"}, 1)}, "include each other"},
    };
    for (const auto& c : refused) {
        EXPECT_FALSE(ParseLimits(file(c.sets), limits, error));
        EXPECT_NE(error.find(c.part), std::string::npos) << error;
    }
    // 150 sets of ten rules, each including the next: 1,500 rules in the
    // file, 113,250 once expanded.
    std::vector<std::string> longChain;
    // s149 ends with 10 rules, s148 with 20 and s0 with 1,500. The sum is 10 * (1 + 2 + ... + 150)
    // = 113,250, so the bound is on the total over the sets and not on the text.
    for (int i = 0; i < 150; ++i)
        longChain.push_back(
            set("s" + std::to_string(i),
                i < 149 ? std::vector<std::string>{"s" + std::to_string(i + 1)} : std::vector<std::string>{},
                10));
    EXPECT_FALSE(ParseLimits(file(longChain), limits, error));
    EXPECT_NE(error.find("once their includes are expanded"), std::string::npos) << error;
}

// The side files get the document's guards: a FIFO is not waited on, a
// device is not read without end, and the message names the file.
TEST(StandardSidecar, SideFilesAreRegularFilesOfABoundedSize) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tarvo-side-files";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // Nobody ever writes to this pipe, so a plain blocking open for reading would wait for good.
    const std::string fifo = (dir / "fifo.json").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string zero = (dir / "zero.json").string();
    // A link to a device that never reports an end of file. Following the link is fine, but what
    // it leads to must be recognised before reading.
    std::filesystem::create_symlink("/dev/zero", zero);
    const std::string big = (dir / "big.json").string();
    // Well-formed JSON with 2 MiB of padding, so its size is the only ground for refusing it.
    std::ofstream(big) << "{\"rule_sets\": [], \"pad\": \"" << std::string(2 << 20, 'x') << "\"}";
    const struct {
        std::string path;
        const char* part;
    } cases[] = {
        {fifo, "not a regular file"},
        {zero, "not a regular file"},
        {big, "larger than"},
        {(dir / "missing.json").string(), "No such file"},
    };
    for (const auto& c : cases) {
        // Runs in a child process because the signal from alarm ends the process that gets it, and
        // the test program itself has to live on. The child returns an empty string for success or
        // a text that says which reader went wrong.
        const std::string result = test::RunInChild([&]() -> std::string {
            ::alarm(10);  // a blocking open fails the test instead of hanging it
            Limits limits;
            std::string error;
            if (ReadLimitsFile(c.path, limits, error)) return "limits read";
            // The message must hold both the path and the cause, so a user can tell which file is
            // meant.
            if (error.find(c.path) == std::string::npos || error.find(c.part) == std::string::npos)
                return "limits: " + error;
            std::string problem;
            const LiftParameters lift = ReadLiftParameters(c.path, &problem);
            if (lift.ratedSpeed) return "sidecar read";
            // The two readers differ on a missing file. For limits it is an error, while a lift
            // without a sidecar is normal and must leave problem empty.
            const bool missing = c.path.find("missing") != std::string::npos;
            if (missing ? !problem.empty() : problem.find(c.path) == std::string::npos)
                return "sidecar: " + problem;
            return "";
        });
        EXPECT_EQ(result, "") << c.path;
    }
    std::filesystem::remove_all(dir);
}

// A damaged per-user limits file falls back to the shipped ones and says so.
TEST(StandardLimits, ADamagedPerUserFileFallsBackAndSaysWhy) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tarvo-user-limits";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "tarvo");
    std::ofstream((dir / "tarvo" / "limits.json").string()) << "{\"rule_sets\": [";
    // The environment belongs to the whole process, so the old value is put back for the tests
    // that follow. It is copied into a string because the pointer from getenv may not survive the
    // setenv below.
    const char* before = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = before ? before : "";
    ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    std::string warning;
    // An empty path means that no file was named, so the search goes on to the per-user file under
    // XDG_CONFIG_HOME.
    const Limits limits = LoadLimits("", warning);
    EXPECT_EQ(limits.origin, "shipped");
    EXPECT_NE(limits.note.find("limits.json"), std::string::npos) << limits.note;
    // The same sentence is kept with the limits and handed to the caller.
    EXPECT_EQ(limits.note, warning);
    std::filesystem::remove(dir / "tarvo" / "limits.json");
    warning.clear();
    EXPECT_TRUE(LoadLimits("", warning).note.empty());  // no file of one's own is no news
    EXPECT_TRUE(warning.empty());
    // Unset and empty are different states, so a variable that was not there before is removed and
    // not set to an empty string.
    if (before)
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(dir);
}

// The sidecar's temporary is not a name another user can foresee and lay a
// link at: the write replaces neither the link's target nor leaves a link.
TEST(StandardSidecar, LinksLaidAtTheTemporaryNamesAreNotFollowed) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tarvo-sidecar-links";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string victim = (dir / "victim").string();
    std::ofstream(victim) << "precious";
    const std::string path = SidecarPath((dir / "lift.lif").string());
    // The two names a simple writer would use, with and without the process id. The write below
    // runs in this same process, so getpid gives the id it would use.
    std::filesystem::create_symlink(victim, path + ".tmp" + std::to_string(::getpid()));
    std::filesystem::create_symlink(victim, path + ".tmp");
    LiftParameters lift;
    lift.ratedSpeed = 1.0;
    std::string error;
    ASSERT_TRUE(WriteLiftParameters(path, lift, error)) << error;
    // Had the write gone through either link, the new content would stand here in place of the
    // old.
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
    // symlink_status looks at the entry itself. Plain status would follow a link and report its
    // target as a regular file, which would hide a link left at path.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path)));
    EXPECT_EQ(ReadLiftParameters(path).ratedSpeed, 1.0);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tarvo::standard
