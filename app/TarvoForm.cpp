#include "app/TarvoForm.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QResizeEvent>
#include <algorithm>

#include "app/FormLayout.h"
#include "app/GraphCanvas.h"
#include "app/Language.h"
#include "app/MessageBox.h"
#include "app/RecordSpin.h"
#include "platform/ControlIds.h"
#include "view/TarvoView.h"

namespace tarvo::app {

namespace {

// The edits whose change notification the view answers. The coefficient
// edits answer the user's typing only: the program shows 1.0 as "1", which
// the coefficient rule would pad into 10000.
struct EditChange {
    int id;
    void (CTarvoView::*handler)();
    bool onProgramWrite;
};

const EditChange kEditChanges[] = {
    {ids::kEditRecord, &CTarvoView::OnChangeRecord, true},
    {ids::kEditTestMass, &CTarvoView::OnChangeTestMass, true},
    {ids::kEditStartFloor, &CTarvoView::OnChangeStartFloor, true},
    {ids::kEditTargetFloor, &CTarvoView::OnChangeTargetFloor, true},
    {ids::kEditTestDate, &CTarvoView::OnChangeTestDate, true},
    {ids::kEditGravity, &CTarvoView::OnChangeGravity, true},
    {ids::kEditCoefZ, &CTarvoView::OnChangeCoefZ, false},
    {ids::kEditCoefX, &CTarvoView::OnChangeCoefX, false},
    {ids::kEditCoefY, &CTarvoView::OnChangeCoefY, false},
    {ids::kEditFilterZ, &CTarvoView::OnChangeFilterZ, true},
    {ids::kEditModel, &CTarvoView::OnChangeModel, true},
    {ids::kEditMaker, &CTarvoView::OnChangeMaker, true},
};

const EditChange* FindEditChange(int id) {
    for (const EditChange& e : kEditChanges)
        if (e.id == id) return &e;
    return nullptr;
}

Qt::Alignment LabelAlignment(unsigned flags) {
    if (flags & kAlignRight) return Qt::AlignRight | Qt::AlignVCenter;
    if (flags & kAlignCenter) return Qt::AlignHCenter | Qt::AlignVCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// A label one text line high at least, centred on its dialog-unit box, so
// the face's descenders are not cut off.
QRect LabelRect(const QRect& box, int lineHeight) {
    if (box.height() >= lineHeight) return box;
    QRect r = box;
    r.setHeight(lineHeight);
    r.moveCenter(box.center());
    return r;
}

// The row captions beside the graph stand on their rows: the rows are fixed
// pixel offsets below the graph's top (its frame 1059 moved down by 8, see
// view/CurveDisplay.cpp), which dialog units scaled to this font do not meet.
struct RowCaption {
    int id;
    int row;
};
constexpr RowCaption kRowCaptions[] = {{ids::kCaptionSpeedAcc, 107},
                                       {ids::kCaptionAccZ, 187},
                                       {ids::kCaptionAccX, 267},
                                       {ids::kCaptionAccY, 347}};
constexpr int kGraphTopInFrame = 8;

// A caption in another language may be wider than its box, which was made
// for the Chinese one: it takes a smaller face until it fits.
void FitCaption(QWidget* w, const QString& text) {
    QFont font = w->parentWidget() ? w->parentWidget()->font() : w->font();
    const int room = w->width() - 2;
    while (font.pixelSize() > 9 && QFontMetrics(font).horizontalAdvance(text) > room)
        font.setPixelSize(font.pixelSize() - 1);
    w->setFont(font);
}

// The captions of one column share one face: the smallest any of them
// needed to fit, so a long caption does not stand out in a smaller face
// among the others.
void EvenCaptionFaces(const QList<QLabel*>& captions) {
    int pixels = 0;
    for (const QLabel* l : captions)
        if (!l->text().isEmpty())
            pixels = pixels ? std::min(pixels, l->font().pixelSize()) : l->font().pixelSize();
    if (!pixels) return;
    for (QLabel* l : captions) {
        QFont font = l->font();
        font.setPixelSize(pixels);
        l->setFont(font);
    }
}

// The edit's own menu without the shown keys: the frame's accelerators come
// first, so Ctrl+Z, Ctrl+X, Ctrl+C and Ctrl+V are not the edit's.
void ShowEditMenu(QLineEdit* edit, const QPoint& at) {
    QMenu* menu = edit->createStandardContextMenu();
    for (QAction* a : menu->actions()) a->setText(a->text().section('\t', 0, 0));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(edit->mapToGlobal(at));
}

QString ZoneTip(int id) {
    switch (id) {
        case kButtonTimeScale:
            return QCoreApplication::translate("FormLayout", "下一个时间刻度 (也可点击曲线图上方的刻度)");
        case kButtonEarlier:
            return QCoreApplication::translate("FormLayout", "向前一格 (也可点击曲线图右边)");
        case kButtonLater:
            return QCoreApplication::translate("FormLayout", "向后一格 (也可点击曲线图左边)");
    }
    return QString();
}

}  // namespace

CTarvoForm::CTarvoForm(QWidget* parent) : QWidget(parent) {
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(kFormFontPixels);
    setFont(font);
    // The form's own size is its least; a larger window gives the room to
    // the graph.
    setMinimumSize(FormSizePixels());
    resize(FormSizePixels());
    setAutoFillBackground(true);
    CreateControls();
    m_pCanvas = std::make_unique<CGraphCanvas>(size());
    // Curves drawn outside painting (a run's growing curves, a record drawn
    // on its selection) are shown with the next pass of the event loop.
    m_pCanvas->SetDrawnHandler([this] {
        if (!m_bPainting) update(m_graphTransform.mapRect(GraphArea()).adjusted(-1, -1, 1, 1));
    });
}

CTarvoForm::~CTarvoForm() = default;

void CTarvoForm::CreateControls() {
    const int lineHeight = fontMetrics().height();
    for (const FormControlDef& def : FormControls()) {
        QRect box = DluToPixels(def.x, def.y, def.w, def.h);
        const QString text = QCoreApplication::translate("FormLayout", def.text);
        QWidget* w = nullptr;
        switch (def.kind) {
            case FormControlKind::Group:
                w = new QGroupBox(text, this);
                w->lower();
                break;
            case FormControlKind::Label: {
                auto* label = new QLabel(text, this);
                label->setAlignment(LabelAlignment(def.flags));
                box = LabelRect(box, lineHeight);
                w = label;
                break;
            }
            case FormControlKind::Edit: {
                auto* edit = new QLineEdit(this);
                edit->setTextMargins(1, 0, 1, 0);
                if (def.flags & kAlignCenter) edit->setAlignment(Qt::AlignCenter);
                edit->setReadOnly(def.flags & kReadOnly);
                if (def.flags & kDigitsOnly)
                    edit->setValidator(new QRegularExpressionValidator(QRegularExpression("-?[0-9]*"), edit));
                const int id = def.id;
                connect(edit, &QLineEdit::textEdited, this, [this, id] { NotifyChange(id, true); });
                edit->setContextMenuPolicy(Qt::CustomContextMenu);
                connect(edit, &QLineEdit::customContextMenuRequested, edit,
                        [edit](const QPoint& at) { ShowEditMenu(edit, at); });
                edit->installEventFilter(this);
                w = edit;
                break;
            }
            case FormControlKind::Button: {
                auto* button = new QPushButton(text, this);
                if (def.id == ids::kButtonStartStop) {
                    connect(button, &QPushButton::clicked, this, &CTarvoForm::startStopClicked);
                } else {
                    const int id = def.id;
                    button->setFocusPolicy(Qt::NoFocus);
                    button->setToolTip(ZoneTip(id));
                    connect(button, &QPushButton::clicked, this, [this, id] { ClickGraphZone(id); });
                }
                button->installEventFilter(this);
                w = button;
                break;
            }
            case FormControlKind::Logo: {
                auto* logo = new QLabel(this);
                logo->setPixmap(QPixmap(QStringLiteral(":/logo.png")));
                logo->setAlignment(Qt::AlignCenter);
                w = logo;
                break;
            }
            case FormControlKind::Spin:
                m_pSpin = new CRecordSpin(this);
                m_pSpin->installEventFilter(this);
                w = m_pSpin;
                break;
        }
        w->setGeometry(box);
        m_placed.push_back({w, box, def.id});
        if (def.kind == FormControlKind::Label && CurrentLanguage() != kLanguageChinese) FitCaption(w, text);
        if (def.id) {
            w->setObjectName(QString::number(def.id));
            m_controls[def.id] = w;
        }
    }
    if (CurrentLanguage() != kLanguageChinese) EvenCaptionFaces(ParameterCaptions());
    m_pSpin->SetBuddy(Edit(ids::kEditRecord));
    m_pSpin->SetWriter([this](int pos) { SetControlText(ids::kEditRecord, std::to_string(pos)); });

    const int graphTop = Control(ids::kGraphFrame)->geometry().top() + kGraphTopInFrame;
    for (const RowCaption& caption : kRowCaptions) {
        QWidget* label = Control(caption.id);
        QRect box = label->geometry();
        box.moveCenter(QPoint(box.center().x(), graphTop + caption.row));
        label->setGeometry(box);
        for (Placed& p : m_placed)
            if (p.widget == label) p.base = box;
    }
}

void CTarvoForm::FocusFirstEdit() {
    for (const FormControlDef& def : FormControls()) {
        if (def.kind != FormControlKind::Edit) continue;
        Edit(def.id)->setFocus();
        return;
    }
}

QList<QLabel*> CTarvoForm::ParameterCaptions() const {
    QList<QLabel*> out;
    const QRect group = Control(ids::kGroupParameters)->geometry();
    for (QLabel* l : findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (l->pixmap().isNull() && group.contains(l->geometry())) out << l;
    return out;
}

QList<QLabel*> CTarvoForm::PanelCaptions() const {
    // The right-aligned captions before the values (headings span the group).
    QList<QLabel*> out;
    for (int id : ids::kPanelCaptions) {
        auto* l = qobject_cast<QLabel*>(Control(id));
        if (l && (l->alignment() & Qt::AlignRight)) out << l;
    }
    return out;
}

QWidget* CTarvoForm::Control(int id) const {
    auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second;
}

QLineEdit* CTarvoForm::Edit(int id) const {
    return qobject_cast<QLineEdit*>(Control(id));
}

void CTarvoForm::NotifyChange(int id, bool byUser) {
    const EditChange* change = FindEditChange(id);
    if (!change || !m_pView || (!byUser && !change->onProgramWrite)) return;
    // A handler that writes its own edit again must not start over.
    if (!m_notifying.insert(id).second) return;
    (m_pView->*change->handler)();
    m_notifying.erase(id);
    emit controlChanged(id);
}

// ---- IFormControls --------------------------------------------------------

void CTarvoForm::SetControlText(int id, const std::string& utf8) {
    QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    QWidget* w = Control(id);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        // The user's own data: never translated.
        edit->setText(text);
        NotifyChange(id, false);
        return;
    }
    // Captions the core sets arrive in the shown language.
    if (auto* label = qobject_cast<QLabel*>(w)) {
        label->setText(text);
        if (CurrentLanguage() != kLanguageChinese) {
            FitCaption(label, text);
            const QList<QLabel*> column = PanelCaptions();
            if (column.contains(label)) EvenCaptionFaces(column);
        }
    } else if (auto* button = qobject_cast<QPushButton*>(w)) {
        button->setText(text);
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
        group->setTitle(text);
    }
}

std::string CTarvoForm::GetControlText(int id) const {
    QWidget* w = Control(id);
    QString text;
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        text = edit->text();
    else if (auto* label = qobject_cast<QLabel*>(w))
        text = label->text();
    else if (auto* button = qobject_cast<QPushButton*>(w))
        text = button->text();
    else if (auto* group = qobject_cast<QGroupBox*>(w))
        text = group->title();
    return text.toStdString();
}

void CTarvoForm::SetSpinRange(int id, int lower, int upper) {
    if (id == ids::kSpinRecord && m_pSpin) m_pSpin->SetRange(lower, upper);
}

// Where the control is at the form's own size: the core lays the graph out
// in those pixels whatever the window's size.
Rect CTarvoForm::ControlRect(int id) const {
    for (const Placed& p : m_placed)
        if (p.id == id && id != 0)
            return Rect{p.base.left(), p.base.top(), p.base.left() + p.base.width(),
                        p.base.top() + p.base.height()};
    return {};
}

void CTarvoForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOutControls();
}

void CTarvoForm::LayOutControls() {
    const QSize base = FormSizePixels();
    const int dx = std::max(0, width() - base.width());
    const int dy = std::max(0, height() - base.height());
    QRect frame, record;
    for (const Placed& p : m_placed) {
        if (p.id == ids::kGraphFrame) frame = p.base;
        if (p.id == ids::kEditRecord) record = p.base;
    }
    // The graph's frame grows by the extra room and its drawing is scaled
    // about the frame's corner; the result panel keeps to the right, the
    // controls under the graph to the bottom, the parameters where they are.
    QTransform t;
    if (frame.width() > 0 && frame.height() > 0) {
        const double sx = static_cast<double>(frame.width() + dx) / frame.width();
        const double sy = static_cast<double>(frame.height() + dy) / frame.height();
        t.translate(frame.left(), frame.top());
        t.scale(sx, sy);
        t.translate(-frame.left(), -frame.top());
    }
    const bool changed = t != m_graphTransform;
    m_graphTransform = t;
    for (const Placed& p : m_placed) {
        QRect r = p.base;
        if (p.id == ids::kGraphFrame) {
            r.adjust(0, 0, dx, dy);
        } else if (r.left() >= frame.right()) {
            r.translate(dx, 0);
        } else if (r.top() >= frame.bottom() - 2) {
            if (p.id == ids::kEditModel || p.id == ids::kEditMaker) r.setWidth(r.width() + dx);
            r.translate(r.left() >= record.left() ? dx : 0, dy);
        } else if (r.left() < frame.left() && r.right() >= frame.left() - 20 && r.top() > frame.top()) {
            // A row caption beside the graph stays on its row.
            r.moveCenter(QPoint(r.center().x(), qRound(t.map(QPointF(r.center().x(), r.center().y())).y())));
        }
        p.widget->setGeometry(r);
    }
    // At an unchanged scale the drawing stays (curves drawn outside painting
    // before the form was first shown among it).
    if (m_pCanvas && (changed || m_pCanvas->Image().size() != size())) {
        m_pCanvas->Resize(size());
        m_pCanvas->SetTransform(t);
        m_bRedrawPending = true;
        update();
    }
}

// The view asks for its paint handler this way. Any other paint of the form
// (an expose, a control changing its text) only shows the backing image, so
// curves drawn into it outside painting are not covered by a fresh grid.
void CTarvoForm::InvalidateRect(const Rect& rect, bool /*erase*/) {
    m_bRedrawPending = true;
    update(m_graphTransform.mapRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()))
               .adjusted(-1, -1, 1, 1));
}

void CTarvoForm::UpdateWindow() {
    // A repaint asked for from inside the paint handler is already under way.
    if (m_bPainting) return;
    // The paint handler runs now even when the form is not on screen yet:
    // what is drawn right after (a metering sweep, a record's curves) must
    // come after it, never be covered by it later.
    if (m_bRedrawPending) Redraw();
    repaint();
}

void CTarvoForm::Redraw() {
    const bool wasPainting = m_bPainting;
    m_bPainting = true;
    m_bRedrawPending = false;
    // Erase first: the hatch covers the rectangle without its right column
    // and bottom row, where a curve that reached the edge left its end.
    m_pCanvas->Erase(GraphArea());
    m_pView->OnDraw(m_pCanvas->Context());
    m_bPainting = wasPainting;
}

QRect CTarvoForm::GraphArea() const {
    if (!m_pView) return rect();
    const Rect& g = m_pView->m_rcGraph;
    return QRect(g.left, g.top, g.Width() + 1, g.Height() + 1);
}

MsgAnswer CTarvoForm::MessageBox(const std::string& utf8, MsgType type) {
    return ShowMessageBox(window(), QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())),
                          type);
}

IDrawContext* CTarvoForm::GetGraphContext() {
    return &m_pCanvas->Context();
}

bool CTarvoForm::TakeKeyPress(int& key) {
    if (m_keys.empty()) return false;
    key = m_keys.front();
    m_keys.pop_front();
    return true;
}

void CTarvoForm::SetCommandChecked(int id, bool checked) {
    if (m_checkHandler) m_checkHandler(id, checked);
}

// ---- events -----------------------------------------------------------------

void CTarvoForm::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (!m_pView) return;
    m_bPainting = true;
    if (m_bRedrawPending)
        Redraw();
    else
        m_pView->PaintControls();
    m_bPainting = false;
    QPainter painter(this);
    painter.setClipRegion(event->region());
    m_pCanvas->Paint(painter);
    painter.setTransform(m_graphTransform);
    if (m_overlay) m_overlay(painter);
}

// The buttons act exactly as a click in their zone of the graph does.
void CTarvoForm::ClickGraphZone(int id) {
    if (!m_pView || m_pView->IsAcquiring()) return;
    const Rect& g = m_pView->m_rcGraph;
    const int y = g.top + g.Height() / 2;
    const int x = id == kButtonLater ? g.left + 25 : id == kButtonEarlier ? g.right - 40 : g.left + 150;
    m_pView->OnLButtonDown(0, Point{x, y});
}

void CTarvoForm::mousePressEvent(QMouseEvent* event) {
    // While a preparation or a run is under way a click on the graph must not
    // scroll or rescale the live view: only keys and the start/stop button act.
    if (m_pView && event->button() == Qt::LeftButton && !m_pView->IsAcquiring()) {
        // In the graph's own pixels, where its zones are.
        const QPoint p = m_graphTransform.inverted().map(event->position()).toPoint();
        m_pView->OnLButtonDown(0, Point{p.x(), p.y()});
    }
    QWidget::mousePressEvent(event);
}

// While a preparation or recording run is under way it takes the key presses
// addressed to the form one at a time; at other times keys are not kept, so
// a run never sees a key typed long before it started. A key taken for the
// run does not reach the control as well: typing into an edit must not
// change the record that is being recorded.
bool CTarvoForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && m_pView && m_pView->IsAcquiring()) {
        QueueRunKey(static_cast<QKeyEvent*>(event)->key());
        return true;
    }
    // Inside a text field the usual edit keys (undo, cut, copy, paste and
    // their older forms) edit the text: a stored run must not go because
    // Ctrl+Z or Ctrl+X was meant for a typing slip. The record commands keep
    // their menu items, toolbar buttons and keys elsewhere on the form.
    // Other keys of the frame's table are consulted before the field sees
    // them: left unaccepted, the override lets the shortcut fire; a key whose
    // command is disabled is swallowed, not edited with.
    if ((event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
        IsAccelerator(static_cast<QKeyEvent*>(event)) &&
        !(qobject_cast<QLineEdit*>(watched) && IsTextEditKey(static_cast<QKeyEvent*>(event)))) {
        event->ignore();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CTarvoForm::QueueRunKey(int key) {
    if (m_keys.size() < 64) m_keys.push_back(key);
}

bool CTarvoForm::IsTextEditKey(const QKeyEvent* key) {
    for (QKeySequence::StandardKey k :
         {QKeySequence::Undo, QKeySequence::Redo, QKeySequence::Cut, QKeySequence::Copy, QKeySequence::Paste})
        if (key->matches(k)) return true;
    // The older forms every text field on this platform also knows.
    const QKeySequence pressed(QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key())));
    for (const char* keys : {"Alt+Backspace", "Shift+Del", "Ctrl+Ins", "Shift+Ins"})
        if (QKeySequence(QLatin1String(keys)).matches(pressed) == QKeySequence::ExactMatch) return true;
    return false;
}

bool CTarvoForm::IsAccelerator(const QKeyEvent* key) const {
    const QKeySequence pressed(QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key())));
    for (const QAction* a : window()->actions())
        for (const QKeySequence& keys : a->shortcuts())
            if (keys.matches(pressed) == QKeySequence::ExactMatch) return true;
    return false;
}

void CTarvoForm::SetInputLocked(bool locked) {
    if (locked == m_bInputLocked) return;
    m_bInputLocked = locked;
    if (m_pSpin) m_pSpin->setEnabled(!locked);
    for (int id : {kButtonTimeScale, kButtonEarlier, kButtonLater})
        if (QWidget* button = Control(id)) button->setEnabled(!locked);
    // Read-only rather than disabled, so the figures stay readable; pasting,
    // dropping and composed input are refused as typing is.
    for (const FormControlDef& def : FormControls()) {
        QLineEdit* edit = def.kind == FormControlKind::Edit ? Edit(def.id) : nullptr;
        if (edit) edit->setReadOnly(locked || (def.flags & kReadOnly));
    }
}

}  // namespace tarvo::app
