#pragma once
// TQ_318SetO put together: the window, its model, the real serial port and
// the reply timer on the event loop, the system's port list and locale.
#include <memory>
#include <string>

#include "app/core/PortDialogModel.h"
#include "platform/core/IniFile.h"
#include "platform/qt/QtLinkTimers.h"
#include "platform/qt/QtPortList.h"
#include "platform/qt/QtSerialPort.h"
#include "platform/qt/QtSystemFacilities.h"
#include "setuptool/core/SetupWindowModel.h"
#include "setuptool/qt/FrmMain.h"

namespace tq::setup {

struct SetupProgramOptions {
  std::string programDir;   // where mysetup.ini is, and language/ beside it
  std::string portDevice;   // --port DEVICE, for this run
  std::string textDir;      // where language/ is, when not in programDir (tests)
  std::string mainSetupPath;  // the programming software's mysetup.ini; empty: <root>/language/mysetup.ini
  const SystemFacilities* system = nullptr;  // tests choose the language; nullptr: the system's
  const PortList* ports = nullptr;           // nullptr: the system's
};

class SetupProgram {
 public:
  explicit SetupProgram(const SetupProgramOptions& options);
  ~SetupProgram();

  FrmMain& Window() { return *window_; }
  SetupWindowModel& Model() { return *model_; }
  QtSerialPort& Port() { return port_; }

 private:
  void TellSettingsFile(const ini::SettingsFileCheck& check);

  QtSystemFacilities system_;
  QtPortList ports_;
  QtSerialPort port_;
  QtLinkTimers timers_;
  std::unique_ptr<FrmMain> window_;
  std::unique_ptr<SetupWindowModel> model_;
};

}  // namespace tq::setup
