/*
 * Keeps one inspection active beside the main window and registers the runs recorded meanwhile
 * into it. Activation looks the inspection up in the register, hooks the run driver's signals and
 * shows the caption in the window title and status bar. When a run finishes, its new records are
 * found by comparing record counts, the document is saved, and each record is imported from the
 * saved file. Registration therefore depends on an active inspection and a document that could be
 * saved.
 */
#include "app/register/InspectionSession.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QStandardPaths>
#include <QStatusBar>

#include "analysis/standard/Sidecar.h"
#include "analysis/standard/StandardTypes.h"
#include "app/AppStrings.h"
#include "app/MainFrm.h"
#include "app/MessageBox.h"
#include "app/RunDriver.h"
#include "app/TarvoApp.h"
#include "app/register/RegisterStore.h"
#include "register/Import.h"
#include "view/TarvoView.h"

namespace tarvo::app {

InspectionSession::InspectionSession(CMainFrame& frame, CTarvoApp& app)
    : QObject(&frame), m_frame(frame), m_app(app) {
    // The document's own title comes and goes with every open and save; the
    // inspection stays after it for as long as it is active.
    connect(&m_frame, &QWidget::windowTitleChanged, this, [this] { ShowCaption(); });
}

QString InspectionSession::Caption() const {
    if (!Active()) return QString();
    return tr("检验: %1 %2 %3").arg(U(m_lift), U(m_date), KindName(m_kind));
}

// The members are set only after the lookup succeeded, so a failed activation leaves the previous
// inspection as it was.
bool InspectionSession::Activate(long long inspectionId, QString* error) {
    auto reg = OpenRegister(error);
    if (!reg) return false;
    std::string why;
    const auto found = reg->InspectionById(inspectionId, why);
    if (!found) {
        if (error) *error = U(why);
        return false;
    }
    m_id = inspectionId;
    m_lift = found->liftCode;
    m_date = found->inspection.date;
    m_kind = found->inspection.kind;
    HookRuns();
    ShowCaption();
    emit changed();
    return true;
}

// The run signals stay connected; their handler asks Active() itself before it registers anything.
void InspectionSession::End() {
    m_id = 0;
    m_lift.clear();
    ShowCaption();
    emit changed();
}

void InspectionSession::ShowCaption() {
    QString title = m_frame.windowTitle();
    // The suffix added last time comes off first, so switching inspections replaces it instead of
    // adding a second one. A title freshly set for a document does not end with it and is kept
    // whole.
    if (!m_suffix.isEmpty() && title.endsWith(m_suffix)) title.chop(m_suffix.size());
    m_suffix = Active() ? QStringLiteral(" — ") + Caption() : QString();
    // Setting the title emits windowTitleChanged, which calls this method again. The nested call
    // strips the suffix just stored, builds the same title and stops here; without the comparison
    // it would go on without end.
    if (title + m_suffix != m_frame.windowTitle()) m_frame.setWindowTitle(title + m_suffix);
    if (!m_label) {
        m_label = new QLabel;
        m_label->setObjectName(QStringLiteral("activeInspection"));
        m_frame.statusBar()->addPermanentWidget(m_label);
    }
    m_label->setText(Caption());
    m_label->setVisible(Active());
}

void InspectionSession::HookRuns() {
    // One set of connections serves every later activation, since the handlers read the current
    // members when they run.
    if (m_hooked) return;
    m_hooked = true;
    // A run appends its record when it ends; whatever it appended joins the
    // inspection active at that moment.
    CRunDriver& runs = m_frame.Runs();
    connect(&runs, &CRunDriver::busyChanged, this, [this](bool busy) {
        if (busy) m_recordsBefore = m_app.Doc().m_nRecordCount;
    });
    connect(&runs, &CRunDriver::finished, this, [this] {
        const int now = m_app.Doc().m_nRecordCount;
        if (!Active() || now <= m_recordsBefore) return;
        std::vector<int> added;
        // Record numbers start at 1: with 3 records before the run and 5 now, numbers 4 and 5 are
        // registered.
        for (int k = m_recordsBefore + 1; k <= now; ++k) added.push_back(k);
        // Moved on before registering, so another finished signal without new records does not
        // offer the same ones again, even after a failure.
        m_recordsBefore = now;
        QString message;
        if (!RegisterRecords(added, &message)) ShowMessageBox(&m_frame, message, MsgType::FileError);
    });
}

// Makes sure the document is on disk. One with a path and no changes is left alone, a changed one
// is saved in place, and one without a path gets a new file name.
bool InspectionSession::SaveDocument(QString* error) {
    CTarvoDoc& doc = m_app.Doc();
    std::string path = doc.GetPathName();
    if (path.empty()) {
        // A new document gets a file of its own beside the others of the
        // register, never one that exists.
        const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                            QStringLiteral("/tarvo/records");
        QDir().mkpath(dir);
        QString stem = U(m_lift + "_" + m_date + "_" + m_kind);
        // Anything but letters, digits, hyphen and underscore is replaced, so a slash in a lift
        // code cannot point into another folder: "A/1" becomes "A_1".
        for (QChar& c : stem)
            if (!(c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_')))
                c = QLatin1Char('_');
        QString file = dir + QLatin1Char('/') + stem + QStringLiteral(".lif");
        // Names are tried in order: stem.lif, then stem_2.lif, stem_3.lif, until one is free.
        for (int n = 2; QFileInfo::exists(file); ++n)
            file = dir + QLatin1Char('/') + stem + QStringLiteral("_%1.lif").arg(n);
        path = QFile::encodeName(file).toStdString();
    } else if (!doc.IsModified()) {
        return true;
    }
    const DocResult saved = doc.OnSaveDocument(path);
    if (!saved.ok) {
        if (error) *error = tr("无法保存文档, 运行未登记: %1").arg(U(saved.message));
        return false;
    }
    m_app.RecentFiles().Add(QFile::decodeName(path.c_str()));
    m_frame.UpdateRecentFileMenu();
    // The title is set without the inspection; the windowTitleChanged connection then appends it.
    m_frame.setWindowTitle(m_app.DocumentTitle() + QStringLiteral(" - ") + ShownWindowTitle());
    return true;
}

bool InspectionSession::RegisterRecords(const std::vector<int>& records, QString* message) {
    if (!Active()) {
        if (message) *message = tr("没有进行中的检验");
        return false;
    }
    // Saving comes first because the import below is given the file's path, not the open document.
    if (!SaveDocument(message)) return false;
    CTarvoDoc& doc = m_app.Doc();
    const std::string path = doc.GetPathName();
    auto reg = OpenRegister(message);
    if (!reg) return false;

    const bool ridePurpose = m_purpose.rfind("ride", 0) == 0;
    StandardReportSettings& settings = m_app.View().m_standardReport;
    int imported = 0;
    QStringList problems;
    for (int k : records) {
        // The numbers count from 1 while GetRecord counts from 0. A number outside the document is
        // skipped without a message.
        const CTestData* record = k >= 1 && k <= doc.m_nRecordCount ? doc.GetRecord(k - 1) : nullptr;
        if (!record) continue;
        const bool ride = record->m_nTestMode == 1;
        // A purpose that does not fit the record's kind is not given to it.
        std::optional<std::string> purpose;
        // A ride takes the chosen purpose if that begins with "ride", otherwise plain "ride".
        // Another record takes it only if it is a test purpose, and else goes in with none.
        if (ride)
            purpose = ridePurpose ? m_purpose : std::string("ride");
        else if (standard::IsTestPurpose(m_purpose))
            purpose = m_purpose;
        if (purpose && !ride) {
            // Kept beside the document too, so the window judges the record
            // as the register did.
            settings.lift.purposes[k] = *purpose;
            // A sidecar that cannot be written does not stop the registration.
            std::string ignored;
            standard::WriteLiftParameters(standard::SidecarPath(path), settings.lift, ignored);
        }
        reg::ImportRequest request;
        request.liftCode = m_lift;
        request.date = m_date;
        request.kind = m_kind;
        request.paths = {path};
        // One request for each record, as the purpose belongs to the request; a failure is noted
        // and the next record still gets its turn.
        request.records = {k};
        request.purpose = purpose;
        reg::ImportReport report;
        std::string error;
        if (!reg::ImportFiles(*reg, request, report, error)) {
            problems << U(error);
            continue;
        }
        // A record the register already holds counts as registered, so repeating a registration is
        // no error.
        imported += report.imported + report.already;
        for (const reg::ImportFailure& f : report.failed) problems << U(f.reason);
    }
    // A single problem makes the result false and skips the status message and the signal, but
    // records imported before it are not taken back here.
    if (!problems.isEmpty()) {
        if (message) *message = tr("运行未能登记: %1").arg(problems.join(QStringLiteral("; ")));
        return false;
    }
    const QString done = tr("%1 次运行已登记到检验 (%2)").arg(imported).arg(Caption());
    if (message) *message = done;
    m_frame.statusBar()->showMessage(done, 10000);
    emit runsRegistered(m_id, done);
    return true;
}

}  // namespace tarvo::app
