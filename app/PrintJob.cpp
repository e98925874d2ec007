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

// Paints the pages on a PDF writer set up as every PDF of ours (A4
// landscape, 1200 dots an inch); false when painting cannot begin or end.
bool PaintPdf(QPdfWriter& writer, const PageDrawer& draw) {
    writer.setResolution(1200);
    writer.setCreator(QStringLiteral("Tarvo"));
    PrintDrawContext::SetUpPage(writer);
    QPainter painter;
    if (!painter.begin(&writer)) return false;
    PrintDrawContext dc(painter, QPointF(0, 0), writer.resolution());
    draw(dc, [&writer] { writer.newPage(); });
    return painter.end();
}

// The pages drawn into PDF bytes in memory.
bool RenderPdf(const PageDrawer& draw, QByteArray& pdf) {
    QBuffer buffer(&pdf);
    if (!buffer.open(QIODevice::WriteOnly)) return false;
    QPdfWriter writer(&buffer);
    return PaintPdf(writer, draw) && pdf.right(32).contains("%%EOF");
}

// The view's print job as pages.
PageDrawer JobOf(CTarvoView& view, CPrintInfo& info) {
    return [&view, &info](PrintDrawContext& dc, const std::function<void()>& newPage) {
        RunPrintJob(view, dc, info, newPage);
    };
}

std::vector<std::string> DocumentOf(CTarvoView& view) {
    std::vector<std::string> inputs;
    if (const CTarvoDoc* doc = view.GetDocument(); doc && !doc->GetPathName().empty())
        inputs.push_back(doc->GetPathName());
    return inputs;
}

}  // namespace

bool DrawPdf(const QString& path, const PageDrawer& draw, QString* error) {
    QPdfWriter writer(path);
    // The file is written out when painting ends; a full disk shows here.
    if (!PaintPdf(writer, draw) || QFileInfo(path).size() == 0) {
        if (error) *error = CannotWrite(path);
        return false;
    }
    return true;
}

bool DrawPdfFile(const QString& path, const std::vector<std::string>& inputs, const PageDrawer& draw,
                 QString* error) {
    // The toolkit's PDF printer opens the chosen name itself, truncating
    // whatever is there (the document being printed, a FIFO that would block
    // the window, a link planted in a shared folder). The pages are drawn into
    // memory instead and go through the program's one writer.
    const std::string name = QFile::encodeName(path).toStdString();
    // Refused before the pages are drawn, which takes a while for many records.
    int err = CheckOutput(name, inputs);
    QByteArray pdf;
    if (err == 0 && !RenderPdf(draw, pdf)) {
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

bool DrawOnPrinter(QPrinter& printer, const std::vector<std::string>& inputs, const PageDrawer& draw,
                   QString* error) {
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return DrawPdfFile(printer.outputFileName(), inputs, draw, error);
    // Whatever the dialog chose, the report is on A4 landscape sheets.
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
    draw(dc, [&printer] { printer.newPage(); });
    if (!painter.end()) {
        if (error) *error = QCoreApplication::translate("Printing", "打印失败。");
        return false;
    }
    return true;
}

bool PrintPdfFile(CTarvoView& view, CPrintInfo& info, const QString& path, QString* error) {
    return DrawPdfFile(path, DocumentOf(view), JobOf(view, info), error);
}

bool PrintOnPrinter(QPrinter& printer, CTarvoView& view, CPrintInfo& info, QString* error) {
    return DrawOnPrinter(printer, DocumentOf(view), JobOf(view, info), error);
}

bool PrintToPdf(CTarvoView& view, const QString& path, QString* error) {
    CPrintInfo info;
    info.m_bDirect = true;
    if (!view.OnPreparePrinting(info)) return false;
    return DrawPdf(path, JobOf(view, info), error);
}

}  // namespace tarvo::app
