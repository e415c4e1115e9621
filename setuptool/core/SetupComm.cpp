#include "setuptool/core/SetupComm.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "link/WireProtocol.h"

namespace tq::setup {
namespace {

constexpr int kReadBlockCount = (kLastBlock - kFirstBlock) / 16 + 1;  // 0x0B00..0x0CF0
constexpr int kWriteReadCount = static_cast<int>(std::size(kWriteReadBlocks));
constexpr int kWrittenCount = static_cast<int>(std::size(kWrittenBlocks));
const std::uint8_t kHandshakeReply[] = {'M', 'V', kAck};

}  // namespace

SetupComm::SetupComm(SetupBuffer& buffer, SetupLinkPorts ports, SetupCommHost& host)
    : buffer_(buffer), ports_(ports), host_(host) {
  portSettings_.settings = "9600,N,8,1";
  portSettings_.handshaking = 0;
}

void SetupComm::SetPort(int portNumber, const std::string& devicePath) {
  portSettings_.portNumber = portNumber;
  portSettings_.devicePath = devicePath;
}

bool SetupComm::OpenPort() {
  if (!ports_.port.Open(portSettings_)) return false;
  ports_.port.SetThreshold(1);
  return true;
}

bool SetupComm::StartRead() { return Start(Kind::Read); }
bool SetupComm::StartWrite() { return Start(Kind::Write); }

bool SetupComm::Start(Kind kind) {
  if (kind_ != Kind::Idle) return false;
  kind_ = kind;
  if (!OpenPort()) {
    Fail(Failure::CannotOpenPort);
    return false;
  }
  if (kind == Kind::Batch) host_.BatchStatusChanged(BatchStatus::Writing);
  SendHandshake();
  return true;
}

bool SetupComm::StartBatch(int radioCount) {
  if (kind_ != Kind::Idle) return false;
  radioCount_ = radioCount;
  radioNumber_ = 1;
  polls_ = 0;
  host_.BatchRadioNumber(radioNumber_);
  return Start(Kind::Batch);
}

void SetupComm::StopBatch() {
  if (kind_ != Kind::Batch) return;
  End();
}

void SetupComm::End() {
  ports_.timers.Stop(LinkTimer::WaitTimer);
  ports_.port.Close();
  awaiting_ = false;
  kind_ = Kind::Idle;
  step_ = Step::None;
  reply_.clear();
}

void SetupComm::Fail(Failure failure) {
  End();
  host_.TransferFailed(failure);
}

void SetupComm::Send(const std::vector<std::uint8_t>& frame, int echoLength) {
  reply_.clear();
  echoLength_ = echoLength;
  lastRequest_ = frame;
  ports_.port.ClearOutput();
  ports_.port.ClearInput();
  ports_.timers.Start(LinkTimer::WaitTimer, kSetupWaitMs);
  awaiting_ = true;
  ports_.port.Write(frame);
}

void SetupComm::SendHandshake() {
  step_ = Step::Handshake;
  const std::vector<std::uint8_t> frame(kSetupHandshake, kSetupHandshake + std::strlen(kSetupHandshake));
  Send(frame, echo_ ? static_cast<int>(frame.size()) : 0);
}

void SetupComm::SendRead(int address) {
  Send(ReadFrame(address), echo_ ? kReadFrameLength : 0);
}

void SetupComm::SendWrite(int address) {
  Send(WriteFrame(address, buffer_.Block(address)), echo_ ? kWriteFrameLength : 0);
}

void SetupComm::OnComm() {
  std::vector<std::uint8_t> bytes = ports_.port.ReadAll();
  if (kind_ == Kind::Idle || !awaiting_) return;  // nothing asked: thrown away
  const std::size_t room = kReplyBufferSize - std::min<std::size_t>(reply_.size(), kReplyBufferSize);
  reply_.insert(reply_.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(room, bytes.size())));

  const std::span<const std::uint8_t> r(reply_);
  const int n = static_cast<int>(r.size());

  if (step_ == Step::Handshake) {
    const auto it = std::search(r.begin(), r.end(), std::begin(kHandshakeReply), std::end(kHandshakeReply));
    if (it == r.end()) return;
    const int at = static_cast<int>(it - r.begin());
    const int word = static_cast<int>(std::strlen(kSetupHandshake));
    const bool echo = at >= word && std::equal(r.begin() + (at - word), r.begin() + at, kSetupHandshake);
    OnHandshakeReply(echo);
    return;
  }

  const int e = echoLength_;
  if (n <= e) return;
  const auto at = [&](int i) { return r[static_cast<std::size_t>(i)]; };
  if (n == e + 1 && at(e) == kResend) {
    const std::vector<std::uint8_t> again = lastRequest_;
    Send(again, echoLength_);
    return;
  }
  if (step_ == Step::Writing) {
    if (n == e + 1 && at(e) == kAck) OnAcknowledge();
    return;
  }
  // A read reply: 'W', address, L, L data bytes, checksum, 0x06.
  if (n < e + 4 || at(e) != kWriteTag) return;
  const int length = at(e + 3);
  if (n != e + length + 6 || at(n - 1) != kAck) return;
  if (Checksum(r, e + 1, n - 3) != at(n - 2)) return;
  const int address = ReplyAddress(r, e);
  if (buffer_.StoreReply(address, r.subspan(static_cast<std::size_t>(e + 4), static_cast<std::size_t>(length))))
    host_.BlockArrived(address);
  OnReadReply(address);
}

void SetupComm::OnHandshakeReply(bool echo) {
  ports_.timers.Stop(LinkTimer::WaitTimer);
  awaiting_ = false;
  echo_ = echo;
  if (kind_ == Kind::Batch && radioNumber_ >= 2) {
    if (polls_ < 2) {  // the radio just written, still connected
      polls_ = 0;
      SendHandshake();
      return;
    }
    polls_ = 0;
    host_.BatchStatusChanged(BatchStatus::Writing);
  }
  index_ = 0;
  switch (kind_) {
    case Kind::Read:
      step_ = Step::ReadBlocks;
      SendRead(kFirstBlock);
      break;
    case Kind::Write:
      step_ = Step::WriteReads;
      SendRead(kWriteReadBlocks[0]);
      break;
    case Kind::Batch:
      step_ = Step::BatchModelRead;
      SendRead(kWriteReadBlocks[0]);
      break;
    case Kind::Idle:
      break;
  }
}

void SetupComm::OnReadReply(int /*address*/) {
  ports_.timers.Stop(LinkTimer::WaitTimer);
  awaiting_ = false;
  ++index_;
  switch (step_) {
    case Step::ReadBlocks:
      if (index_ < kReadBlockCount) {
        SendRead(kFirstBlock + 16 * index_);
      } else {
        End();
        host_.ReadDone();
      }
      break;
    case Step::WriteReads:
      if (index_ < kWriteReadCount) {
        SendRead(kWriteReadBlocks[index_]);
        break;
      }
      host_.PrepareWrite();
      ports_.port.Close();
      host_.ProtectionStep();
      if (!OpenPort()) {
        Fail(Failure::CannotOpenPort);
        return;
      }
      ports_.port.ClearInput();
      StartWriting();
      break;
    case Step::BatchModelRead:
      host_.PrepareWrite();
      StartWriting();
      break;
    default:
      break;
  }
}

void SetupComm::StartWriting() {
  step_ = Step::Writing;
  index_ = 0;
  SendWrite(kWrittenBlocks[0]);
}

void SetupComm::OnAcknowledge() {
  ports_.timers.Stop(LinkTimer::WaitTimer);
  awaiting_ = false;
  ++index_;
  if (index_ < kWrittenCount) {
    SendWrite(kWrittenBlocks[index_]);
    return;
  }
  if (kind_ == Kind::Write) {
    End();
    host_.RadioWritten(false);
    return;
  }
  host_.RadioWritten(true);
  ++radioNumber_;
  host_.BatchRadioNumber(radioNumber_);
  if (radioNumber_ <= radioCount_) {
    polls_ = 0;
    host_.BatchStatusChanged(BatchStatus::WaitingNext);
    SendHandshake();
    return;
  }
  host_.BatchStatusChanged(BatchStatus::Cleared);
  End();
  host_.BatchDone();
}

void SetupComm::OnTimer(LinkTimer timer) {
  if (timer != LinkTimer::WaitTimer || kind_ == Kind::Idle || !awaiting_) return;
  awaiting_ = false;
  if (kind_ == Kind::Batch && step_ == Step::Handshake && radioNumber_ >= 2) {
    ++polls_;
    if (polls_ <= kMaxPolls) {
      SendHandshake();
      return;
    }
    Fail(Failure::NoNextRadio);
    return;
  }
  Fail(Failure::CommunicationError);
}

}  // namespace tq::setup
