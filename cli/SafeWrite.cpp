/*
 * Runs `tq318 write` with its optional backup, preview and verify. RunSafeWrite opens the data
 * file. When no safety step is asked for, or PackAsWritten reports a problem, it sends the file
 * with one plain Transfer. Otherwise SafeWriter drives a SafeWriteSequence, which picks each next
 * step from the previous step's result, while SafeWriter carries out the steps. Reads replace the
 * session's single document, so the file to write is kept in file_ and the radio's data in radio_.
 * The exit status is the status of the last failing step.
 */
#include "cli/SafeWrite.h"

#include "app/core/SafeWrite.h"
#include "app/core/WriteOptions.h"
#include "cli/CliOptions.h"
#include "cli/CommandSupport.h"
#include "cli/OutcomeText.h"
#include "cli/Session.h"
#include "cli/TestDataOption.h"
#include "cli/Transfer.h"
#include "cli/WrittenForm.h"
#include "model/BackupFolder.h"

namespace tq::cli {

namespace {

class SafeWriter {
 public:
  // file_ copies the document while it still holds the opened file; the reads that follow
  // overwrite s.core.document.
  SafeWriter(Session& s, WriteSafety safety, WrittenForm written)
      : s_(s), seq_(safety), file_(s.core.document), written_(std::move(written)) {}

  int Run() {
    const SafeWriteRequest& request = s_.options.safeWrite;
    if (seq_.Safety().backup) {
      // The folder is checked before any question or transfer, so a refused folder stops the write
      // before the radio is touched.
      folder_ = request.backupDir.empty() ? UserBackupFolder(s_.core.MySetupPath()) : request.backupDir;
      std::string why;
      if (!PrepareBackupFolder(folder_, why)) return BackupRefused(why);
    }
    // One question for the whole write: the preview's, or the write's own
    // confirmation; the reads around the write ask nothing more.
    if (!seq_.Safety().preview) {
      // Without --preview this is the only question; any answer but Ok ends with "write cancelled;
      // nothing was sent" and kExitTransfer.
      if (s_.ui().Show(kKeyWriteConfirm, Buttons::OkCancel, Icon::Question) != Answer::Ok) {
        Say(TransferFailureLine(TransferOutcome::Failed(kKindWrite, TransferFailure::Cancelled), s_.core.texts));
        return kExitTransfer;
      }
    }
    s_.questions.ConfirmedForWrite();

    int status = kExitOk;
    // Each case reports its step's success to the sequence, which returns the next step; status
    // keeps the code of the last step that failed.
    for (SafeWriteStep step = seq_.Start(); step != SafeWriteStep::Done;) {
      switch (step) {
        case SafeWriteStep::InfoRead: step = seq_.TransferEnded(Ended(InfoRead(), status)); break;
        case SafeWriteStep::BackupRead: step = seq_.TransferEnded(Ended(BackupRead(), status)); break;
        case SafeWriteStep::SaveBackup: {
          const int saved = SaveBackup();
          if (saved != kExitOk) status = saved;
          step = seq_.BackupSaved(saved == kExitOk);
          break;
        }
        case SafeWriteStep::Preview: {
          const int answer = Preview();
          if (answer != kExitOk) status = answer;
          step = seq_.Answered(answer == kExitOk);
          break;
        }
        case SafeWriteStep::Write: step = seq_.TransferEnded(Ended(Write(), status)); break;
        case SafeWriteStep::VerifyRead:
          step = seq_.TransferEnded(Ended(VerifyRead(), status));
          // The write itself went through; only the read back failed, and one extra line says the
          // data is unverified.
          if (seq_.End() == SafeWriteEnd::TransferFailed)
            s_.console.Err("tq318: " + TerminalText(s_.core.texts.Text(kKeyWrittenNotVerified)) + "\n");
          break;
        case SafeWriteStep::Compare:
          // comparison_ was filled by VerifyRead's afterRead; a difference turns the exit status
          // into kExitTransfer.
          step = seq_.Compared(comparison_.Same());
          if (!comparison_.Same()) status = kExitTransfer;
          break;
        // Any other step ends the loop.
        default: step = SafeWriteStep::Done; break;
      }
    }
    return status;
  }

 private:
  // Records a failing result in status and tells the sequence whether the step succeeded.
  static bool Ended(int result, int& status) {
    if (result != kExitOk) status = result;
    return result == kExitOk;
  }

  void Say(const std::string& line) {
    if (!line.empty()) s_.console.Err("tq318: " + line + "\n");
  }
  void Note(const std::string& text) {
    if (!s_.options.quiet) s_.console.Err(text);
  }

  int BackupRefused(const std::string& why) {
    s_.console.Err("tq318: " + TerminalText(s_.core.texts.Text(kKeyBackupFailed)) + "\n  " + PrintableText(folder_) +
                   (why.empty() ? std::string() : ": " + why) + "\n");
    return kExitTransfer;
  }

  // The radio's serial number, for the backup's name.
  int InfoRead() {
    // A new, empty document receives the read, and only the trimmed serial number is kept from it.
    s_.files.CreateNewDocument(false);
    Transfer t(s_, Transfer::Kind::Info);
    t.afterRead = [this] {
      serial_ = s_.core.document.info.SerialNumber.Trimmed();
      return kExitOk;
    };
    return t.Run();
  }

  int BackupRead() {
    s_.files.CreateNewDocument(false);
    Transfer t(s_, Transfer::Kind::Read);
    t.afterRead = [this] {
      // The whole document read from the radio is copied; both the backup and the preview use this
      // copy.
      radio_ = s_.core.document;
      return kExitOk;
    };
    return t.Run();
  }

  int SaveBackup() {
    // An empty path means the backup was not saved, which is reported like a refused folder.
    // backupsKept is taken from the user's write options.
    const SavedBackup saved = tq::SaveBackup(radio_, folder_, serial_, BackupTimeNow(),
                                             ReadWriteOptions(s_.core.MySetupPath()).backupsKept);
    if (saved.path.empty()) return BackupRefused(saved.why);
    backupPath_ = saved.path;
    Note(TerminalText(s_.core.texts.Text(kKeyBackupKept)) + " " + PrintableText(backupPath_) + "\n");
    return kExitOk;
  }

  // The differences as `tq318 diff radio FILE` prints them, then the question.
  int Preview() {
    std::vector<config::Difference> changes;
    WriteChanges(radio_, file_, s_.core.ProgramFolder(), changes);
    std::string out;
    for (const config::Difference& d : changes) out += PrintableText(d.Line()) + "\n";
    s_.console.Out(out);
    // With n == 1 the question reads "1 difference between the radio and FILE." followed by the
    // asking text.
    const std::size_t n = changes.size();
    const std::string question =
        n == 0 ? s_.core.texts.Text(kKeyPreviewSame)
               : std::to_string(n) + (n == 1 ? " difference" : " differences") + " between the radio and " +
                     s_.options.file + ". " + s_.core.texts.Text(kKeyPreviewAsk);
    s_.console.Err(TerminalText(question) + "\n");
    if (s_.options.yes) {
      s_.console.Err("-> yes (-y)\n");
      return kExitOk;
    }
    // With no terminal and no -y, the write is refused with kExitUsage and nothing is sent.
    if (!s_.console.Interactive()) {
      s_.console.Err("-> no (no terminal to ask; -y answers yes). Nothing was written to the radio.\n");
      return kExitUsage;
    }
    // Up to ten prompts. Spaces and tabs are dropped and letters lowered, so " Y es" counts as
    // "yes". End of input or "no" cancels, and any other text asks again.
    for (int attempt = 0; attempt < 10; ++attempt) {
      s_.console.Err("[yes / no] ");
      const auto line = s_.console.ReadLine();
      if (!line) break;
      std::string typed;
      for (const char ch : *line)
        if (ch != ' ' && ch != '\t') typed += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      if (typed == "y" || typed == "yes") return kExitOk;
      if (typed == "n" || typed == "no") break;
    }
    Say("write cancelled; nothing was sent");
    return kExitTransfer;
  }

  int Write() {
    // The file's data is put back into the document, because the reads before this step replaced
    // it.
    s_.core.document = file_;
    Transfer t(s_, Transfer::Kind::Write);
    // With a read back to come, the write's outcome is said once, after it.
    s_.questions.HoldWriteDone(seq_.Safety().verify);
    const int status = t.Run();
    s_.questions.HoldWriteDone(false);
    // Cut off half-way: the radio holds part of the new data (the line above
    // said so); the backup read before the write gives it its data back.
    if (status != kExitOk && t.Comm().LastOutcome().partlyWritten && !backupPath_.empty())
      s_.console.Err("tq318: " + TerminalText(s_.core.texts.Text(kKeyRestoreFromBackup)) + " " +
                     PrintableText(backupPath_) + "\n  (tq318 write " + Quoted(PrintableText(backupPath_)) +
                     " --port " + Quoted(PrintableText(s_.options.port.empty() ? std::string("DEV") : s_.options.port)) +
                     ")\n");
    return status;
  }

  int VerifyRead() {
    s_.files.CreateNewDocument(false);
    Transfer t(s_, Transfer::Kind::Verify);
    t.afterRead = [this, &t] {
      comparison_ = CompareWithWritten(s_.core.document, t.Comm().Fun().Main(), written_, s_.core.texts);
      if (comparison_.Same()) {
        Note(TerminalText(s_.core.texts.Text(kKeyWriteDone)) + "\n");
        Note(TerminalText(s_.core.texts.Text(kKeyVerifiedSame)) + "\n");
      } else {
        s_.console.Err(TerminalText(s_.core.texts.Text(kKeyVerifyDiffers)) + "\n");
        s_.console.Out(ComparisonText(comparison_, s_.options.file, s_.options.quiet));
      }
      // Returns Ok even when the data differs; that difference reaches the exit status through the
      // Compare step.
      return kExitOk;
    };
    return t.Run();
  }

  Session& s_;
  SafeWriteSequence seq_;
  Document file_;
  WrittenForm written_;
  std::string folder_;
  std::string serial_;
  std::string backupPath_;  // of the backup kept before the write
  Document radio_;
  Comparison comparison_;
};

}  // namespace

// Each option sets one field of options.safeWrite; only --backup-dir can fail, on an empty folder.
std::vector<OptionSpec> SafeWriteOptions() {
  return {
      {.name = "no-backup",
       .text = "do not read the radio first to keep its data as a backup",
       .take = [](Options& o, const std::string&) -> std::string {
         o.safeWrite.backup = false;
         return {};
       }},
      {.name = "backup-dir",
       .value = "DIR",
       .text = "keep the backup in DIR (default: the folder backups\n"
               "beside your settings)",
       .take = [](Options& o, const std::string& v) -> std::string {
         if (v.empty()) return "--backup-dir needs a folder";
         o.safeWrite.backupDir = v;
         return {};
       }},
      {.name = "preview",
       .text = "read the radio first, print what the write changes\n"
               "and ask (-y answers yes)",
       .take = [](Options& o, const std::string&) -> std::string {
         o.safeWrite.preview = true;
         return {};
       }},
      {.name = "verify",
       .text = "read the radio back after the write and compare",
       .take = [](Options& o, const std::string&) -> std::string {
         o.safeWrite.verify = true;
         return {};
       }},
  };
}

int RunSafeWrite(Session& s) {
  if (!EnterTestMode(s.options, s.core.ProgramFolder(), s.core.MySetupPath(), s.core.document, s.console))
    return kExitUsage;
  s.files.CreateNewDocument(false);
  if (!s.files.OpenFile(s.options.file)) return kExitUsage;
  if (!TakeTestDataForWrite(s.options, s.core.document, s.console)) return kExitUsage;
  const SafeWriteRequest& request = s.options.safeWrite;
  const WriteSafety safety{request.backup, request.preview, request.verify};
  WrittenForm written;
  // A plain write, or a file the link refuses to send before it sends
  // anything: the write alone, as it has always been.
  if ((!safety.backup && !safety.preview && !safety.verify) ||
      !PackAsWritten(s.core.document, s.options.file, written).empty()) {
    Transfer t(s, Transfer::Kind::Write);
    return t.Run();
  }
  SafeWriter writer(s, safety, std::move(written));
  return writer.Run();
}

}  // namespace tq::cli
