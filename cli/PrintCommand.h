#pragma once
// tq318 print FILE.dat -o REPORT.pdf [--sections LIST] [--details]
//                      [--paper a4|letter] [--lang en|zh]
// The program's print report of a data file, as a PDF file. Its options are
// parsed here; the run (cli/PrintCommandRun.cpp) draws with Qt.
#include <string>
#include <vector>

#include "app/core/FileCommands.h"
#include "cli/CliOptions.h"
#include "cli/Console.h"
#include "model/Document.h"
#include "model/Ui.h"
#include "print/core/Report.h"

namespace tq::cli {

struct PrintRequest {
  report::Choices choices;
  bool letter = false;  // --paper letter (A4 otherwise)
};

// Whether the first command word of the arguments is "print".
bool IsPrintCommandLine(const std::vector<std::string>& args);
// The whole command line of print: the common options into Options, the
// file, the output, and the print arguments kept in options.printArgs.
ParseResult ParsePrintCommandLine(const std::vector<std::string>& args);
// The print options of a command line. False with a one-line error.
bool ParsePrintRequest(const std::vector<std::string>& args, PrintRequest& request, std::string& error);

// Opens the file and writes the report (tq318 only: it needs Qt's printing).
int RunPrint(const Options& options, FileCommands& files, Document& doc, const Ui& ui, Console& console);

std::string PrintHelp();

}  // namespace tq::cli
