/*
 * Holds the whole state of the batch dialog. Load fills the tone, fixed and call lists and resets
 * every input. KeyAccepts and SetText filter typing, and LeaveField normalises a text when its
 * field is left. Apply normalises the offered fields again, then walks the channel range and
 * writes each offered item into the channel image, creating channels only through the receive
 * item. Frequencies, steps and offsets share Snap, and item flags are written to the flags file on
 * every change.
 */
#include "BatchPage.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "PageGuard.h"
#include "model/ModShowFreFun.h"
#include "model/NumberText.h"

namespace tq {

namespace {

// Text keys of fixed lists 0 to 6 in list order; the chosen position is the value Apply writes to
// the channel field.
constexpr int kPowerKeys[] = {15044, 15045, 15046};
constexpr int kSignalKeys[] = {15030, 15043};
constexpr int kPttIdKeys[] = {15030, 15037, 15038, 15039};
constexpr int kSpaceKeys[] = {15040, 15041, 15042};
constexpr int kBusyKeys[] = {15030, 15031, 15032, 15033};
constexpr int kRevTalkKeys[] = {15034, 15035};
constexpr int kRelationKeys[] = {15050, 15051};
// Positions of the two call lists in lists_ and listSel_; their entries are memory numbers as
// text, read back by CallNumber.
constexpr int kListCall1 = 7;
constexpr int kListCall2 = 8;

// The grids of the snapping rules, in 10 Hz units: 5 kHz and 6.25 kHz.
constexpr long long kGrid5k = 500;
constexpr long long kGrid625 = 625;

// Pulls v back by the offset's remainder modulo 5 kHz, unless the offset is on the 5 kHz or the
// 6.25 kHz grid. Offset 1234 gives remainder 234 and is no multiple of 625, so v drops by 234;
// offset 1875 is 3 × 625 and stays. Offset -1234 gives remainder -234, so v rises by 234: the
// offset is cut toward zero either way.
long long Snap(long long v, long long offsetFromBase) {
  const long long o = offsetFromBase % kGrid5k;  // remainder with the sign of the dividend
  if (offsetFromBase % kGrid5k != 0 && offsetFromBase % kGrid625 != 0) return v - o;
  return v;
}

// A whole number of the range texts, or nothing when not numeric.
bool RangeValue(const std::string& text, long long& value) {
  if (!IsNumeric(text)) return false;
  const double v = NumericValue(text);
  // Floored before the cast and clamped so the cast cannot overflow: "12.7" gives 12, "-3.2" gives
  // -4.
  value = static_cast<long long>(std::clamp(std::floor(v), -1e6, 1e6));
  return true;
}

// Adds or removes whole turns of the tone list until the position lies in 0..kToneCount-1.
int Wrap(int i) {
  while (i >= kToneCount) i -= kToneCount;
  while (i < 0) i += kToneCount;
  return i;
}

}  // namespace

FrmCHBatch::FrmCHBatch(ChannelStore& store, BatchFlags& flags, std::string flagsFile, ToneRandom& random)
    : store_(store), flags_(flags), flagsFile_(std::move(flagsFile)), random_(random) {
  // Construction already fills the lists and resets every input, so the object is usable at once.
  Load();
}

// ---------------------------------------------------------------------------
// Opening

void FrmCHBatch::Load() {
  // InitShowList: the tone list with item 0 as "off", the fixed lists, and
  // the call lists from the DTMF code memories that hold a code.
  toneItems_.assign(ToneList().begin(), ToneList().end());
  // Position 0 of the tone list shows the off text instead of the list's own first entry.
  toneItems_[0] = Text(batch::kKeyOff);
  auto fill = [this](int list, const int* keys, int count) {
    lists_[list].clear();
    for (int i = 0; i < count; ++i) lists_[list].push_back(Text(keys[i]));
  };
  fill(0, kPowerKeys, CountOf(kPowerKeys));
  fill(1, kSignalKeys, CountOf(kSignalKeys));
  fill(2, kPttIdKeys, CountOf(kPttIdKeys));
  fill(3, kSpaceKeys, CountOf(kSpaceKeys));
  fill(4, kBusyKeys, CountOf(kBusyKeys));
  fill(5, kRevTalkKeys, CountOf(kRevTalkKeys));
  fill(6, kRelationKeys, CountOf(kRelationKeys));
  // The call lists hold the off entry, then only the numbers of filled code memories. A position
  // is therefore not a memory number: with memories 2 and 5 filled the list is off, 2, 5, and
  // position 2 means memory 5.
  std::vector<std::string> calls{Text(batch::kKeyCallOff)};
  const auto& codes = store_.Image().Settings.Dtmf.CodeTable;
  for (int i = 1; i <= 16; ++i)
    if (codes[i].Length > 0) calls.push_back(std::to_string(i));
  lists_[kListCall1] = calls;
  lists_[kListCall2] = calls;

  // SetShowData: the initial values.
  allChannels_ = true;
  from_ = "1";
  to_ = "128";
  clearOutside_ = false;
  rxStart_ = FormatFre(store_.Doc().band.lower);
  txStart_ = rxStart_;
  rxStep_ = "0";
  txStep_ = "0";
  offset_ = "0.00000";
  rxDown_ = false;
  txMode_ = TxMode::Simplex;
  offsetMinus_ = false;
  txDown_ = false;
  decode_ = BatchTone{};
  encode_ = BatchTone{};
  encodeSame_ = true;
  // All list positions start at 0 and all boxes unchecked, so an offered item the user never
  // touched writes 0.
  listSel_.fill(0);
  checks_.fill(false);
  itemPane_ = false;
}

std::string FrmCHBatch::ItemTitle(int item) const {
  // Both call items share one title key; the suffix tells them apart.
  std::string t = Text(batch::kTitleKeys[item]);
  if (item == kBatchCall1) t += " 1";
  if (item == kBatchCall2) t += " 2";
  return t;
}

// ---------------------------------------------------------------------------
// Inputs

int FrmCHBatch::MaxLength(BatchInput input) {
  switch (input) {
    case BatchInput::RangeFrom:
    case BatchInput::RangeTo: return 3;
    case BatchInput::RxStart:
    case BatchInput::TxStart: return 9;
    case BatchInput::RxStep:
    case BatchInput::TxStep: return 6;
    case BatchInput::Offset: return 8;
    case BatchInput::DecodeInterval:
    case BatchInput::EncodeInterval: return 2;
  }
  // Only a value outside the enum gets here.
  return 0;
}

bool FrmCHBatch::KeyAccepts(BatchInput input, int code) {
  // The cut, copy and paste keys are swallowed, so text only enters through single typed
  // characters that pass the checks below.
  if (code == kCtrlX || code == kCtrlV || code == kCtrlC) return false;
  if (code > 127 || code < 0) return false;
  // Control codes pass, so editing keys keep working; only printable characters are filtered.
  if (code < 32 || code == 127) return true;  // Backspace and the other control codes
  if (IsDigitCode(code)) return true;
  const bool digitsOnly = input == BatchInput::RangeFrom || input == BatchInput::RangeTo ||
                          input == BatchInput::DecodeInterval || input == BatchInput::EncodeInterval;
  // A point is allowed only in the frequency, step and offset fields; range and interval fields
  // take digits alone.
  return !digitsOnly && code == '.';
}

std::string& FrmCHBatch::TextRef(BatchInput input) {
  switch (input) {
    case BatchInput::RangeFrom: return from_;
    case BatchInput::RangeTo: return to_;
    case BatchInput::RxStart: return rxStart_;
    case BatchInput::RxStep: return rxStep_;
    case BatchInput::Offset: return offset_;
    case BatchInput::TxStart: return txStart_;
    case BatchInput::TxStep: return txStep_;
    case BatchInput::DecodeInterval: return decode_.interval;
    case BatchInput::EncodeInterval: return encode_.interval;
  }
  // A value outside the enum still gets a valid reference.
  return from_;
}

const std::string& FrmCHBatch::GetText(BatchInput input) const {
  // Shares TextRef's switch; the text is only read.
  return const_cast<FrmCHBatch*>(this)->TextRef(input);
}

void FrmCHBatch::SetText(BatchInput input, const std::string& text) {
  std::string& t = TextRef(input);
  t = text;
  // Range texts are rewritten on every change to a whole channel number in 1..128: "200" becomes
  // "128", "0" and "abc" become "1", "3.9" becomes "3".
  if (input == BatchInput::RangeFrom || input == BatchInput::RangeTo) {
    long long v = 0;
    if (!RangeValue(text, v)) t = "1";
    else if (v > batch::kLastChannel) t = "128";
    else if (v < batch::kFirstChannel) t = "1";
    else t = std::to_string(v);
  } else if (input == BatchInput::RxStep || input == BatchInput::TxStep) {
    // Steps are only capped from above: "1500" becomes "1000". Smaller or non-numeric texts wait
    // for LeaveField.
    if (IsNumeric(text) && NumericValue(text) > batch::kMaxStepKhz) t = std::to_string(batch::kMaxStepKhz);
  }
}

std::string FrmCHBatch::CheckedFreText(const std::string& text) const {
  // Clamps to the band, rounds half to even into 10 Hz units, and snaps with the grid starting at
  // the band's lower limit rather than at zero.
  const FreContext fre{store_.Doc().band, nullptr};  // clamped silently
  const std::string checked = GetCheckedFre(text, false, fre);
  const long long lower = UnitsOfEven(store_.Doc().band.lower);
  return FormatUnits(StepDataFre(NumericUnits(checked, Rounding::HalfEven), lower));
}

void FrmCHBatch::LeaveField(BatchInput input) {
  std::string& t = TextRef(input);
  switch (input) {
    case BatchInput::RxStart:
    case BatchInput::TxStart: t = CheckedFreText(t); break;
    case BatchInput::RxStep:
    case BatchInput::TxStep: t = StepData(t); break;
    case BatchInput::Offset: t = StepDataFree(t); break;
    case BatchInput::DecodeInterval:
    case BatchInput::EncodeInterval:
      // DefaultData: a text that is not a number becomes "0".
      if (!IsNumeric(t)) t = "0";
      break;
    // SetText has already normalised the range texts.
    case BatchInput::RangeFrom:
    case BatchInput::RangeTo: break;
  }
}

long long FrmCHBatch::StepDataFre(long long units, long long lowerUnits) {
  // With the lower limit at L and units at L+1234, the offset 1234 is cut to 1000 and the result
  // is L+1000.
  return Snap(units, units - lowerUnits);
}

std::string FrmCHBatch::StepDataFree(const std::string& text) {
  // A non-numeric text becomes 0; the value is snapped against itself, so its grid starts at zero.
  const long long v = IsNumeric(text) ? NumericUnits(text, Rounding::HalfEven) : 0;
  return FormatUnits(Snap(v, v));
}

std::string FrmCHBatch::StepData(const std::string& text) {
  // kHz with two decimals (10 Hz units), rounded half to even.
  long long s = 0;
  if (IsNumeric(text)) {
    const long long u = NumericUnits(text, Rounding::Cut);  // kHz * 100000
    // Dividing by 1000 gives 10 Hz units, and the remainder in thousandths of a unit decides
    // rounding. For "12.355", u is 1235500, s is 1235 and r is 500 with s odd, so s becomes 1236;
    // "12.345" keeps 1234.
    s = u / 1000;
    const long long r = u % 1000;
    if (r > 500 || (r == 500 && (s % 2) != 0)) ++s;
    // Division truncates toward zero, so a negative text has a negative remainder and is rounded
    // the same way, downward.
    if (r < -500 || (r == -500 && (s % 2) != 0)) --s;
  }
  // 1236 is no multiple of 500 or 625 and becomes 1000, i.e. 10 kHz; 1250 (12.5 kHz) stays.
  s = Snap(s, s);
  // s / 100 kHz as the shortest text: s * 1000 in the units of ShortestUnitsText.
  return ShortestUnitsText(s * 1000);
}

void FrmCHBatch::SetList(int list, int position) {
  const int count = static_cast<int>(lists_.at(list).size());
  // An empty list gives position 0; otherwise the position is clamped into the list.
  listSel_.at(list) = std::clamp(position, 0, std::max(0, count - 1));
}

// ---------------------------------------------------------------------------
// Item flags

void FrmCHBatch::SetItemFlag(int item, bool offered) {
  // An item outside the file's range changes nothing and writes nothing.
  if (item < 0 || item >= kBatchItemCount) return;
  flags_.Set(item, offered);
  // The file is written on each change, so SelectAll writes it once per item.
  if (!flagsFile_.empty()) flags_.Save(flagsFile_);  // a write error is ignored
}

void FrmCHBatch::SelectAll(bool offered) {
  for (int i = 0; i < kBatchItemCount; ++i) SetItemFlag(i, offered);
}

// ---------------------------------------------------------------------------
// Apply

void FrmCHBatch::NormaliseForApply() {
  // Only the fields Apply will read are normalised, as if the user had left them; disabled fields
  // keep their text.
  if (flags_.Offered(kBatchRx)) {
    LeaveField(BatchInput::RxStart);
    LeaveField(BatchInput::RxStep);
  }
  if (flags_.Offered(kBatchTx)) {
    if (txMode_ == TxMode::Offset) LeaveField(BatchInput::Offset);
    if (txMode_ == TxMode::Start) {
      LeaveField(BatchInput::TxStart);
      LeaveField(BatchInput::TxStep);
    }
  }
  // Intervals must be numeric before ToneAt reads them. Randomize runs once per Apply, before any
  // random tone is drawn.
  if (flags_.Offered(kBatchDecode) || flags_.Offered(kBatchEncode)) {
    LeaveField(BatchInput::DecodeInterval);
    LeaveField(BatchInput::EncodeInterval);
    random_.Randomize();
  }
}

int FrmCHBatch::ToneAt(const BatchTone& tone, int k) {
  if (tone.random) {
    // A random tone is drawn per channel; the clamp keeps a draw at or above 1 inside the list.
    const int i = static_cast<int>(std::floor(random_.Next() * kToneCount));
    return std::clamp(i, 0, kToneCount - 1);
  }
  // The interval is truncated to a whole number, and channel k of the range moves k intervals from
  // the start. Start 3, interval 2, down, k 5: step 10, 3 - 10 is -7, and Wrap adds one turn of
  // the list.
  const long long c = static_cast<long long>(NumericValue(tone.interval)) * k;
  const long long step = c % kToneCount;  // whole turns of the list change nothing
  return Wrap(static_cast<int>(tone.down ? tone.start - step : tone.start + step));
}

int FrmCHBatch::CallNumber(int list) const {
  const int sel = listSel_.at(list);
  // Position 0 (off) or a position outside the list gives 0; otherwise the entry's text is the
  // memory number.
  if (sel <= 0 || sel >= static_cast<int>(lists_.at(list).size())) return 0;
  return static_cast<int>(NumericValue(lists_.at(list)[sel]));
}

bool FrmCHBatch::Apply() {
  // One Apply is one undo step, named after the window.
  ChannelStore::ActionScope action(store_);
  bool channelsChanged = false;
  RadioImage& img = store_.Image();
  const FreContext fre{store_.Doc().band, nullptr};

  // 1. Range.
  int first = batch::kFirstChannel, last = batch::kLastChannel;
  // Values are clamped to 1..128 and a reversed range is swapped: from 50 to 10 covers 10..50.
  if (!allChannels_) {
    first = static_cast<int>(NumericValue(from_));
    last = static_cast<int>(NumericValue(to_));
    first = std::clamp(first, batch::kFirstChannel, batch::kLastChannel);
    last = std::clamp(last, batch::kFirstChannel, batch::kLastChannel);
    if (last < first) std::swap(first, last);
  }
  // 2. The fields in use, as on leaving them.
  NormaliseForApply();
  const bool useRx = flags_.Offered(kBatchRx);
  const bool useTx = flags_.Offered(kBatchTx);

  // 3. Channels outside the range.
  if (clearOutside_ && !allChannels_) {
    // A removal shifts later entries down, so the index only advances when the entry stays; the
    // live count is read again on each pass.
    int i = 0;
    while (i < LiveChannelCount(img)) {
      const int n = img.Channels[i].ChNo;
      if (n < first || n > last) {
        store_.RemoveChannelAt(i);
        channelsChanged = true;
      } else {
        ++i;
      }
    }
  }

  // 4. Each channel of the range.
  const long long rxStart = NumericUnits(rxStart_, Rounding::HalfEven);
  const long long rxStep = NumericUnits(rxStep_, Rounding::HalfEven) / 1000;  // 10 Hz units
  const long long txStart = NumericUnits(txStart_, Rounding::HalfEven);
  const long long txStep = NumericUnits(txStep_, Rounding::HalfEven) / 1000;
  // Starts and offset are taken in 10 Hz units as they stand; only the kHz step texts need the
  // division.
  const long long offset = NumericUnits(offset_, Rounding::HalfEven);
  for (int n = first; n <= last; ++n) {
    // k counts from the first channel of the range, whether or not the channels between exist.
    const long long k = n - first;
    int e = store_.FindChannel(n);

    // 4.1 Receive frequency: the only item that creates channels.
    if (useRx) {
      // With a 12.5 kHz step (1250 units) going up, the fourth channel of the range gets the start
      // plus 3750 units, i.e. 37.5 kHz. GetCheckedFre then clamps the result to the band.
      const long long f = rxDown_ ? rxStart - rxStep * k : rxStart + rxStep * k;
      const std::string t = GetCheckedFre(FormatUnits(f), false, fre);
      // Only here is a missing channel created; a failed add leaves e negative.
      if (e < 0) {
        e = store_.AddChannel(n, t);
        if (e >= 0) channelsChanged = true;
      } else {
        img.Channels[e].RxFre = GetSaveFre(t, fre);
      }
      if (e >= 0) StepChannelFre(img.Channels[e], fre);
    }
    // Without the receive item, missing channels are skipped: the other items change only existing
    // channels.
    if (e < 0) continue;
    ChannelRecord& ch = img.Channels[e];

    // 4.2 Transmit frequency.
    if (useTx) {
      if (txMode_ == TxMode::Simplex) {
        ch.OffSetDir = 0;
        ch.OffSet = "0000000";
      } else {
        // The transmit frequency is first worked out in full, then stored as a direction and a
        // distance from the receive frequency.
        const long long r = NumericUnits(GetShowFre(ch.RxFre.View(), fre), Rounding::HalfEven);
        long long t = 0;
        if (txMode_ == TxMode::Offset) t = offsetMinus_ ? r - offset : r + offset;
        else t = txDown_ ? txStart - txStep * k : txStart + txStep * k;
        t = NumericUnits(GetCheckedFre(FormatUnits(t), false, fre), Rounding::HalfEven);
        const long long d = t - r;
        // Direction is 2 when transmit lies above receive, 1 below, 0 when equal; the distance is
        // stored without sign.
        ch.OffSetDir = static_cast<Byte>(d > 0 ? 2 : (d < 0 ? 1 : 0));
        const std::string s = FormatOffsetUnits(d < 0 ? -d : d);
        // Only the first two and the last five characters of the formatted distance are kept.
        ch.OffSet = s.substr(0, 2) + s.substr(s.size() - 5);
      }
      StepChannelFre(ch, fre);
    }

    // 4.3 and 4.4 Tones.
    if (flags_.Offered(kBatchDecode)) ch.RxTone = static_cast<Integer>(ToneAt(decode_, static_cast<int>(k)));
    // With same-as-decode, the encode tone copies RxTone after the decode step. It is the new
    // decode tone when that item is offered and the channel's old one otherwise.
    if (flags_.Offered(kBatchEncode))
      ch.TxTone = static_cast<Integer>(encodeSame_ ? ch.RxTone : ToneAt(encode_, static_cast<int>(k)));

    // 4.5 Lists and boxes.
    auto list = [&](int item, Integer& field, int value) {
      // An item that is not offered leaves its field as it was.
      if (flags_.Offered(item)) field = static_cast<Integer>(value);
    };
    // List 4 (busy lock) is handled separately below; the call items store the memory number, not
    // the list position.
    list(kBatchPower, ch.TxPower, listSel_[0]);
    list(kBatchSignal, ch.OptSignal, listSel_[1]);
    list(kBatchPttId, ch.PttId, listSel_[2]);
    list(kBatchSpacing, ch.ChSpace, listSel_[3]);
    list(kBatchRevTalk, ch.RevTalkSel, listSel_[5]);
    list(kBatchCall1, ch.AutoDial1, CallNumber(kListCall1));
    list(kBatchCall2, ch.AutoDial2, CallNumber(kListCall2));
    list(kBatchRelation, ch.SignalRelation, listSel_[6]);
    Integer* const checkFields[kBatchCheckCount] = {&ch.ScanSkip, &ch.Scramble, &ch.TxInhibit, &ch.TalkAround,
                                                     &ch.Reverse,  &ch.Whisper,  &ch.Compander};
    // ItemOfCheck(c) is the scan-skip item plus c, so the pointer array must follow the items'
    // file order.
    for (int c = 0; c < kBatchCheckCount; ++c) list(ItemOfCheck(c), *checkFields[c], checks_[c] ? 1 : 0);

    // 4.6 Busy lock, with the rule that position 2 needs a relevant tone.
    if (flags_.Offered(kBatchBusyLock)) {
      // Set after this channel's tones, so NormaliseBusyLock sees the new ones.
      ch.BusyLock = static_cast<Integer>(listSel_[4]);
      NormaliseBusyLock(ch);
    }
  }

  // Channels removed or created: no setting may refer to a channel that is
  // not there any more, so the references are repaired as after the
  // clipboard commands.
  if (channelsChanged) store_.FixChannelRefs();
  // 5. Refresh.
  store_.RefreshAll();
  store_.MarkUserAction(UndoStepName{batch::kKeyCaption, 0, {}});
  // Tells the caller whether FixChannelRefs ran.
  return channelsChanged;
}

}  // namespace tq
