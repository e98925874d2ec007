// What the register window changes, on both engines: inspections started by
// hand, a lift's values, one chosen record registered with its purpose, runs
// moved or taken out; and what a location check says before anything is
// chosen.
#include <fstream>
#include <sstream>

#include "platform/Messages.h"
#include "register/Import.h"
#include "register/TestPlan.h"
#include "tests/register/RegisterFixture.h"

namespace tarvo::test {
namespace {

namespace fs = std::filesystem;

std::string FileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class RegisterEdits : public RegisterTest {
protected:
    void SetUp() override {
        // The messages as `tarvo-cli --lang en` words them; the Chinese
        // window's are checked where a run is refused.
        SetShownLanguage(Language::English);
        RegisterTest::SetUp();
        if (HasFatalFailure()) return;
        m_reg = Open();
        ASSERT_TRUE(m_reg);
        std::string error;
        reg::Lift lift;
        lift.code = "L-7";
        lift.ratedSpeed = 1.0;
        lift.ratedLoad = 1000;
        ASSERT_TRUE(m_reg->AddLift(lift, error)) << error;
        lift.code = "L-8";
        ASSERT_TRUE(m_reg->AddLift(lift, error)) << error;
    }
    void TearDown() override {
        RegisterTest::TearDown();
        SetShownLanguage(Language::Chinese);
    }
    // Registers one record of a ride-and-brake document into the inspection.
    reg::ImportReport Record(const fs::path& file, int record, const std::string& purpose,
                             const std::string& date, const std::string& lift = "L-7") {
        reg::ImportRequest request;
        request.liftCode = lift;
        request.date = date;
        request.paths = {file.string()};
        request.records = {record};
        request.purpose = purpose;
        reg::ImportReport report;
        std::string error;
        EXPECT_TRUE(reg::ImportFiles(*m_reg, request, report, error)) << error;
        return report;
    }
    reg::Inspection Inspection(long long id) {
        std::string error;
        auto found = m_reg->InspectionById(id, error);
        EXPECT_TRUE(found) << error;
        return found ? found->inspection : reg::Inspection{};
    }
    std::unique_ptr<reg::Register> m_reg;
};

TEST_P(RegisterEdits, StartingAnInspectionTwiceContinuesItAndBadInputIsRefused) {
    std::string error;
    const auto id = m_reg->StartInspection("L-7", "2026-03-04", "periodic", "Ann", "", error);
    ASSERT_TRUE(id) << error;
    const auto again = m_reg->StartInspection("L-7", "2026-03-04", "periodic", "Bob", "second", error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(*again, *id);
    std::string otherError;
    const auto found = m_reg->InspectionById(*id, otherError);
    ASSERT_TRUE(found) << otherError;
    EXPECT_EQ(found->liftCode, "L-7");
    EXPECT_EQ(found->inspection.inspector, "Ann");  // what the first inspector wrote stays
    EXPECT_TRUE(found->inspection.runs.empty());

    const struct {
        const char *code, *date, *kind, *says;
    } bad[] = {{"L-7", "2026-02-30", "periodic", "not a date"},
               {"L-7", "04.03.2026", "periodic", "not a date"},
               {"L-7", "2026-03-05", "yearly", "not a kind"},
               {"L-99", "2026-03-05", "periodic", "no lift"}};
    for (const auto& b : bad) {
        error.clear();
        EXPECT_FALSE(m_reg->StartInspection(b.code, b.date, b.kind, "", "", error)) << b.date;
        EXPECT_NE(error.find(b.says), std::string::npos) << error;
    }
    EXPECT_FALSE(m_reg->InspectionById(*id + 1000, error));
    auto inspections = m_reg->Inspections("L-7", error);
    ASSERT_TRUE(inspections);
    EXPECT_EQ(inspections->size(), 1u);
}

TEST_P(RegisterEdits, ALiftsValuesAreChangedAndAnUnknownCodeIsRefused) {
    std::string error;
    reg::Lift lift;
    lift.code = "L-7";
    lift.site = "Harbour 3";
    lift.owner = "x'); DELETE FROM lifts; --";
    lift.ratedSpeed = 1.75;
    lift.floors = 12;
    lift.ruleSet = "strict";
    ASSERT_TRUE(m_reg->UpdateLift(lift, error)) << error;
    const auto read = m_reg->FindLift("L-7", error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->site, "Harbour 3");
    EXPECT_EQ(read->owner, lift.owner);
    EXPECT_EQ(read->ratedSpeed, 1.75);
    EXPECT_FALSE(read->ratedLoad);  // cleared, as the form left it empty
    EXPECT_EQ(read->floors, 12);
    EXPECT_EQ(read->ruleSet, "strict");
    EXPECT_TRUE(m_reg->FindLift("L-8", error));

    lift.code = "L-99";
    EXPECT_FALSE(m_reg->UpdateLift(lift, error));
    EXPECT_NE(error.find("no lift"), std::string::npos) << error;
}

TEST_P(RegisterEdits, OneChosenRecordIsRegisteredWithThePurposeChosenBeforeTheRun) {
    const fs::path file = m_dir / "site.lif";
    WriteRideAndBrake(file.string(), "2026.03.04", 1);
    std::string error;
    const auto id = m_reg->StartInspection("L-7", "2026-03-04", "periodic", "", "", error);
    ASSERT_TRUE(id) << error;

    const reg::ImportReport brake = Record(file, 2, "safety_gear", "2026-03-04");
    EXPECT_EQ(brake.imported, 1);
    EXPECT_TRUE(brake.failed.empty());
    reg::Inspection i = Inspection(*id);
    ASSERT_EQ(i.runs.size(), 1u);  // the ride of record 1 was left out
    EXPECT_EQ(i.runs[0].record, 2);
    EXPECT_EQ(i.runs[0].purpose, "safety_gear");
    // Judged by the purpose's rule set, as the window's standard view does.
    EXPECT_TRUE(i.runs[0].result);

    EXPECT_EQ(Record(file, 1, "ride_up", "2026-03-04").imported, 1);
    EXPECT_EQ(Record(file, 1, "ride_up", "2026-03-04").already, 1);
    i = Inspection(*id);
    ASSERT_EQ(i.runs.size(), 2u);
    EXPECT_TRUE(i.result);
}

TEST_P(RegisterEdits, RunsMoveBetweenInspectionsOfTheirLiftAndLeaveTheRecordWhenRemoved) {
    const fs::path file = m_dir / "site.lif";
    WriteRideAndBrake(file.string(), "2026.03.04", 2);
    const std::string before = FileBytes(file);
    std::string error;
    const auto first = m_reg->StartInspection("L-7", "2026-03-04", "periodic", "", "", error);
    const auto second = m_reg->StartInspection("L-7", "2026-03-05", "after_repair", "", "", error);
    const auto otherLift = m_reg->StartInspection("L-8", "2026-03-04", "periodic", "", "", error);
    ASSERT_TRUE(first && second && otherLift) << error;
    ASSERT_EQ(Record(file, 1, "ride", "2026-03-04").imported, 1);
    ASSERT_EQ(Record(file, 2, "machine_brake", "2026-03-04").imported, 1);
    const std::vector<reg::RunSummary> runs = Inspection(*first).runs;
    ASSERT_EQ(runs.size(), 2u);
    const std::string ride = runs[0].fingerprint;

    ASSERT_TRUE(m_reg->MoveRun(ride, *second, error)) << error;
    EXPECT_EQ(Inspection(*first).runs.size(), 1u);
    ASSERT_EQ(Inspection(*second).runs.size(), 1u);
    EXPECT_EQ(Inspection(*second).runs[0].fingerprint, ride);
    EXPECT_EQ(Inspection(*second).result, Inspection(*second).runs[0].result);

    EXPECT_FALSE(m_reg->MoveRun(ride, *otherLift, error));
    EXPECT_NE(error.find("another lift"), std::string::npos) << error;
    SetShownLanguage(Language::Chinese);
    EXPECT_FALSE(m_reg->MoveRun(ride, *otherLift, error));
    EXPECT_EQ(error, "该运行属于另一台电梯; 只能在其所属电梯的检验之间移动");
    EXPECT_FALSE(m_reg->MoveRun(ride, *otherLift + 1000, error));
    EXPECT_EQ(error, "档案中没有第 " + std::to_string(*otherLift + 1000) + " 号检验");
    SetShownLanguage(Language::English);
    EXPECT_FALSE(m_reg->MoveRun("no-such-fingerprint", *first, error));
    EXPECT_FALSE(m_reg->MoveRun(ride, *otherLift + 1000, error));
    EXPECT_EQ(Inspection(*second).runs.size(), 1u);

    ASSERT_TRUE(m_reg->RemoveRun(ride, error)) << error;
    EXPECT_TRUE(Inspection(*second).runs.empty());
    EXPECT_FALSE(Inspection(*second).result);  // no runs, no result
    EXPECT_EQ(m_reg->HasRun(ride), false);
    EXPECT_FALSE(m_reg->RemoveRun(ride, error));
    EXPECT_EQ(FileBytes(file), before);
    // Taken out, the record can be registered again.
    EXPECT_EQ(Record(file, 1, "ride", "2026-03-05").imported, 1);
}

TEST_P(RegisterEdits, ACheckOfTheLocationSaysWhatItFoundAndChangesNothing) {
    reg::LocationCheck ok = reg::CheckLocation(m_location);
    EXPECT_EQ(ok.problem, reg::LocationProblem::None) << ok.message;
    EXPECT_NE(ok.message.find("2 lifts"), std::string::npos) << ok.message;

    auto set =
        m_reg->Connection().Exec("UPDATE register_meta SET value = ? WHERE key = ?",
                                 {std::to_string(reg::SchemaVersion() + 1), std::string("schema_version")});
    ASSERT_TRUE(set.ok) << set.error;
    const reg::LocationCheck newer = reg::CheckLocation(m_location);
    EXPECT_EQ(newer.problem, reg::LocationProblem::NewerSchema) << newer.message;
    EXPECT_NE(newer.message.find("newer program"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Engines, RegisterEdits,
                         ::testing::Values(reg::Engine::Sqlite, reg::Engine::Postgres), EngineName);

// Locations that are not registers, each engine's way.
TEST(RegisterLocation, EachFaultIsNamedPlainlyAndNothingIsCreated) {
    const fs::path dir = fs::temp_directory_path() / ("tarvo-location-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "empty-socket-dir");
    std::ofstream(dir / "notes.txt") << "shopping list\n";
    const std::string pg = TARVO_TEST_PG_DIR;
    const struct {
        std::string location;
        reg::LocationProblem problem;
    } cases[] = {
        {(dir / "new" / "register.sqlite").string(), reg::LocationProblem::None},
        {(dir / "notes.txt").string(), reg::LocationProblem::NotRegister},
        {dir.string(), reg::LocationProblem::NotRegister},
        {"postgresql:///tarvo?host=" + (dir / "empty-socket-dir").string(), reg::LocationProblem::NoServer},
        // A port of this machine where nothing listens (the test server has no TCP port).
        {"postgresql://127.0.0.1:9/tarvo?connect_timeout=5", reg::LocationProblem::Refused},
        {"postgresql://tarvo:secret@127.0.0.1/tarvo", reg::LocationProblem::PasswordGiven},
        {"postgresql:///no_such_database_here?host=" + pg + "&user=tarvo", reg::LocationProblem::NoDatabase},
        {"postgresql:///postgres?host=" + pg + "&user=tarvo", reg::LocationProblem::None},
        {"", reg::LocationProblem::Other},
    };
    for (const auto& c : cases) {
        const reg::LocationCheck check = reg::CheckLocation(c.location);
        EXPECT_EQ(check.problem, c.problem) << c.location << ": " << check.message;
        EXPECT_FALSE(check.message.empty()) << c.location;
    }
    EXPECT_FALSE(fs::exists(dir / "new"));
    EXPECT_TRUE(reg::LocationHoldsPassword("host=db password=x dbname=reg"));
    EXPECT_TRUE(reg::LocationHoldsPassword("postgresql://ann:secret@db/reg"));
    EXPECT_FALSE(reg::LocationHoldsPassword("postgresql://ann@db/reg"));
    EXPECT_FALSE(reg::LocationHoldsPassword("/home/ann/password=x.sqlite"));
    std::ifstream notes(dir / "notes.txt");
    std::string line;
    std::getline(notes, line);
    EXPECT_EQ(line, "shopping list");
    fs::remove_all(dir);
}

// The server of the tests trusts its one user, so the password faults are
// classified from the words libpq and the server use for them.
TEST(RegisterLocation, ConnectionErrorsAreClassifiedFromTheEnginesWords) {
    const struct {
        const char* error;
        reg::LocationProblem problem;
    } cases[] = {
        {"connection to server on socket \"/tmp/x/.s.PGSQL.5432\" failed: FATAL:  password authentication "
         "failed for user \"ann\"",
         reg::LocationProblem::WrongPassword},
        {"connection to server at \"db\" (10.0.0.5), port 5432 failed: fe_sendauth: no password supplied",
         reg::LocationProblem::WrongPassword},
        {"connection to server at \"127.0.0.1\", port 9 failed: Connection refused\n\tIs the server running",
         reg::LocationProblem::Refused},
        {"FATAL:  no pg_hba.conf entry for host \"10.0.0.9\", user \"ann\", database \"reg\"",
         reg::LocationProblem::Refused},
        {"could not translate host name \"nowhere.invalid\" to address: Name or service not known",
         reg::LocationProblem::NoServer},
        {"connection to server on socket \"/run/x/.s.PGSQL.5432\" failed: No such file or directory",
         reg::LocationProblem::NoServer},
        {"FATAL:  database \"reg\" does not exist", reg::LocationProblem::NoDatabase},
        {"out of memory", reg::LocationProblem::Other},
    };
    for (const auto& c : cases) EXPECT_EQ(reg::ClassifyConnectionError(c.error), c.problem) << c.error;
}

}  // namespace
}  // namespace tarvo::test
