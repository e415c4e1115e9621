/*
 * Turns the events of a run over many radios into what its dialog shows: table rows, the status
 * line, the counts and a progress percentage. It also holds helpers that word failure reasons and
 * keep the log path in the user's settings file. The run calls the listener methods in order:
 * Started first, then for each radio RadioStarted, then WriteStarted and VerifyStarted when they
 * apply, then RadioFinished, and RunEnded last. Each change goes through Changed to the dialog's
 * changed callback, while a bare percentage goes to progress. Rows are appended once per attempt,
 * but lastVerified_ keeps one result per position for the counts.
 */
#include "app/core/FleetPageModel.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "model/FleetPlan.h"
#include "model/TextFill.h"
#include "platform/core/IniFile.h"

namespace tq {

std::string FleetReasonText(const TextSource& texts, const FleetRecord& r) {
  // With an empty detail this gives the key's text alone; otherwise it gives the text, a space,
  // and the detail in parentheses.
  const auto withDetail = [&](int key) {
    return r.detail.empty() ? texts.Text(key) : texts.Text(key) + " (" + r.detail + ")";
  };
  switch (r.reason) {
    case FleetReason::None: return r.detail;
    case FleetReason::Cancelled: return texts.Text(kKeyFleetWhyCancelled);
    case FleetReason::Interrupted: return texts.Text(kKeyFleetWhyInterrupted);
    case FleetReason::Refused: return withDetail(kKeyFleetWhyRefused);
    case FleetReason::WrongModel: return withDetail(kKeyFleetWhyWrongModel);
    case FleetReason::Password: return withDetail(kKeyFleetWhyPassword);
    case FleetReason::BadData: return withDetail(kKeyFleetWhyBadData);
    case FleetReason::VerifyDiffers: {
      // The first difference fills %1; when more is above zero, the "more" text with that count
      // follows after a space.
      std::string text = WithValue(texts.Text(kKeyFleetWhyVerify), r.detail);
      if (r.more > 0) text += " " + WithValue(texts.Text(kKeyFleetWhyMore), std::to_string(r.more));
      return text;
    }
    case FleetReason::Values:
      // Values joins its detail with ": " rather than with parentheses.
      return r.detail.empty() ? texts.Text(kKeyFleetWhyValues) : texts.Text(kKeyFleetWhyValues) + ": " + r.detail;
    case FleetReason::StoppedBeforeVerify: return texts.Text(kKeyFleetWhyStoppedBeforeVerify);
    case FleetReason::BackupNotKept: return withDetail(kKeyFleetWhyBackup);
    case FleetReason::Other: return r.detail;
  }
  // Reached only for a reason value outside the cases listed above.
  return r.detail;
}

std::string FleetResultText(const TextSource& texts, const FleetRecord& r) {
  if (r.result == FleetResult::Verified) return texts.Text(kKeyFleetLogVerified);
  return WithValue(texts.Text(kKeyFleetLogFailed), FleetReasonText(texts, r));
}

void OpenFleetLog(const std::string& logPath, const Ui& ui, const std::function<bool(const std::string&)>& show) {
  std::error_code ec;
  // Because of short-circuiting, show is called only for a non-empty path naming an existing
  // regular file, and a failed check counts as not a file. The message follows when either test
  // fails or show returns false.
  if (!logPath.empty() && std::filesystem::is_regular_file(logPath, ec) && show(logPath)) return;
  ui.ShowText(ui.Text(kKeyFleetOpenLogFailed) + "\n" + logPath, Buttons::Ok, Icon::Exclamation, kKeyFleetOpenLogFailed);
}

std::string RememberedFleetLog(const std::string& mySetupPath, const std::string& fallback) {
  const std::string kept = ini::Read(mySetupPath, kFleetSection, kFleetLogFileKey, {}, 4096);
  // A missing or empty entry in the settings file gives fallback.
  return kept.empty() ? fallback : kept;
}

bool RememberFleetLog(const std::string& mySetupPath, const std::string& logPath) {
  // One line of the settings file: a name with a line break is not kept.
  if (logPath.find_first_of("\r\n") != std::string::npos) return false;
  // The answer is the write's own result.
  return ini::Write(mySetupPath, kFleetSection, kFleetLogFileKey, logPath);
}

std::string WithValue(const std::string& text, const std::string& value) {
  // Without the mark, the value follows after a space: text "Writing" and value "3" give "Writing
  // 3".
  if (text.find("%1") == std::string::npos) return text + " " + value;
  return FillIn(text, {value});
}

std::string FleetPageModel::CheckStart(int& count) const {
  count = 0;
  // An empty count means "0", which sets no limit. Only up to six digits pass, so "999999" is the
  // largest count and std::stoi cannot overflow. A sign, a space or seven digits give the
  // bad-count text, with count left at 0.
  const std::string c = countText.empty() ? "0" : countText;
  if (c.size() > 6 || c.find_first_not_of("0123456789") != std::string::npos) return T(kKeyFleetBadCount);
  count = std::stoi(c);
  // With per-radio IDs on, the ID start is checked against the count, and that check's text is the
  // answer.
  if (ownIdOn) return CheckOwnIdStart(ownIdStart, count);
  return {};
}

namespace {

// The share of each step in a radio's time on the wire: the backup read
// 4.85 s, the write 4.30 s, the read back 4.85 s.
constexpr int kBackupWeight = 485;
constexpr int kWriteWeight = 430;
constexpr int kVerifyWeight = 485;

}  // namespace

// Each phase fills its weighted slice of the whole radio. With backup on, whole is 1400, so Write
// at 50 percent gives (485*100 + 430*50) / 1400 = 50. Without backup, whole is 915, and Verify at
// 0 gives 43000 / 915 = 46 after integer division.
int FleetPageModel::Percent() const {
  const int backupShare = backup ? kBackupWeight : 0;
  int before = 0;
  int weight = 0;
  switch (phase_) {
    case Phase::None: return 0;
    case Phase::Backup: before = 0; weight = kBackupWeight; break;
    case Phase::Write: before = backupShare; weight = kWriteWeight; break;
    case Phase::Verify: before = backupShare + kWriteWeight; weight = kVerifyWeight; break;
  }
  const int whole = backupShare + kWriteWeight + kVerifyWeight;
  return std::clamp((before * 100 + weight * phasePercent_) / whole, 0, 100);
}

void FleetPageModel::TransferPercent(int percent) {
  if (phase_ == Phase::None) return;  // the information read before a radio starts
  // Only the progress callback is told, not changed, so the dialog can redraw just the bar.
  phasePercent_ = std::clamp(percent, 0, 100);
  if (progress) progress();
}

void FleetPageModel::EnterPhase(Phase phase) {
  // Each phase starts its own share at 0, so the bar never carries over the previous phase's
  // percentage.
  phase_ = phase;
  phasePercent_ = 0;
}

void FleetPageModel::Started() {
  running_ = true;
  EnterPhase(Phase::None);
  // Rows and per-position results from an earlier run are dropped, so the counts restart at zero.
  rows_.clear();
  lastVerified_.clear();
  cue_ = true;
  status_ = T(kKeyFleetFirst);
  Changed();
}

std::string FleetPageModel::CountsText() const {
  return T(kKeyFleetVerified) + " " + std::to_string(Verified()) + "    " + T(kKeyFleetFailed) + " " +
         std::to_string(Failed());
}

int FleetPageModel::Verified() const {
  int n = 0;
  // The map has one entry per position, so a radio written again at the same position counts only
  // by its last result.
  for (const auto& [position, verified] : lastVerified_) n += verified;
  return n;
}

void FleetPageModel::RadioStarted(int position, const FleetRadio& radio) {
  // The cue goes off as soon as a radio is being worked on.
  cue_ = false;
  FleetRow row;
  row.position = position;
  row.serial = radio.serial;
  row.result = WithValue(T(backup ? kKeyFleetBackingUp : kKeyFleetWriting), std::to_string(position));
  rows_.push_back(row);
  status_ = row.result;
  // Without backup, the first phase is Write and the backup slice of Percent is zero.
  EnterPhase(backup ? Phase::Backup : Phase::Write);
  Changed();
}

void FleetPageModel::WriteStarted(int position) {
  EnterPhase(Phase::Write);
  // Without backup, RadioStarted has already shown the writing text. A finished or absent last row
  // is left untouched, and only the phase moves on.
  if (!backup || rows_.empty() || rows_.back().finished) {
    Changed();
    return;
  }
  rows_.back().result = WithValue(T(kKeyFleetWriting), std::to_string(position));
  status_ = rows_.back().result;
  Changed();
}

void FleetPageModel::VerifyStarted(int position) {
  EnterPhase(Phase::Verify);
  // Only an unfinished last row takes the verifying text; the phase changes either way.
  if (!rows_.empty() && !rows_.back().finished) {
    rows_.back().result = WithValue(T(kKeyFleetVerifying), std::to_string(position));
    status_ = rows_.back().result;
  }
  Changed();
}

void FleetPageModel::AlreadyDone(const FleetRadio& radio) {
  status_ = T(kKeyFleetAlreadyDone) + " (" + radio.serial + ")";
  Changed();
}

bool FleetPageModel::RadioFinished(const FleetRecord& r) {
  EnterPhase(Phase::None);
  // When no unfinished row is open, a row is made from the record, so every finish appears in the
  // table even without a RadioStarted.
  if (rows_.empty() || rows_.back().finished) rows_.push_back(FleetRow{r.position, r.radio.serial, {}, {}, false, false});
  FleetRow& row = rows_.back();
  row.finished = true;
  row.verified = r.result == FleetResult::Verified;
  row.result = row.verified ? T(kKeyFleetOk) : WithValue(T(kKeyFleetFailedWhy), FleetReasonText(texts_, r));
  char buf[32];
  // Milliseconds become seconds with one decimal: 9400 becomes "9.4".
  std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(r.milliseconds) / 1000.0);
  row.seconds = buf;
  // A later attempt at the same position overwrites this entry.
  lastVerified_[r.position] = row.verified;
  Changed();
  // Always returns true.
  return true;
}

void FleetPageModel::WaitingForNext() {
  cue_ = true;
  status_ = T(kKeyFleetNext);
  Changed();
}

void FleetPageModel::WaitingForAgain(int position, const FleetRadio& radio) {
  cue_ = true;
  // "-" is shown in the serial's place when the radio reported none.
  status_ = FillIn(T(kKeyFleetAgain), {std::to_string(position), radio.serial.empty() ? "-" : radio.serial});
  Changed();
}

void FleetPageModel::RunEnded(FleetEnd end) {
  running_ = false;
  cue_ = false;
  EnterPhase(Phase::None);
  switch (end) {
    case FleetEnd::Count: status_ = T(kKeyFleetDone); break;
    case FleetEnd::ValuesUsedUp: {
      // The message names the last own ID and the radio position it belongs to.
      const int last = LastOwnIdPosition(ownIdStart);
      status_ = FillIn(T(kKeyFleetIdsUsedUp), {OwnIdAt(ownIdStart, last), std::to_string(last)});
      break;
    }
    case FleetEnd::Timeout: status_ = WithValue(T(kKeyFleetTimeout), std::to_string(timeoutMinutes)); break;
    case FleetEnd::LogFailed: status_ = WithValue(T(kKeyFleetLogError), logError); break;
    // Stopped and None share the stopped text.
    case FleetEnd::Stopped:
    case FleetEnd::None: status_ = T(kKeyFleetStopped); break;
  }
  Changed();
}

}  // namespace tq
