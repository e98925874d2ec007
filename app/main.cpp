// tarvo: the desktop lift test program.
#include <QApplication>
#include <QFileInfo>
#include <cstdio>
#include <cstring>

#include "app/FileNames.h"
#include "app/Language.h"
#include "app/MainFrm.h"
#include "app/MessageBox.h"
#include "app/Screenshot.h"
#include "app/TarvoApp.h"
#include "app/compare/CompareWindow.h"

namespace {

const char kUsage[] =
    "usage: tarvo [FILE.lif]\n"
    "       tarvo --screenshot OUT.png [FILE.lif] [--record K] [--mode ride|fall|metering]\n"
    "                                  [--standard [--curves jerk,z,x,y]]\n"
    "       tarvo --screenshot OUT.png --register CODE [--tab lift|inspections|trend] [--figure NAME]\n"
    "                                  [--activate]\n"
    "       tarvo --compare FILE.lif[:K[,K...]] ... [--screenshot OUT.png]\n"
    "\n"
    "The lift test program: records rides, brake tests and metering from the\n"
    "collector on a serial port and keeps them in .lif documents.\n"
    "\n"
    "  FILE.lif               open this document (without it: a new document)\n"
    "  --desktop              started from the desktop entry: work in the user's\n"
    "                         own folder (sensor and port files live there)\n"
    "  --no-single-instance   neither hand the file to a running program nor listen\n"
    "  --screenshot OUT.png   draw the window into OUT.png and end\n"
    "  --standard             (screenshot) with the standard view, and the curves\n"
    "                         --curves names drawn over the graph\n"
    "  --register CODE        (screenshot) the register window on that lift instead,\n"
    "                         at the page --tab names (the trend of --figure),\n"
    "                         its last inspection the active one with --activate\n"
    "  --compare RUNS...      open the comparison window with up to 8 runs\n"
    "                         (FILE.lif: every record; FILE.lif:1,3: those records)\n"
    "  --lang en|zh           the window's language for this start (also TARVO_LANG;\n"
    "                         otherwise the choice of View > 语言 / Language)\n"
    "  --help                 this text\n"
    "\n"
    "Serial ports: COMn is $TARVO_PORT_DIR/COMn when TARVO_PORT_DIR is set.\n";

}  // namespace

int main(int argc, char** argv) {
    // Answered before the toolkit starts, so that it works without a display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    QApplication qapp(argc, argv);
    using namespace tarvo::app;

    // The arguments as given: the toolkit's own list turns a file name that
    // is not UTF-8 into replacement characters, and that file would not open.
    QStringList args;
    for (int i = 1; i < argc; ++i) args << DecodeFileName(QByteArray(argv[i]));
    CommandLine cmd = ParseCommandLine(args);
    if (!cmd.error.isEmpty()) {
        std::fprintf(
            stderr,
            "tarvo: %s\nusage: tarvo [FILE.lif]\n"
            "       tarvo --screenshot OUT.png [FILE.lif] [--record K] [--mode ride|fall|metering]\n",
            qPrintable(ShownMessage(cmd.error)));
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
    if (!screenshot && !cmd.noInstance && !cmd.file.isEmpty() && CTarvoApp::HandOverToRunning(cmd.file))
        return 0;

    // A screenshot is taken without anyone at the screen: messages go to
    // stderr instead of waiting for a click, and a question is answered No.
    if (screenshot)
        SetMessageBoxHook([](const QString& text, tarvo::MsgType type) {
            std::fprintf(stderr, "tarvo: %s\n", qPrintable(text));
            return type == tarvo::MsgType::Ok ? tarvo::MsgAnswer::Ok : tarvo::MsgAnswer::No;
        });
    SetCommandLineLanguage(cmd.lang);
    CTarvoApp app;
    if (!app.InitInstance(cmd)) return 1;
    if (!cmd.compare.isEmpty()) {
        QString error;
        CompareWindow* compare = OpenCompareWindow(cmd.compare, &app.Frame(), &error);
        if (!compare) {
            std::fprintf(stderr, "tarvo: %s\n", qPrintable(ShownMessage(error)));
            return 2;
        }
        if (!compare->Problems().isEmpty())
            std::fprintf(stderr, "tarvo: %s\n", qPrintable(ShownMessage(compare->Problems())));
        // A run that could not be shown is a failure of the command, even
        // when the picture of the others was taken.
        if (screenshot)
            return TakeCompareScreenshot(*compare, cmd.screenshot) && compare->Problems().isEmpty() ? 0 : 1;
        compare->show();
    }
    if (screenshot) return TakeScreenshot(app, cmd) ? 0 : 1;
    if (!cmd.noInstance) app.StartInstanceServer();
    return QApplication::exec();
}
