#include "app/MainFrm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProxyStyle>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyleOptionMenuItem>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

#include "app/AppStrings.h"
#include "app/FileNames.h"
#include "app/Language.h"
#include "app/MessageBox.h"
#include "app/RecordSpin.h"
#include "app/RunDriver.h"
#include "app/TarvoApp.h"
#include "app/TarvoForm.h"
#include "app/compare/CompareWindow.h"
#include "app/import/ImportDialog.h"
#include "app/register/RegisterWindow.h"

namespace tarvo::app {

namespace {

constexpr int kBarCommandToolBar = 59392;
constexpr int kBarCommandStatusBar = 59393;
constexpr QSize kButtonSize(53, 28);

// Lock-key state as the kernel's keyboard LEDs show it; false where the
// machine does not expose them.
bool LockLedOn(const QString& suffix) {
    const QDir leds(QStringLiteral("/sys/class/leds"));
    for (const QString& name : leds.entryList({QStringLiteral("*::") + suffix}, QDir::Dirs | QDir::System)) {
        QFile f(leds.filePath(name + QStringLiteral("/brightness")));
        if (f.open(QIODevice::ReadOnly) && f.readAll().trimmed() != "0") return true;
    }
    return false;
}

QString PromptOf(const QString& resource) {
    return resource.section('\n', 0, 0);
}
QString TipOf(const QString& resource) {
    return resource.section('\n', 1);
}

// Separator lines in a band of their own, as the platform's menus had them:
// a style's two-pixel separator at the top of a menu (View, Option) would
// lie under the menu's frame.
class MenuStyle : public QProxyStyle {
public:
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        QSize s = QProxyStyle::sizeFromContents(type, option, size, widget);
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (type == CT_MenuItem && item && item->menuItemType == QStyleOptionMenuItem::Separator)
            s.setHeight(std::max(s.height(), 9));
        return s;
    }
};

// A check mark where the command is checked and nothing where it is not: an
// unchecked item is made uncheckable, so no style draws an empty box.
// The shown text of a command-table or menu text (the Chinese source).
QString Shown(const QString& source) {
    return QCoreApplication::translate("CommandTable", source.toUtf8().constData());
}

void SetCheckMark(QAction* action, bool checked) {
    action->setCheckable(checked);
    action->setChecked(checked);
}

}  // namespace

CMainFrame::CMainFrame(CTarvoApp& app) : m_app(app), m_pForm(new CTarvoForm) {
    setWindowTitle(ShownWindowTitle());
    setWindowIcon(QIcon(QStringLiteral(":/tarvo.png")));
    move(1, 1);
    resize(1280, 800);
    setAcceptDrops(true);

    // The form's dialog-unit size is its least: a smaller window scrolls it,
    // a larger one gives the graph the room.
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scroll->setWidgetResizable(true);
    scroll->setWidget(m_pForm);
    setCentralWidget(scroll);
    // Keys are addressed to the form from the start: its first edit has the
    // focus when the window opens, not the scrolling frame around it.
    scroll->setFocusPolicy(Qt::NoFocus);
    m_pForm->FocusFirstEdit();

    m_commands = BuildCommandTable(app);
    CreateActions();
    CreateMenu();
    CreateToolBar();
    CreateStatusBar();
    m_appendedActions.append(AddCompareMenuItem(
        *this, [this]() -> const CTarvoDoc* { return &m_app.Doc(); },
        [this] { return m_app.DocumentTitle(); }, [this] { return m_app.Doc().m_nCurRecord; }));
    m_appendedActions.append(AddImportMenuItem(
        *this, [this] { return &m_app.View(); }, [this] { UpdateCommandUI(); }));
    m_appendedActions.append(AddRegisterMenuItem(*this, m_app));
    m_appendedActions.removeAll(nullptr);
    AddLanguageMenu(*this);
    // Like the other appended items, the language waits while a run is under way.
    if (auto* language = findChild<QMenu*>(QStringLiteral("language")))
        m_appendedActions.append(language->actions());
    // The menus of the table take their shown titles; the language menu
    // keeps its two-language one.
    for (QAction* a : menuBar()->actions()) {
        if (!a->menu()) continue;
        a->setText(Shown(a->text()));
        for (QAction* item : a->menu()->actions())
            if (item->menu() && item->menu()->objectName() != QLatin1String("language"))
                item->setText(Shown(item->text()));
    }
    m_pForm->SetCheckHandler([this](int id, bool on) {
        if (QAction* a = Action(id)) SetCheckMark(a, on);
    });
    connect(m_pForm, &CTarvoForm::controlChanged, this, [this] { UpdateCommandUI(); });
    connect(m_pForm, &CTarvoForm::startStopClicked, this, [this] { Runs().StartStop(); });
}

CMainFrame::~CMainFrame() = default;

const CommandDef* CMainFrame::Command(int id) const {
    for (const CommandDef& c : m_commands)
        if (c.id == id) return &c;
    return nullptr;
}

void CMainFrame::CreateActions() {
    for (const CommandDef& c : m_commands) {
        auto* action = new QAction(Shown(c.text), this);
        action->setObjectName(QString::number(c.id));
        const QString prompt = Shown(c.prompt);
        action->setStatusTip(PromptOf(prompt));
        action->setToolTip(TipOf(prompt).isEmpty() ? PromptOf(prompt) : TipOf(prompt));
        if (!c.icon.isEmpty()) action->setIcon(QIcon(c.icon));
        // The pictures belong to the toolbar; menu items show text only.
        action->setIconVisibleInMenu(false);
        action->setShortcuts(c.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        const int id = c.id;
        connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
        addAction(action);  // keys work for commands that are in no menu
        m_actions.insert(c.id, action);
    }
}

void CMainFrame::CreateMenu() {
    auto* style = new MenuStyle;
    style->setParent(this);
    for (const MenuPopup& popup : MenuLayout()) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(popup.text));
        menu->setObjectName(QString::fromLatin1(MenuObjectName(popup.text)));
        // The View and Option menus begin with a separator line: draw it.
        menu->setSeparatorsCollapsible(false);
        menu->setStyle(style);
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);
        if (!m_pFileMenu) m_pFileMenu = menu;
        for (const MenuItem& item : popup.items) {
            if (item.id == 0) {
                menu->addSeparator();
            } else if (item.id < 0) {
                QMenu* sub = menu->addMenu(QString::fromUtf8(item.popup));
                sub->setObjectName(QString::fromLatin1(MenuObjectName(item.popup)));
                sub->setStyle(style);
                connect(sub, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);
                for (int id : item.nested) sub->addAction(Action(id));
            } else {
                menu->addAction(Action(item.id));
            }
        }
    }
}

void CMainFrame::CreateToolBar() {
    m_pToolBar = addToolBar(QString());
    m_pToolBar->setObjectName(QStringLiteral("128"));
    m_pToolBar->setIconSize(QSize(24, 20));
    m_pToolBar->setAllowedAreas(Qt::AllToolBarAreas);
    m_pToolBar->setMovable(true);
    m_pToolBar->setFloatable(true);
    for (int id : ToolbarLayout()) {
        if (id == 0) {
            m_pToolBar->addSeparator();
            continue;
        }
        m_pToolBar->addAction(Action(id));
        if (QWidget* button = m_pToolBar->widgetForAction(Action(id))) button->setFixedSize(kButtonSize);
    }
    addToolBar(Qt::TopToolBarArea, m_pToolBar);
}

void CMainFrame::CreateStatusBar() {
    // The message pane shows the idle prompt; hovering a command shows its
    // prompt in its place for as long as the pointer stays.
    auto* idle = new QLabel(QCoreApplication::translate("CMainFrame", kIdlePrompt));
    statusBar()->addWidget(idle, 1);
    const char* captions[3] = {QT_TRANSLATE_NOOP("CMainFrame", "大写"),
                               QT_TRANSLATE_NOOP("CMainFrame", "数字"),
                               QT_TRANSLATE_NOOP("CMainFrame", "滚动")};
    for (int i = 0; i < 3; ++i) {
        m_pLocks[i] = new QLabel(QCoreApplication::translate("CMainFrame", captions[i]));
        m_pLocks[i]->setObjectName(QString::number(59137 + i));
        m_pLocks[i]->setFrameShape(QFrame::Panel);
        m_pLocks[i]->setFrameShadow(QFrame::Sunken);
        m_pLocks[i]->setAlignment(Qt::AlignCenter);
        m_pLocks[i]->setMinimumWidth(m_pLocks[i]->fontMetrics().horizontalAdvance(m_pLocks[i]->text()) + 12);
        statusBar()->addPermanentWidget(m_pLocks[i]);
    }
    UpdateLockIndicators();
}

void CMainFrame::UpdateLockIndicators() {
    const char* leds[3] = {"capslock", "numlock", "scrolllock"};
    // An indicator shows its caption while the lock is on, like the
    // platform's panes; off, the caption is grayed.
    for (int i = 0; i < 3; ++i) m_pLocks[i]->setEnabled(LockLedOn(QString::fromLatin1(leds[i])));
}

void CMainFrame::RunCommand(int id) {
    const CommandDef* c = Command(id);
    if (!c) return;
    m_lastHandler = QString::fromUtf8(c->handlerName);
    if (Busy() || (c->enabled && !c->enabled())) return;
    if (c->handler) c->handler();
    UpdateCommandUI();
}

void CMainFrame::UpdateCommandUI() {
    // A run takes no command; the record spin and the edits wait for it as well.
    const bool running = Busy();
    m_pForm->SetInputLocked(running);
    for (QAction* a : m_recentActions) a->setEnabled(!running);
    for (QAction* a : m_appendedActions) a->setEnabled(!running);
    for (const CommandDef& c : m_commands) {
        QAction* a = Action(c.id);
        if (running) {
            a->setEnabled(false);
            continue;
        }
        a->setEnabled(true);
        if (c.enabled) a->setEnabled(c.enabled());
        if (c.checked) SetCheckMark(a, c.checked());
        if (c.update) c.update();
    }
}

void CMainFrame::UpdateRecentFileMenu() {
    for (QAction* a : m_recentActions) {
        m_pFileMenu->removeAction(a);
        a->deleteLater();
    }
    m_recentActions.clear();
    QAction* placeholder = Action(kRecentFilePlaceholder);
    const QStringList& files = m_app.RecentFiles().Files();
    placeholder->setVisible(files.isEmpty());
    for (int i = 0; i < files.size(); ++i) {
        auto* a = new QAction(
            QStringLiteral("&%1 %2").arg(i + 1).arg(ShownFileName(QDir::toNativeSeparators(files[i]))), this);
        a->setObjectName(QString::number(kFirstRecentFile + i));
        a->setStatusTip(Shown(QStringLiteral("打开该文档")));
        connect(a, &QAction::triggered, this, [this, i] {
            m_lastHandler = QStringLiteral("CTarvoApp::OnFileMruFile");
            m_app.OnFileMruFile(i);
            UpdateCommandUI();
        });
        m_pFileMenu->insertAction(placeholder, a);
        m_recentActions.append(a);
    }
}

QSize CMainFrame::FormFitSize() const {
    // The bars' heights from their size hints: before the window is first
    // shown its layout has not placed them yet.
    int bars = menuBar()->sizeHint().height() + statusBar()->sizeHint().height();
    if (!m_pToolBar->isHidden()) bars += m_pToolBar->sizeHint().height();
    return m_pForm->minimumSize() + QSize(0, bars);
}

void CMainFrame::ResizeParentToFit() {
    const QSize fit = FormFitSize();
    QSize size(std::min(width(), fit.width()), std::min(height(), fit.height()));
    // On a small screen or at a high scale factor the window stays on the
    // screen, title bar and close button included; the form scrolls inside.
    if (const QScreen* where = screen()) {
        const QRect room = where->availableGeometry();
        QSize frame = frameGeometry().size() - geometry().size();
        if (frame.isEmpty()) frame = QSize(16, 40);  // not decorated yet: a window manager's usual frame
        size = size.boundedTo(room.size() - frame).expandedTo(QSize(200, 150));
        const QPoint at(
            std::clamp(x(), room.left(), std::max(room.left(), room.right() - size.width() - frame.width())),
            std::clamp(y(), room.top(),
                       std::max(room.top(), room.bottom() - size.height() - frame.height())));
        move(at);
    }
    resize(size);
}

void CMainFrame::ToggleToolBar() {
    m_pToolBar->setVisible(!m_pToolBar->isVisible());
}
void CMainFrame::ToggleStatusBar() {
    statusBar()->setVisible(!statusBar()->isVisible());
}
bool CMainFrame::IsToolBarShown() const {
    return !m_pToolBar->isHidden();
}
bool CMainFrame::IsStatusBarShown() const {
    return !statusBar()->isHidden();
}

CRunDriver& CMainFrame::Runs() {
    // Made on first use: the view exists only once the document is set up.
    if (!m_pRunDriver) {
        m_pRunDriver = new CRunDriver(m_app.View(), this);
        connect(m_pRunDriver, &CRunDriver::busyChanged, this, [this](bool busy) {
            // While it runs, a key pressed anywhere in the window is the
            // run's, whichever control (or none) has the focus.
            if (busy)
                qApp->installEventFilter(this);
            else
                qApp->removeEventFilter(this);
            UpdateCommandUI();
        });
        connect(m_pRunDriver, &CRunDriver::finished, this, [this](const QString& message) {
            if (!message.isEmpty()) ShowMessageBox(this, message, MsgType::Ok);
            UpdateCommandUI();
            // After the event loop's turn: a queued start may begin at once.
            QTimer::singleShot(0, this, [this] { RunIdleTasks(); });
        });
    }
    return *m_pRunDriver;
}

bool CMainFrame::Busy() const {
    return m_pRunDriver && m_pRunDriver->Busy();
}

void CMainFrame::WhenIdle(std::function<void()> task) {
    if (!Busy()) {
        task();
        return;
    }
    m_idleTasks.push_back(std::move(task));
}

void CMainFrame::RunIdleTasks() {
    while (!m_idleTasks.empty() && !Busy()) {
        std::function<void()> task = std::move(m_idleTasks.front());
        m_idleTasks.erase(m_idleTasks.begin());
        task();
    }
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // The window stays while the collector is streaming: its record would
    // be lost and the collector left running. The user ends the run first.
    if (Busy()) {
        event->ignore();
        return;
    }
    if (!m_app.SaveModified()) {
        event->ignore();
        return;
    }
    m_app.RecentFiles().Save();
    event->accept();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    // No other document while a run records into this one.
    if (event->mimeData()->hasUrls() && !Busy()) event->acceptProposedAction();
}

// A dropped file opens as the document, like Open; of several the first.
void CMainFrame::dropEvent(QDropEvent* event) {
    if (Busy()) return;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (!url.isLocalFile()) continue;
        event->acceptProposedAction();
        // The name's bytes from the URL's own encoding: a name that is not
        // UTF-8 arrives as it is on disk.
        m_app.OpenDocumentFile(
            DecodeFileName(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1())));
        UpdateCommandUI();
        return;
    }
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && Busy()) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == this) {
            m_pForm->QueueRunKey(static_cast<QKeyEvent*>(event)->key());
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool CMainFrame::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        UpdateLockIndicators();
        UpdateCommandUI();
    } else if (event->type() == QEvent::KeyRelease) {
        UpdateLockIndicators();
    }
    return QMainWindow::event(event);
}

}  // namespace tarvo::app
