// Which runs satisfy which test of an inspection's plan, and the plan's
// progress as the inspection goes on.
#include <gtest/gtest.h>

#include "platform/Messages.h"
#include "register/TestPlan.h"

namespace tarvo::test {
namespace {

// A null argument leaves that field as a new RunSummary has it, so a case can describe a run
// without a purpose or without a verdict.
reg::RunSummary MakeRun(const char* purpose, const char* result) {
    reg::RunSummary r;
    if (purpose) r.purpose = purpose;
    if (result) r.result = result;
    return r;
}

TEST(TestPlan, RunsCountForTheItemsOfTheirPurpose) {
    const struct {
        const char* purpose;
        std::vector<std::string> items;
    } cases[] = {
        {"ride_up", {"ride_up", "ride"}},
        {"ride_down", {"ride_down", "ride"}},
        {"ride", {"ride"}},  // a ride of unknown direction settles neither direction
        {"safety_gear", {"safety_gear"}},
        {"buffer", {"buffer"}},
        {"ucmp", {"ucmp"}},
        {nullptr, {}},
        {"brake", {}},
    };
    for (const auto& c : cases) {
        // Every plan item is asked about, so a run that counts for too much fails like one that
        // counts for too little. The items are found in the order of PlanItems() and the
        // comparison minds order: "ride_up" has to stand before "ride" in the expected list.
        std::vector<std::string> found;
        for (const std::string& item : reg::PlanItems())
            if (reg::Satisfies(MakeRun(c.purpose, "pass"), item)) found.push_back(item);
        EXPECT_EQ(found, c.items) << (c.purpose ? c.purpose : "(none)");
    }
}

TEST(TestPlan, TheLastRunOfATestDecidesItAndUntestedItemsArePending) {
    reg::Inspection i;
    // A run's position here is the index expected in a line's runs: "machine_brake" failed at 2
    // and passed at 3, so its line holds {2, 3}. The "ride" at 5 turns up in no line, because the
    // plan asks for each direction and this run settles neither.
    i.runs = {MakeRun("ride_up", "pass"),       MakeRun("safety_gear", "fail"),
              MakeRun("machine_brake", "fail"), MakeRun("machine_brake", "pass"),
              MakeRun("buffer", nullptr),       MakeRun("ride", "pass"),
              MakeRun("ucmp", "not applicable")};
    const std::vector<reg::PlanLine> lines = reg::PlanProgress(reg::DefaultPlan("periodic"), i);
    const struct {
        const char* item;
        reg::PlanStatus status;
        std::vector<std::size_t> runs;
    } expected[] = {
        {"ride_up", reg::PlanStatus::Done, {0}},
        {"ride_down", reg::PlanStatus::Pending, {}},
        {"safety_gear", reg::PlanStatus::Failed, {1}},
        {"machine_brake", reg::PlanStatus::Done, {2, 3}},  // tested again after a failure
        {"buffer", reg::PlanStatus::Done, {4}},            // recorded, no verdict yet
        {"ucmp", reg::PlanStatus::Done, {6}},
    };
    // Stops the test on a mismatch, since the loop uses the same k for both lists and would read
    // past the end of the shorter one.
    ASSERT_EQ(lines.size(), std::size(expected));
    for (std::size_t k = 0; k < lines.size(); ++k) {
        EXPECT_EQ(lines[k].item, expected[k].item);
        EXPECT_EQ(lines[k].status, expected[k].status) << lines[k].item;
        EXPECT_EQ(lines[k].runs, expected[k].runs) << lines[k].item;
    }
    // Passed, then failed on the test done again: failed.
    i.runs.push_back(MakeRun("ride_up", "fail"));
    // The new run has index 7 and overrules the pass at index 0, though the runs of other tests
    // lie between them.
    EXPECT_EQ(reg::PlanProgress({"ride_up"}, i)[0].status, reg::PlanStatus::Failed);
}

TEST(TestPlan, PlansAreReadBackAsWrittenAndBadOnesChangeNothing) {
    std::vector<std::string> plan = reg::DefaultPlan("periodic");
    std::string error;
    std::vector<std::string> read;
    ASSERT_TRUE(reg::ParsePlan(reg::PlanText(plan), read, error)) << error;
    EXPECT_EQ(read, plan);
    // Commas, blanks and line breaks all separate items, also mixed, leading or trailing. The
    // vector still holds the default plan here, so the check also shows that a successful parse
    // replaces the old content and doesn't append to it.
    ASSERT_TRUE(reg::ParsePlan("  ride_up,buffer\n ucmp ,", read, error)) << error;
    EXPECT_EQ(read, (std::vector<std::string>{"ride_up", "buffer", "ucmp"}));
    ASSERT_TRUE(reg::ParsePlan("", read, error));
    EXPECT_TRUE(read.empty());

    // Filled again so that the comparison after the refusals can tell whether one of them touched
    // it. "ride_up, brakes" begins with a good item, so a parser that stored items as it went
    // would be caught.
    read = plan;
    EXPECT_FALSE(reg::ParsePlan("ride_up, brakes", read, error));
    EXPECT_NE(error.find("brakes"), std::string::npos);
    // In the shown language, the word as written.
    SetShownLanguage(Language::English);
    EXPECT_FALSE(reg::ParsePlan("buffer buffer", read, error));
    EXPECT_EQ(error, "\"buffer\" is in the plan twice");
    SetShownLanguage(Language::Chinese);
    EXPECT_FALSE(reg::ParsePlan("ride_up, brakes", read, error));
    EXPECT_EQ(error, "“brakes” 不是试验计划中的试验");
    EXPECT_FALSE(reg::ParsePlan("buffer buffer", read, error));
    EXPECT_EQ(error, "“buffer” 在试验计划中出现两次");
    EXPECT_EQ(read, plan);
    EXPECT_TRUE(reg::DefaultPlan("other").empty());
}

}  // namespace
}  // namespace tarvo::test
