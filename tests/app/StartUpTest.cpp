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
