// tarvo-cli report FILE.lif --pdf OUT.pdf [--record K] [--standard ...]: the
// printed report of a document as a PDF file, without the window. Record K (1
// when not given) is shown first, as in the window; its test mode chooses the
// report. --standard prints the standard report of record K instead, with the
// lift's values of the sidecar or the command line.
#include <QString>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/Printing.h"
#include "document/LifFile.h"
#include "document/SafeFile.h"
#include "document/TarvoDoc.h"
#include "platform/ControlIds.h"
#include "platform/DrawContext.h"
#include "platform/FormControls.h"
#include "platform/HeadlessForm.h"
#include "tools/cli/CliCommand.h"
#include "tools/cli/StandardJson.h"
#include "tools/cli/qt/QtPdf.h"
#include "view/TarvoView.h"

namespace tarvo::cli {
namespace {

int Fail(const std::string& message) {
    return Failed("report", message);
}

int RunReport(const Args& args) {
    std::vector<std::string> valueOptions = {"--pdf", "--record"};
    valueOptions.insert(valueOptions.end(), kStandardValueOptions.begin(), kStandardValueOptions.end());
    const Args files = Positionals(args, valueOptions);
    if (!OnlyKnownOptions("report", args, valueOptions, {"--standard"})) return kExitUsage;
    const std::string pdf = OptionValue(args, "--pdf");
    if (files.size() != 1 || pdf.empty())
        return UsageError("report",
                          "usage: tarvo-cli report FILE.lif --pdf OUT.pdf [--record K] [--standard "
                          "[--rated-speed V] [--rated-load KG] [--rule-set NAME] [--limits FILE] "
                          "[--test-purpose P]]");
    if (int err = CheckOutput(pdf, {files[0]})) return OutputRefused("report", err, pdf);
    const std::string recordText = OptionValue(args, "--record", "1");
    const std::optional<int> number = RecordNumber(recordText);
    if (!number)
        return UsageError("report", "--record needs a record number (1, 2, ...), not '" + recordText + "'");
    const long record = *number;

    // The lift's values entered here are kept beside the document, as
    // tarvo-cli analyse keeps them.
    std::string standardError;
    bool usage = false;
    const std::optional<StandardSetup> standard =
        ReadStandardSetup(args, files[0], standardError, usage, static_cast<int>(record));
    if (!standard) return usage ? UsageError("report", standardError) : Fail(standardError);

    SetOwnFilesReadOnly(true);  // reading a document makes no files
    auto doc = std::make_unique<CTarvoDoc>();
    DocResult opened = doc->OnOpenDocument(files[0]);
    if (!opened.ok) return Fail(files[0] + ": " + opened.message);
    if (!doc->m_strRecordCountNote.empty()) Fail(files[0] + ": " + doc->m_strRecordCountNote);
    const int count = doc->m_nRecordCount;
    if (record < 1 || record > std::max(1, count))
        return Fail("record " + recordText + " does not exist; the file holds " + std::to_string(count) +
                    " record(s)");

    const auto gui = StartOffscreenGui("report");

    HeadlessForm form;
    auto view = std::make_unique<CTarvoView>(*doc, form);
    view->OnInitialUpdate();
    if (record != 1) {
        // What moving the record spin does in the window.
        form.SetControlText(ids::kEditRecord, std::to_string(record));
        view->OnChangeRecord();
    }
    if (standard->enabled) {
        view->m_standardReport.lift = standard->lift;
        view->m_standardReport.limits = standard->limits;
        view->m_standardReport.limitsLoaded = true;
        SelectStandardReport(*view);
    }

    if (int exit = WritePdf("report", pdf, {files[0]}, [&view](const QString& tmp, QString* error) {
            return app::PrintToPdf(*view, tmp, error);
        }))
        return exit;
    if (!SaveStandardSetup(*standard, files[0], standardError)) return Fail(standardError);
    return 0;
}

const Registrar kReport(
    {"report",
     "report FILE.lif --pdf OUT.pdf [--record K] [--standard [--rated-speed V] [--rated-load KG] "
     "[--rule-set NAME] [--limits FILE] [--test-purpose P]]",
     RunReport});

}  // namespace
}  // namespace tarvo::cli
