#include "setuptool/qt/SetupProgram.h"

#include <QDate>
#include <QMessageBox>
#include <QTimer>

#include "app/core/AppSettings.h"
#include "app/core/LanguageTexts.h"
#include "app/core/SettingsFileNotice.h"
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
  // A damaged mysetup.ini is set aside before anything reads it.
  const ini::SettingsFileCheck check = ini::CheckSettingsFile(PreferenceFilePath(options.programDir + "/mysetup.ini"));
  model_->Start(SetupStartup{PreferenceFilePath(options.programDir + "/mysetup.ini"), {today.year(), today.month(), today.day()},
                             options.portDevice});
  window_->Attach(*model_);
  TellSettingsFile(check, options.programDir);
}

// The notice about the settings file, once, when the window is up.
void SetupProgram::TellSettingsFile(const ini::SettingsFileCheck& check, const std::string& programDir) {
  const LanguageTexts texts(JoinPath(JoinPath(programDir, "language"), LanguageFileFor(model_->Language())));
  const std::string notice = SettingsFileNotice(check, texts);
  if (notice.empty()) return;
  QTimer::singleShot(0, window_.get(), [window = window_.get(), text = QString::fromStdString(notice),
                                        ok = QString::fromStdString(texts.Text(9017))] {
    QMessageBox box(window);
    box.setObjectName("SetupMessage");
    box.setWindowTitle(window->windowTitle());
    box.setIcon(QMessageBox::Warning);
    box.setText(text);
    box.addButton(ok.isEmpty() ? QStringLiteral("OK") : ok, QMessageBox::AcceptRole);
    box.exec();
  });
}

SetupProgram::~SetupProgram() {
  port_.SetReceiveHandler({});
  timers_.SetHandler({});
  port_.Close();
}

}  // namespace tq::setup
