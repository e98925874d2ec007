// The comparison window offscreen: three runs from two files, the cursor
// moved with the mouse and read for every run, the position axis, the runs
// that cannot be shown, the menu item, and tarvo-cli compare's picture.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QValueAxis>
#include <QtTest>
#include <cmath>
#include <memory>

#include "app/MainFrm.h"
#include "app/TarvoApp.h"
#include "app/compare/CompareWindow.h"
#include "tests/support/CompareFixtures.h"

using namespace tarvo;
using namespace tarvo::app;

// Drives the comparison window through its own widgets and actions, and the command line tool as a
// separate process, on two small documents written once before the tests. Each test builds its own
// window or process, so the tests share only those files and the current directory, which the
// relative file names depend on. Values read from the window are checked against the loaded
// curves, indexed directly by time. Failures are tested beside successes: too many runs, an
// unreadable or absent file, a malformed run list.
class CompareWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::string m_first, m_second;

    // Clicks a chart where its x axis shows value.
    static void ClickAt(CompareChartView* view, double value) {
        // The click point goes from chart to scene to viewport coordinates, and ends as a whole
        // pixel. The cursor may therefore land slightly off the value, so callers allow a
        // tolerance or read back where it landed. The middle height of the plot keeps the click
        // inside the plot area.
        const QRectF plot = view->chart()->plotArea();
        const QPointF inChart(view->PixelOf(value), plot.center().y());
        const QPoint at = view->mapFromScene(view->chart()->mapToScene(inChart));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    }

    // The value a run has at x on its own curve, found without the window.
    static double Expected(const RunCurves& c, const std::vector<double>& y, double t) {
        // Cursor time counts from the start of motion, while the curves begin at the start of the
        // recording, hence the offset. With dt = 0.01 and motionStart = 150, t = 2.0 gives sample
        // 200 + 150 = 350. Nothing checks the range: t must fall inside the curve.
        const long i = std::lround(t / c.dt) + c.motionStart;
        return y[static_cast<std::size_t>(i)];
    }

private slots:
    void initTestCase() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QDir::setCurrent(m_dir->path());
        // The second argument sets the direction of travel, which gives the sign of the speed
        // checked later. The order in which records are saved gives the numbers the tests ask for:
        // in the first file, 1 is the ride up and 2 the ride down.
        const auto up = test::RideRecord(6.0, +1, 1.5, 1);
        const auto down = test::RideRecord(6.0, -1, 2.5, 2);
        const auto longer = test::RideRecord(9.0, +1, 1.0, 3);
        m_first = "first.lif";
        m_second = "second.lif";
        QVERIFY(test::SaveRecords(m_first, {up.get(), down.get()}));
        QVERIFY(test::SaveRecords(m_second, {longer.get()}));
    }

    void cursorReadsEveryRun() {
        CompareWindow w(nullptr, QString());
        // The order of this request fixes the run indexes used below: 0 and 1 come from the first
        // file, 2 from the second.
        QVERIFY(w.AddRuns({{m_first, {1, 2}}, {m_second, {1}}}));
        QVERIFY(w.Problems().isEmpty());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        CompareCharts& charts = w.Charts();
        QCOMPARE(static_cast<int>(charts.Runs().size()), 3);
        QCOMPARE(w.Legend()->count(), 3);

        ClickAt(charts.View(CompareCharts::Speed), 2.0);
        // Within a pixel of where the click was aimed.
        const QValueAxis* x = charts.View(CompareCharts::Speed)->AxisX();
        // The time one pixel covers: an axis of 12 s on a plot 600 pixels wide would give 0.02 s.
        const double pixel =
            (x->max() - x->min()) / charts.View(CompareCharts::Speed)->chart()->plotArea().width();
        QVERIFY2(std::fabs(charts.CursorTime() - 2.0) <= pixel,
                 qPrintable(QString::number(charts.CursorTime())));

        const QTableWidget* table = charts.CursorTable();
        QCOMPARE(table->rowCount(), 3);
        // One name per run, the same in the list, the legend and the table:
        // two files' first records are never both a bare "1".
        const QString names[3] = {QStringLiteral("first.lif 记录 1"), QStringLiteral("first.lif 记录 2"),
                                  QStringLiteral("second.lif 记录 1")};
        const QString legend = charts.findChild<QLabel*>(QStringLiteral("legend"))->text();
        for (int r = 0; r < 3; ++r) {
            const RunCurves& c = charts.Runs()[static_cast<std::size_t>(r)].curves;
            QCOMPARE(table->item(r, 0)->text(), names[r]);
            // A legend entry may continue below the name, so only its first line is compared.
            QCOMPARE(w.Legend()->item(r)->text().section(QLatin1Char('\n'), 0, 0), names[r]);
            QVERIFY2(legend.contains(names[r]), qPrintable(legend));
            // The order must match the Chart enumeration, because k is cast to it. The table has
            // the name in column 0, so chart k is read from column k + 1.
            const std::vector<double>* curves[6] = {&c.speed, &c.acc, &c.jerk, &c.vibZ, &c.vibX, &c.vibY};
            for (int k = 0; k < 6; ++k) {
                // Uses the cursor's actual time, not the 2.0 aimed at: a click rounded to a pixel
                // can select a neighbouring sample.
                const double want = Expected(c, *curves[k], charts.CursorTime());
                QCOMPARE(charts.CursorValue(static_cast<CompareCharts::Chart>(k), r), want);
                QCOMPARE(table->item(r, k + 1)->text(), QString::number(want, 'f', 3));
            }
        }
        // Two seconds into every trip the car is well under way, up or down.
        QVERIFY(charts.CursorValue(CompareCharts::Speed, 0) > 0.5);
        QVERIFY(charts.CursorValue(CompareCharts::Speed, 1) < -0.5);
        QVERIFY(charts.CursorValue(CompareCharts::Speed, 2) > 0.5);

        // Against car position: at 3 m every run has a vibration value.
        w.findChild<QAction*>(QStringLiteral("byPosition"))->trigger();
        QCOMPARE(charts.VibrationAxis(), CompareCharts::XAxis::Position);
        ClickAt(charts.View(CompareCharts::VibX), 3.0);
        QVERIFY(std::fabs(charts.CursorPosition() - 3.0) < 0.05);
        for (int r = 0; r < 3; ++r) {
            QVERIFY(!std::isnan(charts.CursorValue(CompareCharts::VibX, r)));
            // Column 5 is the VibX chart, k = 4 in the loop above, plus one for the name column.
            QVERIFY(table->item(r, 5)->text() != QStringLiteral("—"));
        }

        // The wheel zooms all time charts together; a double click resets.
        const double before = x->max() - x->min();
        CompareChartView* acc = charts.View(CompareCharts::Acceleration);
        // An angle delta of 240 is two notches of an ordinary wheel. The event goes to the
        // acceleration chart but the width is measured on the speed chart's axis, so the check
        // fails if the zoom stays on one chart.
        QWheelEvent wheel(acc->viewport()->rect().center(),
                          acc->viewport()->mapToGlobal(acc->viewport()->rect().center()), QPoint(),
                          QPoint(0, 240), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(acc->viewport(), &wheel);
        QVERIFY(x->max() - x->min() < 0.7 * before);
        QCOMPARE(acc->AxisX()->max(), x->max());
        QTest::mouseDClick(acc->viewport(), Qt::LeftButton);
        QCOMPARE(x->max() - x->min(), before);

        // Export as PNG and SVG.
        QString error;
        QVERIFY(charts.ExportPng(QStringLiteral("w.png"), &error));
        QVERIFY(charts.ExportSvg(QStringLiteral("w.svg"), &error));
        // Loading the picture back shows that it decodes, not merely that a file was written.
        QVERIFY(!QImage(QStringLiteral("w.png")).isNull());
        QFile svg(QStringLiteral("w.svg"));
        QVERIFY(svg.open(QIODevice::ReadOnly));
        QVERIFY(svg.readAll().contains("<svg"));
    }

    // The preview shows the page the printer would get.
    void printPreviewShowsThePage() {
        CompareWindow w(nullptr, QString());
        QVERIFY(w.AddRuns({{m_first, {1}}}));
        w.show();
        QAction* preview = w.findChild<QAction*>(QStringLiteral("printPreview"));
        QVERIFY(preview);
        // Stays -1 if no preview widget is found, so that case cannot pass for a page count.
        int pages = -1;
        QString kind;
        // Must be queued before the action is triggered: the modal dialog holds trigger() until it
        // is closed, and this callback runs inside the dialog's event loop. The locals captured by
        // reference are still alive then.
        QTimer::singleShot(0, &w, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            kind = dialog ? QString::fromLatin1(dialog->metaObject()->className()) : QString();
            if (auto* view = dialog ? dialog->findChild<QPrintPreviewWidget*>() : nullptr) {
                // Has the pages generated now, so that the count read next is current.
                view->updatePreview();
                pages = view->pageCount();
            }
            // Closes any modal dialog, even one without a preview widget; otherwise trigger()
            // would not return and the test would hang.
            if (dialog) dialog->close();
        });
        preview->trigger();
        QCOMPARE(kind, QStringLiteral("QPrintPreviewDialog"));
        QCOMPARE(pages, 1);
    }

    void runsThatCannotBeShown() {
        CompareWindow w(nullptr, QString());
        QVERIFY(w.AddRuns({{m_first, {1, 2}}, {m_second, {1}}}));
        // Nine in all: refused, nothing added, the limit said.
        QVERIFY(!w.AddRuns({{m_first, {1, 2, 1, 2, 1, 2}}}));
        QVERIFY2(w.Problems().contains(QStringLiteral("at most 8 runs")), qPrintable(w.Problems()));
        QCOMPARE(static_cast<int>(w.Charts().Runs().size()), 3);
        // A file that cannot be read is named with its message; the rest is shown.
        QFile broken(QStringLiteral("broken.lif"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a document");
        broken.close();
        // One unreadable file does not fail the call. The second file's record is already shown
        // and is added again, taking the count from three to four.
        QVERIFY(w.AddRuns({{"broken.lif", {}}, {m_second, {1}}}));
        QVERIFY2(w.Problems().startsWith(QStringLiteral("broken.lif: ")), qPrintable(w.Problems()));
        QCOMPARE(static_cast<int>(w.Charts().Runs().size()), 4);
        w.RemoveRun(0);
        QCOMPARE(w.Legend()->count(), 3);
    }

    void menuItemIsAppendedAndOpensTheWindow() {
        CTarvoApp app;
        CommandLine cmd;
        cmd.noInstance = true;
        QVERIFY(app.InitInstance(cmd));
        QMenu* view = nullptr;
        for (QAction* a : app.Frame().menuBar()->actions())
            if (a->text() == QStringLiteral("查看(&View)")) view = a->menu();
        QVERIFY(view);
        // After the classic items (separator, toolbar, status bar); the
        // language submenu follows it.
        QAction* last = view->actions().at(3);
        QCOMPARE(last->objectName(), QStringLiteral("compareRuns"));
        QVERIFY(view->actions().size() >= 5);  // later additions come after it
        last->trigger();
        // The search covers only the frame's children, so the new window has to be parented to the
        // main frame.
        auto* window = app.Frame().findChild<CompareWindow*>();
        QVERIFY(window);
        QVERIFY(window->isVisible());
    }

    void compareOptionTakesTheRunsThatFollow() {
        // The run list ends at the next option, which is still parsed as an option of its own.
        const CommandLine c = ParseCommandLine({"--compare", "a.lif:1,2", "b.lif", "--no-single-instance"});
        QVERIFY(c.error.isEmpty());
        QCOMPARE(c.compare, QStringList({"a.lif:1,2", "b.lif"}));
        QVERIFY(c.noInstance);
        QVERIFY(!ParseCommandLine({"--compare"}).error.isEmpty());
        QString error;
        // The empty entry between the two commas makes the whole request fail, with a message.
        QVERIFY(!OpenCompareWindow({"a.lif:1,,2"}, nullptr, &error));
        QVERIFY(!error.isEmpty());
    }

    void commandLineCompareDrawsAPicture() {
        const QString cli = QStringLiteral(TARVO_BINARY_DIR "/tools/tarvo-cli");
        QVERIFY2(QFile::exists(cli), "build the tarvo-cli target");
        QProcess p;
        // The tool inherits the test's current directory, so the relative names resolve there. One
        // absent file is reported on standard error while the exit code stays 0 and the other runs
        // are drawn.
        p.start(cli, {QStringLiteral("compare"), QString::fromStdString(m_first + ":1,2"),
                      QString::fromStdString(m_second), QStringLiteral("nothere.lif"),
                      QStringLiteral("--png"), QStringLiteral("cli.png"), QStringLiteral("--svg"),
                      QStringLiteral("cli.svg"), QStringLiteral("--by"), QStringLiteral("position")});
        // Also false if the tool could not be started, or is still running after a minute.
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(p.readAllStandardError().contains("nothere.lif"));
        const QImage png(QStringLiteral("cli.png"));
        QVERIFY(png.width() >= 1200 && png.height() >= 800);
        QVERIFY(QFile::exists(QStringLiteral("cli.svg")));

        // Nine entries from a file of two records, one over the limit. The refusal must come with
        // exit code 1 and leave no picture behind.
        p.start(cli, {QStringLiteral("compare"), QString::fromStdString(m_first + ":1,2,1,2,1,2,1,2,1"),
                      QStringLiteral("--png"), QStringLiteral("nine.png")});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 1);
        QVERIFY(
            p.readAllStandardError().contains("at most 8 runs can be compared at once; 9 were asked for"));
        QVERIFY(!QFile::exists(QStringLiteral("nine.png")));
    }
};

int main(int argc, char** argv) {
    QTemporaryDir config;
    // Set before the application object exists, so that settings are looked up in the temporary
    // directory rather than the user's own. The directory is declared first and therefore removed
    // last, after the application and the test are gone.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QApplication app(argc, argv);
    CompareWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "CompareWindowTest.moc"
