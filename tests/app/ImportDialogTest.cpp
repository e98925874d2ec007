// The import dialog offscreen: a phone recording with hand movements at both
// ends, the ride between them chosen by dragging across the preview, and the
// record appended to the window's document and shown; the menu item; a bad
// file refused with its reason.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>

#include "analysis/import/SourceNote.h"
#include "app/MainFrm.h"
#include "app/TarvoApp.h"
#include "app/import/ImportDialog.h"
#include "document/TarvoDoc.h"
#include "simulation/MotionProfile.h"
#include "tests/app/WindowTestDir.h"

using namespace tarvo;
using namespace tarvo::app;

// Builds one synthetic recording for the whole run and feeds it through the dialog, the import and
// the saved note. Set-up simulates a ride at 800 samples a second, writes it as a
// 100-lines-a-second CSV between two stretches of noise, and keeps the trace as the truth. The
// drag test picks a span by mouse, hands the resulting options to ImportInto, then saves the
// document before writing the note. After set-up the tests only read the shared fields, so none
// depends on another having run first.
class ImportDialogTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::WindowTestDir> m_dir;
    QString m_csv;
    // Kept after set-up because the drag test takes the ride's end in the file from its length and
    // the expected top speed from its truth.
    sim::MotionTrace m_ride;
    static constexpr double kShake = 4.0;  // s of hand movement at each end

private slots:
    void initTestCase() {
        m_dir = std::make_unique<test::WindowTestDir>();
        QVERIFY(m_dir->isValid());
        sim::RideScenario ride;
        ride.speed = 1.75;
        ride.distance = 20.0;
        ride.restBefore = 2.0;
        ride.restAfter = 3.0;
        m_ride = sim::MakeRide(ride);
        // The phone held upright (gravity on its y axis), picked up before
        // and after the ride.
        m_csv = m_dir->filePath(QStringLiteral("phone.csv"));
        std::ofstream out(m_csv.toStdString());
        out << "time_ms;ax;ay;az\n";
        sim::NoiseSource rng(3);
        // The trace holds 800 samples a second, so its size over 800.0 is the ride's length in
        // seconds; the two shaken ends add 8 s.
        const double seconds = m_ride.size() / 800.0 + 2 * kShake;
        char line[128];
        // The time is worked out afresh from the line number, so rounding errors do not add up
        // over the file.
        for (int k = 0; k * 0.01 < seconds; ++k) {
            const double t = k * 0.01;
            const bool shaking = t < kShake || t > seconds - kShake;
            // File time 4.0 s is the ride's first sample, and each 10 ms line steps 8 samples on:
            // t = 4.5 reads sample 400.
            const double z = shaking ? 0.0 : m_ride.z[static_cast<std::size_t>((t - kShake) * 800)];
            const double hand = shaking ? 3.0 * std::sin(7.0 * t) + rng.Triangular(1.0) : 0.0;
            std::snprintf(line, sizeof line, "%.1f;%.4f;%.4f;%.4f\n", 1000 * t, hand, 9.81 + z + hand,
                          0.5 * hand);
            out << line;
        }
    }

    void dragTheRideAndAppendIt() {
        CTarvoApp app;
        CommandLine cmd;
        cmd.noInstance = true;
        QVERIFY(app.InitInstance(cmd));

        ImportDialog dialog(m_csv, &app.Frame());
        QVERIFY2(dialog.Loaded(), qPrintable(dialog.Error()));
        dialog.resize(900, 520);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        // Drag across the preview from 0.5 s after the hand movement to
        // 0.5 s before the next one.
        ImportPreview* preview = dialog.Preview();
        // The half seconds come out of the rests of 2 s and 3 s asked for around the ride, so the
        // drag does not cut into the movement itself.
        const double from = kShake + 0.5, to = kShake + m_ride.size() / 800.0 - 0.5;
        const int y = preview->height() / 2;
        const QPoint a(static_cast<int>(std::lround(preview->XOf(from))), y);
        const QPoint b(static_cast<int>(std::lround(preview->XOf(to))), y);
        QTest::mousePress(preview, Qt::LeftButton, {}, a);
        QTest::mouseMove(preview, (a + b) / 2);
        QTest::mouseMove(preview, b);
        QTest::mouseRelease(preview, Qt::LeftButton, {}, b);
        // Seconds per pixel, used as the tolerance: the mouse can only land on whole pixels, so
        // the chosen times cannot match from and to exactly.
        const double pixel = preview->TimeAt(101) - preview->TimeAt(100);
        const import::ImportOptions options = dialog.Options();
        QVERIFY2(std::fabs(*options.from - from) <= pixel, qPrintable(QString::number(*options.from)));
        QVERIFY2(std::fabs(*options.to - to) <= pixel, qPrintable(QString::number(*options.to)));
        QCOMPARE(preview->From(), *options.from);
        const QString shot = QStringLiteral(TARVO_BINARY_DIR "/import-dialog.png");
        QVERIFY(dialog.grab().save(shot));

        QString error;
        const int number = ImportInto(app.Doc(), m_csv, options, &error);
        QVERIFY2(number == 1, qPrintable(error));
        ShowRecord(app.View(), number);
        QCOMPARE(app.Doc().m_nRecordCount, 1);
        QCOMPARE(app.Doc().m_nCurRecord, 1);
        // Records are fetched by an index from 0, while ImportInto, ShowRecord and m_nCurRecord
        // number them from 1.
        const CTestData* record = app.Doc().GetRecord(0);
        QVERIFY(record);
        // Element 0 holds the sample count. Both ends of the span count, so 2 s would give 1601
        // samples at 800 a second; the 1e-6 keeps a product just under a whole number from losing
        // one.
        QCOMPARE(static_cast<int>(record->m_dSampleX[0]),
                 static_cast<int>(std::floor((*options.to - *options.from) * 800 + 1e-6)) + 1);
        QVERIFY2(std::fabs(record->m_fMaxSpeed - m_ride.truth.maxSpeed) < 0.01 * m_ride.truth.maxSpeed,
                 qPrintable(QString::number(record->m_fMaxSpeed)));
        QVERIFY(app.Doc().IsModified());

        // The document had no file: its sidecar gets the note once it is saved.
        const std::string saved = m_dir->filePath(QStringLiteral("site.lif")).toStdString();
        QVERIFY(app.Doc().OnSaveDocument(saved).ok);
        // Saving alone leaves no note for this record; WriteImportNotes has to follow with the
        // path just saved.
        QVERIFY(!import::ReadSourceNote(saved + ".json", *record));
        WriteImportNotes(app.Doc(), saved);
        const std::optional<import::SourceNote> note = import::ReadSourceNote(saved + ".json", *record);
        QVERIFY(note);
        // The note keeps the recording's own rate, one line per 10 ms, and not the 800 a second of
        // the imported record.
        QVERIFY2(std::fabs(note->rate - 100.0) < 0.1, qPrintable(QString::number(note->rate)));
        QCOMPARE(QString::fromStdString(note->source), QStringLiteral("phone.csv"));
    }

    void menuItemIsAppendedToTheFileMenu() {
        CTarvoApp app;
        CommandLine cmd;
        cmd.noInstance = true;
        QVERIFY(app.InitInstance(cmd));
        QMenu* file = app.Frame().menuBar()->actions().at(0)->menu();
        QVERIFY(file);
        // The item must stay last in the first menu; anything appended after it fails here.
        QCOMPARE(file->actions().last()->objectName(), QStringLiteral("importRecording"));
        QCOMPARE(file->actions().last()->text(), QStringLiteral("导入(&Import)..."));
    }

    void aBadFileIsRefusedWithItsReason() {
        const QString bad = m_dir->filePath(QStringLiteral("bad.csv"));
        std::ofstream(bad.toStdString()) << "time,x,y,z\n0,0,0,9.81\n-1,0,0,9.81\n";
        ImportDialog dialog(bad);
        QVERIFY(!dialog.Loaded());
        QVERIFY2(dialog.Error().contains(QStringLiteral("line 3: the time goes backwards")),
                 qPrintable(dialog.Error()));
    }
};

int main(int argc, char** argv) {
    QTemporaryDir config;
    // Set before anything reads settings, so that they go to a temporary directory. config is
    // declared first and therefore outlives the application and the test object.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QApplication app(argc, argv);
    ImportDialogTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ImportDialogTest.moc"
