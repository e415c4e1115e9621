// The run of tq318 print: the report drawn into a PDF file with Qt.
#include "cli/PrintCommand.h"
#include "print/qt/ReportPainter.h"

namespace tq::cli {

int RunPrint(const Options& options, FileCommands& files, Document& doc, const Ui& ui, Console& console) {
  PrintRequest request;
  std::string error;
  // The print options are parsed again from the saved arguments; ParsePrintCommandLine has already
  // accepted them.
  if (!ParsePrintRequest(options.printArgs, request, error)) {
    console.Err("tq318: " + error + "\nTry 'tq318 print --help'.\n");
    return kExitUsage;
  }
  // Opening loads the file into doc, which is the document the report is drawn from.
  if (!files.OpenFile(options.file)) return kExitUsage;
  QString why;
  if (!report::WriteReportPdf(doc, ui, request.choices, request.letter ? QPageSize::Letter : QPageSize::A4,
                              QString::fromStdString(options.output), why)) {
    console.Err("tq318: cannot write " + options.output + ": " + why.toStdString() + "\n");
    return kExitUsage;
  }
  // The success note goes to stderr and is skipped under --quiet.
  if (!options.quiet) console.Err(options.output + ": report of " + options.file + " written\n");
  return kExitOk;
}

}  // namespace tq::cli
