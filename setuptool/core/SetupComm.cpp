#include "setuptool/core/SetupComm.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "link/MemoryMap.h"
#include "link/RetryBudget.h"
#include "link/WireProtocol.h"

namespace tq::setup {
namespace {

const std::uint8_t kHandshakeReply[] = {'M', 'V', kAck};
const int kHandshakeWordLength = static_cast<int>(std::strlen(kSetupHandshake));

std::vector<int> InformationBlocks() {
  std::vector<int> blocks;
  for (int a = kFirstBlock; a <= kLastBlock; a += mem::kBlockLength) blocks.push_back(a);
  return blocks;
}

}  // namespace

SetupComm::SetupComm(SetupBuffer& buffer, SetupLinkPorts ports, SetupCommHost& host)
    : buffer_(buffer), ports_(ports), host_(host) {}

void SetupComm::SetPort(int portNumber, const std::string& devicePath) {
  portSettings_.comPort = portNumber;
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
  outcome_ = SetupOutcome(kind);
  written_.clear();
  handshakeResends_ = kHandshakeResends;
  if (!OpenPort()) {
    Fail(SetupFailure::Port);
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
  silentPolls_ = 0;
  lastSerial_.reset();
  // The radios of a batch are not read into the window.
  readRadio_.reset();
  host_.BatchRadioNumber(radioNumber_);
  return Start(Kind::Batch);
}

void SetupComm::StopBatch() {
  if (kind_ != Kind::Batch) return;
  if (step_ == Step::Writing) {
    Fail(SetupFailure::Stopped, CurrentAddress());
    return;
  }
  outcome_.failure = SetupFailure::Stopped;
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

void SetupComm::Fail(SetupFailure failure, int address) {
  SetupOutcome o(kind_, failure, address);
  o.writing = step_ == Step::Writing;
  o.written = written_;
  if (kind_ == Kind::Batch) o.radioNumber = radioNumber_;
  if (failure == SetupFailure::Port) {
    o.port = ports_.port.OpenFailure();
  } else if (failure == SetupFailure::PortLost) {
    const std::string device =
        portSettings_.devicePath.empty() ? "COM" + std::to_string(portSettings_.comPort) : portSettings_.devicePath;
    o.port = PortFailure{PortProblem::NotFound, device, {}};
  }
  // A radio written in part no longer holds what the window was read from.
  if (o.writing) readRadio_.reset();
  outcome_ = o;
  End();
  host_.TransferFailed(outcome_);
}

int SetupComm::CurrentAddress() const {
  if (step_ != Step::Reading && step_ != Step::Writing) return kNoAddress;
  return index_ < blocks_.size() ? blocks_[index_] : kNoAddress;
}

bool SetupComm::WaitingForNextRadio() const {
  return kind_ == Kind::Batch && step_ == Step::Handshake && radioNumber_ >= 2;
}

// --- sending ---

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
  const std::vector<std::uint8_t> frame(kSetupHandshake, kSetupHandshake + kHandshakeWordLength);
  Send(frame, echo_ ? kHandshakeWordLength : 0);
}

// The request for the step's current block, with a fresh budget.
void SetupComm::SendRequest() {
  blockResends_ = kBlockResends;
  resendRequests_ = kResendRequests;
  const int address = blocks_[index_];
  if (step_ == Step::Writing)
    Send(WriteFrame(address, buffer_.Block(address)), echo_ ? kWriteFrameLength : 0);
  else
    Send(ReadFrame(address), echo_ ? kReadFrameLength : 0);
}

void SetupComm::Read(std::vector<int> blocks) {
  step_ = Step::Reading;
  blocks_ = std::move(blocks);
  index_ = 0;
  SendRequest();
}

void SetupComm::WriteBlocks() {
  step_ = Step::Writing;
  blocks_.assign(std::begin(kWrittenBlocks), std::end(kWrittenBlocks));
  index_ = 0;
  written_.clear();
  SendRequest();
}

// --- receiving ---

void SetupComm::OnComm() {
  std::vector<std::uint8_t> bytes = ports_.port.ReadAll();
  if (kind_ == Kind::Idle || !awaiting_) return;  // nothing asked: thrown away
  const std::size_t room = kReplyBufferSize - std::min<std::size_t>(reply_.size(), kReplyBufferSize);
  reply_.insert(reply_.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(room, bytes.size())));

  const std::span<const std::uint8_t> r(reply_);
  const int n = static_cast<int>(r.size());
  const auto at = [&](int i) { return r[static_cast<std::size_t>(i)]; };

  if (step_ == Step::Handshake) {
    // "MV", 0x06 wherever it stands; the cable echoes when our own handshake
    // word came back before it.
    const auto it = std::search(r.begin(), r.end(), std::begin(kHandshakeReply), std::end(kHandshakeReply));
    if (it == r.end()) return;
    const auto word = std::search(r.begin(), it, kSetupHandshake, kSetupHandshake + kHandshakeWordLength);
    OnHandshakeReply(word != it);
    return;
  }

  const int e = echoLength_;
  if (n <= e) return;  // the echo of the request, and no more
  if (step_ == Step::Writing) {
    // One byte answers a block: the last one, after any stray bytes.
    if (at(n - 1) == kAck)
      OnAcknowledge();
    else if (at(n - 1) == kResend)
      OnResendRequest();
    return;
  }
  if (n == e + 1 && at(e) == kResend) {
    OnResendRequest();
    return;
  }
  // A read reply at the end of what arrived: 'W', address, 16, sixteen data
  // bytes, checksum, 0x06. One for another block (a late answer to an
  // earlier request) is not the one asked for: the time-out asks again.
  const int s = n - kReadReplyLength;
  if (s < e || at(s) != kWriteTag || at(s + 3) != mem::kBlockLength || at(n - 1) != kAck) return;
  if (Checksum(r, s + 1, n - 3) != at(n - 2)) return;
  const int address = ReplyAddress(r, s);
  if (address != CurrentAddress()) return;
  if (buffer_.StoreReply(address, r.subspan(static_cast<std::size_t>(s + 4), mem::kBlockLength)))
    host_.BlockArrived(address);
  OnBlockRead();
}

// 0x0A: the radio asks for the request again, at once and without touching
// the budget of time-outs; a radio that never stops asking refuses the block.
void SetupComm::OnResendRequest() {
  if (!SpendResend(resendRequests_)) {
    Fail(SetupFailure::Refused, CurrentAddress());
    return;
  }
  SendAgain();
}

void SetupComm::SendAgain() {
  const std::vector<std::uint8_t> again = lastRequest_;
  Send(again, echoLength_);
}

void SetupComm::OnHandshakeReply(bool echo) {
  ports_.timers.Stop(LinkTimer::WaitTimer);
  awaiting_ = false;
  echo_ = echo;
  if (WaitingForNextRadio()) {
    silentPolls_ = polls_;
    polls_ = 0;
    if (silentPolls_ < 1) {  // the radio just written, still connected
      SendHandshake();
      return;
    }
  }
  written_.clear();
  if (kind_ == Kind::Read)
    Read(InformationBlocks());
  else
    Read(std::vector<int>(std::begin(kWriteReadBlocks), std::end(kWriteReadBlocks)));
}

void SetupComm::OnBlockRead() {
  ports_.timers.Stop(LinkTimer::WaitTimer);
  awaiting_ = false;
  if (++index_ < blocks_.size()) {
    SendRequest();
    return;
  }
  if (kind_ == Kind::Read) {
    End();
    readRadio_ = Checked();
    outcome_ = SetupOutcome(Kind::Read);
    host_.ReadDone();
    return;
  }
  AfterWriteReads();
}

void SetupComm::AfterWriteReads() {
  if (kind_ == Kind::Write) {
    // The window shows the radio read last; any other radio (or one changed
    // since) would get values it never showed.
    if (!readRadio_ || *readRadio_ != Checked()) {
      Fail(SetupFailure::NotTheRadioRead);
      return;
    }
    host_.PrepareWrite(false);
    ports_.port.Close();
    host_.ProtectionStep();
    if (!OpenPort()) {
      Fail(SetupFailure::Port);
      return;
    }
    ports_.port.ClearInput();
    WriteBlocks();
    return;
  }
  // Batch. After a single silent poll, the radio with the serial number just
  // written is that radio again (one reply was lost), not the next one.
  if (radioNumber_ >= 2) {
    if (silentPolls_ == 1 && SerialIsLastWritten()) {
      SendHandshake();
      return;
    }
    host_.BatchStatusChanged(BatchStatus::Writing);
  }
  host_.PrepareWrite(true);
  WriteBlocks();
}

void SetupComm::OnAcknowledge() {
  ports_.timers.Stop(LinkTimer::WaitTimer);
  awaiting_ = false;
  written_.push_back(blocks_[index_]);
  if (++index_ < blocks_.size()) {
    SendRequest();
    return;
  }
  if (kind_ == Kind::Write) {
    End();
    readRadio_ = Checked();  // the radio now holds what the window shows
    outcome_ = SetupOutcome(Kind::Write);
    outcome_.written = written_;
    host_.RadioWritten(false);
    return;
  }
  std::array<std::uint8_t, 16> serial{};
  const auto block = buffer_.Block(kSerialBlock);
  std::copy(block.begin(), block.end(), serial.begin());
  lastSerial_ = serial;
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
  outcome_ = SetupOutcome(Kind::Batch);
  host_.BatchDone();
}

SetupComm::Snapshot SetupComm::Checked() const {
  Snapshot s{};
  std::size_t i = 0;
  for (const int address : kWriteReadBlocks)
    for (const std::uint8_t b : buffer_.Block(address)) s[i++] = b;
  return s;
}

bool SetupComm::SerialIsLastWritten() const {
  if (!lastSerial_) return false;
  const auto block = buffer_.Block(kSerialBlock);
  if (block[0] == 0x00 || block[0] == 0xFF) return false;  // no serial number tells radios apart
  return std::equal(block.begin(), block.end(), lastSerial_->begin());
}

// --- time-outs ---

void SetupComm::OnTimer(LinkTimer timer) {
  if (timer != LinkTimer::WaitTimer || kind_ == Kind::Idle || !awaiting_) return;
  awaiting_ = false;
  if (!ports_.port.IsOpen()) {  // the device went away under the port
    Fail(SetupFailure::PortLost, CurrentAddress());
    return;
  }
  if (WaitingForNextRadio()) {
    if (++polls_ <= kMaxPolls) {
      SendHandshake();
      return;
    }
    Fail(SetupFailure::NoNextRadio);
    return;
  }
  if (step_ == Step::Handshake) {
    if (SpendResend(handshakeResends_))
      SendHandshake();
    else
      Fail(SetupFailure::NoAnswer);
    return;
  }
  if (SpendResend(blockResends_))
    SendAgain();
  else
    Fail(SetupFailure::NoAnswer, CurrentAddress());
}

}  // namespace tq::setup
