#include "app/core/WindowSafeWrite.h"

#include "app/core/ConfigTextFiles.h"
#include "model/TextFill.h"

namespace tq {

namespace {

inline constexpr int kReadConfirm = 9004;
inline constexpr int kWriteConfirm = 9005;
inline constexpr int kReadDone = 9009;
inline constexpr int kWriteDone = 9010;
// A message box stays readable: the fields after these are counted.
inline constexpr std::size_t kMismatchLinesShown = 30;

}  // namespace

Answer WriteConfirmSink::Show(const Message& message) {
  if (armed_ && message.key == kWriteConfirm) return Answer::Ok;
  if (holdDone_ && message.key == kWriteDone) return Answer::Ok;
  return inner_.Show(message);
}

std::string WriteFailureNote(const TransferOutcome& outcome, const std::string& backupPath, const TextSource& texts) {
  if (outcome.Succeeded() || outcome.kind != kKindWrite || !outcome.partlyWritten) return {};
  // A cancelled write said that the radio holds part of the data (9121).
  if (outcome.failure == TransferFailure::Cancelled)
    return backupPath.empty() ? std::string() : texts.Text(kKeyRestoreFromBackup) + "\n" + backupPath;
  return PartlyWrittenText(texts, backupPath);
}

WritePreview MakeWritePreview(const std::vector<config::Difference>& differences, const std::string& backupPath,
                              const TextSource& texts) {
  WritePreview p;
  p.title = texts.Text(kKeyPreviewTitle);
  if (!backupPath.empty()) p.backupLine = texts.Text(kKeyBackupKept) + "\n" + backupPath;
  p.heading = texts.Text(kKeyPreviewHeading);
  for (const config::Difference& d : differences) p.lines.push_back(d.Line());
  p.summary = CompareSummary(differences, texts);
  p.question = texts.Text(differences.empty() ? kKeyPreviewSame : kKeyPreviewAsk);
  p.writeCaption = texts.Text(kKeyPreviewWrite);
  return p;
}

std::string MismatchText(const std::vector<FieldMismatch>& mismatches, const TextSource& texts) {
  std::string out = texts.Text(kKeyVerifyDiffers);
  for (std::size_t i = 0; i < mismatches.size() && i < kMismatchLinesShown; ++i) {
    const FieldMismatch& m = mismatches[i];
    out += "\n" + FillIn(texts.Text(kKeyMismatchLine), {m.field, m.radio, m.written});
  }
  if (mismatches.size() > kMismatchLinesShown)
    out += "\n" + FillIn(texts.Text(kKeyMoreMismatches), {std::to_string(mismatches.size() - kMismatchLinesShown)});
  return out;
}

WindowSafeWrite::WindowSafeWrite(Document& working, ModComm& writer, WriteConfirmSink& confirm,
                                 RememberedOptionBits& remembered, std::string programFolder,
                                 std::string mySetupPath, SafeWriteLink link, SafeWriteHost& host)
    : working_(working),
      writer_(writer),
      confirm_(confirm),
      programFolder_(std::move(programFolder)),
      mySetupPath_(std::move(mySetupPath)),
      link_(link),
      host_(host),
      readerUi_{link.texts, *this},
      radio_(working),
      reader_(radio_, remembered,
              LinkEnvironment{link.port, link.timers, readerUi_, link.passwordDialog, *this, *this, link.versions,
                              link.handOver}) {
  reader_.SetObserver(this);
}

WindowSafeWrite::~WindowSafeWrite() { reader_.SetObserver(nullptr); }

ModComm& WindowSafeWrite::ActiveLink() { return reader_.TransferKind() != kIdle ? reader_ : writer_; }

bool WindowSafeWrite::Start(const WriteOptions& options) {
  if (running_) return true;
  const WriteSafety safety{options.keepBackup, options.keepBackup, options.verify};
  if (!safety.backup && !safety.verify) return false;
  if (!host_.PrepareWritten(working_)) return false;
  options_ = options;
  seq_ = SafeWriteSequence(safety);
  end_ = SafeWriteEnd::None;
  serial_.clear();
  backupPath_.clear();
  mismatches_.clear();
  running_ = true;
  if (safety.backup) {
    // Nothing goes to the radio unless the backup can be kept.
    folder_ = UserBackupFolder(mySetupPath_);
    std::string why;
    int error = 0;
    if (!PrepareBackupFolder(folder_, why, error)) {
      BackupRefused(FileErrorText(link_.texts, error, why));
      running_ = false;
      end_ = SafeWriteEnd::BackupFailed;
      host_.SafeWriteEnded(end_);
      return true;
    }
  }
  Run(seq_.Start());
  return true;
}

void WindowSafeWrite::Run(SafeWriteStep step) {
  switch (step) {
    case SafeWriteStep::InfoRead:
      readLabel_ = kKeyBackupReadLabel;
      StartReader(kKindInfoRead);
      return;
    case SafeWriteStep::BackupRead:
      readLabel_ = kKeyBackupReadLabel;
      StartReader(kKindRead);
      return;
    case SafeWriteStep::SaveBackup: Run(seq_.BackupSaved(SaveBackup())); return;
    case SafeWriteStep::Preview: Run(seq_.Answered(Preview())); return;
    case SafeWriteStep::Write: StartWriter(); return;
    case SafeWriteStep::VerifyRead:
      readLabel_ = kKeyVerifyReadLabel;
      StartReader(kKindRead);
      return;
    case SafeWriteStep::Compare: Run(seq_.Compared(Compare())); return;
    case SafeWriteStep::Done: Finish(); return;
    case SafeWriteStep::Idle: return;
  }
}

// Each read starts from a copy of the working document (its model, band and
// test mode decide what the link checks), with the password and port
// settings of the window's link.
void WindowSafeWrite::StartReader(int kind) {
  radio_ = working_;
  reader_.Settings() = writer_.Settings();
  reader_.Password() = writer_.Password();
  readerReported_ = false;
  if (kind == kKindInfoRead)
    reader_.ReadRMGDataFromRadio();
  else
    reader_.StartRead();
  // A start that ended without a word (it cannot be asked, but a busy link
  // would ignore it): the step failed.
  if (!readerReported_ && reader_.TransferKind() == kIdle) {
    readerReported_ = true;
    host_.Defer([this] { ReaderEnded(reader_.LastOutcome()); });
  }
}

void WindowSafeWrite::TransferFinished(const TransferOutcome& outcome) {
  readerReported_ = true;
  host_.Defer([this, outcome] { ReaderEnded(outcome); });
}

void WindowSafeWrite::ReaderEnded(const TransferOutcome& outcome) {
  // A password given for the read serves the write too.
  writer_.Password() = reader_.Password();
  bool ok = outcome.Succeeded();
  if (ok && outcome.kind == kKindInfoRead) serial_ = radio_.info.SerialNumber.Trimmed();
  if (ok && outcome.kind == kKindRead) ok = reader_.ApplyRead();
  Run(seq_.TransferEnded(ok));
}

void WindowSafeWrite::StartWriter() {
  writerReported_ = false;
  // The question was the preview's; without a backup the write asks its own.
  if (options_.keepBackup) confirm_.Arm();
  // With a read back to come, the write's outcome is told once, after it.
  confirm_.HoldWriteDone(options_.verify);
  writer_.StartWrite();
  confirm_.Disarm();
  // Its confirmation answered Cancel: nothing began, nothing is reported.
  if (!writerReported_ && writer_.TransferKind() == kIdle) {
    writerReported_ = true;
    confirm_.HoldWriteDone(false);
    const TransferOutcome outcome = writer_.LastOutcome();
    host_.Defer([this, outcome] { Run(seq_.TransferEnded(outcome.Succeeded() && outcome.kind == kKindWrite)); });
  }
}

void WindowSafeWrite::WriterFinished(const TransferOutcome& outcome) {
  if (!running_ || seq_.Step() != SafeWriteStep::Write || writerReported_) return;
  writerReported_ = true;
  confirm_.HoldWriteDone(false);
  host_.Defer([this, outcome] {
    // A write cut off half-way: what the radio holds now, and the backup that restores it.
    const std::string note = WriteFailureNote(outcome, backupPath_, link_.texts);
    if (!note.empty()) readerUi_.ShowText(note, Buttons::Ok, Icon::Exclamation, kKeyPartlyWritten);
    Run(seq_.TransferEnded(outcome.Succeeded()));
  });
}

bool WindowSafeWrite::BackupRefused(const std::string& why) {
  readerUi_.ShowText(link_.texts.Text(kKeyBackupFailed) + "\n" + folder_ + (why.empty() ? std::string() : "\n" + why),
                     Buttons::Ok, Icon::Exclamation, kKeyBackupFailed);
  return false;
}

// The radio as read, by the normal save path, in the backups folder; the
// oldest backups beyond the number to keep go.
bool WindowSafeWrite::SaveBackup() {
  const SavedBackup saved = tq::SaveBackup(radio_, folder_, serial_, host_.Now(), options_.backupsKept);
  backupPath_ = saved.path;
  if (backupPath_.empty()) return BackupRefused(FileErrorText(link_.texts, saved.error, saved.why));
  return true;
}

// The differences as `tq318 diff radio FILE` lists them: the document as the
// radio would hold it, only the fields the radio keeps.
bool WindowSafeWrite::Preview() {
  std::vector<config::Difference> changes;
  if (!WriteChanges(radio_, working_, programFolder_, changes)) return false;
  return host_.AskToWrite(MakeWritePreview(changes, backupPath_, link_.texts));
}

bool WindowSafeWrite::Compare() {
  mismatches_ = host_.CompareWithWritten(radio_, reader_.Fun().Main());
  if (mismatches_.empty()) {
    // The write's outcome, told once: written, and read back the same.
    readerUi_.ShowText(link_.texts.Text(kWriteDone) + "\n" + link_.texts.Text(kKeyVerifiedSame), Buttons::Ok,
                       Icon::Information, kKeyVerifiedSame);
    return true;
  }
  readerUi_.ShowText(MismatchText(mismatches_, link_.texts), Buttons::Ok, Icon::Exclamation, kKeyVerifyDiffers);
  return false;
}

void WindowSafeWrite::Finish() {
  running_ = false;
  confirm_.HoldWriteDone(false);
  end_ = seq_.End();
  // Written, but the read back that was to tell whether the radio took it failed.
  if (end_ == SafeWriteEnd::TransferFailed && seq_.FailedStep() == SafeWriteStep::VerifyRead)
    readerUi_.Show(kKeyWrittenNotVerified, Buttons::Ok, Icon::Exclamation);
  host_.SafeWriteEnded(end_);
}

// The reader's boxes: its routine confirmation and its success box are
// passed over; everything else (a failure prompt, the password, a radio
// that does not fit) is the user's to see and answer.
Answer WindowSafeWrite::Show(const Message& message) {
  if (message.key == kReadConfirm) return Answer::Ok;
  if (message.key == kReadDone) return Answer::Ok;
  return link_.messages.Show(message);
}

}  // namespace tq
