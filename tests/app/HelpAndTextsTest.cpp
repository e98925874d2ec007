// Help and the small texts of the window: F1 opens the user guide, the About
// box names the version, the English parameter captions read in one face,
// and no menu item carries a second word that looks like a key.
#include <QAction>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QtTest>
#include <memory>

#include "app/AboutDlg.h"
#include "app/Language.h"
#include "app/MainFrm.h"
#include "app/MessageBox.h"
#include "app/TarvoApp.h"
#include "app/TarvoForm.h"
#include "app/UserGuide.h"
#include "platform/ControlIds.h"
#include "tests/app/WindowTestDir.h"

using namespace tarvo;
using namespace tarvo::app;

class HelpAndTextsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::WindowTestDir> m_dir;
    std::unique_ptr<CTarvoApp> m_app;
    QStringList m_messages;
    QList<QUrl> m_opened;

    void Start() {
        m_app = std::make_unique<CTarvoApp>();
        QVERIFY(m_app->InitInstance(CommandLine{}));
    }

public slots:
    // Stands in for the desktop's viewer.
    void openUrl(const QUrl& url) { m_opened << url; }

private slots:
    void init() {
        m_dir = std::make_unique<test::WindowTestDir>();
        QVERIFY(m_dir->isValid());
        m_messages.clear();
        m_opened.clear();
        SetMessageBoxHook([this](const QString& text, MsgType) {
            m_messages << text;
            return MsgAnswer::Ok;
        });
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openUrl");
    }

    void cleanup() {
        m_app.reset();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        SetMessageBoxHook({});
        InstallLanguage(qApp, kLanguageChinese);
        qunsetenv("TARVO_USER_GUIDE");
        m_dir.reset();
    }

    // F1, Shift+F1 and the Help menu open the guide itself; a guide that is
    // nowhere is named with the places looked in, not opened.
    void helpOpensTheUserGuide() {
        Start();
        for (int id : {ids::kCmdHelpF1, ids::kCmdHelpShiftF1, ids::kCmdHelp}) {
            m_opened.clear();
            m_app->Frame().RunCommand(id);
            QCOMPARE(m_opened.size(), 1);
            const QFileInfo guide(m_opened.front().toLocalFile());
            QCOMPARE(guide.fileName(), QStringLiteral("README.md"));
            QVERIFY(guide.isFile());
            QFile text(guide.filePath());
            QVERIFY(text.open(QIODevice::ReadOnly));
            QVERIFY(text.readAll().contains("## Using the program"));
        }
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('\n')));

        const QString elsewhere = m_dir->filePath(QStringLiteral("guide.md"));
        qputenv("TARVO_USER_GUIDE", QFile::encodeName(elsewhere));
        QFile own(elsewhere);
        QVERIFY(own.open(QIODevice::WriteOnly));
        own.close();
        m_opened.clear();
        m_app->Frame().RunCommand(ids::kCmdHelpF1);
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(QFileInfo(m_opened.front().toLocalFile()).canonicalFilePath(),
                 QFileInfo(elsewhere).canonicalFilePath());
    }

    void aboutNamesTheVersion() {
        CAboutDlg about;
        QVERIFY(about.VersionLabel());
        const QString text = about.VersionLabel()->text();
        QVERIFY2(QRegularExpression(QStringLiteral("\\d+\\.\\d+\\.\\d+")).match(text).hasMatch(),
                 qPrintable(text));
        // Inside the dialog, clear of the logo and the button.
        const QRect at = about.VersionLabel()->geometry();
        QVERIFY(about.rect().contains(at));
        QVERIFY(!at.intersects(about.Logo()->geometry()) && !at.intersects(about.OkButton()->geometry()));
        QVERIFY(about.VersionLabel()->fontMetrics().boundingRect(at, Qt::TextWordWrap, text).height() <=
                at.height());
    }

    // Some English captions need a smaller face to fit their boxes; the
    // column then takes that face throughout, and every caption still fits.
    void englishCaptionsInOneFace() {
        InstallLanguage(qApp, kLanguageEnglish);
        Start();
        CTarvoForm& form = m_app->Frame().Form();
        const QRect column = form.Control(ids::kGroupParameters)->geometry();
        QSet<int> sizes;
        int captions = 0;
        for (QLabel* l : form.findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!l->pixmap().isNull() || !column.contains(l->geometry())) continue;
            ++captions;
            sizes.insert(l->font().pixelSize());
            QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->width(), qPrintable(l->text()));
        }
        QVERIFY(captions >= 10);
        QCOMPARE(sizes.size(), 1);
    }

    // A menu item's text is one caption: a second word after a gap reads as
    // a key in the column where keys are shown.
    void noKeyLookalikesInMenus() {
        Start();
        QStringList wrong;
        const QList<QMenu*> menus = m_app->Frame().menuBar()->findChildren<QMenu*>();
        QVERIFY(!menus.isEmpty());
        for (QMenu* menu : menus) {
            emit menu->aboutToShow();
            for (QAction* a : menu->actions()) {
                const QString caption = a->text().section(QLatin1Char('\t'), 0, 0);
                if (caption.contains(QStringLiteral("  "))) wrong << caption;
            }
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('|'))));
    }
};

QTEST_MAIN(HelpAndTextsTest)
#include "HelpAndTextsTest.moc"
