#pragma once
// The radio link: the read, write and radio-information transfers as one
// event-driven state machine. Its entry points are the three start commands,
// the port's receive event (OnComm) and the timer ticks (OnTimer); it never
// blocks or sleeps. Everything outside it is reached through LinkPorts.h.
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "link/LinkPorts.h"
#include "link/MemoryMap.h"
#include "link/ModCommFun.h"
#include "link/TransferOutcome.h"
#include "link/WireProtocol.h"
#include "model/Document.h"
#include "model/Ui.h"
#include "model/VersionTable.h"

namespace tq {

// Transfer kinds (TransferKind).
inline constexpr int kIdle = 0;
inline constexpr int kKindRead = 1;
inline constexpr int kKindWrite = 2;
inline constexpr int kKindInfoRead = 3;
// Step value once the end request has been sent (the character code of "E").
inline constexpr int kStepEnd = 69;

inline constexpr const char* kPasswordFailureText = "PassWord Failure!";

// Everything the link talks to. All of it outlives the link.
struct LinkEnvironment {
  SerialPort& port;
  Timers& timers;
  const Ui& ui;
  PasswordDialog& passwordDialog;
  ProgressWindow& progress;
  LinkViews& views;
  const VersionTable& versions;
  VersionHandOver& handOver;
};

// Tells the owner that a transfer ended (after the success message, if any),
// and how. A port that would not open ends a transfer too; a confirmation
// the user cancelled does not (nothing began). A successful read is unpacked
// into the document only when ReadOKTimer fires (LinkViews::AfterRead follows).
class TransferObserver {
 public:
  virtual ~TransferObserver() = default;
  virtual void TransferFinished(const TransferOutcome& outcome) = 0;
};

// PasswordMatches: the radio's password (bytes 12..15 of the 0x0B30 block's
// data, up to the first 0x00 or 0xFF) is empty or equals the given password exactly.
bool PasswordMatches(std::span<const std::uint8_t, 16> passwordBlockData, const std::string& radioPassword);

// Percentage rounded to the nearest integer, halves to even.
int ProgressPercent(int currentAddress, int endAddress);

class ModComm {
 public:
  // remembered: the four option bits of the program settings ("Setting.ini").
  ModComm(Document& doc, RememberedOptionBits& remembered, LinkEnvironment env);

  // --- Start commands (ignored while a transfer is under way) ---
  void StartRead();
  void StartWrite();
  void ReadRMGDataFromRadio();

  // --- Events ---
  // Both are delivered by the owner's event loop, never from inside
  // SerialPort::Write or Timers::Start. While a reply or a time-out is being
  // handled (a question may be open), further bytes and reply-timer ticks
  // are dropped; ReadOKTimer may still fire.
  // The port's receive event: reads every waiting byte; the first ReplyLength
  // bytes are the reply, the rest is dropped.
  void OnComm();
  // The same with bytes already taken from the port (first ReplyLength kept).
  void BytesArrived(std::span<const std::uint8_t> bytes);
  // A timer expired (its owner has stopped it).
  void OnTimer(LinkTimer timer);

  // The progress window's Cancel. Ends the transfer under way the way the
  // failure prompt's Cancel does: the end request goes out, the port and the
  // progress window close, and the outcome is Cancelled (with the address of
  // the request left unanswered), never a success; a read leaves the document
  // as it was. A write that had begun sending blocks says that the radio may
  // hold part of the data. While a reply or time-out is being handled (a
  // question is open) it takes effect as soon as that handling ends. Nothing
  // when no transfer is under way.
  void Cancel();

  // --- Settings and password, held for the run ---
  PortSettings& Settings() { return settings_; }
  const PortSettings& Settings() const { return settings_; }
  // How the last start command ended: set when a transfer finishes, when the
  // port does not open, and when the user cancels the confirmation.
  const TransferOutcome& LastOutcome() const { return outcome_; }
  PasswordState& Password() { return password_; }

  void SetObserver(TransferObserver* observer) { observer_ = observer; }

  // --- State, for the windows and for tests ---
  int TransferKind() const { return transferKind_; }
  // A transfer is under way, a write is about to start, or a finished read
  // waits for ReadOKTimer to unpack it.
  bool Busy() const { return transferKind_ != kIdle || writePending_ || readOkPending_; }
  int ReadStep() const { return readStep_; }
  int WriteStep() const { return writeStep_; }
  bool EchoExpected() const { return echoExpected_; }
  int EchoLength() const { return echoLength_; }
  bool ReceiveEnabled() const { return receiveEnabled_; }
  int ReplyLength() const { return replyLength_; }
  int CurrentAddress() const { return currentAddress_; }
  int BlockLength() const { return blockLength_; }
  int EndAddress() const { return endAddress_; }
  int HandshakeTries() const { return handshakeTries_; }
  int IdentRetries() const { return identRetries_; }
  int PasswordRetries() const { return passwordRetries_; }
  int TestDataRetries() const { return testDataRetries_; }
  // Retry counter of the block at an address; -1 outside the counted range.
  int BlockRetries(int address) const;
  int LastPercent() const { return lastPercent_; }
  ModCommFun& Fun() { return fun_; }
  const ModCommFun& Fun() const { return fun_; }

  // Prepares the link state for a transfer kind and (re)opens the port; false
  // (message 9003 shown) when it cannot be opened.
  bool OpenForTransfer(int kind);
  bool ProveAndConfirm(int kind, int questionKey);

 private:
  // What the reply timer is guarding.
  enum class Outstanding { None, Handshake, Ident, Password, TestData, Block, End };

  bool OpenPort();
  void Report(TransferOutcome outcome);
  void Send(Request request, const Bytes& frame, Outstanding what, int address);
  void SendHandshake();
  void SendIdentRequest();
  void SendReadRequest(int address, Outstanding what);
  void SendWriteFrame(const Bytes& frame, Outstanding what, int address);
  void SendEnd();

  void HandleBytes(std::span<const std::uint8_t> bytes);
  void CancelNow();
  void CancelIfAsked() {
    if (cancelPending_) CancelNow();
  }
  void ShowProgress();
  void OnReplyAccepted(ReplyKind kind, std::span<const std::uint8_t> reply);
  void OnReadReply(ReplyKind kind, std::span<const std::uint8_t> reply);
  void OnWriteReply(ReplyKind kind, std::span<const std::uint8_t> reply);
  void OnInfoReply(ReplyKind kind, std::span<const std::uint8_t> reply);
  void OnTimeout();
  void OnSaveDataTimer();
  void OnReadOKTimer();

  void ProgressStartUp();
  void NextBlock();
  void UpdateProgress();
  bool PasswordStep(std::span<const std::uint8_t, 16> data);
  bool CheckRadioFits();
  void Abort(TransferFailure why, int address = kNoAddress) { Finish(false, why, address); }
  void Finish(bool success, TransferFailure why = TransferFailure::None, int address = kNoAddress);
  void FailurePrompt();
  void InfoFailurePrompt();
  void Fail();
  void ResendOutstanding();
  bool IsWriteBlockOutstanding() const;
  // The address of the request left unanswered (kNoAddress before the blocks).
  int UnansweredAddress() const;

  Document& doc_;
  LinkEnvironment env_;
  ModCommFun fun_;
  PortSettings settings_;
  TransferOutcome outcome_;
  PasswordState password_;
  TransferObserver* observer_ = nullptr;

  // Link state
  bool echoExpected_ = false;
  int echoLength_ = 0;
  bool receiveEnabled_ = false;
  int replyLength_ = 1;
  int currentAddress_ = 0;
  int blockLength_ = mem::kBlockLength;
  int endAddress_ = 0;

  // Transfer state
  int transferKind_ = kIdle;
  int readStep_ = 0;
  int writeStep_ = 0;
  int handshakeTries_ = 0;
  int identRetries_ = 3;
  int passwordRetries_ = 3;
  int testDataRetries_ = 3;
  static constexpr int kBlockCounters = mem::kInfoEnd / mem::kBlockLength + 2;
  std::array<std::int16_t, kBlockCounters> blockRetries_{};
  int lastPercent_ = 0;
  bool writePending_ = false;   // WaitSaveDataTimer is running
  bool readOkPending_ = false;  // ReadOKTimer is running

  struct HandlingScope {
    explicit HandlingScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~HandlingScope() { flag_ = false; }
    bool& flag_;
  };
  bool handling_ = false;  // a reply or time-out is being handled
  bool cancelPending_ = false;  // Cancel asked while handling

  Outstanding outstanding_ = Outstanding::None;
  int outstandingAddress_ = 0;
  Bytes lastWriteFrame_;
  std::array<std::uint8_t, 16> identReply_{};
  // Test data read in test mode; it reaches the document only with a
  // successful read, together with the image.
  TestDataRecord readTestData_{};
  bool haveReadTestData_ = false;
};

}  // namespace tq
