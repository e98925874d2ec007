/*
 * Renders a window into a PNG file as the command line asks: the main window, the register window
 * opened from it, or a comparison window. TakeScreenshot first brings the frame into the wanted
 * state (record, test mode, command states, standard view, size), and only then is a picture
 * taken. The names of the files being read travel along to SavePicture as inputs, so that the
 * output cannot replace them. A failing step writes its own message to standard error, and its
 * caller just passes the failure on.
 */
#include "app/Screenshot.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "app/FileNames.h"
#include "app/MainFrm.h"
#include "app/StandardView.h"
#include "app/TarvoForm.h"
#include "app/compare/CompareWindow.h"
#include "app/register/RegisterStore.h"
#include "app/register/RegisterWindow.h"
#include "document/LifFile.h"
#include "document/SafeFile.h"
#include "platform/ControlIds.h"
#include "register/Register.h"
#include "view/TarvoView.h"

namespace tarvo::app {
namespace {

void Complain(const QString& message) {
    std::fprintf(stderr, "tarvo: %s\n", qPrintable(message));
}

// Lets the window lay itself out and paint, then writes its picture whole
// (never over one of the inputs, nor through a link at the name).
bool SavePicture(QWidget& widget, const QString& path, const std::vector<std::string>& inputs) {
    // One round can queue work for the next: showing the standard view starts a zero timer that
    // fits the dock, and the resize it causes may start another that scrolls the form. Several
    // rounds give such chains room to finish before the grab.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const std::string name = FileSystemName(path);
    // The PNG is encoded in memory first, so a failed encoding leaves the target untouched.
    // QPixmap::save gives only a bool, hence EIO stands for its failure; 0 means written.
    const int err =
        widget.grab().save(&buffer, "PNG")
            ? WriteWholeFile(name, std::string(bytes.constData(), static_cast<size_t>(bytes.size())), inputs)
            : EIO;
    if (err) {
        Complain(MessageNamingFile(OutputErrorMessage(err, name, "cannot write " + name), name));
        return false;
    }
    return true;
}

// The standard view beside the form, with the curves named in cmd.curves
// drawn over the graph.
bool ShowStandardView(CMainFrame& frame, const CommandLine& cmd) {
    auto* view = frame.findChild<StandardView*>();
    if (!view) {
        Complain(QStringLiteral("this window has no standard view"));
        return false;
    }
    // The position here is the index passed to CurveBox, so the order must stay that in which
    // StandardView builds its boxes: "x" gives 2. An unknown name is skipped without a message.
    const QStringList names = {QStringLiteral("jerk"), QStringLiteral("z"), QStringLiteral("x"),
                               QStringLiteral("y")};
    for (const QString& curve : cmd.curves)
        if (const auto i = names.indexOf(curve); i >= 0)
            view->CurveBox(static_cast<int>(i))->setChecked(true);
    // Becoming visible makes the view evaluate the shown record, so record and mode must be set
    // before this.
    view->show();
    return true;
}

// The register window on the lift cmd.registerLift, at the tab asked for.
RegisterWindow* ShowRegisterWindow(CMainFrame& frame, const CommandLine& cmd) {
    auto* open = frame.findChild<QAction*>(QStringLiteral("registerWindow"));
    if (open) open->trigger();
    RegisterWindow* window = open ? FindRegisterWindow(frame) : nullptr;
    if (!window) {
        Complain(QStringLiteral("this window has no register"));
        return nullptr;
    }
    // Must be set before the caller's show(): the window then gets its layout and can be grabbed
    // without appearing on a display.
    window->setAttribute(Qt::WA_DontShowOnScreen);
    if (!window->SelectLift(cmd.registerLift)) {
        Complain(window->Status());
        return nullptr;
    }
    if (cmd.activate)
        if (auto* activate = window->findChild<QPushButton*>(QStringLiteral("activateInspection")))
            activate->click();
    const QStringList tabs = {QStringLiteral("lift"), QStringLiteral("inspections"), QStringLiteral("trend")};
    // An empty or unknown tab name gives -1, which max turns into 0, the first tab; "trend" gives
    // 2.
    window->Tabs()->setCurrentIndex(std::max(0, static_cast<int>(tabs.indexOf(cmd.registerTab))));
    if (!cmd.figure.isEmpty())
        if (auto* figure = window->findChild<QComboBox*>(QStringLiteral("trendFigure")))
            figure->setCurrentText(cmd.figure);
    return window;
}

}  // namespace

bool TakeScreenshot(CTarvoApp& app, const CommandLine& cmd) {
    CMainFrame& frame = app.Frame();
    if (cmd.record > 0) frame.Form().SetControlText(ids::kEditRecord, std::to_string(cmd.record));
    if (cmd.mode == QLatin1String("ride")) frame.RunCommand(ids::kCmdModeRide);
    if (cmd.mode == QLatin1String("fall")) frame.RunCommand(ids::kCmdModeFall);
    if (cmd.mode == QLatin1String("metering")) frame.RunCommand(ids::kCmdModeMetering);
    frame.UpdateCommandUI();
    // The picture shows the whole form whatever screen the program runs on
    // (the offscreen one is small); the standard view takes room beside it.
    QSize size = frame.FormFitSize();
    if (cmd.standard) {
        if (!ShowStandardView(frame, cmd)) return false;
        // Room for the dock: a form of 1000 by 640 gives a frame of 1600 by 700, from which
        // FitBesideForm asks a dock width of 460.
        size = QSize(size.width() + 600, std::max(size.height(), 700));
    }
    frame.resize(size);
    std::vector<std::string> inputs;
    if (!cmd.file.isEmpty()) inputs.push_back(FileSystemName(cmd.file));
    if (cmd.registerLift.isEmpty()) return SavePicture(frame, cmd.screenshot, inputs);
    RegisterWindow* window = ShowRegisterWindow(frame, cmd);
    if (!window) return false;
    window->show();
    // Nor is the register itself ever the picture.
    if (!reg::IsPostgresLocation(S(RegisterLocation()))) inputs.push_back(FileSystemName(RegisterLocation()));
    return SavePicture(*window, cmd.screenshot, inputs);
}

bool TakeCompareScreenshot(CompareWindow& window, const QString& path) {
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.show();
    return SavePicture(window, path, window.RunFiles());
}

}  // namespace tarvo::app
