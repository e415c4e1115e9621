/*
 * Reads and writes the three write options in the settings file, checks a typed backup count, and
 * opens the backups folder. ReadWriteOptions starts from the struct's defaults and replaces each
 * one for which the file gives a usable value. SaveWriteOptions writes the three keys in turn and
 * stops at the first write that fails.
 */
#include "app/core/WriteOptions.h"

#include <algorithm>

#include "app/core/SafeWrite.h"
#include "platform/core/IniFile.h"

namespace tq {

// Trims spaces and tabs at both ends, then accepts only one to four digits, so std::stoi cannot
// throw or overflow. For example, " 050 " gives 50, while "0", "12a" and an empty text return
// false and leave kept as it was.
bool ParseBackupsKept(const std::string& text, int& kept) {
  const auto a = text.find_first_not_of(" \t");
  if (a == std::string::npos) return false;
  const std::string t = text.substr(a, text.find_last_not_of(" \t") - a + 1);
  if (t.empty() || t.size() > 4 || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  const int n = std::stoi(t);
  if (n < 1 || n > kMaxBackupsKept) return false;
  kept = n;
  return true;
}

WriteOptions ReadWriteOptions(const std::string& mySetupPath) {
  WriteOptions o;
  // A missing key reads as 1, so the option is on by default, and any nonzero number counts as on.
  o.keepBackup = ini::ReadInt(mySetupPath, kWriteOptionsSection, "Backup", 1) != 0;
  o.verify = ini::ReadInt(mySetupPath, kWriteOptionsSection, "Verify", 1) != 0;
  int kept = kDefaultBackupsKept;
  // kept is copied only when the text parses, so a missing or bad value keeps the struct's
  // default.
  if (ParseBackupsKept(ini::Read(mySetupPath, kWriteOptionsSection, "BackupsKept"), kept)) o.backupsKept = kept;
  return o;
}

bool SaveWriteOptions(const std::string& mySetupPath, const WriteOptions& o) {
  // Clamping before the write keeps the file within range. For example, a count of 0 is saved as
  // 1.
  const int kept = std::clamp(o.backupsKept, 1, kMaxBackupsKept);
  return ini::Write(mySetupPath, kWriteOptionsSection, "Backup", o.keepBackup ? "1" : "0") &&
         ini::Write(mySetupPath, kWriteOptionsSection, "BackupsKept", std::to_string(kept)) &&
         ini::Write(mySetupPath, kWriteOptionsSection, "Verify", o.verify ? "1" : "0");
}

std::string UserBackupFolder(const std::string& mySetupPath) { return BackupFolderBeside(mySetupPath); }

std::string OpenBackupsFolder(const std::string& mySetupPath, const Ui& ui,
                              const std::function<bool(const std::string&)>& show) {
  const std::string folder = UserBackupFolder(mySetupPath);
  std::string why;
  // Because of short-circuiting, show runs only after the folder is prepared. The reason is added
  // to the message only when PrepareBackupFolder gave one.
  if (!PrepareBackupFolder(folder, why) || !show(folder))
    ui.ShowText(ui.Text(kKeyOpenBackupsFailed) + "\n" + folder + (why.empty() ? std::string() : "\n" + why),
                Buttons::Ok, Icon::Exclamation, kKeyOpenBackupsFailed);
  return folder;
}

}  // namespace tq
