#pragma once
// The backing image of the form's client area that the graph is drawn into.
// Curves drawn while a run is under way (outside any paint event) land here
// and stay; the form's paint handler shows the image over its background.
#include <QImage>
#include <QPainter>
#include <QTransform>
#include <functional>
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
    // Makes the area transparent again (the form's background shows).
    void Erase(const QRect& area);
    // A new, empty image of that size; drawing starts over.
    void Resize(QSize size);
    // Maps every drawing (in the graph's own pixels) onto the image: the
    // identity at the form's own size, a scale when the graph is larger.
    void SetTransform(const QTransform& transform);
    // Called once at the first drawing after each Paint, so the form can ask
    // for a showing of the image when curves are drawn outside painting (a
    // run's growing curves). The form's own painting should only show the
    // image then, not run its paint handler again, which would cover them.
    void SetDrawnHandler(std::function<void()> handler) { m_onDrawn = std::move(handler); }

private:
    void EnsureActive();
    void NoteDrawing();

    QImage m_image;
    QPainter m_painter;
    QTransform m_transform;
    std::unique_ptr<QtPainterContext> m_context;
    std::function<void()> m_onDrawn;
    bool m_bDrawnSincePaint = false;
};

}  // namespace tarvo::app
