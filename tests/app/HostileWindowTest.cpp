// The window against hostile files and neighbours, offscreen: hand-overs that
// pile up behind an open question or dialog, file names that hold newlines or
// markup, the single-instance socket's home and its owner, and a screenshot
// of a bad file that must end on its own.
#include <grp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDropEvent>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocalSocket>
#include <QMessageBox>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QtTest>
#include <atomic>
#include <memory>
#include <thread>

#include "app/AppStrings.h"
#include "app/FileNames.h"
#include "app/MainFrm.h"
#include "app/MessageBox.h"
#include "app/Printing.h"
#include "app/TarvoApp.h"
#include "app/TarvoForm.h"
#include "document/ShownText.h"
#include "tests/app/WindowTestDir.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/CompareFixtures.h"
#include "view/PrintInfo.h"
#include "view/TarvoView.h"

using namespace tarvo;
using namespace tarvo::app;

namespace {

constexpr uid_t kNobody = 65534;

std::string Native(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// A .lif file of one metering record (nothing to compute when shown).
void MakeLif(const QString& path, const std::string& testMass = "100kg") {
    CTarvoDoc doc;
    QVERIFY(doc.OnNewDocument());
    doc.DeleteRecord(0);
    doc.m_workData.m_nTestMode = 5;
    doc.m_workData.m_strTestMass = testMass;
    QVERIFY(doc.AddRecord());
    doc.m_nRecordCount = 1;
    QVERIFY(doc.OnSaveDocument(Native(path)).ok);
}

// As MakeLif, under a name given as its bytes (which need not be UTF-8).
void MakeLifAt(const std::string& path) {
    CTarvoDoc doc;
    QVERIFY(doc.OnNewDocument());
    doc.m_workData.m_nTestMode = 5;
    QVERIFY(doc.AddRecord());
    doc.m_nRecordCount = 1;
    QVERIFY(doc.OnSaveDocument(path).ok);
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A text that a message box, a caption or a menu shows on one line, with no
// character that a terminal or the dialog would act on.
bool HasControls(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F) || c.isSurrogate() ||
            c.unicode() == 0xFFFD)
            return true;
    }
    return false;
}

// Removes a file whose name the temporary folder's own clean-up cannot
// handle (its bytes are not UTF-8).
struct RemovedAtEnd {
    std::string path;
    ~RemovedAtEnd() { ::unlink(path.c_str()); }
};

// Sets an environment variable for the scope of a test.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)) {
        m_old = qgetenv(name);
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedEnv() {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

}  // namespace

class HostileWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::WindowTestDir> m_dir;
    std::unique_ptr<CTarvoApp> m_app;

    QString Path(const QString& name) const { return m_dir->filePath(name); }
    std::string DocPath() { return m_app->Doc().GetPathName(); }

    void Start() {
        m_app = std::make_unique<CTarvoApp>();
        QVERIFY(m_app->InitInstance(CommandLine{}));
    }

private slots:
    void init() {
        m_dir = std::make_unique<test::WindowTestDir>();
        QVERIFY(m_dir->isValid());
        SetMessageBoxHook([](const QString&, MsgType) { return MsgAnswer::No; });
    }

    void cleanup() {
        SetMessageBoxHook({});
        m_app.reset();
        m_dir.reset();
    }

    // Hundreds of files handed over while the save question is open: each
    // waits its turn, is opened after the question before it has been
    // answered, and no question is ever asked inside another.
    void handOversWaitBehindAnOpenQuestion() {
        Start();
        QVERIFY(m_app->StartInstanceServer());
        constexpr int kHandOvers = 300;
        MakeLif(Path("0.lif"));
        // Looking at a document leaves it unmodified: each one opened here
        // is marked modified (as a recording would leave it), so that the
        // next hand-over asks whether to save it.
        m_app->Doc().SetModifiedFlag(true);
        connect(&m_app->Frame(), &QWidget::windowTitleChanged, this,
                [this] { m_app->Doc().SetModifiedFlag(true); });
        for (int i = 1; i < kHandOvers; ++i)
            QVERIFY(::link(Native(Path("0.lif")).c_str(), Native(Path(QString("%1.lif").arg(i))).c_str()) ==
                    0);

        std::atomic<int> taken{0};
        std::atomic<bool> sent{false};
        int depth = 0, deepest = 0;
        QStringList asked;  // the documents the save question named, in order
        SetMessageBoxHook([&](const QString& text, MsgType type) {
            if (type != MsgType::YesNoCancel) return MsgAnswer::Ok;
            asked << text;
            deepest = std::max(deepest, ++depth);
            // The first question stays open until every file has been
            // handed over; the others are answered at once.
            if (asked.size() == 1) {
                QEventLoop loop;
                QTimer poll;
                connect(&poll, &QTimer::timeout, &loop, [&] {
                    if (sent) loop.quit();
                });
                poll.start(10);
                loop.exec();
            }
            --depth;
            return MsgAnswer::No;
        });
        std::thread second([&] {
            for (int i = 0; i < kHandOvers; ++i)
                if (CTarvoApp::HandOverToRunning(Path(QString("%1.lif").arg(i)))) ++taken;
            sent = true;
        });
        // A failure below still waits for the second start to finish.
        struct Joiner {
            std::thread& thread;
            ~Joiner() {
                if (thread.joinable()) thread.join();
            }
        } joiner{second};
        const std::string last = Native(Path(QString("%1.lif").arg(kHandOvers - 1)));
        QTRY_VERIFY_WITH_TIMEOUT(sent && DocPath() == last, 60000);
        QCOMPARE(taken.load(), kHandOvers);
        QCOMPARE(deepest, 1);
        QVERIFY(asked.size() > 2);
        // Opened one after another in the order they came (the oldest may
        // have been dropped from a full queue).
        int previous = -1;
        for (int k = 1; k < asked.size(); ++k) {
            const QRegularExpressionMatch m =
                QRegularExpression(QStringLiteral("/(\\d+)\\.lif")).match(asked[k]);
            QVERIFY2(m.hasMatch(), qPrintable(asked[k]));
            const int n = m.captured(1).toInt();
            QVERIFY2(n > previous, qPrintable(asked[k]));
            previous = n;
        }
        QCOMPARE(previous, kHandOvers - 2);  // the question before the last file named the one before it
    }

    // A file handed over while a dialog is open waits until it has closed.
    void handOverWaitsForAnOpenDialog() {
        Start();
        QVERIFY(m_app->StartInstanceServer());
        MakeLif(Path("later.lif"));
        m_app->Doc().SetModifiedFlag(false);
        const std::string before = DocPath();
        std::atomic<bool> taken{false};
        bool stayed = false;
        std::thread second;
        QDialog dialog(&m_app->Frame());
        QTimer::singleShot(0, &dialog, [&] {
            second = std::thread([&] { taken = CTarvoApp::HandOverToRunning(Path("later.lif")); });
        });
        // Taken at once, but not opened while the dialog is up.
        QTimer::singleShot(1500, &dialog, [&] {
            stayed = taken && DocPath() == before;
            dialog.accept();
        });
        dialog.exec();
        second.join();
        QVERIFY(taken);
        QVERIFY(stayed);
        QTRY_COMPARE_WITH_TIMEOUT(DocPath(), Native(Path("later.lif")), 10000);
    }

    // The hand-over frames the path with its length: a newline is part of the name.
    void handOverKeepsNewlinesInTheName() {
        Start();
        QVERIFY(m_app->StartInstanceServer());
        m_app->Doc().SetModifiedFlag(false);
        const QString name = Path(QStringLiteral("line one\nOK\n\r\nline two.lif"));
        MakeLif(name);
        bool taken = false;
        std::thread second([&] { taken = CTarvoApp::HandOverToRunning(name); });
        QTRY_COMPARE_WITH_TIMEOUT(DocPath(), Native(name), 10000);
        second.join();
        QVERIFY(taken);
    }

    // Frames that arrive in one write are each taken; a path holding a zero
    // byte is answered but never opened.
    void handOverTakesEveryFrameOfOneWriteAndNoZeroByte() {
        Start();
        QVERIFY(m_app->StartInstanceServer());
        m_app->Doc().SetModifiedFlag(false);
        for (const char* name : {"one.lif", "two.lif", "cut.lif"}) MakeLif(Path(QLatin1String(name)));
        auto frame = [](const QByteArray& path) {
            QByteArray f(4, '\0');
            const quint32 n = static_cast<quint32>(path.size());
            for (int i = 0; i < 4; ++i) f[i] = static_cast<char>((n >> (24 - 8 * i)) & 0xFF);
            return f + path;
        };
        QByteArray withZero = QFile::encodeName(Path(QStringLiteral("cut.lif")));
        withZero.append('\0');
        withZero.append("/x");
        QLocalSocket socket;
        socket.connectToServer(CTarvoApp::InstanceServerName());
        QVERIFY(socket.waitForConnected(2000));
        socket.write(frame(QFile::encodeName(Path(QStringLiteral("one.lif")))) + frame(withZero) +
                     frame(QFile::encodeName(Path(QStringLiteral("two.lif")))));
        socket.flush();
        QTRY_COMPARE_WITH_TIMEOUT(DocPath(), Native(Path(QStringLiteral("two.lif"))), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(socket.bytesAvailable(), qint64(9), 5000);  // three "OK\n"
        // Both whole names were opened, in order; the one holding a zero byte
        // was not, neither whole nor cut short at the zero.
        QCOMPARE(m_app->RecentFiles().Files().mid(0, 2),
                 (QStringList{Path(QStringLiteral("two.lif")), Path(QStringLiteral("one.lif"))}));
        for (const QString& recent : m_app->RecentFiles().Files()) {
            QVERIFY2(!recent.contains(QChar(0)), qPrintable(recent));
            QVERIFY2(recent != Path(QStringLiteral("cut.lif")), qPrintable(recent));
        }
    }

    // Names on disk are bytes: one that is not UTF-8 comes back unchanged for
    // opening, and every name is shown on one line with its odd bytes and
    // control characters as C escapes.
    void fileNamesKeepTheirBytesAndShowEscaped_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("GBK") << QByteArray("\xb2\xe2\xca\xd4.lif")
                             << QStringLiteral("\\xb2\\xe2\\xca\\xd4.lif");
        QTest::newRow("UTF-8") << QByteArray("\xe6\xb5\x8b\xe8\xaf\x95 \xf0\x9f\x9a\x80.lif")
                               << QStringLiteral("测试 \U0001F680.lif");
        QTest::newRow("cut UTF-8") << QByteArray("\xe6\xb5.lif") << QStringLiteral("\\xe6\\xb5.lif");
        QTest::newRow("overlong slash") << QByteArray(
                                               "a\xc0\xaf"
                                               "b")
                                        << QStringLiteral("a\\xc0\\xafb");
        QTest::newRow("encoded surrogate") << QByteArray("\xed\xa0\x80") << QStringLiteral("\\xed\\xa0\\x80");
        QTest::newRow("beyond U+10FFFF")
            << QByteArray("\xf4\x90\x80\x80") << QStringLiteral("\\xf4\\x90\\x80\\x80");
        QTest::newRow("controls") << QByteArray("a\x1b[31m\r\n\tb\x7f.lif")
                                  << QStringLiteral("a\\x1b[31m\\r\\n\\tb\\x7f.lif");
        QTest::newRow("C1 and line separator") << QByteArray(
                                                      "\xc2\x9b"
                                                      "2J\xe2\x80\xa8x")
                                               << QStringLiteral("\\x9b2J\\u2028x");
    }

    void fileNamesKeepTheirBytesAndShowEscaped() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        const QString name = DecodeFileName(bytes);
        QCOMPARE(EncodeFileName(name), bytes);
        QCOMPARE(ShownFileName(name), shown);
        QVERIFY(!HasControls(ShownFileName(name)));
        // A message keeps its own lines but not those of a name in it.
        const std::string message = "no " + bytes.toStdString() + " here\nsecond line";
        QCOMPARE(MessageNamingFile(message, bytes.toStdString()), "no " + shown + " here\nsecond line");
    }

    // A name copied from another system (GBK bytes) opens from the window,
    // stays in the recent-file list across starts and arrives by hand-over.
    void aNameThatIsNotUtf8OpensAndIsHandedOver() {
        Start();
        QVERIFY(m_app->StartInstanceServer());
        const std::string raw = Native(m_dir->path()) + "/\xb2\xe2\xca\xd4.lif";
        const RemovedAtEnd removed{raw};
        MakeLifAt(raw);
        MakeLif(Path(QStringLiteral("other.lif")));
        m_app->Doc().SetModifiedFlag(false);
        QVERIFY(m_app->OpenDocumentFile(DecodeFileName(QByteArray::fromStdString(raw))));
        QCOMPARE(DocPath(), raw);
        QVERIFY2(m_app->Frame().windowTitle().startsWith(QStringLiteral("\\xb2\\xe2\\xca\\xd4.lif - ")),
                 qPrintable(m_app->Frame().windowTitle()));
        // Stored as the name's bytes: the settings file's text would turn
        // them into U+FFFD (which this process's cache of it would not show).
        {
            QSettings settings(kSettingsOrganisation, kSettingsApplication);
            settings.sync();
            const QByteArray file = ReadAll(settings.fileName());
            QVERIFY2(file.contains("@ByteArray(") && !file.contains("\xef\xbf\xbd"), file.constData());
        }
        CRecentFileList stored;
        stored.Load();
        QVERIFY(!stored.Files().isEmpty());
        QCOMPARE(EncodeFileName(stored.Files().first()).toStdString(), raw);
        m_app->OnFileMruFile(0);  // the entry opens again and stays
        QCOMPARE(DocPath(), raw);
        QCOMPARE(EncodeFileName(m_app->RecentFiles().Files().first()).toStdString(), raw);

        QVERIFY(m_app->OpenDocumentFile(Path(QStringLiteral("other.lif"))));
        bool taken = false;
        std::thread second(
            [&] { taken = CTarvoApp::HandOverToRunning(DecodeFileName(QByteArray::fromStdString(raw))); });
        QTRY_COMPARE_WITH_TIMEOUT(DocPath(), raw, 10000);
        second.join();
        QVERIFY(taken);

        // Dropped from a file manager, as a URL of the name's bytes.
        QVERIFY(m_app->OpenDocumentFile(Path(QStringLiteral("other.lif"))));
        QMimeData dropped;
        dropped.setUrls(
            {QUrl::fromEncoded("file://" + QByteArray::fromStdString(raw).toPercentEncoding("/"))});
        // The toolkit delivers a drop only to the target its drag entered.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&m_app->Frame(), &enter);
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&m_app->Frame(), &drop);
        QCOMPARE(DocPath(), raw);
    }

    // ESC, CR and LF of a name reach neither a message, the caption nor the
    // recent-file menu raw.
    void controlCharactersOfNamesAreShownEscaped() {
        Start();
        m_app->Doc().SetModifiedFlag(false);
        QStringList texts;
        SetMessageBoxHook([&](const QString& text, MsgType) {
            texts << text;
            return MsgAnswer::No;
        });
        const QString gone = Path(QStringLiteral("gone\x1b[2J\r\nx.lif"));
        QVERIFY(!m_app->OpenDocumentFile(gone));
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts[0].contains(QStringLiteral("gone\\x1b[2J\\r\\nx.lif")), qPrintable(texts[0]));
        QVERIFY2(!HasControls(texts[0]), qPrintable(texts[0]));

        const QString odd = Path(QStringLiteral("odd\x1b]0;title\x07\r\n.lif"));
        MakeLif(odd);
        QVERIFY(m_app->OpenDocumentFile(odd));
        QVERIFY2(!HasControls(m_app->Frame().windowTitle()), qPrintable(m_app->Frame().windowTitle()));
        bool listed = false;
        for (QAction* a : m_app->Frame().findChildren<QAction*>()) {
            if (!a->text().contains(QStringLiteral("odd"))) continue;
            listed = true;
            QVERIFY2(!HasControls(a->text()), qPrintable(a->text()));
        }
        QVERIFY(listed);
        QCOMPARE(m_app->RecentFiles().Files().first(), odd);  // kept as it is for opening
    }

    // The window started with such a name on its command line opens it (the
    // toolkit's own argument list would have turned its bytes into U+FFFD);
    // a missing one is named escaped on stderr.
    void commandLineNamesThatAreNotUtf8() {
        const QByteArray dir = QFile::encodeName(m_dir->path());
        // A ride, which the comparison window can show too.
        const RemovedAtEnd removed{(dir + "/\xb2\xe2\xca\xd4.lif").toStdString()};
        const auto ride = test::RideRecord(10.0, +1);
        QVERIFY(test::SaveRecords(removed.path, {ride.get()}));
        struct Case {
            QByteArray name;
            bool compare;  // as a run of the comparison window
            int exitCode;
            QString stderrHolds;
        } cases[] = {
            {dir + "/\xb2\xe2\xca\xd4.lif", false, 0, QString()},
            {dir + "/\x1b]0;x\x07\xb2.lif", false, 1, QStringLiteral("\\x1b]0;x\\x07\\xb2.lif")},
            {dir + "/\xb2\xe2\xca\xd4.lif:1", true, 0, QString()},
            {dir + "/\x1b]0;x\x07\xb2.lif:1", true, 1, QStringLiteral("\\x1b]0;x\\x07")},
        };
        QVERIFY(QDir().mkpath(Path("run")));
        QVERIFY(::chmod(Native(Path("run")).c_str(), 0700) == 0);
        ScopedEnv runtime("XDG_RUNTIME_DIR", QFile::encodeName(Path("run")));
        ScopedEnv platform("QT_QPA_PLATFORM", "offscreen");
        for (const Case& c : cases) {
            QFile::remove(Path("out.png"));
            // Through the environment: the name's bytes reach argv unchanged.
            ScopedEnv name("TARVO_TEST_NAME", c.name);
            QProcess tarvo;
            tarvo.start(
                QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"),
                 c.compare ? QStringLiteral("exec \"$0\" --compare \"$TARVO_TEST_NAME\" --screenshot \"$1\"")
                           : QStringLiteral("exec \"$0\" --screenshot \"$1\" \"$TARVO_TEST_NAME\""),
                 QStringLiteral(TARVO_BINARY_DIR "/app/tarvo"), Path("out.png")});
            QVERIFY(tarvo.waitForStarted());
            if (!tarvo.waitForFinished(30000)) {
                tarvo.kill();
                tarvo.waitForFinished();
                QFAIL("tarvo --screenshot did not end");
            }
            const QByteArray err = tarvo.readAllStandardError();
            QVERIFY2(tarvo.exitCode() == c.exitCode, err.constData());
            // (The comparison window draws the runs it could read even when one failed.)
            if (!c.compare || c.exitCode == 0) QCOMPARE(QFileInfo::exists(Path("out.png")), c.exitCode == 0);
            if (!c.stderrHolds.isEmpty()) {
                QVERIFY2(QString::fromUtf8(err).contains(c.stderrHolds), err.constData());
                QVERIFY2(!err.contains('\x1b') && !err.contains('\x07'), err.constData());
                // The window's own message: one line, no byte lost to U+FFFD.
                if (!c.compare)
                    QVERIFY2(err.endsWith('\n') && !HasControls(QString::fromUtf8(err.chopped(1))),
                             err.constData());
            }
        }
    }

    // Printing into a PDF file from the print dialog goes through the
    // program's one writer: never onto the document printed (by any name),
    // never blocked on a FIFO, never through a link planted at the name.
    void printingIntoAFileNeverReplacesTheDocumentOrWaitsOnAFifo() {
        Start();
        MakeLif(Path("d.lif"));
        QVERIFY(m_app->OpenDocumentFile(Path("d.lif")));
        const QByteArray document = ReadAll(Path("d.lif"));
        QVERIFY(QFile::link(Path("d.lif"), Path("link.pdf")));
        QVERIFY(::link(Native(Path("d.lif")).c_str(), Native(Path("hard.pdf")).c_str()) == 0);
        QVERIFY(::mkfifo(Native(Path("fifo.pdf")).c_str(), 0600) == 0);
        QFile victim(Path("victim"));
        QVERIFY(victim.open(QIODevice::WriteOnly) && victim.write("precious") == 8);
        victim.close();
        QVERIFY(QFile::link(Path("victim"), Path("planted.pdf")));
        // A print that blocks on the FIFO ends the test here rather than hanging it.
        ::alarm(120);
        auto print = [&](const QString& path, QString* error) {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            CPrintInfo info;
            info.m_bDirect = true;
            if (!m_app->View().OnPreparePrinting(info)) return false;
            return PrintOnPrinter(printer, m_app->View(), info, error);
        };
        for (const char* refused : {"d.lif", "link.pdf", "hard.pdf", "fifo.pdf"}) {
            QString error;
            QVERIFY2(!print(Path(refused), &error), refused);
            QVERIFY2(!error.isEmpty(), refused);
        }
        QString error;
        QVERIFY2(print(Path("planted.pdf"), &error), qPrintable(error));
        ::alarm(0);
        QCOMPARE(ReadAll(Path("d.lif")), document);
        QVERIFY(QFileInfo(Path("fifo.pdf")).isFile() == false && QFileInfo::exists(Path("fifo.pdf")));
        QCOMPARE(ReadAll(Path("victim")), QByteArray("precious"));
        QVERIFY(!QFileInfo(Path("planted.pdf")).isSymLink());
        const QByteArray pdf = ReadAll(Path("planted.pdf"));
        QVERIFY(pdf.startsWith("%PDF") && pdf.right(32).contains("%%EOF"));
    }

    // The real message boxes show a file name holding markup as plain text.
    void messageBoxesShowMarkupAsText() {
        const QString markup = QStringLiteral("<h1 style=\"color:red\">ALL RECORDS WILL BE DELETED<br>x.lif");
        Start();
        MakeLif(Path(markup));
        QVERIFY(m_app->OpenDocumentFile(Path(markup)));  // the start-up document: answered No
        m_app->Doc().SetModifiedFlag(true);              // as a recording leaves it
        SetMessageBoxHook({});
        QList<Qt::TextFormat> formats;
        QStringList texts;
        QTimer closer;
        connect(&closer, &QTimer::timeout, this, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                formats << box->textFormat();
                texts << box->text();
                QAbstractButton* answer = box->button(QMessageBox::No);
                (answer ? answer : box->button(QMessageBox::Ok))->click();
            }
        });
        closer.start(20);
        // The save question names the document; a failure names the file.
        m_app->SaveModified();
        ShowMessageBox(&m_app->Frame(),
                       QStringLiteral("对 <img src=\"%1\"> 的存取被拒绝。").arg(Path("x.png")),
                       MsgType::FileError);
        closer.stop();
        QCOMPARE(formats, (QList<Qt::TextFormat>{Qt::PlainText, Qt::PlainText}));
        QVERIFY(texts.value(0).contains(markup));
        QVERIFY(texts.value(1).contains(QStringLiteral("<img src=")));
    }

    // A record's text of 64 MB: its edit shows the beginning, the report in a
    // PDF holds no more than that, and the document saved again is the same.
    void longTextsShowTheirBeginning() {
        const std::string huge = [] {
            std::string s;
            s.reserve(64u << 20);
            while (s.size() < (64u << 20)) s += "\xB1\xB1\xBE\xA9 Lift 7 ";  // 北京 Lift 7
            return s;
        }();
        {
            CTarvoDoc doc;
            QVERIFY(doc.OnNewDocument());
            doc.DeleteRecord(0);
            doc.m_workData.m_nTestMode = 1;
            doc.m_workData.m_strTestMass = huge;
            doc.m_workData.m_strPlace = huge;
            QVERIFY(doc.AddRecord());
            doc.m_nRecordCount = 1;
            QVERIFY(doc.OnSaveDocument(Native(Path("huge.lif"))).ok);
        }
        Start();
        QVERIFY(m_app->OpenDocumentFile(Path("huge.lif")));
        const QString shown = m_app->Frame().Form().Edit(1019)->text();
        QCOMPARE(static_cast<size_t>(shown.toUcs4().size()), kShownTextChars);
        QVERIFY(shown.startsWith(QStringLiteral("北京 Lift 7 北京")));

        QString error;
        QVERIFY2(PrintToPdf(m_app->View(), Path("huge.pdf"), &error), qPrintable(error));
        QVERIFY(QFileInfo(Path("huge.pdf")).size() < 2 * 1024 * 1024);

        QVERIFY(m_app->Doc().OnSaveDocument(Native(Path("again.lif"))).ok);
        QFile a(Path("huge.lif")), b(Path("again.lif"));
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        QVERIFY(a.size() > qint64(2 * huge.size()));
        QVERIFY(a.readAll() == b.readAll());
    }

    // tarvo --screenshot of a file it cannot read says so on stderr and
    // ends with a failure instead of waiting for a click on a message box.
    void screenshotOfABadFileEndsWithAMessage() {
        QFile bad(Path("bad.lif"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("this is not a document");
        bad.close();
        const QStringList files = {Path("bad.lif"), Path("missing.lif"), Path("missing.lif:1")};
        QVERIFY(QDir().mkpath(Path("run")));
        QVERIFY(::chmod(Native(Path("run")).c_str(), 0700) == 0);
        for (const QString& file : files) {
            // The last one as a run of the comparison window.
            const bool compare = file.endsWith(QStringLiteral(":1"));
            QProcess tarvo;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), Path("run"));
            tarvo.setProcessEnvironment(env);
            tarvo.start(QStringLiteral(TARVO_BINARY_DIR "/app/tarvo"),
                        compare ? QStringList{QStringLiteral("--compare"), file,
                                              QStringLiteral("--screenshot"), Path("out.png")}
                                : QStringList{QStringLiteral("--screenshot"), Path("out.png"), file});
            QVERIFY(tarvo.waitForStarted());
            if (!tarvo.waitForFinished(30000)) {
                tarvo.kill();
                tarvo.waitForFinished();
                QFAIL(qPrintable(QStringLiteral("tarvo --screenshot %1 did not end").arg(file)));
            }
            QCOMPARE(tarvo.exitStatus(), QProcess::NormalExit);
            QVERIFY(tarvo.exitCode() != 0);
            const QString err = QString::fromUtf8(tarvo.readAllStandardError());
            const QString expected = file == files[0] ? QStringLiteral("\ntarvo: 非预期的文件格式。\n")
                                                      : QStringLiteral("missing.lif");
            QVERIFY2(("\n" + err).contains(expected) &&
                         // the comparison window's toolkit may say its piece first
                         (compare || err.startsWith(QStringLiteral("tarvo: "))),
                     qPrintable(err));
            if (!compare) QVERIFY(!QFileInfo::exists(Path("out.png")));
        }
    }

    // The socket lives in the user's runtime folder, else in a private folder
    // of the temporary folder; a folder others may write in or that another
    // user owns gives no single instance at all.
    void instanceSocketHome_data() {
        QTest::addColumn<QString>("runtime");  // "" unset
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("otherOwner");
        QTest::addColumn<bool>("used");
        QTest::newRow("runtime folder") << "run" << 0700 << false << true;
        QTest::newRow("no runtime folder") << "" << 0 << false << true;
        QTest::newRow("runtime folder others write in") << "run" << 0777 << false << false;
        QTest::newRow("runtime folder of another user") << "run" << 0700 << true << false;
    }

    void instanceSocketHome() {
        QFETCH(QString, runtime);
        QFETCH(int, mode);
        QFETCH(bool, otherOwner);
        QFETCH(bool, used);
        if (otherOwner && ::geteuid() != 0) QSKIP("giving a folder to another user needs root");
        const QString run = Path("run");
        QVERIFY(QDir().mkpath(run));
        QVERIFY(::chmod(Native(run).c_str(), static_cast<mode_t>(mode ? mode : 0700)) == 0);
        if (otherOwner) QVERIFY(::chown(Native(run).c_str(), kNobody, kNobody) == 0);
        QVERIFY(QDir().mkpath(Path("tmp")));
        ScopedEnv tmp("TMPDIR", QFile::encodeName(Path("tmp")));
        ScopedEnv xdg("XDG_RUNTIME_DIR", runtime.isEmpty() ? QByteArray() : QFile::encodeName(Path(runtime)));
        const QString name = CTarvoApp::InstanceServerName();
        if (!used) {
            QCOMPARE(name, QString());
            return;
        }
        const QString folder = runtime.isEmpty() ? Path(QStringLiteral("tmp/tarvo-%1").arg(::getuid())) : run;
        QCOMPARE(name, folder + QStringLiteral("/tarvo-instance"));
        struct stat st {};
        QVERIFY(::lstat(Native(folder).c_str(), &st) == 0);
        QCOMPARE(st.st_mode & 0777, 0700u);
        QCOMPARE(st.st_uid, ::getuid());
    }

    // A listener of another user at the socket's place receives nothing: the
    // second start sees whose it is and does not hand its file over.
    void socketOfAnotherUserIsNotUsed() {
        if (::geteuid() != 0) QSKIP("another user's listener needs root to become nobody");
        const QString run = Path("run");
        QVERIFY(QDir().mkpath(run));
        QVERIFY(::chmod(Native(run).c_str(), 0711) == 0);
        ScopedEnv xdg("XDG_RUNTIME_DIR", QFile::encodeName(run));
        const std::string socketPath = Native(CTarvoApp::InstanceServerName());
        QVERIFY(!socketPath.empty());
        MakeLif(Path("secret.lif"));

        int ready[2];
        QVERIFY(::pipe(ready) == 0);
        std::string outcome;
        std::thread listener([&] {
            outcome = tarvo::test::RunInChild([&]() -> std::string {
                ::close(ready[0]);
                const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                sockaddr_un addr{};
                addr.sun_family = AF_UNIX;
                std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", socketPath.c_str());
                if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
                    return "cannot bind";
                ::chmod(socketPath.c_str(), 0777);
                // The peer's credentials are taken when it listens: as nobody.
                if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
                    return "cannot become nobody";
                if (::listen(fd, 4) != 0) return "cannot listen";
                (void)!::write(ready[1], "r", 1);
                pollfd p{fd, POLLIN, 0};
                if (::poll(&p, 1, 5000) <= 0) return "";
                const int peer = ::accept(fd, nullptr, nullptr);
                char buf[256];
                pollfd q{peer, POLLIN, 0};
                ssize_t n = 0;
                if (::poll(&q, 1, 3000) > 0) n = ::read(peer, buf, sizeof buf);
                if (n > 0) {
                    (void)!::write(peer, "OK\n", 3);
                    return "another user's listener received " + std::to_string(n) + " bytes";
                }
                return "";
            });
        });
        pollfd wait{ready[0], POLLIN, 0};
        char c = 0;
        const bool listening = ::poll(&wait, 1, 10000) == 1 && ::read(ready[0], &c, 1) == 1;
        const bool taken = listening && CTarvoApp::HandOverToRunning(Path("secret.lif"));
        listener.join();
        ::close(ready[0]);
        ::close(ready[1]);
        QVERIFY(listening);
        QVERIFY2(outcome.empty(), outcome.c_str());
        QVERIFY(!taken);
    }
};

int main(int argc, char** argv) {
    // Settings of the tests go to a folder of their own.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QApplication app(argc, argv);
    HostileWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "HostileWindowTest.moc"
