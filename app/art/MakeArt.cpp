// Draws the program's pictures: the 101 x 100 logo of the about box and the
// form, the window icon and the ten toolbar pictures, and the window icon at
// the desktop's icon sizes. Run it after changing a design and commit the PNG
// files it writes:
//   tarvo_make_art app/res packaging/icons
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <functional>

namespace {

const QColor kBlue(30, 80, 160);
const QColor kTeal(0, 125, 125);
const QColor kRed(200, 40, 40);
const QColor kInk(40, 40, 40);

// The lift car in its shaft with a speed curve: the program's mark.
void DrawMark(QPainter& p, const QRectF& r) {
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = r.width(), h = r.height();
    // The shaft takes 8% to 42% of the width and the plot below 48% to 94%, so they stay apart at
    // any size. In the logo, with r at x 4 and 93 wide, the shaft ends near 43.1 and the plot
    // starts near 48.6.
    QRectF shaft(r.left() + w * 0.08, r.top() + h * 0.06, w * 0.34, h * 0.88);
    // Pens grow with the width but never go under one pixel: the logo gets 93 / 60 = 1.55, while
    // the 16 pixel icon, whose mark is 14 wide, would get 0.23 and takes 1.0.
    p.setPen(QPen(kInk, qMax<qreal>(1.0, w / 60)));
    p.setBrush(QColor(225, 230, 238));
    p.drawRect(shaft);
    // The fractions centre the car in the shaft: 0.15 + 0.7 / 2 and 0.32 + 0.36 / 2 both give 0.5.
    QRectF car(shaft.left() + shaft.width() * 0.15, shaft.top() + shaft.height() * 0.32, shaft.width() * 0.7,
               shaft.height() * 0.36);
    p.setBrush(kBlue);
    p.drawRect(car);
    p.setPen(QPen(Qt::white, qMax<qreal>(1.0, w / 70)));
    // The inset of 2 is in pixels and does not scale. At icon size 16 the car is about 4.1 high,
    // which leaves a line of only 0.1.
    p.drawLine(QPointF(car.center().x(), car.top() + 2), QPointF(car.center().x(), car.bottom() - 2));
    p.setPen(QPen(kInk, qMax<qreal>(1.0, w / 90)));
    p.drawLine(QPointF(car.center().x(), shaft.top()), QPointF(car.center().x(), car.top()));
    // A speed curve: rise, plateau, fall.
    QRectF plot(r.left() + w * 0.48, r.top() + h * 0.2, w * 0.46, h * 0.6);
    QPainterPath path(QPointF(plot.left(), plot.bottom()));
    // The control points are level with the ends they belong to, so the curve leaves the base and
    // meets the plateau horizontally, without a corner. The fall mirrors this from 65% on.
    path.cubicTo(QPointF(plot.left() + plot.width() * 0.2, plot.bottom()),
                 QPointF(plot.left() + plot.width() * 0.2, plot.top()),
                 QPointF(plot.left() + plot.width() * 0.35, plot.top()));
    path.lineTo(QPointF(plot.left() + plot.width() * 0.65, plot.top()));
    path.cubicTo(QPointF(plot.left() + plot.width() * 0.8, plot.top()),
                 QPointF(plot.left() + plot.width() * 0.8, plot.bottom()),
                 QPointF(plot.right(), plot.bottom()));
    // The brush is still the car's blue, and drawPath would fill the area under the curve with it.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kRed, qMax<qreal>(1.5, w / 35), Qt::SolidLine, Qt::RoundCap));
    p.drawPath(path);
    p.setPen(QPen(kTeal, qMax<qreal>(1.0, w / 80)));
    p.drawLine(QPointF(plot.left(), plot.bottom() + 2), QPointF(plot.right(), plot.bottom() + 2));
}

QImage Logo() {
    // This format has no alpha channel, so the logo carries its own background.
    QImage img(101, 100, QImage::Format_RGB888);
    img.fill(QColor(250, 250, 245));
    QPainter p(&img);
    DrawMark(p, QRectF(4, 2, 93, 78));
    QFont f("DejaVu Sans");
    // A size in pixels keeps the word in its 20 pixel band whatever the screen's resolution.
    f.setPixelSize(14);
    f.setBold(true);
    p.setFont(f);
    p.setPen(kBlue);
    // The band starts at 78 although the mark's box ends at 80; the lowest thing drawn in the
    // mark, the shaft, already ends near 75.3.
    p.drawText(QRectF(0, 78, 101, 20), Qt::AlignCenter, "TARVO");
    return img;
}

QImage Canvas(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it must be filled before anything is drawn on it.
    img.fill(Qt::transparent);
    return img;
}

// The window icon, size x size pixels; the design is drawn for 64 and scaled.
QImage WindowIcon(int size) {
    // At size 16 the factor is 0.25, which makes the plate's corner radius 2 and the mark 14 x 13.
    const qreal k = size / 64.0;
    QImage icon = Canvas(size, size);
    QPainter p(&icon);
    p.setBrush(QColor(250, 250, 245));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(1 * k, 1 * k, 62 * k, 62 * k), 8 * k, 8 * k);
    DrawMark(p, QRectF(4 * k, 6 * k, 56 * k, 52 * k));
    return icon;
}

using Drawer = std::function<void(QPainter&)>;

// Each picture gets a fresh image and painter, so pens and brushes set by one drawer do not carry
// over to the next. Drawers work in coordinates from 0 to 24.
QImage Icon(const Drawer& draw) {
    QImage img = Canvas(24, 24);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return img;
}

void Page(QPainter& p) {
    QPolygonF sheet({{5, 2}, {15, 2}, {20, 7}, {20, 22}, {5, 22}});
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(Qt::white);
    p.drawPolygon(sheet);
    // The two inner edges close the triangle at the cut corner, which makes it a folded one.
    p.drawPolyline(QPolygonF({{15, 2}, {15, 7}, {20, 7}}));
}

// The format follows from the path's suffix. Missing folders are not created here, so the output
// folder must exist beforehand.
bool Save(const QImage& img, const QString& path) {
    if (img.save(path)) return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // Needed before the logo is drawn, since Qt's fonts depend on the application object.
    QGuiApplication app(argc, argv);
    QDir out(argc > 1 ? argv[1] : ".");
    bool ok = Save(Logo(), out.filePath("logo.png"));
    // Save stands left of && so that it runs even after an earlier failure; the other way round,
    // one bad file would skip all later ones.
    ok = Save(WindowIcon(64), out.filePath("tarvo.png")) && ok;
    // The icon theme's sizes for the desktop: packaging/icons/NxN/tarvo.png.
    if (argc > 2) {
        QDir theme(argv[2]);
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
            // Both %1 marks take the same number, so 16 gives "16x16".
            const QString dir = QString("%1x%1").arg(size);
            theme.mkpath(dir);
            ok = Save(WindowIcon(size), theme.filePath(dir + "/tarvo.png")) && ok;
        }
    }
    // The first member becomes the file name, and the drawer paints in order, later shapes
    // covering earlier ones.
    const std::pair<const char*, Drawer> icons[] = {
        {"new",
         [](QPainter& p) {
             Page(p);
             p.setPen(QPen(kTeal, 2));
             p.drawLine(QPointF(12.5, 11), QPointF(12.5, 19));
             p.drawLine(QPointF(8.5, 15), QPointF(16.5, 15));
         }},
        {"open",
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1.2));
             p.setBrush(QColor(240, 200, 90));
             p.drawPolygon(QPolygonF({{2, 6}, {9, 6}, {11, 8}, {21, 8}, {21, 20}, {2, 20}}));
             p.setBrush(QColor(250, 220, 120));
             // The front flap comes last and leans 3 to the right at its top, so the back shows
             // above it as an open folder.
             p.drawPolygon(QPolygonF({{5, 11}, {23, 11}, {20, 20}, {2, 20}}));
         }},
        {"save",
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1.2));
             p.setBrush(kBlue);
             p.drawRoundedRect(QRectF(3, 3, 18, 18), 2, 2);
             p.setBrush(Qt::white);
             p.drawRect(QRectF(7, 3, 10, 6));
             p.setBrush(QColor(210, 215, 225));
             p.drawRect(QRectF(6, 13, 12, 8));
         }},
        {"delete",
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1.2));
             p.setBrush(Qt::white);
             p.drawRect(QRectF(4, 3, 13, 17));
             p.setPen(QPen(kRed, 2.5, Qt::SolidLine, Qt::RoundCap));
             // The cross spans 11 to 21 by 12 to 22 and so hangs over the sheet's lower right
             // corner at (17, 20).
             p.drawLine(QPointF(11, 12), QPointF(21, 22));
             p.drawLine(QPointF(21, 12), QPointF(11, 22));
         }},
        {"undo",
         [](QPainter& p) {
             QPainterPath arc;
             // The arc starts inside the arrowhead drawn below, so the two join without a gap.
             arc.moveTo(6, 10);
             arc.cubicTo(10, 4, 21, 5, 20, 14);
             arc.cubicTo(19, 19, 14, 20, 11, 19);
             p.setPen(QPen(kBlue, 2.2, Qt::SolidLine, Qt::RoundCap));
             p.setBrush(Qt::NoBrush);
             p.drawPath(arc);
             p.setPen(Qt::NoPen);
             p.setBrush(kBlue);
             p.drawPolygon(QPolygonF({{2, 5}, {10, 7}, {4, 13}}));
         }},
        {"print",
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1.2));
             p.setBrush(Qt::white);
             p.drawRect(QRectF(7, 2, 10, 8));
             p.setBrush(QColor(150, 155, 165));
             // The body overlaps the paper above it by one unit, and the printed sheet is then
             // laid over the body, so paper seems to pass through.
             p.drawRoundedRect(QRectF(2, 9, 20, 9), 2, 2);
             p.setBrush(Qt::white);
             p.drawRect(QRectF(6, 14, 12, 8));
             p.setPen(QPen(kTeal, 1));
             p.drawLine(QPointF(8, 17), QPointF(16, 17));
             p.drawLine(QPointF(8, 19.5), QPointF(14, 19.5));
         }},
        {"parameters",
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1.2));
             p.setBrush(Qt::white);
             p.drawRect(QRectF(3, 3, 18, 18));
             p.setPen(QPen(kTeal, 1.6));
             // The rows fall at 7, 11, 15 and 19, inside the box that ends at 21; the next loop
             // uses the same heights, so each short dash lines up with a long one.
             for (int i = 0; i < 4; ++i) p.drawLine(QPointF(6, 7 + 4 * i), QPointF(10, 7 + 4 * i));
             p.setPen(QPen(kBlue, 1.6));
             for (int i = 0; i < 4; ++i) p.drawLine(QPointF(12, 7 + 4 * i), QPointF(18, 7 + 4 * i));
         }},
        {"prepare",
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1.2));
             p.setBrush(QColor(225, 230, 238));
             p.drawRect(QRectF(3, 5, 12, 14));
             p.setBrush(kBlue);
             p.drawRect(QRectF(5.5, 9, 7, 6));
             p.setPen(QPen(kTeal, 2, Qt::SolidLine, Qt::RoundCap));
             // Angles count in sixteenths of a degree: from -60 a span of 120 ends at +60, a bow
             // open to the left. Both ellipses are centred on (17, 12), which keeps the waves
             // parallel.
             p.drawArc(QRectF(13, 6, 8, 12), -60 * 16, 120 * 16);
             p.drawArc(QRectF(11, 3, 12, 18), -60 * 16, 120 * 16);
         }},
        {"start",
         [](QPainter& p) {
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(40, 150, 60));
             p.drawEllipse(QRectF(2, 2, 20, 20));
             p.setBrush(Qt::white);
             // The triangle's box is centred on 13, not on the disc's 12, because its weight lies
             // to the left: the mean of its corners is about 11.7.
             p.drawPolygon(QPolygonF({{9, 7}, {17, 12}, {9, 17}}));
         }},
        {"about",
         [](QPainter& p) {
             p.setPen(Qt::NoPen);
             p.setBrush(kBlue);
             p.drawEllipse(QRectF(2, 2, 20, 20));
             p.setBrush(Qt::white);
             // Dot and stem are both 3 wide from 10.5, so they share the disc's centre line at 12.
             p.drawEllipse(QRectF(10.5, 5.5, 3, 3));
             p.drawRoundedRect(QRectF(10.5, 10, 3, 9), 1, 1);
         }},
    };
    for (const auto& [name, draw] : icons)
        ok = Save(Icon(draw), out.filePath(QString("%1.png").arg(name))) && ok;
    // One failed file is enough for exit status 1, so a calling script notices it.
    return ok ? 0 : 1;
}
