#include "QtFileDialogs.h"

#include <QFileDialog>
#include <QStringList>

#include "GuiText.h"

namespace tq::gui {

QString QtFilter(const std::string& filter) {
  const QStringList parts = Q(filter).split('|');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    const QString description = parts[i].trimmed();
    const QString pattern = parts[i + 1].trimmed();
    out << (description.contains("(" + pattern + ")") ? description : description + " (" + pattern + ")");
  }
  return out.join(";;");
}

std::optional<std::string> QtFileDialogs::ChooseOpenFile(const std::string& filter) {
  const QString f = QFileDialog::getOpenFileName(parent_, QString(), QString(), QtFilter(filter));
  if (f.isEmpty()) return std::nullopt;
  return S(f);
}

std::optional<std::string> QtFileDialogs::ChooseSaveFile(const std::string& currentName, const std::string& filter) {
  const QString f = QFileDialog::getSaveFileName(parent_, QString(), Q(currentName), QtFilter(filter));
  if (f.isEmpty()) return std::nullopt;
  return S(f);
}

}  // namespace tq::gui
