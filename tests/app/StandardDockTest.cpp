// The standard view's dock at the smallest screen the program is used on: a
// fail stands out from a pass, long texts can be read in full, and a value
// that is no number is refused as it is typed.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTableWidget>
#include <QtTest>
#include <memory>

#include "analysis/standard/StandardAnalysis.h"
#include "app/MainFrm.h"
#include "app/MessageBox.h"
#include "app/StandardView.h"
#include "app/TarvoApp.h"
#include "app/TarvoForm.h"
#include "platform/ControlIds.h"
#include "tests/app/WindowTestDir.h"
#include "tests/support/CompareFixtures.h"

using namespace tarvo;
using namespace tarvo::app;

class StandardDockTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::WindowTestDir> m_dir;
    std::unique_ptr<CTarvoApp> m_app;

    StandardView* Dock() { return m_app->Frame().findChild<StandardView*>(); }
    int RowOf(const QString& caption) {
        QTableWidget* t = Dock()->Table();
        for (int r = 0; r < t->rowCount(); ++r)
            if (t->item(r, 0) && t->item(r, 0)->text() == caption) return r;
        return -1;
    }

private slots:
    void init() {
        m_dir = std::make_unique<test::WindowTestDir>();
        QVERIFY(m_dir->isValid());
        SetMessageBoxHook([](const QString&, MsgType) { return MsgAnswer::No; });
        const QString path = m_dir->filePath(QStringLiteral("ride.lif"));
        auto ride = test::RideRecord(12.0, 1);
        QVERIFY(test::SaveRecords(QFile::encodeName(path).toStdString(), {ride.get()}));
        m_app = std::make_unique<CTarvoApp>();
        CommandLine cmd;
        cmd.file = path;
        QVERIFY(m_app->InitInstance(cmd));
        m_app->Frame().resize(1024, 768);
        m_app->Frame().findChild<QAction*>(QStringLiteral("standardView"))->trigger();
        QTRY_VERIFY(Dock()->isVisible());
        QTRY_VERIFY(Dock()->Table()->rowCount() > 0);
    }

    void cleanup() {
        m_app.reset();
        SetMessageBoxHook({});
        m_dir.reset();
    }

    void readableAt1024x768() {
        QCOMPARE(m_app->Frame().width(), 1024);
        Dock()->RatedSpeedEdit()->clear();
        emit Dock()->RatedSpeedEdit()->editingFinished();
        // A verdict that needs the rated speed says so in full: wrapped in
        // its cell, whole in its tooltip and in the details below the table.
        QTableWidget* t = Dock()->Table();
        const int row = RowOf(QStringLiteral("V95 速度"));
        QVERIFY(row >= 0);
        const QTableWidgetItem* verdict = t->item(row, 4);
        QVERIFY(verdict->text().startsWith(QStringLiteral("不适用")));
        QVERIFY(verdict->toolTip().contains(verdict->text()));
        QVERIFY(t->columnViewportPosition(5) < t->viewport()->width());  // the source column in sight
        t->setCurrentCell(row, 0);
        auto* details = Dock()->findChild<QLabel*>(QStringLiteral("standardDetails"));
        QVERIFY(details);
        QVERIFY2(details->text().contains(verdict->text()), qPrintable(details->text()));
        // The form cannot stand whole beside the dock at this size: the
        // classic result panel stays in sight, not under the dock, also
        // after the table changed (and with it what the dock would need).
        Dock()->RatedSpeedEdit()->setText(QStringLiteral("9.5"));
        emit Dock()->RatedSpeedEdit()->editingFinished();
        // The dock takes its new width only once the table has laid out its
        // new texts, a few turns of the event loop later, and the form
        // scrolls after that: give the layout its time, then wait for the
        // scroll.
        QTest::qWait(300);
        auto* scroll = qobject_cast<QScrollArea*>(m_app->Frame().centralWidget());
        QVERIFY(scroll);
        QWidget* panel = m_app->Frame().Form().Control(ids::kGroupResults);
        const auto shownArea = [&] {
            return QRect(scroll->viewport()->mapTo(&m_app->Frame(), QPoint()), scroll->viewport()->size());
        };
        const auto panelArea = [&] { return QRect(panel->mapTo(&m_app->Frame(), QPoint()), panel->size()); };
        QTRY_VERIFY2(shownArea().contains(panelArea()),
                     qPrintable(QStringLiteral("panel %1,%2 %3 wide; shown %4..%5")
                                    .arg(panelArea().x())
                                    .arg(panelArea().y())
                                    .arg(panelArea().width())
                                    .arg(shownArea().left())
                                    .arg(shownArea().right())));
        QVERIFY2(Dock()->width() <= 1024 - 300, qPrintable(QString::number(Dock()->width())));
        QVERIFY(!Dock()->geometry().intersects(panelArea()));
    }

    // The shipped limits carry the rule sets' names and the rules' sources in
    // Chinese: the Chinese window shows those, not the English keys.
    void chineseRuleSetsAndSources() {
        QComboBox* rules = Dock()->RuleSetBox();
        QVERIFY2(rules->itemText(0).contains(QStringLiteral("运行质量")), qPrintable(rules->itemText(0)));
        QStringList shown;
        for (int i = 0; i < rules->count(); ++i) shown << rules->itemText(i);
        QVERIFY2(shown.contains(QStringLiteral("渐进式安全钳")), qPrintable(shown.join(QLatin1Char('|'))));
        // The sidecar keeps the English name, whatever the window shows.
        QCOMPARE(rules->itemData(shown.indexOf(QStringLiteral("渐进式安全钳"))).toString(),
                 QStringLiteral("progressive safety gear"));
        Dock()->RatedSpeedEdit()->setText(QStringLiteral("1.75"));
        emit Dock()->RatedSpeedEdit()->editingFinished();
        QTableWidget* t = Dock()->Table();
        const QString source = t->item(RowOf(QStringLiteral("V95 速度")), 5)->text();
        QVERIFY2(source.contains(QStringLiteral("额定速度的 92 %-105 %")), qPrintable(source));
        QVERIFY2(Dock()->Summary()->text().contains(QStringLiteral("规则集: GB/T 10058-2023 运行质量")),
                 qPrintable(Dock()->Summary()->text()));
    }

    void failStandsOutAndBadNumbersAreRefused() {
        QLineEdit* speed = Dock()->RatedSpeedEdit();
        speed->clear();
        speed->setFocus();
        QTest::keyClicks(speed, QStringLiteral("abc"));
        QCOMPARE(speed->text(), QString());
        // Far below the lift's speed: V95 fails, the other rows pass.
        QTest::keyClicks(speed, QStringLiteral("9.5"));
        QCOMPARE(speed->text(), QStringLiteral("9.5"));
        emit speed->editingFinished();
        QTableWidget* t = Dock()->Table();
        const QTableWidgetItem* fail = t->item(RowOf(QStringLiteral("V95 速度")), 4);
        const QTableWidgetItem* pass = t->item(RowOf(QStringLiteral("最大加速度")), 4);
        QCOMPARE(pass->text(), QStringLiteral("合格"));
        QVERIFY2(fail->text().startsWith(QStringLiteral("✗")), qPrintable(fail->text()));
        QVERIFY(fail->font().bold() && !pass->font().bold());
        QVERIFY(fail->foreground().color() != pass->foreground().color());
    }
};

QTEST_MAIN(StandardDockTest)
#include "StandardDockTest.moc"
