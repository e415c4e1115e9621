#pragma once
// The setup tool's conversation with the radio. It shares the frames and the
// checksum of the programming link, and differs from it in these ways: the
// handshake word is "UEJMBDX"; every receive event appends what is waiting to
// one reply buffer (at most 101 bytes) that is emptied before each send; the
// echo of the cable is found from where "MV", 0x06 stands in the handshake
// reply; a read reply is taken by its shape and stored at the address it
// names; 0x0A repeats the previous request; there is no identification and
// no end frame; and one reply time-out of 500 ms ends the transfer at once
// (except while a batch waits for the next radio).
//
// Read, single write and batch write are strung together here; what the
// window does between the steps (unpacking, the protection dialogs, the
// serial number) is asked of the host. Nothing here blocks: it runs on the
// port's receive event (OnComm) and the reply timer (OnTimer).
#include <cstdint>
#include <string>
#include <vector>

#include "link/LinkPorts.h"
#include "setuptool/core/SetupFields.h"

namespace tq::setup {

inline constexpr int kSetupWaitMs = 500;
inline constexpr int kReplyBufferSize = 101;
inline constexpr int kMaxPolls = 28800;  // 4 hours of 500 ms time-outs
inline constexpr const char* kSetupHandshake = "UEJMBDX";

enum class Kind { Idle, Read, Write, Batch };
enum class Failure {
  CannotOpenPort,
  CommunicationError,
  NoNextRadio,  // a batch waited 4 hours for the next radio
};
enum class BatchStatus { Writing, WaitingNext, Cleared };

// The four blocks a single write reads first, and the eight it writes.
inline constexpr int kWriteReadBlocks[] = {0x0B00, 0x0B30, 0x0C00, 0x0C10};
inline constexpr int kWrittenBlocks[] = {0x0B00, 0x0B30, 0x0C00, 0x0C10, 0x0CC0, 0x0CD0, 0x0CE0, 0x0CF0};

class SetupCommHost {
 public:
  virtual ~SetupCommHost() = default;
  // A read reply was stored in the buffer at this address.
  virtual void BlockArrived(int address) = 0;
  // The read is complete and the port closed.
  virtual void ReadDone() = 0;
  // Before the blocks are written: the window's values into the buffer.
  virtual void PrepareWrite() = 0;
  // Single write only, with the port closed: the protection step.
  virtual void ProtectionStep() = 0;
  // The last block of a radio was acknowledged. Single write: the port is
  // already closed. Batch: the next radio is waited for afterwards.
  virtual void RadioWritten(bool batch) = 0;
  virtual void BatchRadioNumber(int number) = 0;
  virtual void BatchStatusChanged(BatchStatus status) = 0;
  // The batch wrote its last radio; the port is closed.
  virtual void BatchDone() = 0;
  // The transfer ended on a failure; the port is closed and the kind idle.
  virtual void TransferFailed(Failure failure) = 0;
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
  // Ends a running batch: port closed, no further polling, kind idle.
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

 private:
  enum class Step { None, Handshake, ReadBlocks, WriteReads, BatchModelRead, Writing };

  bool Start(Kind kind);
  bool OpenPort();
  void Send(const std::vector<std::uint8_t>& frame, int echoLength);
  void SendHandshake();
  void SendRead(int address);
  void SendWrite(int address);
  void Fail(Failure failure);
  void End();

  void OnHandshakeReply(bool echo);
  void OnReadReply(int address);
  void OnAcknowledge();
  void StartWriting();

  SetupBuffer& buffer_;
  SetupLinkPorts ports_;
  SetupCommHost& host_;
  PortOpenSettings portSettings_;

  Kind kind_ = Kind::Idle;
  Step step_ = Step::None;
  int index_ = 0;            // position within the step's list of blocks
  bool echo_ = false;
  int echoLength_ = 0;
  std::vector<std::uint8_t> reply_;
  std::vector<std::uint8_t> lastRequest_;
  bool awaiting_ = false;    // a request is outstanding

  int radioCount_ = 0;
  int radioNumber_ = 0;
  int polls_ = 0;
};

}  // namespace tq::setup
