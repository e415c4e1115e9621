#pragma once
// A run that writes one data file to many radios, as tq318 and the window
// both run it: the per-radio values (the radio-wide settings through the
// pages' rules, FeatureFields; every other field through the catalogue,
// CatalogueFields), each radio's backup kept before its write, the read back
// compared as `tq318 verify` compares, the log line of each radio. The loop
// and the link's transfers are here; the owner gives the serial port, the
// timers and a clock, and shows what happens.
#include <memory>
#include <string>

#include "link/FleetLoop.h"
#include "link/FleetTransfers.h"
#include "model/BackupFolder.h"
#include "model/Document.h"
#include "model/FleetPlan.h"

namespace tq::cli {

struct FleetJob {
  std::string dataFile;  // the path of the file, as given
  // The document written is that file as saved (the window may write a
  // document with changes not saved, or never saved).
  bool documentIsFile = true;
  FleetPlan plan;
  int count = 0;  // 0: no limit
  int timeoutMinutes = 240;
  std::string logFile;  // empty: no log
  // Each radio's data read and kept in the folder before it is written (the
  // folder keeping the newest backupsKept backups).
  bool backup = false;
  std::string backupFolder;
  int backupsKept = kDefaultBackupsKept;
};

// Why the job cannot start, or "": every position's values (1..count, the
// first one without a count) taken by the pages or the field catalogue and
// sendable, the log file writable and the backup folder usable. Nothing is
// written to a radio or the log.
std::string CheckFleetJob(const FleetJob& job, const Document& file, const std::string& programFolder);

class FleetSession : public FleetListener {
 public:
  // file: the document as opened from job.dataFile; it outlives the session.
  // setup.texts: the user's language; view: told everything, after the log.
  // The log's results are English, as the command line says them.
  FleetSession(const FleetJob& job, const Document& file, FleetTransferSetup setup, FleetClock& clock,
               const std::string& programFolder, FleetListener& view);
  ~FleetSession() override;

  FleetLoop& Loop() { return *loop_; }
  FleetTransfers& Transfers() { return *transfers_; }
  // Why the log stopped the run.
  const std::string& LogError() const { return logError_; }
  // A radio's result as the log says it: "written and verified" or "failed: <why>".
  std::string ResultText(const FleetRecord& record) const;

 protected:
  // --- FleetListener: the log, then the view ---
  void RadioStarted(int position, const FleetRadio& radio) override { view_.RadioStarted(position, radio); }
  void WriteStarted(int position) override { view_.WriteStarted(position); }
  void AlreadyDone(const FleetRadio& radio) override { view_.AlreadyDone(radio); }
  bool RadioFinished(const FleetRecord& record) override;
  void WaitingForNext() override { view_.WaitingForNext(); }
  void WaitingForAgain(int position, const FleetRadio& radio) override { view_.WaitingForAgain(position, radio); }
  void VerifyStarted(int position) override { view_.VerifyStarted(position); }
  void RunEnded(FleetEnd end) override { view_.RunEnded(end); }

 private:

  FleetJob job_;
  FleetListener& view_;
  std::unique_ptr<TextSource> english_;
  std::unique_ptr<FleetTransfers> transfers_;
  std::unique_ptr<FleetLoop> loop_;
  std::string logError_;
};

}  // namespace tq::cli
