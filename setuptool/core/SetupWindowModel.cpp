/*
 * Holds the setup tool's main window as data. Start loads the language, port list and remembered
 * protection answer, and the setters and buttons change the screen boxes, checks and list indices.
 * GetDataByShow copies the screen into values_, and ShowByData does the reverse. As SetupCommHost
 * it receives SetupComm's callbacks: BlockArrived records the radio's password, question and
 * answer, PrepareWrite and ProtectionStep decide what protection goes into buffer_ before a write,
 * and the others report through SetupViews. Most protection decisions turn on whether the radio's
 * answer is proved.
 */
#include "setuptool/core/SetupWindowModel.h"

#include <algorithm>
#include <cstdio>

#include "link/MemoryMap.h"
#include "model/Bands.h"
#include "platform/core/IniFile.h"

namespace tq::setup {
namespace {

// The list shows the models in this order. kKnownModels must equal its length, and index
// kKnownModels stands for an unlisted code shown as it is.
const char* const kModelCodes[] = {kModelMV734G, kModelMV734};
constexpr int kKnownModels = 2;

// Trims spaces at both ends, then accepts 1 to 9 digits only. Nine digits cap the value at
// 999,999,999, which fits in an int. " 12 " gives 12, while "1 2" fails on the inner space. count
// is left untouched on failure.
bool ParseCount(const std::string& text, int& count) {
  std::string t = text;
  while (!t.empty() && t.front() == ' ') t.erase(t.begin());
  while (!t.empty() && t.back() == ' ') t.pop_back();
  if (t.empty() || t.size() > 9) return false;
  int value = 0;
  for (const char c : t) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  count = value;
  return true;
}

}  // namespace

Txt BoxLabel(Box box) {
  // Indexed by the Box value, so the order must follow the enum.
  static const Txt labels[] = {Txt::AreaCode, Txt::SerialNumber, Txt::ProducedDate, Txt::MaintainedDate,
                               Txt::MaintainedDescription, Txt::Version, Txt::ManufactureCode, Txt::UserCode,
                               Txt::DealerCode, Txt::StockDate, Txt::SellDate, Txt::Seller, Txt::ProgramPassword};
  return labels[static_cast<int>(box)];
}

int BoxMaxBytes(Box box) {
  // The Version box is fixed at 16 bytes, and the other sizes come from the radio's memory map.
  static const int sizes[] = {mem::kAreaCodeSize, mem::kSerialNumberSize, mem::kProducedDateSize,
                              mem::kMaintainedDateSize, mem::kMaintainedDescriptionSize, 16,
                              mem::kManufactureCodeSize, mem::kUserCodeSize, mem::kDealerCodeSize,
                              mem::kStockDateSize, mem::kSellDateSize, mem::kSellerSize,
                              mem::kProgramPasswordSize};
  return sizes[static_cast<int>(box)];
}

Txt CheckLabel(Check check) {
  static const Txt labels[] = {Txt::CheckDtmf, Txt::CheckScrambler, Txt::CheckStun, Txt::CheckKill,
                               Txt::CheckFactory};
  return labels[static_cast<int>(check)];
}

SetupWindowModel::SetupWindowModel(const SystemFacilities& system, const PortList& ports, SetupLinkPorts link,
                                   SetupViews& views)
    : system_(system), ports_(ports), views_(views), comm_(buffer_, link, *this) {}

void SetupWindowModel::Start(const SetupStartup& startup) {
  configPath_ = startup.configPath;
  portOverride_ = startup.portOverride;
  values_ = DefaultValues(startup.today);
  // An explicit startup language counts only when it is 1 or 2. Any other value defers to the
  // programming software's setting.
  const int language = startup.language == kEnglish || startup.language == kChinese
                           ? startup.language
                           : LanguageFromMainSettings(startup.mainSetupPath, system_.SystemLocaleIsChinese());
  texts_ = SetupTexts(startup.programFolder, language);
  OsVersion os;
  // When the OS version is unknown, the user is warned and the list holds only the system's ports.
  if (!system_.QueryOsVersion(os)) {
    views_.Message(Txt::UnknownOs, BoxIcon::Exclamation);
    allPorts_ = false;
  } else {
    allPorts_ = os.platformId == 2 && os.major == 6 && os.minor == 0;
  }

  // Must follow the allPorts_ decision, because ListPorts reads it.
  portItems_ = ListPorts();
  portIndex_ = -1;
  const int comPort = ini::ReadInt(configPath_, kConfigSection, kComPortKey, 1);
  const std::string device = ini::Read(configPath_, kConfigSection, kComDeviceKey);
  const auto find = [&](const auto& pred) {
    const auto it = std::find_if(portItems_.begin(), portItems_.end(), pred);
    return it == portItems_.end() ? -1 : static_cast<int>(it - portItems_.begin());
  };
  // The override device takes precedence, then a stored device path among unnumbered entries, then
  // the stored COM number if it is listed, and otherwise the first entry.
  if (!portOverride_.empty()) {
    portIndex_ = find([&](const PortItem& p) { return p.device == portOverride_; });
  } else if (!device.empty()) {
    portIndex_ = find([&](const PortItem& p) { return p.number == 0 && p.device == device; });
  }
  if (portIndex_ < 0 && portOverride_.empty()) {
    if (InComPorts(comPort)) {
      portIndex_ = find([&](const PortItem& p) { return p.number == comPort; });
    } else if (!portItems_.empty()) {
      // SelectPort also writes this first entry into the configuration file.
      SelectPort(0);
    }
  }
  UsePort();

  remembered_.Load(configPath_);
  radioQuestion_ = remembered_.Question();
  // The radio's answer starts out as the remembered one; only the password
  // display looks at it before a read, and an empty answer shows the same.
  radioAnswer_.clear();
  ShowByData();
}

// --- ports ---

std::vector<PortItem> SetupWindowModel::ListPorts() const {
  std::vector<PortItem> items;
  // The override comes first, then either COM1 to COM256 or the system's numbered ports sorted
  // without duplicates, then unnumbered devices other than the override. Listed numbers {5, 3, 5}
  // give COM3 and COM5.
  if (!portOverride_.empty()) items.push_back(PortItem{portOverride_, 0, portOverride_});
  const auto listed = ports_.ListSystemPorts();
  if (allPorts_) {
    for (int n = 1; n <= 256; ++n) items.push_back(PortItem{"COM" + std::to_string(n), n, {}});
  } else {
    std::vector<int> numbers;
    for (const auto& p : listed)
      if (p.portNumber > 0) numbers.push_back(p.portNumber);
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    for (const int n : numbers) items.push_back(PortItem{"COM" + std::to_string(n), n, {}});
  }
  for (const auto& p : listed)
    if (p.portNumber == 0 && p.device != portOverride_) items.push_back(PortItem{p.device, 0, p.device});
  return items;
}

bool SetupWindowModel::InComPorts(int port) const {
  return std::any_of(portItems_.begin(), portItems_.end(), [&](const PortItem& p) { return p.number == port; });
}

void SetupWindowModel::SelectPort(int index) {
  // An out-of-range index is ignored and nothing is stored.
  if (index < 0 || index >= static_cast<int>(portItems_.size())) return;
  portIndex_ = index;
  const PortItem& p = portItems_[static_cast<std::size_t>(index)];
  // A numbered port clears the device key so Start's device lookup cannot override it. A device
  // entry stores only its path and leaves comPort as it was.
  if (p.number > 0) {
    ini::Write(configPath_, kConfigSection, kComPortKey, std::to_string(p.number));
    ini::Write(configPath_, kConfigSection, kComDeviceKey, "");
  } else {
    ini::Write(configPath_, kConfigSection, kComDeviceKey, p.device);
  }
  UsePort();
}

void SetupWindowModel::UsePort() {
  // With no choice, the stored number (default 1) is used together with the override device.
  if (portIndex_ < 0) {
    comm_.SetPort(ini::ReadInt(configPath_, kConfigSection, kComPortKey, 1), portOverride_);
    return;
  }
  const PortItem& p = portItems_[static_cast<std::size_t>(portIndex_)];
  comm_.SetPort(p.number > 0 ? p.number : 0, p.number > 0 ? std::string() : p.device);
}

void SetupWindowModel::ReShowComPortTimer() {
  // The choice is matched by caption, number and device together. The view is refreshed only when
  // the list or the index changed, so the timer does not repaint every second.
  const std::optional<PortItem> chosen =
      portIndex_ >= 0 ? std::optional<PortItem>(portItems_[static_cast<std::size_t>(portIndex_)]) : std::nullopt;
  std::vector<PortItem> items = ListPorts();
  int index = -1;
  if (chosen) {
    const auto it = std::find(items.begin(), items.end(), *chosen);
    if (it == items.end()) {
      items.push_back(*chosen);  // gone from the system: it stays chosen
      index = static_cast<int>(items.size()) - 1;
    } else {
      index = static_cast<int>(it - items.begin());
    }
  }
  if (items == portItems_ && index == portIndex_) return;
  portItems_ = std::move(items);
  portIndex_ = index;
  views_.Refresh();
}

// --- the screen ---

void SetupWindowModel::SetBoxText(Box box, const std::string& text) {
  std::string t = text;
  // "12-34" becomes "1234" before KeepWithin trims the text to the field's bytes.
  if (box == Box::SerialNumber) std::erase_if(t, [](char c) { return c < '0' || c > '9'; });
  screen_[static_cast<std::size_t>(box)] = KeepWithin(t, "", BoxMaxBytes(box));
}

std::vector<std::string> SetupWindowModel::ModelItems() const {
  std::vector<std::string> items;
  for (const char* code : kModelCodes) items.push_back(DisplayModelName(code));
  // The extra entry appears only after ShowByData has met an unlisted model code.
  if (modelIndex_ >= kKnownModels) items.push_back(unknownModel_);
  return items;
}

void SetupWindowModel::SelectModel(int index) {
  if (index >= 0 && index < static_cast<int>(ModelItems().size())) modelIndex_ = index;
}

std::vector<std::string> SetupWindowModel::BandItems() const {
  int count = 0;
  const char* const* texts = BandTexts(count);
  return std::vector<std::string>(texts, texts + count);
}

void SetupWindowModel::SelectBand(int index) {
  if (index >= 0 && index < static_cast<int>(BandItems().size())) bandIndex_ = index;
}

void SetupWindowModel::ShowByData() {
  const SetupValues& v = values_;
  // When no known code matches, the extra index keeps the radio's code. A band that is not found
  // gives -1, and GetDataByShow then leaves bandCode alone.
  modelIndex_ = -1;
  for (int i = 0; i < kKnownModels; ++i)
    if (v.modelCode == kModelCodes[i]) modelIndex_ = i;
  if (modelIndex_ < 0) {
    modelIndex_ = kKnownModels;
    unknownModel_ = v.modelCode;
  }
  const auto bands = BandItems();
  const auto band = std::find(bands.begin(), bands.end(), BandText(v.bandCode));
  bandIndex_ = band == bands.end() ? -1 : static_cast<int>(band - bands.begin());
  checks_ = {v.dtmf, v.scrambler, v.stun, v.kill, v.factory};
  // The pointer order must match Box, because screen_ is indexed by it.
  const std::string* texts[] = {&v.AreaCode, &v.SerialNumber, &v.ProducedDate, &v.MaintainedDate,
                                &v.MaintainedDescription, &v.version, &v.ManufactureCode, &v.UserCode,
                                &v.DealerCode, &v.StockDate, &v.SellDate, &v.Seller, &v.programPassword};
  for (int i = 0; i < kBoxCount; ++i) screen_[static_cast<std::size_t>(i)] = *texts[i];
  UpdatePasswordDisplay();
  views_.Refresh();
}

void SetupWindowModel::GetDataByShow() {
  SetupValues& v = values_;
  // A model index of -1 leaves modelCode unchanged.
  if (modelIndex_ >= 0 && modelIndex_ < kKnownModels) v.modelCode = kModelCodes[modelIndex_];
  else if (modelIndex_ == kKnownModels) v.modelCode = unknownModel_;
  if (bandIndex_ >= 0) v.bandCode = BandCode(BandItems()[static_cast<std::size_t>(bandIndex_)]);
  v.dtmf = checks_[0];
  v.scrambler = checks_[1];
  v.stun = checks_[2];
  v.kill = checks_[3];
  v.factory = checks_[4];
  std::string* texts[] = {&v.AreaCode, &v.SerialNumber, &v.ProducedDate, &v.MaintainedDate,
                          &v.MaintainedDescription, &v.version, &v.ManufactureCode, &v.UserCode,
                          &v.DealerCode, &v.StockDate, &v.SellDate, &v.Seller, &v.programPassword};
  for (int i = 0; i < kBoxCount; ++i) *texts[i] = CleanText(screen_[static_cast<std::size_t>(i)]);
  // The password counts as changed against what the radio last reported, not against the previous
  // screen.
  passwordChanged_ = v.programPassword != radioPassword_;
}

void SetupWindowModel::UpdatePasswordDisplay() {
  // The password is masked only when the radio has an answer and the remembered one is not it.
  passwordMasked_ = !(radioAnswer_.empty() || remembered_.Matches(radioAnswer_));
}

// --- protection ---

void SetupWindowModel::Remember() {
  // Nothing is saved while the remembered answer is empty.
  if (!remembered_.AnswerEmpty()) remembered_.Save(configPath_);
}

bool SetupWindowModel::GivenAnswerMatches() const {
  // An empty radio answer is never matched by the given answer.
  return givenAnswer_ && radioHasAnswer_ && CleanText(*givenAnswer_) == radioAnswer_;
}

bool SetupWindowModel::AnswerProved() const {
  return !radioHasAnswer_ || remembered_.Matches(radioAnswer_) || GivenAnswerMatches();
}

void SetupWindowModel::SetGivenAnswer(std::optional<std::string> answer) { givenAnswer_ = std::move(answer); }

bool SetupWindowModel::AcceptAnswer(const std::string& answer) {
  const std::string clean = CleanText(answer);
  // A radio without an answer accepts any text. On success the answer is stored with the radio's
  // question and saved, and the refusal flag is cleared.
  if (!radioAnswer_.empty() && clean != radioAnswer_) {
    answerRefused_ = true;
    return false;
  }
  remembered_.SetQuestion(radioQuestion_);
  remembered_.SetAnswer(clean);
  Remember();
  answerRefused_ = false;
  return true;
}

bool SetupWindowModel::NewProtectPassword() {
  // The true argument makes the dialog set a new pair in remembered_, which is saved only on
  // confirmation.
  ProtectDialogModel dialog(remembered_, true, radioQuestion_);
  views_.ProtectDialog(dialog);
  if (dialog.Confirmed()) Remember();
  return dialog.Confirmed();
}

// A refusal shows the error, sets answerRefused_ and leaves the next dialog empty.
bool SetupWindowModel::SetProtectPassword() {
  ProtectDialogModel dialog(remembered_, false, radioQuestion_, !answerRefused_);
  views_.ProtectDialog(dialog);
  bool accepted = false;
  // An answer typed decides; without one (Cancel, or OK on an empty box) the
  // answer remembered or given beforehand does.
  if (dialog.Confirmed() && !CleanText(dialog.AnswerBox()).empty()) {
    accepted = AcceptAnswer(dialog.AnswerBox());
  } else if (GivenAnswerMatches()) {
    accepted = AcceptAnswer(*givenAnswer_);
  } else if (AnswerProved()) {
    Remember();
    accepted = true;
  }
  if (accepted) return true;
  answerRefused_ = true;
  views_.Message(Txt::ProtectAnswerError, BoxIcon::Exclamation);
  return false;
}

void SetupWindowModel::Protect() {
  ProtectDialogModel dialog(remembered_, false, radioQuestion_, !answerRefused_);
  views_.ProtectDialog(dialog);
  if (!dialog.Confirmed()) return;
  // Cancel changes nothing. A correct answer shows the password in clear.
  if (AcceptAnswer(dialog.AnswerBox())) passwordMasked_ = false;
  else views_.Message(Txt::ProtectAnswerError, BoxIcon::Exclamation);
  views_.Refresh();
}

// --- buttons ---

void SetupWindowModel::Read() {
  // Disabled during a batch. The port is applied again on each press.
  if (mulWriteActive_) return;
  UsePort();
  comm_.StartRead();
}

void SetupWindowModel::Write() {
  if (mulWriteActive_) return;
  // A write needs a radio read in this run. The flags from the last write are reset before
  // starting.
  if (!comm_.RadioRead()) {
    views_.Message(Txt::ReadFirst, BoxIcon::Exclamation);
    return;
  }
  passwordChangeDropped_ = false;
  protectionKept_ = false;
  UsePort();
  comm_.StartWrite();
}

void SetupWindowModel::SetRadioCountText(const std::string& text) {
  std::string t = text;
  std::erase_if(t, [](char c) { return c < '0' || c > '9'; });
  // Keeps at most six digits: "1a23" gives "123".
  radioCountText_ = t.substr(0, 6);
}

// Toggles the batch state and returns true only when it stopped a running batch.
bool SetupWindowModel::ShowStartMulWrite() {
  if (!mulWriteActive_) {
    mulWriteActive_ = true;
    views_.Refresh();
    return false;
  }
  mulWriteActive_ = false;
  radioNoText_.clear();
  statusText_.clear();
  comm_.StopBatch();
  views_.Refresh();
  return true;
}

void SetupWindowModel::MulWrite() {
  // A second press stops the batch. An invalid count, including "0", toggles back before the error
  // is shown.
  if (ShowStartMulWrite()) return;
  int count = 0;
  if (!ParseCount(radioCountText_, count) || count < 1) {
    ShowStartMulWrite();
    views_.Message(Txt::RadioCountNotNumber, BoxIcon::Exclamation);
    return;
  }
  // A password for every radio needs its question and answer, asked once
  // here as a single write asks them; Cancel leaves each radio its own.
  GetDataByShow();
  // The snapshot is taken before NewProtectPassword can replace remembered_, so radios protected
  // by the earlier answer still count as proved.
  batchProof_ = remembered_;
  batchKept_.clear();
  batchProtection_.reset();
  // A pair for all radios is set only when the password box is non-empty and the dialog was
  // confirmed.
  if (!values_.programPassword.empty() && NewProtectPassword())
    batchProtection_.emplace(remembered_.Question(), remembered_.ClearAnswer().value_or(std::string()));
  UsePort();
  comm_.StartBatch(count);
  views_.Refresh();
}

// --- the conversation's steps ---

void SetupWindowModel::BlockArrived(int address) {
  // Each protection field is cleaned as it arrives, and its emptiness sets the matching has-flag.
  if (address == mem::kPasswordBlock) {
    radioPassword_ = CleanText(buffer_.Text(mem::kProgramPassword, mem::kProgramPasswordSize));
    radioHasPassword_ = !radioPassword_.empty();
  } else if (address == mem::kProtectQuestion) {
    radioQuestion_ = CleanText(buffer_.Text(mem::kProtectQuestion, mem::kProtectQuestionSize));
  } else if (address == mem::kProtectAnswer) {
    radioAnswer_ = CleanText(buffer_.Text(mem::kProtectAnswer, mem::kProtectAnswerSize));
    radioHasAnswer_ = !radioAnswer_.empty();
  }
}

void SetupWindowModel::ReadDone() {
  // A newly read radio starts with no refusal, so the dialog prefills again.
  answerRefused_ = false;
  UnpackValues(buffer_, values_);
  ShowByData();
  views_.Message(Txt::ReadComplete, BoxIcon::Information);
}

void SetupWindowModel::PrepareWrite(bool batch) {
  GetDataByShow();
  PackWriteFields(values_, buffer_);
  if (!batch) return;
  // A radio protected by an answer nobody gave keeps its password, question
  // and answer; the end of the batch names it when the window's values would
  // have changed them.
  if (radioHasAnswer_ && !batchProof_.Matches(radioAnswer_) && !remembered_.Matches(radioAnswer_) &&
      !GivenAnswerMatches()) {
    const bool change = values_.programPassword != radioPassword_ ||
                        (batchProtection_ && (batchProtection_->first != radioQuestion_ ||
                                              batchProtection_->second != radioAnswer_));
    if (change) batchKept_.push_back(comm_.RadioNumber());
    PackProtection(radioPassword_, radioQuestion_, radioAnswer_, buffer_);
    return;
  }
  // A proved radio receives the batch pair, and radioQuestion_ and radioAnswer_ follow it.
  if (batchProtection_) {
    radioQuestion_ = batchProtection_->first;
    radioAnswer_ = batchProtection_->second;
    PackProtection(values_.programPassword, radioQuestion_, radioAnswer_, buffer_);
  }
}

// What a write asks before the protection blocks are packed. The radio's
// own answer comes first: without it a new password is dropped and no new
// question and answer is asked, so that the radio's password, question and
// answer are written back as they were.
void SetupWindowModel::ProtectionStep() {
  // For example, a radio has password "1234" and an answer, the user types "5678", and the dialog
  // answer is wrong: "1234" is written back and protectionKept_ is set. A new pair is asked only
  // for a radio without a password, and only when the answer is proved.
  protectionKept_ = false;
  bool proved = AnswerProved();
  bool askNew = false;
  if (passwordChanged_) {
    if (radioHasAnswer_ && (radioHasPassword_ || !proved)) {
      proved = SetProtectPassword();
      if (!proved) {
        values_.programPassword = radioPassword_;  // the change is dropped
        passwordChangeDropped_ = true;
        protectionKept_ = true;
      }
    }
    askNew = !radioHasPassword_ && proved;
  } else if (!values_.programPassword.empty()) {
    askNew = proved;
    protectionKept_ = !proved;
  }
  if (askNew && NewProtectPassword()) {
    radioQuestion_ = remembered_.Question();
    // No remembered answer gives an empty answer.
    radioAnswer_ = remembered_.ClearAnswer().value_or(std::string());
  }
  PackProtection(values_.programPassword, radioQuestion_, radioAnswer_, buffer_);
}

void SetupWindowModel::RadioWritten(bool batch) {
  if (!batch)
    views_.Message(Txt::WriteComplete, BoxIcon::Information, protectionKept_ ? T(Txt::ProtectionKept) : std::string());
  // The serial number advances after every written radio, single or batch.
  values_.SerialNumber = AdvanceSerialNumber(values_.SerialNumber);
  ShowByData();
}

void SetupWindowModel::BatchRadioNumber(int number) {
  radioNoText_ = std::to_string(number);
  views_.Refresh();
}

void SetupWindowModel::BatchStatusChanged(BatchStatus status) {
  switch (status) {
    case BatchStatus::Writing: statusText_ = T(Txt::StatusWriting); break;
    case BatchStatus::WaitingNext: statusText_ = T(Txt::StatusWaitingNext); break;
    case BatchStatus::Cleared: statusText_.clear(); break;
  }
  views_.Refresh();
}

void SetupWindowModel::BatchDone() {
  // The batch may already have been stopped by the user. Kept radios {3, 7} produce "3, 7".
  if (mulWriteActive_) ShowStartMulWrite();
  std::string kept;
  for (const int n : batchKept_) kept += (kept.empty() ? "" : ", ") + std::to_string(n);
  views_.Message(Txt::MulWriteComplete, BoxIcon::Information,
                 kept.empty() ? std::string() : WithArgument(T(Txt::BatchProtectionKept), kept));
}

void SetupWindowModel::TransferFailed(const SetupOutcome& outcome) {
  const std::string text = OutcomeText(outcome);
  // An empty text shows no box. NoNextRadio also ends an active batch.
  if (!text.empty()) views_.Failure(outcome, text);
  if (outcome.failure == SetupFailure::NoNextRadio && mulWriteActive_) ShowStartMulWrite();
  views_.Refresh();
}

// --- the words of an outcome ---

std::string SetupWindowModel::BlockName(int address) const {
  std::string name;
  switch (address) {
    case 0x0B00: name = T(Txt::CheckStun) + "/" + T(Txt::CheckKill); break;
    case 0x0B10: name = T(Txt::AreaCode); break;
    case 0x0B20: name = T(Txt::ManufactureCode); break;
    case 0x0B30: name = T(Txt::ProgramPassword); break;
    case 0x0B40: name = T(Txt::SerialNumber); break;
    case 0x0B50: name = T(Txt::ProducedDate); break;
    case 0x0B60: name = T(Txt::MaintainedDate); break;
    case 0x0C00: name = T(Txt::ProtectionQuestionField); break;
    case 0x0C10: name = T(Txt::ProtectionAnswerField); break;
    case 0x0CC0: name = T(Txt::DealerCode); break;
    case 0x0CD0: name = T(Txt::StockDate); break;
    case 0x0CE0: name = T(Txt::SellDate); break;
    case 0x0CF0: name = T(Txt::Seller); break;
    default: break;
  }
  char hex[8];
  // Masking to 16 bits keeps four hex digits, which fit the 8-byte buffer with its terminator.
  std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(address) & 0xFFFFu);
  return name.empty() ? std::string(hex) : std::string(hex) + " (" + name + ")";
}

std::string SetupWindowModel::OutcomeText(const SetupOutcome& o) const {
  std::vector<std::string> lines;
  // Port and Stopped outcomes omit the radio number line.
  if (o.radioNumber > 0 && o.failure != SetupFailure::Port && o.failure != SetupFailure::Stopped)
    lines.push_back(WithArgument(T(Txt::BatchRadio), std::to_string(o.radioNumber)));
  switch (o.failure) {
    case SetupFailure::None:
    case SetupFailure::Stopped:
      break;
    case SetupFailure::Port: {
      lines.push_back(T(Txt::CannotOpenPort));
      const std::string why = PortFailureText(texts_.Source(), o.port);
      if (!why.empty()) lines.push_back(why);
      break;
    }
    case SetupFailure::PortLost:
      lines.push_back(T(Txt::CommunicationError));
      lines.push_back(WithArgument(T(Txt::PortLost), o.port.device));
      break;
    case SetupFailure::NoAnswer:
      lines.push_back(T(Txt::CommunicationError));
      // kNoAddress means no block was reached, so the handshake text is used.
      lines.push_back(o.address == kNoAddress ? T(Txt::NoAnswerHandshake)
                                              : WithArgument(T(Txt::NoAnswerBlock), BlockName(o.address)));
      break;
    case SetupFailure::Refused:
      lines.push_back(T(Txt::CommunicationError));
      lines.push_back(WithArgument(T(Txt::RefusedBlock), BlockName(o.address)));
      break;
    case SetupFailure::NotTheRadioRead:
      lines.push_back(T(Txt::NotTheRadioRead));
      break;
    case SetupFailure::NoNextRadio:
      lines.push_back(T(Txt::CommunicationError));
      lines.push_back(T(Txt::NoNextRadio));
      break;
  }
  // What a write left on the radio.
  if (o.kind == Kind::Write || o.kind == Kind::Batch) {
    if (o.writing) {
      std::string names;
      for (const int address : o.written) {
        std::string name = BlockName(address);
        // "0B10 (X)" becomes "X": open is 4, so substr(6, 8 - 4 - 3) takes one character. Unnamed
        // blocks stay as hex.
        if (const auto open = name.find(" ("); open != std::string::npos) name = name.substr(open + 2, name.size() - open - 3);
        names += (names.empty() ? "" : ", ") + name;
      }
      lines.push_back(WithArgument(T(Txt::PartlyWritten), names.empty() ? T(Txt::NoneConfirmed) : names));
    } else if (o.failure != SetupFailure::Stopped && o.failure != SetupFailure::NoNextRadio &&
               o.failure != SetupFailure::Port) {
      lines.push_back(T(Txt::NothingWritten));
    }
  } else if (o.kind == Kind::Read && o.failure != SetupFailure::None && o.failure != SetupFailure::Port) {
    // A read cut off changes nothing on the radio: said, so that nobody fears for it.
    lines.push_back(T(Txt::NothingWritten));
  }
  std::string text;
  // Lines are joined with "\n". An outcome with no lines gives an empty string.
  for (const auto& line : lines) text += (text.empty() ? "" : "\n") + line;
  return text;
}

}  // namespace tq::setup
