#include "link/ModComm.h"

#include <algorithm>

#include "link/RetryBudget.h"
#include "model/Bands.h"
#include "model/FixedText.h"

namespace tq {

namespace {

// Text of single-byte characters up to the first 0x00.
std::string TextUpToNul(std::span<const std::uint8_t> bytes) {
  std::string s;
  for (std::uint8_t b : bytes) {
    if (b == 0x00) break;
    s.push_back(static_cast<char>(b));
  }
  return s;
}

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
  outcome_ = TransferOutcome{transferKind_, TransferFailure::Port, kNoAddress, failure};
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

void ModComm::Send(Request request, const Bytes& frame, Outstanding what, int address) {
  SerialPort& port = env_.port;
  echoLength_ = echoExpected_ ? FrameLength(request) : 0;
  replyLength_ = ReplyLengthFor(request, echoExpected_);
  port.SetThreshold(replyLength_);
  port.ClearOutput();
  port.ClearInput();
  env_.timers.Start(LinkTimer::WaitTimer, kWaitTimerMs);
  outstanding_ = what;
  outstandingAddress_ = address;
  if (request == Request::Handshake) receiveEnabled_ = true;
  port.Write(frame);
}

void ModComm::SendHandshake() {
  if (transferKind_ == kKindWrite) {
    writeStep_ = 1;
    readStep_ = 0;
  } else {
    readStep_ = 1;
    writeStep_ = 0;
  }
  Send(Request::Handshake, HandshakeFrame(), Outstanding::Handshake, 0);
}

void ModComm::SendIdentRequest() { Send(Request::Ident, IdentFrame(), Outstanding::Ident, 0); }

void ModComm::SendReadRequest(int address, Outstanding what) {
  Send(Request::Read, ReadFrame(address), what, address);
}

void ModComm::SendWriteFrame(const Bytes& frame, Outstanding what, int address) {
  lastWriteFrame_ = frame;
  Send(Request::Write, frame, what, address);
}

void ModComm::SendEnd() { Send(Request::End, EndFrame(), Outstanding::End, 0); }

bool ModComm::IsWriteBlockOutstanding() const {
  return transferKind_ == kKindWrite && (outstanding_ == Outstanding::Block || outstanding_ == Outstanding::TestData);
}

void ModComm::ResendOutstanding() {
  if (transferKind_ == kKindWrite) {
    SendWriteFrame(Bytes(lastWriteFrame_), outstanding_, outstandingAddress_);
  } else {
    SendReadRequest(outstandingAddress_, outstanding_);
  }
}

// --- Start commands ---

// Opens the port once to prove it opens, closes it again and asks the user to
// confirm the transfer. False (and idle again) when the port does not open or
// the user cancels.
bool ModComm::ProveAndConfirm(int kind, int questionKey) {
  transferKind_ = kind;
  if (!OpenForTransfer(kind)) {
    transferKind_ = kIdle;
    Report(outcome_);
    return false;
  }
  env_.port.Close();
  if (env_.ui.Show(questionKey, Buttons::OkCancel, Icon::Question) != Answer::Ok) {
    if (env_.port.IsOpen()) env_.port.Close();
    transferKind_ = kIdle;
    outcome_ = TransferOutcome{kind, TransferFailure::Cancelled};
    return false;
  }
  return true;
}

void ModComm::StartRead() {
  if (Busy()) return;
  env_.views.StoreChannelTableEdit();
  readStep_ = 0;
  if (!ProveAndConfirm(kKindRead, 9004)) return;
  fun_.ClearMain();
  haveReadTestData_ = false;
  ShowProgress();
  ProgressStartUp();
}

void ModComm::StartWrite() {
  if (Busy()) return;
  env_.views.StorePendingEdits();
  writePending_ = true;
  env_.timers.Start(LinkTimer::WaitSaveDataTimer, kWaitSaveDataTimerMs);
}

void ModComm::OnSaveDataTimer() {
  if (!writePending_) return;
  writePending_ = false;
  if (transferKind_ != kIdle) return;
  writeStep_ = 0;
  if (!ProveAndConfirm(kKindWrite, 9005)) return;
  fun_.ClearMain();
  const int bad = fun_.FirstUnpackableChannel();
  if (bad != 0) {
    // A channel whose receive frequency is no number cannot go to the radio:
    // say which one and send nothing.
    env_.ui.ShowText(std::string("Not IsNumeric") + kLineBreak + "CH-" + std::to_string(bad), Buttons::Ok,
                     Icon::Critical);
    transferKind_ = kIdle;
    Report(TransferOutcome{kKindWrite, TransferFailure::BadData, bad});
    return;
  }
  if (const auto problem = fun_.FirstRangeProblem()) {
    // A value no page offers would reach the radio bent: name it, send nothing.
    env_.ui.ShowText(env_.ui.Text(kKeyValueOutOfRange) + kLineBreak + problem->Describe(), Buttons::Ok,
                     Icon::Critical, kKeyValueOutOfRange);
    transferKind_ = kIdle;
    Report(TransferOutcome{kKindWrite, TransferFailure::BadData, problem->channel > 0 ? problem->channel : kNoAddress});
    return;
  }
  fun_.PackImage();
  ShowProgress();
  ProgressStartUp();
}


void ModComm::ReadRMGDataFromRadio() {
  if (Busy()) return;
  env_.views.CloseRadioInfoWindow();
  transferKind_ = kKindInfoRead;
  if (!OpenForTransfer(kKindInfoRead)) {
    transferKind_ = kIdle;
    Report(outcome_);
    return;
  }
  ShowProgress();
  handshakeTries_ = 0;
  identRetries_ = 3;
  passwordRetries_ = 3;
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

void ModComm::ProgressStartUp() {
  ProgressWindow& progress = env_.progress;
  if (!env_.port.IsOpen()) {
    if (!OpenPort()) {
      progress.Close();
      transferKind_ = kIdle;
      readStep_ = writeStep_ = 0;
      Report(outcome_);
      return;
    }
    env_.port.SetThreshold(1);
  }
  handshakeTries_ = 0;
  identRetries_ = 3;
  passwordRetries_ = 3;
  SendHandshake();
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
  ctx.waitingForPassword =
      (transferKind_ == kKindRead || transferKind_ == kKindWrite) && outstanding_ == Outstanding::Password;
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
    case LinkTimer::WaitSaveDataTimer: OnSaveDataTimer(); break;
    case LinkTimer::ReadOKTimer: OnReadOKTimer(); break;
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
  const bool partWritten = transferKind_ == kKindWrite && (writeStep_ == 4 || writeStep_ == kStepEnd);
  Abort(TransferFailure::Cancelled, UnansweredAddress());
  if (partWritten) env_.ui.Show(kKeyWriteCancelled, Buttons::Ok, Icon::Exclamation);
}

// --- Accepted replies ---

void ModComm::OnReplyAccepted(ReplyKind kind, std::span<const std::uint8_t> reply) {
  switch (transferKind_) {
    case kKindRead: OnReadReply(kind, reply); break;
    case kKindWrite: OnWriteReply(kind, reply); break;
    case kKindInfoRead: OnInfoReply(kind, reply); break;
    default: break;
  }
}

namespace {

// The 16 data bytes of an accepted block reply, or null when its length byte is not 16.
const std::uint8_t* BlockData(std::span<const std::uint8_t> reply, int echoLength) {
  const auto e = static_cast<std::size_t>(echoLength);
  if (reply.size() != e + kReadReplyLength || reply[e + 3] != mem::kBlockLength) return nullptr;
  return reply.data() + e + 4;
}

}  // namespace

void ModComm::OnReadReply(ReplyKind kind, std::span<const std::uint8_t> reply) {
  const auto e = static_cast<std::size_t>(echoLength_);
  if (readStep_ == 1 && kind == ReplyKind::Handshake) {
    env_.timers.Stop(LinkTimer::WaitTimer);
    readStep_ = 2;
    SendIdentRequest();
  } else if (readStep_ == 2 && kind == ReplyKind::Ident) {
    env_.timers.Stop(LinkTimer::WaitTimer);
    std::copy_n(reply.begin() + static_cast<std::ptrdiff_t>(e), 16, identReply_.begin());
    fun_.StoreIdentReply(identReply_, doc_.testMode);
    readStep_ = 3;
    SendReadRequest(mem::kPasswordBlock, Outstanding::Password);
  } else if (readStep_ == 3 && kind == ReplyKind::PasswordBlock) {
    const std::uint8_t* data = BlockData(reply, echoLength_);
    if (!data) return;
    env_.timers.Stop(LinkTimer::WaitTimer);
    if (!PasswordStep(std::span<const std::uint8_t, 16>(data, 16))) return;
    if (!CheckRadioFits()) {
      Abort(TransferFailure::WrongModel);
      return;
    }
    readStep_ = 5;
    if (doc_.testMode)
      SendReadRequest(mem::kTestDataBlock, Outstanding::TestData);
    else
      NextBlock();
  } else if (readStep_ == 5 && kind == ReplyKind::TestDataBlock && outstanding_ == Outstanding::TestData) {
    const std::uint8_t* data = BlockData(reply, echoLength_);
    if (!data) return;
    env_.timers.Stop(LinkTimer::WaitTimer);
    std::copy_n(data, 16, readTestData_.begin());
    haveReadTestData_ = true;
    NextBlock();
  } else if (readStep_ == 5 && kind == ReplyKind::DataBlock && outstanding_ == Outstanding::Block) {
    const std::uint8_t* data = BlockData(reply, echoLength_);
    std::uint8_t* target = fun_.BlockAt(currentAddress_);
    if (!data || !target) return;
    env_.timers.Stop(LinkTimer::WaitTimer);
    std::copy_n(data, 16, target);
    UpdateProgress();
    NextBlock();
  } else if (readStep_ == kStepEnd && kind == ReplyKind::Acknowledge) {
    env_.timers.Stop(LinkTimer::WaitTimer);
    Finish(true);
  }
}

void ModComm::OnWriteReply(ReplyKind kind, std::span<const std::uint8_t> reply) {
  const auto e = static_cast<std::size_t>(echoLength_);
  if (kind == ReplyKind::ResendRequest) {
    // The radio asks for the block just sent; its retry counter is not touched.
    if (!IsWriteBlockOutstanding()) return;
    env_.timers.Stop(LinkTimer::WaitTimer);
    ResendOutstanding();
  } else if (writeStep_ == 1 && kind == ReplyKind::Handshake) {
    env_.timers.Stop(LinkTimer::WaitTimer);
    writeStep_ = 2;
    SendIdentRequest();
  } else if (writeStep_ == 2 && kind == ReplyKind::Ident) {
    env_.timers.Stop(LinkTimer::WaitTimer);
    std::copy_n(reply.begin() + static_cast<std::ptrdiff_t>(e), 16, identReply_.begin());
    fun_.StoreIdentReply(identReply_, doc_.testMode);
    if (fun_.RemoteKill()) {
      env_.ui.Show(9031);
      Abort(TransferFailure::Refused);
    } else if (fun_.RemoteStun()) {
      env_.ui.Show(9032);
      Abort(TransferFailure::Refused);
    } else {
      writeStep_ = 3;
      SendReadRequest(mem::kPasswordBlock, Outstanding::Password);
    }
  } else if (writeStep_ == 3 && kind == ReplyKind::PasswordBlock) {
    const std::uint8_t* data = BlockData(reply, echoLength_);
    if (!data) return;
    env_.timers.Stop(LinkTimer::WaitTimer);
    if (!PasswordStep(std::span<const std::uint8_t, 16>(data, 16))) return;
    if (!CheckRadioFits()) {
      Abort(TransferFailure::WrongModel);
      return;
    }
    writeStep_ = 4;
    if (doc_.testMode) {
      doc_.workingTest[15] = mem::kTestDataMarker;
      SendWriteFrame(WriteFrame(mem::kTestDataBlock, doc_.workingTest), Outstanding::TestData, mem::kTestDataBlock);
    } else {
      NextBlock();
    }
  } else if (writeStep_ == 4 && kind == ReplyKind::Acknowledge && IsWriteBlockOutstanding()) {
    env_.timers.Stop(LinkTimer::WaitTimer);
    NextBlock();
  } else if (writeStep_ == kStepEnd && kind == ReplyKind::Acknowledge) {
    env_.timers.Stop(LinkTimer::WaitTimer);
    Finish(true);
  }
}

void ModComm::OnInfoReply(ReplyKind kind, std::span<const std::uint8_t> reply) {
  if (readStep_ == 1 && kind == ReplyKind::Handshake) {
    env_.timers.Stop(LinkTimer::WaitTimer);
    readStep_ = 3;
    SendIdentRequest();
  } else if (readStep_ == 3 && kind == ReplyKind::Ident) {
    env_.timers.Stop(LinkTimer::WaitTimer);
    readStep_ = 5;
    NextBlock();
  } else if (readStep_ == 5 && kind == ReplyKind::DataBlock && outstanding_ == Outstanding::Block) {
    const std::uint8_t* data = BlockData(reply, echoLength_);
    std::uint8_t* target = fun_.BlockAt(currentAddress_);
    if (!data || !target) return;
    env_.timers.Stop(LinkTimer::WaitTimer);
    std::copy_n(data, 16, target);
    UpdateProgress();
    NextBlock();
  } else if (readStep_ == kStepEnd && kind == ReplyKind::Acknowledge) {
    env_.timers.Stop(LinkTimer::WaitTimer);
    Finish(true);
  }
}

void ModComm::NextBlock() {
  currentAddress_ += blockLength_;
  if (currentAddress_ >= endAddress_) {
    if (transferKind_ == kKindWrite)
      writeStep_ = kStepEnd;
    else
      readStep_ = kStepEnd;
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
    SendWriteFrame(WriteFrame(currentAddress_, std::span<const std::uint8_t, 16>(data, 16)), Outstanding::Block,
                   currentAddress_);
  } else {
    SendReadRequest(currentAddress_, Outstanding::Block);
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
  const std::string docModel = CleanModelName(doc_.modelName);
  const int docBand = doc_.BandCodeValue();
  const std::span<const std::uint8_t> ident(identReply_);
  const std::string radioModel = TextUpToNul(ident.subspan(1, 7));
  const int radioBand = identReply_[8];
  const std::string radioVersion = TextUpToNul(ident.subspan(9, 4));
  const bool testMode = doc_.testMode;

  const bool modelOk = ModelCompatible(docModel, radioModel, transferKind_, testMode);
  const bool bandOk = BandCompatible(docBand, radioBand, transferKind_);
  const bool versionOk = env_.versions.Supports(kOwnVersion, radioVersion);
  if (modelOk && bandOk && versionOk) return true;

  const Ui& ui = env_.ui;
  if (!ModelCompatible(docModel, radioModel, kTransferWrite, testMode)) {
    ui.ShowText(ui.Text(9012) + kLineBreak + "PC is " + DisplayModelName(docModel) + kLineBreak + "Radio is " +
                    DisplayModelName(radioModel),
                Buttons::Ok, Icon::None, 9012);
    return false;
  }
  if (versionOk) {
    const int docGroup = (docBand & 0xFF) / 8;
    const int radioGroup = (radioBand & 0xFF) / 8;
    if (docGroup == radioGroup && docGroup <= 3)
      return ui.Show(9014, Buttons::OkCancel, Icon::Exclamation) == Answer::Ok;
    ui.Show(9030, Buttons::Ok, Icon::Exclamation);
    return false;
  }
  if (ui.ShowText(VersionMessage(ui.texts, radioVersion, VersionKind::Radio), Buttons::YesNo) == Answer::Yes)
    env_.handOver.HandOver(radioVersion);
  return false;
}

// --- Time-outs and failure prompts ---

void ModComm::OnTimeout() {
  if (transferKind_ == kIdle) return;
  switch (outstanding_) {
    case Outstanding::None:
      return;
    case Outstanding::Handshake:
      if (handshakeTries_ < kHandshakeResends) {
        ++handshakeTries_;
        echoExpected_ = !echoExpected_;
        SendHandshake();
      } else {
        Fail();
      }
      return;
    case Outstanding::End:
      Finish(true);
      return;
    default:
      break;
  }
  if (transferKind_ == kKindInfoRead) {
    InfoFailurePrompt();
    return;
  }
  switch (outstanding_) {
    case Outstanding::Ident: {
      const int was = identRetries_--;
      if (was >= 2)
        SendHandshake();
      else
        Fail();
      return;
    }
    case Outstanding::Password: {
      const int was = passwordRetries_--;
      if (was >= 2)
        SendReadRequest(mem::kPasswordBlock, Outstanding::Password);
      else
        Fail();
      return;
    }
    case Outstanding::TestData:
      // The test-data block lies outside the per-block counters: it has its own.
      if (SpendResend(testDataRetries_))
        ResendOutstanding();
      else
        Fail();
      return;
    case Outstanding::Block: {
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

void ModComm::Fail() {
  if (transferKind_ == kKindInfoRead)
    InfoFailurePrompt();
  else
    FailurePrompt();
}

void ModComm::FailurePrompt() {
  identRetries_ = 3;
  passwordRetries_ = 3;
  receiveEnabled_ = false;
  handshakeTries_ = 0;
  if (env_.ui.Show(9008, Buttons::OkCancel, Icon::Question) == Answer::Ok) {
    SendHandshake();
    currentAddress_ = -blockLength_;
    env_.progress.SetPercent(0);
    lastPercent_ = 0;
    haveReadTestData_ = false;
  } else {
    Abort(TransferFailure::NoAnswer, UnansweredAddress());
  }
}

void ModComm::InfoFailurePrompt() {
  receiveEnabled_ = false;
  const bool blockLost = outstanding_ == Outstanding::Block;
  if (env_.ui.Show(9008, Buttons::RetryCancel) == Answer::Retry) {
    // After the identification the read goes on with the block after
    // CurrentAddress; step back so that the block that was lost is read again.
    if (blockLost) currentAddress_ -= blockLength_;
    SendHandshake();
  } else {
    Abort(TransferFailure::NoAnswer, UnansweredAddress());
  }
}

// --- End of a transfer ---

int ModComm::UnansweredAddress() const {
  switch (outstanding_) {
    case Outstanding::Password:
    case Outstanding::TestData:
    case Outstanding::Block: return outstandingAddress_;
    default: return kNoAddress;
  }
}

void ModComm::Finish(bool success, TransferFailure why, int address) {
  const int kind = transferKind_;
  if (!success) SendEnd();
  receiveEnabled_ = false;
  env_.port.Close();
  env_.progress.Close();
  if (success) {
    if (kind == kKindRead) {
      env_.views.CloseAllChildWindows();
      readOkPending_ = true;
      env_.timers.Start(LinkTimer::ReadOKTimer, kReadOKTimerMs);
    } else if (kind == kKindInfoRead) {
      fun_.UnpackInfo();
      env_.views.ShowRadioInfoWindow();
    }
    if (kind == kKindRead || kind == kKindWrite) env_.ui.Show(9008 + kind);
  } else {
    haveReadTestData_ = false;
  }
  env_.timers.Stop(LinkTimer::WaitTimer);
  transferKind_ = kIdle;
  readStep_ = 0;
  writeStep_ = 0;
  outstanding_ = Outstanding::None;
  Report(success ? TransferOutcome{kind} : TransferOutcome{kind, why, address});
}

void ModComm::OnReadOKTimer() {
  if (!readOkPending_) return;
  readOkPending_ = false;
  fun_.UnpackImage();
  if (haveReadTestData_) {
    doc_.workingTest = readTestData_;
    haveReadTestData_ = false;
  }
  doc_.fileName = kUntitledName;
  doc_.untitled = true;
  ClearHistory(doc_);
  env_.views.AfterRead();
  // A band this program has no text for: the code stays in the data, say so.
  if (doc_.unlistedBandCode >= 0)
    env_.ui.ShowText(env_.ui.Text(kKeyUnlistedBand) + " " + std::to_string(doc_.unlistedBandCode), Buttons::Ok,
                     Icon::Exclamation, kKeyUnlistedBand);
}

}  // namespace tq
