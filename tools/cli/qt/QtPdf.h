#pragma once
// What the commands that print a PDF (report, register report) do alike: the
// toolkit started without a display, and the PDF written whole or not at all.
#include <QGuiApplication>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarvo::cli {

// The GUI application that fonts and PDF output need, on the offscreen
// platform, in the language chosen. Of the toolkit's own messages only the
// fatal ones pass, as the command's ("tarvo-cli COMMAND: ..."): its warnings
// say nothing the command does not say itself. One a process.
std::unique_ptr<QGuiApplication> StartOffscreenGui(const std::string& command);

// Draws a PDF into a temporary file.
using PdfPrinter = std::function<bool(const QString& temporary, QString* error)>;

// Writes the PDF at path through print: beside the name and renamed into
// place when whole, so a failed print (a full disk) leaves no PDF and a link
// at the name is replaced, not followed. inputs: the files the command reads,
// which the output never is. kExitOk, or the exit code after saying why.
int WritePdf(const std::string& command, const std::string& path, const std::vector<std::string>& inputs,
             const PdfPrinter& print);

}  // namespace tarvo::cli
