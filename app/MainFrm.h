#pragma once
// The main window: menu 128, toolbar 128, accelerators and the status bar
// around form 101. Commands come from the one command table; the frame only
// builds the bars, routes triggers and refreshes enabling and check marks.
#include <QMainWindow>
#include <QMap>
#include <functional>
#include <vector>

#include "app/CommandTable.h"

class QAction;
class QLabel;
class QMenu;
class QToolBar;

namespace tarvo::app {

class CTarvoApp;
class CTarvoForm;
class CRunDriver;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(CTarvoApp& app);
    ~CMainFrame() override;

    CTarvoForm& Form() { return *m_pForm; }
    QAction* Action(int id) const { return m_actions.value(id, nullptr); }
    const CommandDef* Command(int id) const;
    QToolBar* ToolBar() const { return m_pToolBar; }
    QMenu* FileMenu() const { return m_pFileMenu; }
    // The handler that the last command reached ("(none)" for the keys that
    // have no handler); for tests and diagnostics.
    const QString& LastHandler() const { return m_lastHandler; }
    void ClearLastHandler() { m_lastHandler.clear(); }

    // Runs a command as a menu item, button or key would.
    void RunCommand(int id);
    // Enabling and check marks of every command (the platform's idle update).
    void UpdateCommandUI();
    // A menu item added after the classic menus: like the classic commands,
    // it waits while a run is under way.
    void AddAppendedAction(QAction* action) {
        if (action) m_appendedActions.append(action);
    }
    // Rebuilds the recent-file entries of the File menu.
    void UpdateRecentFileMenu();
    // Shrinks the window around the form, never enlarging it.
    void ResizeParentToFit();
    // The window's size that shows the whole form with the bars.
    QSize FormFitSize() const;

    void ToggleToolBar();
    void ToggleStatusBar();
    bool IsToolBarShown() const;
    bool IsStatusBarShown() const;
    void UpdateLockIndicators();

    // The start-test command and the start/stop button (app/RunDriver.h).
    // While it is busy every command is disabled and only a key press on the
    // form and the start/stop button act.
    CRunDriver& Runs();
    // A preparation or a run is under way.
    bool Busy() const;
    // Runs a task now, or once the preparation or run under way has ended
    // (a file handed over by a second start).
    void WhenIdle(std::function<void()> task);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateActions();
    void CreateMenu();
    void CreateToolBar();
    void CreateStatusBar();
    void RunIdleTasks();

    CTarvoApp& m_app;
    CTarvoForm* m_pForm;
    std::vector<CommandDef> m_commands;
    QMap<int, QAction*> m_actions;
    QList<QAction*> m_recentActions;
    QList<QAction*> m_appendedActions;  // items appended after the classic menus
    QMenu* m_pFileMenu = nullptr;
    QToolBar* m_pToolBar = nullptr;
    QLabel* m_pLocks[3] = {};
    QString m_lastHandler;
    bool m_bClosingForExit = false;
    CRunDriver* m_pRunDriver = nullptr;
    std::vector<std::function<void()>> m_idleTasks;
};

}  // namespace tarvo::app
