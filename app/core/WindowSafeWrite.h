#pragma once
// Program > Write to radio with the write options around it (Settings >
// Write options): with a backup, the radio's information block (its serial
// number names the backup) and its configuration are read first, each into
// a document of its own, the configuration is kept in the backups folder,
// the differences between the radio and the document are shown and the
// question to write is asked; then the window's write runs as it always
// has; with verify, the radio is read back, again into a document of its
// own, and compared with what was written. The working document, its undo
// history, its changed state and the open pages are never touched by these
// reads.
//
// The reads go through a second ModComm (the reader) over a document of its
// own, on the same port, timers, password dialog and progress window as the
// window's link (the writer); the owner routes the port's receive event,
// the reply timer and the progress window's Cancel to ActiveLink(). The
// reader's routine read confirmation and its success box are passed over:
// the write asks the one question.
#include <functional>
#include <string>
#include <vector>

#include "app/core/SafeWrite.h"
#include "app/core/WriteOptions.h"
#include "link/ModComm.h"
#include "model/BackupFolder.h"
#include "model/ConfigDiff.h"

namespace tq {

inline constexpr int kKeyBackupReadLabel = 9139;  // progress label of the reads before the write
inline constexpr int kKeyVerifyReadLabel = 9140;  // progress label of the read back
inline constexpr int kKeyMismatchLine = 9141;     // "%1: the radio holds %2, written was %3"
inline constexpr int kKeyMoreMismatches = 9142;   // "... and %1 more"
inline constexpr int kKeyPreviewWrite = 9143;     // the preview's button to write

// The message sink of the window's link: passes every box on, except the
// write's own confirmation (9005) while a write whose question was answered
// already (the preview's) starts, and the write's success box (9010) while a
// read back is still to tell whether the write succeeded.
class WriteConfirmSink : public MessageSink {
 public:
  explicit WriteConfirmSink(MessageSink& inner) : inner_(inner) {}
  // Between the two, a write confirmation is answered OK without a box.
  void Arm() { armed_ = true; }
  void Disarm() { armed_ = false; }
  // While held, the write's success box is passed over.
  void HoldWriteDone(bool hold) { holdDone_ = hold; }
  Answer Show(const Message& message) override;

 private:
  MessageSink& inner_;
  bool armed_ = false;
  bool holdDone_ = false;
};

// What the window says after a write that failed, beyond the link's own
// boxes: for a write cut off half-way, that the radio holds part of the new
// data and which backup restores it (backupPath; empty without one). Empty
// when there is nothing to add (a write that changed nothing on the radio,
// or one the user cancelled without a backup: the link said so).
std::string WriteFailureNote(const TransferOutcome& outcome, const std::string& backupPath, const TextSource& texts);

// What the preview dialog shows.
struct WritePreview {
  std::string title;
  std::string backupLine;  // where the backup was kept; empty without one
  std::string heading;     // above the list
  std::vector<std::string> lines;  // "CH 5 decode: 97.4 -> 100.0", radio -> document
  std::string summary;     // "3 differences", "No differences"
  std::string question;    // write these changes? / nothing differs: write anyway?
  std::string writeCaption;
};
WritePreview MakeWritePreview(const std::vector<config::Difference>& differences, const std::string& backupPath,
                              const TextSource& texts);

// A field the radio, read back, holds otherwise than it was written.
struct FieldMismatch {
  std::string field;    // "CH 5 TxPower"
  std::string radio;    // as read back
  std::string written;  // as written
};
// The message of a read back that differs: 9135, then a line per field (the
// first 30, then how many more).
std::string MismatchText(const std::vector<FieldMismatch>& mismatches, const TextSource& texts);

// What the window gives the safe write.
class SafeWriteHost {
 public:
  virtual ~SafeWriteHost() = default;
  // Runs a step once the event being handled is over (a transfer tells its
  // end from inside the link's handlers).
  virtual void Defer(std::function<void()> step) = 0;
  // The preview dialog; true: write.
  virtual bool AskToWrite(const WritePreview& preview) = 0;
  virtual BackupTime Now() const = 0;
  // Packs the document as the write sends it and keeps it for the
  // comparison; false when the link would refuse to send it (the plain
  // write then says why and sends nothing).
  virtual bool PrepareWritten(const Document& doc) = 0;
  // The radio as read back (document and memory) against what was written.
  virtual std::vector<FieldMismatch> CompareWithWritten(const Document& radio, const MainBuffer& radioMain) = 0;
  // The safe write ended.
  virtual void SafeWriteEnded(SafeWriteEnd end) = 0;
};

// The reader's outside: the window link's port, timers, texts, message
// boxes, password dialog, progress window, version table and hand-over.
struct SafeWriteLink {
  SerialPort& port;
  Timers& timers;
  const TextSource& texts;
  MessageSink& messages;
  PasswordDialog& passwordDialog;
  ProgressWindow& progress;
  const VersionTable& versions;
  VersionHandOver& handOver;
};

class WindowSafeWrite : private LinkViews,
                        private TransferObserver,
                        private MessageSink,
                        private ProgressWindow {
 public:
  // working: the window's document; writer: the window's link (its outcomes
  // reach WriterFinished through the window); remembered: the option bits
  // of the program settings.
  WindowSafeWrite(Document& working, ModComm& writer, WriteConfirmSink& confirm, RememberedOptionBits& remembered,
                  std::string programFolder, std::string mySetupPath, SafeWriteLink link, SafeWriteHost& host);
  ~WindowSafeWrite() override;

  // The write, once the pending edits are stored. False when the options ask
  // for neither a backup nor a verify, or when the document cannot be sent
  // (the caller then writes as always, which names the problem).
  bool Start(const WriteOptions& options);
  bool Running() const { return running_; }
  // The link whose transfer is under way: the reader during its reads, the
  // writer otherwise.
  ModComm& ActiveLink();
  ModComm& Reader() { return reader_; }
  // The window's link ended a transfer.
  void WriterFinished(const TransferOutcome& outcome);

  // The last safe write.
  SafeWriteEnd End() const { return end_; }
  SafeWriteStep FailedStep() const { return seq_.FailedStep(); }
  const std::string& BackupPath() const { return backupPath_; }
  const std::vector<FieldMismatch>& Mismatches() const { return mismatches_; }

 private:
  void Run(SafeWriteStep step);
  void StartReader(int kind);
  void ReaderEnded(const TransferOutcome& outcome);
  void StartWriter();
  bool SaveBackup();
  bool Preview();
  bool Compare();
  void Finish();
  bool BackupRefused(const std::string& why);

  // --- LinkViews: nothing shows the reader's document ---
  void StorePendingEdits(int) override {}
  void RadioInfoOutdated() override {}
  void ReadReceived() override {}
  void ShowResult(int) override {}
  // --- TransferObserver: the reader's outcomes ---
  void TransferFinished(const TransferOutcome& outcome) override;
  // --- MessageSink: the reader's boxes ---
  Answer Show(const Message& message) override;
  // --- ProgressWindow: the window's, with a label of its own ---
  void Show() override { link_.progress.Show(); }
  void Close() override { link_.progress.Close(); }
  bool IsVisible() const override { return link_.progress.IsVisible(); }
  void SetCaption(const std::string& text) override { link_.progress.SetCaption(text); }
  void SetLabel(const std::string&) override { link_.progress.SetLabel(link_.texts.Text(readLabel_)); }
  void SetPercent(int percent) override { link_.progress.SetPercent(percent); }

  Document& working_;
  ModComm& writer_;
  WriteConfirmSink& confirm_;
  std::string programFolder_;
  std::string mySetupPath_;
  SafeWriteLink link_;
  SafeWriteHost& host_;
  Ui readerUi_;
  Document radio_;  // the reader's document: the radio as last read
  ModComm reader_;

  SafeWriteSequence seq_{WriteSafety{}};
  WriteOptions options_;
  bool running_ = false;
  int readLabel_ = kKeyBackupReadLabel;
  bool readerReported_ = false;
  bool writerReported_ = false;
  std::string folder_;
  std::string serial_;
  std::string backupPath_;
  std::vector<FieldMismatch> mismatches_;
  SafeWriteEnd end_ = SafeWriteEnd::None;
};

}  // namespace tq
