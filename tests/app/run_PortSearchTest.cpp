// The collector on the last port of the search, every port before it open but
// silent (about 60 ms each): while the window looks for it, its event loop
// keeps turning (a timer fires throughout) and the status bar names the port
// being tried; the port found is remembered and the run records from it.
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <set>

#include "acquisition/CollectorLink.h"
#include "app/MainFrm.h"
#include "app/MessageBox.h"
#include "app/RunDriver.h"
#include "app/TarvoApp.h"
#include "app/TarvoForm.h"
#include "platform/ControlIds.h"
#include "tests/app/WindowTestDir.h"
#include "tests/support/SimProcess.h"
#include "view/TarvoView.h"

using namespace tarvo;
using namespace tarvo::app;

class PortSearchTest : public QObject {
    Q_OBJECT

private slots:
    void searchOverSilentPortsKeepsTheWindowTurning() {
        test::WindowTestDir dir;
        QVERIFY(dir.isValid());
        std::vector<std::string> args = {"--scenario", "rest", "--port", std::to_string(kLastSearchPort)};
        for (int p = kFirstSearchPort; p < kLastSearchPort; ++p) {
            args.push_back("--dummy");
            args.push_back(std::to_string(p));
        }
        test::SimProcess collector(args);
        QVERIFY(collector.Ready());
        test::ScopedEnv ports("TARVO_PORT_DIR", collector.Dir());
        QStringList messages;
        SetMessageBoxHook([&](const QString& text, MsgType) {
            messages << text;
            return MsgAnswer::Ok;
        });

        CommandLine cmd;
        cmd.noInstance = true;
        auto app = std::make_unique<CTarvoApp>();
        QVERIFY(app->InitInstance(cmd));
        CMainFrame& frame = app->Frame();
        CTarvoView& view = app->View();
        auto* button = qobject_cast<QPushButton*>(frame.Form().Control(ids::kButtonStartStop));
        QVERIFY(button);

        QStringList shown;
        connect(frame.statusBar(), &QStatusBar::messageChanged, this, [&](const QString& text) {
            if (!text.isEmpty()) shown << text;
        });
        int ticksWhileSearching = 0;
        QTimer timer;
        timer.setInterval(5);
        connect(&timer, &QTimer::timeout, this, [&] {
            if (view.m_session.Searching()) ++ticksWhileSearching;
        });
        timer.start();

        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(view.m_session.RunActive(), 20000);
        timer.stop();

        // Nearly two seconds of search: a blocked event loop would not have
        // counted a single tick.
        QVERIFY2(ticksWhileSearching > 20, qPrintable(QString::number(ticksWhileSearching)));
        std::set<QString> distinct(shown.begin(), shown.end());
        QVERIFY2(distinct.size() > 10, qPrintable(shown.join(QLatin1Char('|'))));
        QVERIFY(shown.contains(QStringLiteral("正在查找采集器: COM%1").arg(kLastSearchPort)));
        QCOMPARE(view.m_nComPort, kLastSearchPort);
        QCOMPARE(messages, QStringList());
        // The search's text is gone once the collector answered.
        QVERIFY(frame.statusBar()->currentMessage().isEmpty());

        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!frame.Runs().Busy(), 10000);
        QCOMPARE(app->Doc().m_nRecordCount, 1);
        app.reset();
        SetMessageBoxHook({});
    }
};

QTEST_MAIN(PortSearchTest)
#include "run_PortSearchTest.moc"
