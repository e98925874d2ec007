// The curves of stored runs for the comparison: position against travel,
// runs lined up at the start of motion, and the runs that cannot be shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "analysis/spectrum/Spectrum.h"
#include "tests/document/DocFixtures.h"
#include "tests/support/CompareFixtures.h"
#include "view/compare/RunCurves.h"

namespace tarvo {
namespace {

using test::RideRecord;

TEST(RunCurves, PositionOfAJerkLimitedTripSpansItsTravel) {
    for (int direction : {+1, -1}) {
        SCOPED_TRACE(direction > 0 ? "up" : "down");
        // The first argument is the travel in metres; the tolerance of 0.12 below is one percent
        // of it.
        const auto record = RideRecord(12.0, direction);
        const CurveResult r = ComputeRunCurves(*record);
        ASSERT_TRUE(r.ok) << r.message;
        const RunCurves& c = r.curves;
        EXPECT_EQ(c.direction, direction);
        // Taken at the motion start rather than at index 0, because the curves also cover the wait
        // before the trip.
        const double start = c.position[c.motionStart];
        const double end = c.position.back();
        // Up: from the bottom (0) to the travel; down: from the travel to 0.
        EXPECT_NEAR(direction > 0 ? end : start, 12.0, 0.12);
        EXPECT_NEAR(direction > 0 ? start : end, 0.0, 0.12);
        // The motion starts where the trace says (the curves begin half a
        // filter length into the record).
        EXPECT_NEAR(c.time[c.motionStart], 1.5, 0.03);
        EXPECT_GT(c.time[c.motionEnd - 1], c.time[c.motionStart] + 10.0);
        // A curve shares its index with the time axis, so the sizes must match before samples can
        // be paired.
        ASSERT_EQ(c.vibZ.size(), c.time.size());
        EXPECT_EQ(c.jerk.size(), c.time.size());
    }
}

TEST(RunCurves, JerkOfAJerkLimitedTripReachesItsJerk) {
    const auto record = RideRecord(12.0, +1);
    const CurveResult r = ComputeRunCurves(*record);
    ASSERT_TRUE(r.ok);
    // The signed maximum, not the largest magnitude. The expected value is read from a default
    // scenario, so it follows when that default changes.
    const double peak = *std::max_element(r.curves.jerk.begin(), r.curves.jerk.end());
    EXPECT_NEAR(peak, sim::RideScenario{}.jerk, 0.1);
}

// The same trip recorded after a longer wait: lined up at their motion
// starts, the curves lie on each other sample for sample.
TEST(RunCurves, RunsAlignedAtMotionStartOverlaySampleForSample) {
    const auto a = RideRecord(8.0, +1, 1.5);
    auto b = std::make_unique<CTestData>();
    b->CopyFrom(*a);
    // The records run at 800 samples per second, 0.00125 s apart, so 800 samples make the one
    // second.
    const int lead = 800;  // one more second standing still, exactly at rest
    // Element 0 of a channel holds its sample count and the samples sit at 1 to n. That is why the
    // loops below start at 1.
    const int n = static_cast<int>(a->m_dSampleZ[0]);
    for (SampleArray* ch : {&b->m_dSampleZ, &b->m_dSampleX, &b->m_dSampleY}) {
        SampleArray& to = *ch;
        const SampleArray& from = ch == &b->m_dSampleZ   ? a->m_dSampleZ
                                  : ch == &b->m_dSampleX ? a->m_dSampleX
                                                         : a->m_dSampleY;
        for (int i = 1; i <= lead; ++i) to[i] = 0.0;
        // Reads from the untouched record a. Shifting b upwards in place would overwrite samples
        // before they were copied: writing index 801 destroys the source of index 1601.
        for (int i = 1; i <= n; ++i) to[i + lead] = from[i];
        // The count has to grow with the shift, or the last 800 samples of the trip would be cut
        // off.
        to[0] = n + lead;
    }
    const CurveResult ra = ComputeRunCurves(*a), rb = ComputeRunCurves(*b);
    ASSERT_TRUE(ra.ok && rb.ok);
    const RunCurves &ca = ra.curves, &cb = rb.curves;
    EXPECT_EQ(cb.motionStart - ca.motionStart, lead);
    int compared = 0;
    // Starts 600 samples, or 0.75 s, before the motion, so the standstill is compared too. This
    // needs at least 600 curve samples ahead of the start; the 1.5 s wait gives 1200, less the
    // half filter length.
    for (int k = -600; ca.motionStart + k < ca.size(); ++k) {
        const int i = ca.motionStart + k, j = cb.motionStart + k;
        ASSERT_LT(j, cb.size());
        ASSERT_NEAR(ca.acc[i], cb.acc[j], 1e-6) << k;
        ASSERT_NEAR(ca.speed[i], cb.speed[j], 1e-3) << k;
        ASSERT_NEAR(ca.vibZ[i], cb.vibZ[j], 1e-6) << k;
        ASSERT_NEAR(ca.vibX[i], cb.vibX[j], 1e-6) << k;
        // Absolute times differ by the added second, so each is taken relative to its own motion
        // start.
        ASSERT_NEAR(cb.time[j] - cb.time[cb.motionStart], ca.time[i] - ca.time[ca.motionStart], 1e-9);
        ++compared;
    }
    // Guards against a loop that passes because it compared next to nothing; 8000 samples are 10
    // s.
    EXPECT_GT(compared, 8000);
}

TEST(RunCurves, RecordsThatCannotBeComparedSaySo) {
    auto metering = RideRecord(6.0, +1);
    metering->m_nTestMode = 5;
    CurveResult r = ComputeRunCurves(*metering);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("metering"), std::string::npos) << r.message;

    auto tiny = RideRecord(6.0, +1);
    // Shrinks the counts to 60 samples, 0.075 s, on all three channels; the data behind them stays
    // in place.
    tiny->m_dSampleZ[0] = tiny->m_dSampleX[0] = tiny->m_dSampleY[0] = 60;
    r = ComputeRunCurves(*tiny);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("too short"), std::string::npos) << r.message;
}

TEST(RunCurves, SpanOfRecord) {
    struct Case {
        double from, to;
        bool ok;
        const char* says;
        int first, last;
    } cases[] = {
        {0.0, 10.0, true, "", 0, 8000},
        {2.5, 3.5, true, "", 2000, 2800},
        {3.0, 3.0, false, "empty", 0, 0},
        {4.0, 3.0, false, "empty", 0, 0},
        {5.0, 12.0, false, "too short for the span: it lasts 10 s, the span ends at 12 s", 0, 0},
        {-1.0, 2.0, false, "before the record", 0, 0},
        {1.0, 1.01, false, "too few samples", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " .. " + std::to_string(c.to));
        // 8000 samples of 0.00125 s last 10 s. An index is the time divided by the step: 2.5 s
        // gives 2000 and 3.5 s gives 2800. The full record ends at 8000, so last is one past the
        // final sample counted from 0. The span from 1.0 to 1.01 s holds 8 samples, which is too
        // few.
        const SampleSpan s = SpanOfRecord(8000, 0.00125, c.from, c.to);
        EXPECT_EQ(s.ok, c.ok);
        // Searching for an empty string succeeds at once, so the good rows pass here whatever
        // their message.
        EXPECT_NE(s.message.find(c.says), std::string::npos) << s.message;
        if (c.ok) {
            EXPECT_EQ(s.first, c.first);
            EXPECT_EQ(s.last, c.last);
        }
    }
}

TEST(RunCurves, SineOnOneAxisOfARecordGivesItsPeak) {
    for (char axis : {'z', 'x', 'y'}) {
        SCOPED_TRACE(axis);
        const auto record = test::SineRecord(axis, 17.3, 0.4, 6400);
        Axis a;
        ASSERT_TRUE(ParseAxis(std::string(1, axis), a));
        const std::vector<double> samples = AxisAcceleration(*record, a);
        // 6400 values, not 6401: the leading count element must not reach the spectrum as a
        // sample.
        ASSERT_EQ(samples.size(), 6400u);
        const Spectrum s = AmplitudeSpectrum(samples.data(), samples.size(), 800.0);
        ASSERT_FALSE(s.peaks.empty());
        EXPECT_NEAR(s.peaks[0].hz, 17.3, s.resolutionHz);
        // The tolerance is three percent of the amplitude 0.4.
        EXPECT_NEAR(s.peaks[0].amplitude, 0.4, 0.012);
    }
}

// Record numbers start at 1, so 0 is refused, as are an empty list item and an empty file name. A
// name without a list leaves the records empty, which LoadRuns takes as all records of the file.
TEST(RunCurves, ParseRunChoice) {
    struct Case {
        const char* text;
        bool ok;
        const char* file;
        std::vector<int> records;
    } cases[] = {
        {"a.lif", true, "a.lif", {}},
        {"a.lif:3", true, "a.lif", {3}},
        {"dir/a b.lif:1,2,7", true, "dir/a b.lif", {1, 2, 7}},
        {"c:/x.lif", true, "c:/x.lif", {}},  // a colon that starts no record list
        {"a.lif:1,,2", false, "", {}},
        {"a.lif:0", false, "", {}},
        {":2", false, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RunChoice choice;
        std::string error;
        EXPECT_EQ(ParseRunChoice(c.text, choice, error), c.ok) << error;
        if (c.ok) {
            EXPECT_EQ(choice.file, c.file);
            EXPECT_EQ(choice.records, c.records);
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
}

class LoadRunsTest : public ::testing::Test {
protected:
    // Writes a file with two good rides, one whose second record is metering, and one that is no
    // document. The temporary stream closes at the end of its statement, so broken.lif is complete
    // before a test loads it.
    void SetUp() override {
        up = RideRecord(6.0, +1, 1.5, 1);
        down = RideRecord(6.0, -1, 2.0, 2);
        metering = RideRecord(6.0, +1, 1.5, 3);
        metering->m_nTestMode = 5;
        ASSERT_TRUE(test::SaveRecords("two.lif", {up.get(), down.get()}));
        ASSERT_TRUE(test::SaveRecords("mixed.lif", {up.get(), metering.get()}));
        std::ofstream("broken.lif") << "not a document";
    }
    // Built with the fixture, before SetUp runs, so it is in place when the relative file names
    // are written.
    test::TempCwd cwd;
    std::unique_ptr<CTestData> up, down, metering;
};

TEST_F(LoadRunsTest, RunsOfSeveralFilesWithLabels) {
    const RunSet set = LoadRuns({{"two.lif", {}}, {"mixed.lif", {1}}});
    EXPECT_TRUE(set.refused.empty());
    EXPECT_TRUE(set.problems.empty());
    ASSERT_EQ(set.runs.size(), 3u);
    EXPECT_EQ(set.runs[0].label.file, "two.lif");
    EXPECT_EQ(set.runs[0].label.record, 1);
    EXPECT_EQ(set.runs[0].label.direction, "上行");
    EXPECT_EQ(set.runs[1].label.direction, "下行");
    EXPECT_EQ(set.runs[1].label.date, "2024-05-02");
    EXPECT_EQ(set.runs[2].label.file, "mixed.lif");
    EXPECT_EQ(set.runs[2].label.mode, "运行测量");
}

TEST_F(LoadRunsTest, BadFilesAndRecordsAreReportedAndTheRestShown) {
    // Failures of single files or records go to problems and the remaining runs still load;
    // refused stays empty because it turns down the whole request.
    const RunSet set =
        LoadRuns({{"broken.lif", {}}, {"two.lif", {2, 5}}, {"missing.lif", {1}}, {"mixed.lif", {}}});
    EXPECT_TRUE(set.refused.empty());
    ASSERT_EQ(set.runs.size(), 2u);  // two.lif 2 and mixed.lif 1
    EXPECT_EQ(set.runs[0].label.record, 2);
    EXPECT_EQ(set.runs[1].label.file, "mixed.lif");
    // Not in the order of the request: missing.lif was asked for after two.lif, yet files that
    // cannot be loaded come before faulty records.
    ASSERT_EQ(set.problems.size(), 4u);
    EXPECT_EQ(set.problems[0].rfind("broken.lif: ", 0), 0u) << set.problems[0];
    EXPECT_EQ(set.problems[1].rfind("missing.lif: ", 0), 0u) << set.problems[1];
    EXPECT_NE(set.problems[2].find("two.lif record 5: no such record"), std::string::npos) << set.problems[2];
    EXPECT_NE(set.problems[3].find("mixed.lif record 2: a metering record"), std::string::npos)
        << set.problems[3];
}

TEST_F(LoadRunsTest, MoreThanEightRunsAreRefusedWithTheLimit) {
    // Repeated records count each time, so this asks for 4 + 5 = 9 runs. Going over the limit
    // yields no runs at all rather than the first eight.
    const RunSet set = LoadRuns({{"two.lif", {1, 2, 1, 2}}, {"mixed.lif", {1, 1, 1, 1, 1}}});
    EXPECT_TRUE(set.runs.empty());
    EXPECT_EQ(set.refused, "at most 8 runs can be compared at once; 9 were asked for");
    // Eight are fine.
    EXPECT_EQ(LoadRuns({{"two.lif", {1, 2, 1, 2}}, {"mixed.lif", {1, 1, 1, 1}}}).runs.size(), 8u);
}

}  // namespace
}  // namespace tarvo
