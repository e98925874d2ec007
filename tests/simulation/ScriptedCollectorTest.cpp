// The scripted collector of the run tests and the frames fuzz target: what
// it puts on the line by the clock, and how it goes away.
#include <gtest/gtest.h>

#include <string>

#include "acquisition/Protocol.h"
#include "simulation/ScriptedCollector.h"

namespace tarvo::sim {
namespace {

std::string ReadAll(ISerialDevice& port) {
    char buf[256];
    const int n = port.Read(buf, sizeof buf);
    return std::string(buf, static_cast<std::size_t>(n));
}

TEST(ScriptedCollector, FramesByTheClockThenTheLastRepeatsOrTheLineFallsSilent) {
    for (const bool silent : {false, true}) {
        SCOPED_TRACE(silent);
        SimulatedClock clock;
        ScriptedCollector collector(clock);
        collector.frames = {EncodeFrame(1, 2, 3), EncodeFrame(4, 5, 6)};
        collector.silentAfterScript = silent;
        ScriptedProvider provider(collector, 3);
        EXPECT_EQ(provider.OpenPort(1), nullptr);
        auto port = provider.OpenPort(3);
        ASSERT_NE(port, nullptr);

        port->Write(kCmdIdentify, sizeof kCmdIdentify - 1);
        EXPECT_EQ(ReadAll(*port), kIdentifyAnswer);
        port->Write(kCmdStart, sizeof kCmdStart - 1);
        clock.AdvanceUs(1250);  // one frame period
        EXPECT_EQ(ReadAll(*port), "U0001X002Y003\r");
        clock.AdvanceUs(3 * 1250);
        EXPECT_EQ(ReadAll(*port),
                  silent ? "U0004X005Y006\r" : "U0004X005Y006\rU0004X005Y006\rU0004X005Y006\r");
        port->Write(kCmdHalt, sizeof kCmdHalt - 1);
        clock.AdvanceUs(10 * 1250);
        EXPECT_EQ(port->QueuedBytes(), 0);
        EXPECT_EQ(collector.commands, (std::vector<std::string>{kCmdIdentify, kCmdStart, kCmdHalt}));
        port.reset();
        EXPECT_EQ(collector.opens, 1);
        EXPECT_EQ(collector.closes, 1);
    }
}

TEST(ScriptedCollector, ByteStreamVanishesAfterTheChosenStreamAndCannotBeOpenedAgain) {
    SimulatedClock clock;
    ScriptedCollector collector(clock);
    collector.stream = "0123456789";
    collector.bytesPerMs = 4;
    collector.vanishAfterStream = 2;
    ScriptedProvider provider(collector);
    auto port = provider.OpenPort(1);
    ASSERT_NE(port, nullptr);

    // The first stream ends in silence.
    port->Write(kCmdStart, sizeof kCmdStart - 1);
    clock.AdvanceUs(1000);
    EXPECT_EQ(ReadAll(*port), "0123");
    clock.AdvanceMs(10);
    EXPECT_EQ(ReadAll(*port), "456789");
    EXPECT_EQ(port->QueuedBytes(), 0);
    EXPECT_FALSE(collector.lost);

    // The second one ends with the device gone: what was sent can still be
    // read, then the device reports itself lost and takes no more commands.
    port->Write(kCmdStart, sizeof kCmdStart - 1);
    clock.AdvanceMs(5);
    EXPECT_EQ(port->QueuedBytes(), 10);
    EXPECT_TRUE(collector.lost);
    EXPECT_EQ(ReadAll(*port), "0123456789");
    EXPECT_EQ(port->QueuedBytes(), -1);
    EXPECT_FALSE(port->Write(kCmdHalt, sizeof kCmdHalt - 1));
    port.reset();
    EXPECT_EQ(provider.OpenPort(1), nullptr);
    EXPECT_EQ(collector.negativeReads, 0);
}

}  // namespace
}  // namespace tarvo::sim
