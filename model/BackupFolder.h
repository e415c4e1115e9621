#pragma once
// The folder of backups that a write keeps of the radio's configuration
// before it overwrites it: how a backup is named, which files of the folder
// are backups of ours, and the rotation that keeps the newest of them.
//
// A backup is a data file (".dat" with its ".NVD" side file) named after the
// radio and the moment it was read: "SN1234567_2026-12-13_101500.dat", or
// "2026-12-13_101500.dat" for a radio without a serial number. Two backups in
// the same second get "_2", "_3", ... before the extension. A backup's files
// are created under names that do not exist yet, never over an existing file:
// two writes keeping a backup of the same radio at the same moment (two
// programs, two radios with the same serial number) each get a name of their
// own. The rotation only ever removes files whose names follow that pattern,
// so whatever else the user keeps in the folder stays.
#include <string>
#include <vector>

#include "model/Document.h"
#include "model/Ui.h"

namespace tq {

inline constexpr int kDefaultBackupsKept = 50;
inline constexpr int kMaxBackupsKept = 9999;
inline constexpr const char* kBackupFolderName = "backups";

struct BackupTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// The local date and time now, as a backup's name gives it.
BackupTime BackupTimeNow();

// The serial number as it may stand in a file name: letters, digits and "-"
// of the radio's text (anything else is dropped, so a radio cannot steer the
// name out of the folder), at most 16 characters; empty when nothing is left.
std::string SerialForFileName(const std::string& serial);

// "SN<serial>_YYYY-MM-DD_HHMMSS" (without "SN<serial>_" for an empty serial),
// with "_<n>" for n >= 2; no extension.
std::string BackupBaseName(const std::string& serial, const BackupTime& when, int sequence = 1);

// What a file name says about a backup of ours; ok false for any other name.
struct BackupName {
  bool ok = false;
  std::string serial;   // without "SN"; empty for a radio without one
  std::string stamp;    // "YYYY-MM-DD_HHMMSS", sortable
  int sequence = 1;
};
BackupName ParseBackupName(const std::string& fileName);

// The backups of ours in a folder (".dat" files named as above), oldest
// first: by date and time, then by sequence, then by name. Full paths.
std::vector<std::string> ListBackups(const std::string& folder);

// Removes the oldest backups of ours (each ".dat" with its ".NVD") until at
// most `keep` are left; returns the paths of the ".dat" files removed.
std::vector<std::string> PruneBackups(const std::string& folder, int keep);

struct SavedBackup {
  std::string path;  // the backup's ".dat"; empty when it could not be saved
  int error = 0;     // then the system's error number
  std::string why;   // and its words ("No space left on device")
};

// Keeps a radio's data as a new backup in the folder (named from the radio's
// serial number and `when`, the first sequence number whose files can be
// created new), with the bytes a save of it would write (in factory test mode
// the ".ted" as well), then prunes the folder to `keep` backups.
SavedBackup SaveBackup(const Document& radio, const std::string& folder, const std::string& serial,
                       const BackupTime& when, int keep);

// Creates the folder (and its parents) when missing and proves that a file
// can be created in it. False, with the system's reason (and its error
// number), otherwise.
bool PrepareBackupFolder(const std::string& folder, std::string& why, int& error);
bool PrepareBackupFolder(const std::string& folder, std::string& why);

// The folder beside the per-user settings: `settingsFile` is where this
// user's mysetup.ini is read and written ("<folder>/language/mysetup.ini"),
// the backups go to "<folder>/backups".
std::string BackupFolderBeside(const std::string& settingsFile);

}  // namespace tq
