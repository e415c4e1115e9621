#include "cli/FleetSession.h"

#include <algorithm>
#include <ctime>

#include "app/core/FleetPageModel.h"
#include "app/core/LanguageTexts.h"
#include "app/core/Sha256.h"
#include "app/core/VersionManager.h"
#include "cli/FeatureFields.h"
#include "cli/Console.h"
#include "cli/VerifyCompare.h"
#include "cli/WrittenForm.h"
#include "model/FleetLog.h"

namespace tq::cli {

namespace {

// The radio-wide settings by their names in `tq318 set`, through the pages;
// every other field of the catalogue (a channel's as "CH 5 decode") as the
// configuration text takes it.
class PageFields : public FieldSetter {
 public:
  PageFields(Document& doc, const TextSource& texts) : fields_(doc, texts), catalogue_(doc, texts) {}
  bool Set(const std::string& name, const std::string& value, std::string& error) override {
    std::vector<std::string> offered;
    if (fields_.Offered(name, offered, error)) return fields_.Set(name, value, error);
    if (name.starts_with("CH ") || CatalogueFields::IsDocumentField(name)) return catalogue_.Set(name, value, error);
    error = "unknown field '" + name +
            "'; a setting is named as 'tq318 show' lists it (Settings.Features.TotTime), a channel's field as "
            "CH <channel> <" + CatalogueFields::ChannelKeys() + ">";
    return false;
  }

 private:
  FeatureFields fields_;
  CatalogueFields catalogue_;
};

// The values are the items as the pages show them in English, as with `tq318 set`.
std::unique_ptr<TextSource> EnglishTexts(const std::string& programFolder) {
  return std::make_unique<LanguageTexts>(JoinPath(JoinPath(programFolder, "language"), "english.ini"));
}

// The values of one position into a document, and whether it can then be
// sent to a radio (as a write checks it before sending anything).
bool PrepareDocument(const FleetPlan& plan, int position, Document& doc, const TextSource& english,
                     std::string& error) {
  {
    PageFields fields(doc, english);
    if (!ApplyFleetValues(plan, position, fields, error)) return false;
  }
  RememberedOptionBits unused{};
  ModCommFun packer(doc, unused);
  if (const int bad = packer.FirstUnpackableChannel(); bad != 0) {
    error = "channel " + std::to_string(bad) + " has a receive frequency that is not a number";
    return false;
  }
  if (const auto problem = packer.FirstRangeProblem()) {
    error = "radio " + std::to_string(position) + ": " + PrintableText(problem->Describe()) +
            " is outside what the program offers";
    return false;
  }
  return true;
}

std::string LocalTimeNow() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

// Keeps a radio's data as a data file in the folder; empty when kept, else why not.
std::string KeepBackup(const FleetJob& job, const Document& radioData, const FleetRadio& radio) {
  std::string why;
  if (!PrepareBackupFolder(job.backupFolder, why)) return job.backupFolder + ": " + why;
  const SavedBackup saved = SaveBackup(radioData, job.backupFolder, radio.serial, BackupTimeNow(), job.backupsKept);
  if (saved.path.empty()) return job.backupFolder + ": " + saved.why;
  return {};
}

}  // namespace

std::string CheckFleetJob(const FleetJob& job, const Document& file, const std::string& programFolder) {
  if (job.plan.ownIdStart) {
    const std::string why = CheckOwnIdStart(*job.plan.ownIdStart, job.count);
    if (!why.empty()) return why;
  }
  const auto english = EnglishTexts(programFolder);
  // Positions differ by their own ID (its digits checked above for the whole
  // count) and by "{n}" patterns. Without a pattern the first and the last
  // position stand for every other, so a long --count is checked at once.
  const bool patterned = std::any_of(job.plan.values.begin(), job.plan.values.end(), [](const FleetValue& v) {
    return v.pattern.find("{n}") != std::string::npos;
  });
  const int last = std::max(job.count, 1);
  for (int n = 1; n <= last; ++n) {
    if (!patterned && n != 1 && n != last) continue;
    Document copy = file;
    std::string error;
    if (!PrepareDocument(job.plan, n, copy, *english, error)) return error;
  }
  if (!job.logFile.empty()) {
    // A new log gets its header now.
    std::string error;
    if (!AppendLogLine(job.logFile, "", error)) return "cannot write the log " + job.logFile + ": " + error;
  }
  if (job.backup) {
    std::string why;
    if (!PrepareBackupFolder(job.backupFolder, why))
      return "cannot keep backups in " + job.backupFolder + (why.empty() ? "" : ": " + why);
  }
  return {};
}

FleetSession::FleetSession(const FleetJob& job, const Document& file, FleetTransferSetup setup, FleetClock& clock,
                           const std::string& programFolder, FleetListener& view)
    : job_(job), view_(view), english_(EnglishTexts(programFolder)) {
  const TextSource& texts = setup.texts;
  setup.english = english_.get();
  transfers_ = std::make_unique<FleetTransfers>(file, std::move(setup));
  loop_ = std::make_unique<FleetLoop>(*transfers_, clock, *this,
                                      FleetSettings{job_.count, static_cast<long long>(job_.timeoutMinutes) * 60 * 1000,
                                                    250, job_.backup, LastPosition(job_.plan)});
  transfers_->SetLoop(loop_.get());
  transfers_->prepare = [this](int position, Document& doc, std::string& error) {
    return PrepareDocument(job_.plan, position, doc, *english_, error);
  };
  // As `tq318 verify` compares: the document packed as a write sends it.
  transfers_->compare = [this, &texts](const Document& written, const MainBuffer&, const Document& radio,
                                       const MainBuffer& read) {
    WrittenForm form;
    if (const std::string why = PackAsWritten(written, job_.dataFile, form); !why.empty())
      return FleetStep{FleetStepKind::Failed, FleetReason::VerifyDiffers, OneLine(why)};
    const Comparison c = CompareWithWritten(radio, read, form, texts);
    if (c.Same()) return FleetStep{};
    FleetStep step{FleetStepKind::Failed, FleetReason::VerifyDiffers,
                   OneLine(PrintableText(FormatDifference(c.fields.front()))), static_cast<int>(c.fields.size()) - 1};
    // The log says the difference in English.
    const Comparison english = CompareWithWritten(radio, read, form, *english_);
    if (!english.fields.empty()) step.logDetail = OneLine(PrintableText(FormatDifference(english.fields.front())));
    return step;
  };
  transfers_->keepBackup = [this](const Document& radioData, const FleetRadio& radio) {
    return KeepBackup(job_, radioData, radio);
  };
}

std::string FleetSession::ResultText(const FleetRecord& record) const {
  // In English, with what the link said in English.
  FleetRecord english = record;
  if (!record.logDetail.empty()) english.detail = record.logDetail;
  return FleetResultText(*english_, english);
}

FleetSession::~FleetSession() = default;

bool FleetSession::RadioFinished(const FleetRecord& r) {
  const bool viewed = view_.RadioFinished(r);
  if (job_.logFile.empty()) return viewed;
  // What this radio was sent: the radio memory as the write packed it.
  const auto& sent = transfers_->SentImage();
  const FleetLogEntry e{LocalTimeNow(),
                        r.radio.serial,
                        r.radio.model,
                        r.radio.band,
                        r.radio.firmware,
                        job_.documentIsFile ? job_.dataFile : std::string(kLogUnsavedDocument),
                        sent ? ToHex(Sha256Of(std::string_view(reinterpret_cast<const char*>(sent->data()), sent->size())))
                             : std::string(),
                        FleetValuesText(job_.plan, r.position),
                        ResultText(r)};
  std::string error;
  if (AppendLogLine(job_.logFile, FleetLogLine(e), error)) return viewed;
  logError_ = "cannot write the log " + job_.logFile + ": " + error;
  return false;
}

}  // namespace tq::cli
