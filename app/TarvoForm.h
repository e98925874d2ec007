#pragma once
// Form 101: every control at its dialog-unit position, the form-control
// interface the core drives, and the change notifications of the edits
// routed to the view's handlers.
#include <QTransform>
#include <QWidget>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "platform/FormControls.h"

class QKeyEvent;
class QPainter;
class QLabel;
class QLineEdit;

namespace tarvo {
class CTarvoView;
}

namespace tarvo::app {

class CGraphCanvas;
class CRecordSpin;

class CTarvoForm : public QWidget, public IFormControls {
    Q_OBJECT
public:
    explicit CTarvoForm(QWidget* parent = nullptr);
    ~CTarvoForm() override;

    // The view is made after the form (it needs the form); until it is set,
    // changes go nowhere.
    void SetView(CTarvoView* view) { m_pView = view; }
    void SetCheckHandler(std::function<void(int, bool)> handler) { m_checkHandler = std::move(handler); }
    // Drawn over the graph at the end of every paint, never into its image.
    void SetOverlay(std::function<void(QPainter&)> overlay) { m_overlay = std::move(overlay); }

    QWidget* Control(int id) const;
    QLineEdit* Edit(int id) const;
    CRecordSpin* Spin() const { return m_pSpin; }
    // While a preparation or a run is under way the record spin and the
    // edits take no input (keys go to the run instead).
    void SetInputLocked(bool locked);
    // As a dialog does when it is shown: the first edit takes the focus.
    void FocusFirstEdit();
    // A key pressed in the window while a preparation or run is under way:
    // the run takes it at its next input check.
    void QueueRunKey(int key);
    // A click in the graph's zone that a zone button stands for.
    void ClickGraphZone(int buttonId);

    // ---- IFormControls ----------------------------------------------------
    void SetControlText(int id, const std::string& utf8) override;
    std::string GetControlText(int id) const override;
    void SetSpinRange(int id, int lower, int upper) override;
    Rect ControlRect(int id) const override;
    void InvalidateRect(const Rect& rect, bool erase) override;
    void UpdateWindow() override;
    MsgAnswer MessageBox(const std::string& utf8, MsgType type = MsgType::Ok) override;
    IDrawContext* GetGraphContext() override;
    bool TakeKeyPress(int& key) override;
    void SetCommandChecked(int id, bool checked) override;

    // Maps the graph's own pixels (where the core draws and clicks) onto the
    // form: the identity at the form's own size; in a larger window the
    // graph takes the room and is drawn to scale.
    QTransform GraphTransform() const { return m_graphTransform; }

signals:
    // An edit's change notification has been handled (by the user or the
    // program): commands whose enabling depends on the record may change.
    void controlChanged(int id);
    void startStopClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    // Places the controls for the form's size from their places at its own size.
    void LayOutControls();
    // Runs the view's change handler of an edit. Program writes reach it too,
    // except for the sensor coefficient edits, whose rule is for typing only.
    void NotifyChange(int id, bool byUser);
    // Runs the view's paint handler into the backing image.
    void Redraw();
    QRect GraphArea() const;
    // The captions of the parameter column and of the result panel's lines.
    QList<QLabel*> ParameterCaptions() const;
    QList<QLabel*> PanelCaptions() const;
    // One of the frame's accelerators (the window's actions' keys).
    bool IsAccelerator(const QKeyEvent* key) const;
    // An undo, cut, copy or paste key a text field edits its text with.
    static bool IsTextEditKey(const QKeyEvent* key);

    std::map<int, QWidget*> m_controls;
    struct Placed {
        QWidget* widget;
        QRect base;  // at the form's own size
        int id;
    };
    std::vector<Placed> m_placed;
    QTransform m_graphTransform;
    CRecordSpin* m_pSpin = nullptr;
    CTarvoView* m_pView = nullptr;
    std::unique_ptr<CGraphCanvas> m_pCanvas;
    std::function<void(int, bool)> m_checkHandler;
    std::function<void(QPainter&)> m_overlay;
    std::set<int> m_notifying;
    std::deque<int> m_keys;
    bool m_bPainting = false;
    // The view asked for its paint handler (the first paint needs it too).
    bool m_bRedrawPending = true;
    bool m_bInputLocked = false;
};

}  // namespace tarvo::app
