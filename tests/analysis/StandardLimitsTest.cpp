// Limits file, verdicts and the lift's sidecar.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "analysis/standard/Limits.h"
#include "analysis/standard/Sidecar.h"

namespace tarvo::standard {
namespace {

StandardResult Ride(double v95, double vibZ) {
    StandardResult r;
    r.kind = Kind::Ride;
    for (Figure* f : {&r.ride.maxSpeed, &r.ride.maxAcc, &r.ride.maxDec, &r.ride.a95Acc, &r.ride.a95Dec,
                      &r.ride.maxJerk, &r.ride.travel, &r.ride.vibZA95, &r.ride.vibXMax, &r.ride.vibXA95,
                      &r.ride.vibYMax, &r.ride.vibYA95})
        *f = Figure::Of(0.1);
    r.ride.v95 = Figure::Of(v95);
    r.ride.vibZMax = vibZ >= 0 ? Figure::Of(vibZ) : Figure::NotApplicable("constant-speed region too short");
    return r;
}

const Verdict* Find(const std::vector<Verdict>& v, const std::string& figure) {
    for (const Verdict& x : v)
        if (x.figure == figure) return &x;
    return nullptr;
}

TEST(StandardLimits, ShippedLimitsReadAndHoldTheNamedRuleSets) {
    Limits limits;
    std::string error;
    ASSERT_TRUE(ParseLimits(ShippedLimitsText(), limits, error)) << error;
    ASSERT_NE(limits.Find(limits.defaultRuleSet), nullptr);
    const RuleSet* gear = limits.Find("progressive safety gear");
    ASSERT_NE(gear, nullptr);
    ASSERT_EQ(gear->rules.size(), 1u);
    EXPECT_EQ(*gear->rules[0].min, 0.2);
    EXPECT_EQ(*gear->rules[0].max, 1.0);
    const RuleSet* buffer = limits.Find("energy-dissipating buffer");
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->rules[1].figure, "longest_above_2_5g");
    EXPECT_EQ(*buffer->rules[1].max, 0.04);
    // Combined sets take the rules of the sets they include.
    const RuleSet* both = limits.Find("GB/T 10058-2023 ride + energy-dissipating buffer");
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(both->rules.size(), limits.Find("GB/T 10058-2023 ride")->rules.size() + 2);
    for (const RuleSet& s : limits.ruleSets)
        for (const Rule& r : s.rules) EXPECT_FALSE(r.source.empty()) << s.name << " " << r.figure;
}

TEST(StandardLimits, BrokenLimitsAreRefusedWithTheReason) {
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

    lift.ratedSpeed = 1.0;
    v = Judge(Ride(1.06, 0.31), limits, lift);
    EXPECT_EQ(Find(v, "v95")->result, Result::Fail);
    EXPECT_EQ(Find(v, "v95")->limit, "0.92-1.05 x rated speed (0.92-1.05)");
    EXPECT_EQ(Find(v, "vib_z_max_pp")->result, Result::Fail);
    // A95 acceleration rules are for rated speeds above 1.0 m/s.
    for (const Verdict& x : v) {
        if (x.figure == "a95_acc") {
            EXPECT_EQ(x.reason, "rule not for this rated speed");
        }
    }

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
    lift.ruleSet = "GB/T 10058-2023 ride + \"quoted\"";
    lift.purposes = {{3, "buffer"}, {12, "ucmp"}};
    std::string error;
    ASSERT_TRUE(WriteLiftParameters(path, lift, error)) << error;
    const LiftParameters back = ReadLiftParameters(path);
    EXPECT_EQ(back.ratedSpeed, 1.75);
    EXPECT_EQ(back.ratedLoad, 1000.0);
    EXPECT_EQ(back.ruleSet, lift.ruleSet);
    EXPECT_EQ(back.purposes, lift.purposes);
    EXPECT_EQ(back.PurposeOf(3), "buffer");
    EXPECT_EQ(back.PurposeOf(4), "");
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
        std::ofstream(path) << c.text;
        const LiftParameters l = ReadLiftParameters(path);
        EXPECT_EQ(l.ratedSpeed.has_value(), c.speed) << c.text;
        EXPECT_EQ(!l.ruleSet.empty(), c.rule) << c.text;
        EXPECT_EQ(l.purposes.size(), std::string(c.text).find("records") != std::string::npos ? 1u : 0u);
    }

    // An unwritable place is reported and leaves the old file alone.
    std::ofstream(path) << "{\"rated_speed\": 1.0}";
    EXPECT_FALSE(WriteLiftParameters(path + "/x.json", lift, error));  // under a file, not a folder
    EXPECT_NE(error.find("cannot write"), std::string::npos);
    EXPECT_EQ(ReadLiftParameters(path).ratedSpeed, 1.0);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tarvo::standard
