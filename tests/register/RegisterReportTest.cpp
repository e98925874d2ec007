// Reading one inspection whole, as its report needs it, on both engines: the
// lift, the inspection's own texts, every run with its figures in the
// analysis's order, and nothing of another inspection of the same lift.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/Messages.h"
#include "tests/register/RegisterFixture.h"

namespace tarvo::test {
namespace {

namespace fs = std::filesystem;

class RegisterReport : public RegisterTest {
protected:
    void SetUp() override {
        SetShownLanguage(Language::English);  // the messages as `tarvo-cli --lang en` words them
        RegisterTest::SetUp();
    }
    void TearDown() override {
        RegisterTest::TearDown();
        SetShownLanguage(Language::Chinese);
    }
};

TEST_P(RegisterReport, ReadsOneInspectionWithItsRunsAndFigures) {
    ASSERT_EQ(
        Register("add-lift R-1 --site Harbour --rated-speed 1.0 --rule-set 'GB/T 10058-2023 ride'").status,
        0);
    const fs::path older = m_dir / "2023.lif", newer = m_dir / "2024.lif";
    WriteRideAndBrake(older.string(), "2023.03.01", 1);
    WriteRideAndBrake(newer.string(), "2024.03.01", 2);
    std::ofstream(newer.string() + ".json") << R"({"records": {"2": {"purpose": "buffer"}}})";
    ASSERT_EQ(Register("import --lift R-1 " + Quoted(older.string()) + " " + Quoted(newer.string())).status,
              0);

    auto reg = Open();
    ASSERT_TRUE(reg);
    std::string error;
    const auto inspections = reg->Inspections("R-1", error);
    ASSERT_TRUE(inspections) << error;
    ASSERT_EQ(inspections->size(), 2u);
    const long long id = inspections->back().id;
    ASSERT_TRUE(reg->Connection()
                    .Exec("UPDATE inspections SET inspector = ?, notes = ? WHERE id = ?",
                          {std::string("Li Wei"), std::string("door 'B' rattles"), id})
                    .ok);

    const auto detail = reg::ReadInspection(*reg, id, error);
    ASSERT_TRUE(detail) << error;
    EXPECT_EQ(detail->lift.code, "R-1");
    EXPECT_EQ(detail->lift.site, "Harbour");
    EXPECT_EQ(detail->lift.ratedSpeed, 1.0);
    EXPECT_EQ(detail->inspection.date, "2024-03-01");
    EXPECT_EQ(detail->inspection.kind, "periodic");
    EXPECT_EQ(detail->inspection.inspector, "Li Wei");
    EXPECT_EQ(detail->inspection.notes, "door 'B' rattles");
    ASSERT_EQ(detail->runs.size(), 2u);
    const reg::InspectionRun& ride = detail->runs[0];
    const reg::InspectionRun& brake = detail->runs[1];
    EXPECT_EQ(ride.file, fs::canonical(newer).string());
    EXPECT_EQ(ride.record, 1);
    EXPECT_EQ(brake.record, 2);
    EXPECT_EQ(ride.kind, "ride");
    EXPECT_EQ(brake.kind, "brake");
    EXPECT_EQ(brake.purpose, std::optional<std::string>("buffer"));
    EXPECT_FALSE(ride.method.empty());

    // The figures are those the trend gives for the same run, in the order
    // the analysis wrote them.
    const auto v95 = reg->Trend("R-1", "v95", std::nullopt, error);
    ASSERT_TRUE(v95 && v95->size() == 2u) << error;
    const auto at = std::find_if(ride.figures.begin(), ride.figures.end(),
                                 [](const reg::RunFigure& f) { return f.name == "v95"; });
    ASSERT_NE(at, ride.figures.end());
    EXPECT_EQ(at->value, v95->back().value);
    EXPECT_EQ(at->result, v95->back().result);
    const auto runs = reg->Runs("R-1", error);
    ASSERT_TRUE(runs && runs->size() == 4u) << error;
    ASSERT_EQ(ride.figures.size(), runs->at(2).figures.size());
    for (std::size_t k = 0; k < ride.figures.size(); ++k)
        EXPECT_EQ(ride.figures[k].name, runs->at(2).figures[k].name);

    // An inspection that is not there is said to be so.
    EXPECT_FALSE(reg::ReadInspection(*reg, id + 100, error));
    EXPECT_NE(error.find("no inspection " + std::to_string(id + 100)), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Engines, RegisterReport,
                         ::testing::Values(reg::Engine::Sqlite, reg::Engine::Postgres), EngineName);

}  // namespace
}  // namespace tarvo::test
