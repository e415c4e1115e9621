#include "ModShowFreFun.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

#include "ChannelFrequency.h"
#include "ChannelRules.h"
#include "FieldCatalogue.h"
#include "FixedText.h"

namespace tq {
namespace {

constexpr std::string_view kNoFrequency = kNoFrequencyMark;
constexpr const char* kNoOffset = "FFFFFFF";

// A field or typed text as the rules test it: fixed-text trim (trailing
// blanks, cut at the first NUL), then blanks on both sides removed.
std::string Clean(std::string_view raw) { return TrimBlanks(TrimFixed(raw)); }

// The megahertz reading of a stored frequency: a "." after the first three
// characters. False when that text is not a number (for a digit field it
// always is one).
bool StoredToUnits(const std::string& trimmed, Rounding rounding, long long& units) {
  const std::string dotted = trimmed.substr(0, 3) + "." + (trimmed.size() > 3 ? trimmed.substr(3) : "");
  if (!IsNumeric(dotted)) return false;
  units = NumericUnits(dotted, rounding);
  return true;
}

bool AllDigits(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

void Warn(bool warn, const FreContext& ctx) {
  if (warn && ctx.ui) ctx.ui->Show(kKeyFreOutOfBand, Buttons::Ok, Icon::Exclamation);
}

// Signed offset in units as GetShowOffSet shows it; 0 when the text has no
// sign (direction none or unknown), because then transmit equals receive.
long long SignedOffsetUnits(const std::string& shown) {
  if (shown.empty() || (shown[0] != '+' && shown[0] != '-')) return 0;
  return NumericUnits(shown, Rounding::HalfAwayFromZero);
}

// Step classification and snapping of one frequency in units against the
// lower limit in units. Returns the kind; f is snapped in place.
// Remainders take the sign of the distance (truncating division), so a
// frequency below the lower limit snaps up towards it, never further out.
int ClassifyStep(long long& f, long long lower) {
  const long long o = f - lower;
  const long long r500 = o % 500;
  const long long r625 = o % 625;
  const long long r2500 = o % 2500;
  const long long r833 = r2500 % 833;
  const long long q = (r2500 - r833) / 833;  // an exact multiple: 0..3
  if (r500 == 0) return 0;
  if (r625 == 0) return 1;
  if (r833 == 0) {
    if (q == 3) ++f;  // 2499 units: up onto the next 25 kHz boundary
    return 2;
  }
  f -= r500;
  return 0;
}

// A list position or check value given as text; false when it is not a whole
// number in the Integer range.
bool ItemValue(std::string_view text, Integer& out) {
  const std::string t = TrimBlanks(text);
  std::string_view v = t;
  if (!v.empty() && v[0] == '+') v.remove_prefix(1);
  if (v.empty() || v[0] == '+') return false;
  int n = 0;
  const auto res = std::from_chars(v.data(), v.data() + v.size(), n);
  if (res.ec != std::errc() || res.ptr != v.data() + v.size()) return false;
  if (n < std::numeric_limits<Integer>::min() || n > std::numeric_limits<Integer>::max()) return false;
  out = static_cast<Integer>(n);
  return true;
}

}  // namespace

// --- Stored, displayed and typed frequencies ---

std::string GetShowFre(std::string_view rx, const FreContext& ctx) {
  if (!HasFrequency(rx)) return {};
  const std::string t = Clean(rx);
  long long units = 0;
  if (!IsNumeric(t) || !StoredToUnits(t, Rounding::HalfAwayFromZero, units)) {
    if (ctx.ui) ctx.ui->ShowText(kNotNumericText, Buttons::Ok, Icon::None);
    return ShortestText(ctx.band.lower);
  }
  return FormatUnits(units);
}

std::string GetSaveFre(std::string_view text, const FreContext& ctx) {
  const std::string input = Clean(text);
  if (input.empty()) return {};
  std::string w = IsNumeric(input) ? input : ShortestText(ctx.band.lower);
  // A stored frequency has no sign: "+" is dropped, a negative value is not a
  // frequency and is replaced like any other text that is not one.
  if (w[0] == '+') w.erase(0, 1);
  if (w[0] == '-') w = ShortestText(ctx.band.lower);
  if (w[0] == '-') w = "0";  // a band below zero: nothing sensible to store

  std::string result;
  const auto dot = w.find('.');
  const std::string whole = dot == std::string::npos ? w : w.substr(0, dot);
  if (whole.size() > 3) {
    result = whole.substr(0, 3);  // whole megahertz only
  } else if (dot != std::string::npos) {
    result = std::string(3 - whole.size(), '0') + whole + w.substr(dot + 1);
  } else {
    result = std::string(3 - w.size(), '0') + w;
  }
  if (result.size() > 8) result.resize(8);  // further decimals cut, never carried
  while (result.size() < 8) result += '0';
  return result;
}

std::string GetShowOffSet(std::string_view offset, int direction) {
  const char* sign = direction == 1 ? "-" : direction == 2 ? "+" : "";
  const std::string t = Clean(offset);
  if (t.empty() || t == kNoOffset || t.size() != 7 || !AllDigits(t)) return std::string(sign) + "0.00000";
  const long long units = NumericUnits(t.substr(0, 2) + "." + t.substr(2, 5));
  return sign + FormatUnits(units);
}

std::string GetShowTxFre(std::string_view rx, std::string_view offset, int direction,
                         bool offsetDisplay, const FreContext& ctx) {
  const std::string r = GetShowFre(rx, ctx);
  const std::string s = GetShowOffSet(offset, direction);
  if (r.empty() || !IsNumeric(r)) return {};
  if (offsetDisplay) return s;
  if (s[0] != '+' && s[0] != '-') return r;
  return FormatUnits(NumericUnits(r, Rounding::HalfAwayFromZero) + SignedOffsetUnits(s));
}

std::string GetShowTxFreTable(std::string_view rx, std::string_view offset, int direction,
                              bool offsetDisplay, const FreContext& ctx) {
  const std::string r = GetShowFre(rx, ctx);
  if (r.empty()) return {};
  const std::string s = GetShowOffSet(offset, direction);
  if (offsetDisplay) return s;
  const long long sum = NumericUnits(r, Rounding::HalfAwayFromZero) + SignedOffsetUnits(s);
  return FormatUnits(sum < 0 ? -sum : sum);
}

std::string GetSaveOffSet(std::string_view rx, std::string_view typed, bool offsetDisplay,
                          std::string_view oldOffset, Byte& direction, const FreContext& ctx) {
  long long m = NumericUnits(GetShowOffSet(oldOffset, direction), Rounding::HalfAwayFromZero);
  if (m < 0) m = -m;
  Byte d = 0;
  const std::string r = GetShowFre(rx, ctx);
  const std::string t = Clean(typed);
  if (r.empty() || t.empty() || !IsNumeric(r) || !IsNumeric(t)) {
    d = 0;
  } else if (offsetDisplay) {
    d = t[0] == '-' ? 1 : t[0] == '+' ? 2 : 0;
    m = NumericUnits(t, Rounding::HalfAwayFromZero);
    if (m < 0) m = -m;
  } else {
    const long long diff = NumericUnits(t, Rounding::HalfAwayFromZero) -
                           NumericUnits(r, Rounding::HalfAwayFromZero);
    if (diff > 0) {
      d = 2;
      m = diff;
    } else if (diff < 0) {
      d = 1;
      m = -diff;
    }
  }
  direction = d;
  const std::string f = FormatOffsetUnits(m);  // "00.00000" or longer
  return f.substr(0, 2) + f.substr(f.size() - 5);
}

double CheckFreRange(double mhz, bool warn, const FreContext& ctx) {
  if (std::isnan(mhz) || mhz < ctx.band.lower) {
    Warn(warn, ctx);
    return ctx.band.lower;
  }
  if (mhz > ctx.band.upper) {
    Warn(warn, ctx);
    return ctx.band.upper;
  }
  return mhz;
}

std::string GetCheckedFre(std::string_view text, bool warn, const FreContext& ctx) {
  if (!IsNumeric(text)) {
    Warn(warn, ctx);
    return FormatFre(ctx.band.lower);
  }
  const double v = NumericValue(text);
  const double checked = CheckFreRange(v, warn, ctx);
  // Inside the band the digits themselves are formatted, so no double
  // rounding can touch them.
  if (checked == v) return FormatUnits(NumericUnits(text, Rounding::HalfAwayFromZero));
  return FormatFre(checked);
}

void StepChannelFre(ChannelRecord& channel, const FreContext& ctx) {
  const std::string rx = Clean(channel.RxFre.View());
  long long f = 0;
  if (!IsNumeric(rx) || !StoredToUnits(rx, Rounding::HalfEven, f)) return;

  const long long lower = UnitsOfEven(ctx.band.lower);
  channel.RxStep = static_cast<Integer>(ClassifyStep(f, lower));
  channel.RxFre = GetSaveFre(ShortestUnitsText(f), ctx);

  if (channel.OffSetDir == 0) {
    channel.TxStep = channel.RxStep;
    return;
  }
  long long t = f + SignedOffsetUnits(GetShowOffSet(channel.OffSet.View(), channel.OffSetDir));
  if (t < 0) t = -t;
  channel.TxStep = static_cast<Integer>(ClassifyStep(t, lower));

  Byte dir = channel.OffSetDir;
  channel.OffSet = GetSaveOffSet(channel.RxFre.View(), FormatUnits(t), false, channel.OffSet.View(),
                                 dir, ctx);
  channel.OffSetDir = dir;
}

StepKinds StepKindsOf(const ChannelRecord& channel, const FreContext& ctx) {
  ChannelRecord stepped = channel;
  StepChannelFre(stepped, ctx);
  return {stepped.RxStep, stepped.TxStep};
}

// --- Radio bytes ---

std::array<std::uint8_t, 4> FreToRadio(std::string_view stored) {
  std::array<std::uint8_t, 4> out{0xFF, 0xFF, 0xFF, 0xFF};
  const std::string t = Clean(stored);
  if (t.empty() || !AllDigits(t)) return out;
  std::uint64_t v = 0;
  for (char c : t) {
    v = v * 10 + static_cast<std::uint64_t>(c - '0');
    if (v > 0xFFFFFFFFull) return out;
  }
  for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(v >> (8 * (3 - i)));
  return out;
}

std::string FreFromRadio(std::span<const std::uint8_t, 4> bytes) {
  std::uint32_t v = 0;
  for (std::uint8_t b : bytes) v = (v << 8) | b;
  std::string s = std::to_string(v);
  if (s.size() < 8) s.insert(0, 8 - s.size(), '0');
  return s;
}

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::array<std::uint8_t, 4> FreToBcd(std::string_view stored) {
  std::array<std::uint8_t, 4> out{0xFF, 0xFF, 0xFF, 0xFF};
  std::string t = Clean(stored);
  if (t.empty()) return out;
  t.resize(8, '0');
  for (int i = 0; i < 4; ++i) {
    const int hi = HexDigit(t[2 * i]);
    const int lo = HexDigit(t[2 * i + 1]);
    int v = 0;
    if (hi >= 0) v = lo >= 0 ? hi * 16 + lo : hi;
    out[i] = static_cast<std::uint8_t>(v);
  }
  return out;
}

std::string FreFromBcd(std::span<const std::uint8_t, 4> bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string s;
  for (std::uint8_t b : bytes) {
    s += kHex[b >> 4];
    s += kHex[b & 0x0F];
  }
  return s == "00000000" ? std::string(kNoFrequency) : s;
}

RadioTone ToneToRadio(int index) {
  if (index <= 166) return RadioTone{static_cast<std::uint8_t>(index), false};
  return RadioTone{static_cast<std::uint8_t>(index - 116), true};
}

int ToneFromRadio(std::uint8_t byte, bool flag) { return flag ? byte + 116 : byte; }

// --- Tone list ---

namespace {

constexpr std::array<const char*, 50> kCtcss = {
    "67.0",  "69.3",  "71.9",  "74.4",  "77.0",  "79.7",  "82.5",  "85.4",  "88.5",  "91.5",
    "94.8",  "97.4",  "100.0", "103.5", "107.2", "110.9", "114.8", "118.8", "123.0", "127.3",
    "131.8", "136.5", "141.3", "146.2", "151.4", "156.7", "159.8", "162.2", "165.5", "167.9",
    "171.3", "173.8", "177.3", "179.9", "183.5", "186.2", "189.9", "192.8", "196.6", "199.5",
    "203.5", "206.5", "210.7", "218.1", "225.7", "229.1", "233.6", "241.8", "250.3", "254.1"};

constexpr std::array<const char*, 116> kDcs = {
    "017", "023", "025", "026", "031", "032", "036", "043", "047", "050", "051", "053", "054",
    "055", "065", "071", "072", "073", "074", "114", "115", "116", "122", "125", "131", "132",
    "134", "135", "143", "145", "152", "155", "156", "162", "165", "172", "174", "205", "212",
    "217", "223", "225", "226", "243", "244", "245", "246", "251", "252", "254", "255", "261",
    "263", "265", "266", "271", "274", "305", "306", "311", "315", "325", "331", "332", "343",
    "345", "346", "351", "356", "364", "365", "371", "411", "412", "413", "423", "425", "431",
    "432", "445", "446", "452", "454", "455", "462", "464", "465", "466", "503", "506", "516",
    "523", "526", "532", "534", "546", "565", "606", "612", "624", "627", "631", "632", "645",
    "654", "662", "664", "703", "712", "723", "731", "732", "734", "743", "754", "765"};

std::array<std::string, kToneCount> BuildToneList() {
  std::array<std::string, kToneCount> list{};
  for (std::size_t k = 0; k < kCtcss.size(); ++k) list[1 + k] = kCtcss[k];
  for (std::size_t k = 0; k < kDcs.size(); ++k) {
    list[51 + k] = std::string(kDcs[k]) + "N";
    list[167 + k] = std::string(kDcs[k]) + "I";
  }
  return list;
}

}  // namespace

const std::array<std::string, kToneCount>& ToneList() {
  static const std::array<std::string, kToneCount> list = BuildToneList();
  return list;
}

std::string ToneText(int index) {
  if (index < 0 || index >= kToneCount) index = 0;
  return ToneList()[static_cast<std::size_t>(index)];
}

// --- Channel addresses ---


// --- One channel item ---

void ApplyChannelItem(ChannelRecord& ch, int item, std::string_view value, bool offsetDisplay,
                      const FreContext& ctx) {
  if (item == kItemRxFre) {
    if (Clean(value).empty()) return;
    // The transmit column as the user sees it stays put: with the preference
    // off the transmit frequency, with it on the signed offset.
    const std::string txColumn =
        GetShowTxFre(ch.RxFre.View(), ch.OffSet.View(), ch.OffSetDir, offsetDisplay, ctx);
    ch.RxFre = GetSaveFre(value, ctx);
    Byte dir = ch.OffSetDir;
    ch.OffSet = GetSaveOffSet(ch.RxFre.View(), txColumn, offsetDisplay, ch.OffSet.View(), dir, ctx);
    ch.OffSetDir = dir;
    // A transmit frequency pushed out of the band is clamped to its edge.
    const std::string tx = GetShowTxFre(ch.RxFre.View(), ch.OffSet.View(), ch.OffSetDir, false, ctx);
    if (!tx.empty()) {
      const std::string checked = GetCheckedFre(tx, true, ctx);
      ch.OffSet = GetSaveOffSet(ch.RxFre.View(), checked, false, ch.OffSet.View(), dir, ctx);
      ch.OffSetDir = dir;
    }
    StepChannelFre(ch, ctx);
    return;
  }
  if (item == kItemTxColumn) {
    Byte dir = ch.OffSetDir;
    ch.OffSet = GetSaveOffSet(ch.RxFre.View(), value, offsetDisplay, ch.OffSet.View(), dir, ctx);
    ch.OffSetDir = dir;
    StepChannelFre(ch, ctx);
    return;
  }

  Integer v = 0;
  if (!ItemValue(value, v)) return;
  switch (item) {
    case kItemRxTone: SetRxToneItem(ch, v); break;
    case kItemTxTone: SetTxToneItem(ch, v); break;
    case kItemOptSignal: SetOptSignalItem(ch, v); break;
    default:
      // Every other list and check item: its field takes the value unchanged.
      // 3 (name), 20 (own ID) and unknown numbers have no field.
      if (const fields::Field* f = fields::ChannelItemField(item);
          f && (f->values.kind == fields::ValueKind::List || f->values.kind == fields::ValueKind::Check))
        f->SetNumber(ch, v);
      break;
  }
}

}  // namespace tq
