#pragma once
// Locale, operating system and process control for the programming software.
// On Linux a Chinese locale in LC_ALL, LC_MESSAGES or LANG stands for the
// Chinese system locale; the user's decimal separator is left alone (the
// program formats its numbers with "." itself); the version query reports a
// platform other than NT.
#include <string>

#include "app/core/AppCore.h"
#include "app/core/VersionManager.h"

namespace tq {

// Whether a locale name such as "zh_CN.UTF-8" names Chinese.
bool IsChineseLocaleName(const std::string& name);

class QtSystemFacilities : public SystemFacilities {
 public:
  bool SystemLocaleIsChinese() const override;
  char UserDecimalSeparator() const override { return '.'; }
  void SetUserDecimalSeparator(char) override {}
  bool QueryOsVersion(OsVersion& version) const override;
};

class QtProcessControl : public ProcessControl {
 public:
  // Starts the program detached from this one.
  bool Start(const std::string& path) override;
  // Ends this process at once, without exit steps.
  [[noreturn]] void EndNow() override;
};

}  // namespace tq
