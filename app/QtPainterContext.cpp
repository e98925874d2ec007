#include "app/QtPainterContext.h"

#include <QFontMetrics>
#include <QPainter>
#include <QString>
#include <mutex>

namespace tarvo::app {

namespace {

QColor ToQColor(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

// The form's font: "宋体" at 15 pixels, as the form itself is laid out.
constexpr int kDefaultFontPixels = 15;

}  // namespace

void RegisterSongFont() {
    static std::once_flag once;
    std::call_once(
        once, [] { QFont::insertSubstitution(QStringLiteral("宋体"), QStringLiteral("AR PL UMing CN")); });
}

QtPainterContext::QtPainterContext(QPainter& painter) : m_painter(painter) {
    RegisterSongFont();
}

QtPainterContext::QtPainterContext(QPainter& painter, std::function<void()> activate)
    : m_painter(painter), m_activate(std::move(activate)) {
    RegisterSongFont();
}

QFont QtPainterContext::QtFont(const Font& font) {
    RegisterSongFont();
    QFont f(font.face.empty() ? QStringLiteral("宋体") : QString::fromUtf8(font.face.c_str()));
    // A negative height names the character height, a positive one the cell;
    // pixels serve for both on screen.
    int height = font.height < 0 ? -font.height : font.height;
    f.setPixelSize(height > 0 ? height : kDefaultFontPixels);
    f.setWeight(font.weight >= 600 ? QFont::Bold : QFont::Normal);
    return f;
}

void QtPainterContext::ApplyPen() {
    if (m_pen.style == PenStyle::Null) {
        m_painter.setPen(Qt::NoPen);
        return;
    }
    QPen pen(ToQColor(m_pen.color));
    pen.setWidth(m_pen.width < 1 ? 1 : m_pen.width);
    pen.setStyle(m_pen.style == PenStyle::Dot ? Qt::DotLine : Qt::SolidLine);
    pen.setCapStyle(Qt::FlatCap);
    m_painter.setPen(pen);
}

void QtPainterContext::MoveTo(int x, int y) {
    m_current = QPoint(x, y);
}

void QtPainterContext::LineTo(int x, int y) {
    Activate();
    ApplyPen();
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.drawLine(m_current, QPoint(x, y));
    m_current = QPoint(x, y);
}

// A hatch shows the background colour between its lines when the background
// mode is opaque, as the graph's grey under the yellow cross-hatch.
void QtPainterContext::FillWithBrush(const QRect& rect, const Brush& brush) {
    switch (brush.style) {
        case BrushStyle::Null:
            return;
        case BrushStyle::Solid:
            m_painter.fillRect(rect, ToQColor(brush.color));
            return;
        case BrushStyle::HatchCross:
            if (m_bkMode == BkMode::Opaque) m_painter.fillRect(rect, ToQColor(m_bkColor));
            m_painter.fillRect(rect, QBrush(ToQColor(brush.color), Qt::CrossPattern));
            return;
    }
}

void QtPainterContext::FillRect(const Rect& rect, const Brush& brush) {
    if (rect.IsEmpty()) return;
    Activate();
    FillWithBrush(QRect(rect.left, rect.top, rect.Width(), rect.Height()), brush);
}

void QtPainterContext::Rectangle(const Rect& rect) {
    if (rect.IsEmpty()) return;
    Activate();
    FillWithBrush(QRect(rect.left, rect.top, rect.Width(), rect.Height()), m_brush);
    if (m_pen.style == PenStyle::Null) return;
    ApplyPen();
    m_painter.setBrush(Qt::NoBrush);
    // The outline runs on the inside of the right and bottom edges.
    m_painter.drawRect(QRect(rect.left, rect.top, rect.Width() - 1, rect.Height() - 1));
}

void QtPainterContext::TextOut(int x, int y, const std::string& utf8) {
    Activate();
    QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    QFont font = QtFont(m_font);
    QFontMetrics metrics(font, m_painter.device());
    if (m_bkMode == BkMode::Opaque)
        m_painter.fillRect(QRect(x, y, metrics.horizontalAdvance(text), metrics.height()),
                           ToQColor(m_bkColor));
    m_painter.setFont(font);
    m_painter.setPen(ToQColor(m_textColor));
    // Qt places text by its baseline; the cell's top is one ascent above it.
    m_painter.drawText(QPoint(x, y + metrics.ascent()), text);
}

}  // namespace tarvo::app
