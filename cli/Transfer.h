#pragma once
// A transfer of tq318 with the radio: ModComm on the Qt serial port and
// timers, in a QCoreApplication event loop, with the questions, the password
// and the progress on the terminal.
#include <QCoreApplication>
#include <QEventLoop>
#include <functional>

#include "cli/CliQuestions.h"
#include "cli/Session.h"
#include "link/ModComm.h"
#include "platform/qt/QtLinkTimers.h"
#include "platform/qt/QtSerialPort.h"

namespace tq::cli {

// The Qt application object that the serial port and the timers need. Qt
// sees no arguments of ours: the command line is the tool's alone.
class EventLoopApplication {
 public:
  explicit EventLoopApplication(const CommandContext& context);

 private:
  int argc_ = 1;
  char* argv_[2];
  QCoreApplication app_;
};

// The link settings of the program with those of the command line, and the
// password of the command line given to the password dialog's store rule.
// False (with the status) when the password cannot be had.
bool LinkSettingsOf(Session& s, PortSettings& settings, PasswordState& password, int& status);

class Transfer : public LinkViews, public TransferObserver {
 public:
  enum class Kind { Read, Write, Verify, Info };

  Transfer(Session& s, Kind kind);

  // Takes the port and the password, starts the transfer and runs the event
  // loop until it has ended. Returns the exit status.
  int Run();

  ModComm& Comm() { return comm_; }

  // What to do once a read has been unpacked into the document (the
  // information block: once it has been read); returns the exit status.
  std::function<int()> afterRead;

  // --- LinkViews: no windows here ---
  void StorePendingEdits(int) override {}
  void RadioInfoOutdated() override {}
  void ReadReceived() override {}
  void ShowResult(int kind) override {
    if (kind == kKindRead) Done(afterRead ? afterRead() : kExitOk);
  }

  // --- TransferObserver ---
  void TransferFinished(const TransferOutcome& outcome) override;

 private:
  // The port and the password; false (with the status) when they cannot be had.
  bool Prepare(int& status);
  void CheckStarted();
  void SayWhy(const TransferOutcome& outcome);
  void Done(int status);

  Session& s_;
  Kind kind_;
  QtSerialPort port_;
  QtLinkTimers timers_;
  CliPasswordDialog password_;
  CliProgress progress_;
  ModComm comm_;
  QEventLoop loop_;
  bool done_ = false;
  int status_ = kExitTransfer;
};

}  // namespace tq::cli
