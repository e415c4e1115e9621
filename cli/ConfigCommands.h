#pragma once
// tq318 export-config, import-config and diff: the whole configuration as
// text (YAML) and the differences of two configurations.
//   tq318 export-config FILE.dat -o RADIO.yaml
//   tq318 import-config RADIO.yaml -o NEW.dat | --into FILE.dat
//   tq318 diff A B [--json] [--port DEV]     (A, B: a data file, a text or "radio")
#include <optional>
#include <string>
#include <vector>

#include "app/core/FileCommands.h"
#include "cli/CliOptions.h"
#include "cli/Console.h"
#include "model/ConfigDiff.h"
#include "model/Document.h"
#include "model/Ui.h"
#include "model/VersionTable.h"

namespace tq::cli {

inline constexpr const char* kRadioSide = "radio";

// The data file (or its side file) and the text are one file.
bool SameAsDataFile(const std::string& dataFile, const std::string& text);

// Exit status: 0 written, 2 a file that cannot be read or written.
int RunExportConfig(const Options& options, FileCommands& files, Document& doc, const std::string& programFolder,
                    Console& console);
// Exit status: 0 written; 2 a text refused (nothing written), or a file that
// cannot be read or written.
int RunImportConfig(const Options& options, FileCommands& files, Document& doc, const std::string& programFolder,
                    const Ui& ui, Console& console);

// diff: a side that is a file (a data file, or a text whose values left out
// come from the default data of its model and band); false when it cannot
// be read (the message is printed).
bool LoadDiffSide(const std::string& path, const std::string& programFolder, const VersionTable& versions,
                  const Ui& ui, Console& console, config::Config& out);

// The lines of config::DiffText, each made printable on a terminal.
std::string DiffOutput(const std::vector<config::Difference>& differences);

}  // namespace tq::cli
