// The simulated collector's own behaviour, in process and as the binary.
#include <gtest/gtest.h>

#include <regex>

#include "acquisition/CommPort.h"
#include "acquisition/Protocol.h"
#include "platform/PortMap.h"
#include "simulation/CollectorSim.h"
#include "tests/support/SimProcess.h"

namespace tarvo::sim {
namespace {

// Pins down what the simulated collector sends, first by calling CollectorSim directly and then by
// running the simulator as a process. The direct tests pass commands to Receive and fetch the
// stream with FramesUntil, so no real time passes. The process tests read through CCommPort on a
// pseudo-terminal and compare the bytes with the simulator's log, or watch the device disappear.
TEST(CollectorSim, SpeaksTheWireFormat) {
    CollectorSim sim(SimConfig{});
    EXPECT_EQ(sim.Receive(kCmdHalt), "");
    EXPECT_EQ(sim.FramesUntil(10), "");  // at rest: nothing
    EXPECT_EQ(sim.Receive(kCmdIdentify), kIdentifyAnswer);
    EXPECT_EQ(sim.Receive(kCmdStart), "");
    const std::string frames = sim.FramesUntil(50);
    // A frame has 14 characters: U and 4 digits, X and 3, Y and 3, then the carriage return. 50
    // frames make 700 bytes.
    ASSERT_EQ(frames.size(), 50u * 14u);
    const std::regex frame("U[0-9a-f]{4}X[0-9a-f]{3}Y[0-9a-f]{3}\r");
    for (std::size_t i = 0; i < frames.size(); i += 14)
        EXPECT_TRUE(std::regex_match(frames.substr(i, 14), frame)) << frames.substr(i, 14);
    EXPECT_EQ(sim.Receive(kCmdHalt), "");
    EXPECT_EQ(sim.FramesUntil(100), "");
    // Every "S\r" plays the scenario again from its start.
    sim.Receive(kCmdStart);
    // The count runs from the latest start: 50 gives the first 50 frames again, although the
    // stream had already been asked for up to 100.
    EXPECT_EQ(sim.FramesUntil(50), frames);
    EXPECT_EQ(sim.Commands(), (std::vector<std::string>{"H", "R1B", "S", "H", "S"}));
}

TEST(CollectorSim, FaultsDamageTheFramesAsAsked) {
    SimConfig config;
    config.counts.restZ = 0xabcd;
    config.faults.upperCaseEvery = 2;
    config.faults.cutEvery = 3;
    config.faults.zeroByteEvery = 5;
    CollectorSim sim(config);
    // MakeFrame counts from 0 but the faults count from 1, so index 1 is the second frame and
    // meets upperCaseEvery = 2.
    EXPECT_NE(sim.MakeFrame(0).find('U'), std::string::npos);
    EXPECT_EQ(sim.MakeFrame(1).substr(0, 3), "UAB");  // frame 2: upper case
    EXPECT_EQ(sim.MakeFrame(2).size(), 7u);           // frame 3: cut
    EXPECT_EQ(sim.MakeFrame(4)[0], '\0');             // frame 5: zero byte first

    SimConfig stall;
    stall.faults.stallAt = 0.01;  // frames 8..15 never come
    stall.faults.stallSeconds = 0.01;
    CollectorSim s2(stall);
    s2.Receive(kCmdStart);
    // Of 24 frames the stall swallows 8, which leaves 16 frames or 224 bytes. They are lost, not
    // sent late.
    EXPECT_EQ(s2.FramesUntil(24).size(), 16u * 14u);

    SimConfig vanish;
    vanish.faults.vanishAt = 0.01;
    CollectorSim s3(vanish);
    s3.Receive(kCmdStart);
    EXPECT_EQ(s3.FramesUntil(100).size(), 8u * 14u);
    EXPECT_TRUE(s3.Vanished());

    SimConfig mute;
    mute.faults.noAnswer = true;
    EXPECT_EQ(CollectorSim(mute).Receive(kCmdIdentify), "");
}

TEST(CollectorSimBinary, LogsEveryFrameItSent) {
    test::SimProcess sim({"--port", "1", "--scenario", "ride", "--damage-every", "7"});
    ASSERT_TRUE(sim.Ready());
    test::ScopedEnv env("TARVO_PORT_DIR", sim.Dir());
    CCommPort comm;
    ASSERT_TRUE(comm.Open(1));
    comm.SendText(kCmdStart);
    std::string got;
    // ReceiveText returns at once even with nothing queued, so the loop paces itself with a short
    // sleep.
    for (int i = 0; i < 300; ++i) {
        got += comm.ReceiveText(32);
        ::usleep(1000);
    }
    comm.SendText(kCmdHalt);
    ::usleep(50000);
    while (true) {
        const std::string more = comm.ReceiveText(32);
        // The stream is halted and has had 50 ms to settle, so an empty text marks its end.
        if (more.empty()) break;
        got += more;
    }
    comm.ClosePort(comm.m_hComm);
    ASSERT_TRUE(sim.WaitLogged("FRAMES", 1));
    const long long logged = std::stoll(sim.Logged("FRAMES")[0]);
    // Without this, a run that sent nothing would pass the comparison below as 0 == 0.
    EXPECT_GT(logged, 0);
    // This also requires damaged frames to keep their 14 bytes; a shorter one would upset the
    // total.
    EXPECT_EQ(static_cast<long long>(got.size()), logged * 14);
}

TEST(CollectorSimBinary, VanishedDeviceIsNoticed) {
    test::SimProcess sim({"--port", "1", "--vanish-at", "0.05"});
    ASSERT_TRUE(sim.Ready());
    test::ScopedEnv env("TARVO_PORT_DIR", sim.Dir());
    CCommPort comm;
    ASSERT_TRUE(comm.Open(1));
    comm.SendText(kCmdStart);
    // The bound ends the test if the loss is never noticed; 500 rounds of at least 1 ms go well
    // past the 0.05 s set above.
    for (int i = 0; i < 500 && !comm.DeviceLost(); ++i) {
        comm.ReceiveText(32);
        ::usleep(1000);
    }
    EXPECT_TRUE(comm.DeviceLost());
    // Close first, since an open channel refuses a second open and would hide the reason tested
    // next.
    comm.ClosePort(comm.m_hComm);
    EXPECT_FALSE(comm.Open(1));  // its link has gone too
}

}  // namespace
}  // namespace tarvo::sim
