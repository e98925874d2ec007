// A ride recorded through the window, in real time, from the simulated
// collector on a pty: press "开始", the commands wait while the run streams,
// the run ends by itself, the new record is stored and the curves are drawn.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QtTest>
#include <memory>
#include <string>

#include "app/AppStrings.h"
#include "app/MainFrm.h"
#include "app/MessageBox.h"
#include "app/RecordSpin.h"
#include "app/RunDriver.h"
#include "app/TarvoApp.h"
#include "app/TarvoForm.h"
#include "simulation/MotionProfile.h"
#include "tests/app/WindowTestDir.h"
#include "tests/support/SimProcess.h"
#include "view/TarvoView.h"

using namespace tarvo;
using namespace tarvo::app;

// Pixels of the graph in one pen colour (blue raw curves, red derived ones).
static int CountGraphPixels(const QImage& shot, const Rect& g, bool blue) {
    int n = 0;
    for (int y = g.top; y < g.bottom; ++y)
        for (int x = g.left; x < g.right; ++x) {
            const QRgb p = shot.pixel(x, y);
            const int strong = blue ? qBlue(p) : qRed(p);
            const int other1 = blue ? qRed(p) : qGreen(p);
            const int other2 = blue ? qGreen(p) : qBlue(p);
            if (strong > 200 && other1 < 60 && other2 < 60) ++n;
        }
    return n;
}

class WindowRunTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::WindowTestDir> m_dir;
    std::unique_ptr<CTarvoApp> m_app;
    QStringList m_messages;

    // The program on the simulated collector, its document unmodified.
    void Start(const test::SimProcess& collector) {
        QVERIFY(collector.Ready());
        CommandLine cmd;
        cmd.noInstance = true;
        m_app = std::make_unique<CTarvoApp>();
        QVERIFY(m_app->InitInstance(cmd));
        m_app->Doc().SetModifiedFlag(false);
    }

private slots:
    void init() {
        m_dir = std::make_unique<test::WindowTestDir>();
        QVERIFY(m_dir->isValid());
        m_messages.clear();
        SetMessageBoxHook([this](const QString& text, MsgType) {
            m_messages << text;
            return MsgAnswer::No;
        });
    }

    void cleanup() {
        m_app.reset();
        m_dir.reset();
    }

    void rideRecordedWithTheStartButton() {
        test::SimProcess collector({"--scenario", "ride", "--speed", "1.75", "--distance", "8"});
        test::ScopedEnv ports("TARVO_PORT_DIR", collector.Dir());
        Start(collector);
        CMainFrame& frame = m_app->Frame();
        CTarvoForm& form = frame.Form();
        auto* button = qobject_cast<QPushButton*>(form.Control(1109));
        QVERIFY(button);

        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(frame.Runs().Busy());
        QCOMPARE(button->text(), QStringLiteral("结束"));
        // While it runs no command is taken.
        QVERIFY(!frame.Action(57603)->isEnabled());
        QVERIFY(!frame.Action(32790)->isEnabled());
        QVERIFY(!frame.Action(32789)->isEnabled());

        QTRY_VERIFY_WITH_TIMEOUT(!frame.Runs().Busy(), 40000);
        QCOMPARE(m_messages, QStringList());
        QCOMPARE(button->text(), QStringLiteral("开始"));
        QVERIFY(frame.Action(57603)->isEnabled());
        const CRecordRun* run = m_app->View().LastRun();
        QVERIFY(run);
        QCOMPARE(static_cast<int>(run->End()), static_cast<int>(RunEnd::Finished));

        CTarvoDoc& doc = m_app->Doc();
        QCOMPARE(doc.m_nRecordCount, 1);
        QCOMPARE(static_cast<int>(doc.m_recordList.size()), 1);
        QVERIFY(doc.IsModified());
        const CTestData& r = *doc.GetRecord(0);
        QCOMPARE(r.m_nTestMode, 1);
        QVERIFY(r.m_dSampleZ[0] > 8000);
        sim::RideScenario ride;
        ride.speed = 1.75;
        ride.distance = 8.0;
        const double truth = sim::MakeRide(ride).truth.maxSpeed;
        QVERIFY2(std::abs(r.m_fMaxSpeed - truth) <= truth * 0.01, qPrintable(QString::number(r.m_fMaxSpeed)));

        // The final drawing is on screen: the red derived curves in the graph.
        const QImage shot = form.grab().toImage();
        if (qEnvironmentVariableIsSet("TARVO_KEEP_SHOT")) shot.save(qEnvironmentVariable("TARVO_KEEP_SHOT"));
        const Rect g = m_app->View().m_rcGraph;
        int red = 0;
        for (int y = g.top; y < g.bottom; ++y)
            for (int x = g.left; x < g.right; ++x)
                if (qRed(shot.pixel(x, y)) > 200 && qGreen(shot.pixel(x, y)) < 60 &&
                    qBlue(shot.pixel(x, y)) < 60)
                    ++red;
        QVERIFY2(red > 200, qPrintable(QStringLiteral("%1 red pixels in %2,%3-%4,%5 of %6x%7")
                                           .arg(red)
                                           .arg(g.left)
                                           .arg(g.top)
                                           .arg(g.right)
                                           .arg(g.bottom)
                                           .arg(shot.width())
                                           .arg(shot.height())));
    }

    // The raw curves grow on screen while the ride is still recording, even
    // though the button's caption and the panel repaint the form meanwhile.
    void curvesGrowOnScreenDuringTheRide() {
        test::SimProcess collector({"--scenario", "ride", "--speed", "1.75", "--distance", "8"});
        test::ScopedEnv ports("TARVO_PORT_DIR", collector.Dir());
        Start(collector);
        CMainFrame& frame = m_app->Frame();
        CTarvoForm& form = frame.Form();
        CTarvoView& view = m_app->View();
        const Rect g = view.m_rcGraph;
        QCOMPARE(CountGraphPixels(form.grab().toImage(), g, true), 0);

        QTest::mouseClick(qobject_cast<QPushButton*>(form.Control(1109)), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(view.LastRun() && view.LastRun()->Stats().triggerSample > 0, 20000);
        // About a second of movement: a few hundred pixels of raw curves.
        QTRY_VERIFY_WITH_TIMEOUT(
            m_app->Doc().m_workData.m_dSampleZ[0] - view.LastRun()->Stats().triggerSample > 800 ||
                !frame.Runs().Busy(),
            10000);
        QVERIFY(frame.Runs().Busy());
        QVERIFY(view.m_bRecording);
        // A repaint of the whole form, as an expose would ask for.
        form.update();
        QTest::qWait(50);
        const QImage mid = form.grab().toImage();
        if (qEnvironmentVariableIsSet("TARVO_KEEP_SHOT"))
            mid.save(qEnvironmentVariable("TARVO_KEEP_SHOT") + ".mid.png");
        const int blue = CountGraphPixels(mid, g, true);
        QVERIFY2(blue > 100, qPrintable(QStringLiteral("%1 blue pixels mid-run").arg(blue)));

        QTRY_VERIFY_WITH_TIMEOUT(!frame.Runs().Busy(), 40000);
        QCOMPARE(static_cast<int>(view.LastRun()->End()), static_cast<int>(RunEnd::Finished));
        QVERIFY(CountGraphPixels(form.grab().toImage(), g, false) > 200);
    }

    // While a ride records, the graph does not scroll or rescale on a click,
    // no command, file drop or close is taken, the spin and the edits take no
    // input; a key typed into an edit cancels the run without changing the
    // edit or the record.
    void onlyAKeyOrTheButtonActsWhileRecording() {
        test::SimProcess collector({"--scenario", "ride", "--speed", "1.75", "--distance", "8"});
        test::ScopedEnv ports("TARVO_PORT_DIR", collector.Dir());
        Start(collector);
        CMainFrame& frame = m_app->Frame();
        CTarvoForm& form = frame.Form();
        CTarvoView& view = m_app->View();
        QLineEdit* mass = form.Edit(1019);
        const QString massBefore = mass->text();

        QTest::mouseClick(qobject_cast<QPushButton*>(form.Control(1109)), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(view.LastRun() && view.m_bRecording, 10000);
        QVERIFY(!view.m_bPrepared);  // the run's own preparation is done

        const Rect g = view.m_rcGraph;
        const QString scale = QString::fromStdString(view.m_strTimeScale);
        QTest::mouseClick(&form, Qt::LeftButton, Qt::NoModifier, QPoint(g.left + 20, g.top + 100));
        QTest::mouseClick(&form, Qt::LeftButton, Qt::NoModifier, QPoint(g.left + 100, g.top + 100));
        QCOMPARE(view.m_nViewStart, 0);
        QCOMPARE(QString::fromStdString(view.m_strTimeScale), scale);

        for (QAction* a : frame.findChildren<QAction*>())
            if (!a->objectName().isEmpty()) QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
        QVERIFY(!form.Spin()->isEnabled());
        QVERIFY(mass->isReadOnly());
        frame.RunCommand(57600);  // as a menu item would, were it enabled
        QCOMPARE(m_app->Doc().m_nRecordCount, 0);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(m_dir->filePath("other.lif"))});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&frame, &enter);
        QVERIFY(!enter.isAccepted());
        QVERIFY(!frame.close());
        QVERIFY(frame.Runs().Busy());

        QTest::keyClick(mass, Qt::Key_7);
        QTRY_VERIFY_WITH_TIMEOUT(!frame.Runs().Busy(), 5000);
        QCOMPARE(static_cast<int>(view.LastRun()->End()), static_cast<int>(RunEnd::Cancelled));
        QCOMPARE(mass->text(), massBefore);
        QCOMPARE(QString::fromStdString(m_app->Doc().GetRecord(0)->m_strTestMass), massBefore);
        QVERIFY(!mass->isReadOnly());
        QVERIFY(form.Spin()->isEnabled());
        // Stopped before the car did: said once.
        QCOMPARE(m_messages, QStringList{QStringLiteral("运行在轿厢停止之前结束，未测得的数值显示为“—”。")});
    }

    // After start-up the form's first edit has the focus, so Ctrl+T typed at
    // once starts the run; a key pressed anywhere in the window, where no
    // control of the form has the focus, cancels it.
    void aKeyAnywhereInTheWindowCancelsTheRun() {
        test::SimProcess collector({"--scenario", "ride", "--speed", "1.75", "--distance", "8"});
        test::ScopedEnv ports("TARVO_PORT_DIR", collector.Dir());
        Start(collector);
        CMainFrame& frame = m_app->Frame();
        CTarvoView& view = m_app->View();
        frame.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        QWidget* focus = QApplication::focusWidget();
        QCOMPARE(focus, static_cast<QWidget*>(frame.Form().Edit(1019)));

        QTest::keySequence(focus, QKeySequence("Ctrl+T"));
        QTRY_VERIFY_WITH_TIMEOUT(view.LastRun() && view.m_bRecording, 10000);
        QCOMPARE(frame.Form().GetControlText(1109), std::string("结束"));
        focus->clearFocus();
        QTest::keyClick(frame.ToolBar(), Qt::Key_A);
        QTRY_VERIFY_WITH_TIMEOUT(!frame.Runs().Busy(), 5000);
        QCOMPARE(static_cast<int>(view.LastRun()->End()), static_cast<int>(RunEnd::Cancelled));
        QCOMPARE(frame.Form().GetControlText(1109), std::string("开始"));
        QCOMPARE(m_app->Doc().m_nRecordCount, 1);
    }

    // A brake test of 2.7 m/s ends drawn at 20 px per m/s, and the legend
    // says so after the window's repaints.
    void fallRunEndsWithTheLegendOfItsSpeedScale() {
        test::SimProcess collector({"--scenario", "fall"});
        test::ScopedEnv ports("TARVO_PORT_DIR", collector.Dir());
        Start(collector);
        CMainFrame& frame = m_app->Frame();
        CTarvoView& view = m_app->View();
        frame.RunCommand(32808);
        frame.RunCommand(32790);
        QVERIFY(frame.Runs().Busy());
        QTRY_VERIFY_WITH_TIMEOUT(!frame.Runs().Busy(), 30000);
        QCOMPARE(static_cast<int>(view.LastRun()->End()), static_cast<int>(RunEnd::Finished));
        QVERIFY2(std::abs(m_app->Doc().GetRecord(0)->m_fMaxSpeed - 2.71f) < 0.1f,
                 qPrintable(QString::number(m_app->Doc().GetRecord(0)->m_fMaxSpeed)));
        frame.Form().repaint();
        QCOMPARE(view.m_nSpeedScale, 20);
        QCOMPARE(frame.Form().GetControlText(1125), std::string("V:2.0m/s"));
    }

    // Command 32789 returns at once and the preparation runs from the event
    // loop, the commands waiting meanwhile; its outcome is the blocking
    // command's: the new slot shown, zero levels and counts per g measured,
    // and the document unchanged (nothing was recorded).
    void preparationRunsFromTheEventLoop() {
        test::SimProcess collector({"--scenario", "ride"});
        test::ScopedEnv ports("TARVO_PORT_DIR", collector.Dir());
        Start(collector);
        CMainFrame& frame = m_app->Frame();
        CTarvoView& view = m_app->View();
        CTarvoDoc& doc = m_app->Doc();
        doc.m_workData.m_nFullScaleZ = 1;

        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        ticker.start(20);
        frame.RunCommand(32789);
        QVERIFY(frame.Runs().Busy());
        QVERIFY(!view.m_bPrepared);
        QVERIFY(!frame.Action(32790)->isEnabled());
        QVERIFY(frame.Form().Edit(1019)->isReadOnly());
        QTRY_VERIFY_WITH_TIMEOUT(!frame.Runs().Busy(), 5000);
        QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));  // the event loop went on

        QCOMPARE(m_messages, QStringList());
        QVERIFY(view.m_bPrepared);
        QCOMPARE(doc.m_nCurRecord, 1);
        QCOMPARE(frame.Form().GetControlText(1015), std::string("1"));
        QVERIFY(!doc.IsModified());
        // At rest the simulated vertical axis reads one g (4096 counts) above 8192.
        QVERIFY2(std::abs(view.m_dZeroZ - 12288) < 4, qPrintable(QString::number(view.m_dZeroZ)));
        QCOMPARE(doc.m_workData.m_nFullScaleZ, static_cast<int>(view.m_dZeroZ - 8192));
        QCOMPARE(collector.Logged("CMD"), (std::vector<std::string>{"H", "R1B", "S", "H"}));
        QVERIFY(frame.Action(32790)->isEnabled());
        QVERIFY(!frame.Form().Edit(1019)->isReadOnly());
    }

    // The start/stop button pressed while the preparation runs on its own
    // starts the run once it has ended, on the zero levels just measured.
    void startPressedDuringThePreparationFollowsIt() {
        test::SimProcess collector({"--scenario", "ride"});
        test::ScopedEnv ports("TARVO_PORT_DIR", collector.Dir());
        Start(collector);
        CMainFrame& frame = m_app->Frame();
        auto* button = qobject_cast<QPushButton*>(frame.Form().Control(1109));

        frame.RunCommand(32789);
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(m_app->View().LastRun() && m_app->View().m_bRecording, 5000);
        QCOMPARE(button->text(), QStringLiteral("结束"));
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!frame.Runs().Busy(), 5000);
        QCOMPARE(static_cast<int>(m_app->View().LastRun()->End()), static_cast<int>(RunEnd::Cancelled));
        QCOMPARE(m_app->Doc().m_nRecordCount, 1);
        QVERIFY(collector.WaitLogged("CMD", 8));
        QCOMPARE(collector.Logged("CMD"),
                 (std::vector<std::string>{"H", "R1B", "S", "H", "H", "R1B", "S", "H"}));
    }
};

QTEST_MAIN(WindowRunTest)
#include "run_WindowRunTest.moc"
