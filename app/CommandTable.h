#pragma once
// The window's command vocabulary in one table: id, handler, enabling and
// check mark, menu text with its shown keys, status-bar prompt and tooltip,
// toolbar picture and accelerators. The menu and toolbar layouts below list
// ids only, so each command is described once.
#include <QKeySequence>
#include <QList>
#include <QString>
#include <functional>
#include <vector>

namespace tarvo::app {

class CTarvoApp;

struct CommandDef {
    int id;
    const char* handlerName;        // who answers it, as in the code: "CTarvoView::OnHelp"
    QString text;                   // menu text with mnemonic and the shown keys after a tab
    QString prompt;                 // resource string: status prompt, newline, tooltip
    QString icon;                   // toolbar picture, empty when not on the toolbar
    QList<QKeySequence> keys;       // accelerators
    std::function<void()> handler;  // empty: no handler, nothing happens
    std::function<bool()> enabled;  // empty: always enabled
    std::function<bool()> checked;  // empty: no check mark
    std::function<void()> update;   // a core update handler that sets check marks itself
};

std::vector<CommandDef> BuildCommandTable(CTarvoApp& app);

// Menu 128: popups of items; id 0 is a separator, a negative id names a
// nested popup (its index in the nested list).
struct MenuItem {
    int id;
    const char* popup;  // for a nested popup: its text
    std::vector<int> nested;
};
struct MenuPopup {
    const char* text;
    std::vector<MenuItem> items;
};
const std::vector<MenuPopup>& MenuLayout();

// The menus' object names: items appended later find their menu by these,
// never by its caption, which is translated.
inline constexpr char kMenuFile[] = "menuFile";
inline constexpr char kMenuEdit[] = "menuEdit";
inline constexpr char kMenuView[] = "menuView";
inline constexpr char kMenuOption[] = "menuOption";
inline constexpr char kMenuTestMode[] = "menuTestMode";
inline constexpr char kMenuPrintChoice[] = "menuPrintChoice";
inline constexpr char kMenuCom[] = "menuCom";
inline constexpr char kMenuHelp[] = "menuHelp";
// The object name of a popup of MenuLayout() by its source text; empty for
// any other text.
const char* MenuObjectName(const char* popupText);

// Toolbar 128: ten buttons and four separators (0).
const std::vector<int>& ToolbarLayout();

constexpr int kRecentFilePlaceholder = 57616;  // "最近文件(Resent File)" until the list has entries
constexpr int kFirstRecentFile = 57616;        // entries 57616..57619

}  // namespace tarvo::app
