#pragma once
// The report of one inspection on a printer, in a preview or into a PDF file;
// the pages are those of the core's inspection report.
#include <QString>
#include <string>
#include <vector>

class QPagedPaintDevice;
class QPrinter;
class QWidget;

namespace tarvo {
class InspectionReport;
}

namespace tarvo::app {

// Reads the inspection from the register at registerLocation and prints its
// report through the print dialog, or shows it in a print preview. A register
// or inspection that cannot be read is told in a message box.
void PrintInspectionReport(QWidget* parent, const std::string& registerLocation, long long inspectionId,
                           bool preview);

// Every page of the report onto a printer that has not begun painting; false
// with a message for the user when it cannot be opened or the job fails. A
// printer that prints into a PDF file never writes over the runs' files nor
// the other inputs named.
bool PrintInspectionReportOn(QPrinter& printer, const InspectionReport& report, QString* error,
                             std::vector<std::string> inputs = {});
// Every page into a PDF file (A4 landscape).
bool WriteInspectionReportPdf(const InspectionReport& report, const QString& path, QString* error);

}  // namespace tarvo::app
