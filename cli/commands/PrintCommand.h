#pragma once
// tq318 print: its entry, and the program that draws the report. The report
// is drawn with Qt's GUI libraries (fonts, PDF), which tq318 itself does not
// load: `tq318 print` runs the program tq318-print from its own folder with
// the same arguments, and tq318-print draws.
#include <string>

#include "cli/CliOptions.h"
#include "cli/Console.h"

namespace tq::cli {

inline constexpr const char* kPrintProgram = "tq318-print";

const CommandSpec& PrintCommand();

// tq318-print: opens the file and writes the report. Returns the exit status.
int WriteReport(const Options& options, const std::string& executablePath, Console& console);

}  // namespace tq::cli
