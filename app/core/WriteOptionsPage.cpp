/*
 * Holds the options that the write options dialog edits, reads them once at construction, and
 * saves them on OK.
 */
#include "app/core/WriteOptionsPage.h"

#include <algorithm>

namespace tq {

WriteOptionsPage::WriteOptionsPage(std::string mySetupPath, const Ui& ui)
    : mySetupPath_(std::move(mySetupPath)), ui_(ui), options_(ReadWriteOptions(mySetupPath_)) {
  // Passing the value read through SetBackupsKept holds it within 1..kDialogMaxBackupsKept, so a
  // larger value in the file shows as the dialog's maximum.
  SetBackupsKept(options_.backupsKept);
}

std::string WriteOptionsPage::FolderText() const {
  return ui_.Text(kKeyWriteOptionsFolder) + "\n" + UserBackupFolder(mySetupPath_);
}

void WriteOptionsPage::SetBackupsKept(int kept) { options_.backupsKept = std::clamp(kept, 1, kDialogMaxBackupsKept); }

bool WriteOptionsPage::Ok() {
  // On failure, the message names the settings file, and false is returned.
  if (SaveWriteOptions(mySetupPath_, options_)) return true;
  ui_.ShowText(ui_.Text(kKeyWriteOptionsSaveFailed) + "\n" + mySetupPath_, Buttons::Ok, Icon::Exclamation,
               kKeyWriteOptionsSaveFailed);
  return false;
}

}  // namespace tq
