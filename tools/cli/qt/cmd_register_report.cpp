// tarvo-cli register report INSPECTION_ID --pdf OUT.pdf: the report of one
// inspection of the register (cover, summary, each test's standard pages,
// method and sources) as a PDF file, without the window.
#include <QString>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/register/InspectionReportPrint.h"
#include "register/Register.h"
#include "tools/cli/CliCommand.h"
#include "tools/cli/RegisterReportHook.h"
#include "tools/cli/qt/QtPdf.h"
#include "view/inspection/InspectionReport.h"

namespace tarvo::cli {
namespace {

constexpr const char* kCommand = "register";
constexpr const char* kUsage =
    "usage: tarvo-cli register [--db PATH|postgresql://...] report INSPECTION_ID --pdf OUT.pdf";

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

    // Before the report is made: its texts are translated as it is laid out.
    const auto gui = StartOffscreenGui(kCommand);

    const auto report = InspectionReport::Load(*reg, id, error);
    if (!report) return Failed(kCommand, error);

    // Neither the register nor a run's file is ever the output.
    std::vector<std::string> inputs;
    if (!reg::IsPostgresLocation(location)) inputs.push_back(location);
    for (const reg::InspectionRun& r : report->Detail().runs) inputs.push_back(r.file);
    return WritePdf(kCommand, pdf, inputs, [&report](const QString& tmp, QString* message) {
        return app::WriteInspectionReportPdf(*report, tmp, message);
    });
}

const RegisterReportRegistrar kReport(RunReport);

}  // namespace
}  // namespace tarvo::cli
