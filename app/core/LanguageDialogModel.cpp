#include "LanguageDialogModel.h"

#include "platform/core/IniFile.h"

namespace tq {

void LanguageDialogModel::Open() {
  const int entry = app_.settings.languageNumber - 1;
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
  ini::Write(app_.MySetupPath(), "language", "CurrentLanguage",
             std::to_string(app_.settings.languageNumber));
  return changed;
}

}  // namespace tq
