#include "app/TarvoApp.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QLibraryInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLocale>
#include <QSettings>
#include <QTimer>
#include <QTranslator>
#include <clocale>

#include "app/AboutDlg.h"
#include "app/AppStrings.h"
#include "app/FileNames.h"
#include "app/Language.h"
#include "app/MainFrm.h"
#include "app/MessageBox.h"
#include "app/StandardView.h"
#include "app/TarvoForm.h"
#include "app/import/ImportDialog.h"
#include "document/SafeFile.h"
#include "view/TarvoView.h"

// The pictures are compiled into the window's static library; a library's
// resources must be registered by name before first use.
static void InitResources() {
    Q_INIT_RESOURCE(tarvo);
}

namespace tarvo::app {

namespace {

constexpr quint32 kMaxHandOver = 64 * 1024;
constexpr int kMaxQueuedHandOvers = 100;

std::string FileSystemPath(const QString& path) {
    return FileSystemName(path);
}

// The document's path as the window holds it (see FileNames.h).
QString WindowPath(const std::string& path) {
    return DecodeFileName(QByteArray::fromStdString(path));
}

FileDialogHook& DialogHook() {
    static FileDialogHook hook;
    return hook;
}

// The save dialog's proposal: the title up to its first blank, '#', '%',
// ';', '/' or backslash, with the document extension.
QString SaveProposal(const QString& title) {
    int cut = title.size();
    for (QChar c : QStringLiteral(" #%;/\\")) {
        int at = title.indexOf(c);
        if (at >= 0) cut = std::min(cut, at);
    }
    QString name = title.left(cut);
    if (name.isEmpty()) name = kNewFileName;
    return name + kFileExtension;
}

QString Filters() {
    return kFileFilterName + QStringLiteral(";;") +
           QCoreApplication::translate("CMainFrame", kAllFilesFilter);
}

}  // namespace

void SetFileDialogHook(FileDialogHook hook) {
    DialogHook() = std::move(hook);
}

// ---- command line -----------------------------------------------------------

CommandLine ParseCommandLine(const QStringList& args) {
    CommandLine cmd;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        auto value = [&](QString& out) {
            if (i + 1 < args.size()) {
                out = args[++i];
            } else {
                cmd.error = QStringLiteral("%1 needs a value").arg(a);
            }
        };
        // Each word of a value must be one of the choices.
        auto oneOf = [&](const QStringList& words, const QStringList& choices, const char* refusal) {
            for (const QString& w : words)
                if (cmd.error.isEmpty() && !choices.contains(w)) cmd.error = QLatin1String(refusal);
        };
        if (a == QLatin1String("--screenshot")) {
            value(cmd.screenshot);
        } else if (a == QLatin1String("--record")) {
            QString v;
            value(v);
            bool ok = false;
            cmd.record = v.toInt(&ok);
            if (!ok && cmd.error.isEmpty()) cmd.error = QStringLiteral("--record needs a record number");
        } else if (a == QLatin1String("--mode")) {
            value(cmd.mode);
            oneOf({cmd.mode}, {"ride", "fall", "metering"}, "--mode is ride, fall or metering");
        } else if (a == QLatin1String("--standard")) {
            cmd.standard = true;
        } else if (a == QLatin1String("--curves")) {
            QString v;
            value(v);
            cmd.curves = v.split(QLatin1Char(','), Qt::SkipEmptyParts);
            oneOf(cmd.curves, {"jerk", "z", "x", "y"}, "--curves takes jerk, z, x and y");
        } else if (a == QLatin1String("--register")) {
            value(cmd.registerLift);
        } else if (a == QLatin1String("--tab")) {
            value(cmd.registerTab);
            oneOf({cmd.registerTab}, {"lift", "inspections", "trend"}, "--tab is lift, inspections or trend");
        } else if (a == QLatin1String("--figure")) {
            value(cmd.figure);
        } else if (a == QLatin1String("--activate")) {
            cmd.activate = true;
        } else if (a == QLatin1String("--lang")) {
            value(cmd.lang);
            if (cmd.error.isEmpty() && NormalizeLanguage(cmd.lang).isEmpty())
                cmd.error = QStringLiteral("--lang is en or zh");
        } else if (a == QLatin1String("--desktop")) {
            cmd.desktop = true;
        } else if (a == QLatin1String("--no-single-instance")) {
            cmd.noInstance = true;
        } else if (a == QLatin1String("--compare")) {
            // Every following argument up to the next option names runs.
            while (i + 1 < args.size() && !args[i + 1].startsWith(QLatin1String("--")))
                cmd.compare << args[++i];
            if (cmd.compare.isEmpty()) cmd.error = QStringLiteral("--compare needs FILE.lif[:K,...]");
        } else if (a.startsWith(QLatin1String("--"))) {
            cmd.error = QStringLiteral("unknown option %1").arg(a);
        } else if (cmd.file.isEmpty()) {
            cmd.file = a;
        } else {
            cmd.error = QStringLiteral("only one document can be opened");
        }
        if (!cmd.error.isEmpty()) break;
    }
    return cmd;
}

bool EnterUserFolder(QString* error) {
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    const QString folder = (base.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/share") : base) +
                           QLatin1Char('/') + kSettingsOrganisation;
    if (!QDir().mkpath(folder) || !QDir::setCurrent(folder)) {
        if (error) *error = QStringLiteral("cannot use the folder %1").arg(folder);
        return false;
    }
    return true;
}

// ---- recent files -------------------------------------------------------------

CRecentFileList::CRecentFileList() = default;

void CRecentFileList::Load() {
    QSettings settings(kSettingsOrganisation, kSettingsApplication);
    settings.beginGroup(kRecentFileSection);
    m_files.clear();
    for (int i = 1; i <= kRecentFileCount; ++i) {
        // A name that is not UTF-8 is kept as its bytes (see Save).
        const QVariant v = settings.value(QStringLiteral("File%1").arg(i));
        const QString f =
            v.typeId() == QMetaType::QByteArray ? DecodeFileName(v.toByteArray()) : v.toString();
        if (!f.isEmpty() && !f.contains(QChar(0))) m_files.append(f);
    }
}

void CRecentFileList::Save() const {
    QSettings settings(kSettingsOrganisation, kSettingsApplication);
    settings.beginGroup(kRecentFileSection);
    for (int i = 1; i <= kRecentFileCount; ++i) {
        const QString key = QStringLiteral("File%1").arg(i);
        // The settings file holds text: a name with bytes that are not
        // UTF-8 would lose them, so it is stored as bytes.
        if (i <= m_files.size() && HasForeignBytes(m_files[i - 1]))
            settings.setValue(key, EncodeFileName(m_files[i - 1]));
        else if (i <= m_files.size())
            settings.setValue(key, m_files[i - 1]);
        else
            settings.remove(key);
    }
}

// Newest first; the list is written at once so that a crash keeps it.
void CRecentFileList::Add(const QString& path) {
    // No file name holds a zero byte.
    if (path.isEmpty() || path.contains(QChar(0))) return;
    const QString abs = QFileInfo(path).absoluteFilePath();
    m_files.removeAll(abs);
    m_files.prepend(abs);
    while (m_files.size() > kRecentFileCount) m_files.removeLast();
    Save();
}

void CRecentFileList::Remove(const QString& path) {
    m_files.removeAll(path);
    Save();
}

// ---- the application ------------------------------------------------------------

CTarvoApp::CTarvoApp() : m_pDoc(std::make_unique<CTarvoDoc>()) {
    // The toolkit takes the user's locale; decimal text in files and on the
    // form is always read and written with a point.
    std::setlocale(LC_NUMERIC, "C");
    InitResources();
    // The program's texts and the toolkit's dialogs in the chosen language.
    InstallLanguage(this);
    QFont::insertSubstitution(QStringLiteral("宋体"), QStringLiteral("AR PL UMing CN"));
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(13);
    QApplication::setFont(font);
}

CTarvoApp::~CTarvoApp() {
    m_pView.reset();
    delete m_pFrame;
}

bool CTarvoApp::InitInstance(const CommandLine& cmd) {
    m_recent.Load();
    m_pFrame = new CMainFrame(*this);
    m_pView = std::make_unique<CTarvoView>(*m_pDoc, m_pFrame->Form());
    m_pFrame->Form().SetView(m_pView.get());
    AddStandardView(*this, *m_pFrame);
    m_pFrame->UpdateRecentFileMenu();

    // A file that cannot be opened ends the program once its failure has
    // been reported.
    if (!(cmd.file.isEmpty() ? NewDocument() : OpenDocument(cmd.file))) return false;

    m_pFrame->show();
    m_bStarted = true;
    // The title names the document from the start, a file given on the
    // command line included.
    UpdateCaption();
    m_pFrame->UpdateCommandUI();
    return true;
}

QString CTarvoApp::DocumentTitle() const {
    const std::string& path = m_pDoc->GetPathName();
    // A new document's template title holds a backslash, which reads as a
    // path in the title bar and the save question: its plain name is shown.
    return path.empty() ? kNewFileName : QFileInfo(WindowPath(path)).fileName();
}

void CTarvoApp::UpdateCaption() {
    if (m_bStarted)
        m_pFrame->setWindowTitle(ShownFileName(DocumentTitle()) + QStringLiteral(" - ") + ShownWindowTitle());
}

void CTarvoApp::InitialUpdate() {
    m_pFrame->ResizeParentToFit();
    m_pView->OnInitialUpdate();
    m_pFrame->UpdateCommandUI();
}

bool CTarvoApp::NewDocument() {
    if (!m_pDoc->OnNewDocument()) return false;
    if (!m_pDoc->m_strSensorFileError.empty())
        ShowMessageBox(m_pFrame, QString::fromStdString(m_pDoc->m_strSensorFileError), MsgType::FileError);
    InitialUpdate();
    // The default coefficients are no calibration: said once, on the start
    // that made the files, after the window shows.
    if (!m_pDoc->m_strSensorFileNote.empty()) {
        const QString note = QString::fromStdString(m_pDoc->m_strSensorFileNote);
        m_pDoc->m_strSensorFileNote.clear();
        QTimer::singleShot(0, m_pFrame, [this, note] { ShowMessageBox(m_pFrame, note); });
    }
    UpdateCaption();
    return true;
}

bool CTarvoApp::OpenDocument(const QString& path) {
    const QString abs = QFileInfo(path).absoluteFilePath();
    // The document stays as it was when the file cannot be opened at all; a
    // file that fails while it is read leaves a new document behind.
    // (Checked without blocking: a FIFO or device is no document.)
    const int probe = OpenRegularFile(FileSystemPath(abs), O_RDONLY);
    const bool readable = probe >= 0;
    if (probe >= 0) ::close(probe);
    DocResult result = m_pDoc->OnOpenDocument(FileSystemPath(abs));
    if (!result.ok) {
        ShowMessageBox(m_pFrame, MessageNamingFile(result.message, FileSystemPath(abs)), MsgType::FileError);
        if (readable) {
            InitialUpdate();
            UpdateCaption();
        }
        return false;
    }
    m_recent.Add(abs);
    m_pFrame->UpdateRecentFileMenu();
    InitialUpdate();
    UpdateCaption();
    // A stored record count that disagreed with the records: said once.
    if (!m_pDoc->m_strRecordCountNote.empty())
        ShowMessageBox(m_pFrame, QString::fromStdString(m_pDoc->m_strRecordCountNote));
    return true;
}

bool CTarvoApp::DoSave(const QString& path) {
    const QString abs = QFileInfo(path).absoluteFilePath();
    DocResult result = m_pDoc->OnSaveDocument(FileSystemPath(abs));
    if (!result.ok) {
        ShowMessageBox(m_pFrame, MessageNamingFile(result.message, FileSystemPath(abs)), MsgType::FileError);
        return false;
    }
    WriteImportNotes(*m_pDoc, FileSystemPath(abs));
    m_recent.Add(abs);
    m_pFrame->UpdateRecentFileMenu();
    UpdateCaption();
    return true;
}

bool CTarvoApp::SaveModified() {
    if (!m_pDoc->IsModified()) return true;
    const std::string& path = m_pDoc->GetPathName();
    const QString name =
        ShownFileName(path.empty() ? DocumentTitle() : QDir::toNativeSeparators(WindowPath(path)));
    switch (ShowMessageBox(m_pFrame, QCoreApplication::translate("CMainFrame", kSaveQuestion).arg(name),
                           MsgType::YesNoCancel)) {
        case MsgAnswer::Cancel:
            return false;
        case MsgAnswer::No:
            return true;
        default:
            break;
    }
    if (path.empty()) {
        const QString chosen = AskFileName(true);
        return !chosen.isEmpty() && DoSave(chosen);
    }
    return DoSave(WindowPath(path));
}

QString CTarvoApp::AskFileName(bool save) {
    const std::string& path = m_pDoc->GetPathName();
    const QString dir = path.empty() ? QDir::currentPath() : QFileInfo(WindowPath(path)).path();
    const QString proposal = QDir(dir).filePath(SaveProposal(DocumentTitle()));
    if (DialogHook()) return DialogHook()(save, proposal);
    if (!save)
        return QFileDialog::getOpenFileName(m_pFrame, QCoreApplication::translate("CMainFrame", "打开"), dir,
                                            Filters());
    QString selected;
    QString chosen = QFileDialog::getSaveFileName(
        m_pFrame, QCoreApplication::translate("CMainFrame", "另存为"), proposal, Filters(), &selected);
    // Typed without an extension under the document filter: add ".lif".
    if (!chosen.isEmpty() && selected == kFileFilterName && QFileInfo(chosen).suffix().isEmpty())
        chosen += kFileExtension;
    return chosen;
}

void CTarvoApp::OnFileNew() {
    if (SaveModified()) NewDocument();
}

void CTarvoApp::OnFileOpen() {
    const QString path = AskFileName(false);
    if (!path.isEmpty()) OpenDocumentFile(path);
}

void CTarvoApp::OnFileSave() {
    const std::string& path = m_pDoc->GetPathName();
    if (path.empty())
        OnFileSaveAs();
    else
        DoSave(WindowPath(path));
}

void CTarvoApp::OnFileSaveAs() {
    const QString chosen = AskFileName(true);
    if (!chosen.isEmpty()) DoSave(chosen);
}

bool CTarvoApp::OpenDocumentFile(const QString& path) {
    if (!SaveModified()) return false;
    return OpenDocument(path);
}

void CTarvoApp::OnFileMruFile(int index) {
    if (index < 0 || index >= m_recent.Files().size()) return;
    const QString path = m_recent.Files()[index];
    if (!SaveModified()) return;
    // An entry whose file is gone leaves the list once its failure is shown.
    struct stat st {};
    if (!OpenDocument(path) && ::stat(FileSystemPath(path).c_str(), &st) != 0) {
        m_recent.Remove(path);
        m_pFrame->UpdateRecentFileMenu();
    }
}

void CTarvoApp::OnAppExit() {
    m_pFrame->close();
}

void CTarvoApp::OnAppAbout() {
    CAboutDlg dlg(m_pFrame);
    dlg.exec();
}

// ---- one program per user: later starts hand their file over ---------------------

namespace {

// The peer of a local socket runs as this user (both ends check).
bool PeerIsThisUser(qintptr fd) {
    ucred cred{};
    socklen_t length = sizeof cred;
    return fd >= 0 && ::getsockopt(static_cast<int>(fd), SOL_SOCKET, SO_PEERCRED, &cred, &length) == 0 &&
           cred.uid == ::getuid();
}

// A hand-over is the path's length (4 bytes, big-endian) and the bytes of
// the name on disk (UTF-8 or not), so that any file name arrives.
QByteArray Framed(const QByteArray& path) {
    QByteArray frame(4, '\0');
    const quint32 n = static_cast<quint32>(path.size());
    for (int i = 0; i < 4; ++i) frame[i] = static_cast<char>((n >> (24 - 8 * i)) & 0xFF);
    return frame + path;
}

}  // namespace

QString CTarvoApp::InstanceServerName() {
    // In the user's private runtime folder; without one, in a folder of the
    // user's own in the temporary folder. A folder that is not the user's or
    // that others may write in is not used: there is then no single instance.
    QString dir = QFile::decodeName(qgetenv("XDG_RUNTIME_DIR"));
    if (dir.isEmpty()) {
        dir = QDir::tempPath() + QStringLiteral("/tarvo-%1").arg(::getuid());
        ::mkdir(QFile::encodeName(dir).constData(), 0700);
    }
    struct stat st {};
    if (::lstat(QFile::encodeName(dir).constData(), &st) != 0 || !S_ISDIR(st.st_mode) ||
        st.st_uid != ::getuid() || (st.st_mode & 022) != 0)
        return QString();
    return dir + QStringLiteral("/tarvo-instance");
}

bool CTarvoApp::StartInstanceServer() {
    const QString name = InstanceServerName();
    if (name.isEmpty()) return false;
    m_pServer = new QLocalServer(this);
    // Only the user's own processes may hand files over.
    m_pServer->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_pServer->listen(name)) {
        // Left behind by a program that did not end cleanly: nobody answers.
        QLocalSocket probe;
        probe.connectToServer(name);
        if (probe.waitForConnected(200)) return false;
        QLocalServer::removeServer(name);
        if (!m_pServer->listen(name)) return false;
    }
    connect(m_pServer, &QLocalServer::newConnection, this, &CTarvoApp::OnInstanceConnection);
    return true;
}

bool CTarvoApp::HandOverToRunning(const QString& file) {
    const QString name = InstanceServerName();
    if (name.isEmpty()) return false;
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(500)) return false;
    if (!PeerIsThisUser(socket.socketDescriptor())) return false;
    socket.write(Framed(EncodeFileName(QFileInfo(file).absoluteFilePath())));
    if (!socket.waitForBytesWritten(2000)) return false;
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(5000)) return false;
    return socket.readLine().trimmed() == "OK";
}

void CTarvoApp::OnInstanceConnection() {
    while (QLocalSocket* socket = m_pServer->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!PeerIsThisUser(socket->socketDescriptor())) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // Every whole frame that has arrived: several may come in one
            // write, and no further signal comes for those already read in.
            while (socket->bytesAvailable() >= 4) {
                const QByteArray head = socket->peek(4);
                quint32 n = 0;
                for (int i = 0; i < 4; ++i) n = (n << 8) | static_cast<unsigned char>(head[i]);
                if (n > kMaxHandOver) {
                    socket->abort();
                    return;
                }
                if (socket->bytesAvailable() < 4 + static_cast<qint64>(n)) return;
                socket->read(4);
                const QByteArray bytes = socket->read(n);
                socket->write("OK\n");
                socket->flush();
                // No file name holds a zero byte; one that seems to is cut
                // short by every system call that would use it.
                if (bytes.contains('\0')) continue;
                const QString path = DecodeFileName(bytes);
                if (path.isEmpty() || !QDir::isAbsolutePath(path)) continue;
                QueueHandOver(path);
            }
        });
    }
}

// Files handed over wait in a queue and are opened one at a time, from the
// event loop and never while a question, a dialog or a run is open: each
// would otherwise ask its save question inside the last one's.
void CTarvoApp::QueueHandOver(const QString& path) {
    if (m_handOvers.size() >= kMaxQueuedHandOvers) m_handOvers.removeFirst();
    m_handOvers.append(path);
    QTimer::singleShot(0, this, &CTarvoApp::HandleHandOvers);
}

void CTarvoApp::HandleHandOvers() {
    if (m_bHandingOver || m_handOvers.isEmpty()) return;
    if (QApplication::activeModalWidget()) {
        QTimer::singleShot(200, this, &CTarvoApp::HandleHandOvers);
        return;
    }
    m_bHandingOver = true;
    const QString path = m_handOvers.takeFirst();
    m_pFrame->showNormal();
    m_pFrame->raise();
    m_pFrame->activateWindow();
    // A run in progress records into the present document: the file opens
    // once it has ended.
    m_pFrame->WhenIdle([this, path] {
        OpenDocumentFile(path);
        m_pFrame->UpdateCommandUI();
        m_bHandingOver = false;
        QTimer::singleShot(0, this, &CTarvoApp::HandleHandOvers);
    });
}

}  // namespace tarvo::app
