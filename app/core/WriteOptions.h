#pragma once
// Settings > Write options: what the program does around a write to the
// radio. Kept in the user's mysetup.ini, section [WriteOptions]:
//   Backup=1        read the radio first and keep its configuration as a backup
//   BackupsKept=50  how many backups the backups folder keeps (1..9999)
//   Verify=1        read the radio back after the write and compare
// A missing or unreadable value gives its default.
#include <functional>
#include <string>

#include "model/BackupFolder.h"
#include "model/Ui.h"

namespace tq {

inline constexpr const char* kWriteOptionsSection = "WriteOptions";

struct WriteOptions {
  bool keepBackup = true;
  int backupsKept = kDefaultBackupsKept;
  bool verify = true;

  bool operator==(const WriteOptions&) const = default;
};

WriteOptions ReadWriteOptions(const std::string& mySetupPath);
// False when the settings file cannot be written.
bool SaveWriteOptions(const std::string& mySetupPath, const WriteOptions& options);

// The number of backups to keep as typed: 1..9999, or nothing.
bool ParseBackupsKept(const std::string& text, int& kept);

// The backups folder of this user: beside the settings file that is read
// and written (mySetupPath).
std::string UserBackupFolder(const std::string& mySetupPath);

// Help > Open backups folder: the folder is made when missing, then `show`
// shows it on the desktop. When either fails, a message names the folder.
// Returns the folder.
std::string OpenBackupsFolder(const std::string& mySetupPath, const Ui& ui,
                              const std::function<bool(const std::string&)>& show);

}  // namespace tq
