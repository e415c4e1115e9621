#pragma once
// Settings > Write options without a window: what the dialog shows and what
// OK keeps in mysetup.ini ([WriteOptions], see WriteOptions.h).
//   [x] Keep a backup of the radio's data before each write
//       Backups to keep: [ 50 ]        (only with a backup)
//       With a backup, the changes are shown and asked for before the write.
//   [x] Verify after writing
// The preview goes with the backup: the backup's read is what it compares
// with, and its question takes the place of the write's own confirmation.
#include <string>

#include "app/core/WriteOptions.h"
#include "model/Ui.h"

namespace tq {

inline constexpr int kKeyWriteOptionsMenu = 10404;
inline constexpr int kKeyWriteOptionsTitle = 10410;
inline constexpr int kKeyWriteOptionsBackup = 10411;
inline constexpr int kKeyWriteOptionsKept = 10412;
inline constexpr int kKeyWriteOptionsPreviewNote = 10413;
inline constexpr int kKeyWriteOptionsVerify = 10414;
inline constexpr int kKeyWriteOptionsSaveFailed = 10415;
inline constexpr int kKeyWriteOptionsFolder = 10416;

// The number of backups the dialog offers to keep: 1..999.
inline constexpr int kDialogMaxBackupsKept = 999;

class WriteOptionsPage {
 public:
  // Reads the options of mySetupPath.
  WriteOptionsPage(std::string mySetupPath, const Ui& ui);

  // Captions in the current language.
  std::string Title() const { return ui_.Text(kKeyWriteOptionsTitle); }
  std::string BackupCaption() const { return ui_.Text(kKeyWriteOptionsBackup); }
  std::string KeptCaption() const { return ui_.Text(kKeyWriteOptionsKept); }
  std::string PreviewNote() const { return ui_.Text(kKeyWriteOptionsPreviewNote); }
  std::string VerifyCaption() const { return ui_.Text(kKeyWriteOptionsVerify); }
  // "Backups are kept in:" and the folder.
  std::string FolderText() const;

  bool KeepBackup() const { return options_.keepBackup; }
  int BackupsKept() const { return options_.backupsKept; }
  bool Verify() const { return options_.verify; }
  // The number of backups and the preview note mean something only with a backup.
  bool KeptEnabled() const { return options_.keepBackup; }

  void SetKeepBackup(bool on) { options_.keepBackup = on; }
  // Held within 1..999.
  void SetBackupsKept(int kept);
  void SetVerify(bool on) { options_.verify = on; }

  // OK: the options go to mysetup.ini. False, with a message naming the
  // file, when it cannot be written (the dialog then stays open).
  bool Ok();

  const WriteOptions& Options() const { return options_; }

 private:
  std::string mySetupPath_;
  const Ui& ui_;
  WriteOptions options_;
};

}  // namespace tq
