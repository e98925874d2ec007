/*
 * Draws one inspection's report onto a printer, into a preview or into a PDF file. One page loop
 * serves all of these, so they show the same pages. The interactive entry loads the report,
 * gathers the files that the output must not overwrite, then previews or prints, and tells errors
 * in a message box; the other two functions hand errors back to their caller.
 */
#include "app/register/InspectionReportPrint.h"

#include <QCoreApplication>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <functional>
#include <vector>

#include "app/PrintDrawContext.h"
#include "app/Printing.h"
#include "register/Register.h"
#include "view/inspection/InspectionReport.h"

namespace tarvo::app {

namespace {

// The drawer keeps a reference to the report, so the report must outlive it. The first page goes
// onto the page already open: three pages make two calls of newPage, before pages 2 and 3.
PageDrawer PagesOf(const InspectionReport& report) {
    return [&report](PrintDrawContext& dc, const std::function<void()>& newPage) {
        for (int page = 1; page <= report.PageCount(); ++page) {
            if (page > 1) newPage();
            report.DrawPage(dc, page);
        }
    };
}

}  // namespace

// The inputs come by value: the run files are added to this call's own copy, so a preview that
// paints repeatedly starts from the same list each time.
bool PrintInspectionReportOn(QPrinter& printer, const InspectionReport& report, QString* error,
                             std::vector<std::string> inputs) {
    // A PDF chosen in the dialog is never one of the runs' files.
    for (const reg::InspectionRun& r : report.Detail().runs) inputs.push_back(r.file);
    return DrawOnPrinter(printer, inputs, PagesOf(report), error);
}

bool WriteInspectionReportPdf(const InspectionReport& report, const QString& path, QString* error) {
    return DrawPdf(path, PagesOf(report), error);
}

void PrintInspectionReport(QWidget* parent, const std::string& registerLocation, long long inspectionId,
                           bool preview) {
    std::string error;
    const auto report = InspectionReport::Load(registerLocation, inspectionId, error);
    if (!report) {
        ReportPrintError(parent, QString::fromStdString(error));
        return;
    }
    // Nor the register itself.
    std::vector<std::string> inputs;
    // A Postgres location is not a file that a PDF could replace, so it is left out.
    if (!reg::IsPostgresLocation(registerLocation)) inputs.push_back(registerLocation);
    QPrinter printer(QPrinter::HighResolution);
    PrintDrawContext::SetUpPage(printer);
    if (preview) {
        QPrintPreviewDialog dialog(&printer, parent);
        dialog.setWindowTitle(QCoreApplication::translate("Printing", "打印预览"));
        // The preview can ask for painting more than once, and each time the whole report is drawn
        // from the copy loaded above. The captured locals stay alive because exec() returns only
        // when the dialog is closed.
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* target) {
            QString message;
            if (!PrintInspectionReportOn(*target, *report, &message, inputs))
                ReportPrintError(parent, message);
        });
        dialog.exec();
        return;
    }
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    // The whole report is printed: it is one document for the file.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (dialog.exec() != QDialog::Accepted) return;
    QString message;
    if (!PrintInspectionReportOn(printer, *report, &message, inputs)) ReportPrintError(parent, message);
}

}  // namespace tarvo::app
