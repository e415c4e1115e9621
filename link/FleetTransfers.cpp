/*
 * Runs a fleet run's probe, information read, write, verify read and backup read through two
 * ModComm links. The writer sends a copy of the file's document filled for the radio's position.
 * The reader reads into a second copy, so the file's document is only copied from. Each FleetLink
 * call starts with Begin, which clears what the link said and chooses which link gets OnComm,
 * OnTimer and Cancel. Show answers every box without a person and keeps the text that later goes
 * into a failed step. TransferFinished turns each outcome into a step for the loop.
 */
#include "link/FleetTransfers.h"

#include "model/Bands.h"
#include "model/FixedText.h"

namespace tq {

namespace {

// Language keys of the boxes the run answers itself.
constexpr int kKeyReadConfirm = 9004;
constexpr int kKeyWriteConfirm = 9005;
constexpr int kKeyFailurePrompt = 9008;
constexpr int kKeyReadDone = 9009;
constexpr int kKeyWriteDone = 9010;

// Text of the identification reply (model block address → reply byte 1 + offset).
std::string IdentText(const std::array<std::uint8_t, 16>& ident, int address, int length) {
  std::string s;
  for (int i = 0; i < length; ++i) {
    // Reply byte 0 comes before the block, so an address 3 past the model block reads byte 4
    // onward.
    const std::uint8_t b = ident[static_cast<std::size_t>(1 + address - mem::kModelBlock + i)];
    // A 0x00 or 0xFF ends the text early, so length is only the most it may take.
    if (b == 0x00 || b == 0xFF) break;
    s.push_back(static_cast<char>(b));
  }
  return TrimTrailingBlanks(s);
}

}  // namespace

FleetTransfers::FleetTransfers(const Document& file, FleetTransferSetup setup)
    : setup_(std::move(setup)), file_(file), written_(file), readBack_(file), ui_{setup_.texts, *this} {
  // Both links share the port, timers and this object's callbacks, but each has its own document
  // and option bits.
  const auto make = [&](Document& doc, RememberedOptionBits& bits) {
    auto comm = std::make_unique<ModComm>(
        doc, bits,
        LinkEnvironment{setup_.port, setup_.timers, ui_, *this, *this, *this, setup_.versions, *this});
    comm->SetObserver(this);
    comm->Settings() = setup_.settings;
    comm->Password().RadioPassword = setup_.password;
    return comm;
  };
  writer_ = make(written_, writerBits_);
  reader_ = make(readBack_, readerBits_);
}

FleetTransfers::~FleetTransfers() = default;

// A probe, information read, backup or verify was begun with writing false, so its events go to
// the reader.
void FleetTransfers::OnComm() { Active().OnComm(); }
void FleetTransfers::OnTimer(LinkTimer timer) { Active().OnTimer(timer); }

void FleetTransfers::Begin(bool writing) {
  writing_ = writing;
  said_.clear();
  saidEnglish_.clear();
  backingUp_ = false;
}

void FleetTransfers::Probe() {
  Begin(false);
  reader_->Probe();
}

void FleetTransfers::ReadInfo() {
  Begin(false);
  // Only a new information read clears the image, so a verify after a write of the same radio
  // still finds it.
  sentImage_.reset();  // a new radio: nothing written to it yet
  readBack_ = file_;
  reader_->ReadRMGDataFromRadio();
}

void FleetTransfers::ReadBackup() {
  Begin(false);
  backingUp_ = true;
  readBack_ = file_;
  reader_->StartRead();
}

void FleetTransfers::Write(int position) {
  Begin(true);
  written_ = file_;
  std::string error;
  // When prepare refuses, the loop hears of it at once and the writer never starts; without
  // prepare the file's values go out unchanged.
  if (prepare && !prepare(position, written_, error)) {
    if (loop_) loop_->WriteDone({FleetStepKind::Failed, FleetReason::Values, OneLine(error)});
    return;
  }
  writer_->StartWrite();
}

void FleetTransfers::Verify(int) {
  Begin(false);
  readBack_ = file_;
  reader_->StartRead();
}

void FleetTransfers::Cancel() { Active().Cancel(); }

FleetRadio FleetTransfers::LastRadio() const {
  const auto& ident = reader_->IdentReply();
  FleetRadio r;
  r.serial = CutThenTrim(readBack_.info.SerialNumber.Raw());
  r.model = DisplayModelName(IdentText(ident, mem::kModelCode, mem::kModelCodeSize));
  r.band = BandText(ident[static_cast<std::size_t>(1 + mem::kBandCode - mem::kModelBlock)]);
  r.firmware = IdentText(ident, mem::kFirmware, mem::kFirmwareSize);
  return r;
}

// What the link said, in English: a message that begins with its text in the
// user's language begins with the English text instead (what follows, the
// names and values it adds, stays).
std::string FleetTransfers::InEnglish(const Message& m) const {
  // If the own text is "T" and the message is "T 5", the result is the English text for the key
  // followed by " 5".
  if (setup_.english == nullptr || m.key == 0) return m.text;
  const std::string own = setup_.texts.Text(m.key);
  if (own.empty() || !m.text.starts_with(own)) return m.text;
  return setup_.english->Text(m.key) + m.text.substr(own.size());
}

void FleetTransfers::Said(const Message& m) {
  said_ = m.text;
  saidEnglish_ = InEnglish(m);
}

Answer FleetTransfers::Show(const Message& m) {
  switch (m.buttons) {
    case Buttons::Ok:
      // The done boxes are not kept, so a success message never stands as what the link said.
      if (m.key != kKeyReadDone && m.key != kKeyWriteDone) Said(m);
      return Answer::Ok;
    case Buttons::OkCancel:
      if (m.key == kKeyReadConfirm || m.key == kKeyWriteConfirm) return Answer::Ok;
      // The failure prompt: no second try here, the radio is written again
      // when it answers again. Any other doubt: the radio fails with it.
      if (m.key != kKeyFailurePrompt) Said(m);
      return Answer::Cancel;
    case Buttons::YesNo:
      // Yes/No boxes, such as the version hand-over, are declined, and their text is kept.
      Said(m);
      return Answer::No;
    case Buttons::YesNoCancel:
    case Buttons::RetryCancel:
    case Buttons::YesCancel: return Answer::Cancel;
  }
  return Answer::Cancel;
}

void FleetTransfers::TransferFinished(const TransferOutcome& outcome) {
  if (!loop_) return;
  const FleetStep step = FleetStepFromOutcome(outcome, said_, saidEnglish_);
  switch (outcome.kind) {
    case kKindProbe: loop_->ProbeDone(outcome.Succeeded()); return;
    case kKindInfoRead:
      radio_ = LastRadio();
      loop_->InfoDone(step, radio_);
      return;
    case kKindWrite:
      // A write that had begun sending keeps its image even when it failed, since the radio may
      // hold part of it.
      if (outcome.Succeeded() || outcome.partlyWritten) sentImage_ = writer_->Fun().Main();
      loop_->WriteDone(step);
      return;
    case kKindRead: {
      const bool backup = backingUp_;
      if (!outcome.Succeeded()) {
        if (backup)
          loop_->BackupDone(step);
        else
          loop_->VerifyDone(step);
        return;
      }
      // The views' ReadReceived does nothing here, so the data reach readBack_ only through this
      // call, before keepBackup or compare see them.
      reader_->ApplyRead();
      if (backup) {
        // Without keepBackup, the backup counts as kept.
        const std::string why = keepBackup ? keepBackup(readBack_, radio_) : std::string();
        if (why.empty())
          loop_->BackupDone({});
        else
          loop_->BackupDone({FleetStepKind::Failed, FleetReason::BackupNotKept, OneLine(why)});
        return;
      }
      // Without compare, the verify passes with an empty step.
      loop_->VerifyDone(compare ? compare(written_, writer_->Fun().Main(), readBack_, reader_->Fun().Main())
                                : FleetStep{});
      return;
    }
    default: return;
  }
}

}  // namespace tq
