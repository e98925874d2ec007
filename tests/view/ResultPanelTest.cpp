/*
 * Drives the view's result panel and reads back the texts left in the form, keyed by control id,
 * and those drawn into the graph. LayOut sets the scales and static texts of a mode,
 * UpdateResultPanel fills or clears the value controls 1110 to 1123, and ApplyPaintLabels rewrites
 * legends, captions and units. Two modes are in play: captions follow the view's mode, values
 * follow the mode stored in the record. The tests set the two separately to tell them apart.
 */
#include "tests/view/ViewFixture.h"
#include "view/FormatFigure.h"

namespace tarvo::test {
namespace {

class ResultPanelTest : public ViewFixture {
protected:
    // Returns a reference, so what a test writes lands in the document's own record, the one the
    // panel is filled from.
    CTestData& rec() { return doc.m_workData; }

    // Distinct figures, each with a different magnitude so a value shows
    // which member it came from.
    void GiveFigures() {
        // The step of 0.1234 is wider than 0.1, so neighbouring figures still differ when printed
        // with one decimal: 1.0, 1.1, 1.2, 1.4.
        for (int i = 0; i < CTestData::kFigureCount; ++i)
            rec().Figure(i) = 1.0f + 0.1234f * static_cast<float>(i);
    }
};

TEST_F(ResultPanelTest, LayoutSetsTheScalesAndTextsOfEachMode) {
    // In each row the code times the seconds of the scale text gives 80: 16 × 5.0, 80 × 1.0 and
    // 160 × 0.5. Change the two together.
    struct Case {
        int mode;
        int code;
        const char* scaleText;
        float pxPerSample;
        int rows[3];
        int accScale;
        const char* legend1125;
        const char* caption1132;
        const char* unit1156;
        const char* sup1162;
    } cases[] = {
        {1, 16, "5.0s", 0.02f, {40, 2, 2}, 40, "V:1.0m/s", "最大加速度", "cm/s²", ""},
        {2, 80, "1.0s", 0.1f, {80, 80, 80}, 8, "V:1.0m/s", "加速时间", "mm", ""},
        {5, 160, "0.5s", 0.02f, {80, 80, 80}, 8, "A:0.5g", "正峰值", "", ""},
    };
    for (const auto& c : cases) {
        // The graph is emptied for each mode because the check below expects exactly one drawn
        // text; captions of earlier modes would add up.
        form.graph.Clear();
        LayOut(c.mode);
        EXPECT_EQ(view->m_nTimeScaleCode, c.code);
        EXPECT_EQ(view->m_strTimeScale, c.scaleText);
        EXPECT_FLOAT_EQ(view->m_fPxPerSample, c.pxPerSample);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(view->m_nRowScale[k], c.rows[k]) << c.mode;
        EXPECT_EQ(view->m_nAccCurveScale, c.accScale) << c.mode;  // metering keeps the fall test's 8
        EXPECT_EQ(form.texts[1125], c.legend1125);
        EXPECT_EQ(form.texts[1132], c.caption1132);
        EXPECT_EQ(form.texts[1156], c.unit1156);
        EXPECT_EQ(form.texts[1162], c.sup1162);
        // The time-scale caption goes into the graph at once.
        ASSERT_EQ(form.graph.texts.size(), 1u) << c.mode;
        EXPECT_EQ(form.graph.texts[0].text, c.scaleText);
        EXPECT_EQ(form.graph.texts[0].at.x, rc().left + 65);
        EXPECT_EQ(form.graph.texts[0].at.y, rc().top + 10);
        EXPECT_EQ(form.graph.BkColor(), RGB(210, 210, 170));
    }
    // Checked after the loop, so these two hold for the last layout, mode 5.
    EXPECT_EQ(form.texts[1174], "A");
    EXPECT_EQ(form.texts[1180], "");
}

TEST_F(ResultPanelTest, FillFollowsTheRecordModeWithItsDecimals) {
    // Must come before the table, whose expected strings are formatted from the record as the rows
    // are built.
    GiveFigures();
    const auto& r = rec();
    struct Row {
        int id;
        // Expected texts for record modes 1, 2 and 5; an empty string means the control has to be
        // blank in that mode.
        std::string ride, fall, meter;
    } rows[] = {
        {1110, FormatFigure(r.m_fMaxSpeed, 2), FormatFigure(r.m_fMaxSpeed, 2), ""},
        {1111, FormatFigure(r.m_fV95, 2), "", FormatFigure(r.m_fAvgAcc, 3)},
        {1112, FormatFigure(r.m_fMaxAcc, 2), FormatFigure(r.m_fAccTime, 2), FormatFigure(r.m_fMaxAcc, 3)},
        {1113, FormatFigure(r.m_fMaxDec, 2), FormatFigure(r.m_fMaxAcc, 3), FormatFigure(r.m_fMaxDec, 3)},
        {1114, FormatFigure(r.m_fAvgAcc, 2), FormatFigure(r.m_fAvgAcc, 3), ""},
        {1115, FormatFigure(r.m_fAvgDec, 2), FormatFigure(r.m_fDecTime, 2), ""},
        {1116, FormatFigure(r.m_fA95Acc, 2), FormatFigure(r.m_fMaxDec, 3), ""},
        {1117, FormatFigure(r.m_fA95Dec, 2), FormatFigure(r.m_fAvgDec, 3), ""},
        {1118, FormatFigure(r.m_fVibMaxZ, 1), FormatFigure(r.m_fVibMaxX, 0), ""},
        {1119, FormatFigure(r.m_fVibA95Z, 1), FormatFigure(r.m_fVibMaxY, 0), ""},
        {1120, FormatFigure(r.m_fVibMaxX, 1), FormatFigure(r.m_fVibMaxZ, 0), ""},
        {1121, FormatFigure(r.m_fVibA95X, 1), "", ""},
        {1122, FormatFigure(r.m_fVibMaxY, 1), "", ""},
        {1123, FormatFigure(r.m_fVibA95Y, 1), "", ""},
    };
    // The figures are distinct, so equal texts mean the right member.
    EXPECT_EQ(rows[0].ride, "1.49");  // m_fMaxSpeed is figure 4: 1 + 4 * 0.1234
    for (int recordMode : {1, 2, 5}) {
        // Old text in the controls makes a skipped control fail, even where the expected text is
        // empty.
        for (auto& [id, text] : form.texts) text = "stale";
        rec().m_nTestMode = recordMode;
        // The argument stays 1 while the record's mode changes, which proves that the record picks
        // the column.
        view->UpdateResultPanel(1);
        for (const auto& row : rows) {
            const std::string& want = recordMode == 1 ? row.ride : recordMode == 2 ? row.fall : row.meter;
            EXPECT_EQ(form.texts[row.id], want) << "record mode " << recordMode << " control " << row.id;
        }
    }
}

TEST_F(ResultPanelTest, CaptionsFollowTheViewAndValuesTheRecord) {
    LayOut(1);
    rec().m_nTestMode = 2;
    rec().m_fAccTime = 1.234f;
    rec().m_fVibMaxX = 0.4f;  // the roll-back distance in mm
    // With a ride layout and a fall record, control 1132 keeps the ride caption while 1112 shows
    // the fall's acceleration time, 1.234 as "1.23". Control 1118 takes the fall's zero decimals,
    // so 0.4 becomes "0".
    view->UpdateResultPanel(view->m_nTestMode);
    EXPECT_EQ(form.texts[1132], "最大加速度");
    EXPECT_EQ(form.texts[1112], "1.23");
    EXPECT_EQ(form.texts[1139], "最大振动加速度");
    EXPECT_EQ(form.texts[1118], "0");
}

TEST_F(ResultPanelTest, ANegativePeakShowsWithoutSign) {
    LayOut(5);
    rec().m_nTestMode = 5;
    // Metering prints this figure with three decimals, so -0.1236 rounds to 0.124 and loses its
    // sign.
    rec().m_fMaxDec = -0.1236f;
    view->UpdateResultPanel(1);
    EXPECT_EQ(form.texts[1113], "0.124");
}

TEST_F(ResultPanelTest, ClearEmptiesEveryValueAndOnlyThem) {
    GiveFigures();
    rec().m_nTestMode = 1;
    LayOut(1);
    view->UpdateResultPanel(1);
    // The argument 10 clears instead of filling. The fill just before gives it something to
    // remove.
    view->UpdateResultPanel(10);
    for (int id = 1110; id <= 1123; ++id) EXPECT_EQ(form.texts[id], "") << id;
    EXPECT_EQ(form.texts[1130], "最大速度");
    EXPECT_EQ(form.texts[1147], "m/s");
}

TEST_F(ResultPanelTest, PaintLabelsOfEachMode) {
    // Ride: the panel as laid out, legends left as they are.
    form.texts[1125] = "V:4.0m/s";
    // The mode is set directly, without LayOut, so the texts checked here come from
    // ApplyPaintLabels alone.
    view->m_nTestMode = 1;
    view->ApplyPaintLabels();
    EXPECT_EQ(form.texts[1125], "V:4.0m/s");
    EXPECT_EQ(form.texts[1141], "X轴水平振动加速度峰峰值");
    EXPECT_EQ(form.texts[1173], "");  // the units carry their own "²"
    EXPECT_EQ(form.texts[1161], "cm/s²");

    // Fall: the whole fall column, legends and row captions too; the speed
    // legend names the scale the speed curve is drawn with.
    view->m_nTestMode = 2;
    // Scale and legend speed multiply to 40: scale 40 reads 1.0 m/s, scale 20 reads 2.0 m/s.
    view->m_nSpeedScale = 40;
    view->ApplyPaintLabels();
    EXPECT_EQ(form.texts[1125], "V:1.0m/s");
    view->m_nSpeedScale = 20;
    view->ApplyPaintLabels();
    EXPECT_EQ(form.texts[1125], "V:2.0m/s");
    EXPECT_EQ(form.texts[1126], "A:0.5g");
    EXPECT_EQ(form.texts[1174], "VA");
    EXPECT_EQ(form.texts[1142], "总移动距离");
    EXPECT_EQ(form.texts[1173], "");

    // Metering: three indented lines with spaced units; the rest empty.
    form.texts[1174] = "A";
    view->m_nTestMode = 5;
    view->ApplyPaintLabels();
    EXPECT_EQ(form.texts[1131], "峰峰值");
    EXPECT_EQ(form.texts[1132], "  正峰值");
    EXPECT_EQ(form.texts[1133], "  负峰值");
    for (int id : {1148, 1150, 1151}) EXPECT_EQ(form.texts[id], " g") << id;
    for (int id : {1130, 1134, 1138, 1146, 1147, 1152, 1161, 1173}) EXPECT_EQ(form.texts[id], "") << id;
    // Still the legend of the second fall pass, with scale 20.
    EXPECT_EQ(form.texts[1125], "V:2.0m/s");  // untouched
    EXPECT_EQ(form.texts[1174], "A");
}

}  // namespace
}  // namespace tarvo::test
