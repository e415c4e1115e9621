#include "QtUserFolder.h"

#include <QSettings>
#include <QStandardPaths>

#include "platform/core/PreferenceFiles.h"

namespace tq {

std::string UserConfigFolder() {
  // The generic location: the application location would differ between the
  // programs, which share their settings.
  const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  if (base.isEmpty()) return {};
  return (base + "/" + kUserFolderName).toStdString();
}

void UsePerUserPreferenceFolder() { SetUserPreferenceFolder(UserConfigFolder()); }

void KeepQtSettingsIn(const std::string& folder) {
  const QString path = QString::fromStdString(folder);
  for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
    QSettings::setPath(format, QSettings::UserScope, path);
}

}  // namespace tq
