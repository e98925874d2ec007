#pragma once
// The application object: the document, the view on the form, the main frame,
// the recent-file list, the command line and the hand-over of files from a
// second start. It owns the commands of the File menu and the about box.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "document/TarvoDoc.h"

class QLocalServer;

namespace tarvo {
class CTarvoView;
}

namespace tarvo::app {

class CMainFrame;

// What the command line asks for.
struct CommandLine {
    QString file;             // a document to open, empty for a new one
    QString screenshot;       // --screenshot OUT.png: render the window and end
    int record = 0;           // --record K (screenshot)
    QString mode;             // --mode ride|fall|metering (screenshot)
    bool standard = false;    // --standard: with the standard view (screenshot)
    QStringList curves;       // --curves jerk,z,x,y: its curves over the graph (screenshot)
    QString registerLift;     // --register CODE: the register window on that lift (screenshot)
    QString registerTab;      // --tab lift|inspections|trend: its page (screenshot)
    QString figure;           // --figure NAME: the trend's figure (screenshot)
    bool activate = false;    // --activate: its inspection chosen made the active one (screenshot)
    bool desktop = false;     // --desktop: started from the desktop entry
    bool noInstance = false;  // --no-single-instance: neither hand over nor listen
    QStringList compare;      // --compare FILE[:K,...] ...: runs for the comparison window
    QString lang;             // --lang en|zh: the window's language for this start
    QString error;            // a malformed command line
};
CommandLine ParseCommandLine(const QStringList& args);

// Makes a writable folder of the user's own the current directory (the
// sensor and port files live there): for starts from the desktop entry,
// whose current directory may be anywhere. False with a reason on failure.
bool EnterUserFolder(QString* error);

// The open and save dialogs; tests answer them instead (save, proposal) ->
// chosen path, empty for Cancel.
using FileDialogHook = std::function<QString(bool save, const QString& proposal)>;
void SetFileDialogHook(FileDialogHook hook);

// The recent-file list of the settings store: newest first, at most four.
class CRecentFileList {
public:
    CRecentFileList();
    const QStringList& Files() const { return m_files; }
    void Add(const QString& path);
    void Remove(const QString& path);
    void Load();
    void Save() const;

private:
    QStringList m_files;
};

class CTarvoApp : public QObject {
    Q_OBJECT
public:
    CTarvoApp();
    ~CTarvoApp() override;

    // Start-up: frame, first document (new or the file), window shown and
    // captioned. False when the named file cannot be opened: the program ends.
    bool InitInstance(const CommandLine& cmd);

    // Listens for files handed over by later starts (see HandOverToRunning).
    bool StartInstanceServer();
    // A second start with a file gives it to the running program and ends;
    // true when a running program took it.
    static bool HandOverToRunning(const QString& file);
    static QString InstanceServerName();

    CTarvoDoc& Doc() { return *m_pDoc; }
    CTarvoView& View() { return *m_pView; }
    CMainFrame& Frame() { return *m_pFrame; }
    CRecentFileList& RecentFiles() { return m_recent; }
    // The document's title as shown: its file name, or "RIDO" for a new one.
    QString DocumentTitle() const;

    // ---- File menu and about box ---------------------------------------
    void OnFileNew();
    void OnFileOpen();
    void OnFileSave();
    void OnFileSaveAs();
    void OnFileMruFile(int index);  // 0-based entry of the recent-file list
    void OnAppExit();
    void OnAppAbout();

    // Opens a file as the document (after the save question); false when the
    // question was cancelled or the file could not be read.
    bool OpenDocumentFile(const QString& path);
    // The save question before the document goes; false on Cancel or when
    // the save it asked for failed.
    bool SaveModified();

private:
    bool NewDocument();
    bool OpenDocument(const QString& path);
    bool DoSave(const QString& path);
    QString AskFileName(bool save);
    // The view's start-up on the document just made or read.
    void InitialUpdate();
    void UpdateCaption();
    void OnInstanceConnection();
    void QueueHandOver(const QString& path);
    void HandleHandOvers();

    std::unique_ptr<CTarvoDoc> m_pDoc;
    std::unique_ptr<CTarvoView> m_pView;
    CMainFrame* m_pFrame = nullptr;
    CRecentFileList m_recent;
    QLocalServer* m_pServer = nullptr;
    QStringList m_handOvers;  // files handed over, not yet opened
    bool m_bHandingOver = false;
    bool m_bStarted = false;
};

}  // namespace tarvo::app
