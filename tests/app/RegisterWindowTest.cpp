// The register window offscreen: lifts entered and searched, an inspection
// started and made the active one (title and status bar), records of the
// document registered into it with their purposes and verdicts and the test
// plan following them, a run taken out; a trend of three years with its
// limit lines, a click on a point opening that run, two inspections
// compared; the settings' connection test; the English window without
// Chinese. TARVO_REGISTER_SHOTS=DIR writes the README's pictures there.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QtTest>
#include <memory>

#include "app/AppStrings.h"
#include "app/Language.h"
#include "app/MainFrm.h"
#include "app/MessageBox.h"
#include "app/Screenshot.h"
#include "app/TarvoApp.h"
#include "app/compare/CompareWindow.h"
#include "app/register/InspectionSession.h"
#include "app/register/RegisterSettings.h"
#include "app/register/RegisterStore.h"
#include "app/register/RegisterWindow.h"
#include "app/register/TrendChart.h"
#include "platform/Messages.h"
#include "register/Import.h"
#include "simulation/MotionProfile.h"
#include "tests/app/WindowTestDir.h"
#include "tests/support/CompareFixtures.h"
#include "view/TarvoView.h"

using namespace tarvo;
using namespace tarvo::app;

namespace {

QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A ride up, slower every year (by the third under 0.92 of 1 m/s), and a
// brake test.
bool WriteYear(const std::string& path, const std::string& date, int year) {
    sim::RideScenario scenario;
    scenario.speed = 1.04 - 0.05 * year;
    scenario.distance = 8.0;
    scenario.restBefore = 1.5;
    scenario.restAfter = 4.0;
    auto ride = std::make_unique<CTestData>();
    ride->SetDefaults();
    sim::StoreTrace(*ride, sim::MakeRide(scenario, static_cast<std::uint64_t>(year)), 1);
    ride->m_fCoefZ = ride->m_fCoefX = ride->m_fCoefY = 1.0f;
    ride->m_strTestDate = date;
    auto fall = test::FallRecord();
    fall->m_strTestDate = date;
    return test::SaveRecords(path, {ride.get(), fall.get()});
}

QStringList PlanStates(const QListWidget* plan) {
    QStringList out;
    for (int i = 0; i < plan->count(); ++i)
        out << plan->item(i)->data(Qt::UserRole).toString() + QLatin1Char('=') +
                   plan->item(i)->data(Qt::UserRole + 1).toString();
    return out;
}

// Every text a window shows, the user's own entries aside.
QStringList ShownTexts(QWidget* root) {
    QStringList out{root->windowTitle()};
    for (QWidget* w : root->findChildren<QWidget*>()) {
        out << w->toolTip();
        if (auto* l = qobject_cast<QLabel*>(w)) out << l->text();
        if (auto* b = qobject_cast<QPushButton*>(w)) out << b->text();
        if (auto* g = qobject_cast<QGroupBox*>(w)) out << g->title();
        if (auto* e = qobject_cast<QLineEdit*>(w)) out << e->placeholderText();
        if (auto* c = qobject_cast<QComboBox*>(w); c && !c->isEditable())
            for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
        if (auto* t = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < t->count(); ++i) out << t->tabText(i);
        if (auto* l = qobject_cast<QListWidget*>(w))
            for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
        if (auto* t = qobject_cast<QTableWidget*>(w)) {
            for (int c = 0; c < t->columnCount(); ++c)
                if (t->horizontalHeaderItem(c)) out << t->horizontalHeaderItem(c)->text();
            // Kinds, purposes and verdicts are ours; codes and sites the user's.
            if (t->objectName() != QLatin1String("lifts"))
                for (int r = 0; r < t->rowCount(); ++r)
                    for (int c = 1; c < t->columnCount(); ++c)
                        if (t->item(r, c)) out << t->item(r, c)->text();
        }
    }
    return out;
}

}  // namespace

class RegisterWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::WindowTestDir> m_dir;
    std::unique_ptr<CTarvoApp> m_app;
    QStringList m_messages;

    void Start(const QString& lang = QString()) {
        SetCommandLineLanguage(lang);
        CommandLine cmd;
        cmd.noInstance = true;
        m_app = std::make_unique<CTarvoApp>();
        QVERIFY(m_app->InitInstance(cmd));
        m_app->Doc().SetModifiedFlag(false);
    }
    RegisterWindow* OpenWindow() {
        auto* action = m_app->Frame().findChild<QAction*>(QStringLiteral("registerWindow"));
        if (!action) return nullptr;
        action->trigger();
        return FindRegisterWindow(m_app->Frame());
    }
    QString Path(const QString& name) const { return m_dir->filePath(name); }
    std::unique_ptr<reg::Register> Register() {
        QString error;
        auto r = OpenRegister(&error);
        if (!r) qWarning() << error;
        return r;
    }
    void Shot(QWidget* w, const char* name) {
        const QString dir = qEnvironmentVariable("TARVO_REGISTER_SHOTS");
        if (!dir.isEmpty()) QVERIFY(w->grab().save(dir + QLatin1Char('/') + QLatin1String(name)));
    }
    static void Click(QWidget* w, const char* name) {
        auto* b = w->findChild<QPushButton*>(QLatin1String(name));
        QVERIFY2(b, name);
        b->click();
    }
    static QLineEdit* Edit(QWidget* w, const char* name) {
        return w->findChild<QLineEdit*>(QLatin1String(name));
    }

private slots:
    void init() {
        m_dir = std::make_unique<test::WindowTestDir>();
        QVERIFY(m_dir->isValid());
        qunsetenv("TARVO_REGISTER");
        QVERIFY(StoreRegisterLocation(Path(QStringLiteral("register.sqlite")), nullptr));
        m_messages.clear();
        SetMessageBoxHook([this](const QString& text, MsgType) {
            m_messages << text;
            return MsgAnswer::No;
        });
    }

    void cleanup() {
        m_app.reset();
        SetCommandLineLanguage(QString());
        InstallLanguage(qApp, kLanguageChinese);
        m_dir.reset();
    }

    void liftPickedInspectionStartedAndRunsRegistered() {
        Start();
        CMainFrame& frame = m_app->Frame();
        // Appended after what was there: the View menu's items and the toolbar's buttons.
        QAction* action = frame.findChild<QAction*>(QStringLiteral("registerWindow"));
        QVERIFY(action);
        QCOMPARE(frame.ToolBar()->actions().last(), action);
        QVERIFY(frame.menuBar()->findChild<QMenu*>(QLatin1String(kMenuView))->actions().contains(action));
        RegisterWindow* w = OpenWindow();
        QVERIFY(w);
        w->show();

        // Two lifts entered in the window; a wrong number keeps the lift as it was.
        for (const char* code : {"TV-001", "TV-002"}) {
            Click(w, "newLift");
            Edit(w, "code")->setText(QLatin1String(code));
            Edit(w, "site")->setText(QStringLiteral("North yard"));
            Edit(w, "ratedSpeed")->setText(QStringLiteral("1.6"));
            Click(w, "saveLift");
            QVERIFY2(w->Status().contains(QLatin1String(code)), qPrintable(w->Status()));
        }
        QCOMPARE(w->Lifts()->rowCount(), 2);
        QVERIFY(w->SelectLift(QStringLiteral("TV-001")));
        Edit(w, "ratedSpeed")->setText(QStringLiteral("1,6x"));
        Click(w, "saveLift");
        QVERIFY(w->Status().contains(QStringLiteral("1,6x")));
        std::string error;
        QCOMPARE(Register()->FindLift("TV-001", error)->ratedSpeed, std::optional<double>(1.6));
        Edit(w, "liftSearch")->setText(QStringLiteral("002"));
        QCOMPARE(w->Lifts()->rowCount(), 1);
        QCOMPARE(w->Lifts()->item(0, 0)->text(), QStringLiteral("TV-002"));
        Edit(w, "liftSearch")->clear();
        QCOMPARE(w->Lifts()->rowCount(), 2);

        // The inspection, started from the lift's page, is the active one.
        w->Lifts()->selectRow(0);
        Edit(w, "inspectionDate")->setText(QStringLiteral("2026-05-04"));
        Click(w, "newInspection");
        InspectionSession* session = FindInspectionSession(frame);
        QVERIFY(session && session->Active());
        QVERIFY2(frame.windowTitle().contains(QStringLiteral("TV-001 2026-05-04")),
                 qPrintable(frame.windowTitle()));
        auto* label = frame.statusBar()->findChild<QLabel*>(QStringLiteral("activeInspection"));
        QVERIFY(label && !label->isHidden());
        QVERIFY(label->text().contains(QStringLiteral("TV-001")));
        Shot(&frame, "main-active.png");
        QCOMPARE(PlanStates(w->Plan()),
                 QStringList({"ride_up=pending", "ride_down=pending", "safety_gear=pending",
                              "machine_brake=pending", "buffer=pending", "ucmp=pending"}));

        // The records of the open document join it, each with the purpose chosen before it.
        const QString file = Path(QStringLiteral("site.lif"));
        QVERIFY(WriteYear(QFile::encodeName(file).toStdString(), "2026-05-04", 1));
        QVERIFY(m_app->OpenDocumentFile(file));
        session->SetNextPurpose("ride_up");
        QString message;
        QVERIFY2(session->RegisterRecords({1}, &message), qPrintable(message));
        session->SetNextPurpose("safety_gear");
        QVERIFY2(session->RegisterRecords({2}, &message), qPrintable(message));
        QCOMPARE(w->Runs()->rowCount(), 2);
        QCOMPARE(w->Runs()->item(0, 2)->text(), PurposeName("ride_up"));
        QCOMPARE(w->Runs()->item(1, 2)->text(), PurposeName("safety_gear"));
        for (int r = 0; r < 2; ++r)  // judged: a verdict, not "no verdict"
            QVERIFY2(w->Runs()->item(r, 4)->text() != ResultName(std::nullopt),
                     qPrintable(w->Runs()->item(r, 4)->text()));
        const QStringList states = PlanStates(w->Plan());
        QVERIFY(!states.contains(QStringLiteral("ride_up=pending")));
        QVERIFY(!states.contains(QStringLiteral("safety_gear=pending")));
        QVERIFY(states.contains(QStringLiteral("ride_down=pending")));
        // The lift's list follows: its last inspection's result.
        QCOMPARE(w->Lifts()->item(0, 4)->text(), w->Inspections()->item(0, 4)->text());
        QVERIFY(w->Lifts()->item(0, 4)->text() != ResultName(std::nullopt));
        // The brake record's purpose is kept beside the document, as the standard view keeps it.
        QVERIFY(FileBytes(file + QStringLiteral(".json")).contains("safety_gear"));
        Shot(w, "register.png");

        // The brake test moved to the lift's other inspection, then taken out
        // of the register: its record stays in its file.
        QVERIFY(Register()->StartInspection("TV-001", "2026-05-06", "after_repair", "", "", error));
        QVERIFY(w->SelectLift(QStringLiteral("TV-001")));
        w->Inspections()->selectRow(0);
        auto* target = w->findChild<QComboBox*>(QStringLiteral("moveTarget"));
        QCOMPARE(target->count(), 2);
        target->setCurrentIndex(1);
        w->Runs()->selectRow(1);
        Click(w, "moveRun");
        QCOMPARE(w->Runs()->rowCount(), 1);
        QVERIFY(PlanStates(w->Plan()).contains(QStringLiteral("safety_gear=pending")));
        w->Inspections()->selectRow(1);
        QCOMPARE(w->Runs()->rowCount(), 1);
        QCOMPARE(w->Runs()->item(0, 2)->text(), PurposeName("safety_gear"));
        const QByteArray before = FileBytes(file);
        w->Runs()->selectRow(0);
        Click(w, "removeRun");
        QCOMPARE(w->Runs()->rowCount(), 0);
        QCOMPARE(Register()->HasRun(
                     Register()->InspectionById(session->Id(), error)->inspection.runs[0].fingerprint),
                 std::optional<bool>(true));  // the ride stays in the active inspection
        QCOMPARE(FileBytes(file), before);

        session->End();
        QVERIFY(!frame.windowTitle().contains(QStringLiteral("TV-001")));
        QVERIFY(label->isHidden());
        QCOMPARE(m_messages, QStringList());
    }

    void trendOfThreeYearsAndTwoInspectionsCompared() {
        {
            auto reg = Register();
            QVERIFY(reg);
            reg::Lift lift;
            lift.code = "TV-100";
            lift.ratedSpeed = 1.0;
            std::string error;
            QVERIFY(reg->AddLift(lift, error));
            for (int year = 1; year <= 3; ++year) {
                const std::string file =
                    QFile::encodeName(Path(QStringLiteral("y%1.lif").arg(year))).toStdString();
                const std::string date = std::to_string(2023 + year) + "-05-04";
                QVERIFY(WriteYear(file, date, year));
                reg::ImportRequest request;
                request.liftCode = "TV-100";
                request.paths = {file};
                reg::ImportReport report;
                QVERIFY(reg::ImportFiles(*reg, request, report, error));
                QCOMPARE(report.imported, 2);
            }
        }
        Start();
        RegisterWindow* w = OpenWindow();
        QVERIFY(w);
        w->resize(1180, 760);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QVERIFY(w->SelectLift(QStringLiteral("TV-100")));
        QCOMPARE(w->Inspections()->rowCount(), 3);
        w->Tabs()->setCurrentIndex(2);
        w->ShowTrend(QStringLiteral("v95"));
        TrendChart* trend = w->Trend();
        QCOMPARE(trend->DrawnPoints(), 3);
        QCOMPARE(trend->LimitLines(), 2);  // 0.92 and 1.05 times the rated speed
        // Coloured and shaped by the verdict: the third year's is under the limit.
        QCOMPARE(trend->PointsOf("pass"), 2);
        QCOMPARE(trend->PointsOf("fail"), 1);
        QCOMPARE(trend->Points()[2].result, std::optional<std::string>("fail"));
        w->ShowTrend(QStringLiteral("max_acc"));
        QCOMPARE(trend->LimitLines(), 1);
        w->ShowTrend(QStringLiteral("m_fMaxSpeed"));  // a classic figure, of the brake tests too; no rule
        QCOMPARE(trend->DrawnPoints(), 6);
        QCOMPARE(trend->LimitLines(), 0);
        w->ShowTrend(QStringLiteral("v95"));
        QTest::qWait(50);
        Shot(w, "register-trend.png");

        // A click on the second year's point opens its run in the main window.
        QCOMPARE(trend->Points().size(), std::size_t(3));
        QTest::mouseClick(trend->viewport(), Qt::LeftButton, {}, trend->ViewPointOf(1));
        QTRY_COMPARE(QString::fromStdString(m_app->Doc().GetPathName()),
                     QFileInfo(Path(QStringLiteral("y2.lif"))).absoluteFilePath());
        QCOMPARE(m_app->View().m_nRecord, trend->Points()[1].record);

        // This year against last year.
        w->Tabs()->setCurrentIndex(1);
        w->Inspections()->clearSelection();
        w->Inspections()->selectionModel()->select(w->Inspections()->model()->index(1, 0),
                                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
        w->Inspections()->selectionModel()->select(w->Inspections()->model()->index(2, 0),
                                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
        Click(w, "compareInspections");
        auto* compare = w->findChild<CompareWindow*>(QStringLiteral("inspectionCompare"));
        QVERIFY(compare);
        QCOMPARE(compare->Runs().size(), std::size_t(4));
        QCOMPARE(m_messages, QStringList());
    }

    // tarvo --screenshot OUT.png --register CODE --tab T: the register
    // window's picture, on that lift's page; a lift the register does not
    // hold is refused and no picture is written.
    void inspectorAndNotesAreEditedInPlace() {
        Start();
        RegisterWindow* w = OpenWindow();
        QVERIFY(w);
        std::string error;
        reg::Lift lift;
        lift.code = "TV-009";
        QVERIFY(Register()->AddLift(lift, error));
        w->Reload();
        QVERIFY(w->SelectLift(QStringLiteral("TV-009")));
        Edit(w, "inspectionDate")->setText(QStringLiteral("2026-06-01"));
        Click(w, "newInspection");
        QTableWidget* t = w->Inspections();
        QCOMPARE(t->rowCount(), 1);
        const long long id = w->ChosenInspection();
        QVERIFY(id != 0);
        // Only the inspector and the notes are the user's to change.
        for (int c = 0; c < t->columnCount(); ++c)
            QCOMPARE(bool(t->item(0, c)->flags() & Qt::ItemIsEditable), c == 2 || c == 5);

        t->item(0, 2)->setText(QStringLiteral("李明"));
        t->item(0, 5)->setText(QStringLiteral("  brake retested after adjustment "));
        auto stored = Register()->InspectionById(id, error);
        QVERIFY2(stored, error.c_str());
        QCOMPARE(stored->inspection.inspector, std::string("李明"));
        QCOMPARE(stored->inspection.notes, std::string("brake retested after adjustment"));
        w->Reload();
        QVERIFY(w->SelectLift(QStringLiteral("TV-009")));
        QCOMPARE(t->item(0, 5)->text(), QStringLiteral("brake retested after adjustment"));

        // Gone from the register behind the window: said, and the cell shows
        // what was stored, not what was typed.
        QVERIFY(Register()->Connection().Exec("DELETE FROM inspections WHERE id = ?", {id}).ok);
        t->item(0, 5)->setText(QStringLiteral("lost"));
        QVERIFY2(w->Status().contains(QString::number(id)), qPrintable(w->Status()));
        QCOMPARE(t->item(0, 5)->text(), QStringLiteral("brake retested after adjustment"));
    }

    void screenshotOfTheRegisterWindow() {
        {
            auto reg = Register();
            QVERIFY(reg);
            std::string error;
            for (const char* code : {"TV-1", "TV-2"}) {
                reg::Lift lift;
                lift.code = code;
                QVERIFY(reg->AddLift(lift, error));
            }
        }
        Start();
        CommandLine shot;
        shot.screenshot = Path(QStringLiteral("register.png"));
        shot.registerLift = QStringLiteral("TV-2");
        shot.registerTab = QStringLiteral("inspections");
        QVERIFY(TakeScreenshot(*m_app, shot));
        RegisterWindow* w = FindRegisterWindow(m_app->Frame());
        QVERIFY(w);
        QCOMPARE(w->Tabs()->currentIndex(), 1);
        QCOMPARE(w->Lifts()->currentRow(), 1);
        QImage picture(shot.screenshot);
        QVERIFY(!picture.isNull());
        QCOMPARE(picture.size(), w->grab().size());

        shot.screenshot = Path(QStringLiteral("none.png"));
        shot.registerLift = QStringLiteral("TV-9");
        QVERIFY(!TakeScreenshot(*m_app, shot));
        QVERIFY(!QFile::exists(shot.screenshot));
    }

    void connectionTestSaysWhatIsWrongAndNoPasswordIsKept() {
        Start();
        RegisterSettingsDialog dialog;
        QFile notes(Path(QStringLiteral("notes.txt")));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("shopping list\n");
        notes.close();
        const struct {
            QString location;
            QString says;
        } cases[] = {
            {Path(QStringLiteral("notes.txt")), QStringLiteral("不是检验档案")},
            {QStringLiteral("postgresql:///tarvo?host=") + Path(QStringLiteral("nothing")),
             QStringLiteral("没有服务器")},
            {QStringLiteral("postgresql://ann:secret@127.0.0.1/reg"), QStringLiteral("地址中含有密码")},
            {Path(QStringLiteral("new/register.sqlite")), QStringLiteral("可以使用")},
        };
        for (const auto& c : cases) {
            dialog.Location()->setText(c.location);
            Click(&dialog, "testConnection");
            QVERIFY2(dialog.TestResult()->text().startsWith(c.says), qPrintable(dialog.TestResult()->text()));
        }
        QVERIFY(!QFileInfo::exists(Path(QStringLiteral("new"))));  // a test creates nothing

        const QString before = RegisterLocation();
        dialog.Location()->setText(QStringLiteral("postgresql://ann:secret@127.0.0.1/reg"));
        QVERIFY(!dialog.Store());
        QCOMPARE(RegisterLocation(), before);
        dialog.findChild<QLineEdit*>(QStringLiteral("plan_periodic"))
            ->setText(QStringLiteral("ride_up, brakes"));
        dialog.Location()->setText(Path(QStringLiteral("other.sqlite")));
        QVERIFY(!dialog.Store());
        QVERIFY(dialog.TestResult()->text().contains(QStringLiteral("brakes")));
        QCOMPARE(RegisterLocation(), before);
        dialog.findChild<QLineEdit*>(QStringLiteral("plan_periodic"))
            ->setText(QStringLiteral("ride_up buffer"));
        QVERIFY(dialog.Store());
        QCOMPARE(RegisterLocation(), Path(QStringLiteral("other.sqlite")));
        QCOMPARE(InspectionPlan("periodic"), (std::vector<std::string>{"ride_up", "buffer"}));
        const QStringList stored = QSettings(kSettingsOrganisation, kSettingsApplication).allKeys();
        for (const QString& key : stored)
            QVERIFY2(!QSettings(kSettingsOrganisation, kSettingsApplication)
                          .value(key)
                          .toString()
                          .contains(QStringLiteral("secret")),
                     qPrintable(key));
    }

    void englishWindowsHaveNoChinese() {
        {
            auto reg = Register();
            QVERIFY(reg);
            reg::Lift lift;
            lift.code = "TV-200";
            lift.ratedSpeed = 1.0;
            std::string error;
            QVERIFY(reg->AddLift(lift, error));
            const std::string file = QFile::encodeName(Path(QStringLiteral("y.lif"))).toStdString();
            QVERIFY(WriteYear(file, "2025-05-04", 1));
            reg::ImportRequest request;
            request.liftCode = "TV-200";
            request.paths = {file};
            reg::ImportReport report;
            QVERIFY(reg::ImportFiles(*reg, request, report, error));
        }
        Start(kLanguageEnglish);
        RegisterWindow* w = OpenWindow();
        QVERIFY(w);
        QVERIFY(w->SelectLift(QStringLiteral("TV-200")));
        w->Inspections()->selectRow(0);
        QVERIFY(w->Runs()->rowCount() == 2 && w->Plan()->count() == 6);
        Click(w, "newInspection");  // today's, active: the title and status bar name it
        RegisterSettingsDialog dialog;
        dialog.Location()->setText(Path(QStringLiteral("y.lif")));
        dialog.TestConnection();
        QStringList texts = ShownTexts(w) + ShownTexts(&dialog);
        texts << m_app->Frame().windowTitle() << w->Status();
        for (QLabel* l : m_app->Frame().statusBar()->findChildren<QLabel*>()) texts << l->text();
        int checked = 0;
        for (const QString& t : texts) {
            QVERIFY2(!tarvo::HasIdeograph(t.toStdString()), qPrintable(t));
            checked += !t.isEmpty();
        }
        QVERIFY(texts.contains(QStringLiteral("New inspection")));
        QVERIFY(checked > 60);
        Shot(w, "register-en.png");
    }
};

QTEST_MAIN(RegisterWindowTest)
#include "RegisterWindowTest.moc"
