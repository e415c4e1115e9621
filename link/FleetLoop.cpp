/*
 * FleetLoop is a state machine driven by the link's Done calls and the clock's PauseOver. A probe
 * is answered, the radio's info is read, an optional backup is taken, then the write and the
 * verify run. FinishRadio records the result and pauses, and the next probe follows. Each handler
 * ignores a call that does not match state_, so late callbacks after Stop or EndRun do nothing.
 * armed_, positionOf_ and resultAt_ decide whether a radio that answers is new, a retry or already
 * done.
 */
#include "link/FleetLoop.h"

#include <algorithm>
#include <cstdio>

namespace tq {

namespace {

// A kind outside the switch maps to Failed.
FleetResult ResultOf(FleetStepKind kind) {
  switch (kind) {
    case FleetStepKind::Ok: return FleetResult::Verified;
    case FleetStepKind::Failed: return FleetResult::Failed;
    case FleetStepKind::Interrupted: return FleetResult::Interrupted;
    case FleetStepKind::Cancelled: return FleetResult::Cancelled;
  }
  return FleetResult::Failed;
}

}  // namespace

// Example: "a\r\n  b\t" becomes "a b"; leading blanks are dropped as well.
std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\r' || c == '\n' || c == '\t') c = ' ';
  std::string out;
  for (char c : text)
    if (!(c == ' ' && (out.empty() || out.back() == ' '))) out += c;
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

FleetStep FleetStepFromOutcome(const TransferOutcome& outcome, const std::string& said,
                               const std::string& saidInEnglish) {
  const std::string detail = OneLine(said);
  // What the link said is the detail of a failure of the radio itself.
  const auto told = [&](FleetReason reason) {
    FleetStep step{FleetStepKind::Failed, reason, detail};
    if (!saidInEnglish.empty()) step.logDetail = OneLine(saidInEnglish);
    return step;
  };
  // No failure gives a default step of kind Ok.
  switch (outcome.failure) {
    case TransferFailure::None: return {};
    case TransferFailure::Cancelled: return {FleetStepKind::Cancelled, FleetReason::Cancelled, {}};
    case TransferFailure::NoAnswer:
    case TransferFailure::Port: return {FleetStepKind::Interrupted, FleetReason::Interrupted, {}};
    case TransferFailure::Refused: return told(FleetReason::Refused);
    case TransferFailure::RefusedBlock: {
      char block[16];
      // Only the low 16 bits of the address are shown; example: 0x12345 gives "block 0x2345". What
      // the link said is not used here.
      std::snprintf(block, sizeof block, "block 0x%04X", static_cast<unsigned>(outcome.address) & 0xFFFFu);
      return {FleetStepKind::Failed, FleetReason::Refused, block};
    }
    case TransferFailure::WrongModel: return told(FleetReason::WrongModel);
    case TransferFailure::Password: return told(FleetReason::Password);
    case TransferFailure::BadData: return told(FleetReason::BadData);
  }
  // A failure value not listed above becomes Other, with what the link said as the detail.
  return told(FleetReason::Other);
}

FleetLoop::FleetLoop(FleetLink& link, FleetClock& clock, FleetListener& listener, FleetSettings settings)
    : link_(link), clock_(clock), listener_(listener), settings_(settings) {}

void FleetLoop::Start() {
  // Starting again while running is ignored. armed_ is set so the first radio that answers is
  // taken at once.
  if (Running()) return;
  stopAsked_ = false;
  armed_ = true;
  lastNews_ = clock_.NowMs();
  ProbeNext();
}

void FleetLoop::Stop() {
  // During a probe or a transfer, Stop only cancels; the Done handler that follows ends the run.
  switch (state_) {
    case State::Idle:
    case State::Ended: return;
    case State::Pausing: EndRun(FleetEnd::Stopped); return;
    default:
      if (stopAsked_) return;
      stopAsked_ = true;
      link_.Cancel();
      return;
  }
}

void FleetLoop::ProbeNext() {
  state_ = State::Probing;
  probeStarted_ = clock_.NowMs();
  link_.Probe();
}

void FleetLoop::Pause() {
  state_ = State::Pausing;
  clock_.StartPause(settings_.pollPauseMs);
}

void FleetLoop::PauseOver() {
  // A PauseOver that arrives after the state moved on is ignored.
  if (state_ != State::Pausing) return;
  if (TimedOut()) {
    EndRun(FleetEnd::Timeout);
    return;
  }
  ProbeNext();
}

// The timeout counts from the start or the last result. With the default 240 minutes, the run ends
// four hours after the last result.
bool FleetLoop::TimedOut() const { return clock_.NowMs() - lastNews_ >= settings_.timeoutMs; }

void FleetLoop::ProbeDone(bool answered) {
  if (state_ != State::Probing) return;
  // Stop is checked first, then a new radio, then the timeout; a radio that answers in time is
  // never lost to the timeout.
  if (stopAsked_) {
    EndRun(FleetEnd::Stopped);
    return;
  }
  if (answered && armed_) {
    arrived_ = clock_.NowMs();
    state_ = State::Info;
    link_.ReadInfo();
    return;
  }
  if (TimedOut()) {
    EndRun(FleetEnd::Timeout);
    return;
  }
  // The same radio still answers (not armed): keep polling without arming.
  if (answered) {
    // The radio just done, still on the cable.
    Pause();
    return;
  }
  // Silence on the line: the next answer is a radio to look at, and the count of rewrites in a row
  // starts over.
  armed_ = true;
  rewrites_ = 0;
  // A probe that ended at once (the port is gone) is not repeated at once.
  if (clock_.NowMs() - probeStarted_ < settings_.pollPauseMs)
    Pause();
  else
    ProbeNext();
}

void FleetLoop::InfoDone(const FleetStep& step, const FleetRadio& radio) {
  if (state_ != State::Info) return;
  if (stopAsked_) {
    EndRun(FleetEnd::Stopped);
    return;
  }
  if (step.kind != FleetStepKind::Ok) {
    // Gone again before it could be told apart: as if it had not answered.
    armed_ = step.kind != FleetStepKind::Failed;
    Pause();
    return;
  }
  // A radio with no serial is never known, so it always gets a new position.
  const bool known = !radio.serial.empty() && positionOf_.count(radio.serial) > 0;
  if (known && resultAt_[positionOf_[radio.serial]] == FleetResult::Verified) {
    armed_ = false;
    listener_.AlreadyDone(radio);
    Pause();
    return;
  }
  // Once the last position is given, only known radios that are still wanted get a position.
  if (!known && Limit() > 0 && positions_ >= Limit()) {
    // Every position is given; only a radio cut off earlier is still wanted.
    armed_ = false;
    Pause();
    return;
  }
  if (known) {
    position_ = positionOf_[radio.serial];
  } else {
    // Positions count from 1.
    position_ = ++positions_;
    if (!radio.serial.empty()) positionOf_[radio.serial] = position_;
  }
  radio_ = radio;
  listener_.RadioStarted(position_, radio_);
  if (settings_.backup) {
    state_ = State::BackingUp;
    link_.ReadBackup();
    return;
  }
  StartWrite();
}

void FleetLoop::BackupDone(const FleetStep& step) {
  if (state_ != State::BackingUp) return;
  // The step is checked before stopAsked_, so a backup cancelled by Stop ends as Cancelled through
  // ResultOf.
  if (step.kind != FleetStepKind::Ok) {
    FinishRadio(ResultOf(step.kind), step);
    return;
  }
  if (stopAsked_) {
    // Nothing was written to it.
    FinishRadio(FleetResult::Cancelled, {FleetStepKind::Cancelled, FleetReason::Cancelled, {}});
    return;
  }
  StartWrite();
}

void FleetLoop::StartWrite() {
  state_ = State::Writing;
  listener_.WriteStarted(position_);
  link_.Write(position_);
}

void FleetLoop::WriteDone(const FleetStep& step) {
  if (state_ != State::Writing) return;
  if (step.kind != FleetStepKind::Ok) {
    FinishRadio(ResultOf(step.kind), step);
    return;
  }
  // The write succeeded, but the verify is skipped because Stop was asked.
  if (stopAsked_) {
    FinishRadio(FleetResult::Cancelled, {FleetStepKind::Cancelled, FleetReason::StoppedBeforeVerify, {}});
    return;
  }
  state_ = State::Verifying;
  listener_.VerifyStarted(position_);
  link_.Verify(position_);
}

void FleetLoop::VerifyDone(const FleetStep& step) {
  if (state_ != State::Verifying) return;
  FinishRadio(ResultOf(step.kind), step);
}

void FleetLoop::FinishRadio(FleetResult result, const FleetStep& why) {
  FleetRecord record;
  record.position = position_;
  record.radio = radio_;
  record.result = result;
  // Reason and detail are kept only for a radio that did not verify.
  if (result != FleetResult::Verified) {
    record.reason = why.reason;
    record.detail = why.detail;
    record.more = why.more;
    record.logDetail = why.logDetail;
  }
  // Measured from the radio's answer before its info read, so it includes the backup.
  record.milliseconds = clock_.NowMs() - arrived_;
  // Each failed attempt counts, and resultAt_ keeps only the latest result per position; Repeated
  // relies on both.
  if (result != FleetResult::Verified) ++failedAttempts_;
  resultAt_[position_] = result;
  lastNews_ = clock_.NowMs();
  // A radio cut off is written again as soon as it answers, whether it was
  // put back after a pull of any length or never left the cable; any other
  // radio is waited for behind a silence.
  const bool again = result == FleetResult::Interrupted && rewrites_ < kRewritesWithoutSilence;
  rewrites_ = again ? rewrites_ + 1 : 0;
  armed_ = again;
  // A Stop called from inside RadioFinished finds Pausing and ends the run at once.
  state_ = State::Pausing;  // nothing under way while the result is told
  if (!listener_.RadioFinished(record)) {
    EndRun(FleetEnd::LogFailed);
    return;
  }
  if (stopAsked_) {
    EndRun(FleetEnd::Stopped);
    return;
  }
  if (CountReached()) {
    EndRun(FleetEnd::Count);
    return;
  }
  if (ValuesUsedUp()) {
    EndRun(FleetEnd::ValuesUsedUp);
    return;
  }
  if (again)
    listener_.WaitingForAgain(position_, radio_);
  else
    listener_.WaitingForNext();
  Pause();
}

int FleetLoop::Limit() const {
  // Example: count 10 and lastPosition 6 give 6; when only one is set, that one is used.
  if (settings_.count > 0 && settings_.lastPosition > 0) return std::min(settings_.count, settings_.lastPosition);
  return settings_.count > 0 ? settings_.count : settings_.lastPosition;
}

// Only a radio with a serial number can be told again when it comes back.
bool FleetLoop::Pending() const {
  // Positions come from positionOf_, so an interrupted radio with no serial never holds the run
  // open.
  for (const auto& [serial, position] : positionOf_)
    if (const auto it = resultAt_.find(position); it != resultAt_.end() && it->second == FleetResult::Interrupted)
      return true;
  return false;
}

bool FleetLoop::CountReached() const {
  // The run does not end on its count while a known interrupted radio waits to be written again.
  return settings_.count > 0 && positions_ >= settings_.count && !Pending();
}

bool FleetLoop::ValuesUsedUp() const {
  return settings_.lastPosition > 0 && positions_ >= settings_.lastPosition && !Pending();
}

int FleetLoop::Verified() const {
  int n = 0;
  for (const auto& [position, result] : resultAt_) n += result == FleetResult::Verified;
  return n;
}

// Interrupted and Cancelled last results count as failed, as Failed does.
int FleetLoop::Failed() const { return static_cast<int>(resultAt_.size()) - Verified(); }

void FleetLoop::EndRun(FleetEnd end) {
  // EndRun is idempotent. It stops any pending pause and tells the listener exactly once.
  if (state_ == State::Ended) return;
  clock_.StopPause();
  state_ = State::Ended;
  end_ = end;
  listener_.RunEnded(end);
}

}  // namespace tq
