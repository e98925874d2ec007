// tarvo: the desktop lift test program.
#include <QApplication>
#include <QFileInfo>
#include <cstdio>

#include "app/Screenshot.h"
#include "app/TarvoApp.h"

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    using namespace tarvo::app;

    CommandLine cmd = ParseCommandLine(QApplication::arguments().mid(1));
    if (!cmd.error.isEmpty()) {
        std::fprintf(stderr,
                     "tarvo: %s\nusage: tarvo [FILE.lif]\n"
                     "       tarvo --screenshot OUT.png [FILE.lif] [--record K] [--mode ride|fall|metering]\n",
                     qPrintable(cmd.error));
        return 2;
    }
    if (!cmd.file.isEmpty()) cmd.file = QFileInfo(cmd.file).absoluteFilePath();
    if (cmd.desktop) {
        QString error;
        if (!EnterUserFolder(&error)) {
            std::fprintf(stderr, "tarvo: %s\n", qPrintable(error));
            return 1;
        }
    }
    const bool screenshot = !cmd.screenshot.isEmpty();
    // A second start with a file gives it to the program already running.
    if (!screenshot && !cmd.noInstance && !cmd.file.isEmpty() && CTarvoApp::HandOverToRunning(cmd.file)) return 0;

    CTarvoApp app;
    if (!app.InitInstance(cmd)) return 1;
    if (screenshot) return TakeScreenshot(app, cmd) ? 0 : 1;
    if (!cmd.noInstance) app.StartInstanceServer();
    return QApplication::exec();
}
