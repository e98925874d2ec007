#pragma once
// The register tests run once per engine: an SQLite file in a scratch folder,
// or a fresh database on the PostgreSQL server the test command started
// (its socket folder is TARVO_TEST_PG_DIR). A missing server fails the test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/standard/JsonValue.h"
#include "document/LifFile.h"
#include "register/Register.h"
#include "simulation/MotionProfile.h"
#include "simulation/SyntheticRecord.h"
#include "tests/support/ShellRun.h"

namespace tarvo::test {

inline std::string EngineName(const ::testing::TestParamInfo<reg::Engine>& info) {
    return info.param == reg::Engine::Sqlite ? "Sqlite" : "Postgres";
}

inline std::string Quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

class RegisterTest : public ::testing::TestWithParam<reg::Engine> {
protected:
    void SetUp() override {
        static int counter = 0;
        const std::string tag = std::to_string(::getpid()) + "_" + std::to_string(++counter);
        m_dir = std::filesystem::temp_directory_path() / ("tarvo-register-" + tag);
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        if (GetParam() == reg::Engine::Sqlite) {
            m_location = (m_dir / "register.sqlite").string();
            return;
        }
        m_pgDir = TARVO_TEST_PG_DIR;
        m_database = "tarvo_test_" + tag;
        std::string error;
        auto admin = reg::OpenPostgres(Admin(), false, error);
        ASSERT_TRUE(admin) << error << "\n(the server is started by ctest's fixture register_pg_start)";
        const reg::SqlResult made = admin->Exec("CREATE DATABASE " + m_database);
        ASSERT_TRUE(made.ok) << made.error;
        m_location = "postgresql:///" + m_database + "?host=" + m_pgDir + "&user=tarvo";
    }
    void TearDown() override {
        if (!m_database.empty()) {
            std::string error;
            if (auto admin = reg::OpenPostgres(Admin(), false, error))
                admin->Exec("DROP DATABASE IF EXISTS " + m_database + " WITH (FORCE)");
        }
        std::filesystem::remove_all(m_dir);
    }
    std::string Admin() const { return "host=" + m_pgDir + " user=tarvo dbname=postgres"; }

    // tarvo-cli register with this register; stdout, and stderr when asked.
    ShellResult Register(const std::string& args, bool withErrors = false) {
        return RunShell("XDG_CONFIG_HOME=" + Quoted((m_dir / "config").string()) + " " + TarvoCli() +
                        " register --db " + Quoted(m_location) + " " + args +
                        (withErrors ? " 2>&1" : " 2>/dev/null"));
    }
    standard::JsonValue Json(const ShellResult& r) {
        standard::JsonValue v;
        std::string error;
        EXPECT_TRUE(standard::ParseJson(r.out, v, error)) << error << "\n" << r.out;
        return v;
    }
    std::unique_ptr<reg::Register> Open() {
        std::string error;
        auto r = reg::Register::Open(m_location, error);
        EXPECT_TRUE(r) << error;
        return r;
    }

    std::filesystem::path m_dir;
    std::string m_location, m_pgDir, m_database;
};

// Writes a document of a ride (mode 1) and a brake test (mode 2), dated
// date ("YYYY.MM.DD"); variant makes the runs differ from those of any
// other variant, as two years of one lift do.
inline void WriteRideAndBrake(const std::string& path, const std::string& date, int variant) {
    CTestDataList list;
    auto ride = std::make_unique<CTestData>();
    ride->SetDefaults();
    sim::RideScenario r;
    r.speed = 1.0 + 0.05 * variant;
    r.distance = 8.0;
    r.restBefore = 1.0;
    r.restAfter = 2.0;
    sim::StoreTrace(*ride, sim::MakeRide(r), 1);
    ride->m_strTestDate = date;
    auto brake = std::make_unique<CTestData>();
    brake->SetDefaults();
    sim::FallScenario f;
    f.restBefore = 1.0 + 0.01 * variant;
    f.restAfter = 1.5;
    f.deceleration = 9.81 - 0.1 * (variant % 40);
    sim::StoreTrace(*brake, sim::MakeFall(f), 2);
    brake->m_strTestDate = date;
    list.push_back(std::move(ride));
    list.push_back(std::move(brake));
    const DocResult written = WriteLifFile(path, list, 2);
    ASSERT_TRUE(written.ok) << written.message;
}

}  // namespace tarvo::test
