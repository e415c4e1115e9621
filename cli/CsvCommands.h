#pragma once
// tq318 import and export: channel lists as CSV files in the generic layout
// of radio tools, through the same rules as the program's File menu.
//   tq318 import FILE.dat CHANNELS.csv [--start N] [--replace]
//   tq318 export FILE.dat -o CHANNELS.csv
#include <optional>
#include <string>
#include <vector>

#include "app/core/FileCommands.h"
#include "cli/CliOptions.h"
#include "cli/Console.h"
#include "model/Document.h"
#include "model/Ui.h"

namespace tq::cli {

bool IsCsvCommand(Command command);
// Takes the file arguments of import and export; the error when they are wrong.
std::optional<std::string> TakeCsvArguments(Options& options, const std::vector<std::string>& positionals);
std::string CsvCommandHelp(Command command);
// The lines of the tool's overview.
std::string CsvToolHelp();

// Exit status: 0 at least one row imported and the file saved, 1 no row could
// be imported (nothing saved), 2 a file that cannot be read or written.
int RunImport(FileCommands& files, Document& doc, const Ui& ui, const Options& options, Console& console);
// Exit status: 0 written, 2 a file that cannot be read or written.
int RunExport(FileCommands& files, Document& doc, const Ui& ui, const Options& options, Console& console);

}  // namespace tq::cli
