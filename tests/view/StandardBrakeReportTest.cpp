// The standard report of a brake record: its motion and test purpose in the
// header, a fail that survives black-and-white printing, the purpose asked
// for instead of verdicts, and a buffer's 2.5 gn line on the chart.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "document/TestData.h"
#include "simulation/StandardScenarios.h"
#include "simulation/SyntheticRecord.h"
#include "tests/support/RecordingDrawContext.h"
#include "view/StandardReportPage.h"

namespace tarvo {
namespace {

// A buffer struck at 2.0 m/s whose 3 gn peak lasts 0.05 s: too long.
std::unique_ptr<CTestData> LongPeakBuffer() {
    sim::BrakeScenario s;
    s.speed = 2.0;
    s.deceleration = 0.6 * 9.80665;
    s.pulse = 3.0 * 9.80665;
    s.pulseSeconds = 0.05;
    auto record = std::make_unique<CTestData>();
    record->SetDefaults();
    sim::StoreTrace(*record, sim::MakeBrake(s).trace, 2);
    record->m_fCoefZ = 1.0f;
    return record;
}

const test::RecordingDrawContext::Text* FindText(const test::RecordingDrawContext& dc,
                                                 const std::string& part) {
    for (const auto& t : dc.texts)
        if (t.text.find(part) != std::string::npos) return &t;
    return nullptr;
}

TEST(StandardBrakeReport, TheTestPurposeJudgesAndAFailShowsWithoutColour) {
    const auto record = LongPeakBuffer();
    StandardReportSettings settings;
    settings.lift.purposes[1] = "buffer";
    const StandardReportData data = MakeStandardReportData(*record, settings, 1);

    test::RecordingDrawContext page1;
    DrawStandardReportPage(page1, data, 1);
    EXPECT_NE(FindText(page1, "试验目的: 耗能型缓冲器"), nullptr);
    EXPECT_NE(FindText(page1, "下行 (运行中制停)"), nullptr);
    // The rule set by its Chinese title, as the limits give it.
    EXPECT_NE(FindText(page1, "规则集: 耗能型缓冲器"), nullptr);
    const auto* fail = FindText(page1, "不合格");
    ASSERT_NE(fail, nullptr);
    EXPECT_GE(fail->font.weight, 700);  // bold: still a fail when printed in black
    EXPECT_FALSE(fail->color == RGB(0, 0, 0));

    // The chart marks 2.5 gn and the time above it.
    test::RecordingDrawContext page2;
    DrawStandardReportPage(page2, data, 2);
    EXPECT_NE(FindText(page2, "2.5 gn"), nullptr);
    bool marked = false;
    for (const auto& l : page2.lines)
        marked = marked || (l.pen.width == 8 && l.from.y == l.to.y && l.to.x > l.from.x);
    EXPECT_TRUE(marked);

    // Another record of the document has no purpose: asked for, not judged.
    const StandardReportData unknown = MakeStandardReportData(*record, settings, 2);
    EXPECT_TRUE(unknown.verdicts.empty());
    test::RecordingDrawContext asked;
    DrawStandardReportPage(asked, unknown, 1);
    EXPECT_NE(FindText(asked, "请选择本次制动试验的目的"), nullptr);
    EXPECT_EQ(FindText(asked, "不合格"), nullptr);
    EXPECT_EQ(FindText(asked, "规则集中没有此项的限值"), nullptr);
    test::RecordingDrawContext noLine;
    DrawStandardReportPage(noLine, unknown, 2);
    EXPECT_EQ(FindText(noLine, "2.5 gn"), nullptr);
}

}  // namespace
}  // namespace tarvo
