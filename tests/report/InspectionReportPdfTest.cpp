// The report of a whole inspection written by tarvo-cli register report and
// read back: every test of the inspection in the summary, failed ones first,
// the standard pages of the tests whose file is there, a line for each test
// whose file is missing or changed, and no Chinese left in the English one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QPrinter>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "app/register/InspectionReportPrint.h"
#include "document/LifFile.h"
#include "platform/Utf8.h"
#include "register/Register.h"
#include "simulation/MotionProfile.h"
#include "simulation/SyntheticRecord.h"
#include "tests/report/PdfText.h"
#include "tests/support/ShellRun.h"
#include "view/inspection/InspectionReport.h"

namespace tarvo::test {
namespace {

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

namespace fs = std::filesystem;

std::string Quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::unique_ptr<CTestData> Ride(double speed, int direction) {
    auto r = std::make_unique<CTestData>();
    r->SetDefaults();
    sim::RideScenario s;
    s.speed = speed;
    s.distance = 8.0;
    s.direction = direction;
    s.restBefore = 1.0;
    s.restAfter = 2.0;
    sim::StoreTrace(*r, sim::MakeRide(s), 1);
    r->m_strTestDate = "2025.05.14";
    return r;
}

std::unique_ptr<CTestData> Fall(double deceleration) {
    auto b = std::make_unique<CTestData>();
    b->SetDefaults();
    sim::FallScenario f;
    f.deceleration = deceleration;
    sim::StoreTrace(*b, sim::MakeFall(f), 2);
    b->m_strTestDate = "2025.05.14";
    return b;
}

void Write(const fs::path& path, std::vector<std::unique_ptr<CTestData>> records) {
    CTestDataList list;
    for (auto& r : records) list.push_back(std::move(r));
    const int n = static_cast<int>(list.size());
    const DocResult written = WriteLifFile(path.string(), list, n);
    ASSERT_TRUE(written.ok) << written.message;
}

bool HasIdeograph(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        std::size_t len = 1;
        const unsigned cp = DecodeUtf8(s, i, &len);
        if (cp >= 0x3000 && cp <= 0x9FFF) return true;
        i += len;
    }
    return false;
}

// One lift rated at 1 m/s and one inspection of four tests: a ride at the
// rated speed (passes), a ride far too fast (fails), a brake test of the
// safety gear, a ride whose file is deleted after the import and one whose
// file was rewritten with another record.
class InspectionReportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // One folder per process: ctest runs each test in a process of its own,
        // perhaps side by side.
        s_dir = fs::path(TARVO_BINARY_DIR) / ("inspection-report-test-" + std::to_string(::getpid()));
        fs::remove_all(s_dir);
        fs::create_directories(s_dir);
        s_register = (s_dir / "register.sqlite").string();
        std::vector<std::unique_ptr<CTestData>> rides;
        rides.push_back(Ride(1.0, +1));
        rides.push_back(Ride(1.6, -1));
        rides.push_back(Fall(9.81));
        Write(s_dir / "rides.lif", std::move(rides));
        std::ofstream((s_dir / "rides.lif.json").string())
            << R"({"records": {"3": {"purpose": "safety_gear"}}})";
        std::vector<std::unique_ptr<CTestData>> gone;
        gone.push_back(Ride(1.0, -1));
        Write(s_dir / "gone.lif", std::move(gone));
        std::vector<std::unique_ptr<CTestData>> changed;
        changed.push_back(Ride(0.98, +1));
        Write(s_dir / "changed.lif", std::move(changed));

        ASSERT_EQ(Cli("add-lift L-77 --site 'East tower' --rated-speed 1.0 --rated-load 800").status, 0);
        const ShellResult imported =
            Cli("import --lift L-77 --date 2025-05-14 " + Quoted((s_dir / "rides.lif").string()) + " " +
                Quoted((s_dir / "gone.lif").string()) + " " + Quoted((s_dir / "changed.lif").string()));
        ASSERT_EQ(imported.status, 0) << imported.out;

        std::string error;
        auto reg = reg::Register::Open(s_register, error);
        ASSERT_TRUE(reg) << error;
        const reg::SqlResult set =
            reg->Connection().Exec("UPDATE inspections SET inspector = ?, notes = ? WHERE id = ?",
                                   {std::string("Anna Berg"), std::string("Machine room door sticks"), 1LL});
        ASSERT_TRUE(set.ok) << set.error;

        fs::remove(s_dir / "gone.lif");
        std::vector<std::unique_ptr<CTestData>> other;
        other.push_back(Ride(1.2, +1));
        Write(s_dir / "changed.lif", std::move(other));
    }

    static void TearDownTestSuite() { fs::remove_all(s_dir); }

    static ShellResult Cli(const std::string& args) {
        return RunShell("XDG_CONFIG_HOME=" + Quoted((s_dir / "config").string()) + " " + TarvoCli() +
                        " register --db " + Quoted(s_register) + " " + args + " 2>&1");
    }

    // The report's text, page by page (pdftotext -layout keeps a table's
    // rows on their lines).
    static std::vector<std::string> Pages(const std::string& pdf) {
        std::vector<std::string> pages;
        const ShellResult text = RunShell("pdftotext -layout " + Quoted(pdf) + " - 2>&1");
        EXPECT_EQ(text.status, 0) << "pdftotext (poppler-utils) is needed: " << text.out;
        std::size_t at = 0;
        for (std::size_t ff; (ff = text.out.find('\f', at)) != std::string::npos; at = ff + 1)
            pages.push_back(text.out.substr(at, ff - at));
        return pages;
    }

    static std::vector<std::string> Report(const std::string& name, const std::string& options) {
        const std::string pdf = (s_dir / name).string();
        const ShellResult r = Cli("report 1 --pdf " + Quoted(pdf) + options);
        EXPECT_EQ(r.status, 0) << r.out;
        return Pages(pdf);
    }

    static fs::path s_dir;
    static std::string s_register;
};

fs::path InspectionReportTest::s_dir;
std::string InspectionReportTest::s_register;

// Whether the page holds text, blanks aside: pdftotext keeps or drops the
// blank between a Chinese and a Latin character as the glyphs lie.
bool Contains(const std::string& page, const std::string& text) {
    auto squeezed = [](std::string s) {
        s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
        return s;
    };
    return squeezed(page).find(squeezed(text)) != std::string::npos;
}

// The line of a page that holds text, or npos.
std::size_t LineOf(const std::string& page, const std::string& text) {
    const std::size_t at = page.find(text);
    if (at == std::string::npos) return at;
    return static_cast<std::size_t>(std::count(page.begin(), page.begin() + static_cast<long>(at), '\n'));
}

std::string LineAt(const std::string& page, const std::string& text) {
    const std::size_t at = page.find(text);
    if (at == std::string::npos) return "";
    const std::size_t start = page.rfind('\n', at) + 1;
    return page.substr(start, page.find('\n', at) - start);
}

TEST_F(InspectionReportTest, ChineseReportHasEveryTestFailuresFirstAndLinesForMissingFiles) {
    const auto pages = Report("zh.pdf", "");
    // Cover, summary, two standard pages for each of the three tests whose
    // file is as registered, the method and sources.
    ASSERT_EQ(pages.size(), 1u + 1u + 3u * 2u + 1u);

    const std::string& cover = pages[0];
    for (const char* text : {"电梯检验报告", "L-77", "East tower", "2025-05-14", "定期检验", "Anna Berg",
                             "Machine room door sticks", "1.00 m/s", "800 kg"})
        EXPECT_NE(cover.find(text), std::string::npos) << text;
    // The inspection failed: its result says so with its mark.
    EXPECT_NE(LineAt(cover, "检验结论").find("✗ 不合格"), std::string::npos) << cover;

    // Every test has its row; the failed ride comes before everything else
    // whatever its place in the file, and carries its mark.
    const std::string& summary = pages[1];
    const std::string rows[] = {"rides.lif #2", "rides.lif #1", "rides.lif #3", "changed.lif #1",
                                "gone.lif #1"};
    for (const std::string& row : rows) EXPECT_NE(LineOf(summary, row), std::string::npos) << row << summary;
    EXPECT_NE(LineAt(summary, "rides.lif #2").find("✗ 不合格"), std::string::npos) << summary;
    EXPECT_NE(LineAt(summary, "rides.lif #2").find("V95"), std::string::npos) << summary;
    EXPECT_NE(LineAt(summary, "rides.lif #1").find("✓ 合格"), std::string::npos) << summary;
    for (const char* row : {"rides.lif #1", "rides.lif #3", "changed.lif #1", "gone.lif #1"})
        EXPECT_LT(LineOf(summary, "rides.lif #2"), LineOf(summary, row)) << row << summary;
    EXPECT_NE(LineAt(summary, "rides.lif #3").find("渐进式安全钳"), std::string::npos) << summary;

    // The tests without pages are said to be so, each with its reason.
    const std::string gone = (s_dir / "gone.lif").string();
    const std::string changed = (s_dir / "changed.lif").string();
    EXPECT_NE(summary.find("文件 " + gone + " 不存在"), std::string::npos) << summary;
    EXPECT_NE(summary.find("文件 " + changed + " 的第 1 条记录已不是登记的记录"), std::string::npos)
        << summary;

    // The standard pages follow the order of recording, each titled with
    // the test it belongs to; the brake test's pages judge it for its purpose.
    std::vector<std::string> titled;
    for (std::size_t p = 2; p + 1 < pages.size(); ++p) {
        const std::regex title("第 ?([0-9]+) ?项 ?\\(共 ?5 ?项\\)");
        std::smatch m;
        ASSERT_TRUE(std::regex_search(pages[p], m, title)) << "page " << p + 1 << "\n" << pages[p];
        titled.push_back(m[1]);
    }
    EXPECT_EQ(titled, (std::vector<std::string>{"3", "3", "4", "4", "5", "5"}));
    EXPECT_NE(pages[2].find("电梯标准评定报告"), std::string::npos);
    EXPECT_NE(pages[6].find("渐进式安全钳"), std::string::npos) << pages[6];

    const std::string& sources = pages.back();
    EXPECT_NE(sources.find("评定方法和限值来源"), std::string::npos);
    EXPECT_NE(sources.find("tarvo standard method"), std::string::npos);
    EXPECT_NE(sources.find("限值文件"), std::string::npos);
    EXPECT_NE(sources.find("文件缺失的试验"), std::string::npos);
    EXPECT_TRUE(Contains(pages.back(), "第 9 页 / 共 9 页")) << pages.back();
}

TEST_F(InspectionReportTest, EnglishReportHasNoChineseLeft) {
    const auto pages = Report("en.pdf", " --lang en");
    ASSERT_EQ(pages.size(), 9u);
    for (std::size_t p = 0; p < pages.size(); ++p)
        EXPECT_FALSE(HasIdeograph(pages[p])) << "page " << p + 1 << ":\n" << pages[p];
    EXPECT_NE(pages[0].find("Lift Inspection Report"), std::string::npos) << pages[0];
    EXPECT_NE(LineAt(pages[1], "rides.lif #2").find("✗ Fail"), std::string::npos) << pages[1];
    EXPECT_NE(pages[1].find("the file " + (s_dir / "gone.lif").string() + " does not exist"),
              std::string::npos)
        << pages[1];
    EXPECT_NE(pages.back().find("Page 9 of 9"), std::string::npos) << pages.back();
}

TEST_F(InspectionReportTest, PrinterGetsThePagesTheCommandWrites) {
    // What the window's print dialog and preview do: the same pages on a
    // printer (here one that prints into a file, with its printable margins).
    std::string error;
    const auto report = InspectionReport::Load(s_register, 1, error);
    ASSERT_TRUE(report) << error;
    const std::string printed = (s_dir / "printed.pdf").string();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(printed));
    QString message;
    ASSERT_TRUE(app::PrintInspectionReportOn(printer, *report, &message)) << message.toStdString();
    const auto fromPrinter = Pages(printed);
    const auto fromCommand = Report("command.pdf", "");
    ASSERT_EQ(fromPrinter.size(), fromCommand.size());
    auto squeezed = [](std::string s) {
        s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\n'; }), s.end());
        return s;
    };
    for (std::size_t p = 0; p < fromPrinter.size(); ++p)
        EXPECT_EQ(squeezed(fromPrinter[p]), squeezed(fromCommand[p])) << "page " << p + 1;

    // A PDF chosen in the print dialog is written as the command writes it:
    // never over a run's file or the register.
    for (const std::string& input : {(s_dir / "rides.lif").string(), s_register}) {
        const std::string before = ReadBytes(input);
        QPrinter onto(QPrinter::HighResolution);
        onto.setOutputFormat(QPrinter::PdfFormat);
        onto.setOutputFileName(QString::fromStdString(input));
        message.clear();
        EXPECT_FALSE(app::PrintInspectionReportOn(onto, *report, &message, {s_register})) << input;
        EXPECT_FALSE(message.isEmpty()) << input;
        EXPECT_EQ(ReadBytes(input), before) << input;
    }

    // An inspection that is not in the register gives a reason, not a report.
    EXPECT_FALSE(InspectionReport::Load(s_register, 42, error));
    EXPECT_NE(error.find("档案中没有第 42 号检验"), std::string::npos) << error;
}

TEST_F(InspectionReportTest, RefusedCommandsLeaveNoFileAndTheRegisterAsItWas) {
    const std::string pdf = (s_dir / "refused.pdf").string();
    const auto before = fs::file_size(s_register);
    const struct {
        std::string args;
        int status;
        const char* says;
    } cases[] = {
        {"report 99 --pdf " + Quoted(pdf), 1, "档案中没有第 99 号检验"},
        {"report x1 --pdf " + Quoted(pdf), 2, "inspection's id"},
        {"report 0 --pdf " + Quoted(pdf), 2, "inspection's id"},
        {"report 1", 2, "usage"},
        {"report 1 --pdf", 2, "needs a value"},
        {"report 1 --pdf " + Quoted(pdf) + " --png x.png", 2, "unknown option"},
        {"report 1 --pdf " + Quoted((s_dir / "no-such-folder" / "r.pdf").string()), 1, "r.pdf"},
        // The register itself and a run's file are never overwritten.
        {"report 1 --pdf " + Quoted(s_register), 2, "register.sqlite"},
        {"report 1 --pdf " + Quoted((s_dir / "rides.lif").string()), 2, "rides.lif"},
    };
    for (const auto& c : cases) {
        const ShellResult r = Cli(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
        EXPECT_FALSE(fs::exists(pdf)) << c.args;
    }
    EXPECT_EQ(fs::file_size(s_register), before);
    EXPECT_EQ(Cli("show L-77").status, 0);
    LifFileContents rides;
    EXPECT_TRUE(ReadLifFile((s_dir / "rides.lif").string(), rides).ok);
    EXPECT_EQ(rides.recordCount, 3);
}

}  // namespace
}  // namespace tarvo::test
