#include <vector>

#include "acquisition/MeteringSweep.h"
#include "tests/view/ViewFixture.h"

namespace tarvo::test {
namespace {

using Line = RecordingDrawContext::Line;

class CurveDisplayTest : public ViewFixture {
protected:
    CTestData& rec() { return doc.m_workData; }

    std::vector<Line> LinesWithPen(const Pen& pen) const {
        std::vector<Line> out;
        for (const auto& l : dc.lines)
            if (l.pen == pen) out.push_back(l);
        return out;
    }
};

TEST_F(CurveDisplayTest, LayoutCaptureMovesTheFrameTopDownByEight) {
    EXPECT_EQ(rc(), (Rect{100, 8, 600, 400}));
}

TEST_F(CurveDisplayTest, RawAndDerivedSamplesMapToPixelsWithTheHalfFilterShift) {
    LayOut(1);
    view->m_fPxPerSample = 0.5f;
    view->m_fPxPerCount[0] = 1.0f;
    view->m_nAccCurveScale = 10;
    rec().m_dSampleZ[1] = 10.0;
    rec().m_dSampleZ[2] = -10.6;  // truncated toward zero: 10 pixels down
    rec().m_dSampleZ[3] = 3.9;
    view->m_fAccZ[1] = 1.0f;
    view->m_fAccZ[2] = -2.55f;
    view->m_fAccZ[3] = 0.0f;

    view->DrawCurves(dc, 101, 1, 4, 1);

    const int left = rc().left, va = rc().top + 107;
    // Raw vertical: curve 0 of the ride test, first three lines, from its baseline.
    ASSERT_GE(dc.lines.size(), 3u);
    EXPECT_EQ(dc.lines[0].from.x, left + 1);
    EXPECT_EQ(dc.lines[0].from.y, va);
    std::vector<Point> raw = {dc.lines[0].to, dc.lines[1].to, dc.lines[2].to};
    EXPECT_EQ(raw[0].x, left + 0 + 1);  // trunc(1 * 0.5) = 0
    EXPECT_EQ(raw[0].y, va - 10);
    EXPECT_EQ(raw[1].x, left + 1 + 1);
    EXPECT_EQ(raw[1].y, va + 10);
    EXPECT_EQ(raw[2].x, left + 1 + 1);  // trunc(1.5) = 1
    EXPECT_EQ(raw[2].y, va - 3);
    EXPECT_EQ(dc.lines[0].pen, view->m_penBlue);

    // The vertical acceleration: red, from (left + trunc(101 * 0.5 / 2), baseline),
    // shifted right by 50 samples.
    auto red = LinesWithPen(view->m_penRed);
    const Line* acc = nullptr;
    for (const auto& l : red)
        if (l.from.x == left + 25 && l.from.y == va) acc = &l;
    ASSERT_NE(acc, nullptr);
    const std::size_t k = static_cast<std::size_t>(acc - red.data());
    EXPECT_EQ(red[k].to.x, left + 25 + 1);  // trunc(51 * 0.5) = 25
    EXPECT_EQ(red[k].to.y, va - 10);
    EXPECT_EQ(red[k + 1].to.x, left + 26 + 1);
    EXPECT_EQ(red[k + 1].to.y, va + 25);  // 10 * -2.55f truncates to -25
}

TEST_F(CurveDisplayTest, PointsAreClampedIntoTheGraph) {
    LayOut(2);
    view->m_fPxPerSample = 1.0f;
    view->m_fPxPerCount[0] = 1.0f;
    const int az = rc().top + 187;
    struct Case {
        double value;
        int y;
    } cases[] = {
        {187.0, rc().top + 1},                        // exactly on the top edge
        {5000.0, rc().top + 1},                       // far above
        {double(az - rc().bottom), rc().bottom - 1},  // exactly on the bottom edge
        {-1e12, rc().bottom - 1},                     // far below, beyond int
        {185.0, rc().top + 2},                        // inside: drawn where it is
    };
    for (const auto& c : cases) {
        dc.Clear();
        view->m_nLastX[0] = view->m_nLastY[0] = 0;
        rec().m_dSampleZ[1] = c.value;
        view->DrawCurves(dc, 101, 1, 2, 0);
        ASSERT_FALSE(dc.lines.empty());
        EXPECT_EQ(dc.lines[0].to.y, c.y) << "value " << c.value;
    }
}

// After scrolling on, the samples left of the view are not drawn: joined at
// the clamped edge they made a false vertical line up the graph's left
// border. The curve enters from the border at the last hidden sample's height.
TEST_F(CurveDisplayTest, SamplesScrolledOutToTheLeftDrawNoLineOnTheBorder) {
    LayOut(2);
    view->m_fPxPerSample = 1.0f;
    view->m_fPxPerCount[0] = 1.0f;
    const int az = rc().top + 187;
    const double values[] = {0, 60, -60, 80, -80, 30, -30, 10};  // samples 1..7
    for (int i = 1; i <= 7; ++i) rec().m_dSampleZ[static_cast<std::size_t>(i)] = values[i];
    view->m_nViewStart = 5;  // samples 1..3 fall left of the graph, 4 on its border
    view->m_nLastX[0] = view->m_nLastY[0] = 0;
    view->DrawCurves(dc, 101, 1, 8, 0);
    auto blue = LinesWithPen(view->m_penBlue);
    for (const Line& l : blue)
        EXPECT_FALSE(l.from.x <= rc().left && l.to.x <= rc().left && l.from.y != l.to.y)
            << "vertical line on the left border from y " << l.from.y << " to " << l.to.y;
    ASSERT_EQ(blue.size(), 3u);            // samples 5..7
    EXPECT_EQ(blue[0].from.x, rc().left);  // from sample 4's height, on the border
    EXPECT_EQ(blue[0].from.y, az + 80);
    EXPECT_EQ(blue[0].to.x, rc().left + 1);
    EXPECT_EQ(blue[0].to.y, az - 30);
    EXPECT_EQ(blue[2].to.x, rc().left + 3);
    EXPECT_EQ(blue[2].to.y, az - 10);
}

TEST_F(CurveDisplayTest, ACurvePastTheRightEdgeEndsThereAndSkipsTheRest) {
    LayOut(2);
    view->m_fPxPerSample = 0.5f;
    // x(i) = left + trunc(i / 2) + 1 reaches right (left + 500) at i = 998
    // and passes it at i = 1000.
    view->DrawCurves(dc, 101, 1, 2000, 0);
    auto blue = LinesWithPen(view->m_penBlue);
    ASSERT_EQ(blue.size(), 1000u);          // samples 1..1000, the last one clamped
    EXPECT_EQ(blue[997].to.x, rc().right);  // sample 998 lands on the edge: goes on
    EXPECT_EQ(blue.back().to.x, rc().right);
    EXPECT_EQ(view->m_nLastX[0], rc().right);
}

TEST_F(CurveDisplayTest, RawCurvesContinueAcrossCallsExactlyAsOneCallDrawsThem) {
    LayOut(1);
    view->m_fPxPerSample = 2.0f;
    view->m_fPxPerCount[0] = view->m_fPxPerCount[1] = view->m_fPxPerCount[2] = 0.5f;
    for (int i = 1; i < 40; ++i) {
        rec().m_dSampleZ[i] = 30.0 * (i % 7) - 90;
        rec().m_dSampleX[i] = 11.0 * (i % 5);
        rec().m_dSampleY[i] = -13.0 * (i % 3);
        view->m_fSpeed[i] = 0.05f * i;
    }
    view->m_bRecording = true;  // as during a run: no speed-scale choice

    view->DrawCurves(dc, 50, 1, 40, 0);
    auto once = dc.lines;

    dc.Clear();
    for (int k = 0; k < 4; ++k) view->m_nLastX[k] = view->m_nLastY[k] = 0;
    view->DrawCurves(dc, 50, 1, 17, 0);
    std::vector<Line> first = dc.lines;
    dc.Clear();
    view->DrawCurves(dc, 50, 17, 40, 0);
    std::vector<Line> second = dc.lines;

    // Each of the four curves: 16 lines in the first call, 23 in the second.
    ASSERT_EQ(first.size(), 4u * 16);
    ASSERT_EQ(second.size(), 4u * 23);
    std::vector<Line> joined;
    for (int k = 0; k < 4; ++k) {
        joined.insert(joined.end(), first.begin() + 16 * k, first.begin() + 16 * (k + 1));
        joined.insert(joined.end(), second.begin() + 23 * k, second.begin() + 23 * (k + 1));
    }
    ASSERT_EQ(joined.size(), once.size());
    for (std::size_t i = 0; i < once.size(); ++i) {
        EXPECT_EQ(joined[i].from.x, once[i].from.x) << i;
        EXPECT_EQ(joined[i].from.y, once[i].from.y) << i;
        EXPECT_EQ(joined[i].to.x, once[i].to.x) << i;
        EXPECT_EQ(joined[i].to.y, once[i].to.y) << i;
    }
}

TEST_F(CurveDisplayTest, FirstZeroMeansOneAndBadRangesDrawNothing) {
    LayOut(2);
    view->DrawCurves(dc, 101, 0, 3, 0);
    EXPECT_EQ(LinesWithPen(view->m_penBlue).size(), 2u);
    for (auto [first, last] : {std::pair{5, 4}, std::pair{1, 80000}, std::pair{1, 90000}}) {
        dc.Clear();
        view->DrawCurves(dc, 101, first, last, 2);
        EXPECT_TRUE(dc.lines.empty()) << first << ".." << last;
    }
}

TEST_F(CurveDisplayTest, PhaseMarkersAreDottedAtTheirSamplesAndOnlyInsideTheGraph) {
    LayOut(1);
    view->m_fPxPerSample = 0.02f;
    view->m_nViewStart = 0;
    view->m_nAcc5 = 1000;
    view->m_nAcc95 = 2950;
    view->m_nDec95 = 20000;
    view->m_nDec5 = 30000;  // (30050 * 0.02) = 601 pixels: beyond the right edge
    view->m_nRecalcPending = 0;
    view->m_fSpeed[0] = 10;
    view->DrawCurves(dc, 101, 1, 10, 1);

    const Pen marker{PenStyle::Dot, 1, RGB(0, 0, 100)};
    auto dotted = LinesWithPen(marker);
    ASSERT_EQ(dotted.size(), 3u);
    const int left = rc().left, top = rc().top;
    EXPECT_EQ(dotted[0].from.x, left + 21);  // trunc(1050 * 0.02)
    EXPECT_EQ(dotted[0].from.y, top + 47);
    EXPECT_EQ(dotted[0].to.y, rc().bottom - 10);
    EXPECT_EQ(dotted[1].from.x, left + 60);  // 3000 * 0.02
    EXPECT_EQ(dotted[1].from.y, top + 67);
    EXPECT_EQ(dotted[1].to.y, top + 147);
    EXPECT_EQ(dotted[2].from.x, left + 401);
    EXPECT_EQ(dotted[2].to.x, left + 401);
    // Drawing ends with the blue pen and the continuation reset.
    EXPECT_EQ(dc.CurrentPen(), view->m_penBlue);
    EXPECT_EQ(view->m_nLastX[0], 0);
}

TEST_F(CurveDisplayTest, SpeedScaleFollowsTheMaximumSpeed) {
    struct Case {
        float maxSpeed;
        int scale;
        const char* legend;
    } cases[] = {
        {2.49f, 40, "V:1.0m/s"}, {2.5f, 20, "V:2.0m/s"}, {-2.5f, 20, "V:2.0m/s"}, {5.0f, 10, "V:4.0m/s"},
        {7.49f, 10, "V:4.0m/s"}, {7.5f, 5, "V:8.0m/s"},  {1e30f, 5, "V:8.0m/s"},
    };
    for (int mode : {1, 2}) {
        for (const auto& c : cases) {
            LayOut(mode);
            rec().m_fMaxSpeed = c.maxSpeed;
            view->m_fSpeed[0] = 151;
            view->ShowRecordCurves(dc, 101, 1, 2, 0);
            EXPECT_EQ(view->m_nSpeedScale, c.scale) << "mode " << mode << " speed " << c.maxSpeed;
            EXPECT_EQ(form.texts[1125], c.legend) << "mode " << mode << " speed " << c.maxSpeed;
        }
    }
}

TEST_F(CurveDisplayTest, SpeedScaleIsKeptForShortSpeedCurvesAndDuringARideRun) {
    LayOut(1);
    rec().m_fMaxSpeed = 6.0f;
    view->m_fSpeed[0] = 150;
    view->ShowRecordCurves(dc, 101, 1, 2, 0);
    EXPECT_EQ(view->m_nSpeedScale, 40);

    view->m_fSpeed[0] = 151;
    view->m_bRecording = true;
    view->ShowRecordCurves(dc, 101, 1, 2, 0);
    EXPECT_EQ(view->m_nSpeedScale, 40);

    LayOut(2);  // the fall test chooses even while recording
    view->ShowRecordCurves(dc, 101, 1, 2, 0);
    EXPECT_EQ(view->m_nSpeedScale, 10);
}

// Whatever repaints the form after a record's curves were drawn (the paint
// labels of a repaint that keeps the backing image, a full paint of the
// grid, a paint of the empty slot), the speed legend goes on naming the
// scale of the drawn speed curve. Metering keeps its own legend.
TEST_F(CurveDisplayTest, SpeedLegendKeepsNamingTheDrawnScaleThroughRepaints) {
    const struct {
        float maxSpeed;
        int scale;
        const char* legend;
    } cases[] = {{1.0f, 40, "V:1.0m/s"},
                 {2.71f, 20, "V:2.0m/s"},
                 {3.0f, 20, "V:2.0m/s"},
                 {5.5f, 10, "V:4.0m/s"},
                 {8.0f, 5, "V:8.0m/s"}};
    for (int mode : {1, 2}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " speed " << c.maxSpeed);
            LayOut(mode);
            rec().m_nTestMode = mode;
            rec().m_fMaxSpeed = c.maxSpeed;
            doc.m_nRecordCount = 1;
            view->m_nRecord = 1;
            view->m_fSpeed[0] = 151;
            view->ShowRecordCurves(dc, 101, 1, 2, 0);
            ASSERT_EQ(view->m_nSpeedScale, c.scale);

            view->PaintControls();
            EXPECT_EQ(form.texts[1125], c.legend) << "repaint of the controls";
            view->OnDraw(dc);
            EXPECT_EQ(form.texts[1125], c.legend) << "full paint";
            // A speed curve too short to choose from keeps the last scale.
            view->m_fSpeed[0] = 100;
            view->OnDraw(dc);
            EXPECT_EQ(view->m_nSpeedScale, c.scale);
            EXPECT_EQ(form.texts[1125], c.legend) << "paint of a short record";
            // The empty slot: the next run's live speed curve uses this scale.
            view->m_nRecord = 2;
            view->OnDraw(dc);
            EXPECT_EQ(form.texts[1125], c.legend) << "paint of the empty slot";
        }
    }
    // Laying out a mode starts again from 40 px per m/s and redraws the graph.
    form.invalidations = 0;
    LayOut(2);
    EXPECT_EQ(view->m_nSpeedScale, 40);
    EXPECT_EQ(form.texts[1125], "V:1.0m/s");
    EXPECT_EQ(form.invalidations, 1);
    // Metering shown with a ride record in the working record.
    LayOut(5);
    rec().m_nTestMode = 1;
    view->OnDraw(dc);
    EXPECT_EQ(form.texts[1125], "A:0.5g");
}

TEST_F(CurveDisplayTest, ClicksScrollOneColumnOnAndBack) {
    LayOut(1);  // 5.0 s per column: 4000 samples
    form.invalidations = 0;
    view->m_nViewStart = 0;
    const int mid = rc().top + 100;
    view->OnLButtonDown(0, {rc().left + 10, mid});
    EXPECT_EQ(view->m_nViewStart, 4000);
    EXPECT_EQ(form.invalidations, 1);
    view->OnLButtonDown(0, {rc().right - 10, mid});
    EXPECT_EQ(view->m_nViewStart, 1);  // 0 is raised to 1

    // Zone edges: left itself is outside the on-zone, right itself inside the back-zone.
    view->m_nViewStart = 8000;
    view->OnLButtonDown(0, {rc().left, mid});
    EXPECT_EQ(view->m_nViewStart, 8000);
    view->OnLButtonDown(0, {rc().right, mid});
    EXPECT_EQ(view->m_nViewStart, 4000);
    view->OnLButtonDown(0, {rc().left + 51, mid});
    EXPECT_EQ(view->m_nViewStart, 4000);
}

TEST_F(CurveDisplayTest, AClickOnTheTopEdgeOnlyResetsTheContinuation) {
    LayOut(1);
    form.invalidations = 0;
    view->m_nViewStart = 8000;
    view->m_nLastX[2] = 300;
    view->m_nLastY[2] = 50;
    view->OnLButtonDown(0, {rc().left + 10, rc().top});
    EXPECT_EQ(view->m_nViewStart, 8000);
    EXPECT_EQ(view->m_nLastX[2], 0);
    EXPECT_EQ(view->m_nLastY[2], 0);
    EXPECT_EQ(form.invalidations, 0);

    view->OnLButtonDown(0, {rc().left + 10, rc().bottom});  // the bottom edge is inside
    EXPECT_EQ(view->m_nViewStart, 12000);

    // While recording the continuation survives and nothing is invalidated.
    view->m_bRecording = true;
    view->m_nLastX[1] = 77;
    view->OnLButtonDown(0, {rc().left + 10, rc().top + 5});
    EXPECT_EQ(view->m_nLastX[1], 77);
    EXPECT_EQ(form.invalidations, 1);
}

TEST_F(CurveDisplayTest, SevenTimeScaleClicksRunTheCycleBackToFiveSeconds) {
    LayOut(1);
    const char* expected[] = {"3.0s", "2.0s", "1.0s", "20.0s", "10.0s", "7.5s", "5.0s"};
    const float seconds[] = {3.0f, 2.0f, 1.0f, 20.0f, 10.0f, 7.5f, 5.0f};
    for (int k = 0; k < 7; ++k) {
        view->OnLButtonDown(0, {rc().left + 61, rc().top + 100});
        EXPECT_EQ(view->m_strTimeScale, expected[k]);
        EXPECT_FLOAT_EQ(view->m_fSecondsPerDiv, seconds[k]);
        EXPECT_FLOAT_EQ(view->m_fPxPerSample, 0.1f / seconds[k]);
    }
    EXPECT_EQ(view->m_nTimeScaleCode, 16);

    // Metering's half second is outside the cycle: only the pixel step is recomputed.
    LayOut(5);
    view->m_fPxPerSample = 1.0f;
    view->OnLButtonDown(0, {rc().left + 240, rc().top + 100});
    EXPECT_EQ(view->m_nTimeScaleCode, 160);
    EXPECT_EQ(view->m_strTimeScale, "0.5s");
    EXPECT_FLOAT_EQ(view->m_fPxPerSample, 0.2f);
}

class MeteringSweepTest : public CurveDisplayTest {
protected:
    std::vector<double> z0;
    std::vector<float> a0;

    void SetUp() override {
        CurveDisplayTest::SetUp();
        LayOut(5);
        view->m_nViewStart = 400;
        view->m_fPxPerSample = 0.5f;  // x reaches right (left + 500) exactly at sample 1398
        view->m_fPxPerCount[0] = 80.0f;
        auto& z = rec().m_dSampleZ;
        z[0] = 300;
        for (int p = 1; p <= 300; ++p) z[p] = 1000 + p;
        view->m_fAccZ[0] = 2000;
        for (int k = 1; k <= 2000; ++k) view->m_fAccZ[k] = 0.0001f * static_cast<float>(k % 97);
        z0.assign(z.begin(), z.begin() + 301);
        a0.assign(view->m_fAccZ.begin(), view->m_fAccZ.begin() + 2001);
    }
};

TEST_F(MeteringSweepTest, ASweepShortOfTheEdgeGoesOnWhereItStopped) {
    view->DrawCurves(dc, 400, 400, 900, 1);
    ASSERT_EQ(dc.lines.size(), 500u);
    EXPECT_EQ(dc.lines.back().to.x, rc().left + 250);  // trunc(499 * 0.5) + 1
    EXPECT_EQ(view->m_nLastX[0], rc().left + 250);
    EXPECT_EQ(rec().m_dSampleZ[0], 300);

    dc.Clear();
    view->DrawCurves(dc, 400, 900, 1000, 1);
    EXPECT_EQ(dc.lines.front().from.x, rc().left + 250);
}

// The run ends a sweep where its own reckoning says the right edge is; the
// drawing stops at the same point, and the view as the run's front end shows
// the sweep's figures and starts the next sweep at the left edge.
TEST_F(MeteringSweepTest, TheDrawingStopsWhereTheRunEndsTheSweep) {
    view->ShowRecordCurves(dc, 400, 400, 2000, 1);
    // Samples 400..1398: the last one lands exactly on the right edge.
    ASSERT_EQ(dc.lines.size(), 999u);
    EXPECT_EQ(dc.lines.back().to.x, rc().right);
    EXPECT_EQ(SweepEdge({rc().right - rc().left, view->m_fPxPerSample}, 400, 400, 2000), 1398);
    EXPECT_EQ(view->MakeRunWorkspace().strip.width, rc().right - rc().left);

    rec().m_nTestMode = 5;
    view->m_runHost.SweepEnded();
    EXPECT_EQ(view->m_nLastX[0], 0);
    EXPECT_FALSE(form.texts[1112].empty());
}

// Drawing only draws: the speed scale, the result panel, the record's samples
// and the sweep's state are left to the steps before and after it.
TEST_F(MeteringSweepTest, DrawingAloneChangesNothingButTheDrawing) {
    view->DrawCurves(dc, 400, 400, 2000, 1);
    EXPECT_EQ(dc.lines.back().to.x, rc().right);
    EXPECT_TRUE(form.texts[1112].empty());
    const auto& z = rec().m_dSampleZ;
    for (int p = 0; p <= 300; ++p) ASSERT_EQ(z[p], z0[p]) << p;
    for (int k = 1; k <= 2000; ++k) ASSERT_EQ(view->m_fAccZ[k], a0[k]) << k;

    for (int mode : {1, 2}) {
        LayOut(mode);
        rec().m_fMaxSpeed = 6.0f;
        rec().m_fMaxAcc = 1.25f;
        view->m_fSpeed[0] = 151;
        view->m_nRecalcPending = 1;
        view->m_nSpeedScale = 40;  // the choice for 6 m/s would be 10
        form.texts.clear();
        view->DrawCurves(dc, 101, 1, 100, 2);
        EXPECT_EQ(view->m_nSpeedScale, 40) << "mode " << mode;
        EXPECT_EQ(view->m_nRecalcPending, 1) << "mode " << mode;
        EXPECT_TRUE(form.texts.empty()) << "mode " << mode;
    }
}

TEST_F(CurveDisplayTest, PaintingDrawsTheHatchedGridAndTheTimeScaleCaption) {
    LayOut(1);
    rec().m_nTestMode = 1;
    doc.m_nRecordCount = 0;
    view->m_nRecord = 1;
    dc.SelectPen(Pen{PenStyle::Solid, 3, RGB(1, 2, 3)});
    view->OnDraw(dc);

    ASSERT_EQ(dc.fills.size(), 1u);
    EXPECT_EQ(dc.fills[0].rect, rc());
    EXPECT_EQ(dc.fills[0].brush, (Brush{BrushStyle::HatchCross, RGB(200, 200, 0)}));
    const Pen grid{PenStyle::Solid, 1, RGB(160, 130, 140)};
    auto lines = LinesWithPen(grid);
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines[0].from.x, rc().left + 2);
    EXPECT_EQ(lines[0].to.x, rc().right - 2);
    EXPECT_EQ(lines[9].from.y, rc().top + 387);
    EXPECT_EQ(lines[10].from.x, rc().left + 75);
    EXPECT_EQ(lines[15].from.x, rc().left + 475);
    EXPECT_EQ(lines[15].to.y, rc().bottom);

    ASSERT_EQ(dc.texts.size(), 1u);
    EXPECT_EQ(dc.texts[0].at.x, rc().left + 65);
    EXPECT_EQ(dc.texts[0].at.y, rc().top + 10);
    EXPECT_EQ(dc.texts[0].text, "5.0s");
    EXPECT_EQ(dc.BkColor(), RGB(210, 210, 170));
    EXPECT_EQ(form.spinRanges[1014], std::make_pair(1, 1));
    EXPECT_EQ(dc.CurrentPen(), (Pen{PenStyle::Solid, 3, RGB(1, 2, 3)}));  // restored
}

TEST_F(CurveDisplayTest, PaintingDrawsTheShownRecordButNoRideCurvesWhileRecording) {
    LayOut(1);
    rec().m_nTestMode = 1;
    doc.m_nRecordCount = 1;
    view->m_nRecord = 1;
    view->m_fSpeed[0] = 100;
    view->m_fAccZ[0] = 100;
    view->m_nLastX[0] = 222;
    view->OnDraw(dc);
    EXPECT_EQ(LinesWithPen(view->m_penBlue).size(), 3u * 99);
    EXPECT_EQ(view->m_nLastX[0], 0);

    dc.Clear();
    view->m_bRecording = true;
    view->OnDraw(dc);
    EXPECT_TRUE(LinesWithPen(view->m_penBlue).empty());

    // The empty slot after the last record shows no curves.
    dc.Clear();
    view->m_bRecording = false;
    view->m_nRecord = 2;
    view->OnDraw(dc);
    EXPECT_TRUE(LinesWithPen(view->m_penBlue).empty());
}

}  // namespace
}  // namespace tarvo::test
