// Records of every kind recorded through the window in real time, from the
// simulated collector, then walked with the record selector: each looks as
// it did right after it was recorded (rows, captions, legends, time scale,
// the curves themselves), whatever record was shown before it.
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QtTest>
#include <map>
#include <memory>
#include <string>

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

namespace {

// What a record's layout shows besides the curves: legends, row captions,
// the panel's captions and units, the time scale and the mode's check mark.
using Layout = std::map<QString, QString>;

// Pixels of the graph that differ by more than a shade between two grabs.
int DifferingPixels(const QImage& a, const QImage& b, const Rect& g) {
    int n = 0;
    for (int y = g.top; y < g.bottom; ++y)
        for (int x = g.left; x < g.right; ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                    std::abs(qBlue(p) - qBlue(q)) >
                30)
                ++n;
        }
    return n;
}

}  // namespace

class RecordLayoutTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::WindowTestDir> m_dir;
    std::unique_ptr<CTarvoApp> m_app;
    QStringList m_messages;

    CMainFrame& Frame() { return m_app->Frame(); }
    CTarvoForm& Form() { return m_app->Frame().Form(); }
    CTarvoView& View() { return m_app->View(); }

    Layout Snapshot() {
        Frame().UpdateCommandUI();
        Layout l;
        for (int id : {1125, 1126, 1127, 1180, 1174, 1175, 1176})
            l[QStringLiteral("legend %1").arg(id)] = QString::fromStdString(Form().GetControlText(id));
        for (int id = 1130; id <= 1173; ++id)
            l[QStringLiteral("panel %1").arg(id)] = QString::fromStdString(Form().GetControlText(id));
        l[QStringLiteral("time scale")] = QString::fromStdString(View().m_strTimeScale);
        for (int id : {32804, 32808, 32805})
            l[QStringLiteral("check %1").arg(id)] = Frame().Action(id)->isChecked() ? "on" : "off";
        return l;
    }

    // One run recorded in `modeCommand` from a collector playing `scenario`;
    // a metering strip is stopped with the button after two seconds.
    void Record(int modeCommand, const std::vector<std::string>& scenario) {
        test::SimProcess collector(scenario);
        QVERIFY(collector.Ready());
        test::ScopedEnv ports("TARVO_PORT_DIR", collector.Dir());
        // A run records into the empty slot after the last record.
        Form().SetControlText(1015, std::to_string(m_app->Doc().m_nRecordCount + 1));
        Frame().RunCommand(modeCommand);
        Frame().RunCommand(32790);
        QVERIFY(Frame().Runs().Busy());
        if (modeCommand == 32805) {
            QTRY_VERIFY_WITH_TIMEOUT(View().m_bRecording, 10000);
            QTest::qWait(2000);
            QTest::mouseClick(qobject_cast<QPushButton*>(Form().Control(1109)), Qt::LeftButton);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!Frame().Runs().Busy(), 40000);
        QCOMPARE(m_messages, QStringList());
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
        CommandLine cmd;
        cmd.noInstance = true;
        m_app = std::make_unique<CTarvoApp>();
        QVERIFY(m_app->InitInstance(cmd));
    }

    void cleanup() {
        m_app.reset();
        SetMessageBoxHook({});
        m_dir.reset();
    }

    void everyRecordLooksAsItDidWhenRecorded() {
        const struct {
            int modeCommand;
            std::vector<std::string> scenario;
        } runs[] = {
            {32804, {"--scenario", "ride", "--speed", "1.75", "--distance", "8"}},
            {32808, {"--scenario", "fall"}},
            {32805, {"--scenario", "sine"}},
            {32804, {"--scenario", "ride", "--speed", "1.0", "--distance", "5"}},
        };
        QList<Layout> layouts;
        QList<QImage> shots;
        for (const auto& run : runs) {
            Record(run.modeCommand, run.scenario);
            if (QTest::currentTestFailed()) return;
            Form().repaint();
            layouts << Snapshot();
            shots << Form().grab().toImage();
        }
        QCOMPARE(m_app->Doc().m_nRecordCount, 4);

        const Rect g = View().m_rcGraph;
        // Every change of kind, both ways, and the metering record between rides.
        for (int k : {1, 2, 1, 3, 4, 2, 3, 1, 4}) {
            Form().SetControlText(1015, std::to_string(k));
            Form().repaint();
            const Layout shown = Snapshot();
            for (const auto& [key, recorded] : layouts[k - 1])
                QVERIFY2(shown.at(key) == recorded,
                         qPrintable(QStringLiteral("record %1, %2: \"%3\", recorded \"%4\"")
                                        .arg(k)
                                        .arg(key, shown.at(key), recorded)));
            // The stored metering strip is not drawn again; the runs' curves are.
            if (runs[k - 1].modeCommand == 32805) continue;
            const QImage now = Form().grab().toImage();
            const int differing = DifferingPixels(now, shots[k - 1], g);
            if (qEnvironmentVariableIsSet("TARVO_KEEP_SHOT")) {
                now.save(qEnvironmentVariable("TARVO_KEEP_SHOT") + QStringLiteral("-%1-shown.png").arg(k));
                shots[k - 1].save(qEnvironmentVariable("TARVO_KEEP_SHOT") +
                                  QStringLiteral("-%1-recorded.png").arg(k));
            }
            QVERIFY2(differing < g.Width() * g.Height() / 200,
                     qPrintable(QStringLiteral("record %1: %2 graph pixels differ").arg(k).arg(differing)));
        }

        // A new document after the metering record: the next run is a ride,
        // laid out as one.
        Form().SetControlText(1015, "3");
        m_app->Doc().SetModifiedFlag(false);
        Frame().RunCommand(57600);
        Form().repaint();
        const Layout fresh = Snapshot();
        for (const char* key : {"legend 1180", "legend 1174", "legend 1126", "time scale", "check 32804"})
            QCOMPARE(fresh.at(key), layouts[0].at(key));
    }
};

QTEST_MAIN(RecordLayoutTest)
#include "run_RecordLayoutTest.moc"
