// tarvo-cli --lang en|zh and TARVO_LANG: the core's Chinese messages come out
// in English when asked for, Chinese stays the default, --lang wins over the
// environment.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>

#include "document/LifArchive.h"
#include "platform/Messages.h"
#include "tests/document/DocFixtures.h"
#include "tests/support/ShellRun.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;

struct CliResult {
    int status;
    std::string err;
};

// Runs tarvo-cli with TARVO_LANG set to env (unset when empty); stdout is
// dropped, stderr kept.
CliResult Cli(const std::string& env, const std::string& args) {
    const std::string setEnv = env.empty() ? "env -u TARVO_LANG " : "env TARVO_LANG=" + env + " ";
    const test::ShellResult run = test::RunShell(setEnv + test::TarvoCli() + " " + args + " 2>&1 >/dev/null");
    return {run.status, run.out};
}

class CliLanguage : public ::testing::Test {
protected:
    void SetUp() override {
        test::WriteFile("bad.lif", std::string("\x01\x00\xff\xff\x02\x00", 6));
        CTestDataList list;
        list.push_back(test::MakeRecord(1, 2000, 2000, 2000));
        list.back()->m_nTestMode = 1;
        test::WriteFile("huge-count.lif", EncodeLif(list, INT_MAX));
    }
    test::TempCwd cwd;
};

TEST_F(CliLanguage, CoreMessagesInTheChosenLanguage) {
    struct Case {
        std::string env, args;
        int status;
        std::string message;
    } cases[] = {
        // Chinese: the default, an unknown TARVO_LANG, and --lang over TARVO_LANG.
        {"", "info bad.lif", 1, "tarvo-cli info: 非预期的文件格式。"},
        {"fr", "info missing.lif", 1, "tarvo-cli info: 没有找到 missing.lif。"},
        {"en", "--lang zh info missing.lif", 1, "tarvo-cli info: 没有找到 missing.lif。"},
        // English: a whole text, a template with the file name, either way
        // of choosing it, and --lang before or after the command.
        {"", "info bad.lif --lang en", 1, "tarvo-cli info: Unexpected file format."},
        {"en", "info bad.lif", 1, "tarvo-cli info: Unexpected file format."},
        {"zh", "--lang en_GB info missing.lif", 1, "tarvo-cli info: missing.lif was not found."},
        // A core message after the file name tarvo-cli puts in front of it.
        {"en", "analyse huge-count.lif --record 1", 0,
         "tarvo-cli analyse: huge-count.lif: The file says it holds 2147483647 records but holds 1; "
         "the records it holds are used."},
        // tarvo-cli's own messages are English in both.
        {"", "--lang fr info bad.lif", 2, "tarvo-cli: --lang is en or zh, not 'fr'"},
        {"", "info bad.lif --lang", 2, "tarvo-cli: --lang needs a language (en or zh)"},
    };
    for (const Case& c : cases) {
        const CliResult r = Cli(c.env, c.args);
        const std::string what = "TARVO_LANG=" + c.env + " tarvo-cli " + c.args + ": " + r.err;
        EXPECT_EQ(r.status, c.status) << what;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << what;
        if (!HasIdeograph(c.message)) {
            EXPECT_FALSE(HasIdeograph(r.err)) << what;
        }
    }
}

// The sensor files a new document makes: two sentences of the core, each
// translated, with the file name kept.
TEST_F(CliLanguage, ASensorFileThatCannotBeMadeIsToldInEnglish) {
    fs::create_directory("SensorsX.TXT");  // neither read nor made, even by root
    const CliResult zh = Cli("", "new zh.lif");
    EXPECT_EQ(zh.status, 0) << zh.err;
    EXPECT_NE(zh.err.find("对 SensorsX.TXT 的存取被拒绝。传感器系数按 1.000 计算。"), std::string::npos)
        << zh.err;

    const CliResult en = Cli("", "--lang en new en.lif");
    EXPECT_EQ(en.status, 0) << en.err;
    EXPECT_NE(en.err.find("Access to SensorsX.TXT was denied. The sensor coefficients are taken as 1.000."),
              std::string::npos)
        << en.err;
    EXPECT_FALSE(HasIdeograph(en.err)) << en.err;
    EXPECT_TRUE(fs::exists("en.lif"));
}

}  // namespace
}  // namespace tarvo
