// What the register keeps for trends, on both engines: the figure table
// brought forward from an older register, kept in step with every edit of
// the tables under it, read without a sort; and a store that loses a race
// leaves no inspection behind.
#include <chrono>
#include <map>
#include <thread>

#include "register/Import.h"
#include "register/Schema.h"
#include "register/TrendPacks.h"
#include "tests/register/RegisterFixture.h"

namespace tarvo::test {
namespace {

namespace fs = std::filesystem;
using standard::JsonValue;

std::unique_ptr<reg::SqlConnection> Raw(reg::Engine engine, const std::string& location) {
    std::string error;
    auto raw = engine == reg::Engine::Sqlite ? reg::OpenSqlite(location, false, error)
                                             : reg::OpenPostgres(location, false, error);
    EXPECT_TRUE(raw) << error;
    return raw;
}

std::string PointText(std::string_view date, const std::optional<double>& value,
                      const std::optional<std::string_view>& result, std::string_view file,
                      long long record) {
    return std::string(date) + " " + (value ? reg::ExactNumberText(*value) : "null") + " " +
           std::string(result.value_or("null")) + " " + std::string(file) + " #" + std::to_string(record);
}

// A lift's trend read the long way, from the figures, runs and inspections
// themselves.
std::vector<std::string> TrendFromTheRuns(reg::SqlConnection& db, const std::string& code,
                                          const std::string& figure,
                                          const std::optional<std::string>& purpose) {
    std::string sql =
        "SELECT i.date, f.value, f.result, r.file, r.record FROM lifts l JOIN inspections i ON i.lift_id = "
        "l.id "
        "JOIN runs r ON r.inspection_id = i.id JOIN run_figures f ON f.run_id = r.id AND f.name = ? WHERE "
        "l.code "
        "= ?";
    reg::SqlParams params = {figure, code};
    if (purpose) {
        sql += " AND r.purpose = ?";
        params.push_back(*purpose);
    }
    sql += " ORDER BY i.date, COALESCE(r.recorded, ''), r.file, r.record, r.id";
    const reg::SqlResult rows = db.Exec(sql, params);
    EXPECT_TRUE(rows.ok) << rows.error;
    std::vector<std::string> out;
    for (const auto& row : rows.rows) {
        out.push_back(PointText(reg::CellText(row[0]), reg::CellDouble(row[1]),
                                row[2] ? std::optional<std::string_view>(*row[2]) : std::nullopt,
                                reg::CellText(row[3]), reg::CellInt(row[4]).value_or(0)));
    }
    return out;
}

std::vector<std::string> TrendOf(reg::Register& r, const std::string& code, const std::string& figure,
                                 const std::optional<std::string>& purpose) {
    std::string error;
    const auto points = r.Trend(code, figure, purpose, error);
    EXPECT_TRUE(points) << error;
    std::vector<std::string> out;
    if (points)
        for (const reg::TrendPoint p : *points)
            out.push_back(PointText(p.date, p.value, p.result, p.file, p.record));
    return out;
}

long long One(reg::SqlConnection& db, const std::string& sql, const reg::SqlParams& params = {}) {
    const reg::SqlResult r = db.Exec(sql, params);
    EXPECT_TRUE(r.ok && !r.rows.empty()) << sql << ": " << r.error;
    return r.ok && !r.rows.empty() ? reg::CellInt(r.rows[0][0]).value_or(-1) : -1;
}

class RegisterStore : public RegisterTest {};

TEST_P(RegisterStore, AnOlderRegisterIsBroughtForwardWithItsTrends) {
    // A register as the first version of the program left it.
    {
        auto raw = Raw(GetParam(), m_location);
        ASSERT_TRUE(raw);
        ASSERT_TRUE(raw->BeginWrite().ok);
        for (const std::string& sql : reg::MigrationStatements(0, *raw)) {
            const reg::SqlResult r = raw->Exec(sql);
            ASSERT_TRUE(r.ok) << sql << ": " << r.error;
        }
        ASSERT_TRUE(raw->Exec("INSERT INTO register_meta (key, value) VALUES (?, ?), (?, ?)",
                              {std::string("format"), std::string(reg::kRegisterFormat),
                               std::string("schema_version"), std::string("1")})
                        .ok);
        const long long lift = One(*raw, "INSERT INTO lifts (code, rated_speed) VALUES (?, ?) RETURNING id",
                                   {std::string("OLD-1"), 1.0});
        // Stored out of date order; one run without a recording date.
        const struct {
            const char* date;
            const char* recorded;  // "" for none
            double v95;
        } runs[] = {
            {"2021-05-01", "2021-05-01", 1.25}, {"2020-05-01", "", 1.0}, {"2020-05-01", "2020-04-30", 1.5}};
        long long n = 0;
        for (const auto& run : runs) {
            raw->Exec("INSERT INTO inspections (lift_id, date, kind) VALUES (?, ?, ?) ON CONFLICT DO NOTHING",
                      {lift, std::string(run.date), std::string("periodic")});
            const long long inspection =
                One(*raw, "SELECT id FROM inspections WHERE lift_id = ? AND date = ?",
                    {lift, std::string(run.date)});
            const long long id =
                One(*raw,
                    "INSERT INTO runs (inspection_id, file, record, fingerprint, mode, purpose, recorded, "
                    "kind, method, "
                    "result, registered) VALUES (?, ?, ?, ?, 1, 'ride', ?, 'ride', 'm', 'pass', 'now') "
                    "RETURNING id",
                    {inspection, std::string("/old/a.lif"), ++n, "old-" + std::to_string(n),
                     *run.recorded ? reg::SqlParam(std::string(run.recorded)) : reg::SqlParam(nullptr)});
            ASSERT_TRUE(
                raw->Exec("INSERT INTO run_figures (run_id, name, position, value, result, classic) VALUES "
                          "(?, 'v95', 0, ?, 'pass', 0)",
                          {id, run.v95})
                    .ok);
        }
        ASSERT_TRUE(raw->Exec("COMMIT").ok);
    }

    auto r = Open();
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->ReadOnlyReason().empty());
    EXPECT_EQ(One(r->Connection(), "SELECT value FROM register_meta WHERE key = 'schema_version'"),
              reg::SchemaVersion());
    EXPECT_EQ(One(r->Connection(), "SELECT count(*) FROM trend_packs WHERE points IS NULL"), 0);
    std::string error;
    const auto points = r->Trend("OLD-1", "v95", std::nullopt, error);
    ASSERT_TRUE(points) << error;
    std::vector<double> values;
    for (const auto& p : *points) values.push_back(p.value.value_or(-1));
    EXPECT_EQ(values, (std::vector<double>{1.0, 1.5, 1.25}));
    EXPECT_EQ(TrendOf(*r, "OLD-1", "v95", std::nullopt),
              TrendFromTheRuns(r->Connection(), "OLD-1", "v95", std::nullopt));

    // And it takes new runs as a new register does.
    const fs::path doc = m_dir / "OLD-1" / "new.lif";
    fs::create_directories(doc.parent_path());
    WriteRideAndBrake(doc.string(), "2022.05.01", 3);
    reg::ImportRequest request;
    request.paths = {(m_dir / "OLD-1").string()};
    reg::ImportReport report;
    ASSERT_TRUE(reg::ImportFiles(*r, request, report, error)) << error;
    EXPECT_EQ(report.imported, 2);
    EXPECT_EQ(TrendOf(*r, "OLD-1", "v95", std::nullopt).size(), 4u);
}

TEST_P(RegisterStore, TrendsFollowEveryEditOfTheRunsUnderThem) {
    for (int lift = 1; lift <= 2; ++lift) {
        const std::string code = "E-" + std::to_string(lift);
        ASSERT_EQ(Register("add-lift " + code + " --rated-speed 1.6 --rated-load 630").status, 0);
        for (int year = 0; year < 3; ++year) {
            const fs::path doc = m_dir / "records" / code / (std::to_string(year) + ".lif");
            fs::create_directories(doc.parent_path());
            WriteRideAndBrake(
                doc.string(),
                std::to_string(2020 + year) + ".0" + std::to_string(lift) + ".0" + std::to_string(year + 1),
                10 * lift + year);
        }
    }
    ASSERT_EQ(Register("import " + Quoted((m_dir / "records").string())).status, 0);
    auto r = Open();
    ASSERT_TRUE(r);
    reg::SqlConnection& db = r->Connection();
    auto exec = [&](const std::string& sql, const reg::SqlParams& params) {
        const reg::SqlResult x = db.Exec(sql, params);
        EXPECT_TRUE(x.ok) << sql << ": " << x.error;
    };
    // Every trend of both lifts, read by the register and the long way.
    auto sameAsTheRuns = [&](const std::string& when) {
        for (const std::string code : {"E-1", "E-2"})
            for (const std::string figure : {"v95", "braking_distance", "m_fMaxSpeed"})
                for (const std::optional<std::string>& purpose :
                     {std::optional<std::string>(), std::optional<std::string>("safety_gear")}) {
                    const auto trend = TrendOf(*r, code, figure, purpose);
                    EXPECT_EQ(trend, TrendFromTheRuns(db, code, figure, purpose))
                        << when << ": " << code << " " << figure << " " << purpose.value_or("(any purpose)");
                    if (!purpose) {
                        EXPECT_FALSE(trend.empty()) << code << " " << figure;
                    }
                }
    };
    const std::string stalePacks = "SELECT count(*) FROM trend_packs WHERE points IS NULL";
    // The import left every pack whole: the trends below are read from them.
    EXPECT_EQ(One(db, stalePacks), 0);
    sameAsTheRuns("as imported");

    auto runOf = [&](const std::string& code, const std::string& date, int mode) {
        return One(
            db,
            "SELECT r.id FROM runs r JOIN inspections i ON i.id = r.inspection_id JOIN lifts l ON l.id = "
            "i.lift_id WHERE l.code = ? AND i.date = ? AND r.mode = ?",
            {code, date, static_cast<long long>(mode)});
    };
    // What an editor of inspections may do: move an inspection to another
    // date and to the other lift, drop a run, give a run a purpose, move a
    // run's file, correct a figure.
    exec("UPDATE inspections SET date = ? WHERE date = ?",
         {std::string("2019-12-31"), std::string("2022-02-03")});
    exec("UPDATE inspections SET lift_id = (SELECT id FROM lifts WHERE code = ?) WHERE date = ?",
         {std::string("E-2"), std::string("2021-01-02")});
    const long long dropped = runOf("E-2", "2020-02-01", 1);
    exec("DELETE FROM run_figures WHERE run_id = ?", {dropped});
    exec("DELETE FROM runs WHERE id = ?", {dropped});
    exec("UPDATE runs SET purpose = ? WHERE id = ?",
         {std::string("safety_gear"), runOf("E-1", "2020-01-01", 2)});
    exec("UPDATE runs SET file = ?, record = ? WHERE id = ?",
         {std::string("/archive/moved.lif"), 7LL, runOf("E-2", "2019-12-31", 1)});
    exec("UPDATE run_figures SET value = ?, result = ? WHERE run_id = ? AND name = ?",
         {42.0, std::string("fail"), runOf("E-2", "2021-01-02", 1), std::string("v95")});

    // Edited by hand, not by this program: the packs under the edits are
    // only marked stale, and the trends read the points themselves.
    EXPECT_GT(One(db, stalePacks), 0);
    sameAsTheRuns("edited");
    // The program's next change makes them whole.
    std::string error;
    ASSERT_TRUE(r->PackTrends(error)) << error;
    EXPECT_EQ(One(db, stalePacks), 0);
    sameAsTheRuns("packed again");
    // A damaged pack is not believed.
    exec("UPDATE trend_packs SET points = ? WHERE name = ? AND date = ?",
         {reg::SqlBytes{std::string("\x01\x07\x40", 3)}, std::string("v95"), std::string("2019-12-31")});
    sameAsTheRuns("a pack damaged");
    // Nor is a count of points no pack could hold.
    exec("UPDATE trend_packs SET point_count = ?", {1000000000000000LL});
    sameAsTheRuns("counts damaged");
    // The edits did reach the trends (not two empty lists agreeing).
    const auto e2 = TrendOf(*r, "E-2", "v95", std::nullopt);
    ASSERT_EQ(e2.size(), 3u);
    EXPECT_EQ(e2[0].rfind("2019-12-31 ", 0), 0u) << e2[0];
    EXPECT_NE(e2[0].find("/archive/moved.lif #7"), std::string::npos) << e2[0];
    EXPECT_NE(e2[1].find(" 42 fail "), std::string::npos) << e2[1];
}

TEST_P(RegisterStore, ATrendOfRidesTakesEitherDirection) {
    ASSERT_EQ(Register("add-lift P-1").status, 0);
    auto r = Open();
    ASSERT_TRUE(r);
    // One run of each purpose, record k of the file, on dates out of order.
    const char* purposes[] = {"ride_down", "safety_gear", "ride", "ride_up", "rides", ""};
    std::vector<reg::NewRun> runs;
    for (int k = 1; k <= 6; ++k) {
        reg::NewRun& run = runs.emplace_back();
        run.record = k;
        run.fingerprint = "run " + std::to_string(k);
        run.mode = 1;
        if (*purposes[k - 1]) run.purpose = purposes[k - 1];
        run.date = "2024-0" + std::to_string(7 - k) + "-01";
        run.kind = "ride";
        run.method = "m";
        run.figures.push_back({"v95", 1.0 + k, std::string("pass"), "", false});
    }
    ASSERT_TRUE(r->StoreFile("P-1", reg::InspectionFields{}, "/p.lif", runs).ok);
    const struct {
        const char* purpose;  // nullptr for none
        std::vector<int> records;
    } cases[] = {
        {nullptr, {6, 5, 4, 3, 2, 1}},
        {"ride", {4, 3, 1}},
        {"ride_up", {4}},
        {"ride_down", {1}},
        {"safety_gear", {2}},
        {"rides", {5}},  // no prefix match
        {"", {}},        // an empty purpose matches no run, not every run
        {"ride%", {}},   // nor a pattern
    };
    // Read from the points themselves as stored, then from the day's packs.
    for (const bool packed : {false, true}) {
        std::string error;
        if (packed) {
            ASSERT_TRUE(r->PackTrends(error)) << error;
        }
        EXPECT_EQ(One(r->Connection(), "SELECT count(*) FROM trend_packs WHERE points IS NULL") == 0, packed);
        for (const auto& c : cases) {
            std::string cli = "trend --lift P-1 --figure v95";
            if (c.purpose) cli += std::string(" --purpose ") + Quoted(c.purpose);
            const JsonValue trend = Json(Register(cli));
            std::vector<int> records;
            for (const JsonValue& p : trend["points"].items)
                records.push_back(static_cast<int>(p["record"].number));
            EXPECT_EQ(records, c.records)
                << (c.purpose ? c.purpose : "(any purpose)") << (packed ? " packed" : "");
        }
    }
}

TEST_P(RegisterStore, ARunThatLeftBeforeItsFileWasStoredStoresNothing) {
    ASSERT_EQ(Register("add-lift S-1").status, 0);
    auto r = Open();
    ASSERT_TRUE(r);
    reg::NewRun gone;
    gone.record = 1;
    gone.fingerprint = "taken for stored when the file was read";
    gone.known = true;
    const reg::StoreOutcome out = r->StoreFile("S-1", reg::InspectionFields{}, "/x.lif", {gone});
    EXPECT_FALSE(out.ok);
    EXPECT_TRUE(out.stale);
    EXPECT_EQ(One(r->Connection(), "SELECT count(*) FROM inspections"), 0);
    EXPECT_EQ(One(r->Connection(), "SELECT count(*) FROM runs"), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, RegisterStore,
                         ::testing::Values(reg::Engine::Sqlite, reg::Engine::Postgres), EngineName);

// On PostgreSQL two importers can both look for a run before either has
// committed it; the one that loses must not leave the inspection it made
// for the run behind, empty. (SQLite lets one writer in at a time.)
class RegisterRace : public RegisterTest {};

TEST_P(RegisterRace, AnImporterThatLosesARunLeavesNoEmptyInspection) {
    ASSERT_EQ(Register("add-lift R-1").status, 0);
    auto holder = Raw(GetParam(), m_location);
    ASSERT_TRUE(holder);
    const long long lift = One(*holder, "SELECT id FROM lifts WHERE code = 'R-1'");
    // Another program has stored the run, under another date, and not yet
    // committed.
    ASSERT_TRUE(holder->BeginWrite().ok);
    const long long inspection =
        One(*holder,
            "INSERT INTO inspections (lift_id, date, kind) VALUES (?, '2024-01-01', 'periodic') RETURNING id",
            {lift});
    ASSERT_TRUE(
        holder
            ->Exec("INSERT INTO runs (inspection_id, file, record, fingerprint, mode, registered) VALUES "
                   "(?, '/a.lif', 1, 'the run', 1, 'now')",
                   {inspection})
            .ok);

    auto importer = Open();
    ASSERT_TRUE(importer);
    reg::NewRun run;
    run.record = 1;
    run.fingerprint = "the run";
    run.mode = 1;
    run.date = "2024-02-02";
    run.kind = "ride";
    run.method = "m";
    reg::StoreOutcome out;
    std::thread store([&] { out = importer->StoreFile("R-1", reg::InspectionFields{}, "/a.lif", {run}); });
    // Committed only once the importer waits on the run's fingerprint.
    auto watcher = Raw(GetParam(), m_location);
    bool waited = false;
    for (int i = 0; i < 500 && !waited; ++i) {
        waited = One(*watcher,
                     "SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() AND "
                     "wait_event_type = 'Lock'") == 1;
        if (!waited) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(holder->Exec("COMMIT").ok);
    store.join();
    ASSERT_TRUE(waited) << "the importer never waited for the other program's run";
    EXPECT_TRUE(out.ok) << out.error;
    EXPECT_EQ(out.imported, 0);
    EXPECT_EQ(out.already, 1);
    EXPECT_EQ(One(*watcher, "SELECT count(*) FROM inspections"), 1);
    EXPECT_EQ(One(*watcher, "SELECT count(*) FROM inspections WHERE date = '2024-02-02'"), 0);
}

INSTANTIATE_TEST_SUITE_P(Postgres, RegisterRace, ::testing::Values(reg::Engine::Postgres), EngineName);

// A trend reads one range of the figure table in its key's order: no scan
// of a table, no sort, whatever the register holds.
TEST(RegisterTrendPlan, ReadsOneRangeInOrder) {
    const fs::path dir = fs::temp_directory_path() / ("tarvo-register-plan-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    std::string error;
    auto r = reg::Register::Open((dir / "register.sqlite").string(), error);
    ASSERT_TRUE(r) << error;
    for (const bool withPurpose : {false, true}) {
        reg::SqlParams params = {1LL, std::string("v95")};
        if (withPurpose)
            for (const char* p : {"ride", "ride_up", "ride_down"}) params.push_back(std::string(p));
        const reg::SqlResult plan =
            r->Connection().Exec("EXPLAIN QUERY PLAN " + reg::TrendQuery(withPurpose), params);
        ASSERT_TRUE(plan.ok) << plan.error;
        std::string text;
        for (const auto& row : plan.rows) text += reg::CellText(row.back()) + "\n";
        EXPECT_NE(text.find("SEARCH figure_points USING PRIMARY KEY (lift_id=? AND name=?)"),
                  std::string::npos)
            << text;
        EXPECT_EQ(text.find("SCAN"), std::string::npos) << text;
        EXPECT_EQ(text.find("TEMP B-TREE"), std::string::npos) << text;
    }
    // The packs the trend reads first are one range of their table too.
    for (const std::string& query : {reg::TrendPackQuery(), reg::TrendPackSizeQuery()}) {
        const reg::SqlResult plan =
            r->Connection().Exec("EXPLAIN QUERY PLAN " + query, {1LL, std::string("v95")});
        ASSERT_TRUE(plan.ok) << plan.error;
        std::string text;
        for (const auto& row : plan.rows) text += reg::CellText(row.back()) + "\n";
        EXPECT_NE(text.find("SEARCH trend_packs USING PRIMARY KEY (lift_id=? AND name=?)"), std::string::npos)
            << text;
        EXPECT_EQ(text.find("TEMP B-TREE"), std::string::npos) << text;
    }
    r.reset();
    fs::remove_all(dir);
}

// Which lift a file goes to when no --lift is given.
TEST(RegisterFolders, AFileGoesToTheLiftNamingItsNearestFolder) {
    const std::vector<std::string> codes = {"31-1001", "31-1002", "records"};
    const struct {
        const char* file;
        const char* lift;  // "" for none
    } cases[] = {
        {"/data/31-1001/2024/run.lif", "31-1001"},
        {"/data/31-1001/31-1002/run.lif", "31-1002"},  // the nearest wins
        {"/data/31-1002/run.lif", "31-1002"},
        {"/data/31-1001.lif", ""},  // a file's own name is no folder
        {"/data/31-10011/run.lif", ""},
        {"/data/x31-1001/run.lif", ""},
        {"/records/a/run.lif", "records"},
        {"/run.lif", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(reg::LiftOfFolder(c.file, codes), c.lift) << c.file;
}

}  // namespace
}  // namespace tarvo::test
