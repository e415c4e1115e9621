/*
 * Builds the start-up notice text from a settings-file check and shows it through the Ui when it
 * is not empty. The result chooses between set aside and not saved; for not saved, the file's
 * shape chooses the reason.
 */
#include "SettingsFileNotice.h"

namespace tq {

std::string SettingsFileNotice(const ini::SettingsFileCheck& check, const TextSource& texts,
                               const std::string& separator) {
  using Result = ini::SettingsFileCheck::Result;
  switch (check.result) {
    case Result::Ok:
      // An empty notice makes CheckAndTellSettingsFile show nothing.
      return {};
    case Result::SetAside:
      return texts.Text(kKeySettingsNotRead) + separator + check.path + separator + texts.Text(kKeySettingsSetAside) +
             separator + check.setAsidePath;
    case Result::NotSaved:
      break;
  }
  // Any shape other than not-a-file or unreadable is reported as damaged and stuck.
  const int reason = check.shape == ini::FileShape::NotAFile     ? kKeySettingsNotAFile
                     : check.shape == ini::FileShape::Unreadable ? kKeySettingsUnreadable
                                                                 : kKeySettingsStuck;
  return texts.Text(kKeySettingsNotSaved) + separator + check.path + separator + texts.Text(reason);
}

ini::SettingsFileCheck CheckAndTellSettingsFile(const std::string& path, const Ui& ui) {
  const ini::SettingsFileCheck check = ini::CheckSettingsFile(path);
  const std::string notice = SettingsFileNotice(check, ui.texts);
  if (!notice.empty())
    ui.ShowText(notice, Buttons::Ok, Icon::Exclamation,
                check.result == ini::SettingsFileCheck::Result::SetAside ? kKeySettingsNotRead : kKeySettingsNotSaved);
  return check;
}

}  // namespace tq
