/*
 * Puts the setup tool together: it owns the window, the model, the serial port, the reply timers
 * and the system services, and wires the port's and timers' callbacks into the model's link. The
 * constructor builds the start-up settings, checks the settings file, starts the model, attaches
 * the window and then queues any settings-file notice. The destructor detaches the callbacks and
 * closes the port before the members go.
 */
#include "setuptool/qt/SetupProgram.h"

#include <QDate>
#include <QMessageBox>
#include <QTimer>

#include "app/core/SettingsFileNotice.h"
#include "app/core/VersionManager.h"
#include "platform/core/PreferenceFiles.h"

namespace tq::setup {

SetupProgram::SetupProgram(const SetupProgramOptions& options) {
  // The window is made before the model because the model takes it by reference as its views. The
  // system and port list passed in the options are used in place of the owned ones when they are
  // not null.
  window_ = std::make_unique<FrmMain>();
  model_ = std::make_unique<SetupWindowModel>(options.system ? *options.system : system_,
                                              options.ports ? *options.ports : ports_,
                                              SetupLinkPorts{port_, timers_}, *window_);
  // Incoming serial data and timer events both go to the model's link (Comm), on the event loop.
  port_.SetReceiveHandler([this] { model_->Comm().OnComm(); });
  timers_.SetHandler([this](LinkTimer t) { model_->Comm().OnTimer(t); });
  const QDate today = QDate::currentDate();
  SetupStartup startup;
  startup.configPath = PreferenceFilePath(JoinPath(options.programDir, "mysetup.ini"));
  startup.today = {today.year(), today.month(), today.day()};
  startup.portOverride = options.portDevice;
  // The text folder is textDir when it is given, and programDir otherwise.
  startup.programFolder = options.textDir.empty() ? options.programDir : options.textDir;
  // The language the programming software was set to last.
  startup.mainSetupPath = options.mainSetupPath.empty() ? MainSetupPathFor(options.programDir) : options.mainSetupPath;
  // A damaged mysetup.ini is set aside before anything reads it.
  const ini::SettingsFileCheck check = ini::CheckSettingsFile(startup.configPath);
  startup.configPath = PreferenceFilePath(JoinPath(options.programDir, "mysetup.ini"));
  // The model starts before Attach, so the window's first Refresh shows the started model.
  model_->Start(startup);
  window_->Attach(*model_);
  TellSettingsFile(check);
}

// The notice about the settings file, once, when the window is up.
void SetupProgram::TellSettingsFile(const ini::SettingsFileCheck& check) {
  const std::string notice = SettingsFileNotice(check, model_->Texts().Source());
  if (notice.empty()) return;
  // Queued with a zero delay, so the box appears only once the event loop runs, after the window
  // is up. The text and OK caption are copied into the lambda when it is queued.
  QTimer::singleShot(0, window_.get(), [window = window_.get(), text = QString::fromStdString(notice),
                                        ok = QString::fromStdString(model_->T(Txt::MessageOk))] {
    QMessageBox box(window);
    box.setObjectName("SetupMessage");
    box.setWindowTitle(window->windowTitle());
    box.setIcon(QMessageBox::Warning);
    box.setText(text);
    box.addButton(ok, QMessageBox::AcceptRole);
    box.exec();
  });
}

SetupProgram::~SetupProgram() {
  // The destructor body runs before the members are destroyed, so the handlers that call into
  // model_ are cleared and the port closed while everything still exists.
  port_.SetReceiveHandler({});
  timers_.SetHandler({});
  port_.Close();
}

}  // namespace tq::setup
