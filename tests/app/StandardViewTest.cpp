// The standard view offscreen: a ride record shown, its figures and verdicts
// read from the view, the lift's values kept in the sidecar and as the
// default, and the boundaries drawn over the graph only while the view is on.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "analysis/standard/Sidecar.h"
#include "analysis/standard/StandardAnalysis.h"
#include "app/AppStrings.h"
#include "app/MainFrm.h"
#include "app/MessageBox.h"
#include "app/Screenshot.h"
#include "app/StandardView.h"
#include "app/TarvoApp.h"
#include "app/TarvoForm.h"
#include "simulation/StandardScenarios.h"
#include "tests/app/WindowTestDir.h"
#include "tests/support/CompareFixtures.h"
#include "view/StandardGraphCurves.h"
#include "view/StandardMarkers.h"
#include "view/StandardReportPage.h"
#include "view/TarvoView.h"

using namespace tarvo;
using namespace tarvo::app;

class StandardViewTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::WindowTestDir> m_dir;
    std::unique_ptr<CTarvoApp> m_app;

    StandardView* View() { return m_app->Frame().findChild<StandardView*>(); }
    // A document of one ride in the test's folder; empty when it cannot be saved.
    QString SavedRide(const QString& name, double distance, int direction) {
        const QString path = m_dir->filePath(name);
        auto ride = test::RideRecord(distance, direction);
        return test::SaveRecords(QFile::encodeName(path).toStdString(), {ride.get()}) ? path : QString();
    }
    // The window started on a document, as from the command line.
    bool StartOn(const QString& path) {
        m_app = std::make_unique<CTarvoApp>();
        CommandLine cmd;
        cmd.file = path;
        return m_app->InitInstance(cmd);
    }
    QString RowValue(const QString& caption, int column) {
        QTableWidget* t = View()->Table();
        for (int r = 0; r < t->rowCount(); ++r)
            if (t->item(r, 0) && t->item(r, 0)->text() == caption) return t->item(r, column)->text();
        return QStringLiteral("<no row %1>").arg(caption);
    }

private slots:
    void init() {
        m_dir = std::make_unique<test::WindowTestDir>();
        QVERIFY(m_dir->isValid());
        SetMessageBoxHook([](const QString&, MsgType) { return MsgAnswer::No; });
    }
    void cleanup() {
        m_app.reset();
        m_dir.reset();
    }

    void showsTheRideRecordsFiguresAndVerdicts() {
        const QString path = m_dir->filePath(QStringLiteral("ride.lif"));
        auto ride = test::RideRecord(12.0, 1);
        QVERIFY(test::SaveRecords(QFile::encodeName(path).toStdString(), {ride.get()}));
        QVERIFY(StartOn(path));

        // Off by default: the classic panel alone, no boundaries on the graph.
        QVERIFY(View());
        QVERIFY(!View()->isVisible());
        const QImage classic = m_app->Frame().Form().grab().toImage();

        QAction* toggle = m_app->Frame().findChild<QAction*>(QStringLiteral("standardView"));
        QVERIFY(toggle);
        toggle->trigger();
        QTRY_VERIFY(View()->isVisible());
        QVERIFY(View()->Result());

        // The view shows what the analysis gives for the stored record.
        const standard::StandardResult expected = standard::AnalyseStandard(*ride);
        QCOMPARE(expected.kind, standard::Kind::Ride);
        QVERIFY(expected.ride.maxSpeed.applicable);
        QCOMPARE(RowValue(QStringLiteral("最大速度"), 1),
                 QString::number(expected.ride.maxSpeed.value, 'f', 3));
        QCOMPARE(RowValue(QStringLiteral("行程"), 1), QString::number(expected.ride.travel.value, 'f', 3));
        QCOMPARE(RowValue(QStringLiteral("最大加速度"), 1),
                 QString::number(expected.ride.maxAcc.value, 'f', 3));
        // No rated speed yet: the ratio rule on V95 cannot be judged.
        QVERIFY(RowValue(QStringLiteral("V95 速度"), 4).startsWith(QStringLiteral("不适用")));
        QCOMPARE(RowValue(QStringLiteral("最大加速度"), 4), QStringLiteral("合格"));

        // A rated speed entered: judged, kept beside the document and as the
        // default for new documents.
        const double v95 = expected.ride.v95.value;
        View()->RatedSpeedEdit()->setText(QString::number(v95, 'f', 2));
        emit View()->RatedSpeedEdit()->editingFinished();
        QCOMPARE(RowValue(QStringLiteral("V95 速度"), 4), QStringLiteral("合格"));
        const standard::LiftParameters kept =
            standard::ReadLiftParameters(standard::SidecarPath(QFile::encodeName(path).toStdString()));
        QVERIFY(kept.ratedSpeed);
        QCOMPARE(*kept.ratedSpeed, QString::number(v95, 'f', 2).toDouble());
        QVERIFY(standard::ReadLiftParameters(standard::UserDefaultsPath()).ratedSpeed);
        // Twice the speed: the lift runs far too slowly.
        View()->RatedSpeedEdit()->setText(QString::number(2 * v95, 'f', 2));
        emit View()->RatedSpeedEdit()->editingFinished();
        QCOMPARE(RowValue(QStringLiteral("V95 速度"), 4), QStringLiteral("✗ 不合格"));

        // The boundaries over the graph: where the markers go, the picture
        // differs from the classic one.
        int x = 0;
        QVERIFY(StandardMarkerX(m_app->View(), expected.ride.boundaries[1], x));
        const QImage marked = m_app->Frame().Form().grab().toImage();
        const int y = m_app->View().m_rcGraph.top + m_app->View().m_rcGraph.Height() / 2;
        bool differs = false;
        for (int dy = -20; dy <= 20 && !differs; ++dy)
            differs = classic.pixel(x, y + dy) != marked.pixel(x, y + dy);
        QVERIFY(differs);
        marked.save(QDir::temp().filePath(QStringLiteral("standard-view-form.png")));
        m_app->Frame().grab().save(QDir::temp().filePath(QStringLiteral("standard-view-window.png")));

        // The print choice is there and selects the standard report.
        QAction* choice = m_app->Frame().findChild<QAction*>(QStringLiteral("printStandard"));
        QVERIFY(choice);
        choice->trigger();
        QVERIFY(IsStandardReportSelected(m_app->View()));
        m_app->Frame().RunCommand(32781);  // a classic choice takes over again
        QVERIFY(!IsStandardReportSelected(m_app->View()));

        toggle->trigger();
        QTRY_VERIFY(!View()->isVisible());
    }

    void reopenedDocumentReadsItsSidecar() {
        const QString path = SavedRide(QStringLiteral("lift.lif"), 8.0, -1);
        QVERIFY(!path.isEmpty());
        standard::LiftParameters lift;
        lift.ratedSpeed = 1.6;
        lift.ratedLoad = 800;
        std::string error;
        QVERIFY(standard::WriteLiftParameters(standard::SidecarPath(QFile::encodeName(path).toStdString()),
                                              lift, error));
        QVERIFY(StartOn(path));
        View()->show();
        View()->Refresh(true);
        QCOMPARE(View()->RatedSpeedEdit()->text(), QStringLiteral("1.6"));
        QCOMPARE(View()->RatedLoadEdit()->text(), QStringLiteral("800"));
        QCOMPARE(View()->RuleSetBox()->currentIndex(), 0);  // not entered: the default rule set
    }

    // A brake record: the purpose is asked for before anything is judged;
    // once chosen it is kept for that record and its rule set judges it, a
    // fail in bold.
    void brakeRecordsAreJudgedByTheirTestPurpose() {
        const QString path = m_dir->filePath(QStringLiteral("buffer.lif"));
        sim::BrakeScenario buffer;
        buffer.speed = 2.0;
        buffer.deceleration = 0.6 * 9.80665;
        buffer.pulse = 3.0 * 9.80665;
        buffer.pulseSeconds = 0.05;  // held too long
        auto record = std::make_unique<CTestData>();
        record->SetDefaults();
        sim::StoreTrace(*record, sim::MakeBrake(buffer).trace, 2);
        record->m_fCoefZ = record->m_fCoefX = record->m_fCoefY = 1.0f;
        QVERIFY(test::SaveRecords(QFile::encodeName(path).toStdString(), {record.get()}));
        QVERIFY(StartOn(path));
        View()->show();
        QTRY_VERIFY(View()->Result());
        QCOMPARE(View()->Result()->brake.motion, standard::BrakeMotion::StopFromSpeed);

        auto* purpose = View()->findChild<QComboBox*>(QStringLiteral("testPurpose"));
        auto* motion = View()->findChild<QLabel*>(QStringLiteral("brakeMotion"));
        QVERIFY(purpose && motion);
        QVERIFY(purpose->isVisible());
        QCOMPARE(purpose->currentData().toString(), QString());
        QVERIFY(motion->text().contains(QStringLiteral("运行中制停")));
        QVERIFY(motion->text().contains(QStringLiteral("向下")));
        QVERIFY(View()->Summary()->text().contains(QStringLiteral("请选择本次制动试验的目的")));
        QCOMPARE(RowValue(QStringLiteral("超过 2.5 gn 最长时间"), 4), QString());  // no "no limit" column

        const QImage unjudged = m_app->Frame().Form().grab().toImage();
        purpose->setCurrentIndex(purpose->findData(QStringLiteral("buffer")));
        emit purpose->activated(purpose->currentIndex());
        // The time above 2.5 gn marked in red along the top of the graph.
        const Rect rc = m_app->View().m_rcGraph;
        auto red = [&rc](const QImage& image) {
            int n = 0;
            for (int y = rc.top + 10; y < rc.top + 19; ++y)
                for (int x = rc.left + 1; x < rc.right; ++x) {
                    const QRgb p = image.pixel(x, y);
                    n += qRed(p) > 150 && qGreen(p) < 60 && qBlue(p) < 60;
                }
            return n;
        };
        QCOMPARE(red(unjudged), 0);
        QVERIFY(red(m_app->Frame().Form().grab().toImage()) > 0);
        QCOMPARE(RowValue(QStringLiteral("超过 2.5 gn 最长时间"), 4), QStringLiteral("✗ 不合格"));
        QTableWidget* t = View()->Table();
        for (int r = 0; r < t->rowCount(); ++r)
            if (t->item(r, 4) && t->item(r, 4)->text() == QStringLiteral("✗ 不合格"))
                QVERIFY(t->item(r, 4)->font().bold());
        QVERIFY(!View()->Summary()->text().contains(QStringLiteral("请选择本次制动试验的目的")));
        const standard::LiftParameters kept =
            standard::ReadLiftParameters(standard::SidecarPath(QFile::encodeName(path).toStdString()));
        QCOMPARE(QString::fromStdString(kept.PurposeOf(1)), QStringLiteral("buffer"));
        QVERIFY(standard::ReadLiftParameters(standard::UserDefaultsPath()).purposes.empty());

        // A ride record has no purpose to choose.
        const QString ridePath = SavedRide(QStringLiteral("ride.lif"), 8.0, 1);
        m_app.reset();
        QVERIFY(StartOn(ridePath));
        View()->show();
        QTRY_VERIFY(View()->Result());
        QVERIFY(!View()->findChild<QComboBox*>(QStringLiteral("testPurpose"))->isVisible());
    }

    // The standard curves: off at first; a box checked draws its curve on
    // its row and nowhere else; unchecked, or with the view hidden, the
    // graph is as before.
    // tarvo --screenshot OUT.png FILE --standard --curves jerk,x: the view
    // shown beside the whole form, with those curves and no others.
    void screenshotWithTheStandardView() {
        const QString path = SavedRide(QStringLiteral("ride.lif"), 12.0, 1);
        QVERIFY(!path.isEmpty());
        QVERIFY(StartOn(path));
        CommandLine shot;
        shot.file = path;
        shot.screenshot = m_dir->filePath(QStringLiteral("shot.png"));
        shot.standard = true;
        shot.curves = QStringList{"jerk", "x"};
        QVERIFY(TakeScreenshot(*m_app, shot));
        QVERIFY(View()->isVisible());
        QVERIFY(View()->Result());
        const bool expected[4] = {true, false, true, false};
        for (int i = 0; i < 4; ++i) QCOMPARE(View()->CurveBox(i)->isChecked(), expected[i]);
        const QImage picture(shot.screenshot);
        QVERIFY(!picture.isNull());
        QVERIFY(picture.width() > m_app->Frame().FormFitSize().width());
    }

    void chosenCurvesAreDrawnOverTheGraph() {
        const QString path = SavedRide(QStringLiteral("ride.lif"), 12.0, 1);
        QVERIFY(!path.isEmpty());
        QVERIFY(StartOn(path));
        CTarvoForm& form = m_app->Frame().Form();
        const QImage classic = form.grab().toImage();
        View()->show();
        QTRY_VERIFY(View()->Result());
        for (int i = 0; i < 4; ++i) QVERIFY(!View()->CurveBox(i)->isChecked());
        const QImage markers = form.grab().toImage();

        const Rect rc = m_app->View().m_rcGraph;
        // Pixels of a colour inside the rows [from, to) below the graph's top
        // (near it: the offscreen surface keeps fewer bits per channel).
        auto count = [&rc](const QImage& image, Rgb color, int from, int to) {
            int n = 0;
            for (int y = std::max(rc.top, rc.top + from); y < std::min(rc.bottom, rc.top + to); ++y)
                for (int x = rc.left + 1; x < rc.right; ++x) {
                    const QRgb p = image.pixel(x, y);
                    n += std::abs(qRed(p) - color.r) <= 8 && std::abs(qGreen(p) - color.g) <= 8 &&
                         std::abs(qBlue(p) - color.b) <= 8;
                }
            return n;
        };
        const StandardCurveStyle& jerk = StandardJerkStyle();
        const StandardCurveStyle& vibX = StandardVibrationStyle('x');
        const int band = kStandardCurveHalfHeight + 14;
        QCOMPARE(count(markers, jerk.color, 0, rc.Height()), 0);

        View()->CurveBox(0)->setChecked(true);
        const QImage withJerk = form.grab().toImage();
        QVERIFY(count(withJerk, jerk.color, jerk.row - band, jerk.row + band) > 100);
        QCOMPARE(count(withJerk, jerk.color, jerk.row + band, rc.Height()), 0);
        QCOMPARE(count(withJerk, vibX.color, 0, rc.Height()), 0);

        View()->CurveBox(2)->setChecked(true);
        const QImage withBoth = form.grab().toImage();
        QVERIFY(count(withBoth, vibX.color, vibX.row - band, vibX.row + band) > 100);
        QCOMPARE(count(withBoth, vibX.color, 0, vibX.row - band), 0);
        withBoth.save(QDir::temp().filePath(QStringLiteral("standard-view-curves.png")));
        m_app->Frame().grab().save(QDir::temp().filePath(QStringLiteral("standard-view-curves-window.png")));

        View()->CurveBox(0)->setChecked(false);
        View()->CurveBox(2)->setChecked(false);
        QCOMPARE(form.grab().toImage(), markers);
        View()->CurveBox(1)->setChecked(true);
        View()->hide();
        QTRY_COMPARE(form.grab().toImage(), classic);
    }
};

int main(int argc, char** argv) {
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QApplication app(argc, argv);
    StandardViewTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "StandardViewTest.moc"
