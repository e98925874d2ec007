#pragma once
// The backing image of the form's client area that the graph is drawn into.
// Curves drawn while a run is under way (outside any paint event) land here
// and stay; the form's paint handler shows the image over its background.
#include <QImage>
#include <QPainter>
#include <memory>

#include "app/QtPainterContext.h"

namespace tarvo::app {

class CGraphCanvas {
public:
    explicit CGraphCanvas(QSize size);
    ~CGraphCanvas();

    // The drawing context on the image; valid as long as the canvas.
    IDrawContext& Context();
    // Copies the image onto the form (clip the painter to the exposed region).
    void Paint(QPainter& target);
    // Drawn so far, for screenshots and tests.
    const QImage& Image();

private:
    void EnsureActive();

    QImage m_image;
    QPainter m_painter;
    std::unique_ptr<QtPainterContext> m_context;
};

}  // namespace tarvo::app
