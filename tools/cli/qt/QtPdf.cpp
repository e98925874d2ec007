/*
 * Starts Qt without a display and turns a caller's drawing function into a finished PDF. The
 * caller first makes the application with StartOffscreenGui, then WritePdf has the drawing go to a
 * temporary file, checks its end and commits it under the requested name. The command name is kept
 * in a static shared with the message handler.
 */
#include "tools/cli/qt/QtPdf.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

#include "app/Language.h"
#include "document/LifFile.h"
#include "document/SafeFile.h"
#include "tools/cli/CliCommand.h"
#include "tools/cli/CliLanguage.h"

namespace tarvo::cli {
namespace {

// Qt's message handler is a plain function without user data, so the command name has to reach it
// through a static.
std::string& ToolkitCommand() {
    static std::string command;
    return command;
}

void QuietToolkit(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg)
        std::fprintf(stderr, "tarvo-cli %s: %s\n", ToolkitCommand().c_str(), qPrintable(message));
}

// The PDF writer does not report every failed write (a full disk cuts the
// file short): a whole PDF ends with its end-of-file marker.
bool EndsLikeAPdf(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size < 16) return false;
    char tail[32] = {};
    // Reads the last 32 bytes, or the whole file when it is shorter.
    const off_t at =
        st.st_size > static_cast<off_t>(sizeof tail) ? st.st_size - static_cast<off_t>(sizeof tail) : 0;
    const ssize_t n = ::pread(fd, tail, sizeof tail, at);
    return n > 0 && std::string(tail, static_cast<size_t>(n)).find("%%EOF") != std::string::npos;
}

}  // namespace

std::unique_ptr<QGuiApplication> StartOffscreenGui(const std::string& command) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ToolkitCommand() = command;
    qInstallMessageHandler(QuietToolkit);
    // QGuiApplication keeps references to argc and argv, so they must outlive this function.
    static int argc = 1;
    static char name[] = "tarvo-cli";
    static char* argv[] = {name, nullptr};
    auto app = std::make_unique<QGuiApplication>(argc, argv);
    if (Language() == kLanguageEnglish) app::InstallLanguage(app.get(), app::kLanguageEnglish);
    return app;
}

int WritePdf(const std::string& command, const std::string& path, const std::vector<std::string>& inputs,
             const PdfPrinter& print) {
    AtomicOutput file;
    if (int err = file.Begin(path, inputs)) return OutputRefused(command, err, path);
    QString error;
    const QString tmp = QString::fromStdString(file.TemporaryPath());
    // The message may name the temporary file; the user is shown the requested path instead.
    if (!print(tmp, &error))
        return Failed(command, error.isEmpty()
                                   ? "cannot write " + path
                                   : error.replace(tmp, QString::fromStdString(path)).toStdString());
    // Must come before Commit, while a file cut short can still be dropped.
    if (!EndsLikeAPdf(file.Fd())) return Failed(command, "could not write " + path + " completely");
    if (int err = file.Commit()) return Failed(command, FileErrorMessage(err, path, "cannot write " + path));
    return kExitOk;
}

}  // namespace tarvo::cli
