// tarvo-cli register report INSPECTION_ID --pdf OUT.pdf: the report of one
// inspection of the register (cover, summary, each test's standard pages,
// method and sources) as a PDF file, without the window.
#include <sys/stat.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/Language.h"
#include "app/register/InspectionReportPrint.h"
#include "document/LifFile.h"
#include "document/SafeFile.h"
#include "register/Register.h"
#include "tools/cli/CliCommand.h"
#include "tools/cli/CliLanguage.h"
#include "tools/cli/RegisterReportHook.h"
#include "view/inspection/InspectionReport.h"

namespace tarvo::cli {
namespace {

constexpr const char* kCommand = "register";
constexpr const char* kUsage =
    "usage: tarvo-cli register [--db PATH|postgresql://...] report INSPECTION_ID --pdf OUT.pdf";

// Only fatal messages of the toolkit pass: its warnings (an offscreen
// platform without window hints) say nothing the command does not say.
void QuietToolkit(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg) std::fprintf(stderr, "tarvo-cli %s: %s\n", kCommand, qPrintable(message));
}

bool EndsLikeAPdf(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size < 16) return false;
    char tail[32] = {};
    const off_t at =
        st.st_size > static_cast<off_t>(sizeof tail) ? st.st_size - static_cast<off_t>(sizeof tail) : 0;
    const ssize_t n = ::pread(fd, tail, sizeof tail, at);
    return n > 0 && std::string(tail, static_cast<size_t>(n)).find("%%EOF") != std::string::npos;
}

int RunReport(const std::string& location, const Args& args) {
    if (!OnlyKnownOptions(kCommand, args, {"--pdf"})) return kExitUsage;
    const Args ids = Positionals(args, {"--pdf"});
    const std::string pdf = OptionValue(args, "--pdf");
    if (ids.size() != 1 || pdf.empty()) return UsageError(kCommand, kUsage);
    const std::string& idText = ids[0];
    if (idText.empty() || idText.size() > 15 || idText.find_first_not_of("0123456789") != std::string::npos ||
        std::atoll(idText.c_str()) < 1)
        return UsageError(kCommand, "report needs an inspection's id (1, 2, ...), not '" + idText + "'");
    const long long id = std::atoll(idText.c_str());

    std::string error;
    auto reg = reg::Register::Open(location, error);
    if (!reg) return Failed(kCommand, error);
    if (!reg->ReadOnlyReason().empty()) Say(kCommand, reg->ReadOnlyReason());

    // Fonts and PDF output need a GUI application, but never a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qInstallMessageHandler(QuietToolkit);
    static int argc = 1;
    static char name[] = "tarvo-cli";
    static char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    // Before the report is made: its texts are translated as it is laid out.
    if (Language() == kLanguageEnglish) app::InstallLanguage(&app, app::kLanguageEnglish);

    const auto report = InspectionReport::Load(*reg, id, error);
    if (!report) return Failed(kCommand, error);

    // Neither the register nor a run's file is ever the output.
    std::vector<std::string> inputs;
    if (!reg::IsPostgresLocation(location)) inputs.push_back(location);
    for (const reg::InspectionRun& r : report->Detail().runs) inputs.push_back(r.file);
    if (int err = CheckOutput(pdf, inputs)) return OutputRefused(kCommand, err, pdf);

    // Printed beside the name and renamed into place when whole: a failed
    // print leaves no PDF, and a link at the name is replaced, not followed.
    AtomicOutput file;
    if (int err = file.Begin(pdf, inputs)) return OutputRefused(kCommand, err, pdf);
    QString message;
    const QString tmp = QString::fromStdString(file.TemporaryPath());
    if (!app::WriteInspectionReportPdf(*report, tmp, &message))
        return Failed(kCommand, message.isEmpty()
                                    ? "cannot write " + pdf
                                    : message.replace(tmp, QString::fromStdString(pdf)).toStdString());
    // A full disk can cut the file short without the writer noticing: a
    // whole PDF ends with its end-of-file marker.
    if (!EndsLikeAPdf(file.Fd())) return Failed(kCommand, "could not write " + pdf + " completely");
    if (int err = file.Commit()) return Failed(kCommand, FileErrorMessage(err, pdf, "cannot write " + pdf));
    return kExitOk;
}

const RegisterReportRegistrar kReport(RunReport);

}  // namespace
}  // namespace tarvo::cli
