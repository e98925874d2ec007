// Importing folders of records into the register, on both engines, and what
// trend, show and export give back.
#include <sys/stat.h>

#include <fstream>
#include <map>
#include <set>

#include "tests/register/RegisterFixture.h"

namespace tarvo::test {
namespace {

namespace fs = std::filesystem;
using standard::JsonValue;

struct LiftCase {
    std::string code;
    double ratedSpeed;
};
const std::vector<LiftCase> kLifts = {{"L-001", 1.0}, {"L-002", 1.6}, {"L-003", 2.5}};
const std::vector<std::string> kYears = {"2022", "2023", "2024"};

class RegisterImport : public RegisterTest {
protected:
    // records/CODE/YEAR/run.lif: a ride and a brake test per lift and year,
    // written in an order that is not the dates' order.
    void WriteFolder() {
        int variant = 0;
        for (const LiftCase& lift : kLifts)
            for (int y = static_cast<int>(kYears.size()) - 1; y >= 0; --y) {
                const fs::path folder = m_dir / "records" / lift.code / ("visit-" + std::to_string(9 - y));
                fs::create_directories(folder);
                WriteRideAndBrake((folder / "run.lif").string(), kYears[y] + ".05.1" + std::to_string(y),
                                  ++variant);
            }
    }
    void AddLifts() {
        for (const LiftCase& lift : kLifts) {
            const ShellResult r = Register("add-lift " + lift.code + " --rated-speed " +
                                           std::to_string(lift.ratedSpeed) + " --rated-load 1000");
            ASSERT_EQ(r.status, 0) << r.out;
        }
    }
    JsonValue Import(const std::string& args, int expectedStatus = 0) {
        const ShellResult r = Register("import " + args);
        EXPECT_EQ(r.status, expectedStatus) << r.out;
        return Json(r);
    }
};

TEST_P(RegisterImport, ThreeLiftsOverThreeYearsImportInOneCommandOnceAndTrendAsAnalyseGivesThem) {
    WriteFolder();
    AddLifts();
    // One command for the whole folder: each file goes to the lift its
    // folder is named after.
    const std::string records = Quoted((m_dir / "records").string());
    const JsonValue first = Import(records);
    EXPECT_EQ(first["imported"].number, 18.0);
    EXPECT_EQ(first["already"].number, 0.0);
    EXPECT_TRUE(first["failed"].items.empty());
    // Again, and again with the lifts' own folders named: nothing new.
    const JsonValue again = Import(records);
    EXPECT_EQ(again["imported"].number, 0.0);
    EXPECT_EQ(again["already"].number, 18.0);
    const JsonValue byLift = Import("--lift L-002 " + Quoted((m_dir / "records" / "L-002").string()));
    EXPECT_EQ(byLift["imported"].number, 0.0);
    EXPECT_EQ(byLift["already"].number, 6.0);

    for (const LiftCase& lift : kLifts) {
        const JsonValue shown = Json(Register("show " + lift.code));
        ASSERT_EQ(shown["inspections"].items.size(), 3u);
        EXPECT_EQ(shown["lift"]["rated_speed"].number, lift.ratedSpeed);
        for (std::size_t y = 0; y < kYears.size(); ++y) {
            const JsonValue& inspection = shown["inspections"].items[y];
            EXPECT_EQ(inspection["date"].text, kYears[y] + "-05-1" + std::to_string(y));
            EXPECT_EQ(inspection["kind"].text, "periodic");
            EXPECT_EQ(inspection["runs"].items.size(), 2u);
        }

        // Each figure of the trend is the one analyse --standard gives for the
        // same record with the lift's values, in date order.
        for (const char* figure : {"v95", "vib_x_max_pp", "braking_distance", "m_fMaxSpeed"}) {
            const JsonValue trend = Json(Register("trend --lift " + lift.code + " --figure " + figure));
            EXPECT_EQ(trend["lift"].text, lift.code);
            EXPECT_EQ(trend["figure"].text, figure);
            const bool classic = std::string(figure) == "m_fMaxSpeed";
            ASSERT_EQ(trend["points"].items.size(), classic ? 6u : 3u) << figure;
            std::string previous;
            for (const JsonValue& p : trend["points"].items) {
                EXPECT_LE(previous, p["date"].text);
                previous = p["date"].text;
                const ShellResult a = RunShell(
                    "XDG_CONFIG_HOME=" + Quoted((m_dir / "config").string()) + " " + TarvoCli() +
                    " analyse " + Quoted(p["file"].text) + " --record " +
                    std::to_string(static_cast<int>(p["record"].number)) + " --standard --rated-speed " +
                    std::to_string(lift.ratedSpeed) + " --rated-load 1000 2>/dev/null");
                ASSERT_EQ(a.status, 0);
                const JsonValue analysed = Json(a);
                if (classic) {
                    EXPECT_EQ(p["value"].number, analysed["figures"][figure].number);
                    continue;
                }
                const JsonValue& s = analysed["standard"];
                const JsonValue& figures = s[s["kind"].text];
                EXPECT_EQ(p["value"].type, figures[figure].type) << figure;
                EXPECT_EQ(p["value"].number, figures[figure].number) << figure;
                std::string result = "null";
                for (const JsonValue& v : s["verdicts"].items)
                    if (v["figure"].text == figure) result = v["result"].text;
                EXPECT_EQ(p["result"].IsString() ? p["result"].text : "null", result) << figure;
            }
        }
    }
}

TEST_P(RegisterImport, AMovedFileIsFoundAgainAndADamagedOneChangesNothing) {
    WriteFolder();
    AddLifts();
    const fs::path lift = m_dir / "records" / "L-001";
    Import("--lift L-001 " + Quoted(lift.string()));

    // Moved and renamed: recognised by its runs, and shown where it lies now.
    const fs::path moved = m_dir / "archive" / "renamed.lif";
    fs::create_directories(moved.parent_path());
    fs::rename(lift / "visit-9" / "run.lif", moved);
    // Known runs make no inspection of the date given now.
    const JsonValue again = Import("--lift L-001 --date 2030-01-01 " + Quoted(moved.string()));
    EXPECT_EQ(again["imported"].number, 0.0);
    EXPECT_EQ(again["already"].number, 2.0);
    int atNewPlace = 0;
    const JsonValue afterMove = Json(Register("show L-001"));
    for (const JsonValue& i : afterMove["inspections"].items)
        for (const JsonValue& r : i["runs"].items)
            atNewPlace += r["file"].text == fs::canonical(moved).string();
    EXPECT_EQ(atNewPlace, 2);
    EXPECT_EQ(afterMove["inspections"].items.size(), 3u);

    // A cut-off copy of a document and a file of the next year that is not a
    // document: each fails with its reason, the good file beside them is taken.
    const fs::path next = m_dir / "next";
    fs::create_directories(next);
    WriteRideAndBrake((next / "good.lif").string(), "2025.05.20", 20);
    WriteRideAndBrake((next / "cut.lif").string(), "2025.05.21", 21);
    fs::resize_file(next / "cut.lif", fs::file_size(next / "cut.lif") / 2);
    std::ofstream(next / "notes.lif") << "not a document";
    const JsonValue mixed = Import("--lift L-001 " + Quoted(next.string()), 1);
    EXPECT_EQ(mixed["imported"].number, 2.0);
    ASSERT_EQ(mixed["failed"].items.size(), 2u);
    for (const JsonValue& f : mixed["failed"].items) EXPECT_FALSE(f["reason"].text.empty()) << f["file"].text;
    const JsonValue shown = Json(Register("show L-001"));
    ASSERT_EQ(shown["inspections"].items.size(), 4u);
    EXPECT_EQ(shown["inspections"].items[3]["date"].text, "2025-05-20");

    // Without --lift, a file in no lift's folder is refused and says what to do.
    WriteRideAndBrake((next / "stray.lif").string(), "2025.06.01", 22);
    const JsonValue stray = Import(Quoted((next / "stray.lif").string()), 1);
    EXPECT_EQ(stray["imported"].number, 0.0);
    ASSERT_EQ(stray["failed"].items.size(), 1u);
    // In the language chosen, as the register's other messages.
    const std::string chinese = stray["failed"].items[0]["reason"].text;
    EXPECT_NE(chinese.find("--lift"), std::string::npos) << chinese;
    EXPECT_NE(chinese.find("电梯"), std::string::npos) << chinese;
    const JsonValue english = Import(Quoted((next / "stray.lif").string()) + " --lang en", 1);
    ASSERT_EQ(english["failed"].items.size(), 1u);
    EXPECT_NE(english["failed"].items[0]["reason"].text.find("registered lift's code"), std::string::npos)
        << english["failed"].items[0]["reason"].text;
}

TEST_P(RegisterImport, InspectorAndNotesGoOnTheInspectionsTheImportFills) {
    WriteFolder();
    AddLifts();
    const std::string notes = "Rope worn at the top floor.\nCheck again; ') DELETE FROM inspections; --";
    const fs::path lift = m_dir / "records" / "L-001";
    Import("--inspector 'Anna Berg' --notes " + Quoted(notes) + " " + Quoted((lift / "visit-9").string()));
    // The rest of the lift's folder, by nobody in particular: the first
    // inspection keeps what it was given, the others have nothing.
    Import(Quoted(lift.string()));
    const JsonValue shown = Json(Register("show L-001"));
    ASSERT_EQ(shown["inspections"].items.size(), 3u);
    EXPECT_EQ(shown["inspections"].items[0]["date"].text, "2022-05-10");
    EXPECT_EQ(shown["inspections"].items[0]["inspector"].text, "Anna Berg");
    EXPECT_EQ(shown["inspections"].items[0]["notes"].text, notes);
    for (std::size_t i : {1u, 2u}) {
        EXPECT_TRUE(shown["inspections"].items[i]["inspector"].type == JsonValue::Type::Null);
        EXPECT_TRUE(shown["inspections"].items[i]["notes"].type == JsonValue::Type::Null);
    }

    // Texts that cannot be kept are refused before anything is read.
    const fs::path other = m_dir / "records" / "L-002";
    for (const std::string& bad :
         {"--inspector " + Quoted("Anna\nBerg"), "--notes " + Quoted("bad \xff byte"),
          "--notes " + Quoted("bell \x07"), "--inspector " + Quoted(std::string(201, 'a'))}) {
        const ShellResult r = Register("import " + bad + " " + Quoted(other.string()), true);
        EXPECT_EQ(r.status, 2) << bad << r.out;
    }
    EXPECT_TRUE(Json(Register("show L-002"))["inspections"].items.empty());
}

TEST_P(RegisterImport, ExportHasOneRowPerRunAndAColumnPerFigureAndPurposesComeFromTheSidecar) {
    WriteFolder();
    AddLifts();
    // One year's brake test was a test of the safety gear.
    const fs::path tested = m_dir / "records" / "L-002" / "visit-8" / "run.lif";
    std::ofstream(tested.string() + ".json") << R"({"records": {"2": {"purpose": "safety_gear"}}})";
    // Another year's sidecar, written by an older version, holds a name in a
    // legacy encoding: its purpose still counts. A third year's is a FIFO,
    // which must not hang the import.
    const fs::path legacy = m_dir / "records" / "L-002" / "visit-9" / "run.lif";
    std::ofstream(legacy.string() + ".json")
        << "{\"name\": \"\xb5\xe7\xcc\xdd\", \"records\": {\"2\": {\"purpose\": \"machine_brake\"}}}";
    const fs::path fifo = m_dir / "records" / "L-002" / "visit-7" / "run.lif";
    ASSERT_EQ(mkfifo((fifo.string() + ".json").c_str(), 0600), 0);
    Import("--lift L-002 --date 2024-01-31 --kind acceptance " +
           Quoted((m_dir / "records" / "L-002").string()));
    const std::string csv = (m_dir / "out.csv").string();
    ASSERT_EQ(Register("export --lift L-002 --csv " + Quoted(csv)).status, 0);
    std::ifstream in(csv);
    std::string header, line;
    std::getline(in, header);
    for (const char* column : {"date", "file", "record", "purpose", "m_fV95", "v95", "braking_distance"})
        EXPECT_NE(("," + header + ",").find(std::string(",") + column + ","), std::string::npos) << column;
    int rows = 0, safetyGear = 0, machineBrake = 0;
    while (std::getline(in, line)) {
        ++rows;
        EXPECT_EQ(line.rfind("2024-01-31,acceptance,", 0), 0u) << line;
        safetyGear += line.find(",safety_gear,") != std::string::npos;
        machineBrake += line.find(",machine_brake,") != std::string::npos;
    }
    EXPECT_EQ(rows, 6);
    EXPECT_EQ(safetyGear, 1);
    EXPECT_EQ(machineBrake, 1);

    const JsonValue trend =
        Json(Register("trend --lift L-002 --figure braking_distance --purpose safety_gear"));
    ASSERT_EQ(trend["points"].items.size(), 1u);
    EXPECT_EQ(trend["points"].items[0]["file"].text, fs::canonical(tested).string());
    EXPECT_EQ(trend["points"].items[0]["record"].number, 2.0);
}

INSTANTIATE_TEST_SUITE_P(Engines, RegisterImport,
                         ::testing::Values(reg::Engine::Sqlite, reg::Engine::Postgres), EngineName);

}  // namespace
}  // namespace tarvo::test
