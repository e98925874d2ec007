// tarvo-cli report FILE.lif --pdf OUT.pdf [--record K]: the printed report of
// a document as a PDF file, without the window. Record K (1 when not given)
// is shown first, as in the window; its test mode chooses the report.
#include <QGuiApplication>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "app/Printing.h"
#include "document/TarvoDoc.h"
#include "platform/DrawContext.h"
#include "platform/FormControls.h"
#include "tools/cli/CliCommand.h"
#include "platform/HeadlessForm.h"
#include "view/TarvoView.h"

namespace tarvo::cli {
namespace {

constexpr int kRecordEdit = 1015;

int Fail(const std::string& message) {
    std::fprintf(stderr, "tarvo-cli report: %s\n", message.c_str());
    return 1;
}

int RunReport(const Args& args) {
    const Args files = Positionals(args, {"--pdf", "--record"});
    const std::string pdf = OptionValue(args, "--pdf");
    if (files.size() != 1 || pdf.empty())
        return Fail("usage: tarvo-cli report FILE.lif --pdf OUT.pdf [--record K]");

    const std::string recordText = OptionValue(args, "--record", "1");
    char* end = nullptr;
    const long record = std::strtol(recordText.c_str(), &end, 10);
    if (recordText.empty() || *end != '\0')
        return Fail("--record needs a record number, not '" + recordText + "'");

    auto doc = std::make_unique<CTarvoDoc>();
    DocResult opened = doc->OnOpenDocument(files[0]);
    if (!opened.ok) return Fail(files[0] + ": " + opened.message);
    const int count = doc->m_nRecordCount;
    if (record < 1 || record > std::max(1, count))
        return Fail("record " + recordText + " does not exist; the file holds " + std::to_string(count) +
                    " record(s)");

    // Fonts and PDF output need a GUI application, but never a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "tarvo-cli";
    static char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);

    HeadlessForm form;
    auto view = std::make_unique<CTarvoView>(*doc, form);
    view->OnInitialUpdate();
    if (record != 1) {
        // What moving the record spin does in the window.
        form.SetControlText(kRecordEdit, std::to_string(record));
        view->OnChangeRecord();
    }

    QString error;
    if (!app::PrintToPdf(*view, QString::fromStdString(pdf), &error)) return Fail(error.toStdString());
    return 0;
}

const Registrar kReport({"report", "report FILE.lif --pdf OUT.pdf [--record K]", RunReport});

}  // namespace
}  // namespace tarvo::cli
