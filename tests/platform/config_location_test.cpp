// The command-line tool finds the per-user folder without Qt; the windows
// find it through Qt. Both must name the same folder, or a setting made in
// one would be missing in the other.
#include <gtest/gtest.h>

#include <QStandardPaths>
#include <QString>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/core/ConfigLocation.h"
#include "platform/qt/QtUserFolder.h"

namespace tq {
namespace {

// Sets or removes one environment variable for a scope and puts back the earlier state on
// destruction. A nullopt value unsets it, and a variable that was unset before is unset again
// rather than set to empty.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
    // Copied now, because a later setenv may invalidate the pointer getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  ~ScopedVariable() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

struct Environment {
  std::optional<std::string> home;
  std::optional<std::string> xdg;
};

TEST(ConfigLocation, NamesTheFolderQtNames) {
  // The expected folder is whatever Qt reports under the same environment, not a fixed path. The
  // cases cover unset and empty HOME, empty and relative XDG_CONFIG_HOME, and doubled slashes and
  // dot segments.
  const Environment cases[] = {
      {"/home/user", std::nullopt},
      {"/home/user", "/srv/config"},
      {"/home/user", ""},
      {"/home//user/", std::nullopt},
      {"/home/./a/../user", std::nullopt},
      {"", std::nullopt},
      {std::nullopt, std::nullopt},
      {"relative/home", std::nullopt},
      {"/home/user", "relative/config"},
      {"/home/user", "/srv//config/"},
  };
  for (const Environment& c : cases) {
    const ScopedVariable home("HOME", c.home);
    const ScopedVariable xdg("XDG_CONFIG_HOME", c.xdg);
    const std::string qt =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString();
    EXPECT_EQ(ConfigLocationOfEnvironment(), qt)
        << "HOME=" << c.home.value_or("(unset)") << " XDG_CONFIG_HOME=" << c.xdg.value_or("(unset)");
    EXPECT_EQ(UserConfigFolderOfEnvironment(), UserConfigFolder());
  }
}

TEST(ConfigLocation, CleansAPathAsQtDoes) {
  const std::pair<const char*, const char*> cases[] = {
      {"/a//b/", "/a/b"}, {"/a/./b/../c", "/a/c"}, {"a/../../b", "../b"},
      {"/..", "/"},       {"./", "."},             {"/", "/"},
  };
  // For "a/../../b", the first ".." cancels "a"; the second has nothing left to cancel in a
  // relative path, so it stays and the result is "../b". At the root, "/.." stays "/".
  for (const auto& [in, out] : cases) EXPECT_EQ(CleanPath(in), out) << in;
}

}  // namespace
}  // namespace tq
