// tarvo-cli on hostile documents and command lines: one error format, the
// documented exit codes, no hang on a FIFO, no output over the input, no file
// made by a read-only command.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>

#include "document/LifArchive.h"
#include "document/TarvoDoc.h"
#include "tests/document/DocFixtures.h"
#include "tests/support/ShellRun.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;

struct CliResult {
    int status;
    std::string out;  // stdout
    std::string err;  // stderr
};

// Runs tarvo-cli under a time limit (a hang fails instead of blocking).
CliResult Cli(const std::string& args) {
    const test::ShellResult run =
        test::RunShell("timeout 20 " + test::TarvoCli() + " " + args + " 2>stderr.txt");
    CliResult r{run.status, run.out, {}};
    r.err = test::ReadFile("stderr.txt");
    fs::remove("stderr.txt");
    return r;
}

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class CliHostile : public ::testing::Test {
protected:
    void SetUp() override {
        CTestDataList list;
        list.push_back(test::MakeRecord(1, 2000, 2000, 2000));
        list.back()->m_nTestMode = 1;
        test::WriteFile("d.lif", EncodeLif(list, 1));
        // One record whose stored count says 2147483647.
        test::WriteFile("huge-count.lif", EncodeLif(list, INT_MAX));
    }
    test::TempCwd cwd;
};

TEST_F(CliHostile, ARecordCountBeyondTheListIsSaidOnceAndTheListIsAnalysed) {
    const CliResult r = Cli("analyse huge-count.lif");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Occurrences(r.out, "\"record\":"), 1u) << r.out.substr(0, 200);
    EXPECT_EQ(r.out.find("missing"), std::string::npos);
    EXPECT_EQ(
        Occurrences(r.err, "tarvo-cli analyse: huge-count.lif: " + CTarvoDoc::RecordCountNote(INT_MAX, 1)),
        1u)
        << r.err;
}

// The report command exists in a build with the window only (it draws with Qt).
bool HasReport() {
    return fs::exists(std::string(TARVO_BINARY_DIR) + "/tools/tarvo-cli-qt");
}
bool IsReport(const std::string& args) {
    return args.rfind("report ", 0) == 0;
}

TEST_F(CliHostile, ErrorsHaveOneFormatAndTheDocumentedExitCodes) {
    ASSERT_EQ(::mkfifo("fifo.lif", 0644), 0);
    struct Case {
        std::string args;
        int status;
        std::string message;  // after "tarvo-cli COMMAND: "
    } cases[] = {
        {"info d.lif --bogus", 2, "info: unknown option --bogus"},
        {"analyse d.lif --recrod 1", 2, "analyse: unknown option --recrod"},
        {"export d.lif --record 1 --csv", 2, "export: --csv needs a value"},
        {"report d.lif --pdf o.pdf --landscape", 2, "report: unknown option --landscape"},
        {"record --port 1 --mode ride --out x.lif --fast", 2, "record: unknown option --fast"},
        {"new", 2, "new: usage: tarvo-cli new FILE.lif"},
        {"analyse d.lif --record x", 2, "analyse: --record needs a record number"},
        {"frobnicate", 2, "frobnicate: unknown command"},
        {"info missing.lif", 1, "info: 没有找到 missing.lif。"},
        {"new nodir/x.lif", 1, "new: 没有找到 nodir/x.lif。"},
        // A FIFO as the document: refused at once, never waited on.
        {"info fifo.lif", 1, "info: 对 fifo.lif 的存取被拒绝。"},
        {"analyse fifo.lif", 1, "analyse: 对 fifo.lif 的存取被拒绝。"},
        {"report fifo.lif --pdf o.pdf", 1, "report: fifo.lif: 对 fifo.lif 的存取被拒绝。"},
        {"record --port 1 --mode ride --out fifo.lif", 1, "record: fifo.lif: 对 fifo.lif 的存取被拒绝。"},
        // The output is the document being read (also through a link).
        {"export d.lif --record 1 --csv d.lif", 2, "export: d.lif is the document being read"},
        {"report d.lif --pdf d.lif", 2, "report: d.lif is the document being read"},
        {"export d.lif --record 1 --csv link.csv", 2, "export: link.csv is the document being read"},
    };
    fs::create_symlink("d.lif", "link.csv");
    const std::string document = test::ReadFile("d.lif");
    for (const Case& c : cases) {
        if (IsReport(c.args) && !HasReport()) continue;
        const CliResult r = Cli(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << ": " << r.err;
        EXPECT_EQ(r.err.rfind("tarvo-cli " + c.message, 0), 0u) << c.args << ": " << r.err;
    }
    EXPECT_EQ(test::ReadFile("d.lif"), document);
    EXPECT_TRUE(fs::is_fifo("fifo.lif"));
}

TEST_F(CliHostile, ReadOnlyCommandsMakeNoFilesAndSayNothingOfTheToolkit) {
    for (const char* args : {"info d.lif", "analyse d.lif", "export d.lif --record 1 --csv out.csv",
                             "report d.lif --pdf out.pdf", "analyse broken.lif"}) {
        if (IsReport(args) && !HasReport()) continue;
        if (std::string(args) == "analyse broken.lif") test::WriteFile("broken.lif", "not a document");
        const CliResult r = Cli(args);
        EXPECT_EQ(r.err.find("Q"), std::string::npos) << args << ": " << r.err;
        EXPECT_EQ(r.err.find("propagateSizeHints"), std::string::npos) << args << ": " << r.err;
        for (const char* own : {"Comport.TXT", "SensorsZ.TXT", "SensorsX.TXT", "SensorsY.TXT"})
            EXPECT_FALSE(fs::exists(own)) << own << " after " << args;
    }
    // The outputs asked for were written, nothing else.
    EXPECT_TRUE(fs::exists("out.csv"));
    if (HasReport()) {
        EXPECT_GT(fs::file_size("out.pdf"), 1000u);
    }
    size_t files = 0;
    for (const auto& e : fs::directory_iterator(cwd.Dir())) files += e.path().filename() != "stderr.txt";
    EXPECT_EQ(files, HasReport() ? 5u : 4u);  // d.lif, huge-count.lif, broken.lif, out.csv (, out.pdf)
}

// An output is written beside its name and renamed into place: a link at the
// name is replaced rather than written through, and a failed write leaves
// neither a partial file nor a temporary.
TEST_F(CliHostile, OutputsAreWrittenWholeOrNotAtAll) {
    test::WriteFile("victim", "precious");
    fs::create_symlink("victim", "out.csv");
    ASSERT_EQ(Cli("export d.lif --record 1 --csv out.csv").status, 0);
    EXPECT_EQ(test::ReadFile("victim"), "precious");
    EXPECT_FALSE(fs::is_symlink("out.csv"));

    // A full disk, as the file-size limit makes it.
    for (const char* args : {"export d.lif --record 1 --csv full.csv", "report d.lif --pdf full.pdf"}) {
        if (IsReport(args) && !HasReport()) continue;
        const std::string command = "sh -c 'ulimit -f 8; trap \"\" XFSZ; exec " +
                                    std::string(TARVO_BINARY_DIR) + "/tools/tarvo-cli " + args +
                                    "' 2>/dev/null";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << args;
        for (const auto& e : fs::directory_iterator(cwd.Dir()))
            EXPECT_EQ(e.path().filename().string().find("full."), std::string::npos)
                << e.path() << " after " << args;
    }
}

}  // namespace
}  // namespace tarvo
