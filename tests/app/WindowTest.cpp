// The window offscreen: start-up and captions, the command tables, record
// commands, recent files, the parameter edits, test modes, help, about box
// and the hand-over of a file from a second start.
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QtTest>
#include <memory>
#include <thread>

#include "app/AboutDlg.h"
#include "app/AppStrings.h"
#include "app/FormLayout.h"
#include "app/MainFrm.h"
#include "app/MessageBox.h"
#include "app/RecordSpin.h"
#include "app/TarvoApp.h"
#include "app/TarvoForm.h"
#include "tests/app/WindowTestDir.h"
#include "view/TarvoView.h"

using namespace tarvo;
using namespace tarvo::app;

namespace {

// Returns "<missing>" when the file can't be opened, so a comparison tells a file that was never
// written from one that is there but empty, and the failure output shows which it was.
QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A .lif file with `records` metering records (nothing to compute when shown).
void MakeLif(const QString& path, int records) {
    // Builds the file through the document class alone, without a window. A failing QVERIFY in
    // here leaves only this helper: the test is marked as failed, but the slot that called it goes
    // on with its next line.
    CTarvoDoc doc;
    QVERIFY(doc.OnNewDocument());
    // With records 0 this block is skipped and the document is saved just as OnNewDocument left
    // it, which is enough for tests that only need a file that opens.
    if (records > 0) {
        doc.DeleteRecord(0);
        for (int i = 1; i <= records; ++i) {
            doc.m_workData.m_nTestMode = 5;
            // The mass serves as the record's name tag: record 1 gets "100kg", record 2 "200kg",
            // record 3 "300kg". The delete, undo and spin tests read it back to tell which record
            // is shown, so the pattern must stay tied to the number.
            doc.m_workData.m_strTestMass = std::to_string(i * 100) + "kg";
            doc.AddRecord();
        }
        // The count is set here to the number of records added, before the save, so that a file
        // made with 3 opens with m_nRecordCount 3.
        doc.m_nRecordCount = records;
    }
    QVERIFY(doc.OnSaveDocument(QFile::encodeName(path).toStdString()).ok);
}

}  // namespace

// QtTest calls init before and cleanup after each test slot, so a slot begins with a new folder,
// no messages and the answer No. A slot then creates the application, mostly through Start, drives
// it by command numbers, control numbers or key strokes, and checks the frame, the form, the
// document and the files in the folder. Message boxes and file dialogs are answered by hooks, so
// no test waits for a person.
class WindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::WindowTestDir> m_dir;
    std::unique_ptr<CTarvoApp> m_app;
    // Texts of the message boxes raised since init, in order. An empty list is how a test shows
    // that nothing was asked.
    QStringList m_messages;
    // The reply given to whatever message box comes next. It stays in force until a test changes
    // it, so it must be set before the command that asks.
    MsgAnswer m_answer = MsgAnswer::No;
    // The path the hooked file dialog hands back, whatever arguments the dialog is called with.
    QString m_dialogAnswer;
    int m_guides = 0;  // user guides opened (the desktop's viewer stands aside)

    QString Path(const QString& name) const { return m_dir->filePath(name); }
    // These accessors go through m_app, so they may be used only after the slot has created the
    // application. References taken from them end with it in cleanup.
    CMainFrame& Frame() { return m_app->Frame(); }
    CTarvoForm& Form() { return m_app->Frame().Form(); }

    // For start-ups that must succeed. A slot that expects InitInstance to fail, or that needs the
    // frame before it has run, creates m_app itself.
    void Start(const QString& file = QString()) {
        CommandLine cmd;
        cmd.file = file;
        m_app = std::make_unique<CTarvoApp>();
        QVERIFY(m_app->InitInstance(cmd));
    }

public slots:
    // Called by name through QDesktopServices, so it has to be a slot taking a QUrl. It stands
    // under the public slots because QtTest looks for its test functions among the private ones.
    void openUrl(const QUrl&) { ++m_guides; }

private slots:
    void init() {
        // The folder comes before any application, because start-up already reads the sensor
        // coefficient files from it.
        m_dir = std::make_unique<test::WindowTestDir>();
        QVERIFY(m_dir->isValid());
        m_messages.clear();
        m_answer = MsgAnswer::No;
        m_dialogAnswer.clear();
        // The hook reads m_answer at the moment of the question, not when it is installed, so a
        // test can answer No to one command and Yes to the next. The message type is ignored: a
        // plain notice gets the same reply.
        SetMessageBoxHook([this](const QString& text, MsgType) {
            m_messages << text;
            return m_answer;
        });
        SetFileDialogHook([this](bool, const QString&) { return m_dialogAnswer; });
        m_guides = 0;
        // While this is set, a file URL opened through QDesktopServices goes to openUrl and no
        // viewer starts on the machine running the tests.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openUrl");
    }

    // Runs once, after the last test. The handler refers to this test object, so it is taken off
    // while the object still exists.
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    void cleanup() {
        // The application goes first, so that it is not left running on a folder that has been
        // removed.
        m_app.reset();
        m_dir.reset();
    }

    void captionsAfterStartNewAndOpen() {
        Start();
        QCOMPARE(Frame().windowTitle(), QStringLiteral("RIDO - Quorvin电子"));
        Frame().RunCommand(57600);
        // Nothing was changed: nothing to ask.
        QCOMPARE(m_messages, QStringList());
        QCOMPARE(Frame().windowTitle(), QStringLiteral("RIDO - Quorvin电子"));
        MakeLif(Path("lift one.lif"), 2);
        // Opening is done in the running application, so the title has to change from the new
        // document's name to the file name, here one with a space in it, without its folder.
        QVERIFY(m_app->OpenDocumentFile(Path("lift one.lif")));
        QCOMPARE(Frame().windowTitle(), QStringLiteral("lift one.lif - Quorvin电子"));
        QCOMPARE(m_app->Doc().m_nRecordCount, 2);
    }

    void commandLineFileThatCannotBeOpenedEndsStartUp() {
        CommandLine cmd;
        cmd.file = Path("nowhere.lif");
        // Start can't be used here, as it demands that InitInstance succeeds. The refusal has to
        // come with exactly one message, so the user learns why no window stays.
        m_app = std::make_unique<CTarvoApp>();
        QVERIFY(!m_app->InitInstance(cmd));
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(!m_messages[0].isEmpty());
    }

    void commandLineOptions() {
        // The arguments are passed without a program name in front; the first plain word is taken
        // as the file.
        CommandLine c =
            ParseCommandLine({"a.lif", "--screenshot", "o.png", "--record", "3", "--mode", "fall"});
        QVERIFY(c.error.isEmpty());
        QCOMPARE(c.file, QStringLiteral("a.lif"));
        QCOMPARE(c.screenshot, QStringLiteral("o.png"));
        QCOMPARE(c.record, 3);
        QCOMPARE(c.mode, QStringLiteral("fall"));
        // Three ways to be refused: a value outside the known ones, a second file, and an option
        // whose value is missing. Each must set the error text and not fall back on a default.
        QVERIFY(!ParseCommandLine({"--mode", "jump"}).error.isEmpty());
        QVERIFY(!ParseCommandLine({"a.lif", "b.lif"}).error.isEmpty());
        QVERIFY(!ParseCommandLine({"--record"}).error.isEmpty());

        // The screenshots of the standard view and of the register window.
        c = ParseCommandLine({"--screenshot", "o.png", "--standard", "--curves", "jerk,x"});
        QVERIFY(c.error.isEmpty());
        QVERIFY(c.standard);
        QCOMPARE(c.curves, QStringList({"jerk", "x"}));
        c = ParseCommandLine({"--screenshot", "o.png", "--register", "TV-1", "--tab", "trend", "--figure",
                              "v95", "--activate"});
        QVERIFY(c.error.isEmpty());
        QCOMPARE(c.registerLift, QStringLiteral("TV-1"));
        QCOMPARE(c.registerTab, QStringLiteral("trend"));
        QCOMPARE(c.figure, QStringLiteral("v95"));
        QVERIFY(c.activate);
        // One unknown name spoils a whole list: "jerk,w" is refused although "jerk" alone is good.
        // The failing arguments are printed joined, since the loop would otherwise not show which
        // case broke.
        for (const QStringList& bad : {QStringList{"--curves", "jerk,w"}, QStringList{"--curves"},
                                       QStringList{"--tab", "runs"}, QStringList{"--register"}})
            QVERIFY2(!ParseCommandLine(bad).error.isEmpty(), qPrintable(bad.join(' ')));
    }

    void frameGeometryAndForm() {
        m_app = std::make_unique<CTarvoApp>();
        // This frame is built on an application whose InitInstance has not run, so the position
        // and size checked are those the constructor gives, before start-up or a document can
        // change them.
        CMainFrame frame(*m_app);
        QCOMPARE(frame.pos(), QPoint(1, 1));
        QCOMPARE(frame.size(), QSize(1280, 800));
        // The graph's grid reaches 475 px right and 387 px down from the top
        // of frame 1059 moved down by 8.
        Rect graph = frame.Form().ControlRect(1059);
        QVERIFY(graph.Width() > 475);
        // The grid starts 8 pixels down inside the frame, so those come off first: a height of 396
        // passes (388 > 387), 395 does not.
        QVERIFY(graph.Height() - 8 > 387);
        QCOMPARE(frame.Form().GetControlText(1109), std::string("开始"));
        QVERIFY(frame.Form().Edit(1015)->isReadOnly());
        // Masked, because the alignment also carries a vertical part that doesn't matter here.
        QCOMPARE(frame.Form().Edit(1015)->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    }

    void menuTable() {
        Start();
        struct Item {
            QString popup, text;
            int id;  // 0 separator, -1 nested popup
        };
        // The rows stand in the order of the walk below: a nested popup's own row (-1) comes
        // first, then its items, then the rest of the outer menu. A new menu item needs its row at
        // exactly that place.
        const QList<Item> expected = {
            {"文件(&File)", "新建(&New File)\tCtrl+N", 57600},
            {"文件(&File)", "打开(&Open File)...\tCtrl+O", 57601},
            {"文件(&File)", "保存(&Save File)\tCtrl+S", 57603},
            {"文件(&File)", "另存为(Save &As)...", 57604},
            {"文件(&File)", "", 0},
            {"文件(&File)", "打印(&Print)...\tCtrl+P", 57607},
            {"文件(&File)", "打印预览(Print &View)", 57609},
            {"文件(&File)", "打印设置(Print Set&up)...", 57606},
            {"文件(&File)", "", 0},
            {"文件(&File)", "最近文件(Resent File)", 57616},
            {"文件(&File)", "", 0},
            {"文件(&File)", "退出(E&xit)", 57665},
            {"文件(&File)", "", 0},
            {"文件(&File)", "导入(&Import)...", 0},  // appended: importing another instrument's recording
            {"编辑(&Edit)", "撤消(&Undo)\tCtrl+Z", 57643},
            {"编辑(&Edit)", "", 0},
            {"编辑(&Edit)", "删除(Cu&t)\tCtrl+D", 57635},
            {"查看(&View)", "", 0},
            {"查看(&View)", "工具栏(&Tool Bar)", 59392},
            {"查看(&View)", "状态栏(&Status Bar)", 59393},
            {"查看(&View)", "运行比较(&C)...", 0},   // appended: the comparison window, no classic command id
            {"查看(&View)", "检验档案(&R)...", 0},   // appended: the register window
            {"查看(&View)", "语言 / Language", -1},  // appended: the window's language
            {"语言 / Language", "中文", 0},
            {"语言 / Language", "English", 0},
            {"查看(&View)", "标准评定(&D)", 0},  // appended: the standard view
            {"选择(&Option)", "", 0},
            {"选择(&Option)", "测量模式(&TestType)", -1},
            {"测量模式(&TestType)", "运行测量(&Test)", 32804},
            {"测量模式(&TestType)", "跌落测量(&Fall)", 32808},
            {"测量模式(&TestType)", "计量(&Calculate)", 32805},
            {"选择(&Option)", "打印选择(&Print)", -1},
            {"打印选择(&Print)", "打印当前曲线(Print&Current)", 32781},
            {"打印选择(&Print)", "打印全部曲线(Print&All)", 32782},
            {"打印选择(&Print)", "打印全部数据(PrintAll&Data)", 32792},
            {"打印选择(&Print)", "打印标准报告(Print&Standard)", 0},  // appended: the standard report
            {"串口(&Com)", "COM1", 32795},
            {"串口(&Com)", "COM2", 32796},
            {"串口(&Com)", "COM3", 32803},
            {"串口(&Com)", "COM4", 32797},
            {"串口(&Com)", "COM5", 32798},
            {"串口(&Com)", "COM6", 32799},
            {"串口(&Com)", "COM7", 32800},
            {"串口(&Com)", "COM8", 32801},
            {"串口(&Com)", "COM9", 32802},
            {"帮助(&Help)", "帮助主题(&Help)...", 57667},
            {"帮助(&Help)", "", 0},
            {"帮助(&Help)", "关于(&About)...", 57664},
        };
        QList<Item> actual;
        // A std::function, because the lambda calls itself for nested menus and needs a name it
        // can capture.
        std::function<void(QMenu*)> walk = [&](QMenu* menu) {
            for (QAction* a : menu->actions()) {
                // Separators are recorded under their popup with an empty text. The text is what
                // sets them apart from appended items, which have the number 0 as well.
                if (a->isSeparator()) {
                    actual.append({menu->title(), "", 0});
                } else if (a->menu()) {
                    actual.append({menu->title(), a->text(), -1});
                    walk(a->menu());
                } else if (a->isVisible()) {
                    // The command number is kept in the action's object name. A name that isn't a
                    // number turns into 0, which is why the appended items are listed with 0.
                    // Hidden items are left out of the comparison.
                    actual.append({menu->title(), a->text(), a->objectName().toInt()});
                }
            }
        };
        QStringList popups;
        for (QAction* a : Frame().menuBar()->actions()) {
            popups << a->text();
            walk(a->menu());
        }
        QCOMPARE(popups, (QStringList{"文件(&File)", "编辑(&Edit)", "查看(&View)", "选择(&Option)",
                                      "串口(&Com)", "帮助(&Help)"}));
        // Compared before the loop, so that an index good for one list is good for the other.
        QCOMPARE(actual.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(actual[i].popup, expected[i].popup);
            QCOMPARE(actual[i].text, expected[i].text);
            QCOMPARE(actual[i].id, expected[i].id);
        }
        // With no recent file to offer, the placeholder is shown but disabled;
        // fiveFilesLeaveTheLastFourNewestFirst checks that it is hidden once there are entries.
        QVERIFY(!Frame().Action(57616)->isEnabled());
    }

    void toolbarTable() {
        Start();
        const QList<QPair<int, QString>> expected = {
            {57600, "新建"},
            {57601, "打开"},
            {57603, "保存"},
            {0, ""},
            {57635, "剪切"},
            {57643, "撤消"},
            {0, ""},
            {57607, "打印"},
            {0, ""},
            {32779, "基本参数"},
            {32789, "准备记录"},
            {32790, "开始试验"},
            {0, ""},
            {57664, "关于"},
            {-1, "检验档案"},  // appended: the register window
        };
        const QList<QAction*> actions = Frame().ToolBar()->actions();
        QCOMPARE(actions.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            QAction* a = actions[i];
            // The number picks the check: 0 is a separator and has nothing more to compare, a
            // positive number must equal the action's command number, and -1 marks the appended
            // button, which is known by its object name instead.
            if (expected[i].first == 0) {
                QVERIFY(a->isSeparator());
                continue;
            }
            if (expected[i].first > 0)
                QCOMPARE(a->objectName().toInt(), expected[i].first);
            else
                QCOMPARE(a->objectName(), QStringLiteral("registerWindow"));
            QCOMPARE(a->toolTip(), expected[i].second);
            QVERIFY(!a->icon().isNull());
            QCOMPARE(Frame().ToolBar()->widgetForAction(a)->size(), QSize(53, 28));
        }
        // The prompt of the prepare button goes to the status bar.
        QAction* prepare = Frame().Action(32789);
        QCOMPARE(prepare->statusTip(), QStringLiteral("准备记录新的试验数据"));
        // Does what resting the mouse on the button does: the status tip is sent to the frame,
        // which shows it in its status bar.
        prepare->showStatusText(&Frame());
        QCOMPARE(Frame().statusBar()->currentMessage(), QStringLiteral("准备记录新的试验数据"));
        QCOMPARE(Frame().Action(32779)->statusTip(), QStringLiteral("显示生产单位、产品名称等信息"));
        // Idle pane and the three lock indicators.
        QStringList panes;
        // The labels are gathered without regard to their order, so the checks below say that the
        // texts are present, not where they stand.
        for (QLabel* l : Frame().statusBar()->findChildren<QLabel*>()) panes << l->text();
        QVERIFY(panes.contains(QStringLiteral("如需帮助，请按F1键")));
        QVERIFY(panes.contains(QStringLiteral("大写")) && panes.contains(QStringLiteral("数字")) &&
                panes.contains(QStringLiteral("滚动")));
    }

    void acceleratorsReachTheirHandlers() {
        // Six records make 6 the last record and 7 the empty slot, the two places where the table
        // expects Delete to be disabled or Undo to have nothing to take back.
        MakeLif(Path("six.lif"), 6);
        Start(Path("six.lif"));
        Frame().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Frame()));
        Form().Spin()->setFocus();  // the same keys inside an edit: WindowFaultsTest
        // The rows run on one window and build on each other: a row with record 0 keeps the record
        // of the row before. Ctrl+N has to stay last, since it empties the document the other rows
        // work on.
        const struct {
            QKeySequence keys;
            int record;  // shown before the key; 0 leaves it
            QString handler;
        } cases[] = {
            {QKeySequence("Ctrl+Z"), 6, ""},  // the file's own record: not a recording to take back
            {QKeySequence("Alt+Backspace"), 6, ""},
            {QKeySequence("Ctrl+Z"), 7, ""},                            // disabled on the empty slot
            {QKeySequence("Ctrl+X"), 1, "CTarvoView::OnDeleteRecord"},  // asks; answered No
            {QKeySequence("Shift+Del"), 1, "CTarvoView::OnDeleteRecord"},
            {QKeySequence("Ctrl+D"), 1, "CTarvoView::OnDeleteRecord"},  // as the menu shows it
            {QKeySequence("Ctrl+X"), 6, ""},                            // disabled on the last record
            {QKeySequence("Ctrl+C"), 0, "(none)"},
            {QKeySequence("Ctrl+Ins"), 0, "(none)"},
            {QKeySequence("Ctrl+V"), 0, "(none)"},
            {QKeySequence("Shift+Ins"), 0, "(none)"},
            {QKeySequence("F6"), 0, "(none)"},
            {QKeySequence("Shift+F6"), 0, "(none)"},
            {QKeySequence("F1"), 0, "OpenUserGuide"},
            {QKeySequence("Ctrl+O"), 0, "CTarvoApp::OnFileOpen"},
            {QKeySequence("Ctrl+S"), 0, "CTarvoApp::OnFileSave"},
            {QKeySequence("Ctrl+N"), 0, "CTarvoApp::OnFileNew"},
        };
        for (const auto& c : cases) {
            if (c.record) {
                Form().SetControlText(1015, std::to_string(c.record));
                // Brings the enabled states up to date with the record just shown. A disabled
                // action doesn't answer its shortcut, so the key's effect depends on this.
                Frame().UpdateCommandUI();
            }
            // No save question is left pending for the key.
            m_app->Doc().SetModifiedFlag(false);
            // Cleared before each key, or the name left by the row before could pass for this
            // row's result.
            Frame().ClearLastHandler();
            QTest::keySequence(QApplication::focusWidget(), c.keys);
            QCOMPARE(Frame().LastHandler(), c.handler);
        }
        QCOMPARE(m_app->Doc().m_nRecordCount, 0);  // after New
        // One each for Ctrl+X, Shift+Del and Ctrl+D on record 1. Ctrl+X on record 6 adds none, as
        // the command is disabled there, and the cleared modified flag keeps New from asking.
        QCOMPARE(m_messages.size(), 3);            // three delete questions, answered No
        QCOMPARE(m_guides, 1);                     // F1 opened the user guide
        // Keys that start long work are checked in the table, not fired.
        QCOMPARE(Frame().Action(57607)->shortcuts(), QList<QKeySequence>{QKeySequence("Ctrl+P")});
        // The whole list is compared, so a second key added to one of these commands fails as well
        // as a missing one.
        QCOMPARE(Frame().Action(32789)->shortcuts(), QList<QKeySequence>{QKeySequence("Ctrl+R")});
        QCOMPARE(Frame().Action(32790)->shortcuts(), QList<QKeySequence>{QKeySequence("Ctrl+T")});
    }

    void deleteAndUndoEnabling() {
        MakeLif(Path("three.lif"), 3);
        Start(Path("three.lif"));
        // Shows a record and returns the pair (Delete enabled, Undo enabled).
        auto state = [&](int record) {
            Form().SetControlText(1015, std::to_string(record));
            Frame().UpdateCommandUI();
            return qMakePair(Frame().Action(57635)->isEnabled(), Frame().Action(57643)->isEnabled());
        };
        QCOMPARE(state(2), qMakePair(true, false));
        QCOMPARE(state(3), qMakePair(false, false));  // the file's record: no recording to take back
        QCOMPARE(state(4), qMakePair(false, false));  // the empty slot
        // Delete record 2: the former record 3 is shown under number 2.
        state(2);
        // init left the answer at No, which would keep the record.
        m_answer = MsgAnswer::Yes;
        Frame().RunCommand(57635);
        QCOMPARE(m_app->Doc().m_nRecordCount, 2);
        QCOMPARE(m_app->Doc().m_workData.m_strTestMass, std::string("300kg"));
        // The command has run, but the enabled state is read only after this refresh.
        Frame().UpdateCommandUI();
        QCOMPARE(Frame().Action(57643)->isEnabled(), true);
        // Undo puts it back under its number.
        Frame().RunCommand(57643);
        QCOMPARE(m_app->Doc().m_nRecordCount, 3);
        QCOMPARE(m_app->Doc().m_workData.m_strTestMass, std::string("200kg"));
    }

    void recordSpinWrapsAndChangesRecord() {
        MakeLif(Path("three.lif"), 3);
        Start(Path("three.lif"));
        QCOMPARE(Form().Spin()->Lower(), 1);
        // Three records and the empty slot after them: the spin runs from 1 to 4 and wraps at both
        // ends, so a step back from 1 gives 4 and a step on from 4 gives 1.
        QCOMPARE(Form().Spin()->Upper(), 4);
        Form().Spin()->Step(-1);  // from 1 back to the empty slot 4
        QCOMPARE(Form().GetControlText(1015), std::string("4"));
        QCOMPARE(m_app->Doc().m_nCurRecord, 4);
        Form().Spin()->Step(+1);
        QCOMPARE(m_app->Doc().m_nCurRecord, 1);
        Form().Spin()->Step(+1);
        QCOMPARE(m_app->Doc().m_workData.m_strTestMass, std::string("200kg"));
    }

    void fiveFilesLeaveTheLastFourNewestFirst() {
        Start();
        QStringList paths;
        for (int i = 1; i <= 5; ++i) {
            paths << Path(QString("f%1.lif").arg(i));
            MakeLif(paths.last(), 0);
            QVERIFY(m_app->OpenDocumentFile(paths.last()));
        }
        // f1 to f5 were opened in this order and the list holds four, so it reads f5, f4, f3, f2
        // and f1 has dropped out.
        const QStringList newest = {paths[4], paths[3], paths[2], paths[1]};
        QCOMPARE(m_app->RecentFiles().Files(), newest);
        QSettings settings(kSettingsOrganisation, kSettingsApplication);
        // The stored names count from 1 while the list counts from 0: File1 holds newest[0], which
        // is f5.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(settings.value(QString("Recent File List/File%1").arg(i + 1)).toString(), newest[i]);
        QStringList entries;
        // Picks the recent files out of the menu by their number range and visibility, so the
        // other items and unused places don't count.
        for (QAction* a : Frame().FileMenu()->actions())
            if (a->objectName().toInt() >= kFirstRecentFile &&
                a->objectName().toInt() < kFirstRecentFile + 4 && a->isVisible())
                entries << a->text();
        QCOMPARE(entries.size(), 4);
        QCOMPARE(entries[0], "&1 " + paths[4]);
        QCOMPARE(entries[3], "&4 " + paths[1]);
        QVERIFY(!Frame().Action(57616)->isVisible());
        // A later start reads the list back.
        CRecentFileList again;
        again.Load();
        QCOMPARE(again.Files(), newest);
    }

    void saveQuestionCancelKeepsTheDocument() {
        Start();
        m_app->Doc().SetModifiedFlag(true);  // as a recording leaves it
        m_answer = MsgAnswer::Cancel;
        MakeLif(Path("other.lif"), 1);
        // Cancel stops the opening itself: the call returns false and the document still has no
        // path, so the changed one has not been replaced.
        QVERIFY(!m_app->OpenDocumentFile(Path("other.lif")));
        QCOMPARE(m_app->Doc().GetPathName(), std::string());
        // Yes on a new document asks for a name and saves there.
        m_answer = MsgAnswer::Yes;
        m_dialogAnswer = Path("saved.lif");
        m_app->Doc().SetModifiedFlag(true);
        // New meets a changed document without a name: the question is answered Yes, the dialog
        // hook supplies saved.lif, and the save has to land there.
        Frame().RunCommand(57600);
        QVERIFY(QFile::exists(Path("saved.lif")));
    }

    void editsReachTheWorkingRecordAndSensorFiles() {
        Start();
        CTarvoView& view = m_app->View();
        CTestData& work = m_app->Doc().m_workData;
        // Types as a user does: the old text is removed, then the new one arrives key by key. The
        // edit's handling thus runs on each partial text too, and the checks see what the last key
        // left.
        auto type = [&](int id, const QString& text) {
            QLineEdit* edit = Form().Edit(id);
            edit->setFocus();
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Backspace);
            QTest::keyClicks(edit, text);
        };
        type(1024, "0.995");
        QCOMPARE(ReadFile(Path("SensorsZ.TXT")), QByteArray("0.995"));
        QCOMPARE(view.m_fCoefZ, 0.995f);
        QCOMPARE(work.m_fCoefZ, 0.995f);
        // A bare "1" ends up as 10000 both in the file and in the view, while "abc 1.02" below
        // gives 1.02, written with three decimals.
        type(1026, "1");
        QCOMPARE(ReadFile(Path("SensorsX.TXT")), QByteArray("10000"));
        QCOMPARE(view.m_fCoefX, 10000.0f);
        type(1027, "abc 1.02");
        QCOMPARE(ReadFile(Path("SensorsY.TXT")), QByteArray("1.020"));
        QCOMPARE(work.m_fCoefY, 1.02f);
        // For the date and the mass, the part after the space is what reaches the record: "12:30"
        // here, and "kg" from "1000 kg".
        type(1047, "2024.05.01 12:30");
        QCOMPARE(work.m_strTestDate, std::string("12:30"));
        type(1019, "1000 kg");
        QCOMPARE(work.m_strTestMass, std::string("kg"));
        type(1025, "9.8");
        QCOMPARE(work.m_fGravity, 9.8f);
        QCOMPARE(view.m_fGravity, 9.8f);
        // The program showing a coefficient never runs the rule: 1.0 shown
        // as "1" stays 1.0 and the file keeps its text.
        Form().SetControlText(1026, "1");
        // Typing "1" left 10000 here, so the value is put back to 1.0 by hand. If showing "1" ran
        // the typing rule, the next line would turn it into 10000 again.
        view.m_fCoefX = 1.0f;
        Form().SetControlText(1026, "1");
        QCOMPARE(view.m_fCoefX, 1.0f);
        QCOMPARE(ReadFile(Path("SensorsX.TXT")), QByteArray("10000"));
        // ... but it does run the text rules, as the form always did.
        Form().SetControlText(1021, "to 12");
        QCOMPARE(work.m_strTargetFloor, std::string("12"));
    }

    void startUpShowsTheFilterTextsAndCoefficientsFromFiles() {
        // Written before Start, because the coefficients are read at start-up. The bare name works
        // only while the test folder is the current directory.
        QFile z("SensorsZ.TXT");
        QVERIFY(z.open(QIODevice::WriteOnly));
        z.write("0.987");
        z.close();
        Start();
        QCOMPARE(Form().GetControlText(1085), std::string("10"));
        QCOMPARE(Form().GetControlText(1105), std::string("ISO"));
        QCOMPARE(m_app->Doc().m_workData.m_fCoefZ, 0.987f);
        // Start-up may read an existing file but not rewrite it.
        QCOMPARE(ReadFile(Path("SensorsZ.TXT")), QByteArray("0.987"));
    }

    void testModeCheckMarks() {
        Start();
        // The two arrays go together by index: command 32804 sets mode 1, 32808 mode 2 and 32805
        // mode 5, the mode MakeLif gives its records.
        const int ids[3] = {32804, 32808, 32805};
        const int modes[3] = {1, 2, 5};
        for (int i = 0; i < 3; ++i) {
            Frame().RunCommand(ids[i]);
            QCOMPARE(m_app->View().m_nTestMode, modes[i]);
            // After each command all three marks are checked, so the mark of the mode before must
            // be gone too.
            for (int j = 0; j < 3; ++j) QCOMPARE(Frame().Action(ids[j])->isChecked(), i == j);
        }
        // Fall test captions are laid out in the panel.
        Frame().RunCommand(32808);
        QCOMPARE(Form().GetControlText(1132), std::string("加速时间"));
    }

    void toolbarAndStatusBarToggle() {
        Start();
        QVERIFY(Frame().Action(59392)->isChecked());
        Frame().RunCommand(59392);
        // isHidden tells whether the bar itself was hidden; isVisible would also depend on the
        // window around it being shown.
        QVERIFY(Frame().ToolBar()->isHidden());
        QVERIFY(!Frame().Action(59392)->isChecked());
        Frame().RunCommand(59393);
        QVERIFY(Frame().statusBar()->isHidden());
        QVERIFY(!Frame().Action(59393)->isChecked());
        Frame().RunCommand(59393);
        QVERIFY(Frame().Action(59393)->isChecked());
    }

    void basicParametersChangeNothing() {
        Start();
        m_app->Doc().SetModifiedFlag(false);
        Frame().RunCommand(32779);
        QVERIFY(!m_app->Doc().IsModified());
        QVERIFY(m_messages.isEmpty());
        // No dialog may be left open by the command.
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    void aboutBox() {
        Start();
        bool seen = false;
        // Set up before the command, because the about box is modal and RunCommand returns only
        // when it closes. The timer fires inside the box's own event loop, checks it there, and
        // the click on OK at the end is what lets the test go on.
        QTimer::singleShot(0, this, [&] {
            auto* dlg = qobject_cast<CAboutDlg*>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            seen = true;
            QCOMPARE(dlg->windowTitle(), QStringLiteral("关于"));
            QCOMPARE(dlg->OkButton()->text(), QStringLiteral("确定"));
            QCOMPARE(dlg->Logo()->pixmap().size(), QSize(101, 100));
            QCOMPARE(dlg->Logo()->geometry(), DluToPixels(7, 12, 56, 57));
            dlg->OkButton()->click();
        });
        Frame().RunCommand(57664);
        // Shows that the checks in the timer really ran; without it a command that opened no box
        // could pass.
        QVERIFY(seen);
        QCOMPARE(Frame().windowTitle(), QStringLiteral("RIDO - Quorvin电子"));
    }

    void droppedFileOpens() {
        Start();
        m_app->Doc().SetModifiedFlag(false);
        MakeLif(Path("dropped.lif"), 2);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(Path("dropped.lif"))});
        // The toolkit delivers a drop only to the target its drag entered.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers at once, so the events and the data can live on the stack and the
        // result can be checked on the next line.
        QApplication::sendEvent(&Frame(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&Frame(), &drop);
        QCOMPARE(Frame().windowTitle(), QStringLiteral("dropped.lif - Quorvin电子"));
        QCOMPARE(m_app->Doc().m_nRecordCount, 2);
    }

    void secondStartHandsTheFileOver() {
        Start();
        QVERIFY(m_app->StartInstanceServer());
        MakeLif(Path("handed.lif"), 1);
        m_app->Doc().SetModifiedFlag(false);
        bool taken = false;
        // A thread plays the second start. The hand-over is taken in by this thread's event loop,
        // which runs while the wait below keeps trying, so calling it directly here would leave
        // nobody to receive the file.
        std::thread second([&] { taken = CTarvoApp::HandOverToRunning(Path("handed.lif")); });
        QTRY_VERIFY_WITH_TIMEOUT(
            m_app->Doc().GetPathName() == QFile::encodeName(Path("handed.lif")).toStdString(), 10000);
        // The other thread writes the flag, so it is read only after the join.
        second.join();
        QVERIFY(taken);
        QCOMPARE(Frame().windowTitle(), QStringLiteral("handed.lif - Quorvin电子"));
    }
};

// Written out in place of QTEST_MAIN, because the settings folder has to be in the environment
// before the application object exists. The folder is declared first and so removed last, after
// the tests and the application are gone; all the tests of one run share it.
int main(int argc, char** argv) {
    // Settings of the tests go to a folder of their own.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QApplication app(argc, argv);
    WindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "WindowTest.moc"
