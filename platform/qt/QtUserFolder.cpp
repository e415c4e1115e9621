#include "QtUserFolder.h"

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

}  // namespace tq
