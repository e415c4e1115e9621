/*
 * Keeps integer placement values per user in an INI-format QSettings file named after the
 * application; each Read and Write opens its own QSettings and files the value under
 * "section/key".
 */
#include "QtPlacementStore.h"

#include <QSettings>

namespace tq {
namespace {

QString KeyOf(const std::string& section, const std::string& key) {
  return QString::fromStdString(section) + "/" + QString::fromStdString(key);
}

}  // namespace

std::optional<int> QtPlacementStore::Read(const std::string& appName, const std::string& section,
                                          const std::string& key) const {
  const QSettings s(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(appName));
  const QVariant v = s.value(KeyOf(section, key));
  bool ok = false;
  const int n = v.toInt(&ok);
  // A missing key (invalid variant) and text that is not a whole number (toInt fails) both give
  // nullopt rather than 0.
  if (!v.isValid() || !ok) return std::nullopt;
  return n;
}

void QtPlacementStore::Write(const std::string& appName, const std::string& section,
                             const std::string& key, int value) {
  QSettings s(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(appName));
  s.setValue(KeyOf(section, key), value);
}

}  // namespace tq
