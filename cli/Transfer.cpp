#include "cli/Transfer.h"

#include <cstdlib>

#include "app/core/PasswordDialogModel.h"
#include "app/core/PortSettingsFile.h"
#include "cli/OutcomeText.h"

namespace tq::cli {

namespace {

constexpr const char* kPasswordVariable = "TQ318_PASSWORD";

}  // namespace

EventLoopApplication::EventLoopApplication(const CommandContext& context)
    : argv_{context.argc > 0 ? context.argv[0] : nullptr, nullptr}, app_(argc_, argv_) {}

Transfer::Transfer(Session& s, Kind kind)
    : s_(s),
      kind_(kind),
      password_(s.console, s.core.texts),
      progress_(s.console, s.options.quiet),
      comm_(s.core.document, s.core.settings.rememberedOptionBits,
            LinkEnvironment{port_, timers_, s.ui(), password_, progress_, *this, s.core.versions.Table(),
                            s.handOver}) {
  comm_.SetObserver(this);
  port_.SetReceiveHandler([this] { comm_.OnComm(); });
  timers_.SetHandler([this](LinkTimer t) { comm_.OnTimer(t); });
}

bool LinkSettingsOf(Session& s, PortSettings& link, PasswordState& password, int& status) {
  // The port settings of the program, unless the command line says otherwise.
  link = ReadPortSettings(s.core.MySetupPath());
  if (!s.options.port.empty()) {
    const PortChoice p = ParsePort(s.options.port);
    link.comPort = p.number > 0 ? p.number : link.comPort;
    link.devicePath = p.devicePath;
  }
  if (s.options.flow) link.handshaking = *s.options.flow;
  if (s.options.stopBits) link.stopBit = *s.options.stopBits;

  const PasswordSource pw = ResolvePassword(s.options, std::getenv(kPasswordVariable));
  if (!pw.ok) {
    s.console.Err("tq318: " + pw.error + "\n");
    status = kExitUsage;
    return false;
  }
  // As the main window's password command: given to the password dialog's
  // store rule before the transfer, so a protected radio is read without
  // the dialog appearing.
  if (pw.password) {
    AccessCodeState access;
    PasswordDialogModel dialog(password, access, s.core.texts);
    dialog.Open();
    dialog.Ok(*pw.password);
  }
  return true;
}

bool Transfer::Prepare(int& status) { return LinkSettingsOf(s_, comm_.Settings(), comm_.Password(), status); }

int Transfer::Run() {
  int status = kExitOk;
  if (!Prepare(status)) return status;
  switch (kind_) {
    case Kind::Read:
    case Kind::Verify: comm_.StartRead(); break;
    case Kind::Write: comm_.StartWrite(); break;
    case Kind::Info: comm_.ReadRMGDataFromRadio(); break;
  }
  CheckStarted();
  if (!done_) loop_.exec();
  return status_;
}

void Transfer::TransferFinished(const TransferOutcome& outcome) {
  if (!outcome.Succeeded()) {
    SayWhy(outcome);
    Done(kExitTransfer);
    return;
  }
  if (outcome.kind == kKindWrite) Done(kExitOk);
  if (outcome.kind == kKindInfoRead) Done(afterRead ? afterRead() : kExitOk);
  // A read is taken into the document at once (ShowResult follows): no
  // window waits to show it.
  if (outcome.kind == kKindRead) comm_.ApplyRead();
}

// A start command that ended without a transfer (a cancelled confirmation).
void Transfer::CheckStarted() {
  if (done_ || comm_.Busy()) return;
  SayWhy(comm_.LastOutcome());
  Done(kExitTransfer);
}

// The last line of a failed transfer, from its outcome.
void Transfer::SayWhy(const TransferOutcome& outcome) {
  const std::string why = TransferFailureLine(outcome, s_.core.texts);
  if (!why.empty()) s_.console.Err("tq318: " + why + "\n");
}

void Transfer::Done(int status) {
  if (done_) return;
  done_ = true;
  status_ = status;
  if (s_.questions.VersionOffered() && status == kExitOk) status_ = kExitTransfer;
  loop_.quit();
}

}  // namespace tq::cli
