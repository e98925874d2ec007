#include "app/Screenshot.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QPixmap>
#include <cerrno>
#include <cstdio>
#include <string>

#include "app/FileNames.h"
#include "app/MainFrm.h"
#include "app/TarvoForm.h"
#include "document/LifFile.h"
#include "document/SafeFile.h"
#include "platform/ControlIds.h"
#include "view/TarvoView.h"

namespace tarvo::app {

bool TakeScreenshot(CTarvoApp& app, const CommandLine& cmd) {
    CMainFrame& frame = app.Frame();
    if (cmd.record > 0) frame.Form().SetControlText(ids::kEditRecord, std::to_string(cmd.record));
    if (cmd.mode == QLatin1String("ride")) frame.RunCommand(ids::kCmdModeRide);
    if (cmd.mode == QLatin1String("fall")) frame.RunCommand(ids::kCmdModeFall);
    if (cmd.mode == QLatin1String("metering")) frame.RunCommand(ids::kCmdModeMetering);
    frame.UpdateCommandUI();
    // The picture shows the whole form whatever screen the program runs on
    // (the offscreen one is small).
    frame.resize(frame.FormFitSize());
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const std::string name = FileSystemName(cmd.screenshot);
    std::vector<std::string> inputs;
    if (!cmd.file.isEmpty()) inputs.push_back(FileSystemName(cmd.file));
    const int err =
        frame.grab().save(&buffer, "PNG")
            ? WriteWholeFile(name, std::string(bytes.constData(), static_cast<size_t>(bytes.size())), inputs)
            : EIO;
    if (err) {
        std::fprintf(
            stderr, "tarvo: %s\n",
            qPrintable(MessageNamingFile(OutputErrorMessage(err, name, "cannot write " + name), name)));
        return false;
    }
    return true;
}

}  // namespace tarvo::app
