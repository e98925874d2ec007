// tarvo-cli on hostile documents and command lines: one error format, the
// documented exit codes, no hang on a FIFO, no output over the input, no file
// made by a read-only command.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "document/LifArchive.h"
#include "document/TarvoDoc.h"
#include "tests/document/DocFixtures.h"
#include "tests/support/ShellRun.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;

// The two streams are kept apart so that a test can demand an exact message on one and nothing on
// the other.
struct CliResult {
    int status;
    std::string out;  // stdout
    std::string err;  // stderr
};

// Runs tarvo-cli under a time limit (a hang fails instead of blocking).
CliResult Cli(const std::string& args) {
    // The pipe carries stdout only, so stderr takes a detour through a file in the current
    // directory. When the limit of 20 seconds expires, timeout exits with 124, which is none of
    // the statuses expected here, so a hang shows up as a wrong status.
    const test::ShellResult run =
        test::RunShell("timeout 20 " + test::TarvoCli() + " " + args + " 2>stderr.txt");
    CliResult r{run.status, run.out, {}};
    r.err = test::ReadFile("stderr.txt");
    // Removed at once, so that it neither lingers for tests that list the directory nor passes for
    // the errors of a later run.
    fs::remove("stderr.txt");
    return r;
}

// The search resumes one character after each hit, so overlapping matches count too: "aa" occurs
// twice in "aaa".
size_t Occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class CliHostile : public ::testing::Test {
protected:
    // EncodeLif takes the record count separately from the list, which lets the second file claim
    // far more records than the one it holds.
    void SetUp() override {
        CTestDataList list;
        list.push_back(test::MakeRecord(1, 2000, 2000, 2000));
        list.back()->m_nTestMode = 1;
        test::WriteFile("d.lif", EncodeLif(list, 1));
        // One record whose stored count says 2147483647.
        test::WriteFile("huge-count.lif", EncodeLif(list, INT_MAX));
    }
    // As a member it is constructed before SetUp runs, so the documents written there land in this
    // directory.
    test::TempCwd cwd;
};

TEST_F(CliHostile, ARecordCountBeyondTheListIsSaidOnceAndTheListIsAnalysed) {
    const CliResult r = Cli("analyse huge-count.lif");
    ASSERT_EQ(r.status, 0) << r.err;
    // One object for the one record present: the loop over records has to follow the list and not
    // the count of 2147483647 stored in the file.
    EXPECT_EQ(Occurrences(r.out, "\"record\":"), 1u) << r.out.substr(0, 200);
    EXPECT_EQ(r.out.find("missing"), std::string::npos);
    // The expected note is built by CTarvoDoc::RecordCountNote, so a change of its wording needs
    // no change here; what is tested is the prefix and that it appears once.
    EXPECT_EQ(
        Occurrences(r.err, "tarvo-cli analyse: huge-count.lif: " + CTarvoDoc::RecordCountNote(INT_MAX, 1)),
        1u)
        << r.err;
}

// The report command exists in a build with the window only (it draws with Qt).
bool HasReport() {
    // The presence of the second program tells the two kinds of build apart at run time; tests use
    // it to leave out report and compare.
    return fs::exists(std::string(TARVO_BINARY_DIR) + "/tools/tarvo-cli-qt");
}
// The space belongs to the prefix: it makes the whole first word match, and position 0 keeps a
// file name further on from matching.
bool IsReport(const std::string& args) {
    return args.rfind("report ", 0) == 0;
}
bool IsCompare(const std::string& args) {
    return args.rfind("compare ", 0) == 0;
}

// Status 2 stands for a command line that is wrong in itself, which includes an output naming its
// own input; status 1 stands for a file that cannot be used.
TEST_F(CliHostile, ErrorsHaveOneFormatAndTheDocumentedExitCodes) {
    // Nobody opens the other end of this FIFO, so a plain blocking open would wait until the time
    // limit and give 124 in place of the expected 1.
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
    // The link has to be there before the loop, for the row that exports to link.csv. The two
    // names differ, so only a comparison of the files behind them finds that they are one.
    fs::create_symlink("d.lif", "link.csv");
    // Taken before any command runs, to show afterwards that none of the rows changed the input by
    // a single byte.
    const std::string document = test::ReadFile("d.lif");
    for (const Case& c : cases) {
        if (IsReport(c.args) && !HasReport()) continue;
        const CliResult r = Cli(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << ": " << r.err;
        // Searching from position 0 ties the message to the very start of stderr, so a warning
        // printed ahead of it fails the row. The table may hold just the beginning of a message.
        EXPECT_EQ(r.err.rfind("tarvo-cli " + c.message, 0), 0u) << c.args << ": " << r.err;
    }
    EXPECT_EQ(test::ReadFile("d.lif"), document);
    // One row names the FIFO as the output of record; had it been renamed over, a regular file
    // would stand here.
    EXPECT_TRUE(fs::is_fifo("fifo.lif"));
}

TEST_F(CliHostile, ReadOnlyCommandsMakeNoFilesAndSayNothingOfTheToolkit) {
    // The order counts: broken.lif is created when the loop reaches its analyse row, and the
    // spectrum and compare rows after that depend on it.
    for (const char* args : {"info d.lif", "analyse d.lif", "export d.lif --record 1 --csv out.csv",
                             "report d.lif --pdf out.pdf", "analyse broken.lif",
                             "spectrum broken.lif --record 1 --axis z", "compare broken.lif:1 --png c.png"}) {
        if ((IsReport(args) || IsCompare(args)) && !HasReport()) continue;
        if (std::string(args) == "analyse broken.lif") test::WriteFile("broken.lif", "not a document");
        const CliResult r = Cli(args);
        // A single capital Q anywhere in stderr fails the row, which catches messages that carry
        // Qt class names. A new row must not use a file name with a Q that its message would
        // repeat.
        EXPECT_EQ(r.err.find("Q"), std::string::npos) << args << ": " << r.err;
        EXPECT_EQ(r.err.find("propagateSizeHints"), std::string::npos) << args << ": " << r.err;
        // Looked for after each command, so a failure names the one that made the file.
        for (const char* own : {"Comport.TXT", "SensorsZ.TXT", "SensorsX.TXT", "SensorsY.TXT"})
            EXPECT_FALSE(fs::exists(own)) << own << " after " << args;
    }
    // The outputs asked for were written, nothing else.
    EXPECT_TRUE(fs::exists("out.csv"));
    if (HasReport()) {
        // The size rules out a PDF that was created but left empty or nearly so.
        EXPECT_GT(fs::file_size("out.pdf"), 1000u);
    }
    size_t files = 0;
    // Each comparison adds 1 or 0. Counting the whole directory also catches names nobody thought
    // of, such as a c.png left by the failed compare.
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
    // Renaming replaces the link itself. Opening out.csv for writing would have followed the link
    // and overwritten victim.
    EXPECT_EQ(test::ReadFile("victim"), "precious");
    EXPECT_FALSE(fs::is_symlink("out.csv"));

    // A full disk, as the file-size limit makes it.
    for (const char* args : {"export d.lif --record 1 --csv full.csv", "report d.lif --pdf full.pdf"}) {
        if (IsReport(args) && !HasReport()) continue;
        // The limit stops any file after a few kilobytes. Ignoring XFSZ survives the exec, so the
        // write returns an error to the program instead of a signal killing it, and exec makes the
        // program's exit status that of the shell.
        const std::string command = "sh -c 'ulimit -f 8; trap \"\" XFSZ; exec " +
                                    std::string(TARVO_BINARY_DIR) + "/tools/tarvo-cli " + args +
                                    "' 2>/dev/null";
        const int status = std::system(command.c_str());
        // A process ended by a signal does not pass either: the failed write has to be noticed and
        // reported as status 1.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << args;
        // The name is searched for "full." at any position, so a temporary built from the output's
        // name is found along with the output itself.
        for (const auto& e : fs::directory_iterator(cwd.Dir()))
            EXPECT_EQ(e.path().filename().string().find("full."), std::string::npos)
                << e.path() << " after " << args;
    }
}

// One rule for every command: a wrong command line exits 2 with the reason,
// a file or data that does not serve exits 1, and nothing is written.
TEST_F(CliHostile, EveryCommandAndOptionKeepsTheExitCodes) {
    ::setenv("XDG_CONFIG_HOME", (cwd.Dir() + "/config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (cwd.Dir() + "/data").c_str(), 1);
    ::unsetenv("TARVO_REGISTER");
    // The rows run in order in one directory, so a row must leave nothing behind that alters a
    // later one. Rows with status 2 are held to more than their message: they must show the usage
    // of their command as well.
    struct Case {
        std::string args;
        int status;
        std::string message;  // after "tarvo-cli "
    } cases[] = {
        {"info", 2, "info: usage: tarvo-cli info"},
        {"info d.lif d.lif", 2, "info: usage: tarvo-cli info"},
        {"new d.lif", 1, "new: d.lif exists (its 1 record(s) would be lost); give --force to replace it"},
        {"new d.lif --force --force", 2, "new: --force is given more than once"},
        {"demo d.lif", 1, "demo: d.lif exists (its 1 record(s) would be lost); give --force"},
        {"demo", 2, "demo: usage: tarvo-cli demo FILE.lif [--force]"},
        {"analyse d.lif --record 1 --record 2", 2, "analyse: --record is given more than once"},
        {"analyse d.lif --record ' 1'", 2, "analyse: --record needs a record number"},
        {"analyse d.lif --record 5", 1, "analyse: no record 5 in d.lif"},
        {"analyse d.lif --rated-speed 1", 2,
         "analyse: --rated-speed, --rated-load, --rule-set, --limits and --test-purpose go"},
        {"analyse d.lif --standard --rated-speed fast", 2, "analyse: --rated-speed needs a speed"},
        {"analyse d.lif --standard --rule-set nosuch", 2, "analyse: no rule set \"nosuch\""},
        {"analyse d.lif --standard --limits missing.json", 1, "analyse: cannot read missing.json"},
        {"analyse d.lif --standard --limits broken.json", 1, "analyse: limits file broken.json not used"},
        {"export d.lif --record 1", 2, "export: usage: tarvo-cli export"},
        {"export d.lif --record 9 --csv o.csv", 1, "export: no record 9 in d.lif"},
        {"export d.lif --record 1 --csv o.csv --csv p.csv", 2, "export: --csv is given more than once"},
        {"report d.lif --pdf o.pdf --record -1", 2, "report: --record needs a record number"},
        {"report d.lif --pdf o.pdf --record ' 1'", 2, "report: --record needs a record number"},
        {"report d.lif --pdf o.pdf --record +1", 2, "report: --record needs a record number"},
        {"report d.lif --pdf o.pdf --record 9", 1, "report: record 9 does not exist"},
        {"report d.lif --pdf o.pdf --standard --rated-speed -1", 2, "report: --rated-speed needs a speed"},
        {"report d.lif --pdf o.pdf --standard --limits missing.json", 1, "report: cannot read missing.json"},
        {"record --port 0 --mode ride --out x.lif", 2, "record: --port takes a port number"},
        {"record --port 1 --mode ride --out x.lif --out y.lif", 2, "record: --out is given more than once"},
        {"record --port 1 --mode ride --out nodir/x.lif", 1, "record: nodir/x.lif: 没有找到 nodir/x.lif。"},
        {"spectrum d.lif --record 1 --axis z --bogus", 2, "spectrum: unknown option --bogus"},
        {"spectrum d.lif --axis z", 2, "spectrum: usage: tarvo-cli spectrum"},
        {"compare d.lif:1 --png o.png --bogus", 2, "compare: unknown option --bogus"},
        {"compare d.lif:1 --svg --png o.png", 2, "compare: --svg needs a value"},
        {"compare d.lif:1 --png o.png --png p.png", 2, "compare: --png is given more than once"},
        {"compare d.lif:1", 2, "compare: usage: tarvo-cli compare"},
        {"compare d.lif:0 --png o.png", 2, "compare: 'd.lif:0': records are numbers from 1"},
        {"compare d.lif:1 --png o.png --by depth", 2, "compare: --by is time or position"},
        {"compare missing.lif:1 --png o.png", 1, "compare: "},
        {"ports now", 2, "ports: takes no arguments"},
        {"import", 2, "import: usage: tarvo-cli import"},
        {"import a.csv", 2, "import: usage: tarvo-cli import"},
        {"import a.csv b.csv --out x.lif", 2, "import: usage: tarvo-cli import"},
        {"import a.csv --out x.lif --bogus", 2, "import: unknown option --bogus"},
        {"import a.csv --out x.lif --out y.lif", 2, "import: --out is given more than once"},
        {"import a.csv --out", 2, "import: --out needs a value"},
        {"import a.csv --out x.lif --mode metering", 2, "import: --mode is ride or fall"},
        {"import a.csv --out x.lif --from soon", 2, "import: --from takes a time in seconds"},
        {"import a.csv --out x.lif --to nan", 2, "import: --to takes a time in seconds"},
        {"import a.csv --out x.lif --from 5 --to 1", 2, "import: --from must come before --to"},
        {"import a.csv --out x.lif --axes z=q", 2, "import: "},
        {"import a.csv --out x.lif --gravity-included maybe", 2,
         "import: --gravity-included is yes, no or auto"},
        {"import a.csv --out a.csv", 2, "import: a.csv is the document being read"},
        {"import a.csv --out ./a.csv", 2, "import: ./a.csv is the document being read"},
        {"import missing.csv --out x.lif", 1, "import: "},
        {"import a.csv --out x.lif", 1, "import: a.csv: "},
        {"register", 2, "register: which verb?"},
        {"register frob", 2, "register: unknown verb frob"},
        {"register --bogus lifts", 2, "register: unknown option --bogus"},
        {"register --db", 2, "register: --db needs a register file"},
        {"register --db --bogus lifts", 2, "register: --db needs a register file"},
        {"register --db a.sqlite lifts --db b.sqlite", 2, "register: --db is given more than once"},
        {"register add-lift", 2, "register: add-lift needs one registration code"},
        {"register add-lift L-1 L-2", 2, "register: add-lift needs one registration code"},
        {"register add-lift L-1 --bogus", 2, "register: unknown option --bogus"},
        {"register add-lift L-1 --site a --site b", 2, "register: --site is given more than once"},
        {"register add-lift L-1 --type lift", 2, "register: --type is traction, hydraulic or other"},
        {"register add-lift L-1 --rated-speed fast", 2, "register: --rated-speed needs a speed"},
        {"register add-lift L-1 --rated-load -5", 2, "register: --rated-load needs a load"},
        {"register add-lift L-1 --floors 1", 2, "register: --floors needs a number of floors"},
        {"register add-lift L-1 --year 1700", 2, "register: --year needs the year"},
        {"register add-lift L-1 --rule-set nosuch", 2, "register: no rule set \"nosuch\""},
        {"register lifts extra", 2, "register: lifts takes no arguments but --search TEXT"},
        {"register lifts --search", 2, "register: --search needs a value"},
        {"register show", 2, "register: show needs one registration code"},
        {"register show L-1 --all", 2, "register: unknown option --all"},
        {"register import --lift L-1", 2, "register: import needs the files or folders to import"},
        {"register import --lift d.lif", 2, "register: import needs the files or folders to import"},
        {"register import --lift L-1 --date 2024-13-01 d.lif", 2,
         "register: --date needs a date as YYYY-MM-DD"},
        {"register import --lift L-1 --kind yearly d.lif", 2, "register: --kind is acceptance, periodic"},
        {"register trend --lift L-1", 2, "register: trend needs --lift CODE and --figure F"},
        {"register trend --lift L-1 --figure nosuch", 2, "register: no figure \"nosuch\""},
        {"register trend --lift L-1 --figure m_fMaxSpeed extra", 2, "register: trend takes only options"},
        {"register export --lift L-1", 2, "register: export needs --lift CODE and --csv OUT.csv"},
        {"register export --lift L-1 --csv o.csv extra", 2, "register: export needs --lift CODE"},
        // The register written as the table asked for, by any name.
        {"register --db reg.sqlite export --lift L-9 --csv reg.sqlite", 2,
         "register: reg.sqlite is the document being read"},
        {"register --db reg.sqlite export --lift L-9 --csv reg-link.csv", 2,
         "register: reg-link.csv is the document being read"},
        // What the register does not hold, or a register that cannot be one.
        {"register --db reg.sqlite show L-9", 1, "register: "},
        {"register --db reg.sqlite import --lift L-9 d.lif", 1, "register: "},
        {"register --db reg.sqlite import d.lif", 1, "register: 档案中还没有电梯"},
        {"register --db reg.sqlite trend --lift L-9 --figure m_fMaxSpeed", 1, "register: "},
        {"register --db reg.sqlite export --lift L-9 --csv o.csv", 1, "register: "},
        {"register --db fifo.sqlite lifts", 1, "register: fifo.sqlite 不是档案文件"},
        {"register --db d.lif lifts", 1, "register: "},
    };
    // The JSON breaks off in the middle, so the file can be read but not parsed. That sets its row
    // apart from the one for missing.json, which has another message.
    test::WriteFile("broken.json", "{\"rule_sets\": [");
    // The file exists, so the import rows with wrong options are refused for the option and not
    // for a missing file; the row without a wrong option gets as far as the content and ends with
    // 1.
    test::WriteFile("a.csv", "no recording here\n");
    // An empty register, and a link to it where a table could be written.
    ASSERT_EQ(Cli("register --db reg.sqlite lifts").status, 0);
    // A second name for the register, so that the row exporting to reg-link.csv is refused for the
    // file it leads to and not for its spelling.
    fs::create_symlink("reg.sqlite", "reg-link.csv");
    // The row that opens it as a register must end by itself with 1, before the time limit turns
    // the status into 124.
    ASSERT_EQ(::mkfifo("fifo.sqlite", 0600), 0);
    const std::string document = test::ReadFile("d.lif");
    const std::string recording = test::ReadFile("a.csv");
    // Read after the register has been created and before the rows that open it, since the bytes
    // are compared at the end: looking up an unknown lift must not write to it.
    const std::string registerFile = test::ReadFile("reg.sqlite");
    for (const Case& c : cases) {
        if ((IsReport(c.args) || IsCompare(c.args)) && !HasReport()) continue;
        const CliResult r = Cli(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << ": " << r.err;
        EXPECT_EQ(r.err.rfind("tarvo-cli " + c.message, 0), 0u) << c.args << ": " << r.err;
        // Output of a failed command would be taken for a result by whoever reads the pipe, so
        // stdout has to stay empty whenever the status is not 0.
        EXPECT_TRUE(c.status == 0 || r.out.empty()) << c.args << ": " << r.out;
        // A wrong command line is answered with the command's usage line.
        const std::string command = c.args.substr(0, c.args.find(' '));
        if (c.status == 2) {
            // The command is the first word: "analyse d.lif --record x" gives "analyse". In "demo"
            // there is no space, find returns npos, and substr takes the whole text. Where the
            // message is the usage itself, the same line satisfies both checks.
            EXPECT_NE(r.err.find("tarvo-cli " + command + ": usage: tarvo-cli " + command), std::string::npos)
                << c.args << ": " << r.err;
        }
        EXPECT_EQ(r.err.find("\\n"), std::string::npos) << c.args << ": " << r.err;  // lines, not escapes
    }
    EXPECT_EQ(test::ReadFile("d.lif"), document);
    EXPECT_EQ(test::ReadFile("a.csv"), recording);
    EXPECT_EQ(test::ReadFile("reg.sqlite"), registerFile);
    // A rename onto this name would have left a regular file in place of the link while reg.sqlite
    // stayed intact, so the comparison of bytes above is not enough.
    EXPECT_TRUE(fs::is_symlink("reg-link.csv"));
    // No register made by a command that was wrong.
    EXPECT_FALSE(fs::exists("data")) << "a register was made by a wrong command line";
    // These are the outputs the rows ask for, along with the second names of repeated options and
    // the values file beside the document. A row with a new output name needs that name added
    // here.
    for (const char* made : {"o.csv", "p.csv", "o.pdf", "o.png", "p.png", "x.lif", "y.lif", "d.lif.json",
                             "a.sqlite", "b.sqlite"})
        EXPECT_FALSE(fs::exists(made)) << made;
    // Replacing is what --force is for.
    EXPECT_EQ(Cli("new d.lif --force").status, 0);
    // This has to follow the comparison with the saved bytes, because from here on d.lif is a
    // different document.
    EXPECT_NE(test::ReadFile("d.lif"), document);
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("XDG_DATA_HOME");
}

// Pictures of a comparison go through the same writer as every output: never
// onto a document read (by any name), never onto a FIFO.
TEST_F(CliHostile, ComparePicturesNeverReplaceTheirInputsOrWaitOnAFifo) {
    // Every row below needs compare, so the whole test is skipped and not row by row.
    if (!HasReport()) GTEST_SKIP() << "compare needs the build with the window";
    // A hard link has a path of its own with nothing to resolve, so comparing paths, even resolved
    // ones, would miss it. The file's identity gives it away.
    fs::create_hard_link("d.lif", "hard.png");
    // The SVG output gets its own link because its row gives a harmless name for the PNG: both
    // outputs have to be examined, not just the first.
    fs::create_symlink("d.lif", "soft.svg");
    // Opening a FIFO for writing waits for a reader, and none comes here, so it has to be refused
    // before a plain open.
    ASSERT_EQ(::mkfifo("fifo.png", 0644), 0);
    const std::string document = test::ReadFile("d.lif");
    struct Case {
        std::string args;
        int status;
        std::string message;
    } cases[] = {
        {"compare d.lif:1 --png d.lif", 2, "compare: d.lif is the document being read"},
        {"compare d.lif:1 --png ./d.lif", 2, "compare: ./d.lif is the document being read"},
        {"compare d.lif:1 --png hard.png", 2, "compare: hard.png is the document being read"},
        {"compare d.lif:1 --png o.png --svg soft.svg", 2, "compare: soft.svg is the document being read"},
        {"compare d.lif:1 --png fifo.png", 1, "compare: 对 fifo.png 的存取被拒绝。"},
    };
    for (const Case& c : cases) {
        const CliResult r = Cli(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << ": " << r.err;
        EXPECT_EQ(r.err.rfind("tarvo-cli " + c.message, 0), 0u) << c.args << ": " << r.err;
    }
    EXPECT_EQ(test::ReadFile("d.lif"), document);
    EXPECT_TRUE(fs::is_fifo("fifo.png"));
    // In the row with soft.svg the PNG name was acceptable. That it is absent shows that both
    // names are checked before either picture is written.
    EXPECT_FALSE(fs::exists("o.png"));
    // A full disk is an error, not a picture cut short.
    const std::string command = "sh -c 'ulimit -f 8; trap \"\" XFSZ; exec " + std::string(TARVO_BINARY_DIR) +
                                "/tools/tarvo-cli compare d.lif:1 --png full.png --svg full.svg' 2>/dev/null";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
    // With the size limit in force the command fails as a whole, and the SVG asked for beside the
    // PNG must not be left behind.
    EXPECT_FALSE(fs::exists("full.svg"));
}

// A file name with ESC, CR and LF reaches stderr escaped: one line, which
// drives no terminal and forges no other message.
TEST_F(CliHostile, ControlCharactersOfNamesAreEscapedInMessages) {
    // The compiler turns these escapes into real control bytes, and the single quotes carry them
    // through the shell as one argument. The hex escape ends at the bracket, which is not a hex
    // digit.
    const CliResult r = Cli("info 'a\x1b[31mb\r\ntarvo-cli info: c.lif'");
    EXPECT_EQ(r.status, 1);
    // The doubled backslashes stand for visible text; just the last \n is a real line end.
    // Comparing all of stderr shows that one line came out, and that the Chinese text beside the
    // name is not escaped.
    EXPECT_EQ(r.err, "tarvo-cli info: 没有找到 a\\x1b[31mb\\r\\ntarvo-cli info: c.lif。\n");
}

// Runs are counted before any is opened: three hundred of them are refused
// within a memory limit that does not hold nine documents.
TEST_F(CliHostile, CompareCountsTheRunsBeforeOpeningThem) {
    if (!HasReport()) GTEST_SKIP() << "compare needs the build with the window";
    std::string runs;
    // The same run is named each time, so the limit of 8 applies to the runs asked for, not to
    // different files.
    for (int i = 0; i < 300; ++i) runs += " d.lif:1";
    const CliResult r = Cli("compare" + runs + " --png o.png");
    EXPECT_EQ(r.status, 1) << r.err;
    // The total of 300 in the message shows that all the arguments were counted instead of
    // stopping at the ninth, and the exact match leaves no room for errors about single documents.
    EXPECT_EQ(r.err, "tarvo-cli compare: at most 8 runs can be compared at once; 300 were asked for\n");
#ifndef __SANITIZE_ADDRESS__
    // AddressSanitizer reserves terabytes of address space for its shadow
    // memory, so the limit is only checked in the plain build.
    const std::string limited = "sh -c 'ulimit -v 600000; exec " + std::string(TARVO_BINARY_DIR) +
                                "/tools/tarvo-cli compare" + runs + " --png o.png' 2>/dev/null";
    // The limit is in kilobytes of address space, 600000 or about 586 MiB, and passes through exec
    // to the program.
    const int status = std::system(limited.c_str());
    // An abort for want of memory would not give status 1, so this tells the orderly refusal from
    // running out.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
#endif
    EXPECT_FALSE(fs::exists("o.png"));
}

// The lift's values beside the document: a FIFO or a device there neither
// hangs nor exhausts the program, and a failed command keeps no values.
TEST_F(CliHostile, SidecarsAreGuardedAndKeptOnlyWhenTheCommandWorks) {
    // The values are looked for under the document's name with .json added. Opening this FIFO to
    // read would wait for a writer that never comes.
    ASSERT_EQ(::mkfifo("d.lif.json", 0644), 0);
    CliResult r = Cli("analyse d.lif --standard");
    // A values file that cannot be used costs a note on stderr, not the analysis, so the status
    // stays 0.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("d.lif.json: not a regular file"), std::string::npos) << r.err;
    // The name has to be free first, since create_symlink fails when something already stands
    // there.
    fs::remove("d.lif.json");
    // This device delivers zeros without end, so reading it to the end would fill the memory. The
    // check of the file type has to look through the link to find the device.
    fs::create_symlink("/dev/zero", "d.lif.json");
    for (const char* args : {"analyse d.lif --standard", "report d.lif --pdf o.pdf --standard"}) {
        if (IsReport(args) && !HasReport()) continue;
        r = Cli(args);
        EXPECT_EQ(r.status, 0) << args << ": " << r.err;
        EXPECT_NE(r.err.find("d.lif.json: not a regular file"), std::string::npos) << r.err;
    }
    // Cleared so that the checks below, which demand that no values file exists, start from an
    // empty place.
    fs::remove("d.lif.json");

    // Each row gives a valid rated speed, which would be kept, and fails for another reason: the
    // document is missing, or record 7 is asked of a document with one record. Saving the values
    // before those checks would leave a file behind.
    for (const char* args : {"analyse missing.lif --standard --rated-speed 1",
                             "analyse d.lif --record 7 --standard --rated-speed 1",
                             "report d.lif --pdf o2.pdf --record 7 --standard --rated-speed 1"}) {
        if (IsReport(args) && !HasReport()) continue;
        EXPECT_EQ(Cli(args).status, 1) << args;
        EXPECT_FALSE(fs::exists("d.lif.json")) << args;
        EXPECT_FALSE(fs::exists("missing.lif.json")) << args;
    }
    // The same option on a command that works: it shows that the rows above kept nothing because
    // they failed, not because values are never kept.
    EXPECT_EQ(Cli("analyse d.lif --standard --rated-speed 1").status, 0);
    // symlink_status does not follow links, so the name itself has to be a regular file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status("d.lif.json")));
}

// Verdicts come from the limits the user chose or from the shipped ones
// with the reason: a named file that cannot be used is an error (above); a
// damaged file of one's own falls back and the JSON says so.
TEST_F(CliHostile, ADamagedPerUserLimitsFileIsNamedInTheOutput) {
    // This is the path below XDG_CONFIG_HOME at which the per-user limits are looked for; the
    // variable is set just before the command, which inherits it.
    fs::create_directories("config/tarvo");
    // The same broken text given through --limits ends with status 1 in the table above. Here the
    // user did not name the file on the command line, so status 0 is expected.
    test::WriteFile("config/tarvo/limits.json", "{\"rule_sets\": [");
    ::setenv("XDG_CONFIG_HOME", (cwd.Dir() + "/config").c_str(), 1);
    const CliResult r = Cli("analyse d.lif --standard");
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"limits\":\"shipped\""), std::string::npos) << r.out.substr(0, 300);
    // The note holds the full path because the variable was built from cwd.Dir(), so the user can
    // tell which file was passed over.
    EXPECT_NE(r.out.find("\"limits_note\":\"limits file " + cwd.Dir() + "/config/tarvo/limits.json not used"),
              std::string::npos);
    // The fallback is reported twice, in the JSON for programs that read it and on stderr for the
    // person at the terminal.
    EXPECT_NE(r.err.find("the shipped limits apply"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace tarvo
