// The inspection report's pages. Coordinates are those of the standard
// report: 0.1 mm from the top-left of the printable area, y negative
// downwards; the printing context maps them.
#include "view/inspection/InspectionReport.h"

#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <tuple>

#include "analysis/standard/StandardAnalysis.h"
#include "document/LifFile.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "platform/Utf8.h"
#include "register/Fingerprint.h"
#include "view/ReportText.h"
#include "view/StandardLabels.h"
#include "view/StandardReasons.h"

namespace tarvo {

namespace {

const char* const kFace = "宋体";
const Font kTitleFont{kFace, 80, 30, 400};
const Font kHeadingFont{kFace, 44, 15, 700};
const Font kTextFont{kFace, 38, 13, 400};
const Font kTableFont{kFace, 32, 11, 400};
// Same 32 and 11 as kTableFont, so the cell widths DrawSummary works out with kTableFont hold for
// the bold cells too.
const Font kBoldFont{kFace, 32, 11, 700};
const Font kSmallFont{kFace, 24, 8, 400};

const Pen kFramePen{PenStyle::Solid, 3, RGB(0, 0, 0)};
const Pen kGridPen{PenStyle::Solid, 1, RGB(120, 120, 120)};
// A failed test's row is shaded: grey survives a black-and-white print
// where a colour alone would not.
const Brush kFailShade{BrushStyle::Solid, RGB(215, 215, 215)};
constexpr Rgb kFailColour = RGB(170, 0, 0);

constexpr int kLeft = 150;
constexpr int kRight = 2800;
constexpr int kTitleY = -100;
constexpr int kBottom = -1950;  // the lowest line of a page's content
constexpr int kFooterY = -2010;

// Summary table
constexpr int kSummaryTop = -300;
constexpr int kRowPitch = 56;
constexpr int kNotePitch = 42;
constexpr int kColNumber = kLeft;
constexpr int kColVerdict = 250;
constexpr int kColTest = 480;
constexpr int kColRecord = 960;
constexpr int kColDate = 1380;
constexpr int kColFigures = 1590;
// From -300 to -1950 there are 1650 units: 1650 / 56 gives 29 whole rows, and the header takes
// one, so 28 runs fit.
constexpr int kRowsPerPage = (kSummaryTop - kBottom) / kRowPitch - 1;  // below the header row

// Method and sources
constexpr int kSourcesTop = -260;
constexpr int kSourcePitch = 46;
// From -260 to -1950 there are 1690 units, room for 36 lines of 46.
constexpr int kSourceLinesPerPage = (kSourcesTop - kBottom) / kSourcePitch;

const char* const kMarkFail = "✗";
const char* const kMarkPass = "✓";

void Line(IDrawContext& dc, int x1, int y1, int x2, int y2) {
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
}

// "%1".."%9" of a text replaced by args, after the text is translated as a
// template (the arguments are the user's data and stay as they are).
std::string Format(Msg id, std::vector<std::string> args) {
    return Render(Message(id, std::move(args)));
}

std::string BaseName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Register texts other than ride and brake, an empty one included, give None; TestWords then
// prints the InspNoStandard text.
standard::Kind KindOf(const std::string& kind) {
    if (kind == "ride") return standard::Kind::Ride;
    if (kind == "brake") return standard::Kind::Brake;
    return standard::Kind::None;
}

// 0 failed, 1 passed, 2 not applicable, 3 without a verdict: the summary's order.
int ResultRank(const std::optional<std::string>& result) {
    if (!result) return 3;
    if (*result == "fail") return 0;
    if (*result == "pass") return 1;
    // Any other stored text lands here, not only one for not applicable. DrawCover uses the rank
    // as an index into four counters, so a further rank needs a further counter.
    return 2;
}

std::string ResultWords(const std::optional<std::string>& result) {
    switch (ResultRank(result)) {
        case 0:
            return std::string(kMarkFail) + " " + Text(Msg::ResultFail);
        case 1:
            return std::string(kMarkPass) + " " + Text(Msg::ResultPass);
        case 2:
            return Text(Msg::ResultNotApplicable);
        default:
            break;
    }
    return Text(Msg::InspNoVerdict);
}

// An unknown type gives nullopt, and DrawCover then prints the register's own text, or a dash if
// that is empty.
std::optional<Msg> LiftTypeText(const std::string& type) {
    if (type == "traction") return Msg::InspTypeTraction;
    if (type == "hydraulic") return Msg::InspTypeHydraulic;
    if (type == "other") return Msg::InspTypeOther;
    return std::nullopt;
}

std::optional<Msg> InspectionKindText(const std::string& kind) {
    if (kind == "acceptance") return Msg::InspKindAcceptance;
    if (kind == "periodic") return Msg::InspKindPeriodic;
    if (kind == "after_repair") return Msg::InspKindAfterRepair;
    if (kind == "other") return Msg::InspKindOther;
    return std::nullopt;
}

std::string OrDash(const std::string& s) {
    return s.empty() ? "—" : s;
}

std::string KindWords(const std::string& kind) {
    const std::optional<Msg> text = InspectionKindText(kind);
    return text ? Text(*text) : OrDash(kind);
}

// What a run tested: a ride (with its direction when its file was read) or
// the purpose of a brake test.
std::string TestWords(const InspectionReportRun& run) {
    const reg::InspectionRun& r = run.stored;
    const standard::Kind kind = KindOf(r.kind);
    if (kind == standard::Kind::Ride) {
        std::string text = Text(Msg::KindRide);
        if (run.record && run.data.result.ride.direction != 0)
            text += " (" + Text(run.data.result.ride.direction > 0 ? Msg::StdUp : Msg::StdDown) + ")";
        return text;
    }
    if (kind == standard::Kind::Brake)
        return Text(Msg::KindBrake) + ": " + StandardPurposeText(r.purpose.value_or(""));
    return Text(Msg::InspNoStandard);
}

// A run's key figures: those with a verdict, failed ones first (marked);
// for a run without verdicts, its first figures.
std::string KeyFigures(const reg::InspectionRun& r) {
    const standard::Kind kind = KindOf(r.kind);
    std::vector<const reg::RunFigure*> judged, rest;
    for (const reg::RunFigure& f : r.figures) {
        if (f.classic) continue;
        (f.result ? judged : rest).push_back(&f);
    }
    // Figures of equal rank keep the register's order because the sort is stable. Rank 3 cannot
    // occur here, as judged holds only figures with a result.
    std::stable_sort(judged.begin(), judged.end(), [](const reg::RunFigure* a, const reg::RunFigure* b) {
        return ResultRank(a->result) < ResultRank(b->result);
    });
    std::vector<const reg::RunFigure*> shown = judged;
    // Runs without a single verdict show up to three figures that have a value; judged figures are
    // shown without that limit, even those lacking a value.
    if (shown.empty())
        for (const reg::RunFigure* f : rest)
            if (f->value && shown.size() < 3) shown.push_back(f);
    std::string out;
    for (const reg::RunFigure* f : shown) {
        const StandardFigureLabel label = StandardLabelOf(kind, f->name);
        const std::string caption = StandardLabelCaption(label, f->name);
        std::string piece = caption + " ";
        piece += f->value ? FixedText(*f->value, label.decimals) + (*label.unit ? " " : "") + label.unit
                          : Text(Msg::ResultNotApplicable);
        if (ResultRank(f->result) == 0) piece += " " + std::string(kMarkFail);
        out += (out.empty() ? "" : "; ") + piece;
    }
    return out.empty() ? "—" : out;
}

std::string NumberOr(const std::optional<double>& v, int decimals, const char* unit) {
    return v ? FixedText(*v, decimals) + " " + unit : "—";
}

}  // namespace

std::unique_ptr<InspectionReport> InspectionReport::Load(const std::string& registerLocation,
                                                         long long inspectionId, std::string& error) {
    // The name before :: is looked up among namespaces and types only, so the local reg does not
    // hide the namespace in its own initializer.
    auto reg = reg::Register::Open(registerLocation, error);
    if (!reg) return nullptr;
    return Load(*reg, inspectionId, error);
}

// Builds the whole report up front, in an order the steps depend on: the stored runs are matched
// with their files, the settings gain the purposes, the data of each run is computed, then the
// notes and source lines are written and wrapped, and Paginate counts them last. Drawing
// afterwards only reads the result. If the inspection cannot be read nothing is built; a document
// that cannot be used is no failure but a note on its run.
std::unique_ptr<InspectionReport> InspectionReport::Load(reg::Register& reg, long long inspectionId,
                                                         std::string& error) {
    auto detail = reg::ReadInspection(reg, inspectionId, error);
    if (!detail) return nullptr;
    std::unique_ptr<InspectionReport> report(new InspectionReport);
    report->m_detail = std::move(*detail);
    const reg::Lift& lift = report->m_detail.lift;
    StandardReportSettings& settings = report->m_settings;
    settings.lift.ratedSpeed = lift.ratedSpeed;
    settings.lift.ratedLoad = lift.ratedLoad;
    settings.lift.ruleSet = lift.ruleSet;
    settings.EnsureLimits();

    // Each file is read once, however many of its records were registered.
    std::map<std::string, std::pair<DocResult, LifFileContents>> files;
    int number = 0;
    for (const reg::InspectionRun& stored : report->m_detail.runs) {
        auto run = std::make_unique<InspectionReportRun>();
        run->stored = stored;
        // Numbers follow the register's order from 1 and stay with the run: SummaryOrder may move
        // its row, yet the purposes, the page labels and the source lines all use this number.
        run->number = ++number;
        // Only purposes other than ride are entered, under the run's number;
        // MakeStandardReportData gets the settings and that number for the matching run.
        if (stored.purpose && *stored.purpose != "ride") settings.lift.purposes[number] = *stored.purpose;
        const std::string n = std::to_string(number);
        struct stat st {};
        const bool exists = ::stat(stored.file.c_str(), &st) == 0;
        // Only a plain file is read: a folder or a pipe at the path is not
        // the document, and reading a pipe would never end.
        auto it = files.find(stored.file);
        if (exists && S_ISREG(st.st_mode) && it == files.end()) {
            // Entered before reading, so the contents are filled in place in the map. A failed
            // result stays there too, and a second run of the same file does not read it again.
            it = files.emplace(stored.file, std::pair<DocResult, LifFileContents>{}).first;
            it->second.first = ReadLifFile(stored.file, it->second.second);
        }
        if (!exists) {
            run->missing = Format(Msg::InspFileMissing, {n, stored.file});
        } else if (it == files.end() || !it->second.first.ok) {
            run->missing = Format(Msg::InspFileUnreadable, {n, stored.file});
        } else {
            CTestDataList& list = it->second.second.list;
            // Stored records count from 1, list elements from 0. The max only keeps a record of 0
            // or less from wrapping to a huge index; the test on stored.record refuses it.
            const std::size_t k = static_cast<std::size_t>(std::max(0, stored.record - 1));
            // A record is accepted only if its fingerprint equals the stored one; otherwise its
            // curves could belong to another measurement than the registered verdicts. A run left
            // without a record keeps its summary row from the register but gets no standard pages.
            if (stored.record < 1 || k >= list.size() || !list[k])
                run->missing =
                    Format(Msg::InspRecordMissing, {n, stored.file, std::to_string(stored.record)});
            else if (reg::RecordFingerprint(*list[k]) != stored.fingerprint)
                run->missing =
                    Format(Msg::InspRecordChanged, {n, stored.file, std::to_string(stored.record)});
            else
                run->record = std::move(list[k]);
        }
        report->m_runs.push_back(std::move(run));
    }
    // The purposes are all known now: the data of each run can be made.
    for (auto& run : report->m_runs)
        if (run->record) run->data = MakeStandardReportData(*run->record, settings, run->number);

    for (const InspectionReportRun* run : report->SummaryOrder())
        if (!run->missing.empty()) report->m_summaryNotes.push_back(run->missing);
    if (report->m_runs.empty()) report->m_summaryNotes.push_back(Text(Msg::InspNoTests));

    // The method, as the register noted it for each run and as this
    // program computes the pages; then the limits the verdicts came from.
    auto& src = report->m_sources;
    src.push_back({Text(Msg::InspMethodHeading), true});
    src.push_back({Text(Msg::InspMethodOfPages, {standard::MethodText()}), false});
    // Runs 1 and 3 with the same method share one line, numbered "1, 3". operator[] makes an empty
    // entry the first time, which is what leaves the comma off the first number.
    std::map<std::string, std::string> methods;  // method -> the runs registered with it
    for (const auto& run : report->m_runs)
        if (!run->stored.method.empty())
            methods[run->stored.method] +=
                (methods[run->stored.method].empty() ? "" : ", ") + std::to_string(run->number);
    for (const auto& [method, numbers] : methods)
        src.push_back({Format(Msg::InspMethodRegistered, {numbers, method}), false});
    src.push_back({"", false});
    src.push_back({Text(Msg::InspLimitsHeading), true});
    src.push_back({Text(Msg::StdLimitsFile,
                        {StandardReasonText(settings.limits.origin) +
                         (settings.limits.note.empty() ? std::string() : " (" + settings.limits.note + ")")}),
                   false});
    // One limit applied to several runs is listed once: the four texts form the key, and insert
    // reports false for a repeat.
    std::set<std::tuple<std::string, std::string, std::string, std::string>> seen;
    for (const auto& run : report->m_runs) {
        if (!run->record) continue;
        for (const standard::Verdict& v : run->data.verdicts) {
            // The test for * comes first so that such a verdict never enters seen; an empty seen
            // then means that no limit line was written, which the check after the loop relies on.
            if (v.figure == "*" || !seen.insert({v.rule, v.figure, v.limit, v.source}).second) continue;
            const StandardFigureLabel label = StandardLabelOf(run->data.result.kind, v.figure);
            const std::string caption = StandardLabelCaption(label, v.figure);
            const std::string source = StandardSourceShown(v);
            src.push_back({StandardRuleSetShown(settings.limits, v.rule) + " · " + caption + " " +
                               StandardLimitText(v.limit) + " — " + (source.empty() ? "—" : source),
                           false});
        }
    }
    if (seen.empty()) src.push_back({Text(Msg::InspNoLimitUsed), false});
    bool someMissing = false;
    for (const auto& run : report->m_runs) someMissing = someMissing || !run->record;
    if (someMissing) src.push_back({Text(Msg::InspLimitsOfMissing), false});

    // Long sources go on over further lines rather than being cut.
    std::vector<SourceLine> wrapped;
    for (SourceLine& line : src) {
        const Font& font = line.heading ? kHeadingFont : kTableFont;
        // Wrapping stops 60 units short of the full width: continuation lines get four spaces in
        // front, and DrawSources fits each line again to the full width and would cut what is too
        // long.
        const int chars = CharsIn(kRight - kLeft - 60, font);
        std::string rest = line.text;
        bool first = true;
        // The body runs once even for an empty text, which keeps the blank line between the
        // sections.
        do {
            std::string more;
            const std::string part = FitText(rest, chars, &more);
            wrapped.push_back({(first ? "" : "    ") + part, line.heading});
            rest = more;
            first = false;
        } while (!rest.empty());
    }
    // Paginate has to count the wrapped lines; run before this swap it could plan too few pages
    // for long sources.
    src = std::move(wrapped);

    report->Paginate();
    return report;
}

std::vector<const InspectionReportRun*> InspectionReport::SummaryOrder() const {
    std::vector<const InspectionReportRun*> out;
    // Plain pointers into m_runs, which owns the runs. Paginate stores row indices, not runs, so
    // DrawSummary must get the same order from here each time; the stable sort on stored results
    // gives it.
    for (const auto& run : m_runs) out.push_back(run.get());
    std::stable_sort(out.begin(), out.end(), [](const InspectionReportRun* a, const InspectionReportRun* b) {
        return ResultRank(a->stored.result) < ResultRank(b->stored.result);
    });
    return out;
}

// Plans the document as cover, summary, the standard pages of each run that has a record, and
// sources. The plan holds indices and pointers into the report's lists, so a change to m_runs,
// m_summaryNotes or m_sources needs a new call.
void InspectionReport::Paginate() {
    m_pages.clear();
    m_pages.push_back({PageKind::Cover});

    // The summary: its rows, a page at a time, then the notes below the
    // table where they fit.
    const int rows = static_cast<int>(m_runs.size());
    const int notes = static_cast<int>(m_summaryNotes.size());
    int row = 0, note = 0;
    // The body runs at least once, so an inspection without runs still gets a summary page, with
    // an empty table and its note.
    do {
        Page p{PageKind::Summary};
        p.rowFirst = row;
        p.rowCount = std::min(kRowsPerPage, rows - row);
        row += p.rowCount;
        // Notes start on the page that holds the last row. With 10 rows the table ends at -300 -
        // 56 x 11 = -916, leaving (-956 + 1950) / 42 = 23 notes. With 28 rows it ends at -1924 and
        // none fit, so a further page with no rows follows and takes up to 37; such a page has
        // room for some, which ends the loop.
        if (row == rows) {
            const int tableBottom = kSummaryTop - kRowPitch * (p.rowCount + 1);
            const int room = std::max(0, (tableBottom - 40 - kBottom) / kNotePitch);
            p.noteFirst = note;
            p.noteCount = std::min(room, notes - note);
            note += p.noteCount;
        }
        m_pages.push_back(p);
    } while (row < rows || note < notes);

    for (const auto& run : m_runs) {
        if (!run->record) continue;
        for (int page = 1; page <= kStandardReportPages; ++page) {
            Page p{PageKind::Standard};
            p.run = run.get();
            p.standardPage = page;
            m_pages.push_back(p);
        }
    }

    const int lines = static_cast<int>(m_sources.size());
    for (int first = 0; first < lines; first += kSourceLinesPerPage) {
        Page p{PageKind::Sources};
        p.rowFirst = first;
        p.rowCount = std::min(kSourceLinesPerPage, lines - first);
        m_pages.push_back(p);
    }
}

void InspectionReport::DrawPage(IDrawContext& dc, int page) const {
    // Pages count from 1; a number outside the plan leaves the context untouched.
    if (page < 1 || page > PageCount()) return;
    const Page& p = m_pages[static_cast<std::size_t>(page - 1)];
    // The page functions change pen and font as they like; what the caller had selected is kept
    // here and put back at the end, in reverse order.
    const Pen oldPen = dc.SelectPen(kFramePen);
    const Font oldFont = dc.SelectFont(kTextFont);
    const BkMode oldMode = dc.SetBkMode(BkMode::Transparent);
    switch (p.kind) {
        case PageKind::Cover:
            DrawCover(dc);
            break;
        case PageKind::Summary:
            DrawSummary(dc, p);
            break;
        case PageKind::Standard:
            DrawRunPage(dc, p);
            break;
        case PageKind::Sources:
            DrawSources(dc, p);
            break;
    }
    DrawFooter(dc, page);
    dc.SetBkMode(oldMode);
    dc.SelectFont(oldFont);
    dc.SelectPen(oldPen);
}

void InspectionReport::DrawCover(IDrawContext& dc) const {
    const reg::Lift& l = m_detail.lift;
    const reg::Inspection& i = m_detail.inspection;
    dc.SelectFont(kTitleFont);
    dc.TextOut(kLeft, kTitleY, Text(Msg::InspTitle));
    dc.SelectFont(kTextFont);
    dc.TextOut(kLeft, kTitleY - 120, Text(Msg::InspCode, {l.code}));

    const int pitch = 58;
    const int half = (kRight - kLeft) / 2;
    const int chars = CharsIn(half - 80, kTextFont);
    // Draws one heading with its lines and returns the y below them, which places the overall
    // result further down. A text gets two lines at most and is cut there; the second has four
    // characters fewer to make up for its 40 units of indent.
    auto column = [&](int x, int y, Msg heading, const std::vector<std::string>& lines) {
        dc.SelectFont(kHeadingFont);
        dc.TextOut(x, y, Text(heading));
        dc.SelectPen(kGridPen);
        Line(dc, x, y - kHeadingFont.height - 10, x + half - 80, y - kHeadingFont.height - 10);
        dc.SelectFont(kTextFont);
        y -= 90;
        for (const std::string& line : lines) {
            std::string rest;
            dc.TextOut(x, y, FitText(line, chars, &rest));
            y -= pitch;
            // Long texts (an address, the notes) go on over a second line.
            if (!rest.empty()) {
                dc.TextOut(x + 40, y, FitText(rest, chars - 4));
                y -= pitch;
            }
        }
        return y;
    };

    const std::optional<Msg> type = LiftTypeText(l.type);
    const std::vector<std::string> lift = {
        Text(Msg::InspSite, {OrDash(l.site)}),
        Text(Msg::InspAddress, {OrDash(l.address)}),
        Text(Msg::InspBuilding, {OrDash(l.building)}),
        Text(Msg::InspOwner, {OrDash(l.owner)}),
        Text(Msg::InspMaker, {OrDash(l.maker)}),
        Text(Msg::InspModel, {OrDash(l.model)}),
        Text(Msg::InspType, {type ? Text(*type) : OrDash(l.type)}),
        Text(Msg::InspRatedSpeed, {NumberOr(l.ratedSpeed, 2, "m/s")}),
        Text(Msg::InspRatedLoad, {NumberOr(l.ratedLoad, 0, "kg")}),
        Text(Msg::InspFloors, {l.floors ? std::to_string(*l.floors) : "—"}),
        Text(Msg::InspYear, {l.yearCommissioned ? std::to_string(*l.yearCommissioned) : "—"}),
        Text(Msg::StdRuleSet, {StandardRuleSetName(m_settings.limits, m_settings.lift)}),
    };
    column(kLeft, -400, Msg::InspLiftHeading, lift);

    int counts[4] = {0, 0, 0, 0};
    for (const auto& run : m_runs) ++counts[ResultRank(run->stored.result)];
    const std::vector<std::string> inspection = {
        Text(Msg::InspNumber, {std::to_string(i.id)}),
        Text(Msg::InspDate, {OrDash(i.date)}),
        Text(Msg::InspKind, {KindWords(i.kind)}),
        Text(Msg::InspInspector, {OrDash(i.inspector)}),
        Text(Msg::InspNotes, {OrDash(i.notes)}),
        Format(Msg::InspTestCount, {std::to_string(m_runs.size())}),
        Format(Msg::InspResultCounts, {std::to_string(counts[0]), std::to_string(counts[1]),
                                       std::to_string(counts[2]), std::to_string(counts[3])}),
    };
    const int y = column(kLeft + half, -400, Msg::InspInspectionHeading, inspection);

    // The overall result, as large as the title and marked, so that a
    // failed inspection shows at a glance on any print.
    const bool failed = ResultRank(i.result) == 0;
    // y grows more negative downwards, so min picks the lower place. Seven unwrapped lines end at
    // -400 - 90 - 7 x 58 = -896 and the result stands at -1140; were all of them wrapped, the
    // column would end at -1302 and push it to -1342.
    const int ry = std::min(y, -1100) - 40;
    // Filled before the texts, which it would otherwise cover.
    if (failed) dc.FillRect({kLeft + half, ry + 20, kRight, ry - kTitleFont.height - 20}, kFailShade);
    dc.SelectFont(kHeadingFont);
    dc.TextOut(kLeft + half, ry - 18, Text(Msg::InspResult));
    dc.SelectFont(failed ? Font{kFace, 80, 30, 700} : kTitleFont);
    const Rgb oldText = failed ? dc.SetTextColor(kFailColour) : Rgb{};
    dc.TextOut(kLeft + half + 560, ry, ResultWords(i.result));
    if (failed) dc.SetTextColor(oldText);

    dc.SelectFont(kTextFont);
    dc.SelectPen(kGridPen);
    const int sy = -1800;
    dc.TextOut(kLeft, sy, Text(Msg::InspSignature));
    Line(dc, kLeft + 560, sy - kTextFont.height, kLeft + 1200, sy - kTextFont.height);
    dc.TextOut(kLeft + half, sy, Text(Msg::StdDate, {""}));
    Line(dc, kLeft + half + 300, sy - kTextFont.height, kLeft + half + 900, sy - kTextFont.height);
}

void InspectionReport::DrawSummary(IDrawContext& dc, const Page& p) const {
    dc.SelectFont(kTitleFont);
    dc.TextOut(kLeft, kTitleY, Text(Msg::InspSummaryTitle));
    dc.SelectFont(kTextFont);
    dc.TextOut(kLeft, kTitleY - 110, Text(Msg::InspSummaryNote));

    const std::vector<const InspectionReportRun*> order = SummaryOrder();
    const int top = kSummaryTop;
    // The header is one row more than rowCount, and on a page for notes alone it is the whole
    // table.
    const int bottom = top - kRowPitch * (p.rowCount + 1);
    const int drop = (kRowPitch - kTableFont.height) / 2;
    // Seven borders for six columns: column c runs from xs[c] to xs[c + 1]. The cell numbers below
    // and the order of heads follow it and change together.
    const int xs[] = {kColNumber, kColVerdict, kColTest, kColRecord, kColDate, kColFigures, kRight};

    // Shading first, under the lines and texts.
    for (int r = 0; r < p.rowCount; ++r) {
        const InspectionReportRun& run = *order[static_cast<std::size_t>(p.rowFirst + r)];
        if (ResultRank(run.stored.result) != 0) continue;
        const int y = top - kRowPitch * (r + 1);
        dc.FillRect({kLeft, y, kRight, y - kRowPitch}, kFailShade);
    }
    dc.SelectPen(kGridPen);
    for (int r = 1; r <= p.rowCount; ++r) Line(dc, kLeft, top - kRowPitch * r, kRight, top - kRowPitch * r);
    for (int c = 1; c < 6; ++c) Line(dc, xs[c], top, xs[c], bottom);
    // Drawn after the grid, the thick pen goes over the thin line under the header and closes the
    // table's outline.
    dc.SelectPen(kFramePen);
    Line(dc, kLeft, top, kRight, top);
    Line(dc, kLeft, top - kRowPitch, kRight, top - kRowPitch);
    Line(dc, kLeft, bottom, kRight, bottom);
    Line(dc, kLeft, top, kLeft, bottom);
    Line(dc, kRight, top, kRight, bottom);

    dc.SelectFont(kBoldFont);
    const Msg heads[] = {Msg::InspHeadNumber, Msg::StdHeadVerdict, Msg::InspHeadTest,
                         Msg::InspHeadFile,   Msg::InspHeadDate,   Msg::InspHeadFigures};
    for (int c = 0; c < 6; ++c) dc.TextOut(xs[c] + 12, top - drop, Text(heads[c]));

    for (int r = 0; r < p.rowCount; ++r) {
        const InspectionReportRun& run = *order[static_cast<std::size_t>(p.rowFirst + r)];
        const reg::InspectionRun& s = run.stored;
        const int ty = top - kRowPitch * (r + 1) - drop;
        // Text is cut to the column less 20 units, of which 12 are the gap at the left. The lambda
        // does not choose a font, so one has to be selected before it is called.
        auto cell = [&](int c, const std::string& text) {
            dc.TextOut(xs[c] + 12, ty, FitText(text, CharsIn(xs[c + 1] - xs[c] - 20, kTableFont)));
        };
        const bool failed = ResultRank(s.result) == 0;
        dc.SelectFont(failed ? kBoldFont : kTableFont);
        cell(0, std::to_string(run.number));
        // Colour marks the verdict alone; the rest of a failed row is set apart by bold type and
        // shading.
        const Rgb oldText = failed ? dc.SetTextColor(kFailColour) : Rgb{};
        cell(1, ResultWords(s.result));
        if (failed) dc.SetTextColor(oldText);
        cell(2, TestWords(run));
        cell(3, BaseName(s.file) + " #" + std::to_string(s.record));
        cell(4, OrDash(s.recorded));
        // Figures go back to the plain font, since KeyFigures marks the failed ones itself.
        dc.SelectFont(kTableFont);
        cell(5, KeyFigures(s));
    }

    dc.SelectFont(kTableFont);
    // The gap of 40 is also in Paginate's room for notes; the two have to agree, or the last notes
    // could run below the page content.
    int y = bottom - 40;
    const int chars = CharsIn(kRight - kLeft, kTableFont);
    for (int n = 0; n < p.noteCount; ++n) {
        dc.TextOut(kLeft, y, FitText(m_summaryNotes[static_cast<std::size_t>(p.noteFirst + n)], chars));
        y -= kNotePitch;
    }
}

void InspectionReport::DrawRunPage(IDrawContext& dc, const Page& p) const {
    // Paginate makes such pages only for runs with a record, so the data drawn here has been
    // filled. The label comes after the standard page and is drawn over it.
    DrawStandardReportPage(dc, p.run->data, p.standardPage);
    // Which test of the inspection this is, at the top right where the
    // standard page leaves room.
    dc.SelectFont(kTextFont);
    const std::string label =
        Format(Msg::InspTestOf, {std::to_string(p.run->number), std::to_string(m_runs.size())}) +
        TestWords(*p.run) + " · " + ResultWords(p.run->stored.result);
    const int chars = CharsIn(kRight - 1900, kTextFont);
    dc.TextOut(1900, kTitleY - 20, FitText(label, chars));
}

void InspectionReport::DrawSources(IDrawContext& dc, const Page& p) const {
    dc.SelectFont(kTitleFont);
    dc.TextOut(kLeft, kTitleY, Text(Msg::InspSourcesTitle));
    int y = kSourcesTop;
    for (int n = 0; n < p.rowCount; ++n) {
        // Headings and text share one pitch, which kSourceLinesPerPage counts on; the 44 high
        // heading font still fits in 46.
        const SourceLine& line = m_sources[static_cast<std::size_t>(p.rowFirst + n)];
        const Font& font = line.heading ? kHeadingFont : kTableFont;
        dc.SelectFont(font);
        dc.TextOut(kLeft, y, FitText(line.text, CharsIn(kRight - kLeft, font)));
        y -= kSourcePitch;
    }
}

void InspectionReport::DrawFooter(IDrawContext& dc, int page) const {
    dc.SelectFont(kSmallFont);
    const reg::Inspection& i = m_detail.inspection;
    // The text starts at 150 and is fitted to 1800, so it ends by 1950, clear of the page number
    // at 2400.
    dc.TextOut(kLeft, kFooterY,
               FitText(m_detail.lift.code + " · " + OrDash(i.date) + " · " + KindWords(i.kind),
                       CharsIn(1800, kSmallFont)));
    dc.TextOut(kRight - 400, kFooterY,
               Format(Msg::InspPageOf, {std::to_string(page), std::to_string(PageCount())}));
}

}  // namespace tarvo
