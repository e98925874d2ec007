// An inspection recorded through the window, in real time, from the
// simulated collector: a lift picked in the register window, an inspection
// started, "开始" pressed; the ride ends by itself and is at once a run of
// the inspection, saved into a file of its own, judged, with the purpose
// chosen before it, and the test plan shows it done.
#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>
#include <memory>

#include "app/MainFrm.h"
#include "app/MessageBox.h"
#include "app/RunDriver.h"
#include "app/TarvoApp.h"
#include "app/TarvoForm.h"
#include "app/register/InspectionSession.h"
#include "app/register/RegisterStore.h"
#include "app/register/RegisterWindow.h"
#include "tests/app/WindowTestDir.h"
#include "tests/support/SimProcess.h"

using namespace tarvo;
using namespace tarvo::app;

class RegisterRunTest : public QObject {
    Q_OBJECT

private slots:
    void rideRecordedIntoTheActiveInspection() {
        test::WindowTestDir dir;
        QVERIFY(dir.isValid());
        test::ScopedEnv data("XDG_DATA_HOME",
                             QFile::encodeName(dir.filePath(QStringLiteral("data"))).toStdString());
        qunsetenv("TARVO_REGISTER");
        QVERIFY(StoreRegisterLocation(dir.filePath(QStringLiteral("register.sqlite")), nullptr));
        QStringList messages;
        SetMessageBoxHook([&messages](const QString& text, MsgType) {
            messages << text;
            return MsgAnswer::No;
        });
        test::SimProcess collector({"--scenario", "ride", "--speed", "1.6", "--distance", "8"});
        test::ScopedEnv ports("TARVO_PORT_DIR", collector.Dir());
        QVERIFY(collector.Ready());
        CommandLine cmd;
        cmd.noInstance = true;
        auto app = std::make_unique<CTarvoApp>();
        QVERIFY(app->InitInstance(cmd));
        app->Doc().SetModifiedFlag(false);
        CMainFrame& frame = app->Frame();

        frame.findChild<QAction*>(QStringLiteral("registerWindow"))->trigger();
        RegisterWindow* w = FindRegisterWindow(frame);
        QVERIFY(w);
        w->findChild<QPushButton*>(QStringLiteral("newLift"))->click();
        w->findChild<QLineEdit*>(QStringLiteral("code"))->setText(QStringLiteral("TV-9"));
        w->findChild<QLineEdit*>(QStringLiteral("ratedSpeed"))->setText(QStringLiteral("1.6"));
        w->findChild<QPushButton*>(QStringLiteral("saveLift"))->click();
        QVERIFY(w->SelectLift(QStringLiteral("TV-9")));
        QVERIFY2(w->StartInspection(), qPrintable(w->Status()));
        InspectionSession* session = FindInspectionSession(frame);
        QVERIFY(session && session->Active());
        QCOMPARE(session->NextPurpose(), std::string("ride_up"));

        auto* start = qobject_cast<QPushButton*>(frame.Form().Control(1109));
        QTest::mouseClick(start, Qt::LeftButton);
        QVERIFY(frame.Runs().Busy());
        QTRY_VERIFY_WITH_TIMEOUT(!frame.Runs().Busy(), 40000);
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(QStringLiteral(" | "))));

        // Registered at once: saved into a file of its own, judged, with its purpose.
        QTRY_COMPARE(w->Runs()->rowCount(), 1);
        const QString saved = QFile::decodeName(app->Doc().GetPathName().c_str());
        QVERIFY2(saved.startsWith(dir.filePath(QStringLiteral("data/tarvo/records/TV-9_"))),
                 qPrintable(saved));
        QVERIFY(QFileInfo::exists(saved));
        QVERIFY(!app->Doc().IsModified());
        QCOMPARE(w->Runs()->item(0, 0)->text(), QFileInfo(saved).fileName());
        QCOMPARE(w->Runs()->item(0, 1)->text(), QStringLiteral("1"));
        QCOMPARE(w->Runs()->item(0, 2)->text(), PurposeName("ride_up"));
        // Judged against the lift's rule set; the plan's ride up follows the verdict.
        const QString verdict = w->Runs()->item(0, 4)->text();
        QVERIFY2(verdict == ResultName(std::string("pass")) || verdict == ResultName(std::string("fail")),
                 qPrintable(verdict));
        QCOMPARE(
            w->Plan()->item(0)->data(Qt::UserRole + 1).toString(),
            verdict == ResultName(std::string("pass")) ? QStringLiteral("done") : QStringLiteral("failed"));
        QVERIFY(frame.windowTitle().startsWith(QFileInfo(saved).fileName()));
        QVERIFY(frame.windowTitle().contains(QStringLiteral("TV-9")));
    }
};

QTEST_MAIN(RegisterRunTest)
#include "run_RegisterRunTest.moc"
