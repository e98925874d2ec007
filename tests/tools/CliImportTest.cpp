// tarvo-cli import: a phone's CSV recording of a ride becomes a record, its
// source noted in the sidecar, its figures judged by the source's own rate.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "analysis/standard/JsonValue.h"
#include "simulation/MotionProfile.h"
#include "tests/support/ShellRun.h"

namespace tarvo {
namespace {

using standard::JsonValue;

// Builds a synthetic ride, writes it out as a phone's CSV and runs tarvo-cli on it through a
// shell. SetUp leaves the CSV but no document, so each test starts without one. Cli runs a command
// in the test's folder, Json and FileJson turn printed or stored text into values, and the
// assertions hold these against m_trace, whose true motion is known. In the first test the order
// of commands matters: two imports fill the document and its sidecar before an analysis works on
// them. The second test checks that refused imports create nothing.
class CliImport : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder;
        // remove_all then clears what an earlier process with the same id may have left.
        m_dir = std::filesystem::temp_directory_path() / ("tarvo-cli-import-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        m_doc = (m_dir / "site.lif").string();
        // The space in the name is deliberate test input: commands must put m_csv in quotes, and
        // the sidecar must give the name back whole.
        m_csv = (m_dir / "phone ride.csv").string();
        // A 1.75 m/s ride, written by a phone lying flat at 100 samples/s.
        sim::RideScenario ride;
        ride.speed = 1.75;
        ride.distance = 20.0;
        ride.restBefore = 2.0;
        ride.restAfter = 4.0;
        m_trace = sim::MakeRide(ride);
        std::ofstream out(m_csv);
        out << "Time (s),Acceleration x (m/s^2),Acceleration y (m/s^2),Acceleration z (m/s^2)\n";
        char line[128];
        // The trace has 800 samples/s, so every eighth one gives 100: k = 8 is written at 8 /
        // 800.0 = 0.0100 s.
        for (std::size_t k = 0; k < m_trace.size(); k += 8) {
            // Gravity is added to z alone, as a phone lying flat measures it. The import gets no
            // option about it and must still report gravity_included as true and z as the vertical
            // axis.
            std::snprintf(line, sizeof line, "%.4f,%.5f,%.5f,%.5f\n", k / 800.0, m_trace.x[k], m_trace.y[k],
                          9.81 + m_trace.z[k]);
            out << line;
        }
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // Standard error is folded into the output, so tests can search it for messages; a successful
    // command must then print nothing but JSON, or Json fails on it.
    test::ShellResult Cli(const std::string& args) {
        // Sensor files of a new document land in the test's folder.
        return test::RunShell("cd '" + m_dir.string() + "' && XDG_CONFIG_HOME='" +
                              (m_dir / "config").string() + "' " + test::TarvoCli() + " " + args + " 2>&1");
    }
    static JsonValue Json(const std::string& text) {
        JsonValue v;
        std::string error;
        // A parse failure marks the test failed but does not stop it; ASSERT_TRUE cannot be used
        // in a function that returns a value.
        EXPECT_TRUE(standard::ParseJson(text, v, error)) << error << "\n" << text;
        return v;
    }
    static JsonValue FileJson(const std::string& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return Json(s.str());
    }

    std::filesystem::path m_dir;
    std::string m_doc, m_csv;
    sim::MotionTrace m_trace;
};

TEST_F(CliImport, ARideBecomesARecordWithItsSourceNoted) {
    const test::ShellResult first = Cli("import '" + m_csv + "' --out " + m_doc);
    ASSERT_EQ(first.status, 0) << first.out;
    const JsonValue r = Json(first.out);
    EXPECT_EQ(r["unit"].text, "m/s^2");
    EXPECT_EQ(r["unit_basis"].text, "header");
    EXPECT_TRUE(r["gravity_included"].boolean);
    EXPECT_EQ(r["axes"].text, "z=z,x=x,y=y");
    EXPECT_NEAR(r["source_rate_hz"].number, 100.0, 0.01);
    EXPECT_EQ(r["record"].number, 1);
    EXPECT_TRUE(r["gaps_s"].IsArray() && r["gaps_s"].items.empty());
    const double speed = r["figures"]["m_fMaxSpeed"].number;
    // The tolerance is relative, 1 % of the true maximum: 0.0175 m/s if that is 1.75 m/s.
    EXPECT_NEAR(speed, m_trace.truth.maxSpeed, 0.01 * m_trace.truth.maxSpeed);

    // A second import appends; a span of the source's own time is kept.
    const test::ShellResult second = Cli("import '" + m_csv + "' --out " + m_doc + " --from 1 --to 20");
    ASSERT_EQ(second.status, 0) << second.out;
    const JsonValue r2 = Json(second.out);
    EXPECT_EQ(r2["record"].number, 2);
    // The record is stored at 800 samples/s whatever the source's rate, and both ends of the span
    // count: 19 s give 15200 steps and 15201 samples.
    EXPECT_EQ(r2["samples"]["z"].number, 19 * 800 + 1);

    // The lift's values entered later keep the notes beside them.
    const test::ShellResult analysed = Cli("analyse " + m_doc + " --record 1 --standard --rated-speed 1.75");
    ASSERT_EQ(analysed.status, 0) << analysed.out;
    const JsonValue sidecar = FileJson(m_doc + ".json");
    EXPECT_EQ(sidecar["rated_speed"].number, 1.75);
    ASSERT_TRUE(sidecar["imported"].IsArray());
    // One note for each import; the analysis has rewritten rated_speed in the same sidecar and
    // must not drop them.
    ASSERT_EQ(sidecar["imported"].items.size(), 2u);
    EXPECT_EQ(sidecar["imported"].items[0]["source"].text, "phone ride.csv");
    EXPECT_NEAR(sidecar["imported"].items[0]["rate_hz"].number, 100.0, 0.01);

    // 100 samples/s carry jerk but not the weighted vibration.
    const JsonValue a = Json(analysed.out);
    // Accepts the analysis either as a list of records or as a single object.
    const JsonValue& s = a.IsArray() ? a.items[0]["standard"] : a["standard"];
    EXPECT_NEAR(s["source"]["rate_hz"].number, 100.0, 0.01);
    const JsonValue& ride = s["ride"];
    ASSERT_TRUE(ride.IsObject()) << analysed.out;
    EXPECT_TRUE(ride["max_jerk"].IsNumber()) << analysed.out;
    EXPECT_EQ(ride["vib_z_max_pp"].type, JsonValue::Type::Null) << analysed.out;
    EXPECT_NE(ride["not_applicable"]["vib_z_max_pp"].text.find("samples/s"), std::string::npos)
        << analysed.out;
    // Null here means that no reason is listed against max_jerk, which agrees with the number
    // found above.
    EXPECT_EQ(ride["not_applicable"]["max_jerk"].type, JsonValue::Type::Null) << analysed.out;
}

TEST_F(CliImport, BadCommandLinesAndBadFilesLeaveNoDocument) {
    std::ofstream(m_dir / "bad.csv") << "time,x,y,z\n0,0,0,9.81\n0.01,0,zero,9.81\n";
    // Status 2 goes with what the command line alone shows to be wrong, status 1 with what needs
    // the file: --from 5 --to 2 is reversed in any recording, while --to 500 fails against this
    // one's length.
    const struct {
        std::string args;
        int status;
        const char* says;
    } cases[] = {
        {"import '" + m_csv + "'", 2, "usage"},
        {"import --out " + m_doc, 2, "usage"},
        {"import '" + m_csv + "' --out " + m_doc + " --mode metering", 2, "--mode"},
        {"import '" + m_csv + "' --out " + m_doc + " --axes z=y,x=y,y=z", 2, "--axes"},
        {"import '" + m_csv + "' --out " + m_doc + " --gravity-included maybe", 2, "--gravity-included"},
        {"import '" + m_csv + "' --out " + m_doc + " --from soon", 2, "--from"},
        {"import '" + m_csv + "' --out " + m_doc + " --from 5 --to 2", 2, "--from"},
        {"import '" + m_csv + "' --out " + m_doc + " --from 0 --to 500", 1, "outside the recording"},
        {"import " + (m_dir / "bad.csv").string() + " --out " + m_doc, 1, "line 3, column \"y\""},
        {"import " + (m_dir / "missing.csv").string() + " --out " + m_doc, 1, "missing.csv"},
    };
    for (const auto& c : cases) {
        const test::ShellResult r = Cli(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
        // Checked after every case, so a document left behind is reported with the arguments that
        // made it.
        EXPECT_FALSE(std::filesystem::exists(m_doc)) << c.args;
    }
}

}  // namespace
}  // namespace tarvo
