// A coefficient typed into its edit is written to the axis's file, and the
// next new document reads that file: both must take the same number from the
// same five characters. Texts found by fuzzing the two readers together.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "tests/support/FakeForm.h"
#include "view/TarvoView.h"

namespace tarvo::test {
namespace {

TEST(CoefficientReadBack, TypedCoefficientIsWhatTheNextStartReads) {
    char tmpl[] = "/tmp/tarvo-coef-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    char oldDir[4096];
    ASSERT_EQ(::getcwd(oldDir, sizeof oldDir), oldDir);
    ASSERT_EQ(::chdir(tmpl), 0);

    CTarvoDoc doc;
    FakeForm form;
    ASSERT_TRUE(doc.OnNewDocument());
    auto view = std::make_unique<CTarvoView>(doc, form);

    const struct {
        const char* typed;
        float value;
    } cases[] = {
        {"0.995", 0.995f},
        {" 1.2e1", 12.0f},
        {"+1.5", 1.5f},
        {"-0.5", -0.5f},
        {".75", 0.75f},
        // Hexadecimal and the words of infinity and NaN are no decimal text.
        {"0x1p3", 0.0f},
        {"0x10", 0.0f},
        {"nan", 0.0f},
        {"-inf", 0.0f},
        {"+nan(", 0.0f},
        // Out of range, either way.
        {"1e999", 0.0f},
    };
    for (const auto& c : cases) {
        form.texts[1024] = c.typed;
        view->OnChangeCoefZ();
        ASSERT_TRUE(form.messages.empty()) << form.messages.front();
        EXPECT_EQ(doc.m_workData.m_fCoefZ, c.value) << c.typed;
        ASSERT_TRUE(doc.OnNewDocument());
        // What is not a positive number is refused at the next start, with
        // a message, and 1.000 applies.
        const float readBack = c.value > 0.0f ? c.value : 1.0f;
        EXPECT_EQ(doc.m_workData.m_fCoefZ, readBack) << c.typed << " read back";
        EXPECT_FALSE(std::isnan(doc.m_workData.m_fCoefZ)) << c.typed;
    }

    view.reset();
    ASSERT_EQ(::chdir(oldDir), 0);
    std::system((std::string("rm -rf ") + tmpl).c_str());
}

}  // namespace
}  // namespace tarvo::test
