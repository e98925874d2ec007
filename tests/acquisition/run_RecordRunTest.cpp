// The recording run against a scripted collector on a simulated clock: the
// trigger, the end detection stages and limits, cancelling, substitute
// samples, the preparation inside the start-test command, metering and the
// storing of the record. The acquisition session drives it for a front end
// that is neither a view nor a form.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/AcquisitionSession.h"
#include "acquisition/Protocol.h"
#include "acquisition/RecordRun.h"
#include "platform/Clock.h"
#include "simulation/ScriptedCollector.h"
#include "tests/support/SessionFrontEnd.h"
#include "tests/support/SimProcess.h"

namespace tarvo::test {
namespace {

constexpr int kZeroZ = 12288;  // 0x3000: rest level of the vertical axis, gravity included
constexpr int kZeroXY = 2048;
// Counts of one m/s^2 with coefficient 1, gravity 9.81 and 4096 counts per g.
constexpr double kCountsPerMs2 = 4096.0 / 9.81;

// One frame as the collector sends it; upper-case digits make it damaged.
std::string Frame(int z, int x, int y, bool upperCase = false) {
    return EncodeFrame(static_cast<unsigned>(z), static_cast<unsigned>(x), static_cast<unsigned>(y),
                       upperCase);
}

class RecordRunTest : public ::testing::Test {
protected:
    // The port file and the sensor files live in the current directory;
    // declared first, so it is left last.
    test::ScopedTempCwd cwd;
    SimulatedClock clock;
    sim::ScriptedCollector line{clock};
    sim::ScriptedProvider provider{line};
    CTarvoDoc doc;
    std::unique_ptr<SessionFrontEnd> front;
    std::unique_ptr<CAcquisitionSession> session;

    void SetUp() override {
        ASSERT_TRUE(doc.OnNewDocument());
        front = std::make_unique<SessionFrontEnd>(doc);
        session = std::make_unique<CAcquisitionSession>(*front);
        session->SetClock(clock);
        session->Port().SetProvider(&provider);
        // What the user gave; the run stores these texts.
        front->texts = RecordTexts{"", "2024-05-06", "", "\xca\xae"};  // 十 in GBK
        // A zero measurement waiting to be used, as after the prepare command.
        front->zeroZ = kZeroZ;
        front->zeroX = front->zeroY = kZeroXY;
        CTestData& work = doc.m_workData;
        work.m_nFullScaleZ = work.m_nFullScaleX = work.m_nFullScaleY = 4096;
        front->prepared = true;
        doc.SetModifiedFlag(false);
    }

    void TearDown() override { session.reset(); }

    // Frames whose vertical channel is the zero level plus the given counts.
    void Script(const std::vector<int>& z) {
        for (std::size_t k = 0; k < z.size(); ++k)
            line.frames.push_back(Frame(kZeroZ + z[k], kZeroXY + static_cast<int>(k % 7), kZeroXY));
    }
    static void Append(std::vector<int>& z, int count, int value) { z.insert(z.end(), count, value); }

    // The moment frame k (0-based) of the stream was due, in seconds.
    double FrameDue(std::int64_t k) const {
        return static_cast<double>(line.tStream) / clock.Frequency() + (k + 1) / 800.0;
    }
    double Now() const { return static_cast<double>(clock.Ticks()) / clock.Frequency(); }

    // Drives the started command, one cycle per 2.5 ms of simulated time,
    // with an optional action before each cycle. Returns false when the
    // command did not end within the limit.
    bool Drive(double limitSeconds = 200.0, const std::function<void()>& before = {}) {
        const double start = Now();
        for (;;) {
            if (before) before();
            if (!session->Cycle()) return true;
            clock.AdvanceUs(2500);
            if (Now() - start > limitSeconds) return false;
        }
    }

    void StartTest() { session->StartTest(1); }
    const CRecordRun& Run() const { return *session->LastRun(); }
    float AccZCount() const { return front->analysis->m_fAccZ[0]; }
    const CTestData& Stored(int index) const { return *doc.m_recordList.at(static_cast<std::size_t>(index)); }
};

TEST_F(RecordRunTest, RideThatNeverTriggersKeepsNewest1200SamplesAndStopsAfter96Seconds) {
    // Stale figures of the record shown before must not be stored with it.
    doc.m_workData.m_fV95 = 7.0f;
    doc.m_workData.m_fVibMaxZ = 3.0f;
    std::vector<int> z;
    for (int k = 0; k < 80000; ++k) z.push_back(k % 3 - 1);
    Script(z);
    for (std::size_t k = 0; k < line.frames.size(); ++k)
        line.frames[k] = Frame(kZeroZ + z[k], static_cast<int>(k % 4096), kZeroXY);

    StartTest();
    const double start = Now();
    ASSERT_TRUE(Drive(120));
    const double took = Now() - start;

    EXPECT_EQ(Run().End(), RunEnd::TimeLimit);
    EXPECT_GE(took, 96.0);
    EXPECT_LT(took, 96.01);

    // Placeholder replaced by the one new record, marked for saving.
    ASSERT_EQ(doc.m_nRecordCount, 1);
    ASSERT_EQ(doc.m_recordList.size(), 1u);
    EXPECT_TRUE(doc.IsModified());
    const CTestData& r = Stored(0);
    ASSERT_EQ(r.m_dSampleZ[0], 1200);
    EXPECT_EQ(r.m_dSampleX[0], 1200);
    EXPECT_EQ(r.m_dSampleY[0], 1200);
    // The newest 1200 frames, in order: X carries the frame number.
    const RunStats& s = Run().Stats();
    EXPECT_EQ(s.framesTaken, 1200 + s.samplesDropped);
    for (int d = 1; d <= 1200; ++d) {
        const std::int64_t frame = s.framesTaken - 1200 + d - 1;
        ASSERT_EQ(r.m_dSampleX[d], static_cast<double>(frame % 4096) - kZeroXY) << d;
    }
    // Stored without analysis: every figure but the live maximum speed is 0.
    for (int i = 0; i < CTestData::kFigureCount; ++i) {
        if (CTestData::kFigureMembers[i] != &CTestData::m_fMaxSpeed) {
            EXPECT_EQ(r.Figure(i), 0.0f) << i;
        }
    }
    EXPECT_EQ(AccZCount(), 0.0f);
    EXPECT_EQ(line.commands.back(), kCmdHalt);
    EXPECT_EQ(line.opens, line.closes);
    EXPECT_FALSE(front->running);
    EXPECT_EQ(r.m_strTargetFloor, "\xca\xae");
    EXPECT_EQ(r.m_strTestDate, "2024-05-06");
}

TEST_F(RecordRunTest, RideTriggersOnMeanAboveThresholdOnly) {
    struct Case {
        double ms2;
        bool triggers;
    } cases[] = {{0.2, true}, {0.1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms2);
        line.frames.clear();
        const int counts = static_cast<int>(std::lround(c.ms2 * kCountsPerMs2));
        std::vector<int> z;
        Append(z, 1000, 0);
        Append(z, 2000, counts);
        Script(z);
        front->prepared = true;
        StartTest();
        ASSERT_TRUE(Drive(10, [&] {
            if (line.sent == 1500) front->pendingKeys.push_back('a');
        }));
        const RunStats& s = Run().Stats();
        if (c.triggers) {
            EXPECT_GE(s.triggerSample, 1201);
            EXPECT_LE(s.triggerSample, 1203);
            EXPECT_EQ(s.samplesDropped, 0);
        } else {
            EXPECT_EQ(s.triggerSample, 0);
            EXPECT_GT(s.samplesDropped, 250);
            EXPECT_EQ(doc.m_workData.m_dSampleZ[0], 1200);
        }
    }
    EXPECT_EQ(doc.m_nRecordCount, 2);
    EXPECT_EQ(doc.m_recordList.size(), 2u);
}

TEST_F(RecordRunTest, RideEndsSevenSecondsAfterDeceleratingOrFiveAfterStopping) {
    const int a = static_cast<int>(std::lround(kCountsPerMs2));  // 1 m/s^2
    struct Case {
        const char* name;
        int decelFrames;  // 600: cruise on at 0.25 m/s; 800: stop
        double seconds;
    } cases[] = {{"slow cruise", 600, 7.0}, {"standstill", 800, 5.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        line.frames.clear();
        std::vector<int> z;
        Append(z, 1000, 0);
        Append(z, 800, a);
        Append(z, c.decelFrames, -a);
        const int quiet = static_cast<int>(z.size());  // first frame with speed low and no acceleration
        Append(z, 20000, 0);
        Script(z);
        front->prepared = true;
        StartTest();
        ASSERT_TRUE(Drive(30));
        EXPECT_EQ(Run().End(), RunEnd::Finished);
        const double after = Now() - FrameDue(quiet);
        EXPECT_GE(after, c.seconds);
        EXPECT_LT(after, c.seconds + 0.02);
        // Analysed: figures, derived curves and a red speed curve drawn.
        const CTestData& r = Stored(doc.m_nRecordCount - 1);
        EXPECT_GT(r.m_fMaxSpeed, 0.5f);
        if (c.decelFrames == 800) {
            EXPECT_NEAR(r.m_fMaxSpeed, 1.0, 0.05);
        }
        EXPECT_GT(AccZCount(), 0.0f);
    }
    // Both finished runs were analysed at their end.
    EXPECT_EQ(front->finalAnalyses, 2);
}

TEST_F(RecordRunTest, FallTestEndsThreeSecondsAfterDecelerating) {
    front->mode = kModeFall;
    std::vector<int> z;
    Append(z, 900, 0);
    Append(z, 240, -4096);  // free fall for 0.3 s
    Append(z, 240, 4096);   // braked to a stop
    Append(z, 20000, 0);
    Script(z);
    StartTest();
    ASSERT_TRUE(Drive(60));
    EXPECT_EQ(Run().End(), RunEnd::Finished);
    // End detection may begin at sample 1601 of the kept window.
    const std::int64_t frame = Run().Stats().samplesDropped + 1600;
    ASSERT_GT(frame, 900 + 480);
    const double after = Now() - FrameDue(frame);
    EXPECT_GE(after, 3.0);
    EXPECT_LT(after, 3.02);
    const CTestData& r = Stored(0);
    EXPECT_EQ(r.m_nTestMode, 2);
    EXPECT_GT(r.m_fMaxSpeed, 2.0f);  // analysed: about 9.81 m/s^2 for 0.3 s
}

TEST_F(RecordRunTest, KeyOrButtonCancelsRideAndStoresItWithoutAnalysis) {
    const int a = static_cast<int>(std::lround(kCountsPerMs2));
    std::vector<int> z;
    Append(z, 1000, 0);
    Append(z, 20000, a);
    Script(z);
    for (bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "key" : "button");
        line.commands.clear();
        front->prepared = true;
        StartTest();
        EXPECT_TRUE(front->running);
        EXPECT_TRUE(session->Busy());
        ASSERT_TRUE(Drive(10, [&] {
            if (line.sent != 1600) return;
            if (byKey) {
                front->pendingKeys.push_back(' ');
            } else {
                session->PressStop();
            }
        }));
        EXPECT_EQ(Run().End(), RunEnd::Cancelled);
        EXPECT_GT(Run().Stats().triggerSample, 0);
        EXPECT_EQ(line.commands, (std::vector<std::string>{kCmdHalt, kCmdIdentify, kCmdStart, kCmdHalt}));
        EXPECT_EQ(session->Port().m_hComm, INVALID_HANDLE_VALUE);
        EXPECT_EQ(line.opens, line.closes);
        EXPECT_FALSE(front->running);
        EXPECT_FALSE(front->recording);
        const CTestData& r = Stored(doc.m_nRecordCount - 1);
        EXPECT_EQ(r.m_fAccTime, 0.0f);
        EXPECT_EQ(r.m_fMaxAcc, 0.0f);
        EXPECT_GT(r.m_fMaxSpeed, 0.0f);  // kept current by the run itself
        EXPECT_EQ(AccZCount(), 0.0f);
        // The cancel takes effect in the cycle that saw it.
        EXPECT_LE(Run().Stats().framesTaken, 1600);
    }
    EXPECT_EQ(doc.m_nRecordCount, 2);
    EXPECT_EQ(doc.m_recordList.size(), 2u);
    // The new record is shown, with room for the next one after it.
    EXPECT_EQ(front->storedSlot, 2);
    EXPECT_EQ(front->storedCount, 2);
}

TEST_F(RecordRunTest, DamagedFieldsBecomeSubstituteSamples) {
    // Per vertical frame: an offset from the zero level, or a damaged field.
    constexpr int kBad = INT_MIN;
    const std::vector<int> z = {kBad, kBad, kBad, 60,   100,  kBad, kBad, kBad,
                                kBad, 0,    1000, kBad, 1000, 0,    kBad};
    const std::vector<double> expected = {0, 0, 0, 60, 100, 100, 100, 100, 100, 0, 1000, 1001, 1000, 0, -1};
    for (std::size_t k = 0; k < z.size(); ++k) {
        // A damaged vertical field has upper-case digits (0x30AA -> "30AA");
        // X and Y stay valid.
        line.frames.push_back(z[k] == kBad ? Frame(0x30aa, kZeroXY + 5, kZeroXY + 6, true)
                                           : Frame(kZeroZ + z[k], kZeroXY + 5, kZeroXY + 6));
    }
    // Then a damaged X after 7 and 9: (9 - 7) * 0.00125 truncates to 0.
    line.frames.push_back(Frame(kZeroZ, kZeroXY + 7, kZeroXY));
    line.frames.push_back(Frame(kZeroZ, kZeroXY + 9, kZeroXY));
    line.frames.push_back("U3000XABCY800\r");
    line.frames.push_back(Frame(kZeroZ, kZeroXY, kZeroXY));

    StartTest();
    ASSERT_TRUE(Drive(10, [&] {
        if (line.sent == 100) front->pendingKeys.push_back('x');
    }));
    const CTestData& r = Stored(0);
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(r.m_dSampleZ[i + 1], expected[i]) << i + 1;
    EXPECT_EQ(r.m_dSampleX[1], 5);
    EXPECT_EQ(r.m_dSampleY[1], 6);
    EXPECT_EQ(r.m_dSampleX[16], 7);
    EXPECT_EQ(r.m_dSampleX[17], 9);
    EXPECT_EQ(r.m_dSampleX[18], 9);  // the damaged X
    EXPECT_EQ(r.m_dSampleZ[18], 0);
    EXPECT_EQ(r.m_dSampleY[18], 0);
    EXPECT_EQ(r.m_dSampleZ[0], r.m_dSampleX[0]);
    EXPECT_EQ(Run().Stats().damagedFields, 9 + 1);
}

TEST(RecordRunSubstitute, FollowsTheLastStep) {
    struct Case {
        std::vector<double> before;  // samples 1..n-1 (element 0 unused)
        double expected;
    } cases[] = {
        {{0, 60, 100}, 0},                   // the first three samples
        {{0, 5, 60, 100}, 100},              // a step of 40 moves nothing
        {{0, 5, 0, 1000}, 1001},             // a step of 1000 moves on by 1
        {{0, 5, 1000, 0}, -1},               // and back by 1
        {{0, 5, 100000, -100000}, -100249},  // the period is a float, a little below 0.00125
    };
    for (const Case& c : cases) {
        std::vector<double> s = c.before;
        const int n = static_cast<int>(s.size());
        s.push_back(0);
        EXPECT_EQ(CRecordRun::SubstituteSample(s.data(), n, 0.00125f), c.expected);
    }
}

TEST_F(RecordRunTest, WithoutPreparationTheCommandPreparesFirst) {
    front->prepared = false;
    front->zeroZ = 0;
    std::vector<int> z;
    Append(z, 5000, 0);
    Script(z);
    StartTest();
    ASSERT_TRUE(Drive(10, [&] {
        if (session->LastRun() && line.sent == 800) front->pendingKeys.push_back('q');
    }));
    EXPECT_EQ(line.commands, (std::vector<std::string>{kCmdHalt, kCmdIdentify, kCmdStart, kCmdHalt, kCmdHalt,
                                                       kCmdIdentify, kCmdStart, kCmdHalt}));
    EXPECT_EQ(front->zeroZ, kZeroZ);
    EXPECT_FALSE(front->prepared);
    EXPECT_FALSE(session->Busy());
    EXPECT_EQ(doc.m_nRecordCount, 1);
    EXPECT_EQ(Stored(0).m_dSampleZ[1], 0);
}

TEST_F(RecordRunTest, NoCollectorRecordsNothing) {
    struct None : ISerialPortProvider {
        std::unique_ptr<ISerialDevice> OpenPort(int) override { return nullptr; }
        std::string DeviceName(int) const override { return {}; }
    } none;
    session->Port().SetProvider(&none);
    StartTest();
    EXPECT_FALSE(session->Cycle());
    EXPECT_FALSE(session->Busy());
    EXPECT_EQ(Run().End(), RunEnd::NotConnected);
    EXPECT_FALSE(front->running);
    EXPECT_FALSE(front->recording);
    EXPECT_EQ(doc.m_nRecordCount, 0);
    EXPECT_EQ(front->messages.size(), 1u);
}

TEST_F(RecordRunTest, MeteringEndsThreeSecondsAfterTheLastFrame) {
    front->mode = kModeMetering;
    std::vector<int> z;
    for (int k = 0; k < 6000; ++k) z.push_back(static_cast<int>(std::lround(2000 * std::sin(k * 0.05))));
    Script(z);
    line.silentAfterScript = true;
    StartTest();
    ASSERT_TRUE(Drive(30));
    EXPECT_EQ(Run().End(), RunEnd::NoFrames);
    const double after = Now() - FrameDue(5999);
    EXPECT_GE(after, 3.0);
    EXPECT_LT(after, 3.01);
    // Several sweeps, each compacting the strip; the record holds what the
    // strip held at the end.
    EXPECT_GE(front->sweepsBegun, 3);
    EXPECT_EQ(front->sweepsEnded, front->sweepsBegun - 1);
    EXPECT_EQ(Run().Stats().sweeps, front->sweepsEnded);
    const CTestData& r = Stored(0);
    EXPECT_EQ(r.m_nTestMode, 5);
    EXPECT_GT(r.m_dSampleZ[0], 400);
    EXPECT_LT(r.m_dSampleZ[0], 6000);
    // Every frame but the last two, which wait for a third to complete them.
    EXPECT_EQ(Run().Stats().framesTaken, 5998);
    EXPECT_EQ(Run().Stats().unparsedBytes, 28);
}

TEST_F(RecordRunTest, VanishedCollectorEndsTheRunAndKeepsTheRecord) {
    std::vector<int> z;
    Append(z, 5000, 0);
    Script(z);
    line.vanishAfterFrames = 2000;
    StartTest();
    ASSERT_TRUE(Drive(10));
    EXPECT_EQ(Run().End(), RunEnd::DeviceLost);
    EXPECT_FALSE(Run().EndMessage().empty());
    EXPECT_EQ(doc.m_nRecordCount, 1);
    EXPECT_EQ(Stored(0).m_dSampleZ[0], 1200);
    EXPECT_EQ(session->Port().m_hComm, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(front->running);
    EXPECT_TRUE(doc.IsModified());
}

}  // namespace
}  // namespace tarvo::test
