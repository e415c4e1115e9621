/*
 * Keeps at most one Qt translator installed in the application, and only for Chinese. Use records
 * the language asked for and swaps the translator; the destructor removes whatever is still
 * installed.
 */
#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace tq {

namespace {
inline constexpr int kChinese = 2;
inline constexpr const char* kChineseCatalog = "qtbase_zh_CN";
}  // namespace

QtTranslations::~QtTranslations() {
  if (translator_) QCoreApplication::removeTranslator(translator_.get());
}

std::string QtTranslations::Folder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath).toStdString(); }

bool QtTranslations::Use(int languageNumber) {
  const int language = languageNumber == kChinese ? kChinese : 1;
  // Asking again for the same language does nothing. For Chinese it reports whether the earlier
  // load worked, so a failed load stays false without a retry until another language is chosen
  // first.
  if (language == language_) return language != kChinese || translator_ != nullptr;
  language_ = language;
  if (translator_) {
    QCoreApplication::removeTranslator(translator_.get());
    translator_.reset();
  }
  if (language != kChinese) return true;
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(kChineseCatalog, QString::fromStdString(Folder()))) return false;
  QCoreApplication::installTranslator(translator.get());
  translator_ = std::move(translator);
  return true;
}

}  // namespace tq
