#pragma once
// What the entries of several commands share: the link options, the data
// file argument and the small checks of values.
#include <string>
#include <vector>

#include "cli/CliOptions.h"

namespace tq::cli {

// The options of the commands that talk to the radio (read, write, verify,
// info): --port, --flow, --stop-bits, -y, --password, --password-file,
// --retries, in the order of their help.
const std::vector<OptionSpec>& LinkOptions();
// A command's own options followed by others (the link options).
std::vector<OptionSpec> Joined(std::vector<OptionSpec> own, const std::vector<OptionSpec>& more);

// The checks of the arguments that are not options: none at all, or the one
// data file ("'write' needs a data file").
std::string NoArguments(const std::vector<std::string>& arguments);
std::string TakeDataFile(Options& options, const std::vector<std::string>& arguments);
// -o, --output of read, new and export: the file, not empty.
std::string TakeOutput(Options& options, const std::string& value);
// -o of read and new: given, and a data file name.
std::string CheckDataFileOutput(const Options& options);

// import and export: the CSV file is neither the data file nor its side file.
std::string CheckCsvNotDataFile(const Options& options);

// The running program's file, links resolved ("<root>/V200/tq318"); argv0
// when the system does not tell.
std::string ThisExecutable(const std::string& argv0);

std::string Quoted(const std::string& text);
// A whole number from low to high, nothing else.
bool ParseInt(const std::string& text, int low, int high, int& value);
// Whether two names reach the same file (also when one does not exist yet).
bool SameFile(const std::string& a, const std::string& b);

}  // namespace tq::cli
