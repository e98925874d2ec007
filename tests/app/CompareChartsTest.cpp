// The comparison charts offscreen: weighted vibration where the standard
// figures exist (and the titles saying so), the spectrum over each run's
// [B1, B2] until the time axis moves, panning with the right button and
// the reset, and printing onto one A4 landscape page (into a file only
// through the program's writer).
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QChart>
#include <QFile>
#include <QLabel>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QValueAxis>
#include <QtTest>
#include <cmath>
#include <memory>

#include "analysis/spectrum/Spectrum.h"
#include "app/Language.h"
#include "app/compare/CompareCharts.h"
#include "simulation/MotionProfile.h"
#include "simulation/SyntheticRecord.h"
#include "tests/support/CompareFixtures.h"

using namespace tarvo;
using namespace tarvo::app;

namespace {

void Send(QWidget* to, QEvent::Type type, const QPoint& at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent e(type, at, to->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(to, &e);
}

// Pages of a PDF written by Qt: its page objects.
int PdfPages(const QByteArray& pdf) {
    return static_cast<int>(pdf.count("/Type /Page\n") + pdf.count("/Type /Page ") +
                            pdf.count("/Type /Page/"));
}

}  // namespace

class CompareChartsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    RunSet Load(std::vector<RunChoice> choices) { return LoadRuns(choices, CompareCurveOptions()); }

    // Two rides with standard figures.
    std::unique_ptr<CompareCharts> Rides() {
        RunSet set = Load({{"rides.lif", {}}});
        auto charts = std::make_unique<CompareCharts>();
        charts->resize(1400, 900);
        charts->SetRuns(std::move(set.runs));
        charts->show();
        return charts;
    }

private slots:
    void initTestCase() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QDir::setCurrent(m_dir->path());
        const auto up = test::RideRecord(10.0, +1, 1.5, 1);
        const auto down = test::RideRecord(10.0, -1, 2.5, 2);
        const auto fall = test::FallRecord();
        QVERIFY(test::SaveRecords("rides.lif", {up.get(), down.get()}));
        QVERIFY(test::SaveRecords("mixed.lif", {up.get(), fall.get()}));
    }

    void weightedWhereTheStandardFiguresExist() {
        auto charts = Rides();
        QCOMPARE(static_cast<int>(charts->Runs().size()), 2);
        for (const LoadedRun& r : charts->Runs()) QVERIFY(r.curves.weighted);
        QCOMPARE(charts->View(CompareCharts::VibZ)->chart()->title(), QStringLiteral("计权振动 Z (Wk) m/s²"));
        QCOMPARE(charts->View(CompareCharts::VibY)->chart()->title(), QStringLiteral("计权振动 Y (Wd) m/s²"));
        const QLabel* legend = charts->findChild<QLabel*>(QStringLiteral("legend"));
        QVERIFY(legend);
        QCOMPARE(legend->text().count(QStringLiteral("(计权)")), 2);

        // A ride beside a fall record (no standard vibration): the titles say so.
        RunSet mixed = Load({{"mixed.lif", {}}});
        QCOMPARE(static_cast<int>(mixed.runs.size()), 2);
        QVERIFY(mixed.runs[0].curves.weighted);
        QVERIFY(!mixed.runs[1].curves.weighted);
        charts->SetRuns(std::move(mixed.runs));
        QCOMPARE(charts->View(CompareCharts::VibX)->chart()->title(),
                 QStringLiteral("振动 X m/s² (计权与经典, 见图例)"));

        // Classic curves only: said as well.
        RunSet classic = LoadRuns({{"rides.lif", {1}}});
        QVERIFY(!classic.runs[0].curves.weighted);
        charts->SetRuns(std::move(classic.runs));
        QCOMPARE(charts->View(CompareCharts::VibX)->chart()->title(), QStringLiteral("振动 X m/s² (经典)"));
    }

    // The spectrum covers each run's [B1, B2] until the time axis is
    // panned; then the span shown, and a reset brings [B1, B2] back.
    void panMovesTheTimeAxisAndResetRestoresIt() {
        auto charts = Rides();
        QVERIFY(QTest::qWaitForWindowExposed(charts.get()));
        auto expectPeaksOver = [&](int run, double from, double to) {
            const RunCurves& c = charts->Runs()[static_cast<std::size_t>(run)].curves;
            const std::vector<double>& z = c.raw[0];
            const long a = std::max(0L, std::lround(from / c.dt));
            const long b = std::min(static_cast<long>(z.size()), std::lround(to / c.dt));
            const Spectrum s = AmplitudeSpectrum(z.data() + a, static_cast<std::size_t>(b - a), 1.0 / c.dt);
            QVERIFY(!s.peaks.empty());
            QCOMPARE(charts->Peaks(run).front().hz, s.peaks.front().hz);
            QCOMPARE(charts->Peaks(run).front().amplitude, s.peaks.front().amplitude);
        };
        for (int r = 0; r < 2; ++r) {
            const RunCurves& c = charts->Runs()[static_cast<std::size_t>(r)].curves;
            QVERIFY(c.spanIsB1B2);
            QVERIFY(c.spanFrom > c.time[static_cast<std::size_t>(c.motionStart)]);
            expectPeaksOver(r, c.spanFrom, c.spanTo);
        }
        QVERIFY(charts->View(CompareCharts::SpectrumChart)
                    ->chart()
                    ->title()
                    .contains(QStringLiteral("[B1, B2]")));

        CompareChartView* speed = charts->View(CompareCharts::Speed);
        QValueAxis* x = speed->AxisX();
        const double lo = x->min(), hi = x->max();
        const QRectF plot = speed->chart()->plotArea();
        QVERIFY(plot.width() > 100);
        const QPoint from = speed->mapFromScene(speed->chart()->mapToScene(plot.center()));
        const QPoint to = from + QPoint(100, 0);
        QWidget* port = speed->viewport();
        Send(port, QEvent::MouseButtonPress, from, Qt::RightButton, Qt::RightButton);
        Send(port, QEvent::MouseMove, from + QPoint(50, 0), Qt::NoButton, Qt::RightButton);
        Send(port, QEvent::MouseMove, to, Qt::NoButton, Qt::RightButton);
        Send(port, QEvent::MouseButtonRelease, to, Qt::RightButton, Qt::NoButton);

        // Dragged right by 100 pixels: the axis moved left by as much time,
        // on every time chart, with the same width; the cursor stayed.
        const double shift = 100.0 / plot.width() * (hi - lo);
        QVERIFY2(std::fabs(x->min() - (lo - shift)) < 1e-9, qPrintable(QString::number(x->min())));
        QVERIFY(std::fabs(x->max() - (hi - shift)) < 1e-9);
        QCOMPARE(charts->View(CompareCharts::Jerk)->AxisX()->min(), x->min());
        QCOMPARE(charts->View(CompareCharts::VibZ)->AxisX()->max(), x->max());
        QCOMPARE(charts->CursorTime(), 0.0);
        // The spectrum now covers the span shown.
        for (int r = 0; r < 2; ++r) {
            const RunCurves& c = charts->Runs()[static_cast<std::size_t>(r)].curves;
            const double t0 = c.time[static_cast<std::size_t>(c.motionStart)];
            expectPeaksOver(r, x->min() + t0, x->max() + t0);
        }
        QVERIFY(!charts->View(CompareCharts::SpectrumChart)
                     ->chart()
                     ->title()
                     .contains(QStringLiteral("[B1, B2]")));

        // A double click resets the axis and the spectrum span.
        QTest::mouseDClick(port, Qt::LeftButton, {}, from);
        QCOMPARE(x->min(), lo);
        QCOMPARE(x->max(), hi);
        expectPeaksOver(0, charts->Runs()[0].curves.spanFrom, charts->Runs()[0].curves.spanTo);
    }

    // A left drag zooms to its band on both axes: the x range on every
    // time chart, the y range on the chart dragged in only.
    void rubberBandZoomsBothAxes() {
        auto charts = Rides();
        QVERIFY(QTest::qWaitForWindowExposed(charts.get()));
        CompareChartView* speed = charts->View(CompareCharts::Speed);
        const QRectF plot = speed->chart()->plotArea();
        const QPoint centre = speed->mapFromScene(speed->chart()->mapToScene(plot.center()));
        const QPoint from = centre - QPoint(60, 20), to = centre + QPoint(60, 30);
        const double x0 = speed->ValueAt(from), x1 = speed->ValueAt(to);
        const double y0 = speed->YValueAt(to), y1 = speed->YValueAt(from);
        const double accLo = charts->View(CompareCharts::Acceleration)->AxisY()->min();
        QWidget* port = speed->viewport();
        Send(port, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        Send(port, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        Send(port, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        const double px = (x1 - x0) / 120.0, py = (y1 - y0) / 50.0;
        QVERIFY2(std::fabs(speed->AxisX()->min() - x0) < px && std::fabs(speed->AxisX()->max() - x1) < px,
                 qPrintable(QStringLiteral("x %1..%2, band %3..%4")
                                .arg(speed->AxisX()->min())
                                .arg(speed->AxisX()->max())
                                .arg(x0)
                                .arg(x1)));
        QVERIFY2(std::fabs(speed->AxisY()->min() - y0) < py && std::fabs(speed->AxisY()->max() - y1) < py,
                 qPrintable(QStringLiteral("y %1..%2, band %3..%4")
                                .arg(speed->AxisY()->min())
                                .arg(speed->AxisY()->max())
                                .arg(y0)
                                .arg(y1)));
        QCOMPARE(charts->View(CompareCharts::Jerk)->AxisX()->min(), speed->AxisX()->min());
        QCOMPARE(charts->View(CompareCharts::Acceleration)->AxisY()->min(), accLo);
        // A band only a few pixels high zooms the time alone.
        const double yLo = speed->AxisY()->min();
        Send(port, QEvent::MouseButtonPress, centre - QPoint(40, 0), Qt::LeftButton, Qt::LeftButton);
        Send(port, QEvent::MouseButtonRelease, centre + QPoint(40, 2), Qt::LeftButton, Qt::NoButton);
        QCOMPARE(speed->AxisY()->min(), yLo);
        QVERIFY(speed->AxisX()->max() - speed->AxisX()->min() < x1 - x0);
    }

    // The legends carry the window's language; which run is a brake run
    // follows the record's mode, not the words shown for it.
    void brakeRunsAreKnownInEitherLanguage() {
        for (const QString& lang : {kLanguageEnglish, kLanguageChinese}) {
            InstallLanguage(qApp, lang);
            const RunSet mixed = Load({{"mixed.lif", {}}});
            QCOMPARE(static_cast<int>(mixed.runs.size()), 2);
            QVERIFY(!CompareCharts::IsBrakeRun(mixed.runs[0]));
            QVERIFY(CompareCharts::IsBrakeRun(mixed.runs[1]));
        }
    }

    // A brake run beside a ride: its decelerations (several m/s²) would
    // flatten the ride's curves on one scale. It takes the right-hand scale,
    // dashed; the left one fits the ride.
    void brakeRunTakesItsOwnScale() {
        auto charts = std::make_unique<CompareCharts>();
        charts->resize(1400, 900);
        RunSet mixed = Load({{"mixed.lif", {}}});
        QCOMPARE(static_cast<int>(mixed.runs.size()), 2);
        QVERIFY(!CompareCharts::IsBrakeRun(mixed.runs[0]) && CompareCharts::IsBrakeRun(mixed.runs[1]));
        charts->SetRuns(std::move(mixed.runs));
        for (CompareCharts::Chart c : {CompareCharts::Speed, CompareCharts::Acceleration}) {
            CompareChartView* view = charts->View(c);
            const auto series = view->chart()->series();
            QCOMPARE(series.size(), 2);
            auto* ride = qobject_cast<QLineSeries*>(series[0]);
            auto* brake = qobject_cast<QLineSeries*>(series[1]);
            QVERIFY(ride->attachedAxes().contains(view->AxisY()));
            QVERIFY(brake->attachedAxes().contains(view->AxisY2()));
            QVERIFY(view->AxisY2()->isVisible());
            QCOMPARE(brake->pen().style(), Qt::DashLine);
            double peak = 0;
            for (const QPointF& p : ride->points()) peak = std::max(peak, std::fabs(p.y()));
            const double span = view->AxisY()->max() - view->AxisY()->min();
            QVERIFY2(peak > 0.3 * span,
                     qPrintable(QStringLiteral("ride peak %1 on a span of %2").arg(peak).arg(span)));
        }
        // Rides alone: one scale.
        charts->SetRuns(Load({{"rides.lif", {}}}).runs);
        QVERIFY(!charts->View(CompareCharts::Acceleration)->AxisY2()->isVisible());
    }

    // The spectrum's title is read whole in English as in Chinese.
    void spectrumTitleFitsInEnglish() {
        for (const QString& lang : {kLanguageEnglish, kLanguageChinese}) {
            InstallLanguage(qApp, lang);
            auto charts = Rides();
            QVERIFY(QTest::qWaitForWindowExposed(charts.get()));
            QChart* chart = charts->View(CompareCharts::SpectrumChart)->chart();
            const int need = QFontMetrics(chart->titleFont()).horizontalAdvance(chart->title());
            QVERIFY2(need < chart->size().width() - 8, qPrintable(QStringLiteral("%1: %2 px in %3")
                                                                      .arg(chart->title())
                                                                      .arg(need)
                                                                      .arg(chart->size().width())));
        }
    }

    void printsOneA4LandscapePage() {
        auto charts = Rides();
        QVERIFY(QTest::qWaitForWindowExposed(charts.get()));
        auto print = [](CompareCharts* c, const QString& path) {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            printer.setPageOrientation(QPageLayout::Portrait);  // Print turns it
            if (c) {
                c->Print(printer);
            } else {
                QPainter blank(&printer);
            }
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QByteArray pdf = print(charts.get(), QStringLiteral("compare.pdf"));
        const QByteArray blank = print(nullptr, QStringLiteral("blank.pdf"));
        QVERIFY(pdf.startsWith("%PDF"));
        QCOMPARE(PdfPages(pdf), 1);
        // A4 landscape: 842 x 595 points.
        const QRegularExpression box(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"));
        const QRegularExpressionMatch m = box.match(QString::fromLatin1(pdf));
        QVERIFY2(m.hasMatch(), pdf.left(2000).constData());
        QVERIFY(std::fabs(m.captured(1).toDouble() - 841.9) < 1.0);
        QVERIFY(std::fabs(m.captured(2).toDouble() - 595.3) < 1.0);
        // The charts were drawn: far more than an empty page.
        QVERIFY2(pdf.size() > blank.size() + 10000,
                 qPrintable(QStringLiteral("%1 against %2 bytes").arg(pdf.size()).arg(blank.size())));
    }

    // Printing into a file (the print dialog's choice) goes through the
    // writer of the exports: never onto a run's document, by any name, nor
    // onto a FIFO, which would block the window.
    void printingIntoAFileKeepsTheRunsAndNeverWaitsOnAFifo() {
        auto charts = Rides();
        QVERIFY(QTest::qWaitForWindowExposed(charts.get()));
        QFile::remove(QStringLiteral("rides-link.pdf"));
        QVERIFY(QFile::link(QStringLiteral("rides.lif"), QStringLiteral("rides-link.pdf")));
        ::unlink("fifo.pdf");
        QVERIFY(::mkfifo("fifo.pdf", 0600) == 0);
        QFile doc(QStringLiteral("rides.lif"));
        QVERIFY(doc.open(QIODevice::ReadOnly));
        const QByteArray before = doc.readAll();
        doc.close();
        const std::vector<std::string> inputs = {"rides.lif"};
        ::alarm(120);  // a print blocked on the FIFO ends the test here
        for (const char* refused : {"rides.lif", "./rides.lif", "rides-link.pdf", "fifo.pdf"}) {
            QString error;
            QVERIFY2(!charts->PrintPdf(QString::fromLatin1(refused), &error, inputs), refused);
            QVERIFY2(!error.isEmpty(), refused);
        }
        QString error;
        QVERIFY2(charts->PrintPdf(QStringLiteral("out.pdf"), &error, inputs), qPrintable(error));
        ::alarm(0);
        QVERIFY(doc.open(QIODevice::ReadOnly));
        QCOMPARE(doc.readAll(), before);
        QFile out(QStringLiteral("out.pdf"));
        QVERIFY(out.open(QIODevice::ReadOnly));
        const QByteArray pdf = out.readAll();
        QVERIFY(pdf.startsWith("%PDF"));
        QCOMPARE(PdfPages(pdf), 1);
    }
};

int main(int argc, char** argv) {
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QApplication app(argc, argv);
    CompareChartsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "CompareChartsTest.moc"
