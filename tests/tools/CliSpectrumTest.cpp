// tarvo-cli spectrum on stored sines: the JSON the command prints and the
// spans it refuses.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "analysis/standard/StandardAnalysis.h"
#include "analysis/standard/Weighting.h"
#include "tests/document/DocFixtures.h"
#include "tests/support/CompareFixtures.h"
#include "tests/support/ShellRun.h"

namespace tarvo {
namespace {

// Stores sines and a ride with known properties, runs tarvo-cli spectrum on them and checks the
// printed JSON, or the refusal. Spectrum keeps the two output streams apart, so results and error
// messages can be judged separately, and Number picks single figures out of the JSON text.
// Expected values come from the sines' own frequency and amplitude, from the analogue weighting
// curves, or from the standard analysis run directly on the same ride. Files are named relative to
// the fixture's working directory, including the one that catches standard error.
struct CliRun {
    int status;
    std::string out, err;
};

// Standard error goes through err.txt, which each call overwrites, so its text is copied into the
// result before returning.
CliRun Spectrum(const std::string& args) {
    const test::ShellResult run = test::RunShell(test::TarvoCli() + " spectrum " + args + " 2>err.txt");
    CliRun r{run.status, run.out, {}};
    std::ifstream err("err.txt");
    r.err.assign(std::istreambuf_iterator<char>(err), {});
    return r;
}

// Returns the number that follows the first match of pattern, which for the peaks list is the
// first peak. The pattern must have no capturing group of its own, since group 1 is taken as the
// number. With no match the result is -1e9, far from any expected value, so the comparison fails
// instead of throwing.
double Number(const std::string& json, const std::string& pattern) {
    std::smatch m;
    if (!std::regex_search(json, m, std::regex(pattern + "([-0-9.e]+)"))) return -1e9;
    return std::stod(m[1]);
}

class CliSpectrum : public ::testing::Test {
protected:
    void SetUp() override {
        // 8 s of a 23.4 Hz sine of 0.3 m/s^2 on X; a 9.1 Hz one of 0.05 on Z.
        const auto x = test::SineRecord('x', 23.4, 0.3, 6400);
        auto z = test::SineRecord('z', 9.1, 0.05, 6400);
        ASSERT_TRUE(test::SaveRecords("sines.lif", {x.get(), z.get()}));
    }
    test::TempCwd cwd;
};

TEST_F(CliSpectrum, PrintsTheSpanTheWindowAndTheLargestPeakFirst) {
    const CliRun r = Spectrum("sines.lif --record 1 --axis x --from 1 --to 6");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string& j = r.out;
    // rfind with position 0 tests for a prefix, so the order of the keys is fixed too. The span of
    // 5 s gives the resolution of 1 / 5 = 0.2 Hz.
    EXPECT_EQ(j.rfind("{\"axis\":\"x\",\"from_s\":1,\"to_s\":6,\"sample_rate_hz\":800,\"resolution_hz\":0.2,"
                      "\"window\":\"hann\",\"weighted\":false,\"peaks\":[{\"hz\":",
                      0),
              0u)
        << j;
    EXPECT_NEAR(Number(j, "\"peaks\":\\[\\{\"hz\":"), 23.4, 0.2);
    EXPECT_NEAR(Number(j, "\"peaks\":\\[\\{\"hz\":[-0-9.e]+,\"amplitude\":"), 0.3, 0.009);

    // The whole record by default; the other record's sine is on Z.
    const CliRun z = Spectrum("sines.lif --record 2 --axis z");
    ASSERT_EQ(z.status, 0) << z.err;
    EXPECT_NE(z.out.find("\"from_s\":0,\"to_s\":8,"), std::string::npos) << z.out;
    // Over 8 s the step is 0.125 Hz and 9.1 Hz lies at step 72.8, between two. A Hann spectrum
    // read 0.2 steps off its peak is about 2.5 % low, still inside the 3 % allowed for the
    // amplitude.
    EXPECT_NEAR(Number(z.out, "\"peaks\":\\[\\{\"hz\":"), 9.1, 0.125);
    EXPECT_NEAR(Number(z.out, "\"peaks\":\\[\\{\"hz\":[-0-9.e]+,\"amplitude\":"), 0.05, 0.0015);
}

// --weighted weighs z with Wk and x, y with Wd before the spectrum: a sine
// of amplitude A at f shows as A |W(f)|. At 10 Hz the two differ fivefold, so
// a swapped weighting cannot pass.
TEST_F(CliSpectrum, WeightedPeakIsTheAmplitudeTimesTheWeightingsGain) {
    struct Case {
        char axis;
        double hz;
        standard::Weighting w;
    } cases[] = {{'z', 10.0, standard::Weighting::Wk},
                 {'z', 1.0, standard::Weighting::Wk},
                 {'z', 40.0, standard::Weighting::Wk},
                 {'x', 10.0, standard::Weighting::Wd},
                 {'y', 1.5, standard::Weighting::Wd}};
    std::vector<std::unique_ptr<CTestData>> records;
    std::vector<const CTestData*> stored;
    for (const Case& c : cases) {
        // The records vector owns the data and stored holds plain pointers into it for
        // SaveRecords. Growing the vector moves the owners, not the records, so the pointers stay
        // valid.
        records.push_back(test::SineRecord(c.axis, c.hz, 0.3, 8000));
        stored.push_back(records.back().get());
    }
    ASSERT_TRUE(test::SaveRecords("weighted.lif", stored));
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(std::string(1, c.axis) + " " + std::to_string(c.hz));
        // Records are numbered from 1 in the order saved, hence k + 1. The span begins 3 s into
        // the 10 s record, away from its start, because the gain it is compared with is a
        // steady-state one.
        const CliRun r = Spectrum("weighted.lif --record " + std::to_string(k + 1) + " --axis " +
                                  std::string(1, c.axis) + " --weighted --from 3 --to 10");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("\"window\":\"hann\",\"weighted\":true,"), std::string::npos) << r.out;
        const double gain = standard::AnalogGain(standard::AnalogWeighting(c.w), c.hz);
        EXPECT_NEAR(Number(r.out, "\"peaks\":\\[\\{\"hz\":"), c.hz,
                    1.0 / 7.0);  // one resolution step of the 7 s span
        // The tolerance is 3 % of the expected amplitude, so it shrinks with the gain. The 1.5 Hz
        // case makes 10.5 cycles in 7 s, midway between two steps, where a plain Hann reading is
        // about 15 % low; the amplitude must therefore be better than the nearest step's value.
        EXPECT_NEAR(Number(r.out, "\"peaks\":\\[\\{\"hz\":[-0-9.e]+,\"amplitude\":"), 0.3 * gain,
                    0.03 * 0.3 * gain);
    }
}

// A ride with standard figures: by default the span is its [B1, B2].
TEST_F(CliSpectrum, DefaultSpanIsB1ToB2WhereTheStandardFiguresGiveThem) {
    const auto ride = test::RideRecord(12.0, +1);
    ASSERT_TRUE(test::SaveRecords("ride.lif", {ride.get()}));
    const standard::StandardResult s = standard::AnalyseStandard(*ride);
    // Without valid boundaries there would be no B1 and B2 to compare the default span with.
    ASSERT_TRUE(s.ride.boundariesValid);
    // Weighting changes the amplitudes, not the span, so both forms must give the same default.
    for (const char* weighted : {"", " --weighted"}) {
        const CliRun r = Spectrum(std::string("ride.lif --record 1 --axis x") + weighted);
        ASSERT_EQ(r.status, 0) << r.err;
        // Compared as floats, which allows for the digits lost when the figure is printed as text.
        EXPECT_FLOAT_EQ(static_cast<float>(Number(r.out, "\"from_s\":")),
                        static_cast<float>(s.ride.boundaries[1]));
        EXPECT_FLOAT_EQ(static_cast<float>(Number(r.out, "\"to_s\":")),
                        static_cast<float>(s.ride.boundaries[2]));
    }
    // --from alone: from there to the end of the record.
    const CliRun r = Spectrum("ride.lif --record 1 --axis x --from 1");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NEAR(Number(r.out, "\"from_s\":"), 1.0, 1e-6);
    // Element 0 of m_dSampleX is used as the number of samples; divided by 800 samples/s it gives
    // the record's length in seconds.
    EXPECT_NEAR(Number(r.out, "\"to_s\":"), (ride->m_dSampleX[0]) / 800.0, 1e-4);
}

TEST_F(CliSpectrum, BadRequestsAreRefusedWithTheReason) {
    // A wrong command line exits 2, a request the document cannot answer 1.
    struct Case {
        // An empty span, --from 3 --to 3, counts as a request the document cannot answer, so it
        // exits 1. Numbers are read strictly: +1 is no record number and 1s is no time.
        const char* args;
        int status;
        const char* says;
    } cases[] = {
        {"sines.lif --record 1 --axis x --from 3 --to 3", 1, "the span is empty"},
        {"sines.lif --record 1 --axis x --from 2 --to 30", 1,
         "too short for the span: it lasts 8 s, the span ends at 30 s"},
        {"sines.lif --record 3 --axis x", 1, "no record 3 in sines.lif (it holds 2)"},
        {"sines.lif --record 1 --axis w", 2, "--axis is z, x or y"},
        {"sines.lif --record 1 --axis x --weighted --from 5 --to 5", 1, "the span is empty"},
        {"missing.lif --record 1 --axis x", 1, "missing.lif: "},
        {"sines.lif --axis x", 2, "usage: tarvo-cli spectrum"},
        {"sines.lif --record 1 --axis x --window hann", 2, "unknown option --window"},
        {"sines.lif --record 1 --axis x --axis y", 2, "--axis is given more than once"},
        {"sines.lif --record +1 --axis x", 2, "--record needs a record number"},
        {"sines.lif --record 1 --axis x --from", 2, "--from needs a value"},
        {"sines.lif --record 1 --axis x --from 1s", 2, "--from and --to take seconds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const CliRun r = Spectrum(c.args);
        EXPECT_EQ(r.status, c.status);
        // A refused request leaves standard output empty, so a program reading the JSON never gets
        // part of a result.
        EXPECT_TRUE(r.out.empty()) << r.out;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace tarvo
