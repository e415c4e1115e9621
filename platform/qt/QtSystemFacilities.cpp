#include "QtSystemFacilities.h"

#include <QProcess>
#include <QSysInfo>
#include <cstdlib>

namespace tq {

bool IsChineseLocaleName(const std::string& name) {
  return name.size() >= 2 && name.compare(0, 2, "zh") == 0;
}

bool QtSystemFacilities::SystemLocaleIsChinese() const {
  // The first of these that is set decides, as the C library does for messages.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (v != nullptr && *v != '\0') return IsChineseLocaleName(v);
  }
  return false;
}

bool QtSystemFacilities::QueryOsVersion(OsVersion& version) const {
  // Not Windows NT: platform 1, the kernel's version numbers.
  version.platformId = 1;
  const QStringList parts = QSysInfo::kernelVersion().split('.');
  version.major = parts.size() > 0 ? parts[0].toInt() : 0;
  version.minor = parts.size() > 1 ? parts[1].toInt() : 0;
  return true;
}

bool QtProcessControl::Start(const std::string& path) {
  return QProcess::startDetached(QString::fromStdString(path), {});
}

void QtProcessControl::EndNow() { std::_Exit(0); }

}  // namespace tq
