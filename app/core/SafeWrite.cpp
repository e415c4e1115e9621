/*
 * Holds the safe-write state machine and its helper texts. The owner calls Start, runs the step
 * returned, and reports how it ended through TransferEnded, BackupSaved, Answered or Compared. Go
 * and Stop are the only places that change step_. Example with backup, preview and verify all on:
 * InfoRead, BackupRead, SaveBackup, Preview, Write, VerifyRead, Compare, Done.
 */
#include "app/core/SafeWrite.h"

#include <cerrno>

#include "app/core/ConfigTextFiles.h"
#include "model/DataFile.h"

namespace tq {

bool WriteChanges(const Document& radio, const Document& doc, const std::string& programFolder,
                  std::vector<config::Difference>& changes) {
  // The model record is refreshed on a copy, so the caller's document is left unchanged.
  Document sent = doc;
  RefreshModelRecord(sent);
  config::Config asHeld;
  // A document that cannot be packed returns false and leaves changes untouched.
  if (!config::AsTheRadioHoldsIt(config::Config{sent.working, sent.workingSide}, asHeld)) return false;
  // The radio's side is passed first. The labels come from the English texts, whatever language
  // the user runs.
  changes = config::Diff(config::Config{radio.working, radio.workingSide}, asHeld, EnglishTexts(programFolder),
                         config::Compared::RadioFields);
  return true;
}

SafeWriteStep SafeWriteSequence::Go(SafeWriteStep next) {
  step_ = next;
  // This is set on entering Write, before the transfer ends, so RadioTouched stays true even if
  // the write then fails.
  if (next == SafeWriteStep::Write) writeStarted_ = true;
  return step_;
}

SafeWriteStep SafeWriteSequence::Stop(SafeWriteEnd end) {
  // The step being left is recorded as the failure; a Written end leaves failedStep_ at Idle.
  if (end != SafeWriteEnd::Written) failedStep_ = step_;
  end_ = end;
  step_ = SafeWriteStep::Done;
  return step_;
}

SafeWriteStep SafeWriteSequence::Start() {
  // A second Start does not restart; it returns the current step.
  if (step_ != SafeWriteStep::Idle) return step_;
  if (safety_.backup) return Go(SafeWriteStep::InfoRead);
  // Without a backup, a preview still needs the radio's configuration to compare, so the
  // information read is skipped but the configuration read is not. With all three options off the
  // write comes first.
  if (safety_.preview) return Go(SafeWriteStep::BackupRead);
  return Go(SafeWriteStep::Write);
}

SafeWriteStep SafeWriteSequence::AfterBackupRead() {
  if (safety_.backup) return Go(SafeWriteStep::SaveBackup);
  if (safety_.preview) return Go(SafeWriteStep::Preview);
  return Go(SafeWriteStep::Write);
}

// Outside the four transfer steps a report is ignored and the step is returned unchanged.
SafeWriteStep SafeWriteSequence::TransferEnded(bool succeeded) {
  switch (step_) {
    case SafeWriteStep::InfoRead:
      if (!succeeded) return Stop(SafeWriteEnd::TransferFailed);
      return Go(SafeWriteStep::BackupRead);
    case SafeWriteStep::BackupRead:
      if (!succeeded) return Stop(SafeWriteEnd::TransferFailed);
      return AfterBackupRead();
    case SafeWriteStep::Write:
      if (!succeeded) return Stop(SafeWriteEnd::TransferFailed);
      if (safety_.verify) return Go(SafeWriteStep::VerifyRead);
      return Stop(SafeWriteEnd::Written);
    case SafeWriteStep::VerifyRead:
      if (!succeeded) return Stop(SafeWriteEnd::TransferFailed);
      return Go(SafeWriteStep::Compare);
    default:
      return step_;
  }
}

SafeWriteStep SafeWriteSequence::BackupSaved(bool saved) {
  // A report that does not match the current step is ignored, so an out-of-turn call cannot
  // advance the sequence.
  if (step_ != SafeWriteStep::SaveBackup) return step_;
  if (!saved) return Stop(SafeWriteEnd::BackupFailed);
  return Go(safety_.preview ? SafeWriteStep::Preview : SafeWriteStep::Write);
}

SafeWriteStep SafeWriteSequence::Answered(bool write) {
  if (step_ != SafeWriteStep::Preview) return step_;
  if (!write) return Stop(SafeWriteEnd::Declined);
  return Go(SafeWriteStep::Write);
}

SafeWriteStep SafeWriteSequence::Compared(bool same) {
  if (step_ != SafeWriteStep::Compare) return step_;
  return Stop(same ? SafeWriteEnd::Written : SafeWriteEnd::Mismatch);
}

const char* StepName(SafeWriteStep step) {
  switch (step) {
    case SafeWriteStep::Idle: return "idle";
    case SafeWriteStep::InfoRead: return "radio information read";
    case SafeWriteStep::BackupRead: return "backup read";
    case SafeWriteStep::SaveBackup: return "backup";
    case SafeWriteStep::Preview: return "preview";
    case SafeWriteStep::Write: return "write";
    case SafeWriteStep::VerifyRead: return "verify read";
    case SafeWriteStep::Compare: return "compare";
    case SafeWriteStep::Done: return "done";
  }
  // This is reached only for a value outside the enumerators.
  return "";
}

std::string FileErrorText(const TextSource& texts, int error, const std::string& systemWords) {
  int key = 0;
  switch (error) {
#ifdef EDQUOT
    case EDQUOT:
#endif
    case ENOSPC: key = kKeyReasonNoSpace; break;
    case EROFS: key = kKeyReasonReadOnly; break;
    case EACCES:
    case EPERM: key = kKeyReasonPermission; break;
    default: break;
  }
  const std::string text = key != 0 ? texts.Text(key) : std::string();
  // The system's words are used when no key fits, and also when the language file has no text for
  // the key.
  return text.empty() ? systemWords : text;
}

std::string PartlyWrittenText(const TextSource& texts, const std::string& backupPath) {
  std::string text = texts.Text(kKeyPartlyWritten);
  // The restore text and the backup path each go on their own line after the main text.
  if (!backupPath.empty()) text += "\n" + texts.Text(kKeyRestoreFromBackup) + "\n" + backupPath;
  return text;
}

}  // namespace tq
