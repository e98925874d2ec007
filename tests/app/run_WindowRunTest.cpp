// A ride recorded through the window, in real time, from the simulated
// collector on a pty: press "开始", the commands wait while the run streams,
// the run ends by itself, the new record is stored and the curves are drawn.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <string>

#include "app/AppStrings.h"
#include "app/MainFrm.h"
#include "app/MessageBox.h"
#include "app/RunDriver.h"
#include "app/TarvoApp.h"
#include "app/TarvoForm.h"
#include "simulation/MotionProfile.h"
#include "view/TarvoView.h"

// The simulator is built beside the window's tests.
static std::string BinaryDir() {
    return QCoreApplication::applicationDirPath().toStdString() + "/..";
}
#define TARVO_BINARY_DIR BinaryDir()
#include "tests/support/SimProcess.h"

using namespace tarvo;
using namespace tarvo::app;

class WindowRunTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<CTarvoApp> m_app;
    QStringList m_messages;

private slots:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QDir::setCurrent(m_dir->path());
        QSettings(kSettingsOrganisation, kSettingsApplication).clear();
        m_messages.clear();
        SetMessageBoxHook([this](const QString& text, MsgType) {
            m_messages << text;
            return MsgAnswer::No;
        });
    }

    void cleanup() {
        m_app.reset();
        QDir::setCurrent(QDir::tempPath());
        m_dir.reset();
    }

    void rideRecordedWithTheStartButton() {
        test::SimProcess collector({"--scenario", "ride", "--speed", "1.75", "--distance", "8"});
        QVERIFY(collector.Ready());
        test::ScopedEnv ports("TARVO_PORT_DIR", collector.Dir());

        CommandLine cmd;
        cmd.noInstance = true;
        m_app = std::make_unique<CTarvoApp>();
        QVERIFY(m_app->InitInstance(cmd));
        CMainFrame& frame = m_app->Frame();
        CTarvoForm& form = frame.Form();
        auto* button = qobject_cast<QPushButton*>(form.Control(1109));
        QVERIFY(button);
        m_app->Doc().SetModifiedFlag(false);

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
};

QTEST_MAIN(WindowRunTest)
#include "run_WindowRunTest.moc"
