#pragma once
// An installed tree in a temporary folder (root with mysetup.ini, program
// folder with the shipped language files) and an AppCore started over it,
// for the page logic of the main window and its dialogs.
#include <filesystem>
#include <memory>
#include <string>

#include "app/core/AppCore.h"
#include "support/FakeUi.h"
#include "support/TempDir.h"

namespace tq::fakes {

class QuietSystem : public SystemFacilities {
 public:
  bool SystemLocaleIsChinese() const override { return false; }
  char UserDecimalSeparator() const override { return '.'; }
  void SetUserDecimalSeparator(char) override {}
  bool QueryOsVersion(OsVersion& v) const override {
    v = {1, 4, 10};
    return true;
  }
};

class NoProcess : public ProcessControl {
 public:
  bool Start(const std::string&) override { return false; }
  void EndNow() override {}
};

struct GuiModelInstallation {
  TempDir dir;
  QuietSystem system;
  NoProcess process;
  FakeMessages messages;
  std::unique_ptr<AppCore> app;

  explicit GuiModelInstallation(const std::string& mysetup =
                                    "[language]\nIsFirstRun=0\ncomPort=1\nHandshaking=0\nStopBit=1\n"
                                    "Lock=0\nFactory=0\nCurrentLanguage=1\n") {
    dir.Write("language/mysetup.ini", mysetup);
    for (const char* f : {"english.ini", "chinese.ini"}) {
      const std::string from = std::string(TQ_SOURCE_DIR) + "/dist/program/language/" + f;
      dir.Write(std::string("V200/language/") + f, ReadAll(from));
    }
    app = std::make_unique<AppCore>(dir / "V200/TQ_318", process, system, messages);
    StartupHooks hooks;
    app->Start(hooks);
  }
  std::string MySetup() const { return dir / "language/mysetup.ini"; }
};

}  // namespace tq::fakes
