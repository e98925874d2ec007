// The printed report page drawn onto a recording context: texts, positions,
// lines, fonts, the page count of each print option and the record shown
// after printing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/RecordingDrawContext.h"
#include "tests/support/ReportFixture.h"
#include "view/PrintInfo.h"

namespace tarvo::test {
namespace {

using Text = RecordingDrawContext::Text;
using Line = RecordingDrawContext::Line;

// The whole text must match, leading blanks included, so "数据1" does not find "数据10". The first
// match is returned as a pointer into the recording, valid while that recording lives unchanged;
// null means the text was not drawn.
const Text* FindText(const RecordingDrawContext& dc, const std::string& s) {
    for (const auto& t : dc.texts)
        if (t.text == s) return &t;
    return nullptr;
}

// The position must match exactly, so a text that is drawn but shifted by one unit counts as
// absent.
const Text* TextAt(const RecordingDrawContext& dc, int x, int y) {
    for (const auto& t : dc.texts)
        if (t.at.x == x && t.at.y == y) return &t;
    return nullptr;
}

// The end points are compared in order: a line drawn from b to a does not match. The pen width
// tells the thick border (5) from the thin grid (1) where both could lie.
bool HasLine(const RecordingDrawContext& dc, Point a, Point b, int penWidth) {
    return std::any_of(dc.lines.begin(), dc.lines.end(), [&](const Line& l) {
        return l.from.x == a.x && l.from.y == a.y && l.to.x == b.x && l.to.y == b.y &&
               l.pen.width == penWidth;
    });
}

// Draws page 1 alone and without a print job, so the view's current choice and shown record decide
// what is on it.
RecordingDrawContext PrintPage(ReportFixture& f) {
    RecordingDrawContext dc;
    f.view->OnPrint(dc, 1);
    return dc;
}

// Vertical positions are negative and fall down the page: title at -410, place at -530, then model
// and date side by side at -600.
TEST(ReportPage, RideReportHeaderAndFonts) {
    ReportFixture f(3, 1);
    RecordingDrawContext dc = PrintPage(f);

    const Text* title = FindText(dc, "电梯起制动加速度和振动测试报表");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->at.x, 210);
    EXPECT_EQ(title->at.y, -410);
    EXPECT_EQ(title->font, (Font{"宋体", 80, 30, 400}));

    const Text* place = FindText(dc, "地点: " + kPlaceUtf8);
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->at.y, -530);
    EXPECT_EQ(place->font, (Font{"宋体", 50, 16, 400}));
    const Text* model = FindText(dc, "   型号: ");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->at.x, 210);
    EXPECT_EQ(model->at.y, -600);
    const Text* date = FindText(dc, "日期: " + kDateUtf8);
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->at.x, 1500);
    EXPECT_EQ(date->at.y, -600);
    EXPECT_EQ(FindText(dc, "电梯制动器制动试验报表"), nullptr);
}

TEST(ReportPage, RideRowsCaptionsLinesAndBorder) {
    ReportFixture f(2, 1);
    RecordingDrawContext dc = PrintPage(f);
    // Each figure row names its unit; the speed row is V95.
    const std::vector<std::string> captions = {
        "   序号   ",        "   载荷   ",         "   方向   ",        "最大速度(m/s)",
        "V95速度(m/s)",      "平均加速度(m/s²)",   "平均减速度(m/s²)",  "最大加速度(m/s²)",
        "最大减速度(m/s²)",  "A95加速度(m/s²)",    "A95减速度(m/s²)",   "最大振动值Z(cm/s²)",
        "A95振动值Z(cm/s²)", "最大振动值X(cm/s²)", "A95振动值X(cm/s²)", "最大振动值Y(cm/s²)",
        "A95振动值Y(cm/s²)"};
    // Row r reaches from -650 - 80r down to -650 - 80(r + 1). The 17th row, r = 16, therefore
    // covers -1930 to -2010, and its lower edge is the bottom of the table.
    for (int r = 0; r < 17; ++r) {
        const Text* t = FindText(dc, captions[static_cast<size_t>(r)]);
        ASSERT_NE(t, nullptr) << "row " << r;
        EXPECT_EQ(t->at.x, 220);
        // On its row: a caption too long for the cell is drawn smaller, on the row's middle.
        EXPECT_LE(t->at.y, -650 - 80 * r) << r;
        // The lower edge is excluded, because a text starting there would belong to the next row.
        EXPECT_GT(t->at.y, -650 - 80 * (r + 1)) << r;
    }
    EXPECT_EQ(FindText(dc, "   A95速度"), nullptr);
    for (int r = 1; r < 17; ++r)
        EXPECT_TRUE(HasLine(dc, {200, -650 - 80 * r}, {1850, -650 - 80 * r}, 1)) << r;
    EXPECT_FALSE(HasLine(dc, {200, -650 - 80 * 17}, {1850, -650 - 80 * 17}, 1));
    // Thick border; the ride table ends at y -2010.
    EXPECT_TRUE(HasLine(dc, {200, -650}, {1850, -650}, 5));
    EXPECT_TRUE(HasLine(dc, {200, -2010}, {1850, -2010}, 5));
    EXPECT_TRUE(HasLine(dc, {200, -650}, {200, -2010}, 5));
    EXPECT_TRUE(HasLine(dc, {1850, -650}, {1850, -2010}, 5));
    for (const auto& l : dc.lines) {
        if (l.pen.width == 1) {
            EXPECT_EQ(l.pen.color, RGB(50, 50, 50));
        }
        EXPECT_NE(l.pen.style, PenStyle::Dot);  // the dotted pen draws nothing
    }
}

TEST(ReportPage, SevenRecordsGiveColumnsOf192) {
    ReportFixture f(7, 1);
    RecordingDrawContext dc = PrintPage(f);
    // The 1350 units right of x 500 are shared by integer division: 1350 / 7 = 192. Texts are set
    // in by a fifth of the width, 192 / 5 = 38. The seven columns take 1344 units, so the last one
    // ends 6 units short of the border at 1850.
    for (int c = 0; c < 7; ++c) {
        const int x = 500 + 192 * c;
        EXPECT_TRUE(HasLine(dc, {x, -650}, {x, -2010}, 1)) << c;
        const Text* caption = TextAt(dc, x + 38, -670);
        ASSERT_NE(caption, nullptr) << c;
        EXPECT_EQ(caption->text, "数据" + std::to_string(c + 1));
        // The mass row is one row height of 80 below the caption row, and the fixture gives record
        // k a mass of k hundred kilograms.
        const Text* mass = TextAt(dc, x + 38, -670 - 80);
        ASSERT_NE(mass, nullptr);
        EXPECT_EQ(mass->text, std::to_string(c + 1) + "00kg");
    }
    EXPECT_EQ(FindText(dc, "数据8"), nullptr);
}

TEST(ReportPage, TwelveRecordsPrintTenColumnsOf135) {
    ReportFixture f(12, 1);
    RecordingDrawContext dc = PrintPage(f);
    // Ten columns is the limit: 1350 / 10 = 135 wide, with the texts 135 / 5 = 27 in. With record
    // 1 shown, records 1 to 10 are printed, and the masses below confirm that 11 and 12 are left
    // out.
    for (int c = 0; c < 10; ++c) {
        EXPECT_TRUE(HasLine(dc, {500 + 135 * c, -650}, {500 + 135 * c, -2010}, 1)) << c;
        EXPECT_NE(TextAt(dc, 500 + 135 * c + 27, -670), nullptr) << c;
    }
    EXPECT_NE(FindText(dc, "数据10"), nullptr);
    EXPECT_EQ(FindText(dc, "数据11"), nullptr);
    EXPECT_EQ(FindText(dc, "1100kg"), nullptr);
    EXPECT_EQ(FindText(dc, "1200kg"), nullptr);
    EXPECT_NE(FindText(dc, "1000kg"), nullptr);
}

TEST(ReportPage, RideCellsUseEachRowsDecimalsAndDirection) {
    ReportFixture f(2, 1);
    // Record 2 is downward (sample 1600 negative); record 1 upward.
    f.doc->m_recordList[0]->m_fMaxSpeed = 1.005f;  // 2 decimals
    f.doc->m_recordList[0]->m_fAvgDec = -0.456f;   // sign never printed
    f.doc->m_recordList[0]->m_fVibMaxZ = 12.345f;  // 1 decimal
    f.doc->m_recordList[0]->m_fVibA95Y = 9.96f;    // carries into the integer
    RecordingDrawContext dc = PrintPage(f);
    // Two columns are 675 wide and the inset is 135, so the second column's texts start at 500 +
    // 675 + 135 = 1310. The lambda uses the same integer divisions as the expected layout.
    const int w = 1350 / 2;
    auto cell = [&](int c, int r) {
        // A missing cell becomes a marker text, so the comparison fails with a readable message
        // instead of following a null pointer.
        const Text* t = TextAt(dc, 500 + c * w + w / 5, -670 - 80 * r);
        return t ? t->text : std::string("<none>");
    };
    EXPECT_EQ(cell(0, 2), "上行");
    EXPECT_EQ(cell(1, 2), "下行");
    EXPECT_EQ(cell(0, 3), "1.00");  // 1.005f is just below 1.005
    EXPECT_EQ(cell(0, 6), "0.46");
    EXPECT_EQ(cell(0, 11), "12.3");
    EXPECT_EQ(cell(0, 16), "10.0");
    // Record 2's figures: i + 1 + 0.125 * f.
    EXPECT_EQ(cell(1, 4), "2.63");  // m_fV95 = 2.625
    // Both values are exact ties in binary. 2.625 is expected as 2.63, so a tie goes up; rounding
    // half to even would print 2.62. 3.75 gives 3.8 under either rule.
    EXPECT_EQ(cell(1, 13), "3.8");  // m_fVibMaxX = 3.75
}

TEST(ReportPage, DirectionFollowsSample1600) {
    // Only a sample above zero counts as upward; exactly zero is printed as downward.
    const struct {
        double sample;
        const char* text;
    } cases[] = {{0.5, "上行"}, {0.0, "下行"}, {-0.5, "下行"}};
    for (const auto& c : cases) {
        ReportFixture f(1, 1);
        f.doc->m_recordList[0]->m_dSampleZ[1600] = c.sample;
        RecordingDrawContext dc = PrintPage(f);
        // A single record takes the full 1350, so its texts are 270 in. The direction is the third
        // row, 2 * 80 = 160 below the first.
        const Text* t = TextAt(dc, 500 + 270, -670 - 160);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->text, c.text) << c.sample;
    }
}

TEST(ReportPage, BrakeReport) {
    ReportFixture f(3, 2);
    // The value is a tie again: 1234.5 must print as 1235, with no decimals.
    f.doc->m_recordList[1]->m_fVibMaxY = 1234.5f;  // braking distance, whole mm
    f.doc->m_recordList[1]->m_fMaxDec = 0.004f;
    RecordingDrawContext dc = PrintPage(f);
    const Text* title = FindText(dc, "电梯制动器制动试验报表");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->at.x, 210);
    EXPECT_EQ(title->at.y, -410);
    const std::vector<std::string> captions = {"   序号   ",    "   载荷   ",    "最大速度(m/s)",
                                               "最大减速度(g)", "平均减速度(g)", "制动距离(mm)"};
    // The brake table has six rows, so it ends at -650 - 6 * 80 = -1130, and a seventh caption
    // must not appear.
    for (int r = 0; r < 6; ++r) {
        const Text* t = TextAt(dc, 220, -670 - 80 * r);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->text, captions[static_cast<size_t>(r)]);
    }
    EXPECT_EQ(TextAt(dc, 220, -670 - 80 * 6), nullptr);
    EXPECT_TRUE(HasLine(dc, {200, -1130}, {1850, -1130}, 5));
    EXPECT_TRUE(HasLine(dc, {1850, -650}, {1850, -1130}, 5));
    // Record 2 of three: columns are 1350 / 3 = 450 wide and texts 450 / 5 = 90 in.
    const int x = 500 + 450 + 90;
    EXPECT_EQ(TextAt(dc, x, -670 - 80 * 5)->text, "1235");
    EXPECT_EQ(TextAt(dc, x, -670 - 80 * 3)->text, "0.00");
    EXPECT_EQ(FindText(dc, "上行"), nullptr);  // no direction row
}

TEST(ReportPage, MeteringRecordGivesBlankPage) {
    ReportFixture f(3, 5);
    // Mode 5 has no report table, so even the title and the border are left out.
    RecordingDrawContext dc = PrintPage(f);
    EXPECT_TRUE(dc.texts.empty());
    EXPECT_TRUE(dc.lines.empty());
    EXPECT_TRUE(dc.rectangles.empty());
}

TEST(ReportPage, NoRecordsDrawsOneEmptyColumn) {
    ReportFixture f(0, 1);
    RecordingDrawContext dc = PrintPage(f);
    // With nothing stored the table still gets one column of full width, hence the inset of 270,
    // with a caption but no mass.
    ASSERT_NE(FindText(dc, "数据1"), nullptr);
    EXPECT_EQ(FindText(dc, "数据1")->at.x, 500 + 270);
    EXPECT_EQ(FindText(dc, "100kg"), nullptr);  // the placeholder is not a record
    EXPECT_EQ(FindText(dc, "数据2"), nullptr);
}

TEST(ReportPage, MissingRecordHasNoColumn) {
    ReportFixture f(3, 1);
    f.doc->m_recordList.pop_back();  // the count says three, the list holds two
    RecordingDrawContext dc = PrintPage(f);
    EXPECT_NE(FindText(dc, "数据2"), nullptr);
    EXPECT_EQ(FindText(dc, "数据3"), nullptr);
    // The width follows the records found, not the count: 1350 / 2 = 675, where a count of three
    // would give 450.
    EXPECT_NE(TextAt(dc, 500 + 675 + 135, -670 - 80), nullptr);  // two columns of 675
}

TEST(ReportPage, ShownRecordIsRestoredAfterThePage) {
    // The third argument is the number of the record shown. Record numbers start at 1 and list
    // positions at 0, so record 2 is m_recordList[1].
    ReportFixture f(4, 1, 2);
    RecordingDrawContext dc = PrintPage(f);
    EXPECT_EQ(f.view->m_nRecord, 2);
    EXPECT_EQ(f.doc->m_nCurRecord, 2);
    EXPECT_EQ(f.doc->m_pCurRecord, f.doc->m_recordList[1].get());
    // Restoring covers the working data too, not just the record number: mass and maximum speed
    // must be those of record 2 again.
    EXPECT_EQ(f.doc->m_workData.m_strTestMass, "200kg");
    EXPECT_FLOAT_EQ(f.doc->m_workData.m_fMaxSpeed, f.doc->m_recordList[1]->m_fMaxSpeed);
}

TEST(ReportPage, EmptySlotKeepsWhatWasTypedForTheNextRun) {
    // Record 4 of three is the empty slot behind the last record. What was typed there exists only
    // in the working data, with no stored record to reload it from, so the page must leave or put
    // back these values.
    ReportFixture f(3, 1, 4);
    f.doc->m_workData.m_fGravity = 9.80f;
    f.doc->m_workData.m_fCoefZ = 1.25f;
    f.doc->m_workData.m_strTestMass = "630kg";
    RecordingDrawContext dc = PrintPage(f);
    // The stored records are still printed while the empty slot is shown.
    EXPECT_NE(FindText(dc, "300kg"), nullptr);
    EXPECT_EQ(f.view->m_nRecord, 4);
    EXPECT_FLOAT_EQ(f.doc->m_workData.m_fGravity, 9.80f);
    EXPECT_FLOAT_EQ(f.doc->m_workData.m_fCoefZ, 1.25f);
    EXPECT_EQ(f.doc->m_workData.m_strTestMass, "630kg");
}

TEST(ReportPrinting, PageCountByPrintOption) {
    // Options 0 and 2 take one page. Option 1 puts two records on a page, rounded up and at least
    // one page: 5 records give 3, none gives 1. Twelve records give 5 pages rather than 6, in line
    // with the limit of ten records.
    const struct {
        int records;
        int option;
        int pages;
    } cases[] = {{3, 0, 1}, {3, 1, 2}, {3, 2, 1}, {4, 1, 2}, {5, 1, 3}, {0, 1, 1}, {1, 1, 1}, {12, 1, 5}};
    for (const auto& c : cases) {
        ReportFixture f(c.records, 1);
        f.view->m_nPrintWhat = c.option;
        RecordingDrawContext dc;
        CPrintInfo info;
        ASSERT_TRUE(f.view->OnPreparePrinting(info));
        int newPages = 0;
        const int printed = RunPrintJob(*f.view, dc, info, [&] { ++newPages; });
        EXPECT_EQ(printed, c.pages) << c.records << " records, option " << c.option;
        EXPECT_EQ(info.GetMaxPage(), c.pages);
        // The callback runs between pages, so a job of one page does not call it.
        EXPECT_EQ(newPages, c.pages - 1);
        EXPECT_EQ(f.view->m_nPrintWhat, c.option);  // the choice stays
        // Every page carries the title once.
        EXPECT_EQ(std::count_if(dc.texts.begin(), dc.texts.end(),
                                [](const Text& t) { return t.text == "电梯起制动加速度和振动测试报表"; }),
                  c.pages);
    }
}

// The choice is honoured job after job: "all curves" two records a sheet,
// "current" the shown record alone, "all data" every record of its kind.
TEST(ReportPrinting, EachChoicePrintsItsRecordsJobAfterJob) {
    ReportFixture f(5, 1, 2);
    f.view->OnPrintAll();
    // Two jobs run on the same view without choosing again, so a choice used up or changed by the
    // first job would show in the second.
    for (int job = 0; job < 2; ++job) {
        RecordingDrawContext dc;
        CPrintInfo info;
        // Five records at two a page need 3 pages. A null page callback is accepted even though
        // the job has page breaks, and the preparation is not called by the test.
        EXPECT_EQ(RunPrintJob(*f.view, dc, info, nullptr), 3);
        for (int k = 1; k <= 5; ++k) EXPECT_NE(FindText(dc, "数据" + std::to_string(k)), nullptr) << k;
    }
    const struct {
        void (CTarvoView::*command)();
        std::vector<int> columns;
    } choices[] = {{&CTarvoView::OnPrintCurrent, {2}}, {&CTarvoView::OnPrintAllData, {1, 2, 3, 4, 5}}};
    for (const auto& c : choices) {
        (f.view.get()->*c.command)();
        RecordingDrawContext dc;
        CPrintInfo info;
        EXPECT_EQ(RunPrintJob(*f.view, dc, info, nullptr), 1);
        for (int k = 1; k <= 5; ++k) {
            const bool shown = std::find(c.columns.begin(), c.columns.end(), k) != c.columns.end();
            EXPECT_EQ(FindText(dc, "数据" + std::to_string(k)) != nullptr, shown) << k;
        }
        // One column of the full width for the current record.
        if (c.columns.size() == 1) {
            // The inset of 270 belongs to a column of 1350 / 5, so the single record has not kept
            // the narrower place it would have among five.
            EXPECT_NE(TextAt(dc, 500 + 270, -670), nullptr);
        }
    }
}

// A report takes only records of the shown record's kind: a brake test and
// a metering run are no ride columns, a ride is no brake column.
TEST(ReportPage, EachReportTakesOnlyItsKind) {
    // Record 4, a ride, is shown, so the first page is a ride report. Records 2 and 3 are given
    // the other two modes below.
    ReportFixture f(4, 1, 4);
    f.doc->m_recordList[1]->m_nTestMode = 2;
    f.doc->m_recordList[2]->m_nTestMode = 5;
    f.doc->m_recordList[1]->m_fMaxDec = 0.8f;
    RecordingDrawContext ride = PrintPage(f);
    EXPECT_NE(FindText(ride, "电梯起制动加速度和振动测试报表"), nullptr);
    // Captions carry the record's number in the list, not the column's: the second ride column is
    // still record 4.
    for (int k : {1, 4}) EXPECT_NE(FindText(ride, "数据" + std::to_string(k)), nullptr) << k;
    for (int k : {2, 3}) EXPECT_EQ(FindText(ride, "数据" + std::to_string(k)), nullptr) << k;

    // Choosing record 2 through the form's record edit makes a brake test the shown record, and
    // the same print call then gives the other report.
    f.form.texts[1015] = "2";
    f.view->OnChangeRecord();
    RecordingDrawContext brake = PrintPage(f);
    EXPECT_NE(FindText(brake, "电梯制动器制动试验报表"), nullptr);
    EXPECT_NE(FindText(brake, "数据2"), nullptr);
    for (int k : {1, 3, 4}) EXPECT_EQ(FindText(brake, "数据" + std::to_string(k)), nullptr) << k;
}

// More than ten records of a kind: the ten printed include the shown one.
TEST(ReportPage, TenColumnsIncludeTheShownRecord) {
    // The ten columns end at the shown record: 13 - 10 + 1 = 4, so records 4 to 13 are printed.
    // Record 3 falls out before them and record 14 after them.
    ReportFixture f(14, 1, 13);
    RecordingDrawContext dc = PrintPage(f);
    EXPECT_NE(FindText(dc, "数据13"), nullptr);
    EXPECT_NE(FindText(dc, "数据4"), nullptr);
    EXPECT_EQ(FindText(dc, "数据3"), nullptr);
    EXPECT_EQ(FindText(dc, "数据14"), nullptr);
}

TEST(ReportPrinting, CancelledPreparationStopsTheJob) {
    ReportFixture f(1, 1);
    CPrintInfo info;
    // The hook stands in for a print dialog the user cancels; its false must come back from
    // OnPreparePrinting.
    info.m_prepare = [](CPrintInfo&) { return false; };
    EXPECT_FALSE(f.view->OnPreparePrinting(info));
}

TEST(ReportPrinting, SelectionCommandsAndCheckMarks) {
    ReportFixture f(1, 1);
    // The command for the value 0 comes last, after 1 and 2, so it has to change the choice rather
    // than find it already set.
    const struct {
        void (CTarvoView::*command)();
        int value;
        int checkedId;
    } cases[] = {{&CTarvoView::OnPrintAll, 1, 32782},
                 {&CTarvoView::OnPrintAllData, 2, 32792},
                 {&CTarvoView::OnPrintCurrent, 0, 32781}};
    for (const auto& c : cases) {
        (f.view.get()->*c.command)();
        EXPECT_EQ(f.view->m_nPrintWhat, c.value);
        // The marks are refreshed after each command, and the loop checks that exactly one of the
        // three ids is marked.
        f.view->OnUpdatePrintSelection();
        for (int id : {32781, 32782, 32792}) EXPECT_EQ(f.form.checked[id], id == c.checkedId) << id;
    }
}

}  // namespace
}  // namespace tarvo::test
