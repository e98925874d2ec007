#pragma once
// The report page's drawing context on a printer or a PDF file. The report
// code writes 0.1 mm units with y growing upwards from the top-left corner of
// the printable area (every y on the page is negative); this context maps
// them onto the device once, here. Text is placed by its top-left corner.
#include <QFont>
#include <QPointF>

#include "platform/DrawContextBase.h"

class QPainter;
class QPdfWriter;
class QPrinter;

namespace tarvo::app {

class PrintDrawContext : public DrawContextBase {
public:
    // Paper A4 landscape, full page, margins at what the printer can reach.
    // Call before painting begins.
    static void SetUpPage(QPrinter& printer);
    static void SetUpPage(QPdfWriter& writer);
    // Top-left of the printable area in device pixels of an active painter's device.
    static QPointF PrintableOrigin(QPrinter& printer);

    // painter is active on a device of dpi dots per inch; origin is the
    // top-left corner of the printable area in device pixels.
    PrintDrawContext(QPainter& painter, QPointF origin, double dpi);

    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void FillRect(const Rect& rect, const Brush& brush) override;
    void Rectangle(const Rect& rect) override;
    void TextOut(int x, int y, const std::string& utf8) override;
    void TextOutClipped(const Rect& cell, int x, int y, const std::string& utf8) override;

    // The Qt font a report font becomes on this device (exposed for tests).
    QFont QtFont(const Font& font) const;

protected:
    // The painter follows the selected pen and brush; the font is resolved
    // for the device once per selection.
    void OnPenChanged() override { ApplyPen(); }
    void OnBrushChanged() override;
    void OnFontChanged() override { m_qfont = QtFont(m_font); }

private:
    QPointF Map(int x, int y) const;
    QRectF MapRect(const Rect& rect) const;
    void ApplyPen();

    QPainter& m_painter;
    QPointF m_origin;
    double m_scale;  // device pixels per 0.1 mm
    QPointF m_current;
    QFont m_qfont;
};

}  // namespace tarvo::app
