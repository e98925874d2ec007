// The print commands of the File menu on Qt's print support.
#include "app/Printing.h"

#include <QCoreApplication>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "app/MessageBox.h"
#include "app/PrintDrawContext.h"
#include "view/PrintInfo.h"

namespace tarvo::app {

namespace {

// The printer chosen in the print set-up; empty for the system's default.
QString& ChosenPrinter() {
    static QString name;
    return name;
}

void UsePrinterDefaults(QPrinter& printer) {
    if (!ChosenPrinter().isEmpty()) printer.setPrinterName(ChosenPrinter());
    PrintDrawContext::SetUpPage(printer);
}

void RunJob(QWidget* parent, QPrinter& printer, CTarvoView& view, CPrintInfo& info) {
    QString error;
    if (!PrintOnPrinter(printer, view, info, &error)) ReportPrintError(parent, error);
}

}  // namespace

void ReportPrintError(QWidget* parent, const QString& message) {
    if (!message.isEmpty()) ShowMessageBox(parent, message, MsgType::FileError);
}

void PrintWithDialog(QWidget* parent, CTarvoView& view) {
    QPrinter printer(QPrinter::HighResolution);
    UsePrinterDefaults(printer);
    CPrintInfo info;
    info.m_prepare = [&](CPrintInfo&) {
        QPrintDialog dialog(&printer, parent);
        // The page count is known only once the job begins, and every page
        // is the same table: no page range to choose.
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
        return dialog.exec() == QDialog::Accepted;
    };
    if (!view.OnPreparePrinting(info)) return;
    RunJob(parent, printer, view, info);
}

void PrintDirect(QWidget* parent, CTarvoView& view) {
    QPrinter printer(QPrinter::HighResolution);
    UsePrinterDefaults(printer);
    // Without a dialog there is no file to print into: a printer is needed.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        ReportPrintError(parent, QCoreApplication::translate("Printing", "没有安装打印机。"));
        return;
    }
    CPrintInfo info;
    info.m_bDirect = true;
    if (!view.OnPreparePrinting(info)) return;
    RunJob(parent, printer, view, info);
}

void PrintPreview(QWidget* parent, CTarvoView& view) {
    QPrinter printer(QPrinter::HighResolution);
    UsePrinterDefaults(printer);
    CPrintInfo info;
    info.m_bPreview = true;
    if (!view.OnPreparePrinting(info)) return;
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(QCoreApplication::translate("Printing", "打印预览"));
    // The preview asks for the pages again whenever its settings change;
    // each request is a whole job, as printing from the preview is.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&](QPrinter* target) {
        CPrintInfo job = info;
        RunJob(parent, *target, view, job);
    });
    preview.exec();
}

void PrintSetup(QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    UsePrinterDefaults(printer);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QCoreApplication::translate("Printing", "打印设置"));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (dialog.exec() == QDialog::Accepted && printer.outputFormat() == QPrinter::NativeFormat)
        ChosenPrinter() = printer.printerName();
}

}  // namespace tarvo::app
