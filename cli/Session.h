#pragma once
// What the commands on data files and on the radio work with: the program's
// application core (settings, texts, version table, the one document) and
// its file commands over that document, without windows or dialogs.
#include <string>

#include "app/core/AppCore.h"
#include "app/core/FileCommands.h"
#include "cli/CliOptions.h"
#include "cli/CliQuestions.h"
#include "cli/Console.h"

namespace tq::cli {

// The tool starts no other program: a hand-over is declined before it is asked for.
class NoProcesses : public ProcessControl {
 public:
  bool Start(const std::string&) override { return false; }
  void EndNow() override {}
};

class NoHandOver : public VersionHandOver {
 public:
  void HandOver(const std::string&) override {}
};

// The tool formats with "." anyway and changes nothing in the user's locale.
class QuietSystem : public SystemFacilities {
 public:
  bool SystemLocaleIsChinese() const override { return false; }
  char UserDecimalSeparator() const override { return '.'; }
  void SetUserDecimalSeparator(char) override {}
  bool QueryOsVersion(OsVersion&) const override { return false; }
};

// No file dialogs: the file names come from the command line.
class NoDialogs : public FileDialogs {
 public:
  std::optional<std::string> ChooseOpenFile(const std::string&) override { return std::nullopt; }
  std::optional<std::string> ChooseSaveFile(const std::string&, const std::string&) override { return std::nullopt; }
};

struct Session {
  // executablePath: this program, "<root>/V200/tq318"; the program folder and
  // the root folder follow from it as for the windows programs.
  Session(const Options& options, const std::string& executablePath, Console& console);

  const Ui& ui() const { return core.ui(); }

  const Options& options;
  Console& console;
  NoProcesses processes;
  QuietSystem system;
  NoHandOver handOver;
  NoDialogs dialogs;
  DocumentViews views;
  CliQuestions questions;
  AppCore core;
  FileCommands files;
};

}  // namespace tq::cli
