// tarvo-cli record in real time against tarvo-collector-sim on a pty: a
// 1.75 m/s ride, every frame of the run's stream accounted for, the maximum
// speed within 1 % of the scenario's truth, and the file holding exactly the
// frames the collector sent.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "acquisition/FrameParser.h"
#include "document/TarvoDoc.h"
#include "simulation/CollectorSim.h"
#include "tests/support/ShellRun.h"
#include "tests/support/SimProcess.h"

namespace tarvo::test {
namespace {

ShellResult Cli(const std::string& args) {
    return RunShell(TarvoCli() + " " + args);
}

// A number from the record command's JSON output.
double JsonNumber(const std::string& json, const std::string& key) {
    std::smatch m;
    if (!std::regex_search(json, m, std::regex("\"" + key + "\":(-?[0-9.eE+-]+)"))) {
        ADD_FAILURE() << key << " missing in " << json;
        return 0;
    }
    return std::stod(m[1]);
}

std::vector<double> JsonNumbers(const std::string& json, const std::string& key) {
    std::smatch m;
    std::vector<double> out;
    if (!std::regex_search(json, m, std::regex("\"" + key + "\":\\[([^\\]]*)\\]"))) return out;
    std::string list = m[1];
    std::size_t pos = 0;
    while (pos < list.size()) {
        std::size_t comma = list.find(',', pos);
        if (comma == std::string::npos) comma = list.size();
        out.push_back(std::stod(list.substr(pos, comma - pos)));
        pos = comma + 1;
    }
    return out;
}

TEST(CliRecord, RideOnThePtyIsRecordedFrameForFrame) {
    sim::SimConfig config;
    config.scenario = sim::ScenarioKind::Ride;
    config.ride.speed = 1.75;
    config.ride.distance = 8.0;
    SimProcess collector({"--scenario", "ride", "--speed", "1.75", "--distance", "8"});
    ASSERT_TRUE(collector.Ready());
    ScopedEnv ports("TARVO_PORT_DIR", collector.Dir());
    ScopedTempCwd cwd;

    const ShellResult run = Cli("record --port 1 --mode ride --out ride.lif --max-seconds 60");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("\"end\":\"finished\""), std::string::npos) << run.out;

    // The maximum speed against the motion's truth.
    const double truth = sim::MakeRide(config.ride).truth.maxSpeed;
    EXPECT_NEAR(JsonNumber(run.out, "m_fMaxSpeed"), truth, truth * 0.01);

    // Frames of the run's stream (the second: the preparation streamed first).
    ASSERT_TRUE(collector.WaitLogged("FRAMES", 2));
    const std::int64_t sent = std::stoll(collector.Logged("FRAMES").at(1));
    const std::int64_t taken = static_cast<std::int64_t>(JsonNumber(run.out, "frames_taken"));
    const std::int64_t dropped = static_cast<std::int64_t>(JsonNumber(run.out, "samples_dropped"));
    const int leftBytes =
        static_cast<int>(JsonNumber(run.out, "unparsed_bytes") + JsonNumber(run.out, "bytes_left_queued"));
    EXPECT_EQ(leftBytes % sim::FormatFrame({}).size(), 0u);
    const std::int64_t left = leftBytes / 14;
    // Frames the simulator sent between the run's last count of the queue and
    // its reading of "H\r" are lost with the closed port. On an idle machine
    // that is a frame or two; a busy one can delay the simulator by tens of
    // milliseconds, so allow 50 ms of frames. Losing any earlier frame would
    // show in the in-order comparison below.
    EXPECT_GE(sent - (taken + left), 0);
    EXPECT_LE(sent - (taken + left), 40) << "sent " << sent << " taken " << taken << " left " << left;

    // The stored samples are the frames the collector sent, in order: the
    // same stream made again by the simulator's twin.
    CTarvoDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument("ride.lif").ok);
    ASSERT_EQ(doc.m_nRecordCount, 1);
    const CTestData& r = *doc.GetRecord(0);
    const int kept = static_cast<int>(r.m_dSampleZ[0]);
    EXPECT_EQ(kept, taken - dropped);
    EXPECT_EQ(r.m_dSampleX[0], kept);
    const std::vector<double> zero = JsonNumbers(run.out, "zero_levels");
    ASSERT_EQ(zero.size(), 3u);

    sim::CollectorSim twin(config);
    twin.Receive("S\r");
    std::string text = twin.FramesUntil(dropped + kept + 2);
    FrameFields f;
    for (std::int64_t k = 0; k < dropped; ++k) ParseFrame(text, f);
    const double driftOffset = [&] {
        std::string first = text;
        ParseFrame(first, f);
        return (f.zValue - zero[0]) - r.m_dSampleZ[1];
    }();
    for (int d = 1; d <= kept; ++d) {
        ASSERT_TRUE(ParseFrame(text, f));
        ASSERT_TRUE(f.AllValid());
        ASSERT_EQ(r.m_dSampleX[d], f.xValue - zero[1]) << d;
        ASSERT_EQ(r.m_dSampleY[d], f.yValue - zero[2]) << d;
        // Z holds the frames less the drift correction, one constant for all.
        ASSERT_EQ((f.zValue - zero[0]) - r.m_dSampleZ[d], driftOffset) << d;
    }
    EXPECT_EQ(r.m_nTestMode, 1);
}

TEST(CliRecord, ExistingDocumentGetsTheRunAppendedAndUnreadableOneIsLeftAlone) {
    SimProcess collector({"--scenario", "rest"});
    ASSERT_TRUE(collector.Ready());
    ScopedEnv ports("TARVO_PORT_DIR", collector.Dir());
    ScopedTempCwd cwd;

    // Two metering runs cut short: the second is appended to the first.
    for (int i = 1; i <= 2; ++i) {
        const ShellResult run = Cli("record --port 1 --mode metering --out m.lif --max-seconds 1.5");
        ASSERT_EQ(run.status, 0) << run.out;
        EXPECT_NE(run.out.find("\"record\":" + std::to_string(i)), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("\"end\":\"cancelled\""), std::string::npos) << run.out;
    }
    CTarvoDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument("m.lif").ok);
    EXPECT_EQ(doc.m_nRecordCount, 2);
    EXPECT_EQ(doc.m_recordList.size(), 2u);
    EXPECT_EQ(doc.GetRecord(1)->m_nTestMode, 5);
    EXPECT_GT(doc.GetRecord(1)->m_dSampleZ[0], 400);

    cwd.WriteFile("bad.lif", "not a document");
    const ShellResult bad = Cli("record --port 1 --mode ride --out bad.lif --max-seconds 1 2>&1");
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(cwd.ReadFile("bad.lif"), "not a document");
}

TEST(CliRecord, NoCollectorRecordsNothing) {
    ScopedTempCwd cwd;
    ScopedEnv ports("TARVO_PORT_DIR", cwd.Dir());  // no COMn links at all
    const ShellResult run = Cli("record --port 3 --mode fall --out f.lif 2>&1");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("抱歉,连接失败"), std::string::npos) << run.out;
    EXPECT_FALSE(std::filesystem::exists(cwd.Dir() + "/f.lif"));
}

// A document whose stored count disagrees with its list: the run goes after
// the records the list holds and the saved count fits the list.
TEST(CliRecord, RecordingIntoAFileWithAHostileCountAppendsAfterTheList) {
    SimProcess collector({"--scenario", "sine"});
    ASSERT_TRUE(collector.Ready());
    ScopedEnv ports("TARVO_PORT_DIR", collector.Dir());
    ScopedTempCwd cwd;
    for (const int stored : {2147483647, -1, 0}) {
        CTarvoDoc made;
        ASSERT_TRUE(made.OnNewDocument());
        made.m_recordList[0]->m_strTestMass = "first";
        made.m_workData.m_strTestMass = "second";
        ASSERT_TRUE(made.AddRecord());
        made.m_nRecordCount = stored;
        ASSERT_TRUE(made.OnSaveDocument("h.lif").ok);

        const ShellResult run = Cli("record --port 1 --mode metering --out h.lif --max-seconds 1.5 2>&1");
        ASSERT_EQ(run.status, 0) << run.out;
        EXPECT_NE(run.out.find("\"record\":3"), std::string::npos) << stored << run.out;
        CTarvoDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument("h.lif").ok);
        EXPECT_TRUE(doc.m_strRecordCountNote.empty()) << stored;
        EXPECT_EQ(doc.m_nRecordCount, 3) << stored;
        ASSERT_EQ(doc.m_recordList.size(), 3u);
        EXPECT_EQ(doc.GetRecord(0)->m_strTestMass, "first");
        EXPECT_EQ(doc.GetRecord(1)->m_strTestMass, "second");
        EXPECT_EQ(doc.GetRecord(2)->m_nTestMode, 5);
    }
}

// A closed terminal ends a run as Ctrl+C and SIGTERM do: the run is stored.
TEST(CliRecord, HangUpStoresTheRunLikeAnInterrupt) {
    SimProcess collector({"--scenario", "sine"});
    ASSERT_TRUE(collector.Ready());
    ScopedTempCwd cwd;
    const std::string exe = std::string(TARVO_BINARY_DIR) + "/tools/tarvo-cli";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::setenv("TARVO_PORT_DIR", collector.Dir().c_str(), 1);
        std::freopen("/dev/null", "w", stdout);
        ::execl(exe.c_str(), exe.c_str(), "record", "--port", "1", "--mode", "metering", "--out", "hup.lif",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::sleep(3);  // the preparation and a second of metering
    ::kill(child, SIGHUP);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    CTarvoDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(cwd.Dir() + "/hup.lif").ok);
    EXPECT_EQ(doc.m_nRecordCount, 1);
}

}  // namespace
}  // namespace tarvo::test
