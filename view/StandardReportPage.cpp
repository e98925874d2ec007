// The standard report's two pages. Coordinates are those of the classic
// report: 0.1 mm from the top-left of the printable area, y negative
// downwards; the printing context maps them.
#include "view/StandardReportPage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "analysis/standard/Sidecar.h"
#include "analysis/standard/StandardAnalysis.h"
#include "analysis/standard/StandardConstants.h"
#include "document/Gbk.h"
#include "platform/ControlIds.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "platform/Utf8.h"
#include "view/ChartAxis.h"
#include "view/ReportText.h"
#include "view/StandardLabels.h"
#include "view/StandardReasons.h"
#include "view/TarvoView.h"

#ifndef TARVO_VERSION
// Fallback for a build that does not define the version itself; the text is printed in the
// report's header.
#define TARVO_VERSION "1.0.0"
#endif

namespace tarvo {

namespace {

const char* const kFace = "宋体";
// Sizes are in the page's units of 0.1 mm, and the layout counts on them: a table row of 52 has to
// hold the 34 of kTableFont, or two lines of kSourceFont.
const Font kTitleFont{kFace, 80, 30, 400};
const Font kHeaderFont{kFace, 40, 13, 400};
const Font kTableFont{kFace, 34, 11, 400};
const Font kSourceFont{kFace, 22, 8, 400};
const Font kChartFont{kFace, 30, 10, 400};
const Font kFailFont{kFace, 34, 11, 700};

const Pen kFramePen{PenStyle::Solid, 3, RGB(0, 0, 0)};
const Pen kGridPen{PenStyle::Solid, 1, RGB(120, 120, 120)};
const Pen kZeroPen{PenStyle::Dot, 1, RGB(90, 90, 90)};
const Pen kCurvePen{PenStyle::Solid, 2, RGB(0, 0, 160)};
const Pen kMarkerPen{PenStyle::Dot, 2, RGB(0, 120, 0)};
const Pen kPairPen{PenStyle::Solid, 3, RGB(200, 0, 0)};
const Pen kLevelPen{PenStyle::Dot, 2, RGB(200, 0, 0)};
// Much wider than kLevelPen, so that the stretches where the curve is beyond the level stand out
// on the dotted line they are drawn over.
const Pen kAbovePen{PenStyle::Solid, 8, RGB(200, 0, 0)};
constexpr Rgb kFailColour = RGB(200, 0, 0);

// Page 1
constexpr int kLeft = 150;
// Page 2 shares these margins: its right-hand charts start at 150 + 1380 = 1530 and, being 1270
// wide, end exactly at 2800. Changing a margin means changing the chart sizes in DrawCharts as
// well.
constexpr int kRight = 2800;
constexpr int kTitleY = -100;
constexpr int kHeaderTop = -230;
constexpr int kHeaderPitch = 55;
constexpr int kHeaderRightX = 1500;
constexpr int kTableTop = -620;
constexpr int kRowPitch = 52;
// Left edges of the table's columns after the first, which starts at kLeft. Each column ends where
// the next begins, and the widths given to FitText are taken from these differences.
constexpr int kColValue = 600;
constexpr int kColUnit = 820;
constexpr int kColLimit = 960;
constexpr int kColResult = 1420;
constexpr int kColSource = 1640;
constexpr int kNotePitch = 40;

void Line(IDrawContext& dc, int x1, int y1, int x2, int y2) {
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
}

std::string Number(double v, int decimals) {
    return FixedText(v, decimals);
}

// The record's own strings are GBK while the messages are UTF-8, so each record string passes
// through here before it is joined to other text.
std::string Utf8(const std::string& gbk) {
    return GbkToUtf8Lossy(gbk);
}

// ---- page 1 --------------------------------------------------------------

std::string OrNotEntered(const std::optional<double>& v, const char* unit, int decimals) {
    return v ? Number(*v, decimals) + " " + unit : Text(Msg::StdNotEntered);
}

// A ride without a direction keeps the dash. A brake test whose motion was found gets its
// direction and the motion's name; one without a motion gets the fixed falling text. The record's
// start and target floors follow in every case.
std::string DirectionText(const StandardReportData& d) {
    const CTestData& rec = *d.record;
    std::string dir = "—";
    if (d.result.kind == standard::Kind::Ride && d.result.ride.direction != 0)
        dir = Text(d.result.ride.direction > 0 ? Msg::StdUp : Msg::StdDown);
    else if (d.result.kind == standard::Kind::Brake && d.result.brake.motion != standard::BrakeMotion::None)
        dir = Text(d.result.brake.direction > 0 ? Msg::StdUp : Msg::StdDown) + " (" +
              StandardMotionText(d.result.brake.motion) + ")";
    else if (d.result.kind == standard::Kind::Brake)
        dir = Text(Msg::StdDownFall);
    return dir + ", " + Utf8(rec.m_strStartFloor) + " → " + Utf8(rec.m_strTargetFloor) +
           Text(Msg::StdFloorSuffix);
}

void DrawHeader(IDrawContext& dc, const StandardReportData& d) {
    const CTestData& rec = *d.record;
    const StandardReportSettings& s = *d.settings;
    dc.SelectFont(kTitleFont);
    dc.TextOut(kLeft, kTitleY, Text(Msg::StdTitle));
    dc.SelectFont(kHeaderFont);
    // The left column gives up 40 units so that a full line does not touch the right one: 1500 -
    // 150 - 40 = 1310 units are turned into a number of characters for FitText.
    const int w = CharsIn(kHeaderRightX - kLeft - 40, kHeaderFont);
    const int wr = CharsIn(kRight - kHeaderRightX, kHeaderFont);
    const std::string left[] = {
        Text(Msg::StdSite, {Utf8(rec.m_strPlace)}),
        Text(Msg::StdLiftModel),
        Text(Msg::StdRatedSpeedLoad,
             {OrNotEntered(s.lift.ratedSpeed, "m/s", 2), OrNotEntered(s.lift.ratedLoad, "kg", 0)}),
        Text(Msg::StdDirectionFloors, {DirectionText(d)}),
        Text(Msg::StdTestLoadKind, {Utf8(rec.m_strTestMass), StandardKindText(d.result.kind)}) +
            (d.result.kind == standard::Kind::Brake
                 ? Text(Msg::StdPurposeSuffix, {StandardPurposeText(d.purpose)})
                 : std::string()),
    };
    char collector[160];
    // The translated text goes through "%s" so that a percent sign in it is not read as a format.
    // The second call appends the three full scales in the space that is left, and snprintf cuts
    // whatever does not fit in the buffer.
    std::snprintf(collector, sizeof collector, "%s", Text(Msg::StdCollector).c_str());
    const std::size_t used = std::strlen(collector);
    std::snprintf(collector + used, sizeof collector - used, " Z %d / X %d / Y %d", rec.m_nFullScaleZ,
                  rec.m_nFullScaleX, rec.m_nFullScaleY);
    const std::string right[] = {
        Text(Msg::StdDate, {Utf8(rec.m_strTestDate)}),
        collector,
        Text(Msg::StdSampleRate, {Number(standard::kSampleRate, 0)}),
        Text(Msg::StdVersion, {TARVO_VERSION}),
        Text(Msg::StdRuleSet,
             {d.result.kind == standard::Kind::Brake
                  ? (d.verdicts.empty() ? std::string("—")
                                        : StandardRuleSetShown(s.limits, d.verdicts.front().rule))
                  : StandardRuleSetShown(s.limits, StandardRuleSetName(s.limits, s.lift))}),
    };
    // Both arrays must hold five entries, one pair to a line. The lines run from -230 to -450, and
    // the method and the limits file follow at -505 and -560 across the full width, above the
    // table's top at -620. A further line would run into the table.
    for (int i = 0; i < 5; ++i) {
        dc.TextOut(kLeft, kHeaderTop - kHeaderPitch * i, FitText(left[i], w));
        dc.TextOut(kHeaderRightX, kHeaderTop - kHeaderPitch * i, FitText(right[i], wr));
    }
    const int y = kHeaderTop - kHeaderPitch * 5;
    dc.TextOut(kLeft, y,
               FitText(Text(Msg::StdMethod, {standard::MethodText()}), CharsIn(kRight - kLeft, kHeaderFont)));
    dc.TextOut(kLeft, y - kHeaderPitch,
               FitText(Text(Msg::StdLimitsFile,
                            {StandardReasonText(s.limits.origin) +
                             (s.limits.note.empty() ? std::string() : " (" + s.limits.note + ")")}),
                       CharsIn(kRight - kLeft, kHeaderFont)));
}

// The notes below the table: one per distinct reason, numbered from 1.
class Notes {
public:
    // Returns the number of a reason already noted, or appends it and returns the new size, so
    // numbers follow first use: reasons A, B, A give 1, 2, 1. Callers pass the translated text, so
    // reasons are told apart by what the reader sees.
    int Number(const std::string& reason) {
        for (std::size_t i = 0; i < m_texts.size(); ++i)
            if (m_texts[i] == reason) return static_cast<int>(i) + 1;
        m_texts.push_back(reason);
        return static_cast<int>(m_texts.size());
    }
    const std::vector<std::string>& Texts() const { return m_texts; }

private:
    std::vector<std::string> m_texts;
};

std::string WithNote(const std::string& text, Notes& notes, const std::string& reason) {
    return text + " [" + std::to_string(notes.Number(reason)) + "]";
}

// Draws the grid, the head row and one row per entry of StandardRows, and returns the table's
// lower edge, below which DrawNotes starts. On the way it collects in notes the reasons that the
// cells refer to by number.
int DrawTable(IDrawContext& dc, const StandardReportData& d, Notes& notes) {
    const auto rows = StandardRows(d.result, d.verdicts);
    // The extra row is the head: 20 rows give -620 - 52 * 21 = -1712.
    const int bottom = kTableTop - kRowPitch * (static_cast<int>(rows.size()) + 1);
    dc.SelectPen(kGridPen);
    for (std::size_t r = 1; r <= rows.size(); ++r)
        Line(dc, kLeft, kTableTop - kRowPitch * static_cast<int>(r), kRight,
             kTableTop - kRowPitch * static_cast<int>(r));
    for (int x : {kColValue, kColUnit, kColLimit, kColResult, kColSource}) Line(dc, x, kTableTop, x, bottom);
    // The frame comes after the thin grid, so its heavier lines lie on top where the two meet.
    dc.SelectPen(kFramePen);
    Line(dc, kLeft, kTableTop, kRight, kTableTop);
    Line(dc, kLeft, bottom, kRight, bottom);
    Line(dc, kLeft, kTableTop, kLeft, bottom);
    Line(dc, kRight, kTableTop, kRight, bottom);

    dc.SelectFont(kTableFont);
    // Centres the text in its row: (52 - 34) / 2 = 9 units below the row's upper line.
    const int drop = (kRowPitch - kTableFont.height) / 2;
    const Msg heads[] = {Msg::StdHeadFigure, Msg::StdHeadValue,   Msg::StdHeadUnit,
                         Msg::StdHeadLimit,  Msg::StdHeadVerdict, Msg::StdHeadSource};
    const int xs[] = {kLeft, kColValue, kColUnit, kColLimit, kColResult, kColSource};
    for (int c = 0; c < 6; ++c) dc.TextOut(xs[c] + 15, kTableTop - drop, Text(heads[c]));

    int y = kTableTop - kRowPitch;
    for (const StandardRow& row : rows) {
        const int ty = y - drop;
        dc.SelectFont(kTableFont);
        // A figure judged by several limits takes several rows; its caption, value and unit are
        // printed on the first of them only, and the rows after it carry just a verdict.
        if (row.firstOfFigure) {
            dc.TextOut(kLeft + 15, ty,
                       FitText(StandardCaption(row), CharsIn(kColValue - kLeft - 20, kTableFont)));
            std::string value = StandardValueText(*row.value, row.label.decimals);
            if (!row.value->applicable) value = WithNote(value, notes, StandardReasonText(row.value->reason));
            dc.TextOut(kColValue + 15, ty, value);
            dc.TextOut(kColUnit + 15, ty, row.label.unit);
        }
        if (row.verdict) {
            const standard::Verdict& v = *row.verdict;
            dc.TextOut(kColLimit + 15, ty,
                       FitText(StandardLimitText(v.limit), CharsIn(kColResult - kColLimit - 20, kTableFont)));
            std::string result = StandardResultText(v.result);
            // Only a verdict that does not apply gets a note number; a pass or a fail stands
            // without one.
            if (v.result == standard::Result::NotApplicable)
                result = WithNote(result, notes, StandardReasonText(v.reason));
            if (v.result == standard::Result::Fail) {
                // A fail reads as one at a glance and on a black-and-white
                // print: its word, in bold, and red.
                dc.SelectFont(kFailFont);
                const Rgb old = dc.SetTextColor(kFailColour);
                dc.TextOut(kColResult + 15, ty, result);
                dc.SetTextColor(old);
                dc.SelectFont(kTableFont);
            } else {
                dc.TextOut(kColResult + 15, ty, result);
            }
            dc.SelectFont(kSourceFont);
            std::string rest;
            const int chars = CharsIn(kRight - kColSource - 20, kSourceFont);
            // The source may take two lines, the second filled from what the first could not hold
            // and cut if it is still too long. They start 3 and 27 units below the row's line, so
            // the second ends at 49, within the pitch of 52.
            const std::string first = FitText(StandardSourceShown(v), chars, &rest);
            dc.TextOut(kColSource + 12, y - 3, first);
            if (!rest.empty())
                dc.TextOut(kColSource + 12, y - 3 - kSourceFont.height - 2, FitText(rest, chars));
        } else if (standard::VerdictNote(d.result, d.purpose).empty()) {
            dc.TextOut(kColResult + 15, ty, "—");
            dc.SelectFont(kSourceFont);
            dc.TextOut(kColSource + 12, y - 3 - kSourceFont.height / 2, Text(Msg::StdNoLimitForFigure));
        }
        y -= kRowPitch;
    }
    return bottom;
}

// Must run after DrawTable, which fills notes. General remarks come first and the numbered reasons
// last, so when space runs out the numbered ones are the first to go.
void DrawNotes(IDrawContext& dc, const StandardReportData& d, Notes& notes, int top) {
    dc.SelectFont(kTableFont);
    int y = top - 30;
    const int chars = CharsIn(kRight - kLeft, kTableFont);
    auto note = [&](const std::string& text) {
        // Below this limit a note is dropped without a sign. With 20 table rows the first note
        // stands at -1742 and the seventh at -1982; an eighth would be at -2022 and is not
        // printed.
        if (y < -1990) return;
        dc.TextOut(kLeft, y, FitText(text, chars));
        y -= kNotePitch;
    };
    if (d.result.kind == standard::Kind::None)
        note(Text(Msg::StdNoEvaluation, {StandardReasonText(d.result.reason)}));
    // The figure "*" stands for no single figure of the table, so the reason of such a verdict is
    // given here as a general remark.
    for (const standard::Verdict& v : d.verdicts)
        if (v.figure == "*") note(Text(Msg::StdNoVerdict, {StandardReasonText(v.reason)}));
    if (const std::string ask = standard::VerdictNote(d.result, d.purpose); !ask.empty())
        note(StandardReasonText(ask));
    for (const standard::Verdict& v : d.verdicts)
        if (!v.note.empty())
            note(StandardCaption({v.figure, StandardLabelOf(d.result.kind, v.figure)}) + ": " +
                 StandardReasonText(v.note));
    if (d.result.kind == standard::Kind::Brake) {
        // Shows the levels the calibration was computed from when it was found, and otherwise the
        // reason why it is missing.
        const standard::BrakeCalibration& c = d.result.brake.calibration;
        if (c.found)
            note(Text(Msg::StdInSitu,
                      {Number(c.restCounts, 1), Number(c.freeFallCounts, 1), Number(c.countsPerG, 1),
                       Number(c.nominalCountsPerG, 1), Number(c.freeFallSeconds, 3)}));
        else
            note(Text(Msg::StdInSituMissing, {StandardReasonText(c.note)}));
    }
    const auto& texts = notes.Texts();
    // The numbers must be i + 1 to agree with those Notes::Number handed out for the table's
    // cells.
    for (std::size_t i = 0; i < texts.size(); ++i)
        note(Text(Msg::StdNoteNotApplicable, {std::to_string(i + 1), texts[i]}));
}

// ---- page 2 --------------------------------------------------------------

struct Marker {
    double t;
    std::string label;
};

// What DrawChart needs for one chart. The curve and the pair are borrowed pointers into the
// analysis result, which must live until the chart is drawn; pair stays null when no pair is to be
// marked.
struct ChartLayout {
    Msg title;
    const std::vector<double>* curve;
    std::vector<Marker> markers;
    const standard::PeakToPeak* pair = nullptr;
};

// A level drawn across a chart, with the time the curve lies beyond it
// marked along it (beyond: above a positive level, below a negative one).
struct ChartLevel {
    double value = 0.0;
    std::string label;
};

// Draws one chart for the time span t0 to t1 in seconds, with top above bottom, so y grows upwards
// as on the page. The vertical scale is found first because everything after it goes through X and
// Y; markers, level and pair follow the curve so that they lie over it.
void DrawChart(IDrawContext& dc, int left, int top, int width, int height, const ChartLayout& chart,
               double t0, double t1, const ChartLevel* level = nullptr) {
    const int right = left + width;
    const int bottom = top - height;
    const std::vector<double>& y = *chart.curve;
    const double rate = standard::kSampleRate;
    const std::size_t n = y.size();
    // Negative times are raised to 0 before the cast, since a negative double has no valid size_t
    // value. i1 is one past the sample at t1, so that sample is still drawn, and both indices are
    // held to the curve's length.
    const std::size_t i0 = std::min(n, static_cast<std::size_t>(std::max(0.0, t0 * rate)));
    const std::size_t i1 = std::min(n, static_cast<std::size_t>(std::max(0.0, t1 * rate)) + 1);

    // Starting both limits at 0 keeps the zero line inside the frame even for a curve that lies
    // wholly on one side of it.
    double lo = 0, hi = 0;
    for (std::size_t i = i0; i < i1; ++i) {
        if (!std::isfinite(y[i])) continue;
        lo = std::min(lo, y[i]);
        hi = std::max(hi, y[i]);
    }
    // A curve of zeros, or one with no finite sample, would leave no height to divide by in Y, so
    // it gets the range -1 to 1.
    if (hi - lo <= 0) {
        lo = -1;
        hi = 1;
    }
    // The level widens the range, so it is visible even when the curve stays far from it.
    if (level) {
        lo = std::min(lo, level->value);
        hi = std::max(hi, level->value);
    }
    // A curve from -1 to 1.5 gets a margin of 0.2 on either side, so the frame runs from -1.2 to
    // 1.7. The values printed at the frame's corners are these padded ones, and their decimals
    // follow from the padded range of 2.9: two.
    const double pad = 0.08 * (hi - lo);
    lo -= pad;
    hi += pad;
    auto X = [&](double t) { return left + static_cast<int>(std::lround((t - t0) / (t1 - t0) * width)); };
    auto Y = [&](double v) { return bottom + static_cast<int>(std::lround((v - lo) / (hi - lo) * height)); };

    dc.SelectFont(kChartFont);
    dc.TextOut(left, top + 45, Text(chart.title));
    dc.SelectPen(kFramePen);
    Line(dc, left, top, right, top);
    Line(dc, right, top, right, bottom);
    Line(dc, right, bottom, left, bottom);
    Line(dc, left, bottom, left, top);
    dc.SelectPen(kZeroPen);
    Line(dc, left, Y(0), right, Y(0));
    const int digits = hi - lo < 0.5 ? 3 : hi - lo < 5 ? 2 : 1;
    dc.TextOut(left + 10, top - 8, Number(hi, digits));
    dc.TextOut(left + 10, bottom + 8 + kChartFont.height, Number(lo, digits));

    // Time ticks with their seconds below the frame.
    const double step = TickStep(t1 - t0, 12);
    dc.SelectPen(kGridPen);
    // Ticks start at the first multiple of step not before t0: with t0 = 1.3 and a step of 0.5
    // that is 1.5. The 1e-9 keeps a last tick at t1 that the repeated addition has pushed slightly
    // past it.
    for (double t = std::ceil(t0 / step) * step; t <= t1 + 1e-9; t += step) {
        const int x = X(t);
        Line(dc, x, bottom, x, bottom + 15);
        dc.TextOut(x - 20, bottom - 10, Number(t, TickDecimals(step)));
    }
    dc.TextOut(right - 60, bottom - 45, "t/s");

    // The curve as its envelope over columns of 0.2 mm, which keeps every
    // peak and a few thousand points per chart.
    dc.SelectPen(kCurvePen);
    constexpr int kColumn = 2;
    // Two points, a lowest and a highest, are allowed for each column: a chart 1270 wide has 635
    // columns and so 1270 points.
    const std::vector<std::size_t> points =
        MinMaxPoints(y, i0, i1, 2 * static_cast<std::size_t>(std::max(1, width / kColumn)));
    for (std::size_t k = 0; k < points.size(); ++k) {
        const std::size_t i = points[k];
        const int x = X(static_cast<double>(i) / rate);
        if (k == 0) dc.MoveTo(x, Y(y[i]));
        dc.LineTo(x, Y(y[i]));
    }

    dc.SelectPen(kMarkerPen);
    for (const Marker& m : chart.markers) {
        // X does not clamp, so a marker outside the time span would be drawn outside the frame.
        if (m.t < t0 || m.t > t1) continue;
        const int x = X(m.t);
        Line(dc, x, top, x, bottom);
        dc.TextOut(x + 6, top - 8, m.label);
    }

    if (level) {
        dc.SelectPen(kLevelPen);
        const double v = level->value;
        const int ly = Y(v);
        Line(dc, left, ly, right, ly);
        // The label goes on the side of the line away from zero: above a positive level, where it
        // needs its own height of room, and below a negative one.
        dc.TextOut(left + 10, ly + (v > 0 ? kChartFont.height + 8 : -8), level->label);
        dc.SelectPen(kAbovePen);
        auto beyond = [&](std::size_t i) { return v > 0 ? y[i] > v : y[i] < v; };
        // Each pass takes one unbroken run of samples beyond the level, i to j, and the loop goes
        // on after it. NaN compares false and so ends a run.
        for (std::size_t i = i0; i < i1; ++i) {
            if (!beyond(i)) continue;
            std::size_t j = i;
            while (j + 1 < i1 && beyond(j + 1)) ++j;
            // A run is drawn up to the sample after its last, so one sample alone is as long as
            // one sample interval. The maximum keeps it at least one unit long where that interval
            // rounds to nothing.
            Line(dc, X(static_cast<double>(i) / rate), ly,
                 std::max(X(static_cast<double>(i) / rate) + 1, X(static_cast<double>(j + 1) / rate)), ly);
            i = j;
        }
    }

    // The indices point into this chart's curve, so they are checked against its length before
    // use; a pair with no height is not marked.
    if (chart.pair && chart.pair->first < n && chart.pair->second < n && chart.pair->value > 0) {
        dc.SelectPen(kPairPen);
        const std::size_t idx[2] = {chart.pair->first, chart.pair->second};
        for (std::size_t i : idx) {
            const int x = X(static_cast<double>(i) / rate);
            const int yy = Y(y[i]);
            Line(dc, x - 12, yy, x + 12, yy);
            Line(dc, x, yy - 12, x, yy + 12);
        }
        const int x = X(static_cast<double>(idx[1]) / rate);
        // The upright line stands at the second sample and runs from the first one's level to its
        // own, so its length shows the peak-to-peak value.
        Line(dc, x, Y(y[idx[0]]), x, Y(y[idx[1]]));
        // The label is held 420 units or more from the right edge so that a pair near the end
        // keeps its text in the frame. It stands one line lower than the marker labels, which
        // share the top of the chart.
        dc.TextOut(std::min(x + 15, right - 420), top - 8 - kChartFont.height - 5,
                   Text(Msg::StdLargestPair, {Number(chart.pair->value, 3)}));
    }
}

// Chooses the charts by the kind of result: six for a ride, two for a brake test. Both branches
// ask for a non-empty acceleration, as size() - 1 would wrap round on an empty one; whatever
// reaches the end gets a line with the reason instead of curves.
void DrawCharts(IDrawContext& dc, const StandardReportData& d) {
    dc.SelectFont(kHeaderFont);
    dc.TextOut(kLeft, kTitleY, Text(Msg::StdCurvesTitle, {StandardKindText(d.result.kind)}));
    const standard::StandardResult& r = d.result;
    const double rate = standard::kSampleRate;
    if (r.kind == standard::Kind::Ride && !r.ride.acceleration.empty()) {
        const standard::RideFigures& f = r.ride;
        const double end = static_cast<double>(f.acceleration.size() - 1) / rate;
        double t0 = 0, t1 = end;
        std::vector<Marker> marks;
        // With valid boundaries the charts show the motion with one second on either side, held to
        // the record: boundaries from 3.0 to 14.0 s show 2.0 to 15.0 s. Without them the whole
        // record is shown, unmarked.
        if (f.boundariesValid) {
            t0 = std::max(0.0, f.boundaries[0] - 1.0);
            t1 = std::min(end, f.boundaries[3] + 1.0);
            for (int i = 0; i < 4; ++i)
                marks.push_back({f.boundaries[static_cast<std::size_t>(i)], "B" + std::to_string(i)});
        }
        const ChartLayout charts[6] = {
            {Msg::StdCurveAcc, &f.acceleration, marks, nullptr},
            {Msg::StdCurveSpeed, &f.velocity, marks, nullptr},
            {Msg::StdCurveJerk, &f.jerk, marks, nullptr},
            {Msg::StdCurveVibZ, &f.vibZ, marks, f.vibZMax.applicable ? &f.largestZ : nullptr},
            {Msg::StdCurveVibX, &f.vibX, marks, f.vibXMax.applicable ? &f.largestX : nullptr},
            {Msg::StdCurveVibY, &f.vibY, marks, f.vibYMax.applicable ? &f.largestY : nullptr},
        };
        const int width = 1270, height = 470;
        for (int i = 0; i < 6; ++i) {
            // Two columns and three rows: left edges at 150 and 1530, tops at -260, -850 and
            // -1440. An empty curve leaves its place blank and the others do not move up.
            const int left = kLeft + (i % 2) * 1380;
            const int top = -260 - (i / 2) * 590;
            if (charts[i].curve->empty()) continue;
            DrawChart(dc, left, top, width, height, charts[i], t0, t1);
        }
        return;
    }
    if (r.kind == standard::Kind::Brake && !r.brake.acceleration.empty()) {
        const standard::BrakeFigures& f = r.brake;
        const double end = static_cast<double>(f.acceleration.size() - 1) / rate;
        double t0 = 0, t1 = end;
        std::vector<Marker> marks;
        if (f.instantsValid) {
            t0 = std::max(0.0, f.instants[0] - 0.5);
            t1 = std::min(end, f.instants[2] + 0.5);
            const char* names[3] = {"t0", "tB", "tS"};
            for (int i = 0; i < 3; ++i) marks.push_back({f.instants[static_cast<std::size_t>(i)], names[i]});
        }
        const ChartLayout charts[2] = {
            {Msg::StdCurveBrakeAcc, &f.acceleration, marks, nullptr},
            {Msg::StdCurveBrakeSpeed, &f.velocity, marks, nullptr},
        };
        // A buffer's 2.5 gn of deceleration, against the travel.
        ChartLevel buffer;
        // Deceleration acts against the motion, so the level is negative for upward travel and
        // positive for downward travel. DrawChart takes from this sign the side on which the curve
        // counts as beyond it.
        buffer.value =
            (f.direction > 0 ? -1.0 : 1.0) * standard::kHighDecelerationG * standard::kStandardGravity;
        buffer.label = Text(Msg::StdAboveLevel);
        // Only the acceleration chart of a test made for the purpose "buffer" gets the level; it
        // would mean nothing on the speed chart.
        for (int i = 0; i < 2; ++i)
            DrawChart(dc, kLeft, -260 - i * 880, kRight - kLeft, 760, charts[i], t0, t1,
                      i == 0 && d.purpose == "buffer" ? &buffer : nullptr);
        return;
    }
    dc.SelectFont(kTableFont);
    dc.TextOut(kLeft, -300,
               Text(Msg::StdNoCurves, {r.reason.empty() ? std::string("—") : StandardReasonText(r.reason)}));
}

}  // namespace

// Loads the limits on the first call only, and later calls keep them along with the warning from
// that load. limitsLoaded has to be cleared before they are read again.
void StandardReportSettings::EnsureLimits() {
    if (limitsLoaded) return;
    limits = standard::LoadLimits("", limitsWarning);
    limitsLoaded = true;
}

// Analyses the record and judges the result. The limits must be loaded before Judge uses them, and
// the purpose is looked up by the record's number. The returned data keeps pointers to record and
// settings, so both must outlive it.
StandardReportData MakeStandardReportData(const CTestData& record, StandardReportSettings& settings,
                                          int number) {
    settings.EnsureLimits();
    StandardReportData d;
    d.record = &record;
    d.settings = &settings;
    d.result = standard::AnalyseStandard(record);
    d.purpose = settings.lift.PurposeOf(number);
    d.verdicts = standard::Judge(d.result, settings.limits, settings.lift, d.purpose);
    return d;
}

// Page 1 is drawn in a fixed order: the table fills the notes and gives the height at which
// DrawNotes begins. The pen and font are left changed, and PrintStandardReportPage puts them back.
void DrawStandardReportPage(IDrawContext& dc, const StandardReportData& data, int page) {
    if (page >= 2) {
        DrawCharts(dc, data);
        return;
    }
    DrawHeader(dc, data);
    Notes notes;
    const int bottom = DrawTable(dc, data, notes);
    DrawNotes(dc, data, notes, bottom);
}

void SelectStandardReport(CTarvoView& view) {
    view.m_nPrintWhat = kPrintStandardReport;
}

bool IsStandardReportSelected(const CTarvoView& view) {
    return view.m_nPrintWhat == kPrintStandardReport;
}

// Reads the record number from the form, where records count from 1, and fetches it from the
// document, which counts from 0: "3" gives GetRecord(2). Text that is no number reads as 0 and
// gives null, as does a number past the last record.
const CTestData* ShownStoredRecord(const CTarvoView& view) {
    const CTarvoDoc& doc = *view.GetDocument();
    const int k =
        static_cast<int>(std::strtol(view.Form().GetControlText(ids::kEditRecord).c_str(), nullptr, 10));
    if (k < 1 || k > doc.m_nRecordCount) return nullptr;
    return doc.GetRecord(k - 1);
}

void PrintStandardReportPage(CTarvoView& view, IDrawContext& dc, int page) {
    // Selected here mainly to learn the current pen and font, which are restored at the end after
    // the drawing has switched them many times.
    const Pen oldPen = dc.SelectPen(kFramePen);
    const Font oldFont = dc.SelectFont(kTableFont);
    // The stored record, not the working copy the display has worked on; on
    // the empty slot after the last record there is nothing to evaluate.
    const CTestData* shown = ShownStoredRecord(view);
    // Declared at this level because data points to the record until the page is drawn; an inner
    // scope would free it too early.
    std::unique_ptr<CTestData> empty;  // large: not on the stack
    if (!shown) empty = std::make_unique<CTestData>();
    const int number =
        static_cast<int>(std::strtol(view.Form().GetControlText(ids::kEditRecord).c_str(), nullptr, 10));
    // The record is bound by reference, so the large object is not copied. Number 0 goes with the
    // empty record, as stored records count from 1. The analysis is run anew for each page
    // printed.
    const StandardReportData data =
        MakeStandardReportData(shown ? *shown : *empty, view.m_standardReport, shown ? number : 0);
    DrawStandardReportPage(dc, data, page);
    dc.SelectFont(oldFont);
    dc.SelectPen(oldPen);
}

}  // namespace tarvo
