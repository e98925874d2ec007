#pragma once
// The register window ("检验档案"): a searchable list of lifts; a lift's
// page with its values (editable), its inspections and their runs with the
// test plan's progress; starting an inspection, which then becomes the
// active one; moving runs between inspections or taking them out; the
// trend of a figure across the lift's inspections; the register's settings.
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "register/Register.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace tarvo::app {

class CMainFrame;
class CTarvoApp;
class InspectionSession;
class TrendChart;

class RegisterWindow : public QWidget {
    Q_OBJECT
public:
    RegisterWindow(CTarvoApp& app, InspectionSession& session, QWidget* parent = nullptr);

    // Reads the lifts again (with the search text) and keeps the lift shown.
    void Reload();
    // Shows the lift of that code; false when the register has none.
    bool SelectLift(const QString& code);
    // Starts an inspection of the lift shown, of the date, kind and
    // inspector entered, and makes it the active one.
    bool StartInspection();
    // The figure's trend on the lift's page.
    void ShowTrend(const QString& figure);
    // What the window last had to say (errors and confirmations).
    QString Status() const;

    QTableWidget* Lifts() const { return m_lifts; }
    QTableWidget* Inspections() const { return m_inspections; }
    QTableWidget* Runs() const { return m_runs; }
    QListWidget* Plan() const { return m_plan; }
    TrendChart* Trend() const { return m_trend; }
    QTabWidget* Tabs() const { return m_tabs; }
    // The inspection of the row chosen in the inspections table (0: none).
    long long ChosenInspection() const;

signals:
    void printInspectionRequested(long long inspectionId, bool preview);

private:
    void BuildUi();
    void ShowLift(const std::optional<reg::Lift>& lift);
    void ShowInspections();
    void ShowRuns();
    void SaveLift();
    void NewLift();
    void MoveRun();
    void RemoveRun();
    void SaveInspectionNotes(int row);
    void ActivateChosen();
    void CompareInspections();
    void OpenRun(const QString& file, int record);
    void OpenSettings();
    void Say(const QString& text, bool error = false);
    // The register, or nothing once the window has said why it cannot be had.
    std::unique_ptr<reg::Register> OpenRegisterOrSay();
    const reg::RunSummary* ChosenRun() const;

    CTarvoApp& m_app;
    InspectionSession& m_session;
    std::string m_code;  // the lift shown
    bool m_newLift = false;
    std::vector<reg::Inspection> m_inspectionList;

    QLineEdit* m_search = nullptr;
    QTableWidget* m_lifts = nullptr;
    QTabWidget* m_tabs = nullptr;
    std::vector<QLineEdit*> m_fields;
    QComboBox* m_type = nullptr;
    QTableWidget* m_inspections = nullptr;
    QTableWidget* m_runs = nullptr;
    QListWidget* m_plan = nullptr;
    QLineEdit* m_date = nullptr;
    QComboBox* m_kind = nullptr;
    QLineEdit* m_inspector = nullptr;
    QComboBox* m_purpose = nullptr;
    QComboBox* m_moveTarget = nullptr;
    QComboBox* m_figure = nullptr;
    QComboBox* m_trendPurpose = nullptr;
    TrendChart* m_trend = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_active = nullptr;
};

// Appends "检验档案" to the main window's View menu and a button after the
// toolbar's last; they open (or raise) the register window. The active
// inspection lives as long as the main window.
QAction* AddRegisterMenuItem(CMainFrame& frame, CTarvoApp& app);
// The register window of the main window, once opened (tests).
RegisterWindow* FindRegisterWindow(CMainFrame& frame);
InspectionSession* FindInspectionSession(CMainFrame& frame);

}  // namespace tarvo::app
