// The inspection report with runs whose files cannot give their pages: each
// keeps its place and gets the reason, the readable run gets its pages, and
// nothing at the stored path (a folder, a pipe, a file of anything else)
// stops or breaks the report.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "document/LifFile.h"
#include "platform/Messages.h"
#include "register/Fingerprint.h"
#include "register/Register.h"
#include "simulation/MotionProfile.h"
#include "simulation/SyntheticRecord.h"
#include "view/inspection/InspectionReport.h"

namespace tarvo::test {
namespace {

namespace fs = std::filesystem;

TEST(InspectionReportRuns, EachFileThatCannotGiveItsPagesHasItsReason) {
    SetShownLanguage(Language::Chinese);  // the texts as written
    const fs::path dir = fs::temp_directory_path() / ("tarvo-inspection-runs-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "folder.lif");
    std::ofstream(dir / "notes.lif") << "not a document";
    ASSERT_EQ(::mkfifo((dir / "pipe.lif").c_str(), 0600), 0);

    CTestDataList list;
    list.push_back(std::make_unique<CTestData>());
    list.back()->SetDefaults();
    sim::RideScenario ride;
    ride.distance = 6.0;
    ride.restBefore = 1.0;
    ride.restAfter = 1.0;
    sim::StoreTrace(*list.back(), sim::MakeRide(ride), 1);
    const std::string doc = (dir / "doc.lif").string();
    ASSERT_TRUE(WriteLifFile(doc, list, 1).ok);
    const std::string fingerprint = reg::RecordFingerprint(*list.back());

    std::string error;
    auto reg = reg::Register::Open((dir / "register.sqlite").string(), error);
    ASSERT_TRUE(reg) << error;
    reg::Lift lift;
    lift.code = "P-1";
    lift.ratedSpeed = 1.0;
    ASSERT_TRUE(reg->AddLift(lift, error)) << error;
    auto store = [&](const std::string& file, int record, const std::string& print) {
        reg::NewRun run;
        run.record = record;
        run.fingerprint = print;
        run.mode = 1;
        run.purpose = "ride";
        run.date = "2025-03-01";
        run.method = "test";
        run.kind = "ride";
        const reg::StoreOutcome out = reg->StoreFile("P-1", reg::InspectionFields{}, file, {run});
        ASSERT_TRUE(out.ok && out.imported == 1) << out.error;
    };
    // Stored in this order, numbered by file name within the one date.
    store((dir / "folder.lif").string(), 1, "f1");
    store(doc, 1, fingerprint);
    store(doc, 2, "f2");
    store((dir / "gone.lif").string(), 1, "f3");
    store((dir / "notes.lif").string(), 1, "f4");
    store((dir / "pipe.lif").string(), 1, "f5");

    const auto report = InspectionReport::Load(*reg, 1, error);
    ASSERT_TRUE(report) << error;
    ASSERT_EQ(report->Runs().size(), 6u);
    const struct {
        const char* file;
        int record;
        std::string missing;
    } expected[] = {
        {"doc.lif", 1, ""},        {"doc.lif", 2, "中没有第 2 条记录"}, {"folder.lif", 1, "无法读取"},
        {"gone.lif", 1, "不存在"}, {"notes.lif", 1, "无法读取"},        {"pipe.lif", 1, "无法读取"},
    };
    for (std::size_t i = 0; i < 6; ++i) {
        const InspectionReportRun& run = *report->Runs()[i];
        EXPECT_EQ(fs::path(run.stored.file).filename(), expected[i].file) << i;
        EXPECT_EQ(run.stored.record, expected[i].record) << i;
        EXPECT_EQ(run.number, static_cast<int>(i) + 1);
        if (expected[i].missing.empty()) {
            EXPECT_TRUE(run.missing.empty()) << run.missing;
            EXPECT_TRUE(run.record);
        } else {
            EXPECT_FALSE(run.record) << expected[i].file;
            EXPECT_NE(run.missing.find("第 " + std::to_string(i + 1) + " 项: 文件 " + run.stored.file),
                      std::string::npos)
                << run.missing;
            EXPECT_NE(run.missing.find(expected[i].missing), std::string::npos) << run.missing;
        }
    }
    // Cover, summary (with the five lines below its table), the two pages
    // of the one readable run, the method and sources.
    EXPECT_EQ(report->PageCount(), 5);

    // An inspection just begun, without a test: cover, summary, sources.
    ASSERT_TRUE(reg->Connection()
                    .Exec("INSERT INTO inspections (lift_id, date, kind) SELECT id, ?, ? FROM lifts",
                          {std::string("2025-04-01"), std::string("acceptance")})
                    .ok);
    const reg::SqlResult last = reg->Connection().Exec("SELECT max(id) FROM inspections");
    ASSERT_TRUE(last.ok && last.rows.size() == 1u) << last.error;
    const auto empty = InspectionReport::Load(*reg, reg::CellInt(last.rows[0][0]).value_or(0), error);
    ASSERT_TRUE(empty) << error;
    EXPECT_TRUE(empty->Runs().empty());
    EXPECT_EQ(empty->Detail().inspection.kind, "acceptance");
    EXPECT_EQ(empty->PageCount(), 3);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace tarvo::test
