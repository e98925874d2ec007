// The window keeps what the inspector recorded: no stored run goes to a key
// meant for a text field, a delete asks and can be taken back, Undo takes
// back only what was recorded since the file was opened, looking at records
// changes nothing worth saving, and the title names the document plainly.
// The appended items are found in any language.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>
#include <memory>

#include "app/Language.h"
#include "app/MainFrm.h"
#include "app/MessageBox.h"
#include "app/RecordSpin.h"
#include "app/TarvoApp.h"
#include "app/TarvoForm.h"
#include "platform/HeadlessForm.h"
#include "simulation/SyntheticRecord.h"
#include "tests/app/WindowTestDir.h"
#include "view/TarvoView.h"

using namespace tarvo;
using namespace tarvo::app;

namespace {

// A document of analysed rides of the given rated speeds, test masses
// "1kg", "2kg", ... in order.
void MakeRides(const QString& path, const QList<double>& speeds) {
    auto pDoc = std::make_unique<CTarvoDoc>();
    CTarvoDoc& doc = *pDoc;
    QVERIFY(doc.OnNewDocument());
    HeadlessForm form;
    auto view = std::make_unique<CTarvoView>(doc, form);
    view->BuildKernels();
    int n = 0;
    for (double speed : speeds) {
        sim::RideScenario ride;
        ride.speed = speed;
        ride.distance = speed * speed / ride.acceleration + 4 * speed;
        view->SetScaleFactors(1, 1.0f, 1.0f, 1.0f, 9.81f, 4096, 4096, 4096);
        sim::StoreTrace(doc.m_workData, sim::MakeRide(ride), 1);
        view->AnalyseRecordAsRun();
        doc.m_workData.m_strTestMass = std::to_string(++n) + "kg";
        QVERIFY(doc.AppendRun());
    }
    doc.ClearWorkSamples();
    QVERIFY(doc.OnSaveDocument(QFile::encodeName(path).toStdString()).ok);
}

}  // namespace

class WindowKeepsRunsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::WindowTestDir> m_dir;
    std::unique_ptr<CTarvoApp> m_app;
    QStringList m_messages;
    QList<MsgType> m_types;
    MsgAnswer m_answer = MsgAnswer::No;

    QString Path(const QString& name) const { return m_dir->filePath(name); }
    CMainFrame& Frame() { return m_app->Frame(); }
    CTarvoForm& Form() { return m_app->Frame().Form(); }
    CTarvoDoc& Doc() { return m_app->Doc(); }

    void Start(const QString& file = QString()) {
        CommandLine cmd;
        cmd.file = file;
        cmd.noInstance = true;
        m_app = std::make_unique<CTarvoApp>();
        QVERIFY(m_app->InitInstance(cmd));
    }

    void Show(int record) {
        Form().SetControlText(1015, std::to_string(record));
        Frame().UpdateCommandUI();
    }

    std::string ShownMass() { return Form().GetControlText(1019); }

private slots:
    void init() {
        m_dir = std::make_unique<test::WindowTestDir>();
        QVERIFY(m_dir->isValid());
        m_messages.clear();
        m_types.clear();
        m_answer = MsgAnswer::No;
        SetMessageBoxHook([this](const QString& text, MsgType type) {
            m_messages << text;
            m_types << type;
            return m_answer;
        });
        SetFileDialogHook([](bool, const QString&) { return QString(); });
    }

    void cleanup() {
        m_app.reset();
        SetMessageBoxHook({});
        SetCommandLineLanguage(QString());
        InstallLanguage(qApp, kLanguageChinese);
        m_dir.reset();
    }

    // Inside a text field the edit keys edit the text; the file's rides stay.
    void editKeysInAFieldEditTheText() {
        MakeRides(Path("two.lif"), {1.0, 1.75});
        Start(Path("two.lif"));
        Frame().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Frame()));
        QLineEdit* model = Form().Edit(1106);
        const struct {
            QKeySequence keys;
            QString textAfter;  // of "TK-3" with "3" selected
            QString clipboardAfter;
        } cases[] = {
            {QKeySequence("Ctrl+X"), "TK-", "3"},           {QKeySequence("Shift+Del"), "TK-", "3"},
            {QKeySequence("Ctrl+C"), "TK-3", "3"},          {QKeySequence("Ctrl+V"), "TK-clip", "clip"},
            {QKeySequence("Shift+Ins"), "TK-clip", "clip"},
        };
        for (int record : {1, 2}) {
            for (const auto& c : cases) {
                Show(record);
                model->setFocus();
                model->setText(QStringLiteral("TK-3"));
                model->setSelection(3, 1);
                QApplication::clipboard()->setText(QStringLiteral("clip"));
                QTest::keySequence(model, c.keys);
                QCOMPARE(model->text(), c.textAfter);
                QCOMPARE(QApplication::clipboard()->text(), c.clipboardAfter);
                QCOMPARE(Doc().m_nRecordCount, 2);
            }
            // Ctrl+Z takes back the typing, not the ride shown.
            model->clear();
            QTest::keyClicks(model, QStringLiteral("AB"));
            QTest::keySequence(model, QKeySequence("Ctrl+Z"));
            QVERIFY(model->text() != QStringLiteral("AB"));
            QCOMPARE(Doc().m_nRecordCount, 2);
        }
        QCOMPARE(m_messages, QStringList());
        QVERIFY(!Doc().IsModified());
    }

    // A ride that came with the file is not "the last recording": Undo stays
    // off for it, from the menu and from the keys outside a field. A ride
    // recorded since opening is taken back.
    void undoTakesBackOnlyRecordingsSinceOpening() {
        MakeRides(Path("one.lif"), {1.75});
        Start(Path("one.lif"));
        Frame().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Frame()));
        Show(1);
        QVERIFY(!Frame().Action(57643)->isEnabled());
        Form().Spin()->setFocus();
        QTest::keySequence(QApplication::focusWidget(), QKeySequence("Ctrl+Z"));
        Frame().RunCommand(57643);
        QCOMPARE(Doc().m_nRecordCount, 1);
        QCOMPARE(Doc().GetRecord(0)->m_strTestMass, std::string("1kg"));

        // A recording made now (stored as a finished run stores it).
        Doc().m_workData.CopyFrom(*Doc().GetRecord(0));
        Doc().m_workData.m_strTestMass = "2kg";
        QVERIFY(Doc().AppendRun());
        Show(2);
        QVERIFY(Frame().Action(57643)->isEnabled());
        QTest::keySequence(QApplication::focusWidget(), QKeySequence("Ctrl+Z"));
        QCOMPARE(Doc().m_nRecordCount, 1);
        Show(1);
        QVERIFY(!Frame().Action(57643)->isEnabled());
    }

    // Delete asks first (No keeps the record, and is the default), Ctrl+D
    // as the menu shows it works even from a field, and Undo puts the
    // record back under its number.
    void deleteAsksAndCanBeUndone() {
        MakeRides(Path("three.lif"), {1.0, 1.75, 2.5});
        Start(Path("three.lif"));
        Frame().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Frame()));
        Show(1);
        Frame().RunCommand(57635);
        QCOMPARE(Doc().m_nRecordCount, 3);
        QCOMPARE(m_types, QList<MsgType>{MsgType::YesNo});
        QVERIFY2(m_messages.value(0).contains(QStringLiteral("删除第 1 条记录")),
                 qPrintable(m_messages.value(0)));
        QVERIFY(!Doc().IsModified());

        m_answer = MsgAnswer::Yes;
        Form().Edit(1106)->setFocus();
        QTest::keySequence(Form().Edit(1106), QKeySequence("Ctrl+D"));
        QCOMPARE(Doc().m_nRecordCount, 2);
        QCOMPARE(ShownMass(), std::string("2kg"));
        QVERIFY(Doc().IsModified());

        Frame().UpdateCommandUI();
        QVERIFY(Frame().Action(57643)->isEnabled());
        Frame().RunCommand(57643);
        QCOMPARE(Doc().m_nRecordCount, 3);
        QCOMPARE(Form().GetControlText(1015), std::string("1"));
        QCOMPARE(ShownMass(), std::string("1kg"));
        for (int k = 1; k <= 3; ++k)
            QCOMPARE(Doc().GetRecord(k - 1)->m_strTestMass, std::to_string(k) + "kg");
        // Nothing more to take back: the file's rides stay.
        Show(3);
        QVERIFY(!Frame().Action(57643)->isEnabled());
    }

    // The Edit menu names keys that reach its commands.
    void editMenuShowsWorkingKeys() {
        Start();
        for (int id : {57643, 57635}) {
            QAction* a = Frame().Action(id);
            const QString shown = a->text().section(u'\t', 1);
            QVERIFY2(!shown.isEmpty(), qPrintable(a->text()));
            QVERIFY2(a->shortcuts().contains(QKeySequence(shown)), qPrintable(a->text()));
        }
    }

    // Only a real change asks to be saved; the title names the document.
    void browsingLeavesTheDocumentUnmodified() {
        MakeRides(Path("walk.lif"), {1.0, 1.75, 2.5});
        Start(Path("walk.lif"));
        QVERIFY2(Frame().windowTitle().startsWith(QStringLiteral("walk.lif - ")),
                 qPrintable(Frame().windowTitle()));
        for (int k : {2, 3, 4, 1}) Show(k);
        Frame().RunCommand(32793);  // recalculate
        QVERIFY(!Doc().IsModified());
        Frame().RunCommand(57600);  // New: nothing to ask
        QCOMPARE(m_messages, QStringList());
        QCOMPARE(Frame().windowTitle(), QStringLiteral("RIDO - Quorvin电子"));

        // A change is asked about, under the plain name.
        Doc().SetModifiedFlag(true);
        Frame().RunCommand(57600);
        QCOMPARE(m_messages, QStringList{QStringLiteral("将改动保存到 RIDO？")});
    }

    // The first start makes the sensor files with 1.000 and says once that
    // these are defaults to be entered; the next start says nothing.
    void firstStartTellsOfTheDefaultCoefficients() {
        for (const char* name : {"SensorsZ.TXT", "SensorsX.TXT", "SensorsY.TXT"}) QFile::remove(Path(name));
        Start();
        QTRY_COMPARE(m_messages.size(), 1);
        QVERIFY2(m_messages[0].contains(QStringLiteral("1.000")), qPrintable(m_messages[0]));
        QVERIFY(m_messages[0].contains(QStringLiteral("SensorsZ.TXT")));
        for (const char* name : {"SensorsZ.TXT", "SensorsX.TXT", "SensorsY.TXT"}) {
            QFile file(Path(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("1.000"));
        }
        Frame().RunCommand(57600);
        m_app.reset();
        Start();
        QTest::qWait(50);
        QCOMPARE(m_messages.size(), 1);
    }

    // In English the View menu and the print choices keep the appended
    // standard-view items, as the other appended items.
    void appendedItemsInEveryLanguage() {
        for (const QString& lang : {kLanguageEnglish, kLanguageChinese}) {
            SetCommandLineLanguage(lang);
            Start();
            QMenu* view = Frame().menuBar()->findChild<QMenu*>(QStringLiteral("menuView"));
            QMenu* choices = Frame().menuBar()->findChild<QMenu*>(QStringLiteral("menuPrintChoice"));
            QVERIFY(view && choices);
            QStringList viewItems, choiceItems;
            for (QAction* a : view->actions()) viewItems << a->objectName();
            for (QAction* a : choices->actions()) choiceItems << a->objectName();
            for (const char* name : {"standardView", "compareRuns"})
                QVERIFY2(viewItems.contains(QLatin1String(name)), qPrintable(lang + ": " + name));
            QVERIFY2(choiceItems.contains(QStringLiteral("printStandard")), qPrintable(lang));
            QVERIFY(view->findChild<QMenu*>(QStringLiteral("language")));
            // The table's menus are shown in the language, the language menu in both.
            if (lang == kLanguageEnglish) QCOMPARE(view->title(), QStringLiteral("&View"));
            m_app.reset();
        }
    }
};

QTEST_MAIN(WindowKeepsRunsTest)
#include "WindowKeepsRunsTest.moc"
