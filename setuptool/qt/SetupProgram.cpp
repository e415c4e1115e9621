#include "setuptool/qt/SetupProgram.h"

#include <QDate>

#include "app/core/VersionManager.h"
#include "platform/core/PreferenceFiles.h"

namespace tq::setup {

SetupProgram::SetupProgram(const SetupProgramOptions& options) {
  window_ = std::make_unique<FrmMain>();
  model_ = std::make_unique<SetupWindowModel>(options.system ? *options.system : system_,
                                              options.ports ? *options.ports : ports_,
                                              SetupLinkPorts{port_, timers_}, *window_);
  port_.SetReceiveHandler([this] { model_->Comm().OnComm(); });
  timers_.SetHandler([this](LinkTimer t) { model_->Comm().OnTimer(t); });
  const QDate today = QDate::currentDate();
  SetupStartup startup;
  startup.configPath = PreferenceFilePath(JoinPath(options.programDir, "mysetup.ini"));
  startup.today = {today.year(), today.month(), today.day()};
  startup.portOverride = options.portDevice;
  startup.programFolder = options.textDir.empty() ? options.programDir : options.textDir;
  // The language the programming software was set to last.
  startup.mainSetupPath = options.mainSetupPath.empty() ? MainSetupPathFor(options.programDir) : options.mainSetupPath;
  model_->Start(startup);
  window_->Attach(*model_);
}

SetupProgram::~SetupProgram() {
  port_.SetReceiveHandler({});
  timers_.SetHandler({});
  port_.Close();
}

}  // namespace tq::setup
