// Start-up from the desktop entry: the program works in a writable folder of
// the user's own, made when missing, wherever the launcher started it.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "app/TarvoApp.h"

using namespace tarvo::app;

class StartUpTest : public QObject {
    Q_OBJECT

private slots:
    void desktopStartEntersTheUserFolder() {
        QTemporaryDir data;
        QVERIFY(data.isValid());
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
        QDir::setCurrent(QStringLiteral("/"));
        QString error;
        QVERIFY(EnterUserFolder(&error));
        QCOMPARE(QDir::currentPath(), QDir(data.path()).filePath(QStringLiteral("Quorvin电子")));
        // The sensor files can be made there.
        QFile probe(QStringLiteral("SensorsZ.TXT"));
        QVERIFY(probe.open(QIODevice::WriteOnly));
        QDir::setCurrent(QDir::tempPath());
    }

    // The desktop entry starts the program in its own folder with the file,
    // and .lif files carry the document type.
    void desktopEntryAndFileType() {
        QFile entry(QStringLiteral(TARVO_SOURCE_DIR "/packaging/tarvo.desktop"));
        QVERIFY(entry.open(QIODevice::ReadOnly));
        const QString desktop = QString::fromUtf8(entry.readAll());
        QVERIFY(desktop.contains(QStringLiteral("\nExec=tarvo --desktop %f\n")));
        QVERIFY(desktop.contains(QStringLiteral("MimeType=application/x-rido-document;")));
        QFile mime(QStringLiteral(TARVO_SOURCE_DIR "/packaging/tarvo-lif.xml"));
        QVERIFY(mime.open(QIODevice::ReadOnly));
        const QString xml = QString::fromUtf8(mime.readAll());
        QVERIFY(xml.contains(QStringLiteral("<mime-type type=\"application/x-rido-document\">")));
        QVERIFY(xml.contains(QStringLiteral("<comment>RIDO Document</comment>")));
        QVERIFY(xml.contains(QStringLiteral("<glob pattern=\"*.lif\"/>")));
    }

    void unusableFolderIsReported() {
        QTemporaryDir data;
        QFile blocker(data.filePath(QStringLiteral("file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // A plain file where the data folder should be: nothing can be made under it.
        qputenv("XDG_DATA_HOME", blocker.fileName().toUtf8());
        const QString before = QDir::currentPath();
        QString error;
        QVERIFY(!EnterUserFolder(&error));
        QVERIFY(error.contains(blocker.fileName()));
        QCOMPARE(QDir::currentPath(), before);
    }
};

QTEST_GUILESS_MAIN(StartUpTest)
#include "StartUpTest.moc"
