// tq318-print's work: the report drawn into a PDF file with Qt.
#include "cli/Session.h"
#include "cli/commands/PrintCommand.h"
#include "print/qt/ReportPainter.h"

namespace tq::cli {

// The Session loads the settings, texts and version table before the file is opened into its
// document. That document is then drawn with the request already parsed into options.print.
int WriteReport(const Options& options, const std::string& executablePath, Console& console) {
  Session s(options, executablePath, console);
  if (!s.files.OpenFile(options.file)) return kExitUsage;
  const PrintRequest& request = options.print;
  QString why;
  if (!report::WriteReportPdf(s.core.document, s.ui(), request.choices,
                              request.letter ? QPageSize::Letter : QPageSize::A4,
                              QString::fromStdString(options.output), why)) {
    console.Err("tq318: cannot write " + options.output + ": " + why.toStdString() + "\n");
    return kExitUsage;
  }
  // As in the other print run, the success note goes to stderr and is silenced by --quiet.
  if (!options.quiet) console.Err(options.output + ": report of " + options.file + " written\n");
  return kExitOk;
}

}  // namespace tq::cli
