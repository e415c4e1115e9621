#pragma once
// Several software versions live side by side below one root folder; the
// root holds the shared version table ("Version.ini") and user settings.
// The version manager knows the folders, reads the table and hands over to
// another installed version when a radio or a data file needs it.
#include <functional>
#include <string>

#include "model/Ui.h"
#include "model/VersionTable.h"

namespace tq {

// Folder of a file path: everything before its last separator ("/" or "\").
std::string FolderOf(const std::string& path);
// File name without folder.
std::string FileNameOf(const std::string& path);
// The root of a program folder: up to its last separator, without it; a
// folder with no separator after its first character is its own root.
std::string RootOf(const std::string& programFolder);
// Joins a folder and a relative name with the folder's own separator.
std::string JoinPath(const std::string& folder, const std::string& name);

// Reads the firmware table of a version table file; a missing file, a missing
// or non-numeric count or a count below 1 gives an empty table.
VersionTable ReadVersionTable(const std::string& versionIniPath);

// Starts programs and ends this one; the real one uses the operating system.
class ProcessControl {
 public:
  virtual ~ProcessControl() = default;
  // Starts the program at path; false when it could not be started.
  virtual bool Start(const std::string& path) = 0;
  // Ends this process at once, without any exit steps.
  virtual void EndNow() = 0;
};

class VersionManager : public VersionHandOver {
 public:
  // executablePath: the running program, for example "<root>/V200/TQ_318".
  VersionManager(std::string executablePath, ProcessControl& process, const Ui* ui = nullptr);

  const std::string& ProgramFolder() const { return programFolder_; }
  const std::string& RootFolder() const { return rootFolder_; }
  const VersionTable& Table() const { return table_; }
  void SetUi(const Ui* ui) { ui_ = ui; }

  // The start step: reads "Version.ini" of the root folder.
  void Load();

  // Path of the program that serves this software version.
  std::string ProgramPathFor(const std::string& softwareVersion) const;

  // Called just before the hand-over starts the other program (the main
  // window closes its serial port here).
  void SetBeforeHandOver(std::function<void()> f) { beforeHandOver_ = std::move(f); }

  // Starts the version serving this firmware and ends this process; shows
  // message 9063 when no version serves it, or 9063 too when the program
  // cannot be started, and then stays.
  void HandOver(const std::string& firmware) override;

 private:
  std::string executablePath_;
  std::string programFolder_;
  std::string rootFolder_;
  std::string executableName_;
  ProcessControl& process_;
  const Ui* ui_;
  VersionTable table_;
  std::function<void()> beforeHandOver_;
};

}  // namespace tq
