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
#include <fstream>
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

// The port given is the one recorded from: a collector answering on another
// port (perhaps another lift's) is not used, and nothing is recorded. A
// collector that answers but sends nothing usable ends the command after the
// preparation's message, without an empty run waiting for its time limit.
// Both are a device that does not serve (exit 3); no file is made.
TEST(CliRecord, NoUsableCollectorOnThePortGivenRecordsNothing) {
    struct Case {
        const char* what;
        std::vector<std::string> sim;
        const char* args;
        const char* said;
    };
    const std::vector<Case> cases = {
        {"collector on COM1 only", {"--scenario", "rest"}, "--port 2 --mode metering", "COM2"},
        {"every frame damaged",
         {"--scenario", "rest", "--damage-every", "1"},
         "--port 1 --mode ride",
         "初始化采集器失败"},
        {"no frames at all",
         {"--scenario", "rest", "--stall-at", "0", "--stall-for", "600"},
         "--port 1 --mode fall",
         "初始化采集器失败"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimProcess collector(c.sim);
        ASSERT_TRUE(collector.Ready());
        ScopedEnv ports("TARVO_PORT_DIR", collector.Dir());
        ScopedTempCwd cwd;
        const ShellResult run = Cli(std::string("record ") + c.args + " --out p.lif 2>&1");
        EXPECT_EQ(run.status, 3) << run.out;
        EXPECT_NE(run.out.find(c.said), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("nothing was recorded"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("recorded from COM1"), std::string::npos) << run.out;
        EXPECT_FALSE(std::filesystem::exists(cwd.Dir() + "/p.lif"));
    }
}

TEST(CliRecord, NoCollectorRecordsNothing) {
    ScopedTempCwd cwd;
    ScopedEnv ports("TARVO_PORT_DIR", cwd.Dir());  // no COMn links at all
    const ShellResult run = Cli("record --port 3 --mode fall --out f.lif 2>&1");
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.out.find("抱歉,连接失败"), std::string::npos) << run.out;
    EXPECT_FALSE(std::filesystem::exists(cwd.Dir() + "/f.lif"));
}

// The record's texts come from the options, in GBK as the record keeps
// them; one not given is the document's own. A text GBK cannot hold is
// refused before anything is recorded.
TEST(CliRecord, TheRecordTakesItsTextsFromTheOptions) {
    SimProcess collector({"--scenario", "sine"});
    ASSERT_TRUE(collector.Ready());
    ScopedEnv ports("TARVO_PORT_DIR", collector.Dir());
    ScopedTempCwd cwd;
    CTarvoDoc made;
    ASSERT_TRUE(made.OnNewDocument());
    // The record a document opens with is its working record.
    made.m_recordList[0]->m_strTestDate = "2020-01-01";
    ASSERT_TRUE(made.OnSaveDocument("t.lif").ok);
    CTarvoDoc before;
    ASSERT_TRUE(before.OnOpenDocument("t.lif").ok);
    const int count = before.m_nRecordCount;

    const ShellResult refused =
        Cli("record --port 1 --mode metering --out t.lif --max-seconds 1 --load '\xf0\x9f\x98\x80' 2>&1");
    EXPECT_EQ(refused.status, 2) << refused.out;
    EXPECT_NE(refused.out.find("--load"), std::string::npos) << refused.out;

    const ShellResult run =
        Cli("record --port 1 --mode metering --out t.lif --max-seconds 1.5 --load '1000 kg' --start-floor 1 "
            "--target-floor '十' 2>&1");
    ASSERT_EQ(run.status, 0) << run.out;
    CTarvoDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument("t.lif").ok);
    ASSERT_EQ(doc.m_nRecordCount, count + 1) << "the refused command recorded nothing";
    const CTestData& r = *doc.GetRecord(count);
    EXPECT_EQ(r.m_strTestMass, "1000 kg");
    EXPECT_EQ(r.m_strStartFloor, "1");
    EXPECT_EQ(r.m_strTargetFloor, "\xca\xae");
    EXPECT_EQ(r.m_strTestDate, "2020-01-01");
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

// Starts tarvo-cli record (metering, no time limit) into out in the
// background, its stderr into err; HOME as given.
pid_t StartRecording(const std::string& collectorDir, const std::string& out, const std::string& err,
                     const std::string& home = "") {
    const std::string exe = std::string(TARVO_BINARY_DIR) + "/tools/tarvo-cli";
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("TARVO_PORT_DIR", collectorDir.c_str(), 1);
        if (!home.empty()) ::setenv("HOME", home.c_str(), 1);
        std::freopen("/dev/null", "w", stdout);
        std::freopen(err.c_str(), "w", stderr);
        ::execl(exe.c_str(), exe.c_str(), "record", "--port", "1", "--mode", "metering", "--out", out.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return child;
}

// Whatever signal would end the program (a closed terminal, Ctrl+C, Ctrl+\,
// a kill, a timer, a CPU limit) ends the run as a key press does: the run is
// stored.
TEST(CliRecord, EverySignalThatWouldEndTheProgramStoresTheRun) {
    SimProcess collector({"--scenario", "sine"});
    ASSERT_TRUE(collector.Ready());
    ScopedTempCwd cwd;
    for (const int sig : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU}) {
        const std::string name = "sig" + std::to_string(sig) + ".lif";
        const pid_t child = StartRecording(collector.Dir(), name, cwd.Dir() + "/err.txt");
        ASSERT_GE(child, 0);
        ::sleep(4);  // the preparation and a second or two of metering
        ::kill(child, sig);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "signal " << sig << " killed it";
        EXPECT_EQ(WEXITSTATUS(status), 0) << sig << ": " << cwd.ReadFile("err.txt");
        CTarvoDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(cwd.Dir() + "/" + name).ok) << sig;
        EXPECT_EQ(doc.m_nRecordCount, 1) << sig;
    }
}

// Two recordings into one document: the second is refused at once, and the
// document keeps the first one's run.
TEST(CliRecord, ASecondRecordingIntoTheSameDocumentIsRefused) {
    SimProcess collector({"--scenario", "sine"});
    ASSERT_TRUE(collector.Ready());
    ScopedEnv ports("TARVO_PORT_DIR", collector.Dir());
    ScopedTempCwd cwd;
    for (const bool exists : {false, true}) {
        if (exists) {
            CTarvoDoc made;
            ASSERT_TRUE(made.OnNewDocument());
            ASSERT_TRUE(made.OnSaveDocument(cwd.Dir() + "/same.lif").ok);
        }
        const pid_t first = StartRecording(collector.Dir(), "same.lif", cwd.Dir() + "/err.txt");
        ASSERT_GE(first, 0);
        ::sleep(2);
        const ShellResult second = Cli("record --port 1 --mode metering --out same.lif --max-seconds 1 2>&1");
        EXPECT_EQ(second.status, 1) << second.out;
        EXPECT_NE(second.out.find("another recording into this document is running"), std::string::npos)
            << second.out;
        ::kill(first, SIGINT);
        int status = 0;
        ASSERT_EQ(::waitpid(first, &status, 0), first);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        CTarvoDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(cwd.Dir() + "/same.lif").ok);
        EXPECT_EQ(doc.m_nRecordCount, 1) << exists;
        std::filesystem::remove(cwd.Dir() + "/same.lif");
    }
}

// An output that cannot be written is found out before the run; one that
// fails at the end (its folder gone) keeps the run in a recovery file.
TEST(CliRecord, TheOutputIsCheckedFirstAndAFailedSaveKeepsTheRun) {
    SimProcess collector({"--scenario", "sine"});
    ASSERT_TRUE(collector.Ready());
    ScopedEnv ports("TARVO_PORT_DIR", collector.Dir());
    ScopedTempCwd cwd;
    const ShellResult early = Cli("record --port 1 --mode metering --out nodir/x.lif --max-seconds 5 2>&1");
    EXPECT_EQ(early.status, 1);
    EXPECT_NE(early.out.find("没有找到 nodir/x.lif。"), std::string::npos) << early.out;
    EXPECT_TRUE(collector.Logged("FRAMES").empty()) << "the collector was started";

    std::filesystem::create_directory(cwd.Dir() + "/sub");
    std::filesystem::create_directory(cwd.Dir() + "/home");
    const pid_t child =
        StartRecording(collector.Dir(), "sub/r.lif", cwd.Dir() + "/err.txt", cwd.Dir() + "/home");
    ASSERT_GE(child, 0);
    ::sleep(3);
    std::filesystem::rename(cwd.Dir() + "/sub", cwd.Dir() + "/gone");
    cwd.WriteFile("sub", "a file where the folder was");
    ::kill(child, SIGINT);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
    const std::string err = cwd.ReadFile("err.txt");
    const std::size_t at = err.find("the document with the run is kept in ");
    ASSERT_NE(at, std::string::npos) << err;
    std::string kept = err.substr(at + 37);
    kept = kept.substr(0, kept.find('\n'));
    EXPECT_EQ(kept.rfind(cwd.Dir() + "/home/r.lif.recovered-", 0), 0u) << kept;
    CTarvoDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(kept).ok) << kept;
    EXPECT_EQ(doc.m_nRecordCount, 1);
}

}  // namespace
}  // namespace tarvo::test
