#include "QtFileDialogs.h"

#include <QFileDialog>
#include <QRegularExpression>
#include <QStringList>

#include "GuiText.h"

namespace tq::gui {

QString QtFilter(const std::string& filter) {
  const QStringList parts = Q(filter).split('|');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i].trimmed();
    // Qt reads the patterns from the last parentheses, separated by blanks:
    // "*.dat;*.yaml" would be one pattern that no file matches.
    const QString patterns = parts[i + 1].split(';', Qt::SkipEmptyParts).replaceInStrings(" ", "").join(' ');
    static const QRegularExpression trailing(R"(\s*\(([^()]*)\)$)");
    const QRegularExpressionMatch m = trailing.match(description);
    if (m.hasMatch()) {
      const QStringList shown = m.captured(1).split(QRegularExpression("[;\\s]+"), Qt::SkipEmptyParts);
      if (shown.join(' ') == patterns) description.truncate(m.capturedStart());
    }
    out << description + " (" + patterns + ")";
  }
  return out.join(";;");
}

namespace {

// "Data file (*.dat)" -> "dat"; empty for "*" or "*.*".
QString SuffixOf(const QString& nameFilter) {
  static const QRegularExpression pattern(R"(\(\*\.([A-Za-z0-9_]+)[ ;)])");
  const QRegularExpressionMatch m = pattern.match(nameFilter);
  return m.hasMatch() ? m.captured(1) : QString();
}

}  // namespace

std::optional<std::string> QtFileDialogs::ChooseOpenFile(const std::string& filter) {
  QFileDialog dialog(parent_, QString(), QString(), QtFilter(filter));
  dialog.setObjectName(kOpenFileDialogName);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return S(dialog.selectedFiles().constFirst());
}

std::optional<std::string> QtFileDialogs::ChooseSaveFile(const std::string& currentName, const std::string& filter) {
  QFileDialog dialog(parent_, QString(), Q(currentName), QtFilter(filter));
  dialog.setObjectName(kSaveFileDialogName);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // The chosen filter's extension is added to a name typed without one, so
  // that "radio" is saved as "radio.dat" (with its ".NVD" beside it).
  dialog.setDefaultSuffix(SuffixOf(dialog.selectedNameFilter()));
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                   [&dialog](const QString& chosen) { dialog.setDefaultSuffix(SuffixOf(chosen)); });
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  const int pair = static_cast<int>(dialog.nameFilters().indexOf(dialog.selectedNameFilter()));
  // A dialog of the system may not add it: the same rule once more.
  return AddFilterExtension(S(dialog.selectedFiles().constFirst()), filter, pair < 0 ? 0 : pair);
}

}  // namespace tq::gui
