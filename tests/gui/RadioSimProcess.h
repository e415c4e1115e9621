#pragma once
// radiosim as a child process of a window test; it prints the path of its
// pseudo-terminal, which the program under test then opens.
#include <QProcess>
#include <QStringList>
#include <string>

#include "GuiFixture.h"

namespace tq::gui::testing {

class RadioSim {
 public:
  explicit RadioSim(const QStringList& args = {}) {
    process_.start(QString(TQ_PROGRAM_DIR) + "/radiosim", args);
    if (!process_.waitForStarted(10000)) return;
    WaitFor([&] { return process_.canReadLine() || process_.state() == QProcess::NotRunning; }, 10000);
    device_ = QString::fromLocal8Bit(process_.readLine()).trimmed().toStdString();
  }
  ~RadioSim() { Stop(); }
  // Stops the radio; its --dump-on-exit file is complete afterwards.
  void Stop() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.terminate();
    if (!process_.waitForFinished(10000)) process_.kill();
  }
  RadioSim(const RadioSim&) = delete;
  RadioSim& operator=(const RadioSim&) = delete;
  const std::string& Device() const { return device_; }

 private:
  QProcess process_;
  std::string device_;
};

}  // namespace tq::gui::testing
