#pragma once
// `tq318 dealer read|write|batch`: the setup tool's window model on the real
// serial port, with the protection dialog answered from the command line.
#include <string>
#include <vector>

#include "cli/Console.h"

namespace tq::cli {

// Runs the dealer command of the arguments (after the program name); makes
// its own Qt application object. Returns the exit status.
int RunDealerMain(int argc, char** argv, const std::vector<std::string>& args, Console& console);

}  // namespace tq::cli
