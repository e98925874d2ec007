// The window in English and in Chinese: no Chinese left in the English
// window's menus, toolbar tips, prompts, form and panel captions; no English
// of ours in the Chinese one; the core's texts looked up at the edge; the
// choice of language and where it comes from.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QXmlStreamReader>
#include <QtTest>
#include <functional>
#include <memory>

#include "analysis/standard/StandardAnalysis.h"
#include "app/AppStrings.h"
#include "app/Language.h"
#include "app/MainFrm.h"
#include "app/MessageBox.h"
#include "app/StandardView.h"
#include "app/TarvoApp.h"
#include "app/TarvoForm.h"
#include "app/compare/CompareCharts.h"
#include "app/compare/CompareWindow.h"
#include "platform/Messages.h"
#include "simulation/MotionProfile.h"
#include "tests/app/WindowTestDir.h"
#include "tests/support/CompareFixtures.h"
#include "view/TarvoView.h"

using namespace tarvo;
using namespace tarvo::app;

namespace {

// Gathers the captions a running window shows and tests them against the language it was started
// in. WindowTexts notes each text with its place, and AllModes repeats that after each of three
// commands. The English checks refuse any ideograph; the Chinese check refuses whole texts found
// in the set EnglishTexts builds from the catalogue and the translation file. The language choice
// outlives a single window, so init and cleanup reset its sources around each test, and a test
// must choose the language before it creates the application, as Start does.
bool HasIdeograph(const QString& s) {
    // The qualification is needed: unqualified, the name would find this wrapper first, and it
    // does not take a std::string.
    return tarvo::HasIdeograph(s.toStdString());
}

// Where a text was seen, for the failure message.
struct Seen {
    QString where, text;
};

void CollectMenu(QMenu* menu, QList<Seen>& out) {
    out.append({QStringLiteral("menu"), menu->title()});
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible()) continue;
        if (a->menu()) {
            // The recursive call records the submenu's title itself, so the action that opens it
            // is not added a second time.
            CollectMenu(a->menu(), out);
            continue;
        }
        out.append({QStringLiteral("menu item"), a->text()});
        out.append({QStringLiteral("prompt of ") + a->text(), a->statusTip()});
    }
}

// Every text the window shows, the user's own data (the edits) aside.
QList<Seen> WindowTexts(CMainFrame& frame) {
    QList<Seen> out;
    out.append({QStringLiteral("window title"), frame.windowTitle()});
    for (QAction* a : frame.menuBar()->actions())
        if (a->menu()) CollectMenu(a->menu(), out);
    for (QToolBar* bar : frame.findChildren<QToolBar*>())
        for (QAction* a : bar->actions()) {
            // Unlike the menus, hidden toolbar actions are kept, so their tips are checked as
            // well.
            if (a->isSeparator()) continue;
            out.append({QStringLiteral("toolbar tip"), a->toolTip()});
            out.append({QStringLiteral("toolbar prompt"), a->statusTip()});
        }
    for (QLabel* l : frame.statusBar()->findChildren<QLabel*>())
        out.append({QStringLiteral("status bar"), l->text()});
    // Only labels, group boxes and push buttons yield a text. An edit matches none of the three
    // casts, which is what keeps the user's data out.
    for (QWidget* w : frame.Form().findChildren<QWidget*>()) {
        const QString where = QStringLiteral("form control ") + w->objectName();
        if (auto* l = qobject_cast<QLabel*>(w)) out.append({where, l->text()});
        if (auto* g = qobject_cast<QGroupBox*>(w)) out.append({where, g->title()});
        if (auto* b = qobject_cast<QPushButton*>(w)) out.append({where, b->text()});
    }
    return out;
}

// The English texts of the window's translation and of the core's catalogue,
// each line of a text on its own.
QSet<QString> EnglishTexts() {
    QSet<QString> out;
    // The cast relies on the Msg values running from 0 without gaps up to MessageCount().
    // Splitting at both \r and \n leaves an empty piece inside each \r\n, which the trimmed() test
    // drops; the other pieces keep their spaces.
    for (std::size_t i = 0; i < MessageCount(); ++i)
        for (const QString& part : QString::fromUtf8(CatalogueText(static_cast<Msg>(i), Language::English))
                                       .split(QRegularExpression("[\\r\\n]")))
            if (!part.trimmed().isEmpty()) out.insert(part);
    QFile f(QStringLiteral(TARVO_SOURCE_DIR "/translations/tarvo_en.ts"));
    // Without the translation file the set holds the catalogue's texts alone.
    if (!f.open(QIODevice::ReadOnly)) return out;
    QXmlStreamReader xml(&f);
    QString source;
    while (!xml.atEnd()) {
        // False here only means that the current element has closed, so the walk goes on to the
        // next one. A parse error makes atEnd() true and ends the loop.
        if (!xml.readNextStartElement()) continue;
        // Held until the translation element that follows it in the same message.
        if (xml.name() == QLatin1String("source")) source = xml.readElementText();
        if (xml.name() == QLatin1String("translation")) {
            const QString t = xml.readElementText();
            // A text that is the same in both languages may rightly appear in the Chinese window,
            // so it must not enter the set.
            if (t == source) continue;
            for (const QString& part : t.split('\n')) out.insert(part);
        }
    }
    return out;
}

}  // namespace

class LanguageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::WindowTestDir> m_dir;
    std::unique_ptr<CTarvoApp> m_app;
    QStringList m_messages;

    void Start(const QString& lang) {
        // The choice has to be in place before the application is built and initialised, since the
        // window takes its language from it.
        SetCommandLineLanguage(lang);
        m_app = std::make_unique<CTarvoApp>();
        QVERIFY(m_app->InitInstance(CommandLine{}));
    }
    CMainFrame& Frame() { return m_app->Frame(); }

    // The window's texts in each measuring mode (the panel's captions change).
    QList<Seen> AllModes() {
        // A caption that stays the same in all modes is listed three times, so callers' totals
        // count sightings and not distinct texts.
        QList<Seen> all;
        for (int mode : {32804, 32808, 32805}) {
            // The command runs first because the texts are read from the live widgets in whatever
            // mode they are in.
            Frame().RunCommand(mode);
            all += WindowTexts(Frame());
        }
        return all;
    }

private slots:
    void init() {
        m_dir = std::make_unique<test::WindowTestDir>();
        QVERIFY(m_dir->isValid());
        // A value from the developer's own shell would otherwise outrank the stored setting and
        // the default.
        qunsetenv("TARVO_LANG");
        m_messages.clear();
        // The hook stands in for the message box: it notes the text and answers No at once, so no
        // test waits for a click.
        SetMessageBoxHook([this](const QString& text, MsgType) {
            m_messages << text;
            return MsgAnswer::No;
        });
    }

    void cleanup() {
        // The window goes first, while its language and its directory are still there.
        m_app.reset();
        SetCommandLineLanguage(QString());
        // The legend test installs a language straight on the application object, which lives on
        // into the next test.
        InstallLanguage(qApp, kLanguageChinese);
        qunsetenv("TARVO_LANG");
        // Drops the language a test stored; left behind, it would replace the default that other
        // tests expect.
        QSettings(kSettingsOrganisation, kSettingsApplication).clear();
        m_dir.reset();
    }

    void englishWindowHasNoChinese() {
        Start(kLanguageEnglish);
        QCOMPARE(CurrentLanguage(), kLanguageEnglish);
        int checked = 0;
        for (const Seen& s : AllModes()) {
            // The language menu names both languages in their own scripts.
            if (s.text == QStringLiteral("语言 / Language") || s.text == QStringLiteral("中文")) continue;
            QVERIFY2(!HasIdeograph(s.text), qPrintable(s.where + ": " + s.text));
            ++checked;
        }
        // A floor on the number of texts, since a collection that came back nearly empty would
        // pass the loop without proving anything.
        QVERIFY(checked > 150);
        QCOMPARE(Frame().menuBar()->actions().first()->text(), QStringLiteral("&File"));
        QCOMPARE(Frame().Action(57600)->text(), QStringLiteral("&New\tCtrl+N"));
        // The tip is the caption without its mnemonic mark and shortcut: "&New\tCtrl+N" becomes
        // "New".
        QCOMPARE(Frame().Action(57600)->toolTip(), QStringLiteral("New"));
        // The core sets the button's caption; the form shows it in English.
        QCOMPARE(qobject_cast<QPushButton*>(Frame().Form().Control(1109))->text(), QStringLiteral("Start"));
        // A core message through the form's message box.
        m_app->View().OnHelp();
        // The trailing spaces belong to the message and are compared too.
        QCOMPARE(m_messages, QStringList{QStringLiteral("Please see the user manual       ")});
    }

    void chineseShowsNoEnglishOfOurs() {
        Start(kLanguageChinese);
        const QSet<QString> english = EnglishTexts();
        QVERIFY(english.size() > 150);
        for (const Seen& s : AllModes()) {
            // Whole texts are compared, not parts of them, because a Chinese caption may carry
            // English words, as "新建(&New File)" does.
            QVERIFY2(!english.contains(s.text), qPrintable(s.where + ": " + s.text));
            // Everything from the tab on is cut off, so an untranslated caption is found even when
            // a shortcut follows it.
            QVERIFY2(!english.contains(s.text.section('\t', 0, 0)), qPrintable(s.where + ": " + s.text));
        }
        QCOMPARE(Frame().Action(57600)->text(), QStringLiteral("新建(&New File)\tCtrl+N"));
        m_app->View().OnHelp();
        QCOMPARE(m_messages, QStringList{QStringLiteral("请查看用户使用手册       ")});
    }

    // The comparison's legends name each run's direction and test mode, texts
    // of the core: English with the window, Chinese as written without.
    void compareLegendsInTheWindowLanguage() {
        // One run in each direction, so that both direction words have to turn up in the legends.
        const auto up = test::RideRecord(6.0, +1, 1.5, 1);
        const auto down = test::RideRecord(6.0, -1, 2.5, 2);
        QVERIFY(test::SaveRecords("runs.lif", {up.get(), down.get()}));
        for (const QString& lang : {kLanguageEnglish, kLanguageChinese}) {
            InstallLanguage(qApp, lang);
            // Built anew after each change of language, so its texts are made in the language
            // under test.
            CompareWindow w(nullptr, QString());
            QVERIFY(w.AddRuns({{"runs.lif", {1, 2}}}));
            QCOMPARE(w.Legend()->count(), 2);
            const QString list = w.Legend()->item(0)->text() + '\n' + w.Legend()->item(1)->text();
            const auto* label = w.Charts().findChild<QLabel*>(QStringLiteral("legend"));
            QVERIFY(label);
            // With the list and the chart label joined, a forbidden word is caught in either,
            // while a wanted word counts if one of them shows it.
            const QString shown = list + '\n' + label->text();
            // Lets one comparison serve both rounds: the English words must be present when this
            // is true and absent when it is false, and the Chinese words the other way round.
            const bool english = lang == kLanguageEnglish;
            for (const char* word : {"Up", "Down", "Ride test"})
                QVERIFY2(shown.contains(QLatin1String(word)) == english, qPrintable(shown));
            for (const char* word : {"上行", "下行", "运行测量"})
                QVERIFY2(shown.contains(QString::fromUtf8(word)) != english, qPrintable(shown));
            if (english) QVERIFY2(!HasIdeograph(shown), qPrintable(shown));
        }
    }

    // The standard view's reasons (a record too short for the method, no
    // rated speed entered): Chinese in the Chinese window, and in the English
    // one the analysis' own words, as the command line gives them.
    void standardReasonsInTheUsersLanguage() {
        const QString path = m_dir->filePath(QStringLiteral("short.lif"));
        auto record = std::make_unique<CTestData>();
        record->SetDefaults();
        sim::StoreTrace(*record, sim::MakeRest({0.8}), 1);
        QVERIFY(test::SaveRecords(QFile::encodeName(path).toStdString(), {record.get()}));
        // Taken straight from the analysis, so the English window can be held to exactly these
        // words.
        const std::string reason = standard::AnalyseStandard(*record).reason;
        // Also guards the checks below: an empty reason would be contained in any summary.
        QVERIFY(QString::fromStdString(reason).startsWith(QStringLiteral("record too short")));

        for (const QString& lang : {kLanguageChinese, kLanguageEnglish}) {
            SetCommandLineLanguage(lang);
            m_app = std::make_unique<CTarvoApp>();
            CommandLine cmd;
            cmd.file = path;
            QVERIFY(m_app->InitInstance(cmd));
            auto* view = Frame().findChild<StandardView*>();
            QVERIFY(view);
            view->show();
            view->Refresh(true);
            QTableWidget* table = view->Table();
            QVERIFY(table->rowCount() > 5);
            QStringList shown{view->Summary()->text()};
            QString valueTip;
            for (int r = 0; r < table->rowCount(); ++r)
                for (int c = 0; c < table->columnCount(); ++c) {
                    const QTableWidgetItem* item = table->item(r, c);
                    // A cell that was never given an item comes back as null.
                    if (!item) continue;
                    shown << item->text() << item->toolTip();
                    // Keeps the first tip that is not empty in the second column, going down the
                    // rows.
                    if (c == 1 && valueTip.isEmpty()) valueTip = item->toolTip();
                }
            const QString english = QString::fromStdString(reason);
            if (lang == kLanguageChinese) {
                for (const QString& text : shown) {
                    // Run over each text collected, so a reason left in English in a single cell
                    // or tip is enough to fail.
                    QVERIFY2(!text.contains(QStringLiteral("too short")), qPrintable(text));
                    QVERIFY2(!text.contains(QStringLiteral("rated speed not entered")), qPrintable(text));
                }
                // The tip names the cell's text, then the reason.
                QVERIFY2(valueTip.endsWith(QStringLiteral("两端各需 0.50 s 静止)")), qPrintable(valueTip));
                // The line break separates the cell's text from the reason, so the reason must
                // start the tip's second line.
                QVERIFY2(valueTip.contains(QStringLiteral("\n记录太短")), qPrintable(valueTip));
                QVERIFY(view->Summary()->text().contains(QStringLiteral("记录太短")));
            } else {
                QVERIFY2(valueTip.endsWith(QStringLiteral("\n") + english), qPrintable(valueTip));
                QVERIFY(view->Summary()->text().contains(english));
                for (const QString& text : shown) QVERIFY2(!HasIdeograph(text), qPrintable(text));
            }
            // Ends this round's application before the next is made; the assignment above would
            // build the new one while the old still lived.
            m_app.reset();
        }
    }

    void whereTheChoiceComesFrom() {
        QCOMPARE(NormalizeLanguage("en_GB.UTF-8"), kLanguageEnglish);
        QCOMPARE(NormalizeLanguage("zh_CN"), kLanguageChinese);
        // An empty result stands for a language the window does not have.
        QCOMPARE(NormalizeLanguage("fr"), QString());
        QCOMPARE(ChosenLanguage(), kLanguageChinese);  // the default
        // From here each new source names the opposite language to the one it must outrank, which
        // stays set; the answer can only flip if the new source wins.
        StoreLanguage(kLanguageEnglish);
        QCOMPARE(ChosenLanguage(), kLanguageEnglish);  // the settings
        qputenv("TARVO_LANG", "zh");
        QCOMPARE(ChosenLanguage(), kLanguageChinese);  // the environment before the settings
        SetCommandLineLanguage(QStringLiteral("en"));
        QCOMPARE(ChosenLanguage(), kLanguageEnglish);  // the command line before both
        QCOMPARE(ParseCommandLine({"--lang", "en"}).lang, QStringLiteral("en"));
        // A language that is not offered, or a missing value as on the next line, is reported as
        // an error and not passed over.
        QVERIFY(!ParseCommandLine({"--lang", "fr"}).error.isEmpty());
        QVERIFY(!ParseCommandLine({"--lang"}).error.isEmpty());
    }

    // The View menu's choice is stored for the next start and says so; the
    // running window keeps its language.
    void menuStoresTheChoiceForTheNextStart() {
        // An empty choice leaves the command line out of it, so the settings decide, or the
        // default while nothing is stored.
        Start(QString());
        QAction* english = Frame().findChild<QAction*>(QStringLiteral("language-en"));
        QAction* chinese = Frame().findChild<QAction*>(QStringLiteral("language-zh"));
        QVERIFY(english && chinese);
        QVERIFY(chinese->isChecked());
        english->trigger();
        QCOMPARE(StoredLanguage(), kLanguageEnglish);
        QCOMPARE(m_messages.size(), 1);
        // The notice must carry English words although the window is still Chinese.
        QVERIFY(m_messages[0].contains(QStringLiteral("next time")));
        QCOMPARE(Frame().Action(57600)->text(), QStringLiteral("新建(&New File)\tCtrl+N"));
        // The first application must be gone before the second starts, as it would be after a real
        // restart; Start alone would let them overlap.
        m_app.reset();
        Start(QString());
        QCOMPARE(CurrentLanguage(), kLanguageEnglish);
        QCOMPARE(Frame().Action(57600)->text(), QStringLiteral("&New\tCtrl+N"));
        QVERIFY(Frame().findChild<QAction*>(QStringLiteral("language-en"))->isChecked());
    }
};

// The macro creates the application object before any test slot runs; cleanup and the legend test
// need it for qApp.
QTEST_MAIN(LanguageTest)
#include "LanguageTest.moc"
