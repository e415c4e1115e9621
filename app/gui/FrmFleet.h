#pragma once
// Program > Write to many radios...: the document's data file written to
// radio after radio on the cable, each verified and logged, with a table of
// the radios, the counts, Start/Stop and a cue when the next radio may be
// connected. A thin view over FleetPageModel; the run is FleetSession on a
// serial port and timers of its own (the main window's port is closed while
// no transfer of its own is under way, and this dialog is modal).
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <memory>

#include "app/core/AppCore.h"
#include "app/core/FleetPageModel.h"
#include "link/FleetLoop.h"
#include "model/PortSettings.h"

namespace tq {
class QtSerialPort;
class QtLinkTimers;
}  // namespace tq
namespace tq::cli {
class FleetSession;
}

namespace tq::gui {

class FrmFleet : public QDialog, public FleetClock, public FleetListener {
  Q_OBJECT

 public:
  // The document as it would be written; settings and password of the link.
  FrmFleet(QWidget* parent, AppCore& app, const Document& doc, const PortSettings& settings,
           const std::string& password);
  ~FrmFleet() override;

  FleetPageModel& Model() { return model_; }
  QPushButton* StartButton() const { return start_; }
  QTableWidget* Table() const { return table_; }
  QLabel* Cue() const { return cue_; }
  QProgressBar* Progress() const { return progress_; }

  // The log a user's runs append to until another is chosen.
  static std::string UserLogPath();

  // --- FleetClock ---
  long long NowMs() const override { return clock_.elapsed(); }
  void StartPause(int ms) override { pause_.start(ms); }
  void StopPause() override { pause_.stop(); }

  // --- FleetListener: to the page, with the log's reason ---
  void RadioStarted(int position, const FleetRadio& radio) override { model_.RadioStarted(position, radio); }
  void WriteStarted(int position) override { model_.WriteStarted(position); }
  void AlreadyDone(const FleetRadio& radio) override { model_.AlreadyDone(radio); }
  bool RadioFinished(const FleetRecord& record) override { return model_.RadioFinished(record); }
  void WaitingForNext() override { model_.WaitingForNext(); }
  void WaitingForAgain(int position, const FleetRadio& radio) override { model_.WaitingForAgain(position, radio); }
  void VerifyStarted(int position) override { model_.VerifyStarted(position); }
  void RunEnded(FleetEnd end) override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void StartOrStop();
  void ShowModel();
  void ShowProgress();
  void OpenLog();

  AppCore& app_;
  const Document& doc_;
  PortSettings settings_;
  std::string password_;
  FleetPageModel model_;
  std::unique_ptr<QtSerialPort> port_;
  std::unique_ptr<QtLinkTimers> timers_;
  std::unique_ptr<cli::FleetSession> session_;
  QTimer pause_;
  QElapsedTimer clock_;
  bool cueWasOn_ = false;

  QCheckBox* ownId_;
  QLineEdit* ownIdStart_;
  QLineEdit* count_;
  QLineEdit* log_;
  QPushButton* openLog_;
  QPushButton* start_;
  QPushButton* close_;
  QTableWidget* table_;
  QLabel* cue_;
  QProgressBar* progress_;
  QLabel* counts_;
};

}  // namespace tq::gui
