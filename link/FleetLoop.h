#pragma once
// Writing one configuration to many radios in a row, as a dealer does at the
// bench: the radio on the cable is written, read back and compared, then the
// loop waits for it to go away and for another radio to answer, and goes on.
//
// A radio is told apart by the serial number of its information block: a
// radio whose serial number was written and verified in this run is not
// written again; one that failed with its transfer cut off (cable pulled, no
// answer) is written again, at the same position, when it answers again,
// however short the pull was. Like the setup tool's batch, any other radio
// that answers only counts as another one after the line has been silent (a
// probe nobody answered); a radio without a serial number is therefore new
// after every silence. A radio cut off kRewritesWithoutSilence times in a row
// without the line going silent in between is left for a silence too.
//
// The loop is event-driven and touches nothing itself: the transfers go
// through a FleetLink, pauses and the time through a FleetClock, and what
// happens is told to a FleetListener. Each call into the link ends with
// exactly one of the Done calls below, later, from the owner's event loop.
#include <map>
#include <optional>
#include <string>

#include "link/TransferOutcome.h"

namespace tq {

// The radio as its information block tells it.
struct FleetRadio {
  std::string serial;  // trailing blanks removed; empty when the radio has none
  std::string model;
  std::string band;
  std::string firmware;
};

// How one transfer of the run ended.
enum class FleetStepKind {
  Ok,
  Failed,       // the radio refused or does not fit, or the data differ: not written again
  Interrupted,  // cut off under way (no answer, cable pulled): written again when it comes back
  Cancelled,    // stopped by the user
};

// Why a radio failed. The run reports the reason and its detail; the view
// says it in the user's language (the detail is what the link showed the
// user, a difference found by the verify, a system's reason).
enum class FleetReason {
  None,
  Cancelled,           // stopped by the user during a transfer
  Interrupted,         // no answer or the port gone: "write it again"
  Refused,             // the radio refuses programming
  WrongModel,          // the radio does not fit the file
  Password,            // the password was refused
  BadData,             // the data cannot be sent
  VerifyDiffers,       // read back, the radio differs: detail the first difference
  Values,              // the radio's own values could not be given: detail why
  StoppedBeforeVerify, // stopped by the user between the write and the verify
  BackupNotKept,       // the radio's data read first could not be kept: detail why
  Other,               // detail alone
};

struct FleetStep {
  FleetStepKind kind = FleetStepKind::Ok;
  FleetReason reason = FleetReason::None;
  std::string detail;  // one line; may be empty
  int more = 0;        // VerifyDiffers: differences besides the one in detail
  std::string logDetail{};  // the detail in English, for the log; empty: detail is
};

// What a transfer's outcome means for the run; `said` is what the link
// showed the user about it (its last message), the reason's detail, and
// `saidInEnglish` the same in English.
FleetStep FleetStepFromOutcome(const TransferOutcome& outcome, const std::string& said,
                               const std::string& saidInEnglish = {});

// A text on one line: line breaks become blanks, runs of blanks one.
std::string OneLine(std::string text);

enum class FleetResult { Verified, Failed, Interrupted, Cancelled };

struct FleetRecord {
  int position = 0;  // 1, 2, ...: {n} of the per-radio values
  FleetRadio radio{};
  FleetResult result = FleetResult::Verified;
  FleetReason reason = FleetReason::None;  // None when verified
  std::string detail{};
  int more = 0;
  long long milliseconds = 0;  // from the radio's answer to its result
  std::string logDetail{};     // the detail in English; empty: detail is
};

enum class FleetEnd {
  None,          // still running
  Count,         // --count radios are done
  Timeout,       // no new radio for the time allowed
  Stopped,       // the user stopped the run
  LogFailed,     // a log line could not be written
  ValuesUsedUp,  // the per-radio values end with the last position (FleetSettings::lastPosition)
};

// A radio cut off this often in a row, with no silence on the line in
// between, is no longer written again at once: the run waits for the line to
// go silent (the radio taken off) first.
inline constexpr int kRewritesWithoutSilence = 3;

class FleetLink {
 public:
  virtual ~FleetLink() = default;
  // A bare handshake: is a radio on the cable?    -> FleetLoop::ProbeDone
  virtual void Probe() = 0;
  // The radio-information read.                   -> FleetLoop::InfoDone
  virtual void ReadInfo() = 0;
  // The radio's data read and kept as a backup.   -> FleetLoop::BackupDone
  virtual void ReadBackup() = 0;
  // The configuration with the values of a position. -> FleetLoop::WriteDone
  virtual void Write(int position) = 0;
  // Read back and compared with what was written. -> FleetLoop::VerifyDone
  virtual void Verify(int position) = 0;
  // Ends the transfer under way as cancelled (its Done call follows).
  virtual void Cancel() = 0;
};

class FleetClock {
 public:
  virtual ~FleetClock() = default;
  virtual long long NowMs() const = 0;
  // A one-shot pause; when it is over the owner calls FleetLoop::PauseOver.
  virtual void StartPause(int milliseconds) = 0;
  virtual void StopPause() = 0;
};

class FleetListener {
 public:
  virtual ~FleetListener() = default;
  // A new radio answered and is about to be written.
  virtual void RadioStarted(int /*position*/, const FleetRadio& /*radio*/) {}
  // The write of the radio starts (after its backup, when one is kept).
  virtual void WriteStarted(int /*position*/) {}
  // A radio done in this run answered again; it is left alone.
  virtual void AlreadyDone(const FleetRadio& /*radio*/) {}
  // A radio's result. False when it could not be recorded (the log): the run
  // stops before the next radio.
  virtual bool RadioFinished(const FleetRecord& record) = 0;
  // The radio may be taken off and the next one connected.
  virtual void WaitingForNext() {}
  // The radio at a position was cut off: it is written again as soon as it
  // answers (put back, or still on the cable); another radio may be
  // connected instead.
  virtual void WaitingForAgain(int /*position*/, const FleetRadio& /*radio*/) { WaitingForNext(); }
  // The read back of the radio at a position starts.
  virtual void VerifyStarted(int /*position*/) {}
  virtual void RunEnded(FleetEnd end) = 0;
};

struct FleetSettings {
  int count = 0;                   // radios in the run; 0: no limit
  long long timeoutMs = 240LL * 60 * 1000;  // with no new radio
  int pollPauseMs = 250;           // between probes while the radio just done still answers
  bool backup = false;             // each radio's data read and kept before it is written
  // The last position that has values of its own (an own ID counted up ends
  // where its field ends); 0: no end. A run without a count ends there.
  int lastPosition = 0;
};

class FleetLoop {
 public:
  FleetLoop(FleetLink& link, FleetClock& clock, FleetListener& listener, FleetSettings settings);

  void Start();
  // Between two radios the run ends at once; during a transfer the transfer
  // is cancelled and the run ends when it has.
  void Stop();

  // --- Events ---
  void ProbeDone(bool answered);
  void InfoDone(const FleetStep& step, const FleetRadio& radio);
  void BackupDone(const FleetStep& step);
  void WriteDone(const FleetStep& step);
  void VerifyDone(const FleetStep& step);
  void PauseOver();

  // --- State ---
  enum class State { Idle, Probing, Pausing, Info, BackingUp, Writing, Verifying, Ended };
  State CurrentState() const { return state_; }
  FleetEnd End() const { return end_; }
  bool Running() const { return state_ != State::Idle && state_ != State::Ended; }
  // A transfer that changes or reads the radio is under way (not a probe).
  bool InTransfer() const {
    return state_ == State::Info || state_ == State::BackingUp || state_ == State::Writing ||
           state_ == State::Verifying;
  }
  // Radios (positions) whose last result is written and verified, and those
  // whose last result is a failure. A radio cut off and written again later
  // counts by its last result.
  int Verified() const;
  int Failed() const;
  // Every radio of the run ended written and verified.
  bool AllVerified() const { return Failed() == 0; }
  // Writes that failed but whose radio was written and verified later.
  int Repeated() const { return failedAttempts_ - Failed(); }
  // Radios told apart so far (positions given).
  int Radios() const { return positions_; }

 private:
  void ProbeNext();
  void Pause();
  void StartWrite();
  void FinishRadio(FleetResult result, const FleetStep& why);
  void EndRun(FleetEnd end);
  bool CountReached() const;
  bool ValuesUsedUp() const;
  bool Pending() const;  // a radio cut off earlier is still to be written again
  int Limit() const;     // the last position given (0: none)
  bool TimedOut() const;

  FleetLink& link_;
  FleetClock& clock_;
  FleetListener& listener_;
  FleetSettings settings_;

  State state_ = State::Idle;
  FleetEnd end_ = FleetEnd::None;
  bool stopAsked_ = false;
  bool armed_ = true;  // the next answer is a radio to look at (a silence came before it)
  long long lastNews_ = 0;  // the start, or the last radio's result
  long long arrived_ = 0;
  long long probeStarted_ = 0;
  FleetRadio radio_;
  int position_ = 0;
  int positions_ = 0;
  int failedAttempts_ = 0;
  int rewrites_ = 0;  // radios cut off in a row without a silence on the line
  std::map<std::string, int> positionOf_;      // serial → position
  std::map<int, FleetResult> resultAt_;        // position → its radio's last result
};

}  // namespace tq
