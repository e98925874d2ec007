// The register under faults, on both engines: concurrent importers, a killed
// import, a register of a newer program, files that are not registers, and
// texts that look like SQL.
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "register/Fingerprint.h"
#include "register/Import.h"
#include "tests/register/RegisterFixture.h"

namespace tarvo::test {
namespace {

namespace fs = std::filesystem;
using standard::JsonValue;

class RegisterFaults : public RegisterTest {
protected:
    // count documents of two runs each, dated over count days.
    fs::path WriteDocuments(int count, const std::string& folder = "records") {
        const fs::path dir = m_dir / folder;
        fs::create_directories(dir);
        for (int i = 0; i < count; ++i) {
            char date[16];
            std::snprintf(date, sizeof date, "2024.%02d.%02d", 1 + i % 12, 1 + i / 12);
            WriteRideAndBrake((dir / ("doc" + std::to_string(100 + i) + ".lif")).string(), date, i);
        }
        return dir;
    }
    long long Count(const std::string& table) {
        auto r = Open();
        if (!r) return -1;
        const reg::SqlResult rows = r->Connection().Exec("SELECT count(*) FROM " + table);
        EXPECT_TRUE(rows.ok) << rows.error;
        return rows.ok ? reg::CellInt(rows.rows[0][0]).value_or(-1) : -1;
    }
    std::string Launch(const std::string& args) {
        return "XDG_CONFIG_HOME=" + Quoted((m_dir / "config").string()) + " " + TarvoCli() +
               " register --db " + Quoted(m_location) + " " + args;
    }
};

TEST_P(RegisterFaults, FourConcurrentImportersLoseAndDuplicateNothing) {
    const fs::path dir = WriteDocuments(8);
    ASSERT_EQ(Register("add-lift L-9").status, 0);
    // Four processes at once over the same files, each in another order.
    std::vector<std::string> orders = {Quoted(dir.string()), "", "", ""};
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(dir)) files.push_back(Quoted(e.path().string()));
    std::sort(files.begin(), files.end());
    for (int p = 1; p < 4; ++p) {
        std::rotate(files.begin(), files.begin() + 3, files.end());
        for (const auto& f : files) orders[p] += f + " ";
    }
    std::vector<FILE*> pipes;
    for (const auto& order : orders)
        pipes.push_back(::popen(Launch("import --lift L-9 " + order).c_str(), "r"));
    int imported = 0;
    for (FILE* p : pipes) {
        ASSERT_TRUE(p);
        std::string out;
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
        const int status = ::pclose(p);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
        const JsonValue v = Json({0, out});
        EXPECT_TRUE(v["failed"].items.empty()) << out;
        EXPECT_EQ(v["imported"].number + v["already"].number, 16.0) << out;
        imported += static_cast<int>(v["imported"].number);
    }
    EXPECT_EQ(imported, 16);
    EXPECT_EQ(Count("runs"), 16);
    EXPECT_EQ(Count("inspections"), 8);
    // Every run with all its figures: 18 classic ones, and 14 standard ones
    // of a ride or 10 of a brake test.
    EXPECT_EQ(Count("run_figures"), 8 * ((18 + 14) + (18 + 12)));
}

TEST_P(RegisterFaults, AKilledImportLeavesEveryFileWholeOrAbsent) {
    const fs::path dir = WriteDocuments(12);
    ASSERT_EQ(Register("add-lift L-9").status, 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::execl(
            "/bin/sh", "sh", "-c",
            ("exec env " + Launch("import --lift L-9 " + Quoted(dir.string())) + " >/dev/null 2>&1").c_str(),
            static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Killed once some of the files are in, without a chance to clean up.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (Count("runs") < 4 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the import ended before it could be killed";

    const JsonValue shown = Json(Register("show L-9"));
    std::map<std::string, int> runsPerFile;
    for (const JsonValue& i : shown["inspections"].items)
        for (const JsonValue& r : i["runs"].items) ++runsPerFile[r["file"].text];
    EXPECT_FALSE(runsPerFile.empty());
    EXPECT_LT(runsPerFile.size(), 12u);
    for (const auto& [file, runs] : runsPerFile) EXPECT_EQ(runs, 2) << file;

    const JsonValue rest = Json(Register("import --lift L-9 " + Quoted(dir.string())));
    EXPECT_EQ(rest["imported"].number + rest["already"].number, 24.0);
    EXPECT_EQ(Count("runs"), 24);
}

TEST_P(RegisterFaults, ARegisterOfANewerProgramOpensReadOnly) {
    ASSERT_EQ(Register("add-lift L-1 --site 'North yard'").status, 0);
    {
        auto r = Open();
        ASSERT_TRUE(r);
        const reg::SqlResult set =
            r->Connection().Exec("UPDATE register_meta SET value = ? WHERE key = ?",
                                 {std::to_string(reg::SchemaVersion() + 1), std::string("schema_version")});
        ASSERT_TRUE(set.ok) << set.error;
    }
    const ShellResult listed = Register("lifts --lang en", true);
    EXPECT_EQ(listed.status, 0);
    EXPECT_NE(listed.out.find("newer program"), std::string::npos) << listed.out;
    EXPECT_NE(listed.out.find("North yard"), std::string::npos) << listed.out;

    const ShellResult added = Register("add-lift L-2 --lang en", true);
    EXPECT_EQ(added.status, 1);
    EXPECT_NE(added.out.find("read-only"), std::string::npos) << added.out;
    // Without --lang the reason is in Chinese, as the rest of the output.
    const ShellResult addedZh = Register("add-lift L-2", true);
    EXPECT_EQ(addedZh.status, 1);
    EXPECT_NE(addedZh.out.find("只读"), std::string::npos) << addedZh.out;
    const fs::path doc = WriteDocuments(1);
    EXPECT_EQ(Register("import --lift L-1 " + Quoted(doc.string())).status, 1);
    EXPECT_EQ(Count("lifts"), 1);
    EXPECT_EQ(Count("runs"), 0);
}

TEST_P(RegisterFaults, ADatabaseOfAnotherProgramIsLeftAsItIs) {
    {
        std::string error;
        auto raw = GetParam() == reg::Engine::Sqlite ? reg::OpenSqlite(m_location, false, error)
                                                     : reg::OpenPostgres(m_location, false, error);
        ASSERT_TRUE(raw) << error;
        ASSERT_TRUE(raw->Exec("CREATE TABLE notes (t TEXT)").ok);
        ASSERT_TRUE(raw->Exec("INSERT INTO notes (t) VALUES (?)", {std::string("kept")}).ok);
    }
    const ShellResult r = Register("add-lift L-1", true);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("another program"), std::string::npos) << r.out;
    std::string error;
    auto raw = GetParam() == reg::Engine::Sqlite ? reg::OpenSqlite(m_location, false, error)
                                                 : reg::OpenPostgres(m_location, false, error);
    ASSERT_TRUE(raw) << error;
    const reg::SqlResult tables = raw->TableNames();
    ASSERT_TRUE(tables.ok);
    ASSERT_EQ(tables.rows.size(), 1u);
    EXPECT_EQ(reg::CellText(tables.rows[0][0]), "notes");
    const reg::SqlResult kept = raw->Exec("SELECT t FROM notes");
    ASSERT_TRUE(kept.ok && kept.rows.size() == 1);
    EXPECT_EQ(reg::CellText(kept.rows[0][0]), "kept");
}

TEST_P(RegisterFaults, CodesAndTextsThatLookLikeSqlAreStoredAsTyped) {
    const std::vector<std::string> codes = {
        "x'); DROP TABLE lifts; --", "100%", "a_b", "\"q\" OR 1=1", "梯-7", "?"};
    for (const std::string& code : codes) {
        const ShellResult r = Register("add-lift " + Quoted(code) + " --owner " + Quoted(code + "'--"));
        ASSERT_EQ(r.status, 0) << code << r.out;
    }
    const JsonValue all = Json(Register("lifts"));
    std::set<std::string> listed;
    for (const JsonValue& l : all["lifts"].items) {
        listed.insert(l["code"].text);
        EXPECT_EQ(l["owner"].text, l["code"].text + "'--");
    }
    EXPECT_EQ(listed, std::set<std::string>(codes.begin(), codes.end()));
    EXPECT_EQ(Json(Register("show " + Quoted(codes[0])))["lift"]["code"].text, codes[0]);

    // The wildcard characters of a search are matched as themselves.
    const struct {
        const char* text;
        std::set<std::string> found;
    } searches[] = {{"%", {"100%"}}, {"_", {"a_b"}}, {"DROP table", {codes[0]}}, {"梯", {"梯-7"}}};
    for (const auto& s : searches) {
        std::set<std::string> found;
        const JsonValue matches = Json(Register(std::string("lifts --search ") + Quoted(s.text)));
        for (const JsonValue& l : matches["lifts"].items) found.insert(l["code"].text);
        EXPECT_EQ(found, s.found) << s.text;
    }
    EXPECT_EQ(Register("add-lift " + Quoted(codes[0])).status, 1);  // the code is unique
}

INSTANTIATE_TEST_SUITE_P(Engines, RegisterFaults,
                         ::testing::Values(reg::Engine::Sqlite, reg::Engine::Postgres), EngineName);

// Files that are not registers: refused with a message, not a byte changed.
TEST(RegisterFile, WhatIsNotARegisterIsLeftAsItIs) {
    const fs::path dir = fs::temp_directory_path() / ("tarvo-register-files-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string other = (dir / "other.sqlite").string();
    ASSERT_EQ(
        RunShell("sqlite3 " + Quoted(other) + " 'CREATE TABLE notes (t TEXT); INSERT INTO notes VALUES (1)'")
            .status,
        0);
    const std::string damaged = (dir / "damaged.sqlite").string();
    {
        std::string error;
        ASSERT_TRUE(reg::Register::Open(damaged, error)) << error;
        std::fstream f(damaged, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(100);
        f << std::string(400, '\x5a');  // the first page's table of tables
    }
    std::ofstream(dir / "text.sqlite") << "lift codes, one a line\n";
    for (const std::string name : {"other.sqlite", "damaged.sqlite", "text.sqlite"}) {
        const std::string path = (dir / name).string();
        std::ifstream before(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(before)), {});
        const ShellResult r = RunShell(TarvoCli() + " register --db " + Quoted(path) + " add-lift L-1 2>&1");
        EXPECT_EQ(r.status, 1) << name;
        EXPECT_NE(r.out.find("left as it is"), std::string::npos) << name << ": " << r.out;
        std::ifstream after(path, std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), {}), bytes) << name;
    }
    fs::remove_all(dir);
}

TEST(RegisterRecords, FingerprintAndDatesAsDocumentsGiveThem) {
    EXPECT_EQ(reg::Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(reg::Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(reg::Sha256Hex(std::string(1000000, 'a')),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
    CTestData a;
    a.SetDefaults();
    CTestData b;
    b.CopyFrom(a);
    EXPECT_EQ(reg::RecordFingerprint(a), reg::RecordFingerprint(b));
    b.m_dSampleY[0] = 1.0;
    b.m_dSampleY[1] = 1e-9;
    EXPECT_NE(reg::RecordFingerprint(a), reg::RecordFingerprint(b));

    const struct {
        const char* text;
        const char* date;  // "" for none
    } dates[] = {{"2024.05.03", "2024-05-03"},
                 {"2024-5-3", "2024-05-03"},
                 {"2024\xc4\xea"
                  "5\xd4\xc2"
                  "3\xc8\xd5",
                  "2024-05-03"},
                 {"2023.02.29", ""},
                 {"12.05", ""},
                 {"", ""}};
    for (const auto& d : dates) EXPECT_EQ(reg::RecordDate(d.text).value_or(""), d.date) << d.text;
}

}  // namespace
}  // namespace tarvo::test
