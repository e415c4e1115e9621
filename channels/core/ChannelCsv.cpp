/*
 * Converts between the channel list and CSV text in the shared generic layout, and turns the
 * outcomes into report text. Import reads the text with ReadCsv, maps header names to column
 * positions and runs each data row through PlanRow, which checks band, mode, duplex, tones, skip
 * and power into a Plan. Only after every row is checked does ApplyPlan write the accepted plans
 * through the ChannelStore, all inside one undo scope. Export walks the live channels in
 * channel-number order and derives the tone mode from the two tone indices. Frequencies are whole
 * units cut after the fifth decimal; Mhz also keeps the further digits so that band checks see
 * them.
 */
#include "ChannelCsv.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

#include "model/ChannelAddress.h"
#include "model/DataFile.h"
#include "model/ModShowFreFun.h"
#include "model/NumberText.h"

namespace tq {

namespace {

// Column positions in the layout's order; kHeader and every per-row field vector are indexed by
// these, and kColumnCount sizes them.
enum Column {
  kLocation, kName, kFrequency, kDuplex, kOffset, kTone, kRToneFreq, kCToneFreq, kDtcsCode, kDtcsPolarity,
  kRxDtcsCode, kCrossMode, kMode, kTStep, kSkip, kPower, kComment, kUrcall, kRpt1call, kRpt2call, kDvcode,
  kColumnCount
};

constexpr std::array<const char*, kColumnCount> kHeader{
    "Location", "Name",       "Frequency", "Duplex", "Offset", "Tone",    "rToneFreq",
    "cToneFreq", "DtcsCode",  "DtcsPolarity", "RxDtcsCode", "CrossMode", "Mode", "TStep",
    "Skip",     "Power",      "Comment",   "URCALL", "RPT1CALL", "RPT2CALL", "DVCODE"};

// The values a column takes when it is missing or empty.
constexpr const char* kDefaultCtcss = "88.5";
constexpr const char* kDefaultDcs = "023";
constexpr const char* kDefaultPolarity = "NN";
constexpr const char* kDefaultCross = "Tone->Tone";

// The three power levels as written on export.
constexpr std::array<const char*, 3> kPowerWatts{"1.0W", "3.0W", "5.0W"};
// PowerLevel compares against these thresholds: below 200000 is low, below 400000 is middle, and
// anything above is high.
constexpr long long kMiddleFromUnits = 200000;  // 2 W in hundred-thousandths
constexpr long long kHighFromUnits = 400000;    // 4 W

// Spacing codes as the store and ChannelRecord::ChSpace hold them; import only ever produces wide
// or narrow.
constexpr int kSpaceWide = 0, kSpaceMiddle = 1, kSpaceNarrow = 2;
// Tone-list index ranges as this code uses them: 1..50 are CTCSS, 51..166 are DCS with N polarity,
// and 167..282 are the same codes with R polarity. Index 0 means no tone.
constexpr int kFirstDcs = 51, kFirstDcsInverted = 167, kDcsCount = 116, kCtcssCount = 50;

// The cast to unsigned char keeps std::tolower defined for bytes above 127.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool SameWord(std::string_view a, std::string_view b) { return Lower(a) == Lower(b); }

// The mapping of the header's names to field positions.
struct Columns {
  std::array<int, kColumnCount> at{};
  std::size_t headerFields = 0;
};

// The header is matched case-insensitively after trimming. A later duplicate of a name is ignored
// because only a still-unset column (-1) is filled, and unknown names are ignored.
Columns FindColumns(const CsvRecord& header) {
  Columns c;
  c.at.fill(-1);
  // The header's field count is kept so that PlanRow can reject rows whose extra fields hold text.
  c.headerFields = header.fields.size();
  for (std::size_t i = 0; i < header.fields.size(); ++i) {
    const std::string name = TrimBlanks(header.fields[i]);
    for (int k = 0; k < kColumnCount; ++k)
      if (c.at[k] < 0 && SameWord(name, kHeader[k])) c.at[k] = static_cast<int>(i);
  }
  return c;
}

// A row as the rules see it: each column's trimmed text ("" when missing).
struct Row {
  const CsvRecord& record;
  const Columns& columns;
  std::string Get(Column k) const {
    const int i = columns.at[k];
    // A column the header lacks, or a row shorter than the header, reads as empty rather than
    // failing.
    if (i < 0 || static_cast<std::size_t>(i) >= record.fields.size()) return {};
    return TrimBlanks(record.fields[static_cast<std::size_t>(i)]);
  }
  std::string GetOr(Column k, const char* fallback) const {
    std::string v = Get(k);
    return v.empty() ? std::string(fallback) : v;
  }
};

// A frequency in MHz exactly as written: the units (cut after the fifth
// decimal), the next nine decimals in billionths of a unit, and the sign of
// what lies beyond those (+1 for a non-zero digit there; in a difference, -1
// when only the subtracted value has one). A band check looks at all of it,
// so a value above the band edge is refused before any digit is dropped.
struct Mhz {
  long long units = 0;
  long long nanos = 0;  // 0..999999999
  int beyond = 0;
  // Whether a digit beyond the fifth decimal is not zero.
  bool Cut() const { return nanos != 0 || beyond != 0; }
};
// Nanos counts billionths of one unit, so a carry or borrow in Sum and Difference moves exactly
// one unit.
constexpr long long kNanosPerUnit = 1'000'000'000;

// Empty for no number or a negative one.
std::optional<Mhz> ParseMhz(const std::string& text) {
  // Any minus sign rejects the text, so offsets and frequencies are never negative.
  if (!IsNumeric(text) || text.find('-') != std::string::npos) return std::nullopt;
  Mhz m;
  m.units = NumericUnits(text, Rounding::Cut);
  const std::string t = TrimBlanks(text);
  if (const auto dot = t.find('.'); dot != std::string::npos) {
    const std::string decimals = t.substr(dot + 1);
    // Decimals 6 to 14 fill nanos, with missing digits read as zero. For "145.1234567", units hold
    // 14512345 and nanos is 670000000.
    for (std::size_t k = 5; k < 14; ++k) m.nanos = m.nanos * 10 + (k < decimals.size() ? decimals[k] - '0' : 0);
    // Only a non-zero digit past the fourteenth decimal sets beyond; trailing zeros there do not.
    if (decimals.size() > 14 && decimals.find_first_not_of('0', 14) != std::string::npos) m.beyond = 1;
  }
  return m;
}

Mhz Sum(const Mhz& a, const Mhz& b) {
  Mhz s{a.units + b.units, a.nanos + b.nanos, a.beyond > 0 || b.beyond > 0 ? 1 : 0};
  if (s.nanos >= kNanosPerUnit) {
    ++s.units;
    s.nanos -= kNanosPerUnit;
  }
  return s;
}

// The sign of beyond records which side had the dropped digits. A result of -1 means the true
// value lies slightly under units, which Below treats as under the limit.
Mhz Difference(const Mhz& a, const Mhz& b) {
  Mhz d{a.units - b.units, a.nanos - b.nanos, a.beyond - b.beyond};
  if (d.nanos < 0) {
    --d.units;
    d.nanos += kNanosPerUnit;
  }
  return d;
}

bool Above(const Mhz& m, long long limit) {
  // A value equal to the limit in units counts as above it when any further digit is non-zero. For
  // a limit of 17400000, 174.000001 is above.
  return m.units > limit || (m.units == limit && (m.nanos > 0 || m.beyond > 0));
}
bool Below(const Mhz& m, long long limit) {
  // A value equal to the limit is below it only when it has no kept fraction and the digits lost
  // from the subtracted offset pulled it under.
  return m.units < limit || (m.units == limit && m.nanos == 0 && m.beyond < 0);
}

int CtcssIndex(const std::string& text) {
  if (!IsNumeric(text)) return -1;
  const long long units = NumericUnits(text, Rounding::Cut);
  for (int i = 1; i <= kCtcssCount; ++i)
    if (NumericUnits(ToneList()[i]) == units) return i;
  return -1;
}

// A DCS code of one to three octal digits with its polarity letter (N or R).
int DcsIndex(const std::string& code, char polarity) {
  // The code is padded to three digits, so "23" is looked up as "023". The same offset k then
  // selects the R-polarity index when the polarity is R.
  if (code.empty() || code.size() > 3 || code.find_first_not_of("01234567") != std::string::npos) return -1;
  const std::string digits = std::string(3 - code.size(), '0') + code;
  for (int k = 0; k < kDcsCount; ++k)
    if (ToneList()[kFirstDcs + k].compare(0, 3, digits) == 0)
      return (polarity == 'R' ? kFirstDcsInverted : kFirstDcs) + k;
  return -1;
}

// Everything a row sets, checked.
struct Plan {
  long long rx = 0;
  long long tx = 0;
  bool cut = false;  // the written frequency had digits beyond the fifth decimal
  int rxTone = 0;
  int txTone = 0;
  int power = 2;
  int skip = 0;
  int space = kSpaceWide;
  int txInhibit = 0;
};

struct Refused {
  CsvRefusal reason;
  std::string detail;
};

std::string Detail(Column k, const std::string& value) { return std::string(kHeader[k]) + " " + value; }

// The names are tried first; otherwise an optional trailing "w" is stripped. For example, "2.5 W"
// becomes 250000 units, which is middle, and "5.0W" becomes 500000, which is high.
std::optional<int> PowerLevel(const std::string& text) {
  if (text.empty()) return 2;
  const std::string w = Lower(text);
  if (w == "low" || w == "l" || w == "lo") return 0;
  if (w == "mid" || w == "middle" || w == "medium" || w == "m") return 1;
  if (w == "high" || w == "h" || w == "hi") return 2;
  std::string number = w;
  if (!number.empty() && number.back() == 'w') number = TrimBlanks(number.substr(0, number.size() - 1));
  if (!IsNumeric(number) || number.find('-') != std::string::npos) return std::nullopt;
  const long long units = NumericUnits(number, Rounding::Cut);
  return units < kMiddleFromUnits ? 0 : units < kHighFromUnits ? 1 : 2;
}

// The tones of a row: the Tone column's mode and the columns it uses.
std::optional<Refused> PlanTones(const Row& row, Plan& plan) {
  const std::string mode = row.Get(kTone);
  // The two letters give the transmit polarity first and the receive polarity second. Anything
  // other than two letters drawn from N and R is refused, even when the mode uses no DCS.
  const std::string polarity = Lower(row.GetOr(kDtcsPolarity, kDefaultPolarity));
  if (polarity.size() != 2 || polarity.find_first_not_of("nr") != std::string::npos)
    return Refused{CsvRefusal::UnknownValue, Detail(kDtcsPolarity, row.Get(kDtcsPolarity))};
  const char txPolarity = polarity[0] == 'r' ? 'R' : 'N';
  const char rxPolarity = polarity[1] == 'r' ? 'R' : 'N';

  auto ctcss = [&](Column k, int& index) -> std::optional<Refused> {
    const std::string v = row.GetOr(k, kDefaultCtcss);
    index = CtcssIndex(v);
    if (index < 0) return Refused{CsvRefusal::Tone, Detail(k, v)};
    return std::nullopt;
  };
  auto dcs = [&](Column k, char pol, int& index) -> std::optional<Refused> {
    const std::string v = row.GetOr(k, kDefaultDcs);
    index = DcsIndex(v, pol);
    if (index < 0) return Refused{CsvRefusal::DtcsCode, Detail(k, v)};
    return std::nullopt;
  };

  // Both tones start at none, so that Tone mode leaves receive open and an empty mode leaves both
  // off.
  plan.rxTone = plan.txTone = 0;
  if (mode.empty()) return std::nullopt;
  if (SameWord(mode, "Tone")) return ctcss(kRToneFreq, plan.txTone);
  if (SameWord(mode, "TSQL")) {
    if (auto r = ctcss(kCToneFreq, plan.rxTone)) return r;
    plan.txTone = plan.rxTone;
    return std::nullopt;
  }
  if (SameWord(mode, "DTCS")) {
    if (auto r = dcs(kDtcsCode, txPolarity, plan.txTone)) return r;
    // DTCS mode takes both directions from the one DtcsCode column and differs only by polarity.
    // Cross mode reads its receive DCS from RxDtcsCode instead.
    return dcs(kDtcsCode, rxPolarity, plan.rxTone);
  }
  if (!SameWord(mode, "Cross")) return Refused{CsvRefusal::UnknownValue, Detail(kTone, mode)};

  const std::string cross = row.GetOr(kCrossMode, kDefaultCross);
  const auto arrow = cross.find("->");
  // Without an arrow both kinds become "?", which known() rejects. "->" with both sides empty is
  // refused too, while one empty side means that direction has no tone.
  const std::string txKind = arrow == std::string::npos ? "?" : Lower(TrimBlanks(cross.substr(0, arrow)));
  const std::string rxKind = arrow == std::string::npos ? "?" : Lower(TrimBlanks(cross.substr(arrow + 2)));
  auto known = [](const std::string& k) { return k.empty() || k == "tone" || k == "dtcs"; };
  if (!known(txKind) || !known(rxKind) || (txKind.empty() && rxKind.empty()))
    return Refused{CsvRefusal::UnknownValue, Detail(kCrossMode, cross)};
  if (txKind == "tone") {
    if (auto r = ctcss(kRToneFreq, plan.txTone)) return r;
  } else if (txKind == "dtcs") {
    if (auto r = dcs(kDtcsCode, txPolarity, plan.txTone)) return r;
  }
  if (rxKind == "tone") {
    if (auto r = ctcss(kCToneFreq, plan.rxTone)) return r;
  } else if (rxKind == "dtcs") {
    if (auto r = dcs(kRxDtcsCode, rxPolarity, plan.rxTone)) return r;
  }
  return std::nullopt;
}

// Checks a row completely; the plan, or why the radio cannot hold it.
std::optional<Refused> PlanRow(const Row& row, const BandLimits& band, Plan& plan) {
  // Fields beyond the header count only when they hold text.
  for (std::size_t i = row.columns.headerFields; i < row.record.fields.size(); ++i)
    if (!TrimBlanks(row.record.fields[i]).empty())
      return Refused{CsvRefusal::TooManyFields, std::to_string(row.record.fields.size())};

  // The checks run in a fixed order, and the first failure is the only reason reported for the
  // row.
  const std::string frequency = row.Get(kFrequency);
  const auto rx = ParseMhz(frequency);
  // Zero is refused along with text that is not a number; the band check sees the full precision,
  // so 174.000001 fails against a 174 MHz edge.
  if (!rx || rx->units <= 0) return Refused{CsvRefusal::NoFrequency, Detail(kFrequency, frequency)};
  const long long lower = UnitsOf(band.lower), upper = UnitsOf(band.upper);
  auto inBand = [&](const Mhz& m) { return !Below(m, lower) && !Above(m, upper); };
  if (!inBand(*rx)) return Refused{CsvRefusal::OutOfBand, Detail(kFrequency, frequency)};
  plan.rx = rx->units;
  plan.cut = rx->Cut();

  const std::string modeText = row.Get(kMode);
  // An empty Mode is read as FM; middle spacing cannot be requested by a row.
  if (modeText.empty() || SameWord(modeText, "FM")) plan.space = kSpaceWide;
  else if (SameWord(modeText, "NFM")) plan.space = kSpaceNarrow;
  else return Refused{CsvRefusal::Mode, Detail(kMode, modeText)};

  const std::string duplex = Lower(row.Get(kDuplex));
  const std::string offsetText = row.GetOr(kOffset, "0");
  plan.tx = plan.rx;
  plan.txInhibit = 0;
  if (duplex == "+" || duplex == "-" || duplex == "split") {
    const auto offset = ParseMhz(offsetText);
    if (!offset) return Refused{CsvRefusal::UnknownValue, Detail(kOffset, offsetText)};
    // Split treats Offset as the absolute transmit frequency, while "+" and "-" add it to or
    // subtract it from the receive frequency in cut units.
    if (duplex == "split") plan.tx = offset->units;
    else plan.tx = duplex == "+" ? plan.rx + offset->units : plan.rx - offset->units;
    // The band check is repeated on the exact transmit value, so an offset whose dropped digits
    // push it past an edge is refused.
    const Mhz tx = duplex == "split" ? *offset : duplex == "+" ? Sum(*rx, *offset) : Difference(*rx, *offset);
    if (!inBand(tx)) return Refused{CsvRefusal::TxOutOfBand, Detail(kOffset, offsetText)};
  } else if (duplex == "off") {
    // With "off" the transmit frequency stays equal to receive and only the inhibit flag is set.
    plan.txInhibit = 1;
  } else if (!duplex.empty()) {
    return Refused{CsvRefusal::UnknownValue, Detail(kDuplex, row.Get(kDuplex))};
  }

  if (auto r = PlanTones(row, plan)) return r;

  const std::string skip = row.Get(kSkip);
  if (skip.empty() || SameWord(skip, "P")) plan.skip = 0;  // "P" (priority) has no place in a channel here
  else if (SameWord(skip, "S")) plan.skip = 1;
  else return Refused{CsvRefusal::UnknownValue, Detail(kSkip, skip)};

  // An empty Power column maps to high through PowerLevel.
  const auto power = PowerLevel(row.Get(kPower));
  if (!power) return Refused{CsvRefusal::UnknownValue, Detail(kPower, row.Get(kPower))};
  plan.power = *power;
  return std::nullopt;
}

// Sets one planned channel through the store, item by item as the pages do.
void ApplyPlan(ChannelStore& store, int channel, const Plan& plan) {
  const int g = GroupIndexOf(channel), m = MemberOf(channel);
  // The row describes the whole channel: one already there is replaced.
  if (store.FindChannel(channel) >= 0) store.RemoveChannelNo(channel);
  store.SetChannelItem(g, m, kItemRxFre, FormatUnits(plan.rx));
  // The row gives a transmit frequency: said as one, whatever the channel
  // windows show in their transmit column.
  if (plan.tx != plan.rx) store.SetTxFrequency(g, m, FormatUnits(plan.tx));
  store.SetChannelTones(g, m, plan.rxTone, plan.txTone);
  store.SetChannelItem(g, m, kItemTxPower, plan.power);
  store.SetChannelItem(g, m, kItemScanSkip, plan.skip);
  store.SetChannelItem(g, m, kItemChSpace, plan.space);
  store.SetChannelItem(g, m, kItemTxInhibit, plan.txInhibit);
}

// CsvProblem::None falls through to the None result, and so does any value the switch lacks.
CsvFileProblem ProblemOf(CsvProblem p) {
  switch (p) {
    case CsvProblem::TooLarge: return CsvFileProblem::TooLarge;
    case CsvProblem::Binary: return CsvFileProblem::Binary;
    case CsvProblem::TooManyFields: return CsvFileProblem::TooManyFields;
    case CsvProblem::FieldTooLong: return CsvFileProblem::FieldTooLong;
    case CsvProblem::UnclosedQuote: return CsvFileProblem::UnclosedQuote;
    case CsvProblem::None: break;
  }
  return CsvFileProblem::None;
}

void AddRefusal(CsvImportReport& report, int line, Refused r) {
  // Rows past the last channel are many in a long directory: one entry per run.
  if (r.reason == CsvRefusal::NoChannelLeft && !report.refused.empty() &&
      report.refused.back().reason == CsvRefusal::NoChannelLeft) {
    report.refused.back().lastLine = line;
    ++report.refused.back().rows;
    return;
  }
  report.refused.push_back(CsvRowRefused{line, line, 1, r.reason, std::move(r.detail)});
}

}  // namespace

const std::vector<std::string>& ChannelCsvHeader() {
  // The vector is built once on first use and shared by every caller.
  static const std::vector<std::string> header(kHeader.begin(), kHeader.end());
  return header;
}

CsvImportReport ImportChannelsCsv(ChannelStore& store, std::string_view text, const CsvImportOptions& options) {
  // The whole import is one undo step, named after its menu entry.
  ChannelStore::ActionScope action(store);
  CsvImportReport report;
  const CsvReadResult table = ReadCsv(text);
  if (!table.ok()) {
    report.fileProblem = ProblemOf(table.problem);
    report.problemLine = table.problemLine;
    return report;
  }
  if (table.records.empty()) {
    report.fileProblem = CsvFileProblem::Empty;
    return report;
  }
  const Columns columns = FindColumns(table.records.front());
  if (columns.at[kFrequency] < 0) {
    report.fileProblem = CsvFileProblem::NoFrequencyColumn;
    report.problemLine = table.records.front().line;
    return report;
  }

  // Every row checked first; the rows that pass take the next channel number.
  struct Accepted {
    int line;
    int channel;
    Plan plan;
    std::string written;
  };
  std::vector<Accepted> accepted;
  // The start is clamped, so 0 begins at channel 1 and 200 at kMaxChannels. Refused rows take no
  // number.
  int next = std::clamp(options.start, 1, kMaxChannels);
  const BandLimits band = store.Doc().band;
  for (std::size_t r = 1; r < table.records.size(); ++r) {
    const Row row{table.records[r], columns};
    Plan plan;
    if (auto refused = PlanRow(row, band, plan)) {
      AddRefusal(report, row.record.line, std::move(*refused));
      continue;
    }
    if (next > kMaxChannels) {
      AddRefusal(report, row.record.line, Refused{CsvRefusal::NoChannelLeft, {}});
      continue;
    }
    if (!row.Get(kName).empty() || !row.Get(kComment).empty()) report.namesDropped = true;
    accepted.push_back(Accepted{row.record.line, next++, plan, row.Get(kFrequency)});
  }
  // Replace and all writes come only after this check, so a file with no acceptable row leaves the
  // channel list untouched.
  if (accepted.empty()) return report;

  RadioImage& image = store.Image();
  if (options.replace)
    while (LiveChannelCount(image) > 0) store.RemoveChannelAt(0);
  const FreContext fre = store.Doc().Fre();
  for (const Accepted& a : accepted) {
    ApplyPlan(store, a.channel, a.plan);
    report.channels.push_back(a.channel);
    ++report.imported;
    const int index = store.FindChannel(a.channel);
    if (index < 0) continue;
    // The frequency is read back as the store shows it, so raster rounding done when setting it is
    // caught by comparing its units with the plan.
    const std::string stored = GetShowFre(image.Channels[static_cast<std::size_t>(index)].RxFre.Trimmed(), fre);
    // Digits cut beyond the fifth decimal always count as moved, even when the stored units match.
    if (a.plan.cut || NumericUnits(stored) != a.plan.rx) report.moved.push_back(CsvRowMoved{a.line, a.written, stored});
  }
  // Channel references are repaired once, after all channels are set; with replace on, they may
  // point at channels that no longer exist.
  store.FixChannelRefs();
  store.RefreshAll();
  // The step is named after the import menu entry so that undo shows it under that name.
  store.MarkUserAction(UndoStepName{kKeyCsvImportMenu, 0, {}});
  return report;
}

CsvImportReport ImportChannelsCsvFile(ChannelStore& store, const std::string& path,
                                      const CsvImportOptions& options) {
  CsvImportReport report;
  // A negative size is how a missing or unreadable file shows up here; an oversized file is
  // refused before any byte is read.
  const long long size = FileSize(path);
  if (size < 0) {
    report.fileProblem = CsvFileProblem::CannotRead;
    return report;
  }
  const CsvLimits limits;
  if (static_cast<unsigned long long>(size) > limits.maxBytes) {
    report.fileProblem = CsvFileProblem::TooLarge;
    return report;
  }
  std::vector<std::uint8_t> bytes;
  if (!ReadFileBytes(path, bytes, limits.maxBytes)) {
    report.fileProblem = CsvFileProblem::CannotRead;
    return report;
  }
  return ImportChannelsCsv(store, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                           options);
}

namespace {

// One zero is appended to FormatUnits' text, giving the frequency and offset columns their
// six-decimal form.
std::string SixDecimals(long long units) { return FormatUnits(units) + "0"; }

bool IsCtcss(int t) { return t >= 1 && t <= kCtcssCount; }
bool IsDcs(int t) { return t >= kFirstDcs && t < kFirstDcsInverted + kDcsCount; }
std::string DcsCode(int t) { return ToneList()[t].substr(0, 3); }
char DcsPolarity(int t) { return t >= kFirstDcsInverted ? 'R' : 'N'; }

// The tone columns of a channel: Tone, rToneFreq, cToneFreq, DtcsCode,
// DtcsPolarity, RxDtcsCode, CrossMode.
void ExportTones(int rx, int tx, std::vector<std::string>& f) {
  // An index outside both tone ranges is written as no tone.
  if (!IsCtcss(rx) && !IsDcs(rx)) rx = 0;
  if (!IsCtcss(tx) && !IsDcs(tx)) tx = 0;
  std::string mode, rTone = kDefaultCtcss, cTone = kDefaultCtcss, code = kDefaultDcs, rxCode = kDefaultDcs,
                    cross = kDefaultCross;
  // The polarity pair follows import's order, transmit then receive, with N for a direction that
  // has no DCS.
  const std::string polarity{IsDcs(tx) ? DcsPolarity(tx) : 'N', IsDcs(rx) ? DcsPolarity(rx) : 'N'};
  if (IsCtcss(tx)) rTone = ToneList()[tx];
  if (IsCtcss(rx)) cTone = ToneList()[rx];
  if (IsDcs(tx)) code = DcsCode(tx);
  if (IsDcs(rx)) rxCode = DcsCode(rx);
  // The cases are tried in order: no tones; CTCSS transmit only; the same CTCSS both ways; the
  // same DCS code both ways, where polarity may differ. Everything else is Cross, such as
  // "Tone->DTCS" or "->Tone" when only receive has a tone; import accepts both forms.
  if (rx == 0 && tx == 0) {
    mode = "";
  } else if (IsCtcss(tx) && rx == 0) {
    mode = "Tone";
  } else if (IsCtcss(tx) && rx == tx) {
    mode = "TSQL";
  } else if (IsDcs(tx) && IsDcs(rx) && DcsCode(tx) == DcsCode(rx)) {
    mode = "DTCS";
  } else {
    mode = "Cross";
    const auto kind = [](int t) { return IsCtcss(t) ? "Tone" : IsDcs(t) ? "DTCS" : ""; };
    cross = std::string(kind(tx)) + "->" + kind(rx);
  }
  f[kTone] = mode;
  f[kRToneFreq] = rTone;
  f[kCToneFreq] = cTone;
  f[kDtcsCode] = code;
  f[kDtcsPolarity] = polarity;
  f[kRxDtcsCode] = rxCode;
  f[kCrossMode] = cross;
}

}  // namespace

CsvExport ExportChannelsCsv(const Document& doc) {
  CsvExport out;
  out.text = CsvLine(ChannelCsvHeader());
  const RadioImage& image = doc.working;
  std::vector<const ChannelRecord*> channels;
  // Only the first LiveChannelCount entries are live; the stable sort orders them by channel
  // number and keeps equal numbers in place.
  for (int i = 0; i < LiveChannelCount(image); ++i) channels.push_back(&image.Channels[static_cast<std::size_t>(i)]);
  std::stable_sort(channels.begin(), channels.end(),
                   [](const ChannelRecord* a, const ChannelRecord* b) { return a->ChNo < b->ChNo; });
  const FreContext fre = doc.Fre();  // no messages: nothing here is typed
  for (const ChannelRecord* c : channels) {
    const std::string rxText = c->RxFre.Trimmed();
    // A receive frequency that is not a number is skipped and counted, so it never yields a row
    // import would refuse.
    if (!IsNumeric(rxText) || TrimBlanks(rxText).empty()) {
      ++out.withoutFrequency;
      continue;
    }
    const long long rx = NumericUnits(GetShowFre(rxText, fre));
    // Both frequencies go through the display functions, so the offset written is the difference
    // as the channel table shows it.
    const long long tx = NumericUnits(GetShowTxFre(rxText, c->OffSet.Trimmed(), c->OffSetDir, false, fre));
    std::vector<std::string> f(kColumnCount);
    f[kLocation] = std::to_string(c->ChNo);
    f[kFrequency] = SixDecimals(rx);
    f[kOffset] = SixDecimals(0);
    // Inhibit wins over any offset, and Offset keeps its zero default. Export never writes
    // "split"; a transmit frequency 600 kHz above receive is written as "+" with 0.600000.
    if (c->TxInhibit != 0) {
      f[kDuplex] = "off";
    } else if (tx != rx) {
      f[kDuplex] = tx > rx ? "+" : "-";
      f[kOffset] = SixDecimals(tx > rx ? tx - rx : rx - tx);
    }
    ExportTones(c->RxTone, c->TxTone, f);
    f[kMode] = c->ChSpace == kSpaceNarrow ? "NFM" : "FM";
    if (c->ChSpace == kSpaceMiddle) ++out.middleAsFm;
    // RxStep 1 is written as 6.25 and 2 as 8.33; any other value is written as 5.00. Import does
    // not read TStep.
    f[kTStep] = c->RxStep == 1 ? "6.25" : c->RxStep == 2 ? "8.33" : "5.00";
    f[kSkip] = c->ScanSkip != 0 ? "S" : "";
    // Out-of-range power values are clamped to low or high before choosing the watts text.
    f[kPower] = kPowerWatts[static_cast<std::size_t>(std::clamp<int>(c->TxPower, 0, 2))];
    out.text += CsvLine(f);
    ++out.channels;
  }
  return out;
}

bool WriteChannelsCsvFile(const std::string& path, const CsvExport& exported) {
  const auto* data = reinterpret_cast<const std::uint8_t*>(exported.text.data());
  return ReplaceFile(path, std::span<const std::uint8_t>(data, exported.text.size()), false);
}

namespace {

std::string LineText(const TextSource& texts, const CsvRowRefused& r) {
  std::string s = texts.Text(kKeyCsvLine) + " " + std::to_string(r.line);
  if (r.lastLine > r.line) s += "-" + std::to_string(r.lastLine) + " (" + std::to_string(r.rows) + ")";
  return s;
}

// Channel numbers as runs: "1-12, 17, 33-35".
std::string ChannelRuns(std::vector<int> numbers) {
  // The numbers are sorted first, so {33, 1, 2, 3, 17, 34, 35} becomes "1-3, 17, 33-35".
  std::sort(numbers.begin(), numbers.end());
  std::string out;
  for (std::size_t i = 0; i < numbers.size();) {
    std::size_t j = i;
    while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
    if (!out.empty()) out += ", ";
    out += std::to_string(numbers[i]);
    if (j > i) out += "-" + std::to_string(numbers[j]);
    i = j + 1;
  }
  return out;
}

}  // namespace

std::string FormatImportReport(const CsvImportReport& report, const TextSource& texts) {
  std::string out;
  if (!report.FileRead()) {
    // The reason text comes from kKeyCsvFileBase plus the problem's value, with the line added
    // only when the reader gave one.
    out = texts.Text(kKeyCsvUnreadable) + " " + texts.Text(kKeyCsvFileBase + static_cast<int>(report.fileProblem));
    if (report.problemLine > 0) out += " (" + texts.Text(kKeyCsvLine) + " " + std::to_string(report.problemLine) + ")";
    return out + "\n" + texts.Text(kKeyCsvNothing) + "\n";
  }
  out += texts.Text(kKeyCsvImported) + " " + std::to_string(report.imported) + "\n";
  if (report.imported > 0) out += texts.Text(kKeyCsvChannels) + " " + ChannelRuns(report.channels) + "\n";
  else out += texts.Text(kKeyCsvNothing) + "\n";
  if (report.namesDropped) out += texts.Text(kKeyCsvNoNames) + "\n";
  for (const CsvRowMoved& m : report.moved)
    out += texts.Text(kKeyCsvLine) + " " + std::to_string(m.line) + ": " + m.asWritten + " " +
           texts.Text(kKeyCsvStoredAs) + " " + m.asStored + "\n";
  if (!report.refused.empty()) {
    out += "\n" + texts.Text(kKeyCsvRefusedHead) + "\n";
    for (const CsvRowRefused& r : report.refused) {
      // Each refusal is shown with its reason key and the column and value in parentheses; the
      // merged NoChannelLeft runs have no detail.
      out += LineText(texts, r) + ": " + texts.Text(kKeyCsvReasonBase + static_cast<int>(r.reason));
      if (!r.detail.empty()) out += " (" + r.detail + ")";
      out += "\n";
    }
  }
  return out;
}

std::string FormatExportReport(const CsvExport& exported, const TextSource& texts) {
  std::string out = texts.Text(kKeyCsvExported) + " " + std::to_string(exported.channels) + "\n";
  // The middle-as-FM and skipped lines appear only when their counts are non-zero.
  if (exported.middleAsFm > 0) out += texts.Text(kKeyCsvMiddleAsFm) + " " + std::to_string(exported.middleAsFm) + "\n";
  if (exported.withoutFrequency > 0)
    out += texts.Text(kKeyCsvSkippedExport) + " " + std::to_string(exported.withoutFrequency) + "\n";
  return out;
}

}  // namespace tq
