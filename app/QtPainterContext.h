#pragma once
// The core's drawing context on a QPainter, for the screen: device pixels,
// y downwards, text placed by the top-left corner of its cell, hatched
// brushes laid over the background colour as the form's graph expects.
#include <QFont>
#include <QPoint>
#include <functional>

#include "platform/DrawContextBase.h"

class QPainter;

namespace tarvo::app {

class QtPainterContext : public DrawContextBase {
public:
    // The painter must be active whenever a drawing call arrives; the
    // context keeps its own pen, brush, font and colours and applies them per
    // call, so the painter may be ended and begun again in between.
    explicit QtPainterContext(QPainter& painter);
    // `activate` runs before every drawing call; a backing image uses it to
    // begin its painter again after the image was shown.
    QtPainterContext(QPainter& painter, std::function<void()> activate);

    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void FillRect(const Rect& rect, const Brush& brush) override;
    void Rectangle(const Rect& rect) override;
    void TextOut(int x, int y, const std::string& utf8) override;

    // The Qt font a drawing-context font becomes (exposed for tests). An
    // empty face is the form's own font.
    static QFont QtFont(const Font& font);

private:
    void ApplyPen();
    void Activate() {
        if (m_activate) m_activate();
    }
    void FillWithBrush(const QRect& rect, const Brush& brush);

    QPainter& m_painter;
    std::function<void()> m_activate;
    QPoint m_current;
};

// Maps "宋体" to the Song-style face installed with the program's fonts.
void RegisterSongFont();

}  // namespace tarvo::app
