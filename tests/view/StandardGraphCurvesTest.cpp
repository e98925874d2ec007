// The standard curves over the graph: drawn only when chosen, each on its own
// row and scale, at the x where the display draws the same sample.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "analysis/standard/StandardAnalysis.h"
#include "analysis/standard/StandardConstants.h"
#include "tests/support/CompareFixtures.h"
#include "tests/view/ViewFixture.h"
#include "view/StandardGraphCurves.h"
#include "view/StandardMarkers.h"

namespace tarvo {
namespace {

using test::RecordingDrawContext;

// Ties one set of flags to the style and data it must bring onto the graph. Style and curve are
// function pointers, so the table can be built without analysing a ride; the tests call them when
// they need the values.
struct CurveCase {
    const char* name;
    StandardGraphCurves chosen;
    const StandardCurveStyle& (*style)();
    const std::vector<double>& (*curve)(const standard::RideFigures&);
};

const StandardCurveStyle& Jerk() {
    return StandardJerkStyle();
}
// A plain function pointer cannot carry the axis letter, so each axis gets its own wrapper.
const StandardCurveStyle& VibZ() {
    return StandardVibrationStyle('z');
}
const StandardCurveStyle& VibX() {
    return StandardVibrationStyle('x');
}
const StandardCurveStyle& VibY() {
    return StandardVibrationStyle('y');
}

// The four flags are positional: jerk, Z, X, Y. Reordering the bool fields of StandardGraphCurves
// would still compile, but would pair a flag with another curve's style and data.
const CurveCase kCases[] = {
    {"jerk",
     {true, false, false, false},
     Jerk,
     [](const standard::RideFigures& f) -> const std::vector<double>& { return f.jerk; }},
    {"vibZ",
     {false, true, false, false},
     VibZ,
     [](const standard::RideFigures& f) -> const std::vector<double>& { return f.vibZ; }},
    {"vibX",
     {false, false, true, false},
     VibX,
     [](const standard::RideFigures& f) -> const std::vector<double>& { return f.vibX; }},
    {"vibY",
     {false, false, false, true},
     VibY,
     [](const standard::RideFigures& f) -> const std::vector<double>& { return f.vibY; }},
};

class StandardGraphCurvesTest : public test::ViewFixture {
protected:
    // The ride is analysed once, on first use, and shared by the tests. It is const, so a test
    // needing a variant copies it.
    static const standard::StandardResult& Ride() {
        static const standard::StandardResult r = [] {
            const auto record = test::RideRecord(12.0, 1);
            return standard::AnalyseStandard(*record);
        }();
        return r;
    }

    // The whole record across the graph (many samples per pixel), or 0.25 s
    // of it from 1.75 s on, as the car starts (several pixels per sample).
    void WholeRecord() {
        // The view counts samples from 1, while the curve vectors start at 0. The 4 pixels taken
        // off the width keep the last sample left of the right edge, which the peak test demands
        // strictly.
        view->m_nViewStart = 1;
        view->m_fPxPerSample =
            static_cast<float>(rc().Width() - 4) / static_cast<float>(Ride().ride.jerk.size());
    }
    void Zoomed() {
        view->m_nViewStart = 1 + static_cast<int>(1.75 * standard::kSampleRate);
        // A quarter second of samples fills the width: at 400 samples per second, 100 samples
        // would share it.
        view->m_fPxPerSample =
            static_cast<float>(rc().Width()) / (0.25f * static_cast<float>(standard::kSampleRate));
    }

    // Matches on exact pen colour, so telling curves apart relies on their styles having different
    // colours.
    std::vector<RecordingDrawContext::Line> LinesIn(Rgb color) const {
        std::vector<RecordingDrawContext::Line> out;
        for (const auto& l : dc.lines)
            if (l.pen.color == color) out.push_back(l);
        return out;
    }
};

TEST_F(StandardGraphCurvesTest, NothingIsDrawnUnlessChosenOrForABrakeTest) {
    // Makes sure the empty drawing below comes from the unset flags and not from the kind of
    // record.
    ASSERT_EQ(Ride().kind, standard::Kind::Ride);
    WholeRecord();
    DrawStandardCurves(dc, *view, Ride(), StandardGraphCurves{});
    EXPECT_TRUE(dc.lines.empty());
    EXPECT_TRUE(dc.texts.empty());

    // The copy keeps the ride's filled curves and changes only the kind, so the kind alone must
    // suppress the drawing.
    standard::StandardResult brake = Ride();
    brake.kind = standard::Kind::Brake;
    DrawStandardCurves(dc, *view, brake, StandardGraphCurves{true, true, true, true});
    EXPECT_TRUE(dc.lines.empty());
    EXPECT_TRUE(dc.texts.empty());
}

TEST_F(StandardGraphCurvesTest, EachChosenCurveLiesOnItsRowWithItsPeakAtItsSample) {
    const standard::RideFigures& f = Ride().ride;
    for (const CurveCase& c : kCases) {
        for (const bool zoomed : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (zoomed ? " zoomed" : " whole"));
            zoomed ? Zoomed() : WholeRecord();
            // The context collects output across draws, so the previous case would otherwise be
            // counted in this one.
            dc.Clear();
            DrawStandardCurves(dc, *view, Ride(), c.chosen);
            const StandardCurveStyle& style = c.style();
            const std::vector<double>& y = c.curve(f);
            ASSERT_FALSE(y.empty());

            // Only this curve: every line in its colour, inside its band.
            const auto lines = LinesIn(style.color);
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines.size(), dc.lines.size());
            const int baseline = rc().top + style.row;
            // minX and maxX start at the opposite edges so that the first point replaces both.
            int top = baseline, bottom = baseline, minX = rc().right, maxX = rc().left;
            for (const auto& l : lines)
                for (const Point& p : {l.from, l.to}) {
                    EXPECT_GT(p.x, rc().left);
                    EXPECT_LT(p.x, rc().right);
                    top = std::min(top, p.y);
                    bottom = std::max(bottom, p.y);
                    minX = std::min(minX, p.x);
                    maxX = std::max(maxX, p.x);
                }
            EXPECT_GE(top, baseline - kStandardCurveHalfHeight);
            EXPECT_LE(bottom, baseline + kStandardCurveHalfHeight);

            // The largest value shown, found through the markers' mapping, is
            // drawn at that sample's x and at its height on the curve's scale.
            std::size_t peak = 0;
            int peakX = 0, firstX = rc().right, lastX = rc().left;
            for (std::size_t k = 0; k < y.size(); ++k) {
                int x = 0;
                // Samples outside the shown stretch are skipped, so peak and scale concern visible
                // values only.
                if (!StandardMarkerX(*view, static_cast<double>(k) / standard::kSampleRate, x)) continue;
                firstX = std::min(firstX, x);
                lastX = std::max(lastX, x);
                // peakX 0 means nothing found yet; the frame starts at x 100. When zoomed, sample
                // 0 is off the graph, so the first visible sample must replace it even if its
                // value is smaller.
                if (std::fabs(y[k]) > std::fabs(y[peak]) || peakX == 0) {
                    peak = k;
                    peakX = x;
                }
            }
            ASSERT_NE(peakX, 0);
            EXPECT_LE(std::abs(minX - firstX), 1);
            EXPECT_LE(std::abs(maxX - lastX), 1);
            const double full = StandardCurveFullScale(*view, y);
            EXPECT_GE(full, std::fabs(y[peak]));
            // With the scale under 2.5 times the peak, the peak rises above 1/2.5 of the half
            // height, hence the 2/5 below. For a half height of 20 and a peak of 2, the scale
            // stays under 5 and the peak reaches at least 8 pixels.
            EXPECT_LT(full, 2.5 * std::fabs(y[peak]));
            // Pixel y grows downwards, so positive values are subtracted from the baseline. The
            // rounding must equal the drawing's, because y is compared exactly while x may be one
            // pixel off.
            const int peakY =
                baseline - static_cast<int>(std::lround(y[peak] / full * kStandardCurveHalfHeight));
            EXPECT_GE(std::abs(peakY - baseline), kStandardCurveHalfHeight * 2 / 5);
            // With many samples per pixel, a drawing that merely skipped samples could miss the
            // peak; some line must end on it.
            bool reached = false;
            for (const auto& l : lines)
                for (const Point& p : {l.from, l.to})
                    reached = reached || (std::abs(p.x - peakX) <= 1 && p.y == peakY);
            EXPECT_TRUE(reached) << "peak at sample " << peak << " x " << peakX << " y " << peakY;

            // Its label: caption and scale in its colour above its band.
            ASSERT_EQ(dc.texts.size(), 1u);
            EXPECT_EQ(dc.texts[0].color, style.color);
            EXPECT_NE(dc.texts[0].text.find(Text(style.caption)), std::string::npos) << dc.texts[0].text;
            EXPECT_NE(dc.texts[0].text.find("±"), std::string::npos);
            EXPECT_LT(dc.texts[0].at.y, baseline - kStandardCurveHalfHeight);
        }
    }
}

// Checks only that no curve or label displaces another; rows and heights are covered curve by
// curve above.
TEST_F(StandardGraphCurvesTest, AllFourTogetherEachOnItsOwnRow) {
    WholeRecord();
    DrawStandardCurves(dc, *view, Ride(), StandardGraphCurves{true, true, true, true});
    EXPECT_EQ(dc.texts.size(), 4u);
    for (const CurveCase& c : kCases) EXPECT_FALSE(LinesIn(c.style().color).empty()) << c.name;
}

}  // namespace
}  // namespace tarvo
