// Golden figures: the figures, phase indices and derived curves of a fixed set
// of records (tests/analysis/GoldenCases.h), frozen bit for bit in
// tests/analysis/golden/figures.txt. Any change of arithmetic (order of
// operations, types, a filter tap) shows here. The form view's share of the
// same file is checked in tests/view/GoldenViewTest.cpp, which also writes it:
//   TARVO_WRITE_GOLDEN=1 build/tests/tarvo_tests_view --gtest_filter='Golden*'
#include <gtest/gtest.h>

#include "tests/analysis/GoldenAnalysis.h"
#include "tests/analysis/GoldenCases.h"

namespace tarvo::test {
namespace {

// The analysis functions alone, on curves whose memory starts as garbage,
// give the "run" part of every record.
TEST(GoldenFigures, AnalysisFunctionsAloneMatchOnGarbageMemory) {
    const std::string expected = golden::ReadGolden();
    ASSERT_FALSE(expected.empty()) << "missing " << golden::GoldenPath();
    golden::ExpectSameLines(golden::RunParts(expected), golden::DescribeAll(DescribePlainAnalysis));
}

}  // namespace
}  // namespace tarvo::test
