#pragma once
// Text(key): every text the program shows comes from the current language
// file, looked up by a numeric key in the section that the key's range selects.
#include <cstdint>
#include <string>

#include "model/Ui.h"
#include "platform/core/IniFile.h"

namespace tq {

// The section of a key: "OTHER" below 9000, "Msg" for 9000..9999, ... "Others" from 30000.
const char* SectionOfKey(int key);

class LanguageTexts : public TextSource {
 public:
  LanguageTexts() = default;
  // The language file, for example "<program folder>/language/english.ini".
  explicit LanguageTexts(std::string filePath) : path_(std::move(filePath)) {}

  void SetFile(std::string filePath) {
    path_ = std::move(filePath);
    stamp_ = {};
  }
  const std::string& File() const { return path_; }

  // Trimmed value of the key; the empty text when the file, section or key is missing.
  std::string Text(int key) const override;

 private:
  struct Stamp {
    bool loaded = false;
    std::int64_t size = -1;
    std::int64_t modified = 0;
    bool operator==(const Stamp&) const = default;
  };

  std::string path_;
  // The file is read once and read again only when it changes on disk.
  mutable Stamp stamp_;
  mutable ini::Snapshot snapshot_;
};

}  // namespace tq
