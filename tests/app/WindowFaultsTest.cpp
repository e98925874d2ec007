// The window as a user meets it, offscreen: the speed legend against the
// speed scale on every way a record is shown, the focus at start-up, the
// toolkit's dialogs in Chinese, the row captions on their rows, the graph's
// right border, menus and boxes.
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <cmath>
#include <memory>

#include "app/AppStrings.h"
#include "app/MainFrm.h"
#include "app/MessageBox.h"
#include "app/Printing.h"
#include "app/Screenshot.h"
#include "app/TarvoApp.h"
#include "app/TarvoForm.h"
#include "platform/HeadlessForm.h"
#include "simulation/SyntheticRecord.h"
#include "tests/app/WindowTestDir.h"
#include "view/TarvoView.h"

using namespace tarvo;
using namespace tarvo::app;

namespace {

// One simulated run of a document: a ride at a rated speed or a fall of a
// given free-fall time.
struct Run {
    int mode;
    double value;  // ride: m/s; fall: seconds of free fall
};

// A document of analysed runs, as a finished recording run stores them.
void MakeDocument(const QString& path, const QList<Run>& runs) {
    // Both hold sample arrays far too large for the stack.
    auto pDoc = std::make_unique<CTarvoDoc>();
    CTarvoDoc& doc = *pDoc;
    doc.m_workData.SetDefaults();
    doc.m_recordList.clear();
    doc.m_nRecordCount = 0;
    HeadlessForm form;
    auto pView = std::make_unique<CTarvoView>(doc, form);
    CTarvoView& view = *pView;
    view.BuildKernels();
    for (const Run& run : runs) {
        sim::MotionTrace trace;
        if (run.mode == 1) {
            sim::RideScenario ride;
            ride.speed = run.value;
            ride.distance = run.value * run.value / ride.acceleration + 4 * run.value;
            ride.restBefore = 1.5;
            ride.restAfter = 5.0;
            trace = sim::MakeRide(ride);
        } else {
            sim::FallScenario fall;
            fall.fallSeconds = run.value;
            trace = sim::MakeFall(fall);
        }
        view.SetScaleFactors(run.mode, 1.0f, 1.0f, 1.0f, 9.81f, 4096, 4096, 4096);
        sim::StoreTrace(doc.m_workData, trace, run.mode);
        view.AnalyseRecordAsRun();
        QVERIFY(doc.AddRecord());
        ++doc.m_nRecordCount;
    }
    doc.ClearWorkSamples();
    QVERIFY(doc.OnSaveDocument(QFile::encodeName(path).toStdString()).ok);
}

const char* LegendOfScale(int scale) {
    switch (scale) {
        case 20:
            return "V:2.0m/s";
        case 10:
            return "V:4.0m/s";
        case 5:
            return "V:8.0m/s";
        default:
            return "V:1.0m/s";
    }
}

// Pixels of a column or row of an image in the curves' pens.
int CurvePixels(const QImage& image, const QRect& area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            const bool red = qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
            const bool blue = qBlue(p) > 200 && qRed(p) < 60 && qGreen(p) < 60;
            if (red || blue) ++n;
        }
    return n;
}

}  // namespace

class WindowFaultsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::WindowTestDir> m_dir;
    std::unique_ptr<CTarvoApp> m_app;
    QStringList m_messages;
    QList<int> m_types;

    QString Path(const QString& name) const { return m_dir->filePath(name); }
    CMainFrame& Frame() { return m_app->Frame(); }
    CTarvoForm& Form() { return m_app->Frame().Form(); }
    CTarvoView& View() { return m_app->View(); }

    void Start(const QString& file = QString()) {
        CommandLine cmd;
        cmd.file = file;
        cmd.noInstance = true;
        m_app = std::make_unique<CTarvoApp>();
        QVERIFY(m_app->InitInstance(cmd));
        m_app->Doc().SetModifiedFlag(false);
    }

    QString Legend() { return QString::fromStdString(Form().GetControlText(1125)); }

private slots:
    void init() {
        m_dir = std::make_unique<test::WindowTestDir>();
        QVERIFY(m_dir->isValid());
        m_messages.clear();
        m_types.clear();
        SetMessageBoxHook([this](const QString& text, MsgType type) {
            m_messages << text;
            m_types << static_cast<int>(type);
            return MsgAnswer::No;
        });
        SetFileDialogHook([](bool, const QString&) { return QString(); });
    }

    void cleanup() {
        m_app.reset();
        SetMessageBoxHook({});
        m_dir.reset();
    }

    // Every way a record reaches the screen leaves the legend naming the
    // scale its speed curve is drawn with: 40, 20 or 10 px per m/s.
    void speedLegendFollowsTheSpeedScaleOnEveryPath() {
        const struct {
            Run run;
            int scale;
        } records[] = {
            {{1, 1.75}, 40}, {{1, 3.0}, 20}, {{1, 5.5}, 10}, {{2, 0.1}, 40}, {{2, 0.3}, 20}, {{2, 0.6}, 10},
        };
        QList<Run> runs;
        for (const auto& r : records) runs << r.run;
        MakeDocument(Path("speeds.lif"), runs);
        Start(Path("speeds.lif"));
        auto check = [&](int scale, const char* what, int k) {
            QVERIFY2(View().m_nSpeedScale == scale, qPrintable(QStringLiteral("record %1 after %2: scale %3")
                                                                   .arg(k)
                                                                   .arg(what)
                                                                   .arg(View().m_nSpeedScale)));
            QVERIFY2(Legend() == LegendOfScale(scale),
                     qPrintable(QStringLiteral("record %1 after %2: %3").arg(k).arg(what, Legend())));
        };
        for (int k = 1; k <= static_cast<int>(std::size(records)); ++k) {
            const int scale = records[k - 1].scale;
            const int mode = records[k - 1].run.mode;
            const int modeCommand = mode == 1 ? 32804 : 32808;
            Form().SetControlText(1015, std::to_string(k));
            check(scale, "record change", k);
            Form().repaint();
            check(scale, "repaint", k);
            Frame().RunCommand(modeCommand);
            Form().repaint();
            check(scale, "mode change", k);

            CommandLine shot;
            shot.screenshot = Path(QStringLiteral("shot%1.png").arg(k));
            shot.record = k;
            shot.mode = mode == 1 ? QStringLiteral("ride") : QStringLiteral("fall");
            QVERIFY(TakeScreenshot(*m_app, shot));
            check(scale, "screenshot", k);
        }

        // Open: the first record of a document with a 2.71 m/s fall.
        MakeDocument(Path("fall.lif"), {{2, 0.3}});
        QVERIFY(m_app->OpenDocumentFile(Path("fall.lif")));
        QVERIFY(std::fabs(m_app->Doc().GetRecord(0)->m_fMaxSpeed - 2.71f) < 0.05f);
        Form().repaint();
        check(20, "open", 1);
        // New: no record shown; the legend names the scale the next live
        // speed curve is drawn with.
        m_app->Doc().SetModifiedFlag(false);
        Frame().RunCommand(57600);
        Form().repaint();
        QCOMPARE(Legend(), QString(LegendOfScale(View().m_nSpeedScale)));
    }

    // As a dialog does, the form's first edit has the keyboard focus once the
    // window is shown, so a key typed at once is addressed to the form.
    void firstEditHasTheFocusAtStartUp() {
        Start();
        Frame().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Frame()));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Form().Edit(1019)));
    }

    // The toolkit's dialogs, buttons and messages are Chinese; the print
    // error is the program's own box with its title.
    void standardDialogsSpeakChinese() {
        Start();
        QFileDialog dialog(&Frame());
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        QVERIFY(buttons);
        QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
        QCOMPARE(buttons->button(QDialogButtonBox::Save)->text(), QStringLiteral("保存(&S)"));
        // The messages of the file and print dialogs.
        const char* notWritable = "File %1 is not writable.\nPlease choose a different file name.";
        QVERIFY(QCoreApplication::translate("QPrintDialog", notWritable) != QLatin1String(notWritable));
        const char* replace = "%1 already exists.\nDo you want to replace it?";
        QVERIFY(QCoreApplication::translate("QFileDialog", replace) != QLatin1String(replace));
        QMessageBox box(QMessageBox::NoIcon, QString(), QString(), QMessageBox::Ok);
        QCOMPARE(box.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));

        ReportPrintError(&Frame(), QStringLiteral("没有安装打印机。"));
        QCOMPARE(m_messages, QStringList{QStringLiteral("没有安装打印机。")});
        QCOMPARE(m_types, QList<int>{static_cast<int>(MsgType::FileError)});
    }

    // Each row caption stands on its row: its letters' middle within two
    // pixels of the row's grid line, which is drawn where the curves of that
    // row have their zero.
    void rowCaptionsStandOnTheirRows() {
        Start();
        const QImage shot = Form().grab().toImage();
        const Rect g = View().m_rcGraph;
        const Rgb gridPen = RGB(160, 130, 140);
        const struct {
            int id;
            int row;
        } captions[] = {{1180, 107}, {1174, 187}, {1175, 267}, {1176, 347}};
        for (const auto& c : captions) {
            const int rowY = g.top + c.row;
            const QRgb grid = shot.pixel(g.left + 100, rowY);
            QVERIFY2(std::abs(qRed(grid) - gridPen.r) < 6 && std::abs(qGreen(grid) - gridPen.g) < 6 &&
                         std::abs(qBlue(grid) - gridPen.b) < 6,
                     qPrintable(QStringLiteral("no grid line at %1").arg(rowY)));
            const QRect box = Form().Control(c.id)->geometry();
            int top = -1, bottom = -1;
            for (int y = box.top(); y <= box.bottom(); ++y)
                for (int x = box.left(); x <= box.right(); ++x)
                    if (qGray(shot.pixel(x, y)) < 100) {
                        if (top < 0) top = y;
                        bottom = y;
                    }
            QVERIFY2(top >= 0, qPrintable(QStringLiteral("no text in caption %1").arg(c.id)));
            const double middle = (top + bottom) / 2.0;
            QVERIFY2(std::fabs(middle - rowY) <= 2.0,
                     qPrintable(QStringLiteral("caption %1: letters %2..%3, row at %4")
                                    .arg(c.id)
                                    .arg(top)
                                    .arg(bottom)
                                    .arg(rowY)));
        }
    }

    // A curve that reached the right edge at 3.0 s or 2.0 s per column ends
    // on the graph's right border; the next record, New and repaints clear
    // that column with the rest of the graph.
    void rightBorderIsClearedWithTheGraph() {
        MakeDocument(Path("long.lif"), {{1, 1.75}});
        Start(Path("long.lif"));
        const Rect g = View().m_rcGraph;
        const QRect border(g.right, g.top, 1, g.Height());
        auto click = [&] {
            QTest::mouseClick(&Form(), Qt::LeftButton, Qt::NoModifier, QPoint(g.left + 100, g.top + 100));
            Form().repaint();
        };
        Form().SetControlText(1015, "1");
        click();  // 3.0 s per column
        QCOMPARE(QString::fromStdString(View().m_strTimeScale), QStringLiteral("3.0s"));
        click();  // 2.0 s per column
        Form().repaint();
        QVERIFY(CurvePixels(Form().grab().toImage(), border) > 0);

        Form().SetControlText(1015, "2");  // the empty slot
        Form().repaint();
        QCOMPARE(CurvePixels(Form().grab().toImage(), border), 0);

        Form().SetControlText(1015, "1");  // shown in its own layout: 5.0 s per column again
        QCOMPARE(QString::fromStdString(View().m_strTimeScale), QStringLiteral("5.0s"));
        for (int i = 0; i < 4; ++i) click();  // 3.0, 2.0, 1.0, then 20.0 s: the curves end inside
        Form().repaint();
        QCOMPARE(CurvePixels(Form().grab().toImage(), border), 0);
    }

    // The View and Option menus start with their separator line; menu items
    // show no toolbar pictures; unchecked items carry no (empty) check box;
    // the boxes carry the icon their kind calls for.
    void menusAndMessageBoxes() {
        Start();
        for (QAction* top : Frame().menuBar()->actions()) {
            QMenu* menu = top->menu();
            const QList<QAction*> items = menu->actions();
            if (top->text() == QStringLiteral("查看(&View)") ||
                top->text() == QStringLiteral("选择(&Option)")) {
                QVERIFY(items.first()->isSeparator());
                // A line is drawn inside the separator's band, below the frame.
                const QImage shown = menu->grab().toImage();
                const QRect band = menu->actionGeometry(items.first());
                QSet<QRgb> colours;
                for (int y = band.top() + 1; y <= band.bottom(); ++y)
                    colours.insert(shown.pixel(band.center().x(), y));
                QVERIFY2(colours.size() >= 2, qPrintable(top->text()));
            }
            for (QAction* a : items)
                QVERIFY2(a->icon().isNull() || !a->isIconVisibleInMenu(), qPrintable(a->text()));
        }
        Frame().UpdateCommandUI();
        for (int id : {32804, 32808, 32805, 32795, 32796, 59392, 59393}) {
            QAction* a = Frame().Action(id);
            QVERIFY2(a->isCheckable() == a->isChecked(), qPrintable(a->text()));
        }
        QVERIFY(Frame().Action(32804)->isChecked());     // the ride test
        QVERIFY(Frame().Action(59392)->isChecked());     // the toolbar
        QVERIFY(!Frame().Action(32808)->isCheckable());  // the fall test: no box

        // Which kind the program asks for: its own messages plain, file
        // failures as the platform reported them.
        m_app->View().OnHelp();
        QVERIFY(!m_app->OpenDocumentFile(Path("missing.lif")));
        QCOMPARE(m_types, (QList<int>{static_cast<int>(MsgType::Ok), static_cast<int>(MsgType::FileError)}));

        // The boxes themselves.
        SetMessageBoxHook({});
        const struct {
            MsgType type;
            QMessageBox::Icon icon;
        } kinds[] = {{MsgType::Ok, QMessageBox::NoIcon},
                     {MsgType::FileError, QMessageBox::Warning},
                     {MsgType::YesNoCancel, QMessageBox::Question}};
        for (const auto& k : kinds) {
            QMessageBox::Icon seen = QMessageBox::Critical;
            QString title;
            QTimer::singleShot(0, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box) return;
                seen = box->icon();
                title = box->windowTitle();
                box->reject();
                if (box->isVisible()) box->button(QMessageBox::Ok)->click();
            });
            ShowMessageBox(&Frame(), QStringLiteral("文字"), k.type);
            QCOMPARE(seen, k.icon);
            QCOMPARE(title, kWindowTitle);
        }
    }
};

QTEST_MAIN(WindowFaultsTest)
#include "WindowFaultsTest.moc"
