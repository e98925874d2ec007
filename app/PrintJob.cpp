// A print job of the view onto a printer or into a PDF file. Kept apart from
// the dialogs so that tarvo-cli can write reports without widgets.
#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include "app/PrintDrawContext.h"
#include "app/Printing.h"
#include "document/LifFile.h"
#include "document/SafeFile.h"
#include "document/TarvoDoc.h"
#include "view/PrintInfo.h"

namespace tarvo::app {

namespace {

QString CannotWrite(const QString& path) {
    return QCoreApplication::translate("Printing", "无法写入文件 %1。").arg(path);
}

// The job drawn into PDF bytes in memory, A4 landscape as on a printer.
bool RenderPdf(CTarvoView& view, CPrintInfo& info, QByteArray& pdf) {
    QBuffer buffer(&pdf);
    if (!buffer.open(QIODevice::WriteOnly)) return false;
    QPdfWriter writer(&buffer);
    writer.setResolution(1200);
    writer.setCreator(QStringLiteral("Tarvo"));
    PrintDrawContext::SetUpPage(writer);
    QPainter painter;
    if (!painter.begin(&writer)) return false;
    PrintDrawContext dc(painter, QPointF(0, 0), writer.resolution());
    RunPrintJob(view, dc, info, [&writer] { writer.newPage(); });
    return painter.end() && pdf.right(32).contains("%%EOF");
}

}  // namespace

bool PrintPdfFile(CTarvoView& view, CPrintInfo& info, const QString& path, QString* error) {
    // The toolkit's PDF printer opens the chosen name itself, truncating
    // whatever is there (the document being printed, a FIFO that would block
    // the window, a link planted in a shared folder). The job is drawn into
    // memory instead and goes through the program's one writer.
    const std::string name = QFile::encodeName(path).toStdString();
    std::vector<std::string> inputs;
    if (const CTarvoDoc* doc = view.GetDocument(); doc && !doc->GetPathName().empty())
        inputs.push_back(doc->GetPathName());
    // Refused before the job is drawn, which takes a while for many records.
    int err = CheckOutput(name, inputs);
    QByteArray pdf;
    if (err == 0 && !RenderPdf(view, info, pdf)) {
        if (error) *error = CannotWrite(path);
        return false;
    }
    if (err == 0)
        err =
            WriteWholeFile(name, std::string(pdf.constData(), static_cast<std::size_t>(pdf.size())), inputs);
    if (err == 0) return true;
    if (error)
        *error = QString::fromStdString(OutputErrorMessage(err, name, CannotWrite(path).toStdString()));
    return false;
}

bool PrintOnPrinter(QPrinter& printer, CTarvoView& view, CPrintInfo& info, QString* error) {
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return PrintPdfFile(view, info, printer.outputFileName(), error);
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
