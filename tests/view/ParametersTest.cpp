// The parameter edits, the sensor coefficient files and the test mode
// commands on a fake form, in a scratch current directory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "tests/support/FakeForm.h"
#include "view/TarvoView.h"

namespace tarvo::test {
namespace {

// A file that cannot be opened gives a marker text, so a test can tell a missing file from an
// empty one.
std::string ReadAll(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<missing>";
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The temporary stream is closed at the end of the statement, so the bytes are in the file before
// the code under test opens it.
void WriteAll(const char* path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class ParametersTest : public ::testing::Test {
protected:
    // The directory change comes before the document and view are built, because the coefficient
    // files have relative names. SensorsY.TXT must exist by the end of this set-up: a later test
    // unlinks it without writing it first.
    void SetUp() override {
        char tmpl[] = "/tmp/tarvo-params-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        // getcwd returns its own buffer on success and null on failure, so comparing the pointers
        // is the error check.
        ASSERT_EQ(getcwd(oldDir, sizeof oldDir), oldDir);
        ASSERT_EQ(chdir(dir.c_str()), 0);
        doc = std::make_unique<CTarvoDoc>();
        ASSERT_TRUE(doc->OnNewDocument());
        view = std::make_unique<CTarvoView>(*doc, form);
    }
    // The view goes before the document it was built on. The old directory is restored before the
    // scratch one is deleted, so the process is not left in a removed directory.
    void TearDown() override {
        view.reset();
        ASSERT_EQ(chdir(oldDir), 0);
        std::filesystem::remove_all(dir);
    }
    // What the form's change notification does after the user typed `text`.
    void Type(int id, void (CTarvoView::*handler)(), const std::string& text) {
        // The handler takes no argument, so the text has to be in the form before the call.
        form.texts[id] = text;
        (view.get()->*handler)();
    }

    std::string dir;
    char oldDir[4096];
    // Members are destroyed in reverse order: the form and the document are declared ahead of the
    // view that refers to them, and so outlive it.
    FakeForm form;
    std::unique_ptr<CTarvoDoc> doc;
    std::unique_ptr<CTarvoView> view;
};

TEST(ParameterRules, TextAfterLastBlankAndCoefficientText) {
    const struct {
        const char* text;
        const char* afterBlank;
        const char* coefficient;
    } cases[] = {
        {"1000 kg", "kg", "kg000"},
        {"1000kg", "1000kg", "1000k"},
        {"abc 1.02", "1.02", "1.020"},
        {"0.98", "0.98", "0.980"},
        {"1", "1", "10000"},
        {"0.98765", "0.98765", "0.987"},
        {"2024.05.01 12:30", "12:30", "12:30"},
        {"a b ", "", "00000"},
        {"", "", "00000"},
    };
    // The coefficient text has five characters in each case: shorter text is filled with zeros on
    // the right, longer text is cut. So "1" becomes "10000", and "0.98765" becomes "0.987" without
    // rounding. The blank rule is applied first, which is why "1000 kg" leaves "kg" and then
    // "kg000".
    for (const auto& c : cases) {
        EXPECT_EQ(CTarvoView::TextAfterLastBlank(c.text), c.afterBlank) << c.text;
        EXPECT_EQ(CTarvoView::CoefficientText(CTarvoView::TextAfterLastBlank(c.text)), c.coefficient)
            << c.text;
    }
}

TEST_F(ParametersTest, CoefficientOverwritesTheStartOfItsFileOnly) {
    // Five bytes are written over the first five, "9.999". The sixth byte, a 9, stays and gives
    // "0.9959 tail", while the value in memory comes from the five characters alone: 0.995.
    WriteAll("SensorsZ.TXT", "9.9999 tail");
    Type(1024, &CTarvoView::OnChangeCoefZ, "0.995");
    EXPECT_EQ(ReadAll("SensorsZ.TXT"), "0.9959 tail");
    EXPECT_EQ(view->m_fCoefZ, 0.995f);
    EXPECT_EQ(doc->m_workData.m_fCoefZ, 0.995f);
    // Each axis writes its own file.
    Type(1026, &CTarvoView::OnChangeCoefX, "1");
    // The text goes through both steps: "1.02" after the blank, then "1.020" in the file.
    Type(1027, &CTarvoView::OnChangeCoefY, "abc 1.02");
    EXPECT_EQ(ReadAll("SensorsX.TXT"), "10000");
    EXPECT_EQ(doc->m_workData.m_fCoefX, 10000.0f);
    EXPECT_EQ(ReadAll("SensorsY.TXT"), "1.020");
    EXPECT_EQ(view->m_fCoefY, 1.02f);
    EXPECT_TRUE(form.messages.empty());
}

TEST_F(ParametersTest, MissingCoefficientFileIsReportedAndChangesNothing) {
    // The file has to be removed here, since the set-up leaves one in place.
    ASSERT_EQ(unlink("SensorsY.TXT"), 0);
    // A known value that differs from the typed 0.5, so a change made in spite of the missing file
    // would show.
    view->m_fCoefY = 1.0f;
    Type(1027, &CTarvoView::OnChangeCoefY, "0.5");
    ASSERT_EQ(form.messages.size(), 1u);
    EXPECT_EQ(form.messages[0], "没有找到 SensorsY.TXT。");
    EXPECT_EQ(view->m_fCoefY, 1.0f);
    EXPECT_EQ(doc->m_workData.m_fCoefY, 1.0f);
    EXPECT_EQ(ReadAll("SensorsY.TXT"), "<missing>");  // not created behind the user's back
}

TEST_F(ParametersTest, TextEditsKeepTheTextAfterTheLastBlank) {
    Type(1019, &CTarvoView::OnChangeTestMass, "1000 kg");
    Type(1047, &CTarvoView::OnChangeTestDate, "2024.05.01 12:30");
    Type(1020, &CTarvoView::OnChangeStartFloor, "B1");
    Type(1021, &CTarvoView::OnChangeTargetFloor, "楼层 十二");
    EXPECT_EQ(doc->m_workData.m_strTestMass, "kg");
    EXPECT_EQ(doc->m_workData.m_strTestDate, "12:30");
    EXPECT_EQ(doc->m_workData.m_strStartFloor, "B1");
    EXPECT_EQ(doc->m_workData.m_strTargetFloor, "\xCA\xAE\xB6\xFE");  // GBK of 十二
    // The view's own members are left for the next record choice.
    EXPECT_EQ(view->m_strTestMass, "");
}

TEST_F(ParametersTest, GravityTakesTheLeadingNumberOfTheWholeText) {
    // The case "1 2" separates this edit from the others: the leading number is 1, whereas the
    // text after the last blank would be 2. Text without a number gives 0.
    const struct {
        const char* text;
        float value;
    } cases[] = {{"9.8", 9.8f}, {" 9.81m/s2", 9.81f}, {"abc", 0.0f}, {"1 2", 1.0f}, {"-9.8e0", -9.8f}};
    for (const auto& c : cases) {
        Type(1025, &CTarvoView::OnChangeGravity, c.text);
        EXPECT_EQ(doc->m_workData.m_fGravity, c.value) << c.text;
        EXPECT_EQ(view->m_fGravity, c.value) << c.text;
    }
}

TEST_F(ParametersTest, TestModeCommandsSetTheModeAndTheCheckMarks) {
    // Ride comes last so that its command has a different mode to leave; a new view already starts
    // in mode 1.
    const struct {
        void (CTarvoView::*command)();
        int mode;
    } cases[] = {{&CTarvoView::OnTestModeFall, 2},
                 {&CTarvoView::OnTestModeMetering, 5},
                 {&CTarvoView::OnTestModeRide, 1}};
    for (const auto& c : cases) {
        doc->m_workData.m_nTestMode = 1;
        (view.get()->*c.command)();
        EXPECT_EQ(view->m_nTestMode, c.mode);
        EXPECT_EQ(doc->m_workData.m_nTestMode, 1);  // the record keeps its own mode
        // The three update handlers run after each command, so the mark of the mode just left must
        // go as well as the new one appear.
        view->OnUpdateTestModeRide();
        view->OnUpdateTestModeFall();
        view->OnUpdateTestModeMetering();
        EXPECT_EQ(form.checked[32804], c.mode == 1);
        EXPECT_EQ(form.checked[32808], c.mode == 2);
        EXPECT_EQ(form.checked[32805], c.mode == 5);
    }
    // The panel is cleared and laid out for the fall test.
    form.texts[1110] = "1.23";
    view->OnTestModeFall();
    EXPECT_EQ(form.texts[1110], "");
    EXPECT_EQ(form.texts[1132], "加速时间");
}

TEST_F(ParametersTest, HelpShowsTheManualMessage) {
    view->OnHelp();
    ASSERT_EQ(form.messages.size(), 1u);
    EXPECT_EQ(form.messages[0], "请查看用户使用手册       ");
}

}  // namespace
}  // namespace tarvo::test
