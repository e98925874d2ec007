// tarvo-cli report FILE.lif --pdf OUT.pdf [--record K]: the printed report of
// a document as a PDF file, without the window. Record K (1 when not given)
// is shown first, as in the window; its test mode chooses the report.
#include <sys/stat.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QtGlobal>
#include <QString>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "app/Printing.h"
#include "document/LifFile.h"
#include "document/SafeFile.h"
#include "document/TarvoDoc.h"
#include "platform/DrawContext.h"
#include "platform/FormControls.h"
#include "tools/cli/CliCommand.h"
#include "platform/HeadlessForm.h"
#include "view/TarvoView.h"
#include "platform/ControlIds.h"

namespace tarvo::cli {
namespace {


int Fail(const std::string& message) {
    return Failed("report", message);
}

// The toolkit's own warnings (an offscreen platform without window hints, a
// painter on a device that failed) say nothing the command does not say
// itself; only fatal messages pass.
void QuietToolkit(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg) std::fprintf(stderr, "tarvo-cli report: %s\n", qPrintable(message));
}

bool EndsLikeAPdf(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size < 16) return false;
    char tail[32] = {};
    const off_t at = st.st_size > static_cast<off_t>(sizeof tail) ? st.st_size - static_cast<off_t>(sizeof tail) : 0;
    const ssize_t n = ::pread(fd, tail, sizeof tail, at);
    return n > 0 && std::string(tail, static_cast<size_t>(n)).find("%%EOF") != std::string::npos;
}

int RunReport(const Args& args) {
    const Args files = Positionals(args, {"--pdf", "--record"});
    if (!OnlyKnownOptions("report", args, {"--pdf", "--record"})) return kExitUsage;
    const std::string pdf = OptionValue(args, "--pdf");
    if (files.size() != 1 || pdf.empty())
        return UsageError("report", "usage: tarvo-cli report FILE.lif --pdf OUT.pdf [--record K]");
    if (SameFile(pdf, files[0]))
        return UsageError("report", pdf + " is the document being read; choose another output file");

    const std::string recordText = OptionValue(args, "--record", "1");
    char* end = nullptr;
    const long record = std::strtol(recordText.c_str(), &end, 10);
    if (recordText.empty() || *end != '\0')
        return UsageError("report", "--record needs a record number, not '" + recordText + "'");

    SetOwnFilesReadOnly(true);  // reading a document makes no files
    auto doc = std::make_unique<CTarvoDoc>();
    DocResult opened = doc->OnOpenDocument(files[0]);
    if (!opened.ok) return Fail(files[0] + ": " + opened.message);
    if (!doc->m_strRecordCountNote.empty()) Fail(files[0] + ": " + doc->m_strRecordCountNote);
    const int count = doc->m_nRecordCount;
    if (record < 1 || record > std::max(1, count))
        return Fail("record " + recordText + " does not exist; the file holds " + std::to_string(count) +
                    " record(s)");

    // Fonts and PDF output need a GUI application, but never a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qInstallMessageHandler(QuietToolkit);
    static int argc = 1;
    static char name[] = "tarvo-cli";
    static char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);

    HeadlessForm form;
    auto view = std::make_unique<CTarvoView>(*doc, form);
    view->OnInitialUpdate();
    if (record != 1) {
        // What moving the record spin does in the window.
        form.SetControlText(ids::kEditRecord, std::to_string(record));
        view->OnChangeRecord();
    }

    // Printed beside the name and renamed into place when whole: a failed
    // print (a full disk) leaves no PDF, and a link at the name is replaced,
    // not followed.
    AtomicOutput file;
    if (int err = file.Begin(pdf)) return Fail(FileErrorMessage(err, pdf, "cannot write " + pdf));
    QString error;
    const QString tmp = QString::fromStdString(file.TemporaryPath());
    if (!app::PrintToPdf(*view, tmp, &error))
        return Fail(error.isEmpty() ? "cannot write " + pdf : error.replace(tmp, QString::fromStdString(pdf)).toStdString());
    // The PDF writer does not report every failed write (a full disk cuts the
    // file short): a whole PDF ends with its end-of-file marker.
    if (!EndsLikeAPdf(file.Fd())) return Fail("could not write " + pdf + " completely");
    if (int err = file.Commit()) return Fail(FileErrorMessage(err, pdf, "cannot write " + pdf));
    return 0;
}

const Registrar kReport({"report", "report FILE.lif --pdf OUT.pdf [--record K]", RunReport});

}  // namespace
}  // namespace tarvo::cli
