// The report with the window in English: every caption the page draws is
// English and stays inside its cell; only the user's own data (the place and
// date as typed) may still be Chinese.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Language.h"
#include "app/Printing.h"
#include "tests/report/PdfText.h"
#include "tests/support/ReportFixture.h"

namespace tarvo::test {
namespace {

bool HasIdeograph(const std::string& utf8) {
    for (QChar c : QString::fromStdString(utf8))
        if (c.unicode() >= 0x3000 && c.unicode() <= 0x9FFF) return true;
    return false;
}

class EnglishReport : public ::testing::Test {
protected:
    void SetUp() override { app::InstallLanguage(QCoreApplication::instance(), app::kLanguageEnglish); }
    void TearDown() override { app::InstallLanguage(QCoreApplication::instance(), app::kLanguageChinese); }

    PdfPage Print(int mode, const std::string& name) {
        ReportFixture f(7, mode);
        const std::string path = std::string(TARVO_BINARY_DIR) + "/report-test-en-" + name + ".pdf";
        std::remove(path.c_str());
        QString error;
        EXPECT_TRUE(app::PrintToPdf(*f.view, QString::fromStdString(path), &error)) << error.toStdString();
        auto pages = ReadPdfWords(path);
        EXPECT_EQ(pages.size(), 1u);
        return pages.empty() ? PdfPage{} : pages[0];
    }

    // Nothing Chinese but the user's data; the row captions left of the
    // first data column (50 mm from the sheet's printable left edge).
    static void ExpectEnglishAndFitting(const PdfPage& page) {
        for (const PdfWord& w : page.words) {
            if (w.text == kPlaceUtf8 || w.text == kDateUtf8) continue;
            EXPECT_FALSE(HasIdeograph(w.text)) << "untranslated on the page: " << w.text;
        }
        const double captionLeft = PtFromUnits(220) - 2, dataLeft = PtFromUnits(500);
        int captions = 0;
        for (const PdfWord& w : page.words) {
            if (w.xMin < captionLeft || w.xMin >= dataLeft || w.yMin < PtFromUnits(650)) continue;
            ++captions;
            EXPECT_LT(w.xMax, dataLeft) << "caption word runs into the data: " << w.text;
        }
        EXPECT_GT(captions, 0);
    }
};

TEST_F(EnglishReport, RideReportCaptions) {
    const PdfPage page = Print(1, "ride");
    for (const char* word : {"Lift", "Acceleration", "Vibration", "Site:", "Model:", "Date:", "Run", "No.",
                             "Load", "Direction", "Up", "Down", "Max.", "A95", "Avg.", "decel."})
        EXPECT_NE(FindWord(page, word), nullptr) << word;
    ExpectEnglishAndFitting(page);
}

TEST_F(EnglishReport, BrakeReportCaptions) {
    const PdfPage page = Print(2, "brake");
    for (const char* word : {"Lift", "Brake", "Test", "Report", "Braking", "(mm)", "(g)"})
        EXPECT_NE(FindWord(page, word), nullptr) << word;
    ExpectEnglishAndFitting(page);
}

// tarvo-cli report --lang en: the same English page without the window, for
// the record chosen (a ride, then a brake test).
TEST_F(EnglishReport, TarvoCliReportInEnglish) {
    ReportFixture f(3, 1);
    f.doc->m_recordList[1]->m_nTestMode = 2;
    const std::string lif = std::string(TARVO_BINARY_DIR) + "/report-test-en-cli.lif";
    ASSERT_TRUE(f.doc->OnSaveDocument(lif).ok);
    const std::string cli = std::string(TARVO_BINARY_DIR) + "/tools/tarvo-cli";
    const struct {
        const char* record;
        std::vector<const char*> words;
    } cases[] = {{"1", {"Lift", "Acceleration", "Vibration", "Site:", "Direction", "Up", "A95"}},
                 {"2", {"Brake", "Braking", "(mm)"}}};
    for (const auto& c : cases) {
        const std::string pdf = std::string(TARVO_BINARY_DIR) + "/report-test-en-cli.pdf";
        std::remove(pdf.c_str());
        const std::string command = "env -u TARVO_LANG '" + cli + "' report '" + lif + "' --pdf '" + pdf +
                                    "' --record " + c.record + " --lang en";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const auto pages = ReadPdfWords(pdf);
        ASSERT_EQ(pages.size(), 1u);
        for (const char* word : c.words)
            EXPECT_NE(FindWord(pages[0], word), nullptr) << c.record << ": " << word;
        ExpectEnglishAndFitting(pages[0]);
    }
}

// Back in Chinese the page is the classic one again.
TEST_F(EnglishReport, ChineseAgainAfterwards) {
    app::InstallLanguage(QCoreApplication::instance(), app::kLanguageChinese);
    const PdfPage page = Print(1, "ride-zh");
    EXPECT_NE(FindWord(page, "电梯起制动加速度和振动测试报表"), nullptr);
    EXPECT_EQ(FindWord(page, "Lift"), nullptr);
}

}  // namespace
}  // namespace tarvo::test
