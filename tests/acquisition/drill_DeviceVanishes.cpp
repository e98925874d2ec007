// Drill: the USB adapter is pulled out in the middle of a ride and of a
// metering run. The collector simulator runs on a pseudo-terminal and makes
// its device disappear; the program sees the real hang-up of the line. The
// run must end, keep what was recorded as a new record, tell the user, close
// the port and be ready for the next command; the record survives a save.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "acquisition/AcquisitionSession.h"
#include "acquisition/RecordRun.h"
#include "document/TarvoDoc.h"
#include "platform/Messages.h"
#include "tests/support/SessionFrontEnd.h"
#include "tests/support/SimProcess.h"

namespace tarvo {
namespace {

struct Case {
    const char* name;
    std::vector<std::string> simArgs;
    bool metering;
    int minSamples;  // kept before the line went dead
};

class DeviceVanishesDrill : public ::testing::TestWithParam<Case> {};

TEST_P(DeviceVanishesDrill, RunEndsRecordIsKeptUserIsTold) {
    const Case& c = GetParam();
    test::ScopedTempCwd cwd;
    test::SimProcess sim(c.simArgs);
    ASSERT_TRUE(sim.Ready());
    test::ScopedEnv ports("TARVO_PORT_DIR", sim.Dir());

    auto docOwner = std::make_unique<CTarvoDoc>();
    CTarvoDoc& doc = *docOwner;
    ASSERT_TRUE(doc.OnNewDocument());
    test::SessionFrontEnd front(doc);
    if (c.metering) front.mode = kModeMetering;
    CAcquisitionSession session(front);

    // A zero measurement waiting to be used (the simulator's rest levels),
    // so that the run's own connection is the first exchange: on a loaded
    // machine the frames of a preparation can still trickle in after "H\r".
    front.zeroZ = 12288;
    front.zeroX = front.zeroY = 2048;
    doc.m_workData.m_nFullScaleZ = doc.m_workData.m_nFullScaleX = doc.m_workData.m_nFullScaleY = 4096;
    front.prepared = true;
    // The start-test command, on the real clock.
    session.StartTest(1);
    session.RunToEnd();

    const CRecordRun* run = session.LastRun();
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->End(), RunEnd::DeviceLost);
    EXPECT_EQ(run->EndMessage(), Text(Msg::CollectorLost));  // the window shows it
    EXPECT_FALSE(session.Busy());
    EXPECT_FALSE(front.recording);
    EXPECT_EQ(session.Port().m_hComm, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(front.running);

    ASSERT_EQ(doc.m_nRecordCount, 1);
    const int kept = static_cast<int>(doc.m_recordList.at(0)->m_dSampleZ[0]);
    EXPECT_GE(kept, c.minSamples);
    EXPECT_EQ(doc.m_recordList.at(0)->m_nTestMode, c.metering ? 5 : 1);
    EXPECT_TRUE(doc.IsModified());

    // Kept means kept: the record goes to disk and comes back.
    ASSERT_TRUE(doc.OnSaveDocument("after-unplug.lif").ok);
    CTarvoDoc back;
    ASSERT_TRUE(back.OnOpenDocument("after-unplug.lif").ok);
    ASSERT_EQ(back.m_nRecordCount, 1);
    EXPECT_EQ(back.m_recordList.at(0)->m_dSampleZ[0], kept);

    // The next command finds no collector and says so; nothing more is recorded.
    front.messages.clear();
    session.StartTest(1);
    session.RunToEnd();
    EXPECT_EQ(session.LastRun()->End(), RunEnd::NotConnected);
    EXPECT_FALSE(front.messages.empty());
    EXPECT_EQ(doc.m_nRecordCount, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, DeviceVanishesDrill,
    ::testing::Values(
        // The car starts after 1 s; the line dies 2.5 s into the run's
        // stream, while the car is moving: the trigger has fired, so
        // everything since it is kept.
        Case{"Ride",
             {"--port", "1", "--scenario", "ride", "--rest-before", "1", "--vanish-at", "2.5"},
             false,
             1300},
        // The strip chart runs until it is stopped; here the line dies.
        Case{"Metering", {"--port", "1", "--scenario", "sine", "--vanish-at", "2"}, true, 100}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
}  // namespace tarvo
