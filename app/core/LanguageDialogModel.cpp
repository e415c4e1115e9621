/*
 * Backs the language dialog: it names each entry from that language's own file, tracks the chosen
 * entry, and applies the choice on OK.
 */
#include "LanguageDialogModel.h"

#include "platform/core/IniFile.h"

namespace tq {

std::string LanguageDialogModel::Item(int entry) const {
  // Entry 0 reads key 23002 from language 1's file, and entry 1 reads 23003 from language 2's. An
  // empty value falls back to the current texts.
  const int key = 23002 + entry;
  const std::string file = JoinPath(JoinPath(app_.ProgramFolder(), "language"), LanguageFileFor(entry + 1));
  const std::string own = ini::Read(file, "Lang", std::to_string(key));
  return own.empty() ? app_.texts.Text(key) : own;
}

void LanguageDialogModel::Open() {
  const int entry = app_.settings.languageNumber - 1;
  // Language numbers start at 1, and a number outside the two entries selects nothing.
  selected_ = entry >= 0 && entry < kItemCount ? entry : -1;
  previous_ = app_.settings.languageNumber;
}

bool LanguageDialogModel::Ok() {
  bool changed = false;
  if (selected_ >= 0 && selected_ + 1 != app_.settings.languageNumber) {
    previous_ = app_.settings.languageNumber;
    app_.SetLanguage(selected_ + 1);
    changed = true;
  }
  // This is written even when the language did not change.
  ini::Write(app_.MySetupPath(), "language", "CurrentLanguage",
             std::to_string(app_.settings.languageNumber));
  return changed;
}

}  // namespace tq
