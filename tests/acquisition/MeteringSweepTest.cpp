// Where a metering sweep ends and what the record keeps of it: the edge
// reckoned as the graph's pixels fall, and the compaction of the raw samples
// and their interpolated points.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "acquisition/MeteringSweep.h"
#include "document/TestData.h"

namespace tarvo {
namespace {

TEST(MeteringSweep, EdgeIsThePointThatReachesTheRightEdge) {
    struct Case {
        const char* what;
        StripGeometry strip;
        int viewStart, first, last;
        int edge;
    } cases[] = {
        // Column trunc((i - 400) * 0.5) + 1 reaches 500 at i = 1398.
        {"reached", {500, 0.5f}, 400, 400, 2000, 1398},
        {"reached on the last point drawn", {500, 0.5f}, 400, 400, 1399, 1398},
        {"short of the edge", {500, 0.5f}, 400, 400, 1398, 0},
        {"a sweep going on past its start", {500, 0.5f}, 400, 900, 2000, 1398},
        {"a first of 0 starts at 1", {10, 1.0f}, 0, 0, 100, 9},
        {"no graph", {0, 0.5f}, 400, 400, 2000, 0},
        {"a range the drawing refuses", {500, 0.5f}, 400, 400, kSampleCapacity, 0},
        // Metering's one time scale on the window's graph: 550 columns of 50 points.
        {"the window's graph", {kStripWidth, MeteringPxPerPoint(0.00125f)}, 400, 400, 40000, 27900},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SweepEdge(c.strip, c.viewStart, c.first, c.last), c.edge) << c.what;
    }
}

class CompactSweepTest : public ::testing::Test {
protected:
    std::unique_ptr<CTestData> rec = std::make_unique<CTestData>();
    std::unique_ptr<FloatArray> a = std::make_unique<FloatArray>();
    std::vector<double> z0;
    std::vector<float> a0;

    void SetUp() override {
        auto& z = rec->m_dSampleZ;
        z[0] = 300;
        for (int p = 1; p <= 300; ++p) z[p] = 1000 + p;
        (*a)[0] = 2000;
        for (int k = 1; k <= 2000; ++k) (*a)[k] = 0.0001f * static_cast<float>(k % 97);
        z0.assign(z.begin(), z.begin() + 301);
        a0.assign(a->begin(), a->begin() + 2001);
    }
};

TEST_F(CompactSweepTest, RawSamplesFromTheEdgeOnMoveToTheFrontWithTheirPoints) {
    CompactSweep(rec->m_dSampleZ, *a, 1398, 400);
    // b = (1398 - 400) / 10 = 99: raw samples 99..300 move to the front, and
    // with each its block of ten interpolated values while they exist.
    const auto& z = rec->m_dSampleZ;
    EXPECT_EQ(z[0], 300 - 99 + 1);
    EXPECT_EQ(z[1], z0[99]);
    EXPECT_EQ(z[202], z0[300]);
    // Block p = 200 is the last one (10 * 199 + 11 >= 2000) and sets the count.
    EXPECT_EQ((*a)[0], 10.0f * (200 - 99 + 1));
    for (int j = 1; j <= 102; ++j)
        for (int q = 1; q <= 10; ++q)
            ASSERT_EQ((*a)[10 * (j - 1) + q], a0[10 * (j + 98 - 1) + q]) << j << "," << q;
}

// An anchor within ten samples of the edge (or past it) would start the
// compaction at raw sample 0 or before: it copied the count over the samples
// and never ended. The sweep keeps every sample in place instead.
TEST_F(CompactSweepTest, AnAnchorNearTheEdgeKeepsTheSamples) {
    CompactSweep(rec->m_dSampleZ, *a, 1398, 1395);
    const auto& z = rec->m_dSampleZ;
    EXPECT_EQ(z[0], 300);
    for (int p = 1; p <= 300; ++p) ASSERT_EQ(z[p], z0[p]) << p;
    for (int k = 1; k <= 2000; ++k) ASSERT_EQ((*a)[k], a0[k]) << k;
}

}  // namespace
}  // namespace tarvo
