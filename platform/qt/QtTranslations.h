#pragma once
// Qt's own texts (the file dialogs, the context menus of text boxes, the
// standard buttons Qt draws) in the program's language: while the language
// is Chinese, Qt's Chinese translation from the system's Qt translations
// (qtbase_zh_CN.qm, Debian package qt6-translations-l10n); none otherwise.
#include <QTranslator>
#include <memory>
#include <string>

namespace tq {

class QtTranslations {
 public:
  ~QtTranslations();
  // Switches to language 1 (English) or 2 (Chinese). False when Chinese is
  // asked for and Qt's translation cannot be loaded: Qt's texts stay English.
  bool Use(int languageNumber);
  // The folder the translation is looked for in, for a message or a test.
  static std::string Folder();

 private:
  std::unique_ptr<QTranslator> translator_;
  int language_ = 0;
};

}  // namespace tq
