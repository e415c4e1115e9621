#include "link/ModComm.h"

#include <algorithm>

#include "link/RadioFit.h"
#include "link/WriteChecks.h"
#include "model/Bands.h"
#include "model/FixedText.h"

namespace tq {

namespace {

inline constexpr const char* kLineBreak = "\r\n";
// "A value is outside what the program offers; nothing was sent".
inline constexpr int kKeyValueOutOfRange = 9090;
// "The radio reports a band code this program has no band for; kept".
inline constexpr int kKeyUnlistedBand = 9091;
// The caption of the progress window during a radio-information read.
inline constexpr int kKeyInfoReadCaption = 9120;
// "The write was cancelled; the radio may hold part of the new data".
inline constexpr int kKeyWriteCancelled = 9121;

}  // namespace

bool PasswordMatches(std::span<const std::uint8_t, 16> data, const std::string& radioPassword) {
  std::array<char, mem::kProgramPasswordSize> chars{};
  for (int i = 0; i < mem::kProgramPasswordSize; ++i) {
    const std::uint8_t b = data[static_cast<std::size_t>(mem::kPasswordOffset + i)];
    if (b == 0x00 || b == 0xFF) break;
    chars[static_cast<std::size_t>(i)] = static_cast<char>(b);
  }
  const std::string cut = CutThenTrim(std::string_view(chars.data(), chars.size()));
  if (cut.empty()) return true;
  return cut == radioPassword;
}

int ProgressPercent(int currentAddress, int endAddress) {
  if (endAddress <= 0 || currentAddress <= 0) return 0;
  const long long n = static_cast<long long>(currentAddress) * 100;
  long long q = n / endAddress;
  const long long r2 = (n % endAddress) * 2;
  if (r2 > endAddress || (r2 == endAddress && (q % 2) == 1)) ++q;
  return static_cast<int>(q);
}

ModComm::ModComm(Document& doc, RememberedOptionBits& remembered, LinkEnvironment env)
    : doc_(doc), env_(env), fun_(doc, remembered) {
  blockRetries_.fill(kBlockResends);
}

int ModComm::BlockRetries(int address) const {
  if (address < 0) return -1;
  const int index = address / mem::kBlockLength;
  if (index >= kBlockCounters) return -1;
  return blockRetries_[static_cast<std::size_t>(index)];
}

// --- Port ---

// Opens the port with the settings of the run. When it will not open, message
// 9003 says so with the system's reason beside it, and the outcome records it.
bool ModComm::OpenPort() {
  SerialPort& port = env_.port;
  if (port.Open(settings_)) return true;
  const PortFailure failure = port.OpenFailure();
  std::string text = env_.ui.Text(9003);
  const std::string reason = PortFailureText(env_.ui.texts, failure);
  if (!reason.empty()) text += kLineBreak + reason;
  env_.ui.ShowText(text, Buttons::Ok, Icon::Critical, 9003);
  outcome_ = TransferOutcome::Failed(transferKind_, TransferFailure::Port, kNoAddress, failure);
  return false;
}

void ModComm::Report(TransferOutcome outcome) {
  outcome_ = std::move(outcome);
  if (observer_) observer_->TransferFinished(outcome_);
}

bool ModComm::OpenForTransfer(int kind) {
  blockLength_ = mem::kBlockLength;
  if (kind == kKindInfoRead) {
    currentAddress_ = mem::kModelBlock;
    endAddress_ = mem::kInfoEnd;
  } else {
    currentAddress_ = -blockLength_;
    endAddress_ = mem::kMainEnd;
  }
  // Renewed only here: a failure prompt's restart keeps what the blocks used up.
  blockRetries_.fill(kBlockResends);
  testDataRetries_ = kBlockResends;

  SerialPort& port = env_.port;
  if (port.IsOpen()) port.Close();
  if (!OpenPort()) return false;
  port.SetThreshold(1);
  return true;
}

// --- Sending ---

void ModComm::Send(Request request, const Bytes& frame, LinkPhase phase, int address) {
  SerialPort& port = env_.port;
  echoLength_ = echoExpected_ ? FrameLength(request) : 0;
  replyLength_ = ReplyLengthFor(request, echoExpected_);
  port.SetThreshold(replyLength_);
  port.ClearOutput();
  port.ClearInput();
  env_.timers.Start(LinkTimer::WaitTimer, kWaitTimerMs);
  phase_ = phase;
  outstandingAddress_ = address;
  if (request == Request::Handshake) receiveEnabled_ = true;
  port.Write(frame);
}

void ModComm::SendHandshake() { Send(Request::Handshake, HandshakeFrame(), LinkPhase::Handshake, 0); }

void ModComm::SendIdentRequest() { Send(Request::Ident, IdentFrame(), LinkPhase::Ident, 0); }

void ModComm::SendReadRequest(int address, LinkPhase phase) {
  Send(Request::Read, ReadFrame(address), phase, address);
}

// A new block to write: its own budget of 0x0A answers.
void ModComm::SendWriteFrame(const Bytes& frame, LinkPhase phase, int address) {
  resendRequests_ = kResendRequests;
  lastWriteFrame_ = frame;
  writeBegun_ = true;
  Send(Request::Write, frame, phase, address);
}

void ModComm::SendEnd() { Send(Request::End, EndFrame(), LinkPhase::End, 0); }

void ModComm::ResendOutstanding() {
  if (transferKind_ == kKindWrite) {
    const Bytes again = lastWriteFrame_;
    Send(Request::Write, again, phase_, outstandingAddress_);
  } else {
    SendReadRequest(outstandingAddress_, phase_);
  }
}

// --- Start commands ---

// The opening all three transfers share: the link state for the kind, and
// the port opened to prove it opens. A read or a write then closes it again
// and asks the user to confirm (confirmKey); the radio-information read
// keeps it open and asks nothing (confirmKey 0). False, and idle again, when
// the port does not open or the user cancels.
bool ModComm::OpenTransfer(int kind, int confirmKey) {
  transferKind_ = kind;
  if (!OpenForTransfer(kind)) {
    EndTransfer();
    Report(outcome_);
    return false;
  }
  if (confirmKey == 0) return true;
  env_.port.Close();
  if (env_.ui.Show(confirmKey, Buttons::OkCancel, Icon::Question) != Answer::Ok) {
    if (env_.port.IsOpen()) env_.port.Close();
    EndTransfer();
    outcome_ = TransferOutcome::Failed(kind, TransferFailure::Cancelled);
    return false;
  }
  return true;
}

// The conversation of every transfer begins the same way: the progress
// window comes up, the port is opened again if it was closed for the
// confirmation, the counters are renewed and the handshake goes out.
void ModComm::BeginConversation() {
  ShowProgress();
  if (!env_.port.IsOpen()) {
    if (!OpenPort()) {
      env_.progress.Close();
      EndTransfer();
      Report(outcome_);
      return;
    }
    env_.port.SetThreshold(1);
  }
  handshakeResends_ = kHandshakeResends;
  identResends_ = kIdentResends;
  passwordResends_ = kPasswordResends;
  writeBegun_ = false;
  SendHandshake();
}

void ModComm::EndTransfer() {
  transferKind_ = kIdle;
  phase_ = LinkPhase::Idle;
}

void ModComm::StartRead() {
  if (Busy()) return;
  env_.views.StorePendingEdits(kKindRead);
  if (!OpenTransfer(kKindRead, 9004)) return;
  fun_.ClearMain();
  haveReadTestData_ = false;
  BeginConversation();
}

void ModComm::StartWrite() {
  if (Busy()) return;
  env_.views.StorePendingEdits(kKindWrite);
  if (!OpenTransfer(kKindWrite, 9005)) return;
  fun_.ClearMain();
  if (const auto refusal = CheckDocumentForWrite(doc_)) {
    // Say which channel or setting, and send nothing.
    if (refusal->value.empty())
      env_.ui.ShowText(std::string("Not IsNumeric") + kLineBreak + "CH-" + std::to_string(refusal->channel),
                       Buttons::Ok, Icon::Critical);
    else
      env_.ui.ShowText(env_.ui.Text(kKeyValueOutOfRange) + kLineBreak + refusal->value, Buttons::Ok, Icon::Critical,
                       kKeyValueOutOfRange);
    EndTransfer();
    Report(TransferOutcome::Failed(kKindWrite, TransferFailure::BadData, refusal->Address()));
    return;
  }
  fun_.PackImage();
  BeginConversation();
}

void ModComm::ReadRMGDataFromRadio() {
  if (Busy()) return;
  env_.views.RadioInfoOutdated();
  if (!OpenTransfer(kKindInfoRead, 0)) return;
  BeginConversation();
}

void ModComm::Probe() {
  if (Busy()) return;
  if (!OpenTransfer(kKindProbe, 0)) return;
  handshakeResends_ = kHandshakeResends;
  writeBegun_ = false;
  SendHandshake();
}

// The progress window of every transfer: it carries the Cancel button. The
// radio-information read has a caption of its own (9026 + kind would be the label).
void ModComm::ShowProgress() {
  ProgressWindow& progress = env_.progress;
  progress.Show();
  progress.SetCaption(env_.ui.Text(transferKind_ == kKindInfoRead ? kKeyInfoReadCaption : 9026 + transferKind_));
  progress.SetLabel(env_.ui.Text(9029));
  progress.SetPercent(0);
  lastPercent_ = 0;
}

// --- Events ---

void ModComm::OnComm() {
  const Bytes bytes = env_.port.ReadAll();
  BytesArrived(bytes);
}

void ModComm::BytesArrived(std::span<const std::uint8_t> bytes) {
  // A question or dialog shown while a reply or time-out is handled may let
  // the event loop deliver more bytes; they are stale by then and dropped.
  if (!receiveEnabled_ || transferKind_ == kIdle || handling_) return;
  {
    const HandlingScope scope(handling_);
    HandleBytes(bytes);
  }
  CancelIfAsked();
}

void ModComm::HandleBytes(std::span<const std::uint8_t> bytes) {
  const std::size_t n = std::min(bytes.size(), static_cast<std::size_t>(std::max(replyLength_, 0)));
  const std::span<const std::uint8_t> reply = bytes.first(n);
  ClassifyContext ctx;
  ctx.echoLength = echoLength_;
  ctx.currentAddress = currentAddress_;
  ctx.blockLength = blockLength_;
  ctx.waitingForPassword = phase_ == LinkPhase::Password;
  const ReplyKind kind = ClassifyReply(reply, ctx);
  if (kind == ReplyKind::None) return;
  OnReplyAccepted(kind, reply);
}

void ModComm::OnTimer(LinkTimer timer) {
  switch (timer) {
    case LinkTimer::WaitTimer:
      if (handling_) return;  // every handler ends by sending (and restarting it) or finishing
      {
        const HandlingScope scope(handling_);
        OnTimeout();
      }
      CancelIfAsked();
      break;
  }
}

void ModComm::Cancel() {
  if (transferKind_ == kIdle) return;
  if (handling_) {
    cancelPending_ = true;
    return;
  }
  CancelNow();
}

void ModComm::CancelNow() {
  cancelPending_ = false;
  if (transferKind_ == kIdle) return;
  // From the first block (or test-data block) on, a write has changed the radio.
  const bool partWritten = transferKind_ == kKindWrite && writeBegun_;
  Abort(TransferFailure::Cancelled, UnansweredAddress());
  if (partWritten) env_.ui.Show(kKeyWriteCancelled, Buttons::Ok, Icon::Exclamation);
}

// --- Accepted replies ---

namespace {

// The 16 data bytes of an accepted block reply, or null when its length byte is not 16.
const std::uint8_t* BlockData(std::span<const std::uint8_t> reply, int echoLength) {
  const auto e = static_cast<std::size_t>(echoLength);
  if (reply.size() != e + kReadReplyLength || reply[e + 3] != mem::kBlockLength) return nullptr;
  return reply.data() + e + 4;
}

}  // namespace

// A reply counts only as the answer to the request the phase waits for;
// anything else is left to the reply timer.
void ModComm::OnReplyAccepted(ReplyKind kind, std::span<const std::uint8_t> reply) {
  switch (phase_) {
    case LinkPhase::Idle:
      return;
    case LinkPhase::Handshake:
      if (kind != ReplyKind::Handshake) return;
      StopReplyTimer();
      if (transferKind_ == kKindProbe)
        Finish(true);
      else
        SendIdentRequest();
      return;
    case LinkPhase::Ident:
      if (kind != ReplyKind::Ident) return;
      StopReplyTimer();
      OnIdent(reply);
      return;
    case LinkPhase::Password:
      if (kind == ReplyKind::PasswordBlock) OnPasswordBlock(reply);
      return;
    case LinkPhase::TestData:
    case LinkPhase::Blocks:
      if (transferKind_ == kKindWrite)
        OnBlockWritten(kind);
      else
        OnBlockRead(kind, reply);
      return;
    case LinkPhase::End:
      if (kind != ReplyKind::Acknowledge) return;
      StopReplyTimer();
      Finish(true);
      return;
  }
}

void ModComm::OnIdent(std::span<const std::uint8_t> reply) {
  std::copy_n(reply.begin() + static_cast<std::ptrdiff_t>(echoLength_), identReply_.size(), identReply_.begin());
  // The radio-information read neither stores nor checks the identification
  // (it is only there to be asked for: IdentReply).
  if (transferKind_ == kKindInfoRead) {
    NextBlock();
    return;
  }
  fun_.StoreIdentReply(identReply_, doc_.testMode);
  if (transferKind_ == kKindWrite) {
    if (const int refusal = RadioRefusesWrite(fun_.RemoteKill(), fun_.RemoteStun()); refusal != 0) {
      env_.ui.Show(refusal);
      Abort(TransferFailure::Refused);
      return;
    }
  }
  SendReadRequest(mem::kPasswordBlock, LinkPhase::Password);
}

void ModComm::OnPasswordBlock(std::span<const std::uint8_t> reply) {
  const std::uint8_t* data = BlockData(reply, echoLength_);
  if (!data) return;
  StopReplyTimer();
  if (!PasswordStep(std::span<const std::uint8_t, 16>(data, 16))) return;
  if (!CheckRadioFits()) {
    Abort(TransferFailure::WrongModel);
    return;
  }
  if (!doc_.testMode) {
    NextBlock();
  } else if (transferKind_ == kKindWrite) {
    doc_.workingTest[15] = mem::kTestDataMarker;
    SendWriteFrame(WriteFrame(mem::kTestDataBlock, doc_.workingTest), LinkPhase::TestData, mem::kTestDataBlock);
  } else {
    SendReadRequest(mem::kTestDataBlock, LinkPhase::TestData);
  }
}

// A read or radio-information read: the test-data block, or the data block
// at CurrentAddress, into its place.
void ModComm::OnBlockRead(ReplyKind kind, std::span<const std::uint8_t> reply) {
  const std::uint8_t* data = BlockData(reply, echoLength_);
  if (phase_ == LinkPhase::TestData) {
    if (kind != ReplyKind::TestDataBlock || !data) return;
    StopReplyTimer();
    std::copy_n(data, readTestData_.size(), readTestData_.begin());
    haveReadTestData_ = true;
  } else {
    std::uint8_t* target = fun_.BlockAt(currentAddress_);
    if (kind != ReplyKind::DataBlock || !data || !target) return;
    StopReplyTimer();
    std::copy_n(data, mem::kBlockLength, target);
    UpdateProgress();
  }
  NextBlock();
}

// A write: the block (or test-data block) just sent was taken, or the radio
// asks for it again (its retry counter for time-outs is not touched). A radio
// that keeps asking does not take the block: the transfer fails as after the
// time-outs of a block, naming it.
void ModComm::OnBlockWritten(ReplyKind kind) {
  if (kind == ReplyKind::ResendRequest) {
    StopReplyTimer();
    if (SpendResend(resendRequests_))
      ResendOutstanding();
    else
      Fail(TransferFailure::RefusedBlock);
  } else if (kind == ReplyKind::Acknowledge) {
    StopReplyTimer();
    NextBlock();
  }
}

void ModComm::NextBlock() {
  currentAddress_ += blockLength_;
  if (currentAddress_ >= endAddress_) {
    SendEnd();
    return;
  }
  if (transferKind_ == kKindWrite) {
    const std::uint8_t* data = fun_.BlockAt(currentAddress_);
    if (!data) {
      Abort(TransferFailure::BadData, currentAddress_);
      return;
    }
    UpdateProgress();
    SendWriteFrame(WriteFrame(currentAddress_, std::span<const std::uint8_t, 16>(data, 16)), LinkPhase::Blocks,
                   currentAddress_);
  } else {
    SendReadRequest(currentAddress_, LinkPhase::Blocks);
  }
}

void ModComm::UpdateProgress() {
  // The radio-information read counts from the block before its first one.
  const int base = transferKind_ == kKindInfoRead ? mem::kModelBlock : 0;
  const int percent = ProgressPercent(currentAddress_ - base, endAddress_ - base);
  if (percent <= lastPercent_) return;
  lastPercent_ = percent;
  if (env_.progress.IsVisible()) env_.progress.SetPercent(percent);
}

// --- Password and radio checks ---

bool ModComm::PasswordStep(std::span<const std::uint8_t, 16> data) {
  if (PasswordMatches(data, password_.RadioPassword)) return true;
  env_.timers.Stop(LinkTimer::WaitTimer);
  env_.passwordDialog.ShowModal(password_);
  if (!password_.PasswordAccepted) {
    Abort(TransferFailure::Password);
    return false;
  }
  if (PasswordMatches(data, password_.RadioPassword)) return true;
  env_.ui.ShowText(kPasswordFailureText, Buttons::Ok);
  Abort(TransferFailure::Password);
  return false;
}

bool ModComm::CheckRadioFits() {
  const RadioIdentity radio = IdentityOf(identReply_);
  const DocumentIdentity document{CleanModelName(doc_.modelName), doc_.BandCodeValue()};
  const Ui& ui = env_.ui;
  switch (JudgeRadioFit(document, radio, transferKind_, doc_.testMode, env_.versions)) {
    case RadioFit::Fits:
      return true;
    case RadioFit::OtherModel:
      ui.ShowText(ui.Text(9012) + kLineBreak + "PC is " + DisplayModelName(document.model) + kLineBreak +
                      "Radio is " + DisplayModelName(radio.model),
                  Buttons::Ok, Icon::None, 9012);
      return false;
    case RadioFit::SameBandGroup:
      return ui.Show(9014, Buttons::OkCancel, Icon::Exclamation) == Answer::Ok;
    case RadioFit::OtherBand:
      ui.Show(9030, Buttons::Ok, Icon::Exclamation);
      return false;
    case RadioFit::OtherVersion:
      if (ui.ShowText(VersionMessage(ui.texts, radio.version, VersionKind::Radio), Buttons::YesNo) == Answer::Yes)
        env_.handOver.HandOver(radio.version);
      return false;
  }
  return false;
}

// --- Time-outs and failure prompts ---

void ModComm::OnTimeout() {
  if (transferKind_ == kIdle) return;
  switch (phase_) {
    case LinkPhase::Idle:
      return;
    case LinkPhase::Handshake:
      if (SpendResend(handshakeResends_)) {
        echoExpected_ = !echoExpected_;
        SendHandshake();
      } else if (transferKind_ == kKindProbe) {
        Abort(TransferFailure::NoAnswer);
      } else {
        Fail();
      }
      return;
    case LinkPhase::End:
      // The end request needs no answer.
      Finish(true);
      return;
    default:
      break;
  }
  // A radio-information read has no resends after the handshake.
  if (transferKind_ == kKindInfoRead) {
    Fail();
    return;
  }
  switch (phase_) {
    case LinkPhase::Ident:
      if (SpendResend(identResends_))
        SendHandshake();
      else
        Fail();
      return;
    case LinkPhase::Password:
      if (SpendResend(passwordResends_))
        SendReadRequest(mem::kPasswordBlock, LinkPhase::Password);
      else
        Fail();
      return;
    case LinkPhase::TestData:
      // The test-data block lies outside the per-block counters: it has its own.
      if (SpendResend(testDataRetries_))
        ResendOutstanding();
      else
        Fail();
      return;
    case LinkPhase::Blocks: {
      const int index = outstandingAddress_ / mem::kBlockLength;
      if (outstandingAddress_ < 0 || index >= kBlockCounters) {
        Fail();
        return;
      }
      if (SpendResend(blockRetries_[static_cast<std::size_t>(index)]))
        ResendOutstanding();
      else
        Fail();
      return;
    }
    default:
      return;
  }
}

void ModComm::Fail(TransferFailure why) {
  failureWhy_ = why;
  if (transferKind_ == kKindInfoRead)
    InfoFailurePrompt();
  else
    FailurePrompt();
}

void ModComm::FailurePrompt() {
  identResends_ = kIdentResends;
  passwordResends_ = kPasswordResends;
  receiveEnabled_ = false;
  handshakeResends_ = kHandshakeResends;
  if (env_.ui.Show(9008, Buttons::OkCancel, Icon::Question) == Answer::Ok) {
    SendHandshake();
    currentAddress_ = -blockLength_;
    env_.progress.SetPercent(0);
    lastPercent_ = 0;
    haveReadTestData_ = false;
  } else {
    Abort(failureWhy_, UnansweredAddress());
  }
}

void ModComm::InfoFailurePrompt() {
  receiveEnabled_ = false;
  const bool blockLost = phase_ == LinkPhase::Blocks;
  if (env_.ui.Show(9008, Buttons::RetryCancel) == Answer::Retry) {
    // After the identification the read goes on with the block after
    // CurrentAddress; step back so that the block that was lost is read again.
    if (blockLost) currentAddress_ -= blockLength_;
    SendHandshake();
  } else {
    Abort(failureWhy_, UnansweredAddress());
  }
}

// --- End of a transfer ---

int ModComm::UnansweredAddress() const {
  switch (phase_) {
    case LinkPhase::Password:
    case LinkPhase::TestData:
    case LinkPhase::Blocks: return outstandingAddress_;
    default: return kNoAddress;
  }
}

void ModComm::Finish(bool success, TransferFailure why, int address) {
  const int kind = transferKind_;
  // A probe that nobody answered has nobody to end a conversation with.
  if (!success && kind != kKindProbe) SendEnd();
  receiveEnabled_ = false;
  env_.port.Close();
  env_.progress.Close();
  if (success) {
    if (kind == kKindRead) {
      readWaiting_ = true;
      env_.views.ReadReceived();
    } else if (kind == kKindInfoRead) {
      fun_.UnpackInfo();
      env_.views.ShowResult(kKindInfoRead);
    }
    if (kind == kKindRead || kind == kKindWrite) env_.ui.Show(9008 + kind);
  } else {
    haveReadTestData_ = false;
  }
  StopReplyTimer();
  EndTransfer();
  TransferOutcome outcome = success ? TransferOutcome::Success(kind) : TransferOutcome::Failed(kind, why, address);
  outcome.partlyWritten = !success && kind == kKindWrite && writeBegun_;
  Report(std::move(outcome));
}

bool ModComm::ApplyRead() {
  if (!readWaiting_) return false;
  readWaiting_ = false;
  fun_.UnpackImage();
  if (haveReadTestData_) {
    doc_.workingTest = readTestData_;
    haveReadTestData_ = false;
  }
  doc_.fileName = kUntitledName;
  doc_.untitled = true;
  ClearHistory(doc_);
  env_.views.ShowResult(kKindRead);
  // A band this program has no text for: the code stays in the data, say so.
  if (doc_.unlistedBandCode >= 0)
    env_.ui.ShowText(env_.ui.Text(kKeyUnlistedBand) + " " + std::to_string(doc_.unlistedBandCode), Buttons::Ok,
                     Icon::Exclamation, kKeyUnlistedBand);
  return true;
}

}  // namespace tq
