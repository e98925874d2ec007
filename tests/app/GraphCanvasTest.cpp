// The graph's backing image and the screen drawing context, on pixels.
#include <QFontInfo>
#include <QGuiApplication>
#include <QtTest>

#include "app/GraphCanvas.h"
#include "app/QtPainterContext.h"

using namespace tarvo;
using namespace tarvo::app;

namespace {

// qRgb sets alpha to 255, so a comparison with this value matches only fully opaque pixels:
// RGB(250, 0, 0) becomes 0xFFFA0000.
QRgb Opaque(Rgb c) {
    return qRgb(c.r, c.g, c.b);
}

// Matches are exact, so a smoothed or half-transparent pixel is not counted. QRect's bottom() and
// right() are the last row and column inside it, hence <=. The area must lie within the image.
int CountPixels(const QImage& image, const QRect& area, QRgb color) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) == color) ++n;
    return n;
}

// Topmost row with any drawn (non-transparent) pixel, or -1.
int FirstDrawnRow(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0) return y;
    return -1;
}

}  // namespace

// Each test builds its own canvas, so no pen, colour or position carries over from one to the
// next.
class GraphCanvasTest : public QObject {
    Q_OBJECT
private slots:
    void hatchShowsTheBackgroundColourBetweenItsLines() {
        CGraphCanvas canvas(QSize(120, 100));
        IDrawContext& dc = canvas.Context();
        dc.SetBkColor(RGB(209, 210, 208));
        // The Rect holds edges, not a size: x runs from 10 to 89 and y from 10 to 69, the same 80
        // x 60 pixels as the QRect below.
        dc.FillRect(Rect{10, 10, 90, 70}, Brush{BrushStyle::HatchCross, RGB(200, 200, 0)});
        const QImage& image = canvas.Image();
        const QRect inside(10, 10, 80, 60);
        const int hatch = CountPixels(image, inside, Opaque(RGB(200, 200, 0)));
        const int ground = CountPixels(image, inside, Opaque(RGB(209, 210, 208)));
        // All 4800 pixels must be one of the two exact colours; a transparent gap or a smoothed
        // line edge would break the sum.
        QCOMPARE(hatch + ground, inside.width() * inside.height());
        QVERIFY(hatch > 0 && ground > hatch);
        // Right and bottom edges are outside the fill, like everything else.
        QCOMPARE(qAlpha(image.pixel(90, 40)), 0);
        QCOMPARE(qAlpha(image.pixel(40, 70)), 0);
    }

    void drawingGoesOnThroughAContextTakenBeforeThePaint() {
        CGraphCanvas canvas(QSize(100, 50));
        IDrawContext& dc = canvas.Context();
        const Pen red{PenStyle::Solid, 1, RGB(250, 0, 0)};
        dc.SelectPen(red);
        dc.MoveTo(5, 10);
        dc.LineTo(50, 10);

        QImage screen(100, 50, QImage::Format_ARGB32_Premultiplied);
        screen.fill(Qt::white);
        {
            // The inner block ends the painter before the screen's pixels are read.
            QPainter p(&screen);
            canvas.Paint(p);
        }
        QCOMPARE(screen.pixel(20, 10), Opaque(red.color));

        // As a run does between two paints: the same reference, new samples.
        dc.LineTo(50, 40);
        const QImage& image = canvas.Image();
        QCOMPARE(image.pixel(20, 10), Opaque(red.color));
        // This point lies on the stroke from (50, 10) to (50, 40), so both the red pen and the
        // current position must have survived the paint.
        QCOMPARE(image.pixel(50, 30), Opaque(red.color));
    }

    void drawingOutsidePaintingIsAnnouncedOncePerShowing() {
        CGraphCanvas canvas(QSize(60, 40));
        int announced = 0;
        canvas.SetDrawnHandler([&] { ++announced; });
        IDrawContext& dc = canvas.Context();
        QCOMPARE(announced, 0);  // taking the context draws nothing
        dc.MoveTo(1, 1);
        dc.LineTo(30, 1);
        dc.LineTo(30, 20);
        dc.TextOut(2, 22, "1.0s");
        // Two lines and a text make one announcement, since nothing has been painted in between.
        QCOMPARE(announced, 1);

        QImage screen(60, 40, QImage::Format_ARGB32_Premultiplied);
        {
            QPainter p(&screen);
            canvas.Paint(p);
        }
        // Painting does not announce itself, but it rearms the handler for the next stroke.
        QCOMPARE(announced, 1);
        dc.LineTo(50, 20);
        QCOMPARE(announced, 2);
    }

    void dottedPensLeaveGapsAndSolidOnesDoNot() {
        CGraphCanvas canvas(QSize(100, 40));
        IDrawContext& dc = canvas.Context();
        const Pen dot{PenStyle::Dot, 1, RGB(0, 0, 100)};
        const Pen solid{PenStyle::Solid, 1, RGB(0, 0, 250)};
        dc.SelectPen(dot);
        dc.MoveTo(10, 10);
        dc.LineTo(70, 10);
        dc.SelectPen(solid);
        dc.MoveTo(10, 30);
        dc.LineTo(70, 30);
        const QImage& image = canvas.Image();
        const int dotted = CountPixels(image, QRect(10, 10, 60, 1), Opaque(dot.color));
        // Of 60 pixels, 11 to 49 may be drawn: enough to prove both dots and gaps without fixing
        // the pattern.
        QVERIFY(dotted > 10);
        QVERIFY(dotted < 50);
        QCOMPARE(CountPixels(image, QRect(10, 30, 60, 1), Opaque(solid.color)), 60);
    }

    void textIsPlacedByTheTopLeftOfItsCell() {
        CGraphCanvas canvas(QSize(200, 80));
        IDrawContext& dc = canvas.Context();
        dc.SetBkColor(RGB(210, 210, 170));
        dc.SetTextColor(RGB(0, 125, 125));
        dc.TextOut(20, 30, "5.0s");
        const QImage& image = canvas.Image();
        // With an opaque background the cell's own top row is filled, so it shows at exactly the y
        // passed in.
        QCOMPARE(FirstDrawnRow(image), 30);
        QCOMPARE(image.pixel(20, 30), Opaque(RGB(210, 210, 170)));
        // Glyph pixels (smoothed toward the text colour) lie on the ground.
        const QRect cell(20, 30, 40, 15);
        const int ground = CountPixels(image, cell, Opaque(RGB(210, 210, 170)));
        // A count of 600 would mean ground only, with no glyph drawn.
        QVERIFY(ground > 0 && ground < cell.width() * cell.height());

        // A transparent background leaves the cell's ground untouched.
        CGraphCanvas clear(QSize(200, 80));
        IDrawContext& dc2 = clear.Context();
        dc2.SetBkMode(BkMode::Transparent);
        dc2.SetTextColor(RGB(0, 0, 0));
        dc2.TextOut(20, 30, "5.0s");
        QCOMPARE(qAlpha(clear.Image().pixel(20, 30)), 0);
        // Without ground the first drawn row belongs to a glyph, which may start below the cell's
        // top. The -1 of an empty image fails here too.
        QVERIFY(FirstDrawnRow(clear.Image()) >= 30);
    }

    void songFaceUsesTheInstalledSongFont() {
        // The height of -20 becomes a pixel size of 20, and the weight of 700 becomes Bold.
        const QFont f = QtPainterContext::QtFont(Font{"宋体", -20, 0, 700});
        QCOMPARE(f.pixelSize(), 20);
        QCOMPARE(f.weight(), QFont::Bold);
        // QFontInfo reports the font really matched, not the one asked for, so this test needs
        // that family installed.
        QCOMPARE(QFontInfo(f).family(), QStringLiteral("AR PL UMing CN"));
        QCOMPARE(QFontInfo(QtPainterContext::QtFont(Font{})).family(), QStringLiteral("AR PL UMing CN"));
    }
};

QTEST_MAIN(GraphCanvasTest)
#include "GraphCanvasTest.moc"
