/*
 * Sets up a new document in two phases that callers run in order: ClearDocument puts fixed
 * defaults into the working image and the records kept beside it, then LoadDefaultData overlays
 * the model's default data file when one exists. Both read the document's model name and band
 * code. The data file's name is built from the model name, which is first checked to hold only
 * letters, digits and "-". Both phases end with the reference image as a copy of the working one.
 */
#include "NewDocument.h"

#include <ctime>

#include "Bands.h"
#include "DataFile.h"
#include "ModShowFreFun.h"
#include "NumberText.h"
#include "VersionTable.h"

namespace tq {
namespace {

// Pads single-digit values with one leading zero, e.g. 3 gives "03"; 12 stays "12".
std::string TwoDigits(int v) {
  std::string s = std::to_string(v);
  return s.size() < 2 ? "0" + s : s;
}

// An empty folder gives the bare name, and a folder ending in either slash kind gets no second
// separator, e.g. "Init" and "MV734_0.dat" give "Init/MV734_0.dat".
std::string Join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  const char last = folder.back();
  if (last == '/' || last == '\\') return folder + name;
  return folder + "/" + name;
}

}  // namespace

CalendarDate SystemToday() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r fills a caller-owned struct; tm_year counts from 1900 and tm_mon from 0, hence the
  // additions below.
  localtime_r(&now, &local);
  return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::string ShortDateText(const CalendarDate& date) {
  // The year is padded to four digits, so year 5, month 3, day 9 gives "0005-03-09".
  std::string year = std::to_string(date.year);
  while (year.size() < 4) year = "0" + year;
  return year + "-" + TwoDigits(date.month) + "-" + TwoDigits(date.day);
}

// Only the settings record and ResetInhibit are touched; channels, presets and test pairs are set
// by ClearDocument.
void ClearSettings(RadioImage& image) {
  SettingsRecord& s = image.Settings;
  s.Features = OptionalFeaturesRecord{};
  // Features not set here stay 0 after the reset of the whole record on the line above.
  s.Features.VoicePrompt = 1;
  s.Features.TailElimMode = 3;
  image.ResetInhibit = 0;

  s.Dtmf = DtmfRecord{};  // nine options 0, codes length 0 and blank
  s.Dtmf.OwnId = "000";
  s.Dtmf.OwnIdLength = 3;

  // Each of the four message lines gets the NUL-then-blanks form of an empty 16-character field.
  for (auto& line : s.MessageLines) line = NulThenBlanks<16>();

  s.Keys = KeyRecord{};
  s.Keys.LongPressTime = 10;
  s.Keys.AlarmLongPressTime = 10;

  // The alert and scan records are plain byte arrays and are zeroed element by element.
  s.Alert.fill(0);
  s.Scan.fill(0);
}

ChannelRecord NewChannelRecord(int chNo, std::string_view storedRx) {
  ChannelRecord c;
  c.ChNo = static_cast<Integer>(chNo);
  c.RxFre = storedRx;
  c.OffSetDir = 0;
  // All seven offset characters are NUL; this differs from the NUL-then-blanks form used for empty
  // text fields elsewhere.
  for (std::size_t i = 0; i < decltype(c.OffSet)::kSize; ++i) c.OffSet[i] = '\0';
  c.TxPower = 2;
  return c;
}

std::array<TestFrequencyPair, kExtraTestPairCount> DefaultExtraPairs() {
  static constexpr const char* kPairs[kExtraTestPairCount][2] = {
      {"40000000", "40010000"}, {"42050000", "42060000"}, {"44000000", "44010000"},
      {"47050000", "46060000"}, {"48000000", "47990000"}};
  std::array<TestFrequencyPair, kExtraTestPairCount> pairs{};
  for (int i = 0; i < kExtraTestPairCount; ++i) {
    pairs[i].RxFre = kPairs[i][0];
    pairs[i].TxFre = kPairs[i][1];
  }
  return pairs;
}

RadioInfoRecord DefaultRadioInfo(int bandCode, const FixedText<7>& modelName, const CalendarDate& today) {
  RadioInfoRecord info;
  const std::string date = ShortDateText(today);
  info.InfoBandCode = static_cast<Integer>(bandCode);
  info.InfoSpare = NulThenBlanks<16>();
  info.SerialNumber = NulThenBlanks<16>();
  info.ProducedDate = date;
  info.MaintainedDate = date;
  info.MaintainedDescription = NulThenBlanks<96>();
  info.VersionText = kOwnVersionShown;
  info.ModelText = modelName.Raw();
  info.AreaCode = "0595";
  // The manufacture code carries today's month, e.g. March gives "03-1-E-1".
  info.ManufactureCode = TwoDigits(today.month) + "-1-E-1";
  info.UserCode = "001A";
  info.DealerCode = NulThenBlanks<16>();
  info.StockDate = date;
  info.SellDate = date;
  info.Seller = NulThenBlanks<16>();
  return info;
}

// The accepted names never contain ".", "/" or "\\", so a name cannot add a folder level or a
// parent step to the path built by DefaultDataFile.
bool IsSafeModelName(const std::string& model) {
  if (model.empty()) return false;
  for (const char ch : model) {
    const bool letter = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
    const bool digit = ch >= '0' && ch <= '9';
    if (!letter && !digit && ch != '-') return false;
  }
  return true;
}

// Folder "/opt/x", model "MV734" and band 2 give "/opt/x/Init/MV734_2.dat"; a rejected model name
// gives the empty text, which LoadDefaultData treats as no own file.
std::string DefaultDataFile(const std::string& programFolder, const std::string& model, int bandCode) {
  if (!IsSafeModelName(model)) return {};
  return Join(Join(programFolder, kInitFolder), model + "_" + std::to_string(bandCode) + ".dat");
}

void ClearDocument(Document& doc, const CalendarDate& today) {
  RadioImage& w = doc.working;

  // 1. The untitled "new.dat".
  doc.fileName = kUntitledName;
  doc.untitled = true;

  // 2. Settings.
  ClearSettings(w);

  // 3. One channel, number 1, in the middle of the band.
  const FreContext fre = doc.Fre();
  // With the default limits 400 and 480 the midpoint is 440; ShortestText turns it into "440"
  // before GetSaveFre converts it to the stored form.
  const std::string middle = GetSaveFre(ShortestText((doc.band.lower + doc.band.upper) / 2), fre);
  w.ChannelCount = 0;
  w.Channels[0] = NewChannelRecord(1, middle);
  w.ChannelCount = 1;

  // 4. FM presets: all empty.
  for (auto& p : w.FmPresets) {
    // Blank = 1 marks the preset as holding no frequency, which matches the empty Frequency text.
    p.Blank = 1;
    p.Frequency = "";
  }

  // 5. Test pairs and the extra pairs.
  w.TestPairs[0].RxFre = "43510000";
  w.TestPairs[0].TxFre = "43510000";
  // Only pair 0 gets a frequency; pairs 1 to 10 are set to empty text.
  for (int i = 1; i < kTestPairCount; ++i) {
    w.TestPairs[i].RxFre = NulThenBlanks<8>();
    w.TestPairs[i].TxFre = NulThenBlanks<8>();
  }
  doc.extraPairs = DefaultExtraPairs();

  // 6. Model.
  w.Model.ModelName = doc.modelName;
  w.Model.BandCode = static_cast<Integer>(doc.BandCodeValue());

  // 7. Radio information.
  doc.info = DefaultRadioInfo(doc.BandCodeValue(), w.Model.ModelName, today);

  // 8. Side record.
  doc.workingSide.Tag = kOwnVersion;
  doc.workingSide.Flag = 1;

  // 9. The reference is the working document.
  doc.reference = doc.working;
  doc.referenceSide = doc.workingSide;
  if (doc.testMode) doc.referenceTest = doc.workingTest;
}

void LoadDefaultData(Document& doc, const std::string& programFolder, bool initialise, const Ui& ui) {
  const std::string model = doc.modelName;
  const std::string own = DefaultDataFile(programFolder, model, doc.BandCodeValue());
  // The model's own file for this band is loaded first, with its channels used as the initialise
  // flag decides.
  if (!own.empty() && IsRegularFile(own)) {
    DefaultFileLoad(doc, own, initialise, ui);
    return;
  }
  // Each model falls back to its own band-0 file.
  const std::string prefix = model + "_";
  const char* fallback = nullptr;
  // The prefix includes "_", so model "MV734" matches "MV734_0.dat" but not "MV734G_0.dat". Model
  // "MV734G" falls through to the second file. Any other model has no fallback.
  if (std::string_view(kFallbackFileMV734).starts_with(prefix)) {
    fallback = kFallbackFileMV734;
  } else if (std::string_view(kFallbackFileMV734G).starts_with(prefix)) {
    fallback = kFallbackFileMV734G;
  }
  if (fallback != nullptr) {
    const std::string path = Join(Join(programFolder, kInitFolder), fallback);
    if (IsRegularFile(path)) {
      PlainLoad(doc, path, ui);
      return;
    }
  }
  // Nothing to load: the reference is the working document again.
  doc.reference = doc.working;
  doc.referenceSide = doc.workingSide;
}

void NewDocument(Document& doc, const std::string& programFolder, bool initialise,
                 const CalendarDate& today, const Ui& ui) {
  // Clearing comes first, so the loaded data overlays the cleared values and anything the file
  // does not hold keeps its default.
  ClearDocument(doc, today);
  LoadDefaultData(doc, programFolder, initialise, ui);
}

}  // namespace tq
