#pragma once
// The second result view "标准评定": a panel docked beside the form with the
// standard figures and verdicts of the record shown, and the lift's values
// (rated speed, rated load, rule set) kept in the document's sidecar. The
// classic result panel on the form stays as it is; while this view is shown,
// the method's boundaries are drawn over the graph, with the standard curves
// the user chooses. It also adds the
// standard report as a fourth print choice.
#include <QDockWidget>
#include <QPointer>
#include <QScrollArea>
#include <QString>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace tarvo {
class CTestData;
namespace standard {
struct StandardResult;
}
}  // namespace tarvo

namespace tarvo::app {

class CMainFrame;
class CTarvoApp;

class StandardView : public QDockWidget {
    Q_OBJECT
public:
    StandardView(CTarvoApp& app, CMainFrame& frame);
    ~StandardView() override;

    // Evaluates the record shown again when it (or the document) changed.
    void Refresh(bool force = false);
    QTableWidget* Table() const { return m_pTable; }
    QLineEdit* RatedSpeedEdit() const { return m_pSpeed; }
    QLineEdit* RatedLoadEdit() const { return m_pLoad; }
    QComboBox* RuleSetBox() const { return m_pRuleSet; }
    QLabel* Summary() const { return m_pSummary; }
    // The choice of standard curves drawn over the graph: jerk, then the
    // weighted vibration Z, X and Y (all off at first).
    QCheckBox* CurveBox(int i) const { return m_pCurves[i]; }
    // The evaluation shown; null before the first.
    const standard::StandardResult* Result() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void KeepResultPanelInSight();
    void FitBesideForm();
    void LoadLiftValues();
    void OnLiftValuesEdited();
    void DrawOverlay(class QPainter& painter);

    CTarvoApp& m_app;
    CMainFrame& m_frame;
    QLineEdit* m_pSpeed;
    QLineEdit* m_pLoad;
    QComboBox* m_pRuleSet;
    QLabel* m_pSummary;
    QTableWidget* m_pTable;
    QCheckBox* m_pCurves[4];
    // Guarded: the scroll area goes before the dock when the window closes,
    // and its viewport still sends events while it is being taken down.
    QPointer<QScrollArea> m_scroll;
    QPointer<QWidget> m_viewport;
    struct State;
    std::unique_ptr<State> m_state;
};

// Builds the view (hidden) and appends its items: "标准评定" at the end of
// the View menu and the standard report at the end of the print choices.
// Returns the View menu item.
QAction* AddStandardView(CTarvoApp& app, CMainFrame& frame);

}  // namespace tarvo::app
