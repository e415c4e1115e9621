// Locale and operating system on a system without Windows locale numbers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <vector>
#include <string>

#include "platform/qt/QtSystemFacilities.h"

namespace tq {
namespace {

// Sets the locale variables for one test and puts them back afterwards.
class LocaleVariables {
 public:
  // Records each locale variable, or nullopt when it is unset, and then unsets it, so every case
  // starts with none of them set.
  LocaleVariables() {
    for (const char* v : kNames) {
      const char* old = std::getenv(v);
      saved_.emplace_back(v, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
      unsetenv(v);
    }
  }
  // Puts back each variable saved by the constructor: saved values are set again and the others
  // are unset.
  ~LocaleVariables() {
    for (const auto& [name, value] : saved_) {
      if (value)
        setenv(name, value->c_str(), 1);
      else
        unsetenv(name);
    }
  }
  static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

 private:
  // Name pointers refer to the static literals in kNames, so they stay valid for the life of the
  // object.
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST(SystemFacilities, AChineseLocaleStandsForTheChineseSystem) {
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    bool chinese;
  } cases[] = {
      {nullptr, nullptr, "zh_CN.UTF-8", true},
      {nullptr, nullptr, "zh_TW", true},
      {nullptr, nullptr, "en_US.UTF-8", false},
      {nullptr, "zh_CN.UTF-8", "en_US.UTF-8", true},
      {"C", "zh_CN.UTF-8", "zh_CN.UTF-8", false},  // LC_ALL wins
      {"", nullptr, "zh_CN", true},                 // an empty variable does not count
      {nullptr, nullptr, nullptr, false},
  };
  for (const auto& c : cases) {
    // A new guard for each case: it is destroyed at the end of the iteration and restores the
    // environment before the next case.
    LocaleVariables vars;
    if (c.lcAll) setenv("LC_ALL", c.lcAll, 1);
    if (c.lcMessages) setenv("LC_MESSAGES", c.lcMessages, 1);
    if (c.lang) setenv("LANG", c.lang, 1);
    QtSystemFacilities system;
    EXPECT_EQ(system.SystemLocaleIsChinese(), c.chinese)
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " " << (c.lang ? c.lang : "-");
  }
}

TEST(SystemFacilities, DecimalSeparatorIsLeftAloneAndTheSystemIsNotNt) {
  QtSystemFacilities system;
  // The separator stays '.' even after ',' is set; the set call changes nothing here.
  EXPECT_EQ(system.UserDecimalSeparator(), '.');
  system.SetUserDecimalSeparator(',');
  EXPECT_EQ(system.UserDecimalSeparator(), '.');
  OsVersion v;
  ASSERT_TRUE(system.QueryOsVersion(v));
  // Checks only that the reported platform id is not 2.
  EXPECT_NE(v.platformId, 2);
}

}  // namespace
}  // namespace tq
