// tarvo-cli under a comma-decimal locale writes and reads the same decimal
// points as under C: JSON, CSV and the number options do not follow
// LC_NUMERIC.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/document/DocFixtures.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/ShellRun.h"

namespace tarvo {
namespace {

// Runs the same tarvo-cli commands under the C locale and under a comma-decimal one and requires
// identical bytes from both. SetUp creates one demo document under C, so both runs start from the
// same data. Results come from the command's output or, for the export, from the CSV file read
// back here.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class CliLocale : public ::testing::Test {
protected:
    void SetUp() override {
        // A machine without the locale fails the test instead of passing it unchecked.
        ASSERT_TRUE(test::CommaLocaleAvailable());
        ASSERT_EQ(Cli("C", "demo demo.lif").status, 0);
    }
    static test::ShellResult Cli(const std::string& locale, const std::string& args) {
        // LC_ALL overrides LC_NUMERIC and the other locale variables, so the caller's environment
        // cannot change the outcome.
        return test::RunShell("XDG_CONFIG_HOME=config LC_ALL=" + locale + " " + test::TarvoCli() + " " +
                              args + " 2>&1");
    }
    test::TempCwd cwd;
};

TEST_F(CliLocale, JsonAndCsvAreTheSameUnderACommaLocale) {
    const std::string standard = "--standard --rated-speed 1.75 --rated-load 1000";
    const struct {
        const char* what;
        std::string args;
        const char* file;  // the output file, or the standard output
    } cases[] = {
        {"analyse", "analyse demo.lif " + standard, nullptr},
        {"spectrum", "spectrum demo.lif --record 1 --axis z --from 0.5 --to 2.25", nullptr},
        {"export", "export demo.lif --record 1 --csv out.csv --standard", "out.csv"},
    };
    for (const auto& c : cases) {
        std::string outputs[2];
        const char* locales[2] = {"C", test::kCommaLocale};
        for (int k = 0; k < 2; ++k) {
            const test::ShellResult r = Cli(locales[k], c.args);
            ASSERT_EQ(r.status, 0) << c.what << " under " << locales[k] << ": " << r.out;
            // Both runs write the same out.csv, so it is read before the next run replaces it.
            outputs[k] = c.file ? ReadAll(c.file) : r.out;
        }
        // Equal outputs prove nothing unless they hold a decimal point to get wrong.
        EXPECT_NE(outputs[0].find('.'), std::string::npos) << c.what;
        EXPECT_EQ(outputs[1], outputs[0]) << c.what;
    }
}

}  // namespace
}  // namespace tarvo
