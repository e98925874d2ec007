// The report written to PDF and read back: where the texts land on the A4
// landscape sheet, the page count of each print option, and tarvo-cli report.
#include <gtest/gtest.h>

#include <QPrinter>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Printing.h"
#include "tests/report/PdfText.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/ReportFixture.h"
#include "view/PrintInfo.h"

namespace tarvo::test {
namespace {

// Half a millimetre: the glyph boxes pdftotext reports sit on the font's
// own ascent, which may differ a little from the cell the page asked for.
constexpr double kTolerancePt = 72.0 / 25.4 * 0.5;

std::string TempPath(const std::string& name) {
    return std::string(TARVO_BINARY_DIR) + "/report-test-" + name;
}

std::vector<PdfPage> PrintAndRead(ReportFixture& f, const std::string& name) {
    const std::string path = TempPath(name + ".pdf");
    std::remove(path.c_str());
    QString error;
    EXPECT_TRUE(app::PrintToPdf(*f.view, QString::fromStdString(path), &error)) << error.toStdString();
    return ReadPdfWords(path);
}

void ExpectAt(const PdfPage& page, const std::string& word, double xUnits, double yUnits) {
    const PdfWord* w = FindWord(page, word);
    ASSERT_NE(w, nullptr) << "no word '" << word << "' on the page";
    EXPECT_NEAR(w->xMin, PtFromUnits(xUnits), kTolerancePt) << word;
    EXPECT_NEAR(w->yMin, PtFromUnits(-yUnits), kTolerancePt) << word;
}

TEST(ReportPdf, RideReportOnA4Landscape) {
    ReportFixture f(7, 1);
    auto pages = PrintAndRead(f, "ride7");
    ASSERT_EQ(pages.size(), 1u);
    const PdfPage& page = pages[0];
    EXPECT_NEAR(page.width, 841.89, 0.5);
    EXPECT_NEAR(page.height, 595.28, 0.5);

    // The title 21.0 mm from the left and 41.0 mm from the top.
    const PdfWord* title = FindWord(page, "电梯起制动加速度和振动测试报表");
    ASSERT_NE(title, nullptr);
    EXPECT_NEAR(title->xMin, 21.0 / 25.4 * 72, kTolerancePt);
    EXPECT_NEAR(title->yMin, 41.0 / 25.4 * 72, kTolerancePt);
    // Title font: 8 mm cell, 15 ideographs of 6 mm.
    EXPECT_NEAR(title->xMax - title->xMin, 15 * PtFromUnits(60), 15 * 0.3);

    ExpectAt(page, "地点:", 210, -530);
    ExpectAt(page, kPlaceUtf8, 210 + 2 * 32 + 2 * 16, -530);  // after "地点: "
    ExpectAt(page, "型号:", 210 + 3 * 16, -600);              // three leading blanks
    ExpectAt(page, "日期:", 1500, -600);
    ExpectAt(page, kDateUtf8, 1500 + 2 * 32 + 2 * 16, -600);

    // 17 rows at 8 mm pitch.
    // Captions that fit their cell at full size; the longer ones (with
    // their units) are drawn smaller on their rows.
    const struct {
        const char* word;
        int row;
    } captions[] = {{"序号", 0},
                    {"载荷", 1},
                    {"方向", 2},
                    {"最大速度(m/s)", 3},
                    {"V95速度(m/s)", 4},
                    {"A95加速度(m/s²)", 9},
                    {"A95减速度(m/s²)", 10}};
    for (const auto& c : captions) {
        const PdfWord* w = FindWord(page, c.word);
        ASSERT_NE(w, nullptr) << c.word;
        EXPECT_NEAR(w->yMin, PtFromUnits(670 + 80 * c.row), kTolerancePt) << c.word;
    }
    for (const char* word :
         {"平均加速度(m/s²)", "最大减速度(m/s²)", "最大振动值Z(cm/s²)", "A95振动值Y(cm/s²)"}) {
        const PdfWord* w = FindWord(page, word);
        ASSERT_NE(w, nullptr) << word;
        EXPECT_NEAR(w->xMin, PtFromUnits(220), kTolerancePt) << word;
    }
    EXPECT_EQ(FindWord(page, "A95速度"), nullptr);

    // Seven columns of 192: cell texts at 500 + 192c + 38.
    for (int c = 0; c < 7; ++c) {
        ExpectAt(page, "数据" + std::to_string(c + 1), 500 + 192 * c + 38, -670);
        ExpectAt(page, std::to_string(c + 1) + "00kg", 500 + 192 * c + 38, -750);
    }
    // Direction and decimals of record 1 (figures 1 + 0.125 f).
    const PdfWord* up = FindWord(page, "上行");
    const PdfWord* down = FindWord(page, "下行");
    ASSERT_NE(up, nullptr);
    ASSERT_NE(down, nullptr);
    EXPECT_NEAR(up->xMin, PtFromUnits(538), kTolerancePt);
    EXPECT_NEAR(down->xMin, PtFromUnits(538 + 192), kTolerancePt);
    ExpectAt(page, "1.50", 538, -670 - 80 * 3);  // m_fMaxSpeed, 2 decimals
    ExpectAt(page, "3.1", 538, -670 - 80 * 16);  // m_fVibA95Y = 3.125, 1 decimal
}

TEST(ReportPdf, BrakeReportWithTwelveRecords) {
    ReportFixture f(12, 2);
    f.doc->m_recordList[0]->m_fVibMaxY = 815.5f;
    auto pages = PrintAndRead(f, "brake12");
    ASSERT_EQ(pages.size(), 1u);
    const PdfPage& page = pages[0];
    const PdfWord* title = FindWord(page, "电梯制动器制动试验报表");
    ASSERT_NE(title, nullptr);
    EXPECT_NEAR(title->xMin, 21.0 / 25.4 * 72, kTolerancePt);
    EXPECT_NEAR(title->yMin, 41.0 / 25.4 * 72, kTolerancePt);
    // Captions keep their leading blanks (16 units each).
    const struct {
        const char* word;
        int blanks;
    } captions[] = {{"序号", 3},          {"载荷", 3},          {"最大速度(m/s)", 0},
                    {"最大减速度(g)", 0}, {"平均减速度(g)", 0}, {"制动距离(mm)", 0}};
    for (int r = 0; r < 6; ++r)
        ExpectAt(page, captions[r].word, 220 + 16 * captions[r].blanks, -670 - 80 * r);
    for (int c = 0; c < 10; ++c) ExpectAt(page, "数据" + std::to_string(c + 1), 500 + 135 * c + 27, -670);
    EXPECT_EQ(FindWord(page, "数据11"), nullptr);
    EXPECT_EQ(FindWord(page, "1100kg"), nullptr);
    ExpectAt(page, "816", 527, -670 - 80 * 5);  // braking distance, whole mm
    EXPECT_EQ(FindWord(page, "上行"), nullptr);
}

// Each print choice prints what it says: the shown record, two records a
// sheet, or all records; the choice stays for the next job.
TEST(ReportPdf, EachPrintChoiceIsHonoured) {
    const struct {
        int option;
        std::vector<std::vector<int>> pages;  // record numbers on each page
    } cases[] = {{0, {{1}}}, {1, {{1, 2}, {3}}}, {2, {{1, 2, 3}}}};
    for (const auto& c : cases) {
        ReportFixture f(3, 1);
        f.view->m_nPrintWhat = c.option;
        auto pages = PrintAndRead(f, "option" + std::to_string(c.option));
        ASSERT_EQ(pages.size(), c.pages.size()) << "option " << c.option;
        for (size_t p = 0; p < pages.size(); ++p)
            for (int k = 1; k <= 3; ++k) {
                const bool wanted = std::find(c.pages[p].begin(), c.pages[p].end(), k) != c.pages[p].end();
                EXPECT_EQ(FindWord(pages[p], "数据" + std::to_string(k)) != nullptr, wanted)
                    << "option " << c.option << " page " << p << " record " << k;
            }
        EXPECT_EQ(f.view->m_nPrintWhat, c.option);
    }
}

TEST(ReportPdf, MeteringPageIsBlank) {
    ReportFixture f(3, 5);
    auto pages = PrintAndRead(f, "metering");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].words.empty());
}

// The print dialog's path: a printer whatever it was set to, here printing
// into a file, gets the same A4 landscape sheet.
TEST(ReportPdf, PrinterJobIsForcedToA4Landscape) {
    ReportFixture f(2, 2);
    const std::string path = TempPath("printer.pdf");
    std::remove(path.c_str());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path));
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageOrientation(QPageLayout::Portrait);
    CPrintInfo info;
    QString error;
    ASSERT_TRUE(app::PrintOnPrinter(printer, *f.view, info, &error)) << error.toStdString();
    auto pages = ReadPdfWords(path);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NEAR(pages[0].width, 841.89, 0.5);
    EXPECT_NEAR(pages[0].height, 595.28, 0.5);
    ExpectAt(pages[0], "电梯制动器制动试验报表", 210, -410);
    ExpectAt(pages[0], "数据2", 500 + 675 + 135, -670);
}

TEST(ReportPdf, UnwritablePathIsReported) {
    ReportFixture f(1, 1);
    QString error;
    EXPECT_FALSE(app::PrintToPdf(*f.view, QString::fromStdString(TempPath("no-such-dir/out.pdf")), &error));
    EXPECT_TRUE(error.contains("no-such-dir")) << error.toStdString();
}

// tarvo-cli report on a saved document: --record chooses the record whose
// mode chooses the report.
TEST(ReportCli, WritesTheReportOfTheChosenRecord) {
    ReportFixture f(3, 1);
    f.doc->m_recordList[1]->m_nTestMode = 2;
    const std::string lif = TempPath("cli.lif");
    ASSERT_TRUE(f.doc->OnSaveDocument(lif).ok);
    const std::string cli = std::string(TARVO_BINARY_DIR) + "/tools/tarvo-cli";
    // Each report takes the records of its own kind only: the two rides, or
    // the one brake test.
    const struct {
        const char* record;
        const char* title;
        const char* column;
        const char* otherKind;
    } cases[] = {{nullptr, "电梯起制动加速度和振动测试报表", "数据3", "数据2"},
                 {"2", "电梯制动器制动试验报表", "数据2", "数据3"}};
    for (const auto& c : cases) {
        const std::string pdf = TempPath("cli.pdf");
        std::remove(pdf.c_str());
        std::string command = "'" + cli + "' report '" + lif + "' --pdf '" + pdf + "'";
        if (c.record) command += std::string(" --record ") + c.record;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        auto pages = ReadPdfWords(pdf);
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_NE(FindWord(pages[0], c.title), nullptr) << (c.record ? c.record : "default");
        EXPECT_NE(FindWord(pages[0], c.column), nullptr);
        EXPECT_EQ(FindWord(pages[0], c.otherKind), nullptr);
    }
    for (const std::string bad : {" --record 9", " --record x", ""}) {
        std::string command = "'" + cli + "' report '" + lif + "'" + bad +
                              (bad.empty() ? "" : " --pdf '" + TempPath("bad.pdf") + "'") + " 2>/dev/null";
        EXPECT_NE(std::system(command.c_str()), 0) << command;
    }
    const std::string missing = "'" + cli + "' report '" + TempPath("missing.lif") + "' --pdf '" +
                                TempPath("m.pdf") + "' 2>/dev/null";
    EXPECT_NE(std::system(missing.c_str()), 0);
}

// The report helper runs under the user's locale (its Qt application adopts
// it); a comma locale must not turn "1.50" into "1,50" or into the figure's
// whole binary expansion.
TEST(ReportCli, FiguresKeepTheirPointUnderACommaLocale) {
    ASSERT_TRUE(CommaLocaleAvailable());
    ReportFixture f(7, 1);  // the layout of RideReportOnA4Landscape
    const std::string lif = TempPath("comma.lif");
    ASSERT_TRUE(f.doc->OnSaveDocument(lif).ok);
    const std::string pdf = TempPath("comma.pdf");
    std::remove(pdf.c_str());
    const std::string command = std::string("LC_ALL=") + kCommaLocale + " '" + std::string(TARVO_BINARY_DIR) +
                                "/tools/tarvo-cli' report '" + lif + "' --pdf '" + pdf + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    auto pages = ReadPdfWords(pdf);
    ASSERT_EQ(pages.size(), 1u);
    ExpectAt(pages[0], "1.50", 538, -670 - 80 * 3);  // m_fMaxSpeed, 2 decimals
    ExpectAt(pages[0], "3.1", 538, -670 - 80 * 16);
    for (const auto& w : pages[0].words) EXPECT_EQ(w.text.find(','), std::string::npos) << w.text;
}

}  // namespace
}  // namespace tarvo::test
