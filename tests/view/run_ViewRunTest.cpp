// The view's part of the start-test command, which the acquisition session
// runs: the start/stop button and its caption, the command enabled on the
// empty slot only, the texts of the parameter edits going into the record,
// the record choice and spin range afterwards, the curves of a finished ride,
// the metering strip's sweeps (the graph cleared, the panel filled, the
// drawing stopping at the edge) and the message when no collector answers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/Protocol.h"
#include "acquisition/RecordRun.h"
#include "platform/Clock.h"
#include "simulation/ScriptedCollector.h"
#include "tests/support/FakeForm.h"
#include "tests/support/SimProcess.h"
#include "view/TarvoView.h"

namespace tarvo::test {
namespace {

constexpr int kZeroZ = 12288;
constexpr int kZeroXY = 2048;
constexpr double kCountsPerMs2 = 4096.0 / 9.81;

class ViewRunTest : public ::testing::Test {
protected:
    // The port file and the sensor files live in the current directory;
    // declared first, so it is left last.
    test::ScopedTempCwd cwd;
    SimulatedClock clock;
    sim::ScriptedCollector line{clock};
    sim::ScriptedProvider provider{line};
    CTarvoDoc doc;
    FakeForm form;
    std::unique_ptr<CTarvoView> view;

    void SetUp() override {
        form.controlRects[1059] = Rect{100, 0, 600, 400};
        ASSERT_TRUE(doc.OnNewDocument());
        view = std::make_unique<CTarvoView>(doc, form);
        view->SetClock(clock);
        view->m_comm.SetProvider(&provider);
        view->OnInitialUpdate();
        // What the user typed; the run stores the edits' texts.
        form.texts[1047] = "2024-05-06";
        form.texts[1021] = "十";  // GBK CA AE
        view->m_nComPort = 1;
        view->m_dZeroZ = kZeroZ;
        view->m_dZeroX = view->m_dZeroY = kZeroXY;
        CTestData& work = doc.m_workData;
        work.m_nFullScaleZ = work.m_nFullScaleX = work.m_nFullScaleY = 4096;
        view->m_bPrepared = true;
    }
    void TearDown() override { view.reset(); }

    void Script(const std::vector<int>& z) {
        for (std::size_t k = 0; k < z.size(); ++k)
            line.frames.push_back(EncodeFrame(static_cast<unsigned>(kZeroZ + z[k]),
                                              static_cast<unsigned>(kZeroXY + static_cast<int>(k % 7)),
                                              kZeroXY));
    }
    static void Append(std::vector<int>& z, int count, int value) { z.insert(z.end(), count, value); }
    bool Drive(double limitSeconds, const std::function<void()>& before = {}) {
        for (int i = 0; i < static_cast<int>(limitSeconds * 400); ++i) {
            if (before) before();
            if (!view->StartTestCycle()) return true;
            clock.AdvanceUs(2500);
        }
        return false;
    }
    const CTestData& Stored(int index) const { return *doc.m_recordList.at(static_cast<std::size_t>(index)); }
};

TEST_F(ViewRunTest, StartTestIsEnabledOnTheEmptySlotOnly) {
    EXPECT_TRUE(view->OnUpdateStartTest());  // new document: slot 1 of 0 records
    doc.m_nRecordCount = 2;
    view->m_nRecord = 1;
    EXPECT_FALSE(view->OnUpdateStartTest());
    view->m_nRecord = 2;
    EXPECT_FALSE(view->OnUpdateStartTest());
    view->m_nRecord = 3;
    EXPECT_TRUE(view->OnUpdateStartTest());
}

TEST_F(ViewRunTest, TheButtonStartsAndCancelsAndTheFormFollows) {
    const int a = static_cast<int>(std::lround(kCountsPerMs2));
    std::vector<int> z;
    Append(z, 1000, 0);
    Append(z, 20000, a);
    Script(z);
    for (bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "key" : "button");
        view->m_nRecord = doc.m_nRecordCount + 1;
        view->m_bPrepared = true;
        view->OnStartStop();
        EXPECT_EQ(form.texts[1109], "结束");
        EXPECT_TRUE(view->IsStartTestBusy());
        EXPECT_TRUE(view->IsAcquiring());
        EXPECT_FALSE(view->OnUpdateStartTest());
        ASSERT_TRUE(Drive(10, [&] {
            if (line.sent != 1600) return;
            if (byKey) {
                form.pendingKeys.push_back(' ');
            } else {
                view->OnStartStop();
            }
        }));
        EXPECT_EQ(view->LastRun()->End(), RunEnd::Cancelled);
        EXPECT_EQ(form.texts[1109], "开始");
        EXPECT_FALSE(view->m_bRecording);
        EXPECT_FALSE(view->IsAcquiring());
        const CTestData& r = Stored(doc.m_nRecordCount - 1);
        EXPECT_EQ(r.m_strTargetFloor, "\xca\xae");
        EXPECT_EQ(r.m_strTestDate, "2024-05-06");
    }
    EXPECT_EQ(doc.m_nRecordCount, 2);
    EXPECT_EQ(view->m_nRecord, 2);
    EXPECT_EQ(form.spinRanges[1014], std::make_pair(1, 3));
}

TEST_F(ViewRunTest, FinishedRideIsDrawnWithItsDerivedCurves) {
    const int a = static_cast<int>(std::lround(kCountsPerMs2));
    std::vector<int> z;
    Append(z, 1000, 0);
    Append(z, 800, a);
    Append(z, 800, -a);
    Append(z, 20000, 0);
    Script(z);
    view->OnStartTest();
    ASSERT_TRUE(Drive(30));
    EXPECT_EQ(view->LastRun()->End(), RunEnd::Finished);
    EXPECT_GT(view->m_fAccZ[0], 0.0f);
    bool red = false;
    for (const auto& l : form.graph.lines) red = red || l.pen == view->m_penRed;
    EXPECT_TRUE(red);
    EXPECT_FALSE(view->m_bStarting);
}

TEST_F(ViewRunTest, MeteringSweepsClearTheGraphFillThePanelAndStopAtTheEdge) {
    view->OnTestModeMetering();
    std::vector<int> z;
    for (int k = 0; k < 6000; ++k) z.push_back(static_cast<int>(std::lround(2000 * std::sin(k * 0.05))));
    Script(z);
    line.silentAfterScript = true;
    const int invalidationsBefore = form.invalidations;
    view->OnStartTest();
    ASSERT_TRUE(Drive(30));
    EXPECT_EQ(view->LastRun()->End(), RunEnd::NoFrames);
    const int sweeps = view->LastRun()->Stats().sweeps;
    EXPECT_GE(sweeps, 2);
    // Each sweep starts on an empty graph.
    EXPECT_GE(form.invalidations - invalidationsBefore, sweeps + 1);
    // The panel shows the metering figures of the sweeps.
    EXPECT_FALSE(form.texts[1112].empty());
    // No line of the strip passes the graph's right edge, and the edge is reached.
    int right = 0;
    for (const auto& l : form.graph.lines) right = std::max(right, l.to.x);
    EXPECT_EQ(right, view->m_rcGraph.right);
}

TEST_F(ViewRunTest, NoCollectorIsToldOnceAndTheButtonIsBack) {
    struct None : ISerialPortProvider {
        std::unique_ptr<ISerialDevice> OpenPort(int) override { return nullptr; }
        std::string DeviceName(int) const override { return {}; }
    } none;
    view->m_comm.SetProvider(&none);
    view->OnStartStop();
    EXPECT_FALSE(view->StartTestCycle());
    EXPECT_FALSE(view->IsStartTestBusy());
    EXPECT_EQ(form.texts[1109], "开始");
    EXPECT_FALSE(view->m_bRecording);
    EXPECT_EQ(doc.m_nRecordCount, 0);
    EXPECT_EQ(form.messages.size(), 1u);
}

TEST_F(ViewRunTest, WithoutPreparationTheViewKeepsTheMeasuredZeroLevels) {
    view->m_bPrepared = false;
    view->m_dZeroZ = 0;
    std::vector<int> z;
    Append(z, 5000, 0);
    Script(z);
    view->OnStartTest();
    ASSERT_TRUE(Drive(10, [&] {
        if (view->LastRun() && line.sent == 800) form.pendingKeys.push_back('q');
    }));
    EXPECT_EQ(view->m_dZeroZ, kZeroZ);
    EXPECT_FALSE(view->m_bPrepared);
    EXPECT_FALSE(view->m_bStarting);
    EXPECT_EQ(doc.m_nRecordCount, 1);
}

}  // namespace
}  // namespace tarvo::test
