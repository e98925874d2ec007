// A print job of the view onto a printer or into a PDF file. Kept apart from
// the dialogs so that tarvo-cli can write reports without widgets.
#include <QCoreApplication>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include "app/PrintDrawContext.h"
#include "app/Printing.h"
#include "view/PrintInfo.h"

namespace tarvo::app {

namespace {

QString CannotWrite(const QString& path) {
    return QCoreApplication::translate("Printing", "无法写入文件 %1。").arg(path);
}

}  // namespace

bool PrintOnPrinter(QPrinter& printer, CTarvoView& view, CPrintInfo& info, QString* error) {
    // Whatever the dialog chose, the report is an A4 landscape sheet.
    PrintDrawContext::SetUpPage(printer);
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (error) {
            *error = printer.outputFormat() == QPrinter::PdfFormat
                         ? CannotWrite(printer.outputFileName())
                         : QCoreApplication::translate("Printing", "无法打开打印机。");
        }
        return false;
    }
    PrintDrawContext dc(painter, PrintDrawContext::PrintableOrigin(printer), printer.resolution());
    RunPrintJob(view, dc, info, [&printer] { printer.newPage(); });
    if (!painter.end()) {
        if (error) *error = QCoreApplication::translate("Printing", "打印失败。");
        return false;
    }
    return true;
}

bool PrintToPdf(CTarvoView& view, const QString& path, QString* error) {
    CPrintInfo info;
    info.m_bDirect = true;
    if (!view.OnPreparePrinting(info)) return false;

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
    RunPrintJob(view, dc, info, [&writer] { writer.newPage(); });
    // The file is written out when painting ends; a full disk shows here.
    const bool ended = painter.end();
    if (!ended || QFileInfo(path).size() == 0) {
        if (error) *error = CannotWrite(path);
        return false;
    }
    return true;
}

}  // namespace tarvo::app
