#include "cli/FleetSession.h"

#include <ctime>
#include <fstream>
#include <iterator>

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

// The fields by their names in `tq318 set`, through the pages.
class PageFields : public FieldSetter {
 public:
  PageFields(Document& doc, const TextSource& texts) : fields_(doc, texts) {}
  bool Set(const std::string& name, const std::string& value, std::string& error) override {
    return fields_.Set(name, value, error);
  }

 private:
  FeatureFields fields_;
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

std::string Sha256OfFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return ToHex(Sha256Of(bytes));
}

std::string LocalTimeNow() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

}  // namespace

std::string CheckFleetJob(const FleetJob& job, const Document& file, const std::string& programFolder) {
  if (job.plan.ownIdStart) {
    const std::string why = CheckOwnIdStart(*job.plan.ownIdStart, job.count);
    if (!why.empty()) return why;
  }
  const auto english = EnglishTexts(programFolder);
  for (int n = 1; n <= std::max(job.count, 1); ++n) {
    Document copy = file;
    std::string error;
    if (!PrepareDocument(job.plan, n, copy, *english, error)) return error;
  }
  if (!job.logFile.empty()) {
    std::string error;
    if (!AppendLogLine(job.logFile, "", error)) return "cannot write the log " + job.logFile + ": " + error;
  }
  return {};
}

std::string FleetResultText(const FleetRecord& r) {
  return r.result == FleetResult::Verified ? "written and verified" : "failed: " + r.reason;
}

FleetSession::FleetSession(const FleetJob& job, const Document& file, FleetTransferSetup setup, FleetClock& clock,
                           const std::string& programFolder, FleetListener& view)
    : job_(job), sha256_(Sha256OfFile(job.dataFile)), view_(view), english_(EnglishTexts(programFolder)) {
  const TextSource& texts = setup.texts;
  transfers_ = std::make_unique<FleetTransfers>(file, std::move(setup));
  loop_ = std::make_unique<FleetLoop>(
      *transfers_, clock, *this,
      FleetSettings{job_.count, static_cast<long long>(job_.timeoutMinutes) * 60 * 1000, 250});
  transfers_->SetLoop(loop_.get());
  transfers_->prepare = [this](int position, Document& doc, std::string& error) {
    return PrepareDocument(job_.plan, position, doc, *english_, error);
  };
  // As `tq318 verify` compares: the document packed as a write sends it.
  transfers_->compare = [this, &texts](const Document& written, const MainBuffer&, const Document& radio,
                                       const MainBuffer& read) {
    WrittenForm form;
    if (const std::string why = PackAsWritten(written, job_.dataFile, form); !why.empty()) return why;
    const Comparison c = CompareWithWritten(radio, read, form, texts);
    if (c.Same()) return std::string();
    std::string text = PrintableText(FormatDifference(c.fields.front()));
    if (c.fields.size() > 1) text += " and " + std::to_string(c.fields.size() - 1) + " more";
    return text;
  };
}

FleetSession::~FleetSession() = default;

bool FleetSession::RadioFinished(const FleetRecord& r) {
  const bool viewed = view_.RadioFinished(r);
  if (job_.logFile.empty()) return viewed;
  const FleetLogEntry e{LocalTimeNow(),
                        r.radio.serial,
                        r.radio.model,
                        r.radio.band,
                        r.radio.firmware,
                        job_.dataFile,
                        sha256_,
                        FleetValuesText(job_.plan, r.position),
                        FleetResultText(r)};
  std::string error;
  if (AppendLogLine(job_.logFile, FleetLogLine(e), error)) return viewed;
  logError_ = "cannot write the log " + job_.logFile + ": " + error;
  return false;
}

}  // namespace tq::cli
