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
#include "link/RetryBudget.h"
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
// A bare handshake, to learn whether a radio is on the cable (writing many
// radios in a row waits for the next one with it).
inline constexpr int kKindProbe = 4;

// Where a transfer stands: the request it has sent and waits for the answer
// to. A read and a write go Handshake, Ident, Password, (TestData in test
// mode), Blocks, End; a radio-information read goes Handshake, Ident, Blocks,
// End. A time-out or a failure prompt's restart can send any of them back to
// Handshake.
enum class LinkPhase {
  Idle,       // no transfer
  Handshake,  // "PROGRAM" sent
  Ident,      // identification requested
  Password,   // password block 0x0B30 requested (read and write)
  TestData,   // test-data block 0x1FF0 requested or written (test mode)
  Blocks,     // the data block at CurrentAddress requested or written
  End,        // "END" sent
};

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
// the user cancelled does not (nothing began). A successful read reaches the
// document only with ModComm::ApplyRead (LinkViews::ReadReceived said so
// before the success message). The link is ready for the next start command
// when this is told, so one transfer can follow another from here.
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

  // --- Start commands (ignored while Busy) ---
  // Each stores the pending edits, proves that the port opens, asks the user
  // to confirm (read and write), then opens the conversation; nothing waits
  // in between.
  void StartRead();
  void StartWrite();
  void ReadRMGDataFromRadio();
  // Sends the handshake with its resends and ends at the first answer: a
  // success when a radio answered, NoAnswer when none did. No progress
  // window, no question, no end request; the port is closed afterwards.
  void Probe();

  // Takes the data of a read that ended well into the document: unpacks the
  // image (and the test data of a test-mode read), names the document
  // "new.dat" as never saved, starts a new undo history, and has the views
  // show it (ShowResult). The window calls it from ReadOKTimer, the
  // command-line tool at once. False (nothing changed) when no read waits.
  bool ApplyRead();

  // --- Events ---
  // Both are delivered by the owner's event loop, never from inside
  // SerialPort::Write or Timers::Start. While a reply or a time-out is being
  // handled (a question may be open), further bytes and reply-timer ticks
  // are dropped.
  // The port's receive event: reads every waiting byte; the first ReplyLength
  // bytes are the reply, the rest is dropped.
  void OnComm();
  // The same with bytes already taken from the port (first ReplyLength kept).
  void BytesArrived(std::span<const std::uint8_t> bytes);
  // The reply timer expired (its owner has stopped it).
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
  // A transfer is under way, or a read that ended well waits for ApplyRead.
  bool Busy() const { return transferKind_ != kIdle || readWaiting_; }
  LinkPhase Phase() const { return phase_; }
  bool EchoExpected() const { return echoExpected_; }
  int EchoLength() const { return echoLength_; }
  bool ReceiveEnabled() const { return receiveEnabled_; }
  int ReplyLength() const { return replyLength_; }
  int CurrentAddress() const { return currentAddress_; }
  int BlockLength() const { return blockLength_; }
  int EndAddress() const { return endAddress_; }
  // The resends still allowed (link/RetryBudget.h) of the handshake, the
  // identification, the password block and the test-data block, and of the
  // 0x0A answers to the block being written.
  int HandshakeResendsLeft() const { return handshakeResends_; }
  int IdentResendsLeft() const { return identResends_; }
  int PasswordResendsLeft() const { return passwordResends_; }
  int TestDataRetries() const { return testDataRetries_; }
  int ResendRequestsLeft() const { return resendRequests_; }
  // Retry counter of the block at an address; -1 outside the counted range.
  int BlockRetries(int address) const;
  int LastPercent() const { return lastPercent_; }
  // The last identification reply (model code, band, firmware, option bits
  // at 1..13), of any transfer.
  const std::array<std::uint8_t, 16>& IdentReply() const { return identReply_; }
  ModCommFun& Fun() { return fun_; }
  const ModCommFun& Fun() const { return fun_; }

  // Prepares the link state for a transfer kind and (re)opens the port; false
  // (message 9003 shown) when it cannot be opened.
  bool OpenForTransfer(int kind);

 private:
  bool OpenPort();
  void Report(TransferOutcome outcome);
  bool OpenTransfer(int kind, int confirmKey);
  void BeginConversation();
  void EndTransfer();
  void Send(Request request, const Bytes& frame, LinkPhase phase, int address);
  void SendHandshake();
  void SendIdentRequest();
  void SendReadRequest(int address, LinkPhase phase);
  void SendWriteFrame(const Bytes& frame, LinkPhase phase, int address);
  void SendEnd();
  void StopReplyTimer() { env_.timers.Stop(LinkTimer::WaitTimer); }

  void HandleBytes(std::span<const std::uint8_t> bytes);
  void CancelNow();
  void CancelIfAsked() {
    if (cancelPending_) CancelNow();
  }
  void ShowProgress();
  void OnReplyAccepted(ReplyKind kind, std::span<const std::uint8_t> reply);
  void OnIdent(std::span<const std::uint8_t> reply);
  void OnPasswordBlock(std::span<const std::uint8_t> reply);
  void OnBlockRead(ReplyKind kind, std::span<const std::uint8_t> reply);
  void OnBlockWritten(ReplyKind kind);
  void OnTimeout();

  void NextBlock();
  void UpdateProgress();
  bool PasswordStep(std::span<const std::uint8_t, 16> data);
  bool CheckRadioFits();
  void Abort(TransferFailure why, int address = kNoAddress) { Finish(false, why, address); }
  void Finish(bool success, TransferFailure why = TransferFailure::None, int address = kNoAddress);
  void FailurePrompt();
  void InfoFailurePrompt();
  void Fail(TransferFailure why = TransferFailure::NoAnswer);
  void ResendOutstanding();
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
  LinkPhase phase_ = LinkPhase::Idle;
  int handshakeResends_ = kHandshakeResends;
  int identResends_ = kIdentResends;
  int passwordResends_ = kPasswordResends;
  int testDataRetries_ = kBlockResends;
  int resendRequests_ = kResendRequests;  // 0x0A answers still taken for the block being written
  // Why a failure prompt was brought up: the radio stopped answering, or it
  // kept asking for a block again (RefusedBlock).
  TransferFailure failureWhy_ = TransferFailure::NoAnswer;
  // A write has sent its first block (or test-data block) in this transfer:
  // from then on a failure leaves the radio partly written.
  bool writeBegun_ = false;
  static constexpr int kBlockCounters = mem::kInfoEnd / mem::kBlockLength + 2;
  std::array<std::int16_t, kBlockCounters> blockRetries_{};
  int lastPercent_ = 0;
  bool readWaiting_ = false;  // a read ended well; ApplyRead takes it in

  struct HandlingScope {
    explicit HandlingScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~HandlingScope() { flag_ = false; }
    bool& flag_;
  };
  bool handling_ = false;  // a reply or time-out is being handled
  bool cancelPending_ = false;  // Cancel asked while handling

  int outstandingAddress_ = 0;  // of the request the phase waits for
  Bytes lastWriteFrame_;
  std::array<std::uint8_t, 16> identReply_{};
  // Test data read in test mode; it reaches the document only with a
  // successful read, together with the image.
  TestDataRecord readTestData_{};
  bool haveReadTestData_ = false;
};

}  // namespace tq
