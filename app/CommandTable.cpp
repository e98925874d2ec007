/*
 * Describes the window's commands as data. BuildCommandTable() returns rows whose small functions
 * reach the view, the document or the frame through the application when a command is used, and
 * two fixed lists say where commands stand on the menu and the toolbar. Those lists hold ids, so
 * an id placed there needs a row in the table to get its text, picture and action. The handlers
 * keep a raw pointer to the application, which must therefore outlive the table and any copy of
 * its functions.
 */
#include "app/CommandTable.h"

#include "app/MainFrm.h"
#include "app/RunDriver.h"
#include "app/Printing.h"
#include "app/TarvoApp.h"
#include "view/TarvoView.h"

namespace tarvo::app {

namespace {

// Lets a row give several sequences for one command, as undo does with Ctrl+Z and Alt+Backspace.
// The keys written after the tab in a row's menu text are only text; this list is what holds the
// accelerators.
QList<QKeySequence> Keys(std::initializer_list<QKeySequence> keys) { return QList<QKeySequence>(keys); }

}  // namespace

// The three accessors below are copied into the handlers and ask the application anew on each
// call. Building the table therefore calls none of View(), Doc() and Frame(), and a handler works
// on whatever object the application returns at that moment.
std::vector<CommandDef> BuildCommandTable(CTarvoApp& app) {
    CTarvoApp* a = &app;
    auto view = [a]() -> CTarvoView& { return a->View(); };
    auto doc = [a]() -> CTarvoDoc& { return a->Doc(); };
    auto frame = [a]() -> CMainFrame& { return a->Frame(); };
    // Makes the check-mark test for one test mode: mode(5) gives a function that is true while
    // m_nTestMode is 5. The inner function takes its own copies of view and m, because it is
    // called long after both have gone out of scope.
    auto mode = [view](int m) { return [view, m] { return view().m_nTestMode == m; }; };

    // Rows are filled by position, in the order of CommandDef's fields, so an unused slot still
    // needs its {} or empty string. After the keys come handler, enabled, checked and update.
    // Enabled and checked have the same type: a test placed one slot off still compiles, but
    // disables the command instead of ticking it. The recent-file row has no handler and an
    // enabled test that returns false, so the placeholder cannot be chosen.
    std::vector<CommandDef> t = {
        // ---- File ---------------------------------------------------------
        {57600, "CTarvoApp::OnFileNew", "新建(&New File)\tCtrl+N", "建立新文档\n新建", ":/new.png",
         Keys({QKeySequence("Ctrl+N")}), [a] { a->OnFileNew(); }, {}, {}, {}},
        {57601, "CTarvoApp::OnFileOpen", "打开(&Open File)...\tCtrl+O", "打开一个现有文档\n打开", ":/open.png",
         Keys({QKeySequence("Ctrl+O")}), [a] { a->OnFileOpen(); }, {}, {}, {}},
        {57603, "CTarvoApp::OnFileSave", "保存(&Save File)\tCtrl+S", "保存活动文档\n保存", ":/save.png",
         Keys({QKeySequence("Ctrl+S")}), [a] { a->OnFileSave(); }, {}, {}, {}},
        {57604, "CTarvoApp::OnFileSaveAs", "另存为(Save &As)...", "用新名称保存活动文档\n另存为", "", {},
         [a] { a->OnFileSaveAs(); }, {}, {}, {}},
        {57607, "PrintWithDialog", "打印(&Print)...\tCtrl+P", "打印活动文档\n打印", ":/print.png",
         Keys({QKeySequence("Ctrl+P")}), [a, view] { PrintWithDialog(&a->Frame(), view()); }, {}, {}, {}},
        {57608, "PrintDirect", "", "使用当前选项直接打印活动文档\n快速打印", "", {},
         [a, view] { PrintDirect(&a->Frame(), view()); }, {}, {}, {}},
        {57609, "PrintPreview", "打印预览(Print &View)", "显示整页\n打印预览", "", {},
         [a, view] { PrintPreview(&a->Frame(), view()); }, {}, {}, {}},
        {57606, "PrintSetup", "打印设置(Print &Reset)...", "改变打印机及打印选项\n打印设置", "", {},
         [a] { PrintSetup(&a->Frame()); }, {}, {}, {}},
        {kRecentFilePlaceholder, "CTarvoApp::OnFileMruFile", "最近文件(Resent File)", "打开该文档", "", {}, {},
         [] { return false; }, {}, {}},
        {57665, "CTarvoApp::OnAppExit", "退出(E&xit)", "退出应用程序；提示保存文档\n退出", "", {},
         [a] { a->OnAppExit(); }, {}, {}, {}},

        // ---- Edit: the record commands --------------------------------------
        {57643, "CTarvoView::OnUndoRecording", "撤消(&Undo)\tCtrl+Z", "撤消最后一步操作\n撤消", ":/undo.png",
         Keys({QKeySequence("Ctrl+Z"), QKeySequence("Alt+Backspace")}), [view] { view().OnUndoRecording(); },
         [doc] { return doc().CanUndo(); }, {}, {}},
        {57635, "CTarvoView::OnDeleteRecord", "删除(Cu&t)\tCtrl+D", "剪切被选对象并将其置于剪贴板上\n剪切",
         ":/delete.png", Keys({QKeySequence("Ctrl+X"), QKeySequence("Shift+Del")}),
         [view] { view().OnDeleteRecord(); }, [doc] { return doc().CanDeleteRecord(); }, {}, {}},
        // Keys of the accelerator table without a handler: nothing happens.
        {57634, "(none)", "", "复制被选对象并将其置于剪贴板上\n复制", "",
         Keys({QKeySequence("Ctrl+C"), QKeySequence("Ctrl+Ins")}), {}, {}, {}, {}},
        {57637, "(none)", "", "插入剪贴板内容\n粘贴", "", Keys({QKeySequence("Ctrl+V"), QKeySequence("Shift+Ins")}),
         {}, {}, {}, {}},
        {57680, "(none)", "", "切换到下一个窗格\n下一窗格", "", Keys({QKeySequence("F6")}), {}, {}, {}, {}},
        {57681, "(none)", "", "切换回前一个窗格\n前一窗格", "", Keys({QKeySequence("Shift+F6")}), {}, {}, {}, {}},

        // ---- View ---------------------------------------------------------
        {59392, "CMainFrame::OnBarCheck", "工具栏(&Tool Bar)", "显示或隐藏工具栏\n显隐工具栏", "", {},
         [frame] { frame().ToggleToolBar(); }, {}, [frame] { return frame().IsToolBarShown(); }, {}},
        {59393, "CMainFrame::OnBarCheck", "状态栏(&Status Bar)", "显示或隐藏状态栏\n显隐状态栏", "", {},
         [frame] { frame().ToggleStatusBar(); }, {}, [frame] { return frame().IsStatusBarShown(); }, {}},

        // ---- Option: test modes and print selection -------------------------
        {32804, "CTarvoView::OnTestModeRide", "运行测量(&Test)", "", "", {}, [view] { view().OnTestModeRide(); }, {},
         mode(1), {}},
        {32808, "CTarvoView::OnTestModeFall", "跌落测量(&Fall)", "", "", {}, [view] { view().OnTestModeFall(); }, {},
         mode(2), {}},
        {32805, "CTarvoView::OnTestModeMetering", "计量(&Calculate)", "", "", {},
         [view] { view().OnTestModeMetering(); }, {}, mode(5), {}},
        {32781, "CTarvoView::OnPrintCurrent", "打印当前曲线  Print&Current", "", "", {},
         [view] { view().OnPrintCurrent(); }, {}, [view] { return view().IsPrintSelectionChecked(32781); }, {}},
        {32782, "CTarvoView::OnPrintAll", "打印全部曲线  Print&All", "", "", {}, [view] { view().OnPrintAll(); }, {},
         [view] { return view().IsPrintSelectionChecked(32782); }, {}},
        {32792, "CTarvoView::OnPrintAllData", "打印全部数据  PrintAll&Data", "", "", {},
         [view] { view().OnPrintAllData(); }, {}, [view] { return view().IsPrintSelectionChecked(32792); }, {}},

        // ---- Help ---------------------------------------------------------
        {57667, "CTarvoView::OnHelp", "帮助主题(&Help)...", "列出帮助主题\n帮助主题", "", {},
         [view] { view().OnHelp(); }, {}, {}, {}},
        // No help file belongs to the program: F1 and Shift+F1 point to the
        // manual the same way the Help menu does.
        {57670, "CTarvoView::OnHelp", "", "显示帮助\n帮助", "", Keys({QKeySequence("F1")}),
         [view] { view().OnHelp(); }, {}, {}, {}},
        {57669, "CTarvoView::OnHelp", "", "显示帮助\n帮助", "", Keys({QKeySequence("Shift+F1")}),
         [view] { view().OnHelp(); }, {}, {}, {}},
        {57664, "CTarvoApp::OnAppAbout", "关于(&About)...", "显示程序信息、版本号和版权\n关于", ":/about.png", {},
         [a] { a->OnAppAbout(); }, {}, {}, {}},

        // ---- toolbar-only and key-only commands of the view -------------------
        {32779, "CTarvoView::OnBasicParameters", "", "显示生产单位、产品名称等信息\n基本参数", ":/parameters.png",
         {}, [view] { view().OnBasicParameters(); }, {}, {}, {}},
        {32789, "CTarvoView::OnPrepareRecord", "", "准备记录新的试验数据\n准备记录", ":/prepare.png",
         Keys({QKeySequence("Ctrl+R")}), [view] { view().OnPrepareRecord(); }, {}, {}, {}},
        // The run is driven from the event loop by the frame's run driver.
        {32790, "CTarvoView::OnStartTest", "", "开始试验\n开始试验", ":/start.png",
         Keys({QKeySequence("Ctrl+T")}), [frame] { frame().Runs().StartTest(); },
         [view] { return view().OnUpdateStartTest(); }, {}, {}},
        {32793, "CTarvoView::OnRecalculate", "", "", "", {}, [view] { view().OnRecalculate(); }, {}, {}, {}},
    };
    // Six ids share one handler and have no text, picture or keys. Neither the menu nor the
    // toolbar layout lists them, so these rows only give the ids something to run.
    for (int id : {32784, 32785, 32786, 32787, 32788, 32794})
        t.push_back({id, "CTarvoView::OnUnusedCommand", "", "", "", {}, [view] { view().OnUnusedCommand(); }, {}, {}, {}});
    // n is captured by value so that each of the nine rows keeps its own port; a reference would
    // outlive the loop variable. For n = 3 the row shows COM3, calls OnComPort(3) and is ticked
    // while IsComPortChecked(3) is true.
    for (int n = 1; n <= 9; ++n)
        t.push_back({CTarvoView::ComPortCommandId(n), "CTarvoView::OnComPort", QString("COM%1").arg(n), "", "", {},
                     [view, n] { view().OnComPort(n); }, {},
                     [view, n] { return view().IsComPortChecked(n); }, {}});
    return t;
}

// A plain item leaves popup null and nested empty. Both nested popups carry -1, so they are told
// apart by their text and not by their id. The recent-file placeholder stands between two
// separators, and its id 57616 is also that of the first recent entry. In the COM popup 32803
// comes third, between 32796 and 32797, so the items must not be sorted by id.
const std::vector<MenuPopup>& MenuLayout() {
    // Built on the first call and kept until the program ends, so a caller may hold on to the
    // returned reference.
    static const std::vector<MenuPopup> menu = {
        {"文件(&File)", {{57600, nullptr, {}}, {57601, nullptr, {}}, {57603, nullptr, {}}, {57604, nullptr, {}},
                         {0, nullptr, {}}, {57607, nullptr, {}}, {57609, nullptr, {}}, {57606, nullptr, {}},
                         {0, nullptr, {}}, {kRecentFilePlaceholder, nullptr, {}}, {0, nullptr, {}},
                         {57665, nullptr, {}}}},
        {"编辑(&Edit)", {{57643, nullptr, {}}, {0, nullptr, {}}, {57635, nullptr, {}}}},
        {"查看(&View)", {{0, nullptr, {}}, {59392, nullptr, {}}, {59393, nullptr, {}}}},
        {"选择(&Option)",
         {{0, nullptr, {}},
          {-1, "测量模式(&TestType)", {32804, 32808, 32805}},
          {-1, "打印选择(&Print)", {32781, 32782, 32792}}}},
        {"串口(&Com)",
         {{32795, nullptr, {}}, {32796, nullptr, {}}, {32803, nullptr, {}}, {32797, nullptr, {}},
          {32798, nullptr, {}}, {32799, nullptr, {}}, {32800, nullptr, {}}, {32801, nullptr, {}},
          {32802, nullptr, {}}}},
        {"帮助(&Help)", {{57667, nullptr, {}}, {0, nullptr, {}}, {57664, nullptr, {}}}},
    };
    return menu;
}

// The ten buttons are exactly the ten rows of the command table that name a picture. A button
// added here needs a picture in its row as well, and a row with a picture does not reach the
// toolbar until its id is listed here.
const std::vector<int>& ToolbarLayout() {
    static const std::vector<int> bar = {57600, 57601, 57603, 0,     57635, 57643, 0,
                                         57607, 0,     32779, 32789, 32790, 0,     57664};
    return bar;
}

}  // namespace tarvo::app
