/*
 * Works out the program folder, root folder and bare executable name from the running program's
 * path, reads the root's firmware table, and starts the program of another version from a sibling
 * folder below the same root. The constructor derives the folders and name. Load fills the table.
 * HandOver looks the firmware up in that table, checks the software text, runs the
 * before-hand-over hook, starts the other program and then ends this one.
 */
#include "VersionManager.h"

#include <vector>

#include "platform/core/IniFile.h"

namespace tq {
namespace {

std::string::size_type LastSeparator(const std::string& path) { return path.find_last_of("/\\"); }

std::string ReadValue(const std::string& file, const char* section, const std::string& key) {
  return ini::Read(file, section, key);
}

}  // namespace

std::string FolderOf(const std::string& path) {
  const auto sep = LastSeparator(path);
  return sep == std::string::npos ? std::string() : path.substr(0, sep);
}

std::string FileNameOf(const std::string& path) {
  const auto sep = LastSeparator(path);
  return sep == std::string::npos ? path : path.substr(sep + 1);
}

std::string RootOf(const std::string& programFolder) {
  const auto sep = LastSeparator(programFolder);
  // A separator at index 0 would leave an empty root. So "/V200" stays its own root, while
  // "C:\Tools\V200" gives "C:\Tools".
  if (sep == std::string::npos || sep == 0) return programFolder;
  return programFolder.substr(0, sep);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  // A backslash is used only when the folder has backslashes and no slash. For example, "C:\root"
  // and "V200" give "C:\root\V200", while a folder that mixes both gets '/'.
  const char sep = folder.find('\\') != std::string::npos && folder.find('/') == std::string::npos ? '\\' : '/';
  if (folder.back() == '/' || folder.back() == '\\') return folder + name;
  return folder + sep + name;
}

VersionTable ReadVersionTable(const std::string& versionIniPath) {
  const int count = ini::ReadInt(versionIniPath, "Version", "FirmVersionCount", 0);
  if (count < 1) return {};
  // A damaged file cannot make the table large: the count is read, the
  // entries that are really there are taken.
  std::vector<VersionTable::Pair> pairs;
  // The 10000 cap bounds the loop even when the stored count is huge.
  for (int i = 0; i < count && i < 10000; ++i) {
    const std::string entry = ReadValue(versionIniPath, "Firm", "Firm" + std::to_string(i));
    // Entries shorter than eight characters are skipped. Of the rest, only the first four and last
    // four characters are kept, and anything between them is ignored.
    if (entry.size() < 8) continue;
    pairs.push_back({entry.substr(0, 4), entry.substr(entry.size() - 4)});
  }
  return VersionTable(std::move(pairs));
}

VersionManager::VersionManager(std::string executablePath, ProcessControl& process, const Ui* ui)
    : executablePath_(std::move(executablePath)), process_(process), ui_(ui) {
  programFolder_ = FolderOf(executablePath_);
  rootFolder_ = RootOf(programFolder_);
  executableName_ = FileNameOf(executablePath_);
  // On Windows the executable name is given without its ".exe", which the hand-over adds.
  if (executableName_.size() > 4) {
    std::string ext = executableName_.substr(executableName_.size() - 4);
    for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".exe") executableName_.resize(executableName_.size() - 4);
  }
}

void VersionManager::Load() { table_ = ReadVersionTable(JoinPath(rootFolder_, "Version.ini")); }

std::string VersionManager::ProgramPathFor(const std::string& softwareVersion) const {
  // A backslash in the root marks a Windows tree, so the ".exe" that the constructor removed is
  // put back.
  const bool windows = rootFolder_.find('\\') != std::string::npos;
  return JoinPath(JoinPath(rootFolder_, softwareVersion), executableName_ + (windows ? ".exe" : ""));
}

void VersionManager::HandOver(const std::string& firmware) {
  const std::string software = table_.SoftwareFor(firmware);
  // Only a plain version text may become part of a path.
  const bool plain = software.size() == 4 && software[0] == 'V' &&
                     std::isdigit(static_cast<unsigned char>(software[1])) &&
                     std::isdigit(static_cast<unsigned char>(software[2])) &&
                     std::isdigit(static_cast<unsigned char>(software[3]));
  if (!plain) {
    if (ui_) ui_->Show(9063);
    return;
  }
  // The hook runs before the start is tried, so it has already run when the start fails and this
  // process stays.
  if (beforeHandOver_) beforeHandOver_();
  if (!process_.Start(ProgramPathFor(software))) {
    if (ui_) ui_->Show(9063);
    return;
  }
  // This is reached only after a successful start.
  process_.EndNow();
}

}  // namespace tq
