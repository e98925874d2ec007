// tarvo-cli analyse / export with --standard on a document of simulated runs.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/standard/JsonValue.h"
#include "tests/support/ShellRun.h"

namespace tarvo {
namespace {

using standard::JsonValue;

using CliResult = test::ShellResult;

// Runs the real tarvo-cli through a shell on a small demo document and checks what it prints as
// JSON or writes as CSV. SetUp makes a new folder and document for each test, so no stored lift
// value or test purpose carries over from one test to the next. Within a test the runs do share
// state: options given to one run are stored in a sidecar beside the document or in the private
// config folder, and later runs read them back. The order of the calls in a test body therefore
// matters.
class CliStandard : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time apart. Tests within one
        // process share the name, hence the removal before the folder is made.
        m_dir = std::filesystem::temp_directory_path() / ("tarvo-cli-standard-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        m_doc = (m_dir / "demo.lif").string();
        // A fatal failure here makes GoogleTest skip the test body, so no test runs on a document
        // that was not made.
        ASSERT_EQ(Cli("demo " + m_doc).status, 0);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // Runs with a private per-user folder; stdout only unless asked.
    CliResult Cli(const std::string& args, bool withErrors = false) {
        // The variable is set for this one command only. args reaches the shell as it stands, so a
        // caller quotes a value with spaces itself, as is done for the rule set names.
        return test::RunShell("XDG_CONFIG_HOME='" + (m_dir / "config").string() + "' " + test::TarvoCli() +
                              " " + args + (withErrors ? " 2>&1" : " 2>/dev/null"));
    }
    JsonValue Analyse(const std::string& extra) {
        // EXPECT is used because the ASSERT macros need a function returning void. After a failure
        // the test goes on with whatever the parser left in v.
        const CliResult r = Cli("analyse " + m_doc + " " + extra);
        EXPECT_EQ(r.status, 0) << r.out;
        JsonValue v;
        std::string error;
        EXPECT_TRUE(standard::ParseJson(r.out, v, error)) << error << "\n" << r.out;
        return v;
    }

    std::filesystem::path m_dir;
    std::string m_doc;
};

TEST_F(CliStandard, AnalyseAddsTheStandardMemberToEachRecord) {
    const JsonValue all = Analyse(
        "--standard --rated-speed 1.75 --rated-load 1000 --rule-set 'GB/T 10058-2023 ride + progressive "
        "safety gear'");
    ASSERT_TRUE(all.IsArray());
    // Without --record the output is an array over the records; with it, the later tests read a
    // single object.
    ASSERT_EQ(all.items.size(), 3u);  // ride, fall, metering

    const JsonValue& ride = all.items[0]["standard"];
    EXPECT_NE(ride["method"].text.find("1.1"), std::string::npos);
    EXPECT_EQ(ride["kind"].text, "ride");
    for (const char* key :
         {"max_speed", "v95", "max_acc", "max_dec", "a95_acc", "a95_dec", "max_jerk", "travel",
          "vib_z_max_pp", "vib_z_a95_pp", "vib_x_max_pp", "vib_x_a95_pp", "vib_y_max_pp", "vib_y_a95_pp"})
        EXPECT_TRUE(ride["ride"][key].IsNumber()) << key;
    EXPECT_NEAR(ride["ride"]["max_speed"].number, 1.75, 0.01);
    ASSERT_EQ(ride["ride"]["boundaries_s"].items.size(), 4u);
    // Without this check an empty list would pass, since the loop below would have nothing to
    // test.
    ASSERT_FALSE(ride["verdicts"].items.empty());
    for (const JsonValue& v : ride["verdicts"].items) {
        for (const char* key : {"figure", "limit", "rule", "source", "result"})
            EXPECT_TRUE(v[key].IsString()) << key;
        EXPECT_TRUE(v["result"].text == "pass" || v["result"].text == "fail" ||
                    (v["result"].text == "not applicable" && !v["reason"].text.empty()));
    }

    const JsonValue& brake = all.items[1]["standard"];
    EXPECT_EQ(brake["kind"].text, "brake");
    EXPECT_TRUE(brake["brake"]["avg_dec_g"].IsNumber());
    EXPECT_EQ(brake["brake"]["instants_s"].items.size(), 3u);
    EXPECT_TRUE(brake["brake"]["calibration"]["found"].boolean);
    EXPECT_EQ(brake["brake"]["motion"].text, "free_fall");
    EXPECT_EQ(brake["brake"]["direction"].text, "down");
    // This record has had no --test-purpose yet, neither in this run nor stored from an earlier
    // one.
    EXPECT_EQ(brake["brake"]["purpose"].type, JsonValue::Type::Null);
    for (const char* key : {"max_speed", "braking_time", "braking_distance", "total_distance", "avg_dec_g",
                            "avg_dec_distance_g", "peak_dec_g", "time_above_2_5g", "longest_above_2_5g",
                            "fall_time", "fall_distance", "fall_acc_g"})
        EXPECT_TRUE(brake["brake"][key].IsNumber()) << key;
    // No test purpose: no verdicts (not the ride's, not "no limit"), a sentence asking for it.
    EXPECT_TRUE(brake["verdicts"].items.empty());
    EXPECT_NE(brake["verdicts_note"].text.find("test purpose"), std::string::npos);

    const JsonValue& metering = all.items[2]["standard"];
    EXPECT_EQ(metering["kind"].text, "none");
    EXPECT_FALSE(metering["reason"].text.empty());

    // The classic output is unchanged without the flag.
    EXPECT_EQ(Analyse("").items[0]["standard"].type, JsonValue::Type::Null);
}

TEST_F(CliStandard, LiftValuesAreKeptBesideTheDocument) {
    // Run for what it stores; the returned JSON is not needed.
    Analyse("--standard --record 1 --rated-speed 1.75");
    ASSERT_TRUE(std::filesystem::exists(m_doc + ".json"));
    EXPECT_TRUE(std::filesystem::exists(m_dir / "config" / "tarvo" / "lift.json"));  // the per-user default

    // A later run without the values reads them back.
    JsonValue one = Analyse("--standard --record 1");
    // An exact comparison works because 1.75 is 7/4, which a double holds without rounding.
    EXPECT_EQ(one["standard"]["lift"]["rated_speed"].number, 1.75);

    // A damaged sidecar means "not entered"; the speed rule cannot be judged.
    std::ofstream(m_doc + ".json") << "{\"rated_speed\": 1.7";
    // The sidecar now breaks off before its closing brace. The per-user default from the first run
    // still exists, yet the speed must read as null: a damaged sidecar does not fall back on it.
    one = Analyse("--standard --record 1");
    EXPECT_EQ(one["standard"]["lift"]["rated_speed"].type, JsonValue::Type::Null);
    // Set once a v95 verdict is met, so that a list without one fails instead of passing
    // unchecked.
    bool sawSpeedRule = false;
    for (const JsonValue& v : one["standard"]["verdicts"].items) {
        if (v["figure"].text != "v95") continue;
        sawSpeedRule = true;
        EXPECT_EQ(v["result"].text, "not applicable");
        EXPECT_EQ(v["reason"].text, "rated speed not entered");
    }
    EXPECT_TRUE(sawSpeedRule);
}

TEST_F(CliStandard, TheTestPurposeIsKeptPerRecordAndChoosesTheRules) {
    // --record counts from 1, so 2 is the brake record found at items[1] when all are listed.
    JsonValue fall = Analyse("--standard --record 2 --test-purpose safety_gear");
    EXPECT_EQ(fall["standard"]["brake"]["purpose"].text, "safety_gear");
    // Refers into fall, so it must not be used once fall is assigned again below.
    const JsonValue& verdicts = fall["standard"]["verdicts"];
    ASSERT_EQ(verdicts.items.size(), 1u);  // the safety gear's average deceleration
    EXPECT_EQ(verdicts.items[0]["figure"].text, "avg_dec_g");
    EXPECT_EQ(verdicts.items[0]["rule"].text, "progressive safety gear");
    EXPECT_EQ(fall["standard"]["verdicts_note"].type, JsonValue::Type::Null);

    // Kept beside the document for that record only, never as the per-user default.
    JsonValue sidecar;
    std::string error, text;
    // With NUL as the delimiter, getline reads the whole text file in one call.
    std::getline(std::ifstream(m_doc + ".json"), text, '\0');
    ASSERT_TRUE(standard::ParseJson(text, sidecar, error)) << error;
    EXPECT_EQ(sidecar["records"]["2"]["purpose"].text, "safety_gear");
    // No purpose is given here, so the value can only come from what the earlier run stored.
    EXPECT_EQ(Analyse("--standard --record 2")["standard"]["brake"]["purpose"].text, "safety_gear");
    EXPECT_EQ(Analyse("--standard --record 1")["standard"]["ride"].IsObject(), true);
    // If the next file cannot be opened, getline leaves text as it was, and the sidecar's
    // "records" would still be found in it.
    text.clear();
    std::getline(std::ifstream((m_dir / "config" / "tarvo" / "lift.json").string()), text, '\0');
    EXPECT_EQ(text.find("records"), std::string::npos);

    // Another purpose, another rule set; export keeps it too; "none" takes it away.
    fall = Analyse("--standard --record 2 --test-purpose buffer");
    EXPECT_EQ(fall["standard"]["verdicts"].items.size(), 2u);
    const std::string csv = (m_dir / "fall.csv").string();
    ASSERT_EQ(Cli("export " + m_doc + " --record 2 --csv " + csv + " --standard --test-purpose ucmp").status,
              0);
    // Reads back the purpose that the export command stored, which replaced "buffer".
    fall = Analyse("--standard --record 2");
    EXPECT_EQ(fall["standard"]["brake"]["purpose"].text, "ucmp");
    EXPECT_EQ(fall["standard"]["verdicts"].items[0]["figure"].text, "total_distance");
    fall = Analyse("--standard --record 2 --test-purpose none");
    EXPECT_TRUE(fall["standard"]["verdicts"].items.empty());
}

TEST_F(CliStandard, BadOptionsAreRefused) {
    // Each row pairs a command line with a fragment its error message must contain.
    const struct {
        const char* args;
        const char* part;
    } cases[] = {
        {"--standard --rated-speed fast", "--rated-speed needs"},
        {"--standard --rated-load -5", "--rated-load needs"},
        {"--standard --rule-set 'no such set'", "no rule set"},
        {"--rated-speed 1.0", "go with --standard"},
        {"--standard --record 2 --test-purpose brake", "--test-purpose needs one of"},
        {"--standard --test-purpose buffer", "goes with --record"},
        {"--record 2 --test-purpose buffer", "go with --standard"},
    };
    for (const auto& c : cases) {
        // Errors are merged into the output here because the message is what is checked.
        const CliResult r = Cli("analyse " + m_doc + " " + c.args, true);
        EXPECT_EQ(r.status, 2) << c.args;  // a wrong command line
        EXPECT_NE(r.out.find(c.part), std::string::npos) << c.args << " -> " << r.out;
    }
    // Checked after all the cases: a refused command must not store its options, even where the
    // purpose itself was a valid one.
    EXPECT_FALSE(std::filesystem::exists(m_doc + ".json"));
}

// A per-user limits file that names a member twice is not used, and the
// note saying so is valid JSON although the folder's name is not UTF-8.
TEST_F(CliStandard, ARefusedLimitsFileIsNamedInValidJson) {
    // The byte 0xFF never occurs in valid UTF-8. The command is built by hand below because Cli
    // fixes the config folder.
    const std::filesystem::path config = m_dir / "conf\xff";
    std::filesystem::create_directories(config / "tarvo");
    std::ofstream((config / "tarvo" / "limits.json").string())
        << "{\"default_rule_set\": \"x\", \"rule_sets\": [], \"default_rule_set\": \"y\"}";
    const CliResult r = test::RunShell("XDG_CONFIG_HOME='" + config.string() + "' " + test::TarvoCli() +
                                       " analyse " + m_doc + " --standard --record 1 2>/dev/null");
    ASSERT_EQ(r.status, 0) << r.out;
    JsonValue one;
    std::string error;
    ASSERT_TRUE(standard::ParseJson(r.out, one, error)) << error;  // which refuses text not in UTF-8
    const JsonValue& lift = one["standard"]["lift"];
    EXPECT_EQ(lift["limits"].text, "shipped");
    const std::string& note = lift["limits_note"].text;
    // The three bytes are U+FFFD, the replacement character, in UTF-8: the one bad byte of the
    // folder's name becomes one such character.
    EXPECT_NE(note.find("conf\xef\xbf\xbd/tarvo/limits.json"), std::string::npos) << note;
    EXPECT_NE(note.find("\"default_rule_set\" is given twice"), std::string::npos) << note;
    EXPECT_FALSE(one["standard"]["verdicts"].items.empty());  // judged by the shipped limits
}

TEST_F(CliStandard, ExportAddsTheStandardCurves) {
    const std::string csv = (m_dir / "ride.csv").string();
    ASSERT_EQ(Cli("export " + m_doc + " --record 1 --csv " + csv + " --standard").status, 0);
    std::ifstream in(csv);
    std::string header, row;
    std::getline(in, header);
    // The seven std_ columns follow the nine others, which puts std_speed at index 11, counted
    // from 0.
    EXPECT_EQ(header,
              "time_s,z,x,y,acc_z,speed,vib_z,vib_x,vib_y,std_acc_z,std_jerk,std_speed,std_position,"
              "std_vib_z_wk,std_vib_x_wd,std_vib_y_wd");
    int rows = 0;
    double maxSpeed = 0;
    while (std::getline(in, row)) {
        ++rows;
        std::vector<std::string> cells;
        std::stringstream ss(row);
        for (std::string cell; std::getline(ss, cell, ',');) cells.push_back(cell);
        // Guards the access to cells[11]. The full 16 are not asked for, as splitting this way
        // yields no cell for an empty value at the end of a row.
        ASSERT_GE(cells.size(), 12u) << row;
        // The absolute value lets a ride in either direction count. A cell that is not a number
        // makes stod throw, which fails the test.
        maxSpeed = std::max(maxSpeed, std::fabs(std::stod(cells[11])));  // std_speed
    }
    EXPECT_GT(rows, 1000);
    // The same bounds as for max_speed in the analysis, 1.74 to 1.76, so the exported curve and
    // the reported figure agree.
    EXPECT_NEAR(maxSpeed, 1.75, 0.01);
}

}  // namespace
}  // namespace tarvo
