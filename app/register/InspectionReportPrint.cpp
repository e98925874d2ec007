#include "app/register/InspectionReportPrint.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <functional>

#include "app/PrintDrawContext.h"
#include "app/Printing.h"
#include "view/inspection/InspectionReport.h"

namespace tarvo::app {

namespace {

QString CannotWrite(const QString& path) {
    return QCoreApplication::translate("Printing", "无法写入文件 %1。").arg(path);
}

void DrawAll(const InspectionReport& report, PrintDrawContext& dc, const std::function<void()>& newPage) {
    for (int page = 1; page <= report.PageCount(); ++page) {
        if (page > 1) newPage();
        report.DrawPage(dc, page);
    }
}

}  // namespace

bool PrintInspectionReportOn(QPrinter& printer, const InspectionReport& report, QString* error) {
    // Whatever the dialog chose, the report is on A4 landscape sheets, as
    // the standard report pages it holds.
    PrintDrawContext::SetUpPage(printer);
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (error)
            *error = printer.outputFormat() == QPrinter::PdfFormat
                         ? CannotWrite(printer.outputFileName())
                         : QCoreApplication::translate("Printing", "无法打开打印机。");
        return false;
    }
    PrintDrawContext dc(painter, PrintDrawContext::PrintableOrigin(printer), printer.resolution());
    DrawAll(report, dc, [&printer] { printer.newPage(); });
    if (!painter.end()) {
        if (error) *error = QCoreApplication::translate("Printing", "打印失败。");
        return false;
    }
    return true;
}

bool WriteInspectionReportPdf(const InspectionReport& report, const QString& path, QString* error) {
    QPdfWriter writer(path);
    writer.setResolution(1200);
    writer.setCreator(QStringLiteral("Tarvo"));
    PrintDrawContext::SetUpPage(writer);
    QPainter painter;
    if (!painter.begin(&writer)) {
        if (error) *error = CannotWrite(path);
        return false;
    }
    PrintDrawContext dc(painter, QPointF(0, 0), writer.resolution());
    DrawAll(report, dc, [&writer] { writer.newPage(); });
    // The file is written out when painting ends; a full disk shows here.
    const bool ended = painter.end();
    if (!ended || QFileInfo(path).size() == 0) {
        if (error) *error = CannotWrite(path);
        return false;
    }
    return true;
}

void PrintInspectionReport(QWidget* parent, const std::string& registerLocation, long long inspectionId,
                           bool preview) {
    std::string error;
    const auto report = InspectionReport::Load(registerLocation, inspectionId, error);
    if (!report) {
        ReportPrintError(parent, QString::fromStdString(error));
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    PrintDrawContext::SetUpPage(printer);
    if (preview) {
        QPrintPreviewDialog dialog(&printer, parent);
        dialog.setWindowTitle(QCoreApplication::translate("Printing", "打印预览"));
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* target) {
            QString message;
            if (!PrintInspectionReportOn(*target, *report, &message)) ReportPrintError(parent, message);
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
    if (!PrintInspectionReportOn(printer, *report, &message)) ReportPrintError(parent, message);
}

}  // namespace tarvo::app
