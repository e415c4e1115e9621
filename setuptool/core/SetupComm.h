#pragma once
// The setup tool's conversation with the radio. It shares the frames, the
// checksum and the retry budget of the programming link (link/RetryBudget.h),
// and differs from it in these ways: the handshake word is "UEJMBDX"; every
// receive event appends what is waiting to one reply buffer (at most 101
// bytes) that is emptied before each send, and a reply is recognised at the
// end of what has arrived, so stray bytes before it do not hide it; the echo
// of the cable is found from the handshake reply; 0x0A repeats the previous
// request; there is no identification and no end frame.
//
// Every request waits 500 ms for its reply. An unanswered handshake is sent
// again up to kHandshakeResends times and an unanswered block request up to
// kBlockResends times (a read reply with a bad checksum, or for another block,
// counts as no reply), and a request the radio answers with 0x0A is sent
// again up to kResendRequests times in a row; then the transfer ends with a
// typed outcome: which request went unanswered or was refused, whether the
// port went away, and which blocks of the radio had been written by then.
//
// A write sends the question and answer blocks before the password block, so
// that a write cut off in the middle never leaves a radio protected by a
// password without its question and answer. A single write first reads the
// radio's own blocks and goes on only when they are those of the radio read
// last (the window shows that radio).
//
// Read, single write and batch write are strung together here; what the
// window does between the steps (unpacking, the protection dialogs, the
// serial number) is asked of the host. Nothing here blocks: it runs on the
// port's receive event (OnComm) and the reply timer (OnTimer).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "link/LinkPorts.h"
#include "link/RetryBudget.h"
#include "link/TransferOutcome.h"
#include "setuptool/core/SetupFields.h"

namespace tq::setup {

inline constexpr int kSetupWaitMs = 500;  // the reply time-out of each try
inline constexpr int kReplyBufferSize = 101;
inline constexpr int kMaxPolls = 28800;  // 4 hours of 500 ms time-outs
inline constexpr const char* kSetupHandshake = "UEJMBDX";

enum class Kind { Idle, Read, Write, Batch };
enum class BatchStatus { Writing, WaitingNext, Cleared };

// How a transfer ended.
enum class SetupFailure {
  None,
  Port,             // the port would not open (port tells why)
  PortLost,         // the port went away while the transfer ran
  NoAnswer,         // the radio stopped answering: address is the block, kNoAddress the handshake
  Refused,          // the radio kept asking for the block at address again
  NotTheRadioRead,  // a write found another radio than the one read last; nothing written
  NoNextRadio,      // a batch waited 4 hours for the next radio
  Stopped,          // the user stopped a batch
};

struct SetupOutcome {
  explicit SetupOutcome(Kind k = Kind::Idle, SetupFailure f = SetupFailure::None, int at = kNoAddress)
      : kind(k), failure(f), address(at) {}

  Kind kind = Kind::Idle;
  SetupFailure failure = SetupFailure::None;
  int address = kNoAddress;
  PortFailure port;          // Port, PortLost: the device and why
  bool writing = false;      // the radio's blocks were being written when it ended
  std::vector<int> written;  // blocks of the radio acknowledged by then, in order
  int radioNumber = 0;       // batch: the radio it ended at

  bool Succeeded() const { return failure == SetupFailure::None; }
  // Some blocks of the radio were written, but not all.
  bool PartlyWritten() const { return writing && !written.empty(); }
};

// The blocks a write reads first (the radio's own bytes around the fields it
// writes, and its serial number), and the eight it writes, in order: the
// password block last, after the question and answer it needs.
inline constexpr int kWriteReadBlocks[] = {0x0B00, 0x0B30, 0x0B40, 0x0C00, 0x0C10};
inline constexpr int kWrittenBlocks[] = {0x0B00, 0x0C00, 0x0C10, 0x0CC0, 0x0CD0, 0x0CE0, 0x0CF0, 0x0B30};
inline constexpr int kSerialBlock = 0x0B40;

class SetupCommHost {
 public:
  virtual ~SetupCommHost() = default;
  // A read reply was stored in the buffer at this address.
  virtual void BlockArrived(int address) = 0;
  // The read is complete and the port closed.
  virtual void ReadDone() = 0;
  // Before the blocks are written: the window's values into the buffer (in
  // a batch, with the question and answer chosen when it started).
  virtual void PrepareWrite(bool batch) = 0;
  // Single write only, with the port closed: the protection step.
  virtual void ProtectionStep() = 0;
  // The last block of a radio was acknowledged. Single write: the port is
  // already closed. Batch: the next radio is waited for afterwards.
  virtual void RadioWritten(bool batch) = 0;
  virtual void BatchRadioNumber(int number) = 0;
  virtual void BatchStatusChanged(BatchStatus status) = 0;
  // The batch wrote its last radio; the port is closed.
  virtual void BatchDone() = 0;
  // The transfer ended on a failure (or a stopped batch); the port is closed
  // and the kind idle.
  virtual void TransferFailed(const SetupOutcome& outcome) = 0;
};

struct SetupLinkPorts {
  SerialPort& port;
  Timers& timers;  // only LinkTimer::WaitTimer is used
};

class SetupComm {
 public:
  SetupComm(SetupBuffer& buffer, SetupLinkPorts ports, SetupCommHost& host);

  // The port to use for the next transfer.
  void SetPort(int portNumber, const std::string& devicePath);

  // Read button: false when the port cannot be opened (the host heard of it).
  bool StartRead();
  // Write button.
  bool StartWrite();
  // MulWrite button, once the count is known.
  bool StartBatch(int radioCount);
  // Ends a running batch: port closed, no further polling, kind idle. When a
  // radio was being written, the host hears how far it got (Stopped).
  void StopBatch();

  // The port's receive event.
  void OnComm();
  // A timer expired (already stopped by its owner).
  void OnTimer(LinkTimer timer);

  Kind CurrentKind() const { return kind_; }
  bool EchoExpected() const { return echo_; }
  int RadioCount() const { return radioCount_; }
  int RadioNumber() const { return radioNumber_; }
  int PollCount() const { return polls_; }
  // A read (or a write after it) of a radio has completed in this run: the
  // window shows that radio, and a write may follow.
  bool RadioRead() const { return readRadio_.has_value(); }
  // How the last transfer ended.
  const SetupOutcome& LastOutcome() const { return outcome_; }

 private:
  enum class Step { None, Handshake, Reading, Writing };
  static constexpr int kCheckedBytes = 16 * static_cast<int>(std::size(kWriteReadBlocks));
  using Snapshot = std::array<std::uint8_t, kCheckedBytes>;

  bool Start(Kind kind);
  bool OpenPort();
  void Send(const std::vector<std::uint8_t>& frame, int echoLength);
  void SendHandshake();
  void SendRequest();
  void Fail(SetupFailure failure, int address = kNoAddress);
  void End();
  bool WaitingForNextRadio() const;
  int CurrentAddress() const;

  void OnHandshakeReply(bool echo);
  void OnResendRequest();
  void SendAgain();
  void OnBlockRead();
  void OnAcknowledge();
  void Read(std::vector<int> blocks);
  void WriteBlocks();
  void AfterWriteReads();
  Snapshot Checked() const;
  bool SerialIsLastWritten() const;

  SetupBuffer& buffer_;
  SetupLinkPorts ports_;
  SetupCommHost& host_;
  PortSettings portSettings_;  // 9600 baud, no parity, 8 data bits, 1 stop bit, no flow control

  Kind kind_ = Kind::Idle;
  Step step_ = Step::None;
  std::vector<int> blocks_;  // the step's blocks
  std::size_t index_ = 0;    // the block asked for
  bool echo_ = false;
  int echoLength_ = 0;
  std::vector<std::uint8_t> reply_;
  std::vector<std::uint8_t> lastRequest_;
  bool awaiting_ = false;    // a request is outstanding
  int handshakeResends_ = 0;
  int blockResends_ = 0;
  int resendRequests_ = kResendRequests;  // 0x0A answers still taken for the request outstanding
  std::vector<int> written_;
  SetupOutcome outcome_;
  std::optional<Snapshot> readRadio_;

  int radioCount_ = 0;
  int radioNumber_ = 0;
  int polls_ = 0;
  int silentPolls_ = 0;  // time-outs before the radio now answering came
  std::optional<std::array<std::uint8_t, 16>> lastSerial_;  // of the radio written last in a batch
};

}  // namespace tq::setup
