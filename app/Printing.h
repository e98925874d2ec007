#pragma once
// Report printing for the window: the print commands of the File menu and
// printing straight into a PDF file (also used by tarvo-cli).
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "view/TarvoView.h"

class QPrinter;
class QWidget;

namespace tarvo {
struct CPrintInfo;
}

namespace tarvo::app {

class PrintDrawContext;

// 57607: the print dialog (which also offers printing into a PDF file), then the job.
void PrintWithDialog(QWidget* parent, CTarvoView& view);
// 57608: the job on the chosen printer, without a dialog.
void PrintDirect(QWidget* parent, CTarvoView& view);
// 57609: the job in a preview window.
void PrintPreview(QWidget* parent, CTarvoView& view);
// 57606: chooses the printer later jobs go to.
void PrintSetup(QWidget* parent);
// A printing failure, in the program's message box.
void ReportPrintError(QWidget* parent, const QString& message);
// The whole job into a PDF file the caller has made for it (tarvo-cli's
// temporary of its output); false with a message for the user when the file
// cannot be written.
bool PrintToPdf(CTarvoView& view, const QString& path, QString* error);

// The prepared job into a PDF file chosen in the print dialog, written as
// every output of the program is (never onto the document printed, a FIFO or
// a device, nor through a planted link). False with a message.
bool PrintPdfFile(CTarvoView& view, CPrintInfo& info, const QString& path, QString* error);

// The prepared job onto a printer that has not begun painting (a printer
// set to print into a file: PrintPdfFile). False with a message when the
// printer or the file cannot be opened.
bool PrintOnPrinter(QPrinter& printer, CTarvoView& view, CPrintInfo& info, QString* error);

// What every report does alike, whatever its pages: draw(dc, newPage) draws
// them all, calling newPage between two.
using PageDrawer = std::function<void(PrintDrawContext& dc, const std::function<void()>& newPage)>;
// The pages into a PDF file the caller has made for them (A4 landscape);
// false with a message for the user when it cannot be written.
bool DrawPdf(const QString& path, const PageDrawer& draw, QString* error);
// The pages into a PDF file chosen by the user, written as every output is:
// never onto one of the inputs, a FIFO or a device, nor through a link.
bool DrawPdfFile(const QString& path, const std::vector<std::string>& inputs, const PageDrawer& draw,
                 QString* error);
// The pages on A4 landscape sheets of a printer that has not begun painting
// (one that prints into a PDF file: DrawPdfFile); false with a message when
// the printer or the file cannot be opened or the job fails.
bool DrawOnPrinter(QPrinter& printer, const std::vector<std::string>& inputs, const PageDrawer& draw,
                   QString* error);

}  // namespace tarvo::app
