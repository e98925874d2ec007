#include "app/GraphCanvas.h"

namespace tarvo::app {

// Outside the graph the image stays transparent, so the form's own
// background and controls show where nothing was drawn.
CGraphCanvas::CGraphCanvas(QSize size) : m_image(size, QImage::Format_ARGB32_Premultiplied) {
    m_image.fill(Qt::transparent);
    m_context = std::make_unique<QtPainterContext>(m_painter, [this] { NoteDrawing(); });
    EnsureActive();
}

CGraphCanvas::~CGraphCanvas() {
    if (m_painter.isActive()) m_painter.end();
}

void CGraphCanvas::EnsureActive() {
    if (m_painter.isActive()) return;
    m_painter.begin(&m_image);
    m_painter.setTransform(m_transform);
}

void CGraphCanvas::Resize(QSize size) {
    if (m_painter.isActive()) m_painter.end();
    m_image = QImage(size, QImage::Format_ARGB32_Premultiplied);
    m_image.fill(Qt::transparent);
}

void CGraphCanvas::SetTransform(const QTransform& transform) {
    m_transform = transform;
    if (m_painter.isActive()) m_painter.setTransform(m_transform);
}

void CGraphCanvas::NoteDrawing() {
    EnsureActive();
    if (m_bDrawnSincePaint) return;
    m_bDrawnSincePaint = true;
    if (m_onDrawn) m_onDrawn();
}

IDrawContext& CGraphCanvas::Context() {
    EnsureActive();
    return *m_context;
}

// The painter is ended before the image is read so that everything drawn is
// in it; the context keeps its own state and begins it again on its next
// drawing call, even through a reference taken before.
void CGraphCanvas::Paint(QPainter& target) {
    if (m_painter.isActive()) m_painter.end();
    m_bDrawnSincePaint = false;
    target.drawImage(0, 0, m_image);
}

void CGraphCanvas::Erase(const QRect& area) {
    EnsureActive();
    m_painter.save();
    m_painter.setCompositionMode(QPainter::CompositionMode_Source);
    m_painter.fillRect(area, Qt::transparent);
    m_painter.restore();
}

const QImage& CGraphCanvas::Image() {
    if (m_painter.isActive()) m_painter.end();
    return m_image;
}

}  // namespace tarvo::app
