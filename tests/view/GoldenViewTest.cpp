// Golden figures through the form view: a record analysed as the end of a
// recording run does, then stored and chosen on the form, against the frozen
// file tests/analysis/golden/figures.txt (the analysis functions alone are
// checked against the same file in tests/analysis/GoldenFiguresTest.cpp).
//
// To refreeze after a change that is meant to alter figures:
//   TARVO_WRITE_GOLDEN=1 build/tests/tarvo_tests_view --gtest_filter='Golden*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>

#include "tests/analysis/GoldenAnalysis.h"
#include "tests/analysis/GoldenCases.h"
#include "tests/support/FakeForm.h"
#include "view/TarvoView.h"

namespace tarvo::test {
namespace {

// The record analysed as the end of a recording run (and tarvo-cli analyse)
// does through the form view, then stored and chosen on the form as a user
// would look at it.
std::string DescribeAnalysis(const CTestData& record) {
    std::ostringstream out;
    auto doc = std::make_unique<CTarvoDoc>();
    FakeForm form;
    auto view = std::make_unique<CTarvoView>(*doc, form);
    view->BuildKernels();
    doc->m_recordList.clear();
    doc->m_recordList.push_back(std::make_unique<CTestData>(record));
    doc->m_nRecordCount = 1;
    doc->m_pCurRecord = doc->m_recordList[0].get();
    doc->LoadCurrentRecord();
    view->SetScaleFactorsForRecord(record, record.m_nTestMode);
    view->AnalyseRecordAsRun();

    const CTestData& work = doc->m_workData;
    out << "run\n";
    DescribeFigures(out, work);
    DescribePhases(out, *view);
    DescribeSamples(out, work);
    DescribeDerived(out, *view, work.m_nTestMode);

    // Stored with its figures and shown again: the record choice filters the
    // stored samples afresh.
    *doc->m_recordList[0] = work;
    auto shownForm = std::make_unique<FakeForm>();
    auto shown = std::make_unique<CTarvoView>(*doc, *shownForm);
    shown->BuildKernels();
    shownForm->texts[1015] = "1";
    shown->OnChangeRecord();
    out << "shown\n";
    DescribePhases(out, *shown);
    DescribeDerived(out, *shown, work.m_nTestMode);
    return out.str();
}

TEST(GoldenFigures, EveryFigurePhaseAndCurveIsBitIdentical) {
    const std::string now = golden::DescribeAll(DescribeAnalysis);
    if (std::getenv("TARVO_WRITE_GOLDEN")) {
        std::ofstream(golden::GoldenPath(), std::ios::binary) << now;
        GTEST_SKIP() << "golden figures written to " << golden::GoldenPath();
    }
    const std::string expected = golden::ReadGolden();
    ASSERT_FALSE(expected.empty()) << "missing " << golden::GoldenPath();
    golden::ExpectSameLines(expected, now);
}

}  // namespace
}  // namespace tarvo::test
