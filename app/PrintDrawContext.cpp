#include "app/PrintDrawContext.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <algorithm>
#include <cmath>

namespace tarvo::app {

namespace {

constexpr double kUnitsPerInch = 254.0;  // 0.1 mm

QColor ToQColor(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

// The report asks for the Song-style face by its Chinese name; this is the
// Song-style CJK font we install for it.
QString FamilyFor(const std::string& face) {
    if (face == "宋体" || face.empty()) return QStringLiteral("AR PL UMing CN");
    return QString::fromStdString(face);
}

QBrush ToQBrush(const Brush& b) {
    switch (b.style) {
        case BrushStyle::Solid:
            return QBrush(ToQColor(b.color));
        case BrushStyle::HatchCross:
            return QBrush(ToQColor(b.color), Qt::CrossPattern);
        case BrushStyle::Null:
            break;
    }
    return QBrush(Qt::NoBrush);
}

}  // namespace

void PrintDrawContext::SetUpPage(QPrinter& printer) {
    printer.setFullPage(true);
    QPageLayout layout = printer.pageLayout();
    layout.setPageSize(QPageSize(QPageSize::A4));
    layout.setOrientation(QPageLayout::Landscape);
    layout.setMargins(layout.minimumMargins());
    printer.setPageLayout(layout);
}

void PrintDrawContext::SetUpPage(QPdfWriter& writer) {
    // A PDF has no unprintable border: the printable area is the whole sheet.
    writer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0)));
}

QPointF PrintDrawContext::PrintableOrigin(QPrinter& printer) {
    return printer.pageLayout().paintRectPixels(printer.resolution()).topLeft();
}

PrintDrawContext::PrintDrawContext(QPainter& painter, QPointF origin, double dpi)
    : m_painter(painter), m_origin(origin), m_scale(dpi / kUnitsPerInch) {
    m_qfont = QtFont(m_font);
    ApplyPen();
    m_painter.setBrush(ToQBrush(m_brush));
}

// Only the point is mapped: a mirrored transform would mirror the glyphs too.
QPointF PrintDrawContext::Map(int x, int y) const {
    return QPointF(m_origin.x() + x * m_scale, m_origin.y() - y * m_scale);
}

QRectF PrintDrawContext::MapRect(const Rect& r) const {
    return QRectF(Map(r.left, r.top), Map(r.right, r.bottom)).normalized();
}

void PrintDrawContext::ApplyPen() {
    if (m_pen.style == PenStyle::Null) {
        m_painter.setPen(Qt::NoPen);
        return;
    }
    QPen pen(ToQColor(m_pen.color));
    pen.setWidthF(std::max(1, m_pen.width) * m_scale);
    pen.setStyle(m_pen.style == PenStyle::Dot ? Qt::DotLine : Qt::SolidLine);
    pen.setCapStyle(Qt::SquareCap);
    m_painter.setPen(pen);
}

void PrintDrawContext::MoveTo(int x, int y) {
    m_current = Map(x, y);
}

void PrintDrawContext::LineTo(int x, int y) {
    QPointF to = Map(x, y);
    m_painter.drawLine(m_current, to);
    m_current = to;
}

void PrintDrawContext::OnBrushChanged() {
    m_painter.setBrush(ToQBrush(m_brush));
}

QFont PrintDrawContext::QtFont(const Font& font) const {
    QFont f(FamilyFor(font.face));
    f.setStyleStrategy(QFont::PreferOutline);
    f.setWeight(font.weight >= 700 ? QFont::Bold : QFont::Normal);
    if (font.height <= 0) {
        f.setPixelSize(std::max(1, static_cast<int>(std::lround(50 * m_scale))));
        return f;
    }
    // The height asked for is the whole character cell (ascent and descent),
    // as the reports were laid out for; size the em so the cell comes out so.
    const double cell = font.height * m_scale;
    f.setPixelSize(100);
    QFontMetricsF reference(f, m_painter.device());
    const double perPixel = (reference.ascent() + reference.descent()) / 100.0;
    const int pixelSize = std::max(1, static_cast<int>(std::lround(cell / perPixel)));
    f.setPixelSize(pixelSize);
    if (font.width > 0) {
        // The width asked for is the average character width, which for a
        // CJK font is that of a half-width character: half of an ideograph.
        QFontMetricsF metrics(f, m_painter.device());
        const double ideograph = metrics.horizontalAdvance(QChar(0x5B8B));  // 宋
        if (ideograph > 0) {
            const int stretch = static_cast<int>(std::lround(100.0 * 2.0 * font.width * m_scale / ideograph));
            f.setStretch(std::clamp(stretch, 1, 4000));
        }
    }
    return f;
}

void PrintDrawContext::FillRect(const Rect& rect, const Brush& brush) {
    m_painter.fillRect(MapRect(rect), ToQBrush(brush));
}

void PrintDrawContext::Rectangle(const Rect& rect) {
    m_painter.drawRect(MapRect(rect));
}

void PrintDrawContext::TextOut(int x, int y, const std::string& utf8) {
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    const QPointF topLeft = Map(x, y);
    m_painter.save();
    m_painter.setFont(m_qfont);
    QFontMetricsF metrics(m_qfont, m_painter.device());
    if (m_bkMode == BkMode::Opaque) {
        QRectF cell(topLeft, QSizeF(metrics.horizontalAdvance(text), metrics.ascent() + metrics.descent()));
        m_painter.fillRect(cell, ToQColor(m_bkColor));
    }
    m_painter.setPen(ToQColor(m_textColor));
    m_painter.drawText(QPointF(topLeft.x(), topLeft.y() + metrics.ascent()), text);
    m_painter.restore();
}

void PrintDrawContext::TextOutClipped(const Rect& cell, int x, int y, const std::string& utf8) {
    m_painter.save();
    m_painter.setClipRect(MapRect(cell), Qt::IntersectClip);
    TextOut(x, y, utf8);
    m_painter.restore();
}

}  // namespace tarvo::app
