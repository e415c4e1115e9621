#pragma once
// tq318 set FILE.dat NAME=VALUE [NAME=VALUE ...] [--list NAME]: the
// radio-wide settings of a data file changed through the feature pages.
#include <string>

#include "app/core/FileCommands.h"
#include "cli/CliOptions.h"
#include "cli/Console.h"
#include "model/Document.h"

namespace tq::cli {

// The arguments after the data file: NAME=VALUE pairs. An empty text when
// they are well formed (with --list they may be left out), else the error.
std::string CheckSetArguments(const Options& options);

// Opens the file, applies the pairs in order (all or none) and saves it with
// the atomic save; with --list prints what the page offers for that field
// and saves nothing. Values are the pages' English texts. Exit status 0, or
// 2 for an unknown field, a value the page does not offer or a control it
// keeps disabled (one line naming the offered values; the file untouched).
int RunSetCommand(const Options& options, Document& doc, FileCommands& files, const std::string& programFolder,
                  Console& console);

std::string SetCommandHelp();

}  // namespace tq::cli
