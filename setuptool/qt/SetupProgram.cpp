#include "setuptool/qt/SetupProgram.h"

#include <QDate>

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
  model_->Start(SetupStartup{PreferenceFilePath(options.programDir + "/mysetup.ini"), {today.year(), today.month(), today.day()},
                             options.portDevice});
  window_->Attach(*model_);
}

SetupProgram::~SetupProgram() {
  port_.SetReceiveHandler({});
  timers_.SetHandler({});
  port_.Close();
}

}  // namespace tq::setup
