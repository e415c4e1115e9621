#pragma once
// Runs one command of tq318 with the program's own library: the file
// commands for opening and saving, ModComm for the transfers, the Qt serial
// port and timers in a QCoreApplication event loop.
#include <string>

#include "cli/CliOptions.h"
#include "cli/Console.h"

namespace tq::cli {

// executablePath: this program, "<root>/V200/tq318"; the program folder and
// the root folder follow from it as for the windows programs.
// Returns the exit status.
int RunCommand(const Options& options, const std::string& executablePath, Console& console);

}  // namespace tq::cli
