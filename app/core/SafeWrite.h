#pragma once
// The steps of a safe write, the same in the window and in tq318: the
// radio's information block (for its serial number), a read of the radio's
// configuration kept as a backup, the differences shown and the question to
// write, the write, and a read back compared with what was written. The
// owner runs each step (a transfer of the link, a save, a dialog) and tells
// the sequence how it ended; the sequence names the next step. A step that
// fails ends the sequence: nothing after it is done, and above all nothing is
// written after a failed read or a backup that could not be saved.
#include <string>
#include <vector>

#include "model/ConfigDiff.h"
#include "model/Document.h"

namespace tq {

// Language keys of the texts of a safe write.
inline constexpr int kKeyBackupFailed = 9130;    // the backup could not be kept; nothing sent; the folder follows
inline constexpr int kKeyBackupKept = 9131;      // the backup's path follows
inline constexpr int kKeyPreviewSame = 9132;     // no difference: write anyway?
inline constexpr int kKeyPreviewAsk = 9133;      // write these changes?
inline constexpr int kKeyVerifiedSame = 9134;    // read back: the same
inline constexpr int kKeyVerifyDiffers = 9135;   // read back: differs; the fields follow
inline constexpr int kKeyPreviewTitle = 9136;    // the preview dialog's title
inline constexpr int kKeyPreviewHeading = 9137;  // above the list of differences
inline constexpr int kKeyOpenBackupsFailed = 9138;  // the folder could not be opened; the folder follows
inline constexpr int kKeyOpenBackupsMenu = 10703;   // Help > Open backups folder
inline constexpr int kKeyReasonNoSpace = 9190;      // a file could not be written: the disk is full
inline constexpr int kKeyReasonReadOnly = 9191;     // a file could not be written: read-only file system
inline constexpr int kKeyReasonPermission = 9192;   // a file could not be written: permission denied
inline constexpr int kKeyPartlyWritten = 9193;      // a write did not finish: the radio holds part of the data
inline constexpr int kKeyRestoreFromBackup = 9194;  // the backup that restores the radio; its path follows
inline constexpr int kKeyWrittenNotVerified = 9195; // written, but the read back failed

struct WriteSafety {
  bool backup = true;    // read the radio first and keep it as a backup
  bool preview = false;  // show the differences and ask before writing
  bool verify = false;   // read back after the write and compare
};

enum class SafeWriteStep {
  Idle,
  InfoRead,    // radio information read (serial number of the backup's name)
  BackupRead,  // read of the radio's configuration, kept apart from the document
  SaveBackup,  // the read saved as a data file in the backups folder
  Preview,     // the differences between the radio and the document, and the question
  Write,       // the write transfer
  VerifyRead,  // the read back, kept apart from the document
  Compare,     // the read back compared with what was written
  Done,
};

enum class SafeWriteEnd {
  None,            // not ended yet
  Written,         // written (and, with verify, read back the same)
  TransferFailed,  // a transfer failed; see the step it failed in
  BackupFailed,    // the backup could not be saved; nothing was sent
  Declined,        // the question after the preview was answered no; nothing was sent
  Mismatch,        // written, but the read back differs
};

class SafeWriteSequence {
 public:
  explicit SafeWriteSequence(WriteSafety safety) : safety_(safety) {}

  // The first step.
  SafeWriteStep Start();

  // How the current step ended; each returns the next step (Done at the end).
  SafeWriteStep TransferEnded(bool succeeded);  // InfoRead, BackupRead, Write, VerifyRead
  SafeWriteStep BackupSaved(bool saved);        // SaveBackup
  SafeWriteStep Answered(bool write);           // Preview
  SafeWriteStep Compared(bool same);            // Compare

  SafeWriteStep Step() const { return step_; }
  SafeWriteEnd End() const { return end_; }
  // The step that ended the sequence badly (Idle while it has not).
  SafeWriteStep FailedStep() const { return failedStep_; }
  // Something was sent to the radio that changed it (the write began).
  bool RadioTouched() const { return writeStarted_; }
  const WriteSafety& Safety() const { return safety_; }

 private:
  SafeWriteStep AfterBackupRead();
  SafeWriteStep Go(SafeWriteStep next);
  SafeWriteStep Stop(SafeWriteEnd end);

  WriteSafety safety_;
  SafeWriteStep step_ = SafeWriteStep::Idle;
  SafeWriteStep failedStep_ = SafeWriteStep::Idle;
  SafeWriteEnd end_ = SafeWriteEnd::None;
  bool writeStarted_ = false;
};

// What a write of `doc` changes in a radio read as `radio`: the differences
// as `tq318 diff radio FILE` lists them ("CH 5 decode: 97.4 -> 100.0", radio
// first), the document taken as the radio would hold it (its current model
// and band, packed and unpacked) and only the fields a radio keeps. False
// when the document cannot be packed.
bool WriteChanges(const Document& radio, const Document& doc, const std::string& programFolder,
                  std::vector<config::Difference>& changes);

// The step's name for messages and tests ("backup read", "write", ...).
const char* StepName(SafeWriteStep step);

// Why a file could not be written, in the language of the texts where it has
// words for the system's error number (a full disk, a read-only file system,
// no permission), else the system's own words.
std::string FileErrorText(const TextSource& texts, int error, const std::string& systemWords);

// What a write that did not finish left: the radio holds part of the new
// data; and, when a backup was kept before it, which backup restores the
// radio (empty backupPath: none was kept).
std::string PartlyWrittenText(const TextSource& texts, const std::string& backupPath);

}  // namespace tq
