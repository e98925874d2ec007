// tarvo-cli new / info, run as a user would run them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/document/DocFixtures.h"
#include "tests/support/ShellRun.h"

namespace tarvo {
namespace {

// Runs tarvo-cli with stderr merged into the captured output.
test::ShellResult Cli(const std::string& args) {
    return test::RunShell(test::TarvoCli() + " " + args + " 2>&1");
}

TEST(CliDoc, NewWritesTheNewDocumentAndInfoDescribesIt) {
    // The commands use relative names, so this object has to exist before the first of them and
    // outlive the last.
    test::TempCwd cwd;
    test::ShellResult made = Cli("new x.lif");
    ASSERT_EQ(made.status, 0) << made.out;
    EXPECT_EQ(std::filesystem::file_size("x.lif"), 1920158u);

    test::ShellResult info = Cli("info x.lif");
    ASSERT_EQ(info.status, 0) << info.out;
    // A new document lists one entry while its record count is 0. The fragments are looked up one
    // by one, so their order in the output does not matter.
    for (const char* part :
         {"\"list_count\":1", "\"record_count\":0", "\"index\":0", "\"mode\":1",
          "\"m_strTestMass\":\"1000kg\"", "\"m_strTargetFloor\":\"10\"", "\"m_strText3\":\"ISO\"",
          "\"m_fGravity\":9.81", "\"m_fVibA95Y\":0", "\"samples\":{\"z\":0,\"x\":0,\"y\":0}"})
        EXPECT_NE(info.out.find(part), std::string::npos) << part << " in " << info.out;
}

TEST(CliDoc, InfoShowsGbkTextsAsUtf8) {
    test::TempCwd cwd;
    // The document is written in this process and read by the command in another, so the text
    // passes through the file.
    CTarvoDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    doc.m_recordList[0]->m_strPlace = "\xca\xd4\xd1\xe9\xcb\xfe";  // "试验塔" in GBK
    // Element 0 of a sample array holds the count, so this alone makes info report 1234 samples
    // for x.
    doc.m_recordList[0]->m_dSampleX[0] = 1234;
    ASSERT_TRUE(doc.OnSaveDocument("g.lif").ok);
    test::ShellResult info = Cli("info g.lif");
    ASSERT_EQ(info.status, 0) << info.out;
    EXPECT_NE(info.out.find("\"m_strPlace\":\"试验塔\""), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("\"x\":1234"), std::string::npos) << info.out;
}

TEST(CliDoc, FailuresGoToStderrWithANonZeroExit) {
    test::TempCwd cwd;
    // The length is given because the bytes contain zeros: built from the literal alone, the
    // string would end after the first byte.
    test::WriteFile("bad.lif", std::string("\x01\x00\xff\xff\x02\x00", 6));
    struct Case {
        std::string args;
        std::string message;
    } cases[] = {
        {"info bad.lif", "非预期的文件格式。"},
        {"info missing.lif", "没有找到 missing.lif。"},
        {"new nodir/x.lif", "没有找到 nodir/x.lif。"},
    };
    for (const Case& c : cases) {
        test::ShellResult r = Cli(c.args);
        EXPECT_NE(r.status, 0) << c.args;
        // The message may stand anywhere in the output, which leaves room for a prefix naming the
        // command.
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << ": " << r.out;
    }
}

}  // namespace
}  // namespace tarvo
