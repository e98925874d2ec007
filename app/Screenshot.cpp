#include "app/Screenshot.h"

#include <QApplication>
#include <QPixmap>
#include <cstdio>
#include <string>

#include "app/MainFrm.h"
#include "app/TarvoForm.h"
#include "view/TarvoView.h"

namespace tarvo::app {

bool TakeScreenshot(CTarvoApp& app, const CommandLine& cmd) {
    CMainFrame& frame = app.Frame();
    if (cmd.record > 0) frame.Form().SetControlText(1015, std::to_string(cmd.record));
    if (cmd.mode == QLatin1String("ride")) frame.RunCommand(32804);
    if (cmd.mode == QLatin1String("fall")) frame.RunCommand(32808);
    if (cmd.mode == QLatin1String("metering")) frame.RunCommand(32805);
    frame.UpdateCommandUI();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    QPixmap shot = frame.grab();
    if (!shot.save(cmd.screenshot, "PNG")) {
        std::fprintf(stderr, "tarvo: cannot write %s\n", qPrintable(cmd.screenshot));
        return false;
    }
    return true;
}

}  // namespace tarvo::app
