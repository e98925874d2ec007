// The printed report: one A4 landscape table with a column per record (at
// most ten) and a row per figure. Coordinates are in 0.1 mm with y growing
// upwards from the top-left of the printable area, so every y is negative;
// the printing context maps them.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "document/ShownText.h"
#include "platform/ControlIds.h"
#include "platform/Messages.h"
#include "platform/Utf8.h"
#include "view/FormatFigure.h"
#include "view/TarvoView.h"

namespace tarvo {

namespace {

constexpr int kMaxColumns = 10;

constexpr int kTableTop = -650;
constexpr int kRowPitch = 80;
constexpr int kTextDrop = 20;  // texts sit 2 mm below their row's top line
constexpr int kTableLeft = 200;
constexpr int kCaptionX = 220;
constexpr int kDataLeft = 500;
constexpr int kTableRight = 1850;
constexpr int kDataWidth = 1350;

constexpr int kHeaderX = 210;
constexpr int kTitleY = -410;
constexpr int kPlaceY = -530;
constexpr int kModelY = -600;
constexpr int kDateX = 1500;
constexpr int kSheetRight = 2970;  // the long side of the A4 sheet

const char* const kSongFace = "宋体";

enum class CellKind { ColumnCaption, TestMass, Direction, Figure };

struct ReportRow {
    Msg caption;
    CellKind kind;
    float CTestData::*figure;
    int decimals;
};

struct ReportLayout {
    Msg title;
    const ReportRow* rows;
    int rowCount;
};

const ReportRow kRideRows[] = {
    {Msg::ColNumber, CellKind::ColumnCaption, nullptr, 0},
    {Msg::ColLoad, CellKind::TestMass, nullptr, 0},
    {Msg::ColDirection, CellKind::Direction, nullptr, 0},
    {Msg::ColMaxSpeed, CellKind::Figure, &CTestData::m_fMaxSpeed, 2},
    {Msg::ColV95, CellKind::Figure, &CTestData::m_fV95, 2},
    {Msg::ColAvgAcc, CellKind::Figure, &CTestData::m_fAvgAcc, 2},
    {Msg::ColAvgDec, CellKind::Figure, &CTestData::m_fAvgDec, 2},
    {Msg::ColMaxAcc, CellKind::Figure, &CTestData::m_fMaxAcc, 2},
    {Msg::ColMaxDec, CellKind::Figure, &CTestData::m_fMaxDec, 2},
    {Msg::ColA95Acc, CellKind::Figure, &CTestData::m_fA95Acc, 2},
    {Msg::ColA95Dec, CellKind::Figure, &CTestData::m_fA95Dec, 2},
    {Msg::ColVibMaxZ, CellKind::Figure, &CTestData::m_fVibMaxZ, 1},
    {Msg::ColVibA95Z, CellKind::Figure, &CTestData::m_fVibA95Z, 1},
    {Msg::ColVibMaxX, CellKind::Figure, &CTestData::m_fVibMaxX, 1},
    {Msg::ColVibA95X, CellKind::Figure, &CTestData::m_fVibA95X, 1},
    {Msg::ColVibMaxY, CellKind::Figure, &CTestData::m_fVibMaxY, 1},
    {Msg::ColVibA95Y, CellKind::Figure, &CTestData::m_fVibA95Y, 1},
};

// In the fall test m_fVibMaxY holds the braking distance in mm.
const ReportRow kBrakeRows[] = {
    {Msg::ColNumber, CellKind::ColumnCaption, nullptr, 0},
    {Msg::ColLoad, CellKind::TestMass, nullptr, 0},
    {Msg::ColMaxSpeed, CellKind::Figure, &CTestData::m_fMaxSpeed, 2},
    {Msg::ColMaxDecG, CellKind::Figure, &CTestData::m_fMaxDec, 2},
    {Msg::ColAvgDecG, CellKind::Figure, &CTestData::m_fAvgDec, 2},
    {Msg::ColBrakingDistance, CellKind::Figure, &CTestData::m_fVibMaxY, 0},
};

const ReportLayout kRideReport = {Msg::ReportRideTitle, kRideRows,
                                  static_cast<int>(sizeof kRideRows / sizeof kRideRows[0])};
const ReportLayout kBrakeReport = {Msg::ReportBrakeTitle, kBrakeRows,
                                   static_cast<int>(sizeof kBrakeRows / sizeof kBrakeRows[0])};

// Metering records have no report: the page stays blank.
const ReportLayout* LayoutForMode(int mode) {
    if (IsRideMode(mode)) return &kRideReport;
    if (IsFallMode(mode)) return &kBrakeReport;
    return nullptr;
}

const Font kBodyFont{kSongFace, 50, 16, 400};
const Font kTitleFont{kSongFace, 80, 30, 400};
const Pen kDottedPen{PenStyle::Dot, 2, RGB(0, 0, 0)};
const Pen kThinPen{PenStyle::Solid, 1, RGB(50, 50, 50)};
const Pen kThickPen{PenStyle::Solid, 5, RGB(0, 0, 0)};
const Brush kWhiteBrush{BrushStyle::Solid, RGB(255, 255, 255)};

// Upward when the car is still accelerating upwards at two seconds into the
// recording (sample 1600 of the raw vertical channel).
std::string DirectionText(const CTestData& record) {
    return Text(record.m_dSampleZ[1600] > 0 ? Msg::StdUp : Msg::StdDown);
}

std::string CellText(const ReportRow& row, const CTestData& record, const std::string& columnCaption) {
    switch (row.kind) {
        case CellKind::ColumnCaption:
            return columnCaption;
        case CellKind::TestMass:
            return GbkToUtf8Shown(record.m_strTestMass);
        case CellKind::Direction:
            return DirectionText(record);
        case CellKind::Figure:
            return ShownFigure(record, row.figure, row.decimals);
    }
    return {};
}

void DrawLine(IDrawContext& dc, int x1, int y1, int x2, int y2) {
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
}

void DrawHeader(IDrawContext& dc, const ReportLayout& layout, const CTestData& work) {
    dc.SelectFont(kTitleFont);
    dc.TextOut(kHeaderX, kTitleY, Text(layout.title));
    dc.SelectFont(kBodyFont);
    // The record's texts: their beginning, held to their place on the page.
    dc.TextOutClipped(Rect{kHeaderX, kPlaceY, kSheetRight, kModelY}, kHeaderX, kPlaceY,
                      Text(Msg::StdSite, {GbkToUtf8Shown(work.m_strPlace)}));
    // The model line is a blank for the inspector to fill in by hand.
    dc.TextOut(kHeaderX, kModelY, Text(Msg::ReportModel));
    dc.TextOutClipped(Rect{kDateX, kModelY, kSheetRight, kTableTop}, kDateX, kModelY,
                      Text(Msg::StdDate, {GbkToUtf8Shown(work.m_strTestDate)}));
}

// A caption may be longer than its cell (a translation, or a caption with
// its unit): it is drawn in a smaller face until it fits, estimated at the
// face's average character width, a Chinese character counting twice.
void CaptionOut(IDrawContext& dc, int x, int y, Msg caption, int width) {
    const std::string shown = Text(caption);
    int units = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(shown[i]);
        if ((c & 0xC0) == 0x80) continue;
        units += c >= 0xE3 ? 2 : 1;  // CJK lies at U+3000 and above
    }
    const int estimate = units * kBodyFont.width;
    if (estimate <= width) {
        dc.TextOut(x, y, shown);
        return;
    }
    Font smaller = kBodyFont;
    smaller.height = kBodyFont.height * width / estimate;
    smaller.width = kBodyFont.width * width / estimate;
    const Font old = dc.SelectFont(smaller);
    // Kept on the row's middle line.
    dc.TextOut(x, y - (kBodyFont.height - smaller.height) / 2, shown);
    dc.SelectFont(old);
}

void DrawRowCaptions(IDrawContext& dc, const ReportLayout& layout) {
    for (int r = 0; r < layout.rowCount; ++r)
        CaptionOut(dc, kCaptionX, kTableTop - kTextDrop - kRowPitch * r, layout.rows[r].caption,
                   kDataLeft - kCaptionX - kTextDrop);
    for (int r = 1; r < layout.rowCount; ++r)
        DrawLine(dc, kTableLeft, kTableTop - kRowPitch * r, kTableRight, kTableTop - kRowPitch * r);
}

void DrawBorder(IDrawContext& dc, int bottom) {
    DrawLine(dc, kTableLeft, kTableTop, kTableRight, kTableTop);
    DrawLine(dc, kTableLeft, bottom, kTableRight, bottom);
    DrawLine(dc, kTableLeft, kTableTop, kTableLeft, bottom);
    DrawLine(dc, kTableRight, kTableTop, kTableRight, bottom);
}

// One column per record given, loaded through the working record as every
// record choice does; its caption is the record's number.
void DrawColumns(IDrawContext& dc, const ReportLayout& layout, CTarvoDoc& doc,
                 const std::vector<int>& records) {
    const int n = std::max<int>(1, static_cast<int>(records.size()));
    const int w = kDataWidth / n;
    const int bottom = kTableTop - kRowPitch * layout.rowCount;
    for (int c = 0; c < n; ++c) {
        const int x = kDataLeft + c * w;
        const int textX = x + w / 5;
        DrawLine(dc, x, kTableTop, x, bottom);
        // A document without records still shows its one empty column.
        const bool empty = c >= static_cast<int>(records.size());
        const std::string columnCaption =
            Text(Msg::ReportColumn, {std::to_string(empty ? c + 1 : records[c] + 1)});
        dc.TextOut(textX, kTableTop - kTextDrop, columnCaption);
        if (empty) continue;
        doc.m_pCurRecord = doc.GetRecord(records[c]);
        if (doc.m_pCurRecord == nullptr) continue;
        doc.LoadCurrentRecord();
        for (int r = 1; r < layout.rowCount; ++r) {
            const int y = kTableTop - kTextDrop - kRowPitch * r;
            const std::string text = CellText(layout.rows[r], doc.m_workData, columnCaption);
            // The test mass is the record's own text: held to its cell.
            if (layout.rows[r].kind == CellKind::TestMass)
                dc.TextOutClipped(Rect{x, kTableTop - kRowPitch * r, x + w, kTableTop - kRowPitch * (r + 1)},
                                  textX, y, text);
            else
                dc.TextOut(textX, y, text);
        }
    }
}

void DrawReport(IDrawContext& dc, const ReportLayout& layout, CTarvoDoc& doc,
                const std::vector<int>& records) {
    dc.SelectPen(kThinPen);
    DrawHeader(dc, layout, doc.m_workData);
    DrawRowCaptions(dc, layout);
    DrawColumns(dc, layout, doc, records);
    dc.SelectPen(kThickPen);
    DrawBorder(dc, kTableTop - kRowPitch * layout.rowCount);
}

}  // namespace

std::vector<int> CTarvoView::ReportRecords(int page) const {
    const CTarvoDoc& doc = *GetDocument();
    const int mode = doc.m_workData.m_nTestMode;
    const int shown = m_nRecord - 1;  // list index of the record shown, if any
    auto sameKind = [mode](const CTestData* r) {
        return r && (IsRideMode(mode) ? IsRideMode(r->m_nTestMode)
                                      : IsFallMode(mode) && IsFallMode(r->m_nTestMode));
    };
    const bool shownStored = shown >= 0 && shown < doc.m_nRecordCount && sameKind(doc.GetRecord(shown));
    if (m_nPrintWhat == 0 && shownStored) return {shown};

    std::vector<int> all;
    for (int i = 0; i < doc.m_nRecordCount; ++i)
        if (sameKind(doc.GetRecord(i))) all.push_back(i);
    // Ten at the most, the shown record among them.
    size_t first = 0;
    if (all.size() > static_cast<size_t>(kMaxColumns)) {
        const auto at = std::find(all.begin(), all.end(), shown);
        const size_t pos = at == all.end() ? 0 : static_cast<size_t>(at - all.begin());
        if (pos >= static_cast<size_t>(kMaxColumns)) first = pos + 1 - kMaxColumns;
    }
    std::vector<int> ten(
        all.begin() + static_cast<std::ptrdiff_t>(first),
        all.begin() + static_cast<std::ptrdiff_t>(std::min(all.size(), first + kMaxColumns)));
    if (m_nPrintWhat != 1) return ten;
    // "All curves": two records a sheet.
    std::vector<int> two;
    for (size_t i = 2 * static_cast<size_t>(std::max(page - 1, 0)); i < ten.size() && two.size() < 2; ++i)
        two.push_back(ten[i]);
    return two;
}

// Every page of a classic job is the same page (the standard report has its
// own two). A4 landscape and the 0.1 mm mapping
// are set up by the printing context before the first page.
void CTarvoView::OnPrint(IDrawContext& dc, int page) {
    if (m_nPrintWhat == kPrintStandardReport) {
        PrintStandardReportPage(*this, dc, page);
        return;
    }
    CTarvoDoc& doc = *GetDocument();

    const Pen oldPen = dc.SelectPen(kDottedPen);
    const Brush oldBrush = dc.SelectBrush(kWhiteBrush);
    const Font oldFont = dc.SelectFont(kBodyFont);
    // The print choice stays as the inspector set it.

    // The columns pass every record through the working record. When the
    // empty slot after the last record is shown, nothing is reloaded below,
    // and the working record holds what the user typed for the next run
    // (gravity, coefficients, texts): keep it to put it back.
    auto shown = std::make_unique<CTestData>();
    shown->CopyFrom(doc.m_workData);
    CTestData* shownRecord = doc.m_pCurRecord;

    // The layout follows the record shown when the page begins.
    if (const ReportLayout* layout = LayoutForMode(doc.m_workData.m_nTestMode))
        DrawReport(dc, *layout, doc, ReportRecords(page));

    dc.SelectFont(oldFont);
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);

    doc.m_workData.CopyFrom(*shown);
    doc.m_pCurRecord = shownRecord;
    m_nRecord = static_cast<int>(std::strtol(Form().GetControlText(ids::kEditRecord).c_str(), nullptr, 10));
    if (m_nRecord <= doc.m_nRecordCount) {
        doc.m_pCurRecord = doc.GetRecord(m_nRecord - 1);
        doc.LoadCurrentRecord();
    }
    OnChangeRecord();
}

}  // namespace tarvo
