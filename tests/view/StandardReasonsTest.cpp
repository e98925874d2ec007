// The analysis' reasons as the panel and the standard report show them:
// each reason the analysis gives on bad input has its shown text, the varying
// parts kept, a reason inside a reason shown in turn, and the texts go
// through the installed translator.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

#include "analysis/standard/Limits.h"
#include "analysis/standard/StandardAnalysis.h"
#include "document/TestData.h"
#include "platform/Messages.h"
#include "simulation/MotionProfile.h"
#include "simulation/SyntheticRecord.h"
#include "tests/support/RecordingDrawContext.h"
#include "view/StandardReasons.h"
#include "view/StandardReportPage.h"

namespace tarvo {
namespace {

bool HasIdeograph(const std::string& s) {
    for (unsigned char c : s)
        if (c >= 0xE3) return true;  // lead byte of U+3000 and up
    return false;
}

// An English word of three letters or more: a reason left untranslated.
bool HasEnglishWord(const std::string& s) {
    int run = 0;
    for (unsigned char c : s) {
        run = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ? run + 1 : 0;
        if (run >= 3) return true;
    }
    return false;
}

TEST(StandardReasons, ShownTextsKeepTheVaryingParts) {
    const struct {
        const char* reason;
        const char* shown;
    } cases[] = {
        {"no motion in the record", "记录中没有运动"},
        {"record too short for the rest segments (0.80 s; 0.50 s of rest needed at each end)",
         "记录太短, 取不出静止段 (0.80 s; 两端各需 0.50 s 静止)"},
        {"vertical channel: damaged counts (sample 501 is not a collector reading)",
         "垂直通道: 计数损坏 (第 501 个采样不是采集器的读数)"},
        {"no free fall found (too little rest after the motion (0.20 s; 0.50 s needed))",
         "未找到自由落体 (运动后静止时间不足 (0.20 s; 需要 0.50 s))"},
        {"rule set \"GB x\" is not in the limits file", "限值文件中没有规则集 “GB x”"},
        {"the limit is set for a free fall; this record is a stop from speed",
         "此限值针对自由落体; 本记录为运行中制停"},
        {"the car does not stop within the record (too little rest after the motion (0.10 s; 0.50 s needed))",
         "记录内轿厢没有停止 (运动后静止时间不足 (0.10 s; 需要 0.50 s))"},
        {"limits file /home/a/limits.json not used (bad number); the shipped limits apply",
         "未使用限值文件 /home/a/limits.json (bad number); 采用程序自带的限值"},
        // Not ours, or a reason only in part: as it is.
        {"没有显示已存的记录", "没有显示已存的记录"},
        {"no motion in the record, really", "no motion in the record, really"},
        {"vertical channel: ", "vertical channel: "},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(StandardReasonText(c.reason), c.shown) << c.reason;
}

// A limit keeps its numbers and shows its words in the user's language.
TEST(StandardReasons, LimitTextsShowTheirWordsInChinese) {
    EXPECT_EQ(StandardLimitText("0.92-1.05 x rated speed (0.92-1.05)"), "0.92-1.05 x 额定速度 (0.92-1.05)");
    EXPECT_EQ(StandardLimitText(">= 0.5 (rated speed > 1 <= 2 m/s)"), ">= 0.5 (额定速度 > 1 <= 2 m/s)");
    EXPECT_EQ(StandardLimitText("<= 1.5"), "<= 1.5");
    EXPECT_EQ(StandardLimitText(""), "");
}

// Every reason the analysis gives for bad records, their verdicts and the
// brake test's calibration notes has a shown text of its own.
TEST(StandardReasons, EveryReasonOfBadRecordsIsShownInChinese) {
    sim::RideScenario normal;
    normal.distance = 12;
    sim::RideScenario shortTrip = normal;
    shortTrip.distance = 3;
    sim::RideScenario tinyTrip = normal;
    tinyTrip.distance = 0.6;
    sim::RideScenario noRestAfter = normal;
    noRestAfter.restAfter = 0.2;
    sim::RideScenario wild = normal;
    wild.vibration = 6.0;
    sim::FallScenario fall;
    sim::FallScenario notStopped = fall;
    notStopped.restAfter = 0;
    const struct {
        const char* name;
        sim::MotionTrace trace;
        int mode;
        std::function<void(CTestData&)> damage;
    } cases[] = {
        {"too short", sim::MakeRest({0.8}), 1, nullptr},
        {"no motion", sim::MakeRest({10}), 1, nullptr},
        {"no rest after", sim::MakeRide(noRestAfter), 1, nullptr},
        {"no cruise", sim::MakeRide(shortTrip), 1, nullptr},
        {"tiny trip", sim::MakeRide(tinyTrip), 1, nullptr},
        {"clipped x", sim::MakeRide(wild), 1, nullptr},
        {"damaged z", sim::MakeRide(normal), 1,
         [](CTestData& r) { r.m_dSampleZ[500] = std::numeric_limits<double>::infinity(); }},
        {"short x channel", sim::MakeRide(normal), 1, [](CTestData& r) { r.m_dSampleX[0] = 100; }},
        {"bad coefficient", sim::MakeRide(normal), 1, [](CTestData& r) { r.m_fCoefZ = 0; }},
        {"brake of a ride", sim::MakeRide(normal), 2, nullptr},
        {"brake standing", sim::MakeRest({6}), 2, nullptr},
        {"brake not stopped", sim::MakeFall(notStopped), 2, nullptr},
        {"brake", sim::MakeFall(fall), 2, nullptr},
        {"metering", sim::MakeRest({3}), 3, nullptr},
    };
    std::string warning;
    const standard::Limits limits = standard::LoadLimits("", warning);
    standard::LiftParameters noSpeed, unknownSet;
    unknownSet.ruleSet = "某规则集";  // a name of the user's own: kept as it is
    int reasons = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto record = std::make_unique<CTestData>();
        record->SetDefaults();
        sim::StoreTrace(*record, c.trace, c.mode);
        if (c.damage) c.damage(*record);
        const standard::StandardResult r = standard::AnalyseStandard(*record);
        std::vector<std::string> all = {r.reason};
        for (const auto& [key, f] : standard::NamedFigures(r))
            if (!f->applicable) all.push_back(f->reason);
        if (r.kind == standard::Kind::Brake) all.push_back(r.brake.calibration.note);
        for (const auto* lift : {&noSpeed, &unknownSet})
            for (const standard::Verdict& v : standard::Judge(r, limits, *lift))
                if (v.result == standard::Result::NotApplicable) all.push_back(v.reason);
        for (const std::string& reason : all) {
            if (reason.empty()) continue;
            ++reasons;
            const std::string shown = StandardReasonText(reason);
            EXPECT_TRUE(HasIdeograph(shown)) << reason;
            EXPECT_FALSE(HasEnglishWord(shown)) << reason << " -> " << shown;
        }
    }
    EXPECT_GT(reasons, 50);
}

// A reason's parts are shown in turn when they are reasons themselves; the
// numbers and names in them pass unchanged, in either language.
TEST(StandardReasons, PartsThatAreReasonsAreShownInTurn) {
    const std::string nested = "vertical channel: damaged counts (sample 7 is not a collector reading)";
    const std::string named = "rule set \"%2 x\" is not in the limits file";
    SetShownLanguage(Language::Chinese);
    EXPECT_EQ(StandardReasonText(nested), "垂直通道: 计数损坏 (第 7 个采样不是采集器的读数)");
    EXPECT_EQ(StandardReasonText(named), "限值文件中没有规则集 “%2 x”");
    SetShownLanguage(Language::English);
    EXPECT_EQ(StandardReasonText(nested), nested);
    EXPECT_EQ(StandardReasonText(named), named);
    SetShownLanguage(Language::Chinese);
}

// The standard report of a record the method cannot evaluate: its notes give
// the reasons in the report's language, never the analysis' English.
TEST(StandardReasons, TheReportsNotesShowTheReasons) {
    auto record = std::make_unique<CTestData>();
    record->SetDefaults();
    sim::StoreTrace(*record, sim::MakeRest({0.8}), 1);
    StandardReportSettings settings;
    const StandardReportData data = MakeStandardReportData(*record, settings);
    ASSERT_FALSE(data.result.reason.empty());
    for (int page = 1; page <= kStandardReportPages; ++page) {
        SCOPED_TRACE(page);
        test::RecordingDrawContext dc;
        DrawStandardReportPage(dc, data, page);
        bool shown = false;
        for (const auto& t : dc.texts) {
            EXPECT_EQ(t.text.find("too short"), std::string::npos) << t.text;
            EXPECT_EQ(t.text.find("not entered"), std::string::npos) << t.text;
            shown = shown || t.text.find("记录太短, 取不出静止段 (0.80 s;") != std::string::npos;
        }
        EXPECT_TRUE(shown);
    }
}

}  // namespace
}  // namespace tarvo
