// A start with no collector on the line fails with a message that names the
// ports tried; once the collector is connected the very next start records.
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/MainFrm.h"
#include "app/MessageBox.h"
#include "app/RunDriver.h"
#include "app/TarvoApp.h"
#include "app/TarvoForm.h"
#include "tests/app/WindowTestDir.h"
#include "tests/support/SimProcess.h"
#include "view/TarvoView.h"

using namespace tarvo;
using namespace tarvo::app;

// One slot drives a single application instance through a failed and then a successful start with
// the same button, changing only TARVO_PORT_DIR between them. Message texts gather in a list that
// must be filled after the first press and empty after the second.
class CollectorRetryTest : public QObject {
    Q_OBJECT

private slots:
    void nextStartAfterAFailureConnects() {
        test::WindowTestDir dir;
        QVERIFY(dir.isValid());
        QStringList messages;
        // The hook holds a reference to the local list, so it has to be replaced before this
        // function's normal end.
        SetMessageBoxHook([&](const QString& text, MsgType) {
            messages << text;
            return MsgAnswer::Ok;
        });
        CommandLine cmd;
        cmd.noInstance = true;
        auto app = std::make_unique<CTarvoApp>();
        QVERIFY(app->InitInstance(cmd));
        CMainFrame& frame = app->Frame();
        auto* button = qobject_cast<QPushButton*>(frame.Form().Control(1109));

        {
            // The block closes only after Busy() turns false, so the failing start sees the empty
            // folder throughout.
            QTemporaryDir nothing;  // no port leads anywhere
            test::ScopedEnv ports("TARVO_PORT_DIR", nothing.path().toStdString());
            QTest::mouseClick(button, Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(!frame.Runs().Busy(), 10000);
        }
        QVERIFY(!messages.isEmpty());
        for (const QString& m : messages) {
            // 从新 is a homophone miswriting of 重新; a text containing it fails even if the right
            // form is there too.
            QVERIFY2(m.contains(QStringLiteral("重新开始")) && !m.contains(QStringLiteral("从新")),
                     qPrintable(m));
            QVERIFY2(m.contains(QStringLiteral("COM1")), qPrintable(m));
        }
        QCOMPARE(button->text(), QStringLiteral("开始"));
        QCOMPARE(app->Doc().m_nRecordCount, 0);

        // Without this the first start's messages would fail the empty-list comparison below.
        messages.clear();
        test::SimProcess collector({"--scenario", "ride", "--speed", "1.0", "--distance", "3"});
        QVERIFY(collector.Ready());
        test::ScopedEnv ports("TARVO_PORT_DIR", collector.Dir());
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(app->View().m_bRecording && app->View().LastRun(), 10000);
        QCOMPARE(messages, QStringList());
        // The same button now stops the run, and the ride cut short still counts as one record.
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!frame.Runs().Busy(), 10000);
        QCOMPARE(app->Doc().m_nRecordCount, 1);
        app.reset();
        SetMessageBoxHook({});
    }
};

QTEST_MAIN(CollectorRetryTest)
#include "run_CollectorRetryTest.moc"
