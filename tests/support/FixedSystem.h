#pragma once
// A system whose locale and port list a test chooses: for the setup tool's
// window model, which takes its language and ports from the system.
#include <vector>

#include "app/core/AppCore.h"
#include "app/core/PortDialogModel.h"

namespace tq::fakes {

class FixedSystem : public SystemFacilities {
 public:
  explicit FixedSystem(bool chineseLocale = false) : chinese(chineseLocale) {}
  bool chinese = false;
  bool osKnown = true;
  bool SystemLocaleIsChinese() const override { return chinese; }
  char UserDecimalSeparator() const override { return '.'; }
  void SetUserDecimalSeparator(char) override {}
  bool QueryOsVersion(OsVersion& v) const override {
    v = OsVersion{1, 5, 0};  // not NT 6.0: only the listed ports are offered
    return osKnown;
  }
};

class FixedPortList : public PortList {
 public:
  std::vector<SystemPort> ports;
  std::vector<SystemPort> ListSystemPorts() const override { return ports; }
};

}  // namespace tq::fakes
