// tarvo-cli analyse / export on a document of simulated runs.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "simulation/SyntheticRecord.h"
#include "tests/document/DocFixtures.h"
#include "tests/support/FakeForm.h"
#include "tests/support/ShellRun.h"
#include "tools/cli/Json.h"
#include "view/TarvoView.h"

namespace tarvo {
namespace {

using CliResult = test::ShellResult;

// The trailing redirection folds stderr into the captured text, so when a status check fails the
// assertion prints the reason the command gave. The arguments reach the shell unquoted, so spaces
// separate them.
CliResult Cli(const std::string& args) {
    return test::RunShell(test::TarvoCli() + " " + args + " 2>&1");
}

// A ride stored twice: once as recorded with coefficient 1, once with a
// record that claims coefficient 2 (and no counts per g, as a placeholder).
class CliAnalyse : public ::testing::Test {
protected:
    void SetUp() override {
        sim::RideScenario ride;
        ride.speed = 1.0;
        ride.distance = 6.0;
        ride.restBefore = 1.5;
        ride.restAfter = 5.0;
        auto doc = std::make_unique<CTarvoDoc>();
        // The returned sample count is kept because the tests compare it with the "z" count in the
        // JSON and with the number of rows in the exported table.
        m_samples = sim::StoreTrace(doc->m_workData, sim::MakeRide(ride), 1);
        doc->m_workData.m_fCoefZ = doc->m_workData.m_fCoefX = doc->m_workData.m_fCoefY = 1.0f;
        doc->AddRecord();
        // Nothing refills the samples between the two AddRecord calls, so both records come from
        // one trace and differ in the Z calibration alone; X and Y keep coefficient 1.
        doc->m_workData.m_fCoefZ = 2.0f;
        doc->m_workData.m_nFullScaleZ = 0;
        doc->AddRecord();
        doc->m_nRecordCount = 2;
        ASSERT_TRUE(doc->OnSaveDocument("r.lif").ok);

        // The figures of record 1 computed in this process, for comparison.
        m_doc = std::make_unique<CTarvoDoc>();
        // List index 0 is record 1 on the command line, where records count from 1.
        m_doc->m_workData.CopyFrom(*doc->m_recordList[0]);
        m_view = std::make_unique<CTarvoView>(*m_doc, m_form);
        // The kernels and scale factors are inputs of the analysis, so both are set before
        // AnalyseRecordAsRun; the coefficients of 1 match those stored in record 1.
        m_view->BuildKernels();
        m_view->SetScaleFactors(1, 1.0f, 1.0f, 1.0f, 9.81f, 4096, 4096, 4096);
        m_view->AnalyseRecordAsRun();
    }
    // Reads the number after the first "key": found at or beyond from. The 3 covers two quotes and
    // the colon: key z found at offset 10 has its value at 10 + 1 + 3 = 14. A missing key fails
    // the test and yields 0.
    static double Number(const std::string& json, const std::string& key, size_t from = 0) {
        const size_t at = json.find("\"" + key + "\":", from);
        EXPECT_NE(at, std::string::npos) << key;
        return at == std::string::npos ? 0 : std::strtod(json.c_str() + at + key.size() + 3, nullptr);
    }

    test::TempCwd m_cwd;
    int m_samples = 0;
    test::FakeForm m_form;
    std::unique_ptr<CTarvoDoc> m_doc;
    std::unique_ptr<CTarvoView> m_view;
};

TEST_F(CliAnalyse, FiguresMatchTheAnalysisOfAFinishedRunAndUseEachRecordsCalibration) {
    const CliResult one = Cli("analyse r.lif --record 1");
    ASSERT_EQ(one.status, 0) << one.out;
    EXPECT_EQ(one.out.rfind("{\"record\":1,\"mode\":1,\"figures\":{", 0), 0u) << one.out;
    const CTestData& w = m_doc->m_workData;
    for (int i = 0; i < CTestData::kFigureCount; ++i) {
        // The expected fragment comes from the program's own JsonWriter, so key and digits are
        // compared as text, without a tolerance.
        cli::JsonWriter expected;
        expected.Key(CTestData::kFigureNames[i]).Float(w.Figure(i));
        EXPECT_NE(one.out.find(expected.str()), std::string::npos) << expected.str() << " in " << one.out;
    }
    EXPECT_EQ(Number(one.out, "m_nDecEnd"), m_view->m_nDecEnd);
    EXPECT_EQ(Number(one.out, "z"), m_samples);

    const CliResult all = Cli("analyse r.lif");
    ASSERT_EQ(all.status, 0) << all.out;
    ASSERT_EQ(all.out.rfind("[{\"record\":1,", 0), 0u) << all.out;
    const size_t second = all.out.find("{\"record\":2,");
    // This offset is where the search in record 2 starts, so the test stops here if it was not
    // found.
    ASSERT_NE(second, std::string::npos) << all.out;
    // Record 2 claims twice the sensitivity: twice the speed.
    EXPECT_NEAR(Number(all.out, "m_fMaxSpeed", second) / Number(all.out, "m_fMaxSpeed"), 2.0, 0.02);
}

TEST_F(CliAnalyse, ABadRecordNumberIsRefused) {
    for (const char* args :
         {"analyse r.lif --record 3", "analyse r.lif --record 0", "analyse r.lif --record x",
          "export r.lif --record 3 --csv o.csv", "export r.lif --csv o.csv", "analyse missing.lif"}) {
        // The document holds two records, so 3 is past the end and 0 lies below the first. One
        // export row leaves out --record altogether.
        const CliResult r = Cli(args);
        EXPECT_NE(r.status, 0) << args;
        EXPECT_FALSE(r.out.empty()) << args;
    }
    // Checked after the loop, so it covers all the refused exports together.
    EXPECT_FALSE(std::filesystem::exists("o.csv"));
}

TEST_F(CliAnalyse, ExportAlignsTheFilteredCurvesWithTheRawTime) {
    const CliResult r = Cli("export r.lif --record 1 --csv o.csv");
    ASSERT_EQ(r.status, 0) << r.out;
    std::ifstream in("o.csv");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // One header plus one line per sample, which makes lines[n] the row of sample n.
    ASSERT_EQ(static_cast<int>(lines.size()), m_samples + 1);
    EXPECT_EQ(lines[0], "time_s,z,x,y,acc_z,speed,vib_z,vib_x,vib_y");
    // Columns count from 0: column 4 takes five reads and keeps the last, which is acc_z.
    auto field = [&](int row, int column) {
        std::stringstream s(lines[row]);
        std::string f;
        for (int c = 0; c <= column; ++c) std::getline(s, f, ',');
        return f;
    };
    // The first sample is stamped 0.00125 s, not 0.
    EXPECT_EQ(field(1, 0), "0.00125");
    EXPECT_EQ(std::strtod(field(1000, 1).c_str(), nullptr), m_doc->m_workData.m_dSampleZ[1000]);
    EXPECT_EQ(field(50, 4), "");  // the filters' first output belongs to sample 51
    // Filtered curves are shifted by 50 rows: index 1 lands in row 51, and index 3001 of vib_y in
    // row 3051. Parsing with strtof gives a float again, so equality can be exact.
    EXPECT_EQ(std::strtof(field(51, 4).c_str(), nullptr), m_view->m_fAccZ[1]);
    EXPECT_EQ(std::strtof(field(3051, 8).c_str(), nullptr), m_view->m_fVibY[3001]);
    // Speed has no such shift: row 3000 holds index 3000.
    EXPECT_EQ(std::strtof(field(3000, 5).c_str(), nullptr), m_view->m_fSpeed[3000]);
}

}  // namespace
}  // namespace tarvo
