#pragma once
// Program > Write to many radios...: the rules of the dialog without Qt. The
// dialog shows the data file, the per-radio ID option, the number of radios,
// the log file, Start/Stop, a table that grows one row per radio, the counts
// of radios written and failed, and a cue while the next radio may be
// connected. The run itself is told to this page as its listener.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "link/FleetLoop.h"
#include "model/Ui.h"

namespace tq {

// Language keys of the dialog.
inline constexpr int kKeyFleetMenu = 10304;
inline constexpr int kKeyFleetCaption = 10320;
inline constexpr int kKeyFleetDataFile = 10321;
inline constexpr int kKeyFleetOwnId = 10322;
inline constexpr int kKeyFleetLogFile = 10323;
inline constexpr int kKeyFleetStart = 10324;
inline constexpr int kKeyFleetStop = 10325;
inline constexpr int kKeyFleetColRadio = 10326;
inline constexpr int kKeyFleetColSerial = 10327;
inline constexpr int kKeyFleetColResult = 10328;
inline constexpr int kKeyFleetColSeconds = 10329;
inline constexpr int kKeyFleetVerified = 10330;
inline constexpr int kKeyFleetFailed = 10331;
inline constexpr int kKeyFleetFirst = 10332;
inline constexpr int kKeyFleetNext = 10333;
inline constexpr int kKeyFleetWriting = 10334;  // %1: the radio's number
inline constexpr int kKeyFleetOk = 10335;
inline constexpr int kKeyFleetFailedWhy = 10336;  // %1: why
inline constexpr int kKeyFleetStopped = 10337;
inline constexpr int kKeyFleetTimeout = 10338;    // %1: minutes
inline constexpr int kKeyFleetLogError = 10339;   // %1: why
inline constexpr int kKeyFleetOpenLog = 10340;
inline constexpr int kKeyFleetCount = 10341;
inline constexpr int kKeyFleetAlreadyDone = 10342;
inline constexpr int kKeyFleetDone = 10343;
inline constexpr int kKeyFleetBadCount = 10344;
// Why a radio failed (FleetReason), and the results as the log says them.
inline constexpr int kKeyFleetWhyCancelled = 10345;
inline constexpr int kKeyFleetWhyInterrupted = 10346;
inline constexpr int kKeyFleetWhyRefused = 10347;
inline constexpr int kKeyFleetWhyWrongModel = 10348;
inline constexpr int kKeyFleetWhyPassword = 10349;
inline constexpr int kKeyFleetWhyBadData = 10350;
inline constexpr int kKeyFleetWhyVerify = 10351;  // %1: the first difference
inline constexpr int kKeyFleetWhyMore = 10352;    // %1: how many more
inline constexpr int kKeyFleetWhyValues = 10353;
inline constexpr int kKeyFleetWhyStoppedBeforeVerify = 10354;
inline constexpr int kKeyFleetWhyBackup = 10355;
inline constexpr int kKeyFleetLogVerified = 10356;
inline constexpr int kKeyFleetLogFailed = 10357;  // %1: why
inline constexpr int kKeyFleetBackingUp = 10358;  // %1: the radio's number
inline constexpr int kKeyFleetOpenLogFailed = 10359;  // the log could not be opened; the file follows
inline constexpr int kKeyFleetVerifying = 10360;      // %1: the radio's number
inline constexpr int kKeyFleetIdsUsedUp = 10361;      // %1: the last own ID, %2: its radio
inline constexpr int kKeyFleetAgain = 10362;          // %1: the radio's number, %2: its serial number

// The user's settings file keeps the window's log file here.
inline constexpr const char* kFleetSection = "Fleet";
inline constexpr const char* kFleetLogFileKey = "LogFile";

// Why a radio failed, in the language of the texts: the reason, then its
// detail ("the radio does not fit the file (Band error!)").
std::string FleetReasonText(const TextSource& texts, const FleetRecord& record);
// The result as a log line says it: "written and verified" or "failed: <why>".
std::string FleetResultText(const TextSource& texts, const FleetRecord& record);

// Open Log: `show` opens the log with the desktop's program for it; when
// there is no such log or nothing opens it, a message names the file.
void OpenFleetLog(const std::string& logPath, const Ui& ui, const std::function<bool(const std::string&)>& show);

// The log file the user chose last (in mySetupPath), or `fallback` when none is kept.
std::string RememberedFleetLog(const std::string& mySetupPath, const std::string& fallback);
// Keeps the log file for the next run; false when the settings file cannot be written.
bool RememberFleetLog(const std::string& mySetupPath, const std::string& logPath);

struct FleetRow {
  int position = 0;
  std::string serial;
  std::string result;   // in the user's language
  std::string seconds;  // "9.4"
  bool verified = false;
  bool finished = false;  // false while the radio is being written
};

class FleetPageModel : public FleetListener {
 public:
  explicit FleetPageModel(const TextSource& texts) : texts_(texts) {}

  // --- What the user sets ---
  std::string dataFile;           // shown, not edited
  bool ownIdOn = false;
  std::string ownIdStart = "101";
  std::string countText = "0";    // 0: no limit
  std::string logPath;            // the user's log; the dialog keeps it per user

  // Checks the settings for a start: "" (and the count) when the run may
  // start, else what is wrong, in the user's language where there is a text.
  std::string CheckStart(int& count) const;
  // The run has started: rows and counts cleared, the cue for the first radio.
  void Started();

  // --- What the dialog shows ---
  bool Running() const { return running_; }
  const std::vector<FleetRow>& Rows() const { return rows_; }
  // Radios by their last result (a radio cut off and written again counts once).
  int Verified() const;
  int Failed() const { return static_cast<int>(lastVerified_.size()) - Verified(); }
  // The line under the table.
  const std::string& Status() const { return status_; }
  // The progress bar under the table: shown while a radio is read, written
  // and read back, at the percentage of the whole radio (0..100).
  bool ProgressShown() const { return phase_ != Phase::None; }
  int Percent() const;
  // A transfer of the run reached a percentage (its own, 0..100).
  void TransferPercent(int percent);
  // A radio may be connected now: the dialog shows its cue (and beeps once
  // when it turns on).
  bool NextRadioCue() const { return cue_; }
  std::string CountsText() const;

  // Told after every change; progress: after a change of the percentage alone.
  std::function<void()> changed;
  std::function<void()> progress;

  // --- FleetListener ---
  void RadioStarted(int position, const FleetRadio& radio) override;
  void WriteStarted(int position) override;
  void AlreadyDone(const FleetRadio& radio) override;
  bool RadioFinished(const FleetRecord& record) override;
  void WaitingForNext() override;
  void WaitingForAgain(int position, const FleetRadio& radio) override;
  void VerifyStarted(int position) override;
  void RunEnded(FleetEnd end) override;
  // Why the log stopped a run (set by the owner before RunEnded).
  std::string logError;
  int timeoutMinutes = 240;
  // Each radio is read for a backup before it is written.
  bool backup = false;

 private:
  std::string T(int key) const { return texts_.Text(key); }
  void Changed() {
    if (changed) changed();
  }

  // Where a radio stands, for the progress bar.
  enum class Phase { None, Backup, Write, Verify };
  void EnterPhase(Phase phase);

  const TextSource& texts_;
  Phase phase_ = Phase::None;
  int phasePercent_ = 0;
  bool running_ = false;
  bool cue_ = false;
  std::vector<FleetRow> rows_;
  std::map<int, bool> lastVerified_;  // position -> its radio's last result was verified
  std::string status_;
};

// "%1" in a text replaced by a value (FillIn), or the value after the text
// when a translation left the mark out.
std::string WithValue(const std::string& text, const std::string& value);

}  // namespace tq
