/*
 * Checks channel and setting values against two lookup tables held in function-local statics.
 * Channel entries read their field through a member pointer. Setting entries read theirs through a
 * getter that is given both the image and the side record. FieldRange::Allows decides each value,
 * and the lookups by name and by item hand out pointers into these tables, which stay valid for
 * the life of the program. ChannelRangeProblems and SettingRangeProblems walk a table in its
 * written order and collect every failure, while FirstRangeProblem checks the live channels before
 * the settings and keeps only the first failure.
 */
#include "model/FieldRanges.h"

#include <algorithm>
#include <array>
#include <functional>

#include "model/ChannelFrequency.h"

namespace tq {

bool FieldRange::Allows(int value) const {
  if (cleared && value == *cleared) return true;
  if (!only.empty()) return std::find(only.begin(), only.end(), value) != only.end();
  return value >= min && value <= max && (value - min) % step == 0;
}

// A setting carries channel 0, so only a positive channel number gets the "CH-n " prefix: channel
// 5 gives "CH-5 TxPower = 4".
std::string RangeProblem::Describe() const {
  return (channel > 0 ? "CH-" + std::to_string(channel) + " " : std::string()) + field + " = " +
         std::to_string(value);
}

namespace {

// Plain ranges step by 1 and have no list; the three-argument form adds a cleared value that
// Allows accepts even outside min..max.
FieldRange R(int min, int max) { return FieldRange{min, max, 1, {}, std::nullopt}; }
FieldRange R(int min, int max, int cleared) { return FieldRange{min, max, 1, {}, cleared}; }
// The range of every checkbox field: 0 or 1 only.
const FieldRange kCheck = R(0, 1);

// Channel fields: the lists and checks of the channel table and editor. The
// busy-lock master list has four items; the step kinds are set by snapping and
// read from the radio's two bits; the direction is none, minus or plus.
struct ChannelEntry {
  // Both the key that ChannelFieldRange compares and the field name a RangeProblem reports.
  const char* name;
  // Read through channel.*field and converted to int before the range test.
  Integer ChannelRecord::*field;
  FieldRange range;
};

// Built once, on the first call; its order is the order in which ChannelRangeProblems reports
// problems.
const std::vector<ChannelEntry>& ChannelTable() {
  static const std::vector<ChannelEntry> table{
      {"RxTone", &ChannelRecord::RxTone, R(0, 282)},
      {"TxTone", &ChannelRecord::TxTone, R(0, 282)},
      {"RxStep", &ChannelRecord::RxStep, R(0, 3)},
      {"TxStep", &ChannelRecord::TxStep, R(0, 3)},
      {"TxInhibit", &ChannelRecord::TxInhibit, kCheck},
      {"RevTalkSel", &ChannelRecord::RevTalkSel, R(0, 1)},
      {"Scramble", &ChannelRecord::Scramble, kCheck},
      {"BusyLock", &ChannelRecord::BusyLock, R(0, 3)},
      {"TalkAround", &ChannelRecord::TalkAround, kCheck},
      {"SignalRelation", &ChannelRecord::SignalRelation, R(0, 1)},
      {"Whisper", &ChannelRecord::Whisper, kCheck},
      {"PttId", &ChannelRecord::PttId, R(0, 3)},
      {"ChSpace", &ChannelRecord::ChSpace, R(0, 2)},
      {"OptSignal", &ChannelRecord::OptSignal, R(0, 1)},
      {"Compander", &ChannelRecord::Compander, kCheck},
      {"Reverse", &ChannelRecord::Reverse, kCheck},
      {"TxPower", &ChannelRecord::TxPower, R(0, 2)},
      {"AutoDial1", &ChannelRecord::AutoDial1, R(0, 16)},
      {"AutoDial2", &ChannelRecord::AutoDial2, R(0, 16)},
      {"ScanSkip", &ChannelRecord::ScanSkip, kCheck},
  };
  return table;
}

// OffSetDir is kept out of the table, so ChannelFieldRange and ChannelRangeProblems each test it
// by hand before walking the table, and it is reported ahead of every table field.
const FieldRange kOffSetDirRange = R(0, 2);

// Settings: the lists and checks of the feature pages. A field's cleared value
// is accepted too, so a document the program cleared itself can be written.
struct SettingEntry {
  const char* name;
  // Takes the side record as well as the image so that SideRecord.Flag can sit in the same table
  // as the image's settings; each getter here reads from just one of the two.
  std::function<int(const RadioImage&, const SideRecord&)> get;
  FieldRange range;
};

// The braced int{...} turns any field type that would narrow on conversion to int into a compile
// error instead of a silent conversion.
#define TQ_FEATURE(f) [](const RadioImage& i, const SideRecord&) { return int{i.Settings.Features.f}; }
#define TQ_DTMF(f) [](const RadioImage& i, const SideRecord&) { return int{i.Settings.Dtmf.f}; }
#define TQ_KEY(f) [](const RadioImage& i, const SideRecord&) { return int{i.Settings.Keys.f}; }

// The index is captured by value and reused on every call; ScanAt and AlertAt differ only in the
// array they read.
std::function<int(const RadioImage&, const SideRecord&)> ScanAt(int k) {
  return [k](const RadioImage& i, const SideRecord&) { return int{i.Settings.Scan[static_cast<std::size_t>(k)]}; };
}
std::function<int(const RadioImage&, const SideRecord&)> AlertAt(int k) {
  return [k](const RadioImage& i, const SideRecord&) { return int{i.Settings.Alert[static_cast<std::size_t>(k)]}; };
}

// Built once, on the first call. SettingRange compares these dotted names whole, so a lookup must
// match exactly, and the table's order is the order in which SettingRangeProblems reports
// problems.
const std::vector<SettingEntry>& SettingTable() {
  static const std::vector<SettingEntry> table{
      {"Settings.Features.SquelchLevel", TQ_FEATURE(SquelchLevel), R(0, 9)},
      {"Settings.Features.VoicePrompt", TQ_FEATURE(VoicePrompt), R(0, 2, 1)},
      {"Settings.Features.VoiceVolume", TQ_FEATURE(VoiceVolume), R(1, 5, 0)},
      {"Settings.Features.TailElimMode", TQ_FEATURE(TailElimMode), R(0, 3, 3)},
      {"Settings.Features.BatterySave", TQ_FEATURE(BatterySave), R(0, 3)},
      {"Settings.Features.VoxEnable", TQ_FEATURE(VoxEnable), kCheck},
      {"Settings.Features.VoxTone", TQ_FEATURE(VoxTone), kCheck},
      {"Settings.Features.ChannelLock", TQ_FEATURE(ChannelLock), kCheck},
      {"Settings.Features.GroupSelect", TQ_FEATURE(GroupSelect), kCheck},
      {"Settings.Features.TotPreAlert", TQ_FEATURE(TotPreAlert), R(0, 10)},
      {"Settings.Features.WiredClone", TQ_FEATURE(WiredClone), kCheck},
      {"Settings.Features.NoSigTailElim", TQ_FEATURE(NoSigTailElim), kCheck},
      {"Settings.Features.TotTime", TQ_FEATURE(TotTime), FieldRange{0, 240, 15, {}, std::nullopt}},
      {"Settings.Features.TotRekey", TQ_FEATURE(TotRekey), R(0, 60)},
      {"Settings.Features.TotReset", TQ_FEATURE(TotReset), R(0, 30)},
      {"Settings.Features.VoxLevel", TQ_FEATURE(VoxLevel), R(0, 3)},
      {"Settings.Features.VoxDelay", TQ_FEATURE(VoxDelay), R(0, 9)},
      {"Settings.Features.ChannelGroup", TQ_FEATURE(ChannelGroup), R(1, 8, 0)},
      {"Settings.Dtmf.DtmfSpeed", TQ_DTMF(DtmfSpeed), R(1, 10, 0)},
      {"Settings.Dtmf.FirstDigitTime", TQ_DTMF(FirstDigitTime), R(0, 20)},
      {"Settings.Dtmf.FirstDigitDelay", TQ_DTMF(FirstDigitDelay), R(2, 50, 0)},
      {"Settings.Dtmf.StarHashTime", TQ_DTMF(StarHashTime), FieldRange{0, 20, 1, {0, 2, 10, 20}, std::nullopt}},
      {"Settings.Dtmf.DKeySetting", TQ_DTMF(DKeySetting), R(0, 16)},
      {"Settings.Dtmf.SideTone", TQ_DTMF(SideTone), kCheck},
      {"Settings.Dtmf.CallResponse", TQ_DTMF(CallResponse), R(0, 2)},
      {"Settings.Dtmf.GroupCode", TQ_DTMF(GroupCode), R(0, 6)},
      {"Settings.Dtmf.AutoResetTime", TQ_DTMF(AutoResetTime), R(0, 15)},
      {"Settings.Keys.LongPressTime", TQ_KEY(LongPressTime), R(10, 25)},
      {"Settings.Keys.AlarmLongPressTime", TQ_KEY(AlarmLongPressTime), R(10, 25)},
      {"Settings.Keys.Pf1LongFunction", TQ_KEY(Pf1LongFunction), R(0, 22)},
      {"Settings.Keys.Pf1ShortFunction", TQ_KEY(Pf1ShortFunction), R(0, 22)},
      {"Settings.Keys.Pf2LongFunction", TQ_KEY(Pf2LongFunction), R(0, 22)},
      {"Settings.Keys.Pf2ShortFunction", TQ_KEY(Pf2ShortFunction), R(0, 22)},
      {"Settings.Alert.AlarmType", AlertAt(AlarmType), R(0, 3)},
      {"Settings.Alert.AlarmIdType", AlertAt(AlarmIdType), R(0, 1)},
      {"Settings.Alert.AlarmIdCode", AlertAt(AlarmIdCode), R(0, 16)},
      {"Settings.Alert.AlarmTime", AlertAt(AlarmTime), R(1, 255, 0)},
      {"Settings.Alert.AlarmTxTime", AlertAt(AlarmTxTime), R(1, 255, 0)},
      {"Settings.Alert.AlarmRxTime", AlertAt(AlarmRxTime), R(1, 255, 0)},
      {"Settings.Alert.AlarmChannelSelect", AlertAt(AlarmChannelSelect), R(0, 1)},
      {"Settings.Alert.AlarmGroup", AlertAt(AlarmGroup), R(0, 8)},
      {"Settings.Alert.AlarmChannel", AlertAt(AlarmChannel), R(0, 16)},
      {"Settings.Alert.AlarmCycle", AlertAt(AlarmCycle), R(0, 255)},
      {"Settings.Scan.ScanMode", ScanAt(ScanMode), R(0, 1)},
      {"Settings.Scan.PriorityMode", ScanAt(PriorityMode), R(0, 3)},
      {"Settings.Scan.RevertChoice", ScanAt(RevertChoice), R(0, 7)},
      {"Settings.Scan.ScanBackTimeA", ScanAt(ScanBackTimeA), R(5, 50, 0)},
      {"Settings.Scan.ScanBackTimeB", ScanAt(ScanBackTimeB), R(5, 50, 0)},
      {"Settings.Scan.RxResumeDelay", ScanAt(RxResumeDelay), R(1, 50, 0)},
      {"Settings.Scan.TxResumeDelay", ScanAt(TxResumeDelay), R(1, 50, 0)},
      {"Settings.Scan.ScanEntryTone", ScanAt(ScanEntryTone), R(0, 1)},
      {"Settings.Scan.Priority1Group", ScanAt(Priority1Group), R(0, 8)},
      {"Settings.Scan.Priority1Channel", ScanAt(Priority1Channel), R(0, 16)},
      {"Settings.Scan.Priority2Group", ScanAt(Priority2Group), R(0, 8)},
      {"Settings.Scan.Priority2Channel", ScanAt(Priority2Channel), R(0, 16)},
      {"ResetInhibit", [](const RadioImage& i, const SideRecord&) { return int{i.ResetInhibit}; }, kCheck},
      {"SideRecord.Flag", [](const RadioImage&, const SideRecord& s) { return int{s.Flag}; }, kCheck},
  };
  return table;
}

#undef TQ_FEATURE
#undef TQ_DTMF
#undef TQ_KEY

}  // namespace

// Linear search by exact name; null for a name found neither here nor in the table.
const FieldRange* ChannelFieldRange(std::string_view field) {
  if (field == "OffSetDir") return &kOffSetDirRange;
  for (const ChannelEntry& e : ChannelTable())
    if (field == e.name) return &e.range;
  return nullptr;
}

// Null when no entry carries exactly this name.
const FieldRange* SettingRange(std::string_view name) {
  for (const SettingEntry& e : SettingTable())
    if (name == e.name) return &e.range;
  return nullptr;
}

// Each listed item number maps to its record name and goes through the same name lookup; any other
// number gives null.
const FieldRange* ChannelItemRange(int item) {
  switch (item) {
    case kItemRxTone: return ChannelFieldRange("RxTone");
    case kItemTxTone: return ChannelFieldRange("TxTone");
    case kItemTxPower: return ChannelFieldRange("TxPower");
    case kItemScanSkip: return ChannelFieldRange("ScanSkip");
    case kItemOptSignal: return ChannelFieldRange("OptSignal");
    case kItemChSpace: return ChannelFieldRange("ChSpace");
    case kItemPttId: return ChannelFieldRange("PttId");
    case kItemBusyLock: return ChannelFieldRange("BusyLock");
    case kItemRevTalkSel: return ChannelFieldRange("RevTalkSel");
    case kItemAutoDial1: return ChannelFieldRange("AutoDial1");
    case kItemScramble: return ChannelFieldRange("Scramble");
    case kItemTxInhibit: return ChannelFieldRange("TxInhibit");
    case kItemTalkAround: return ChannelFieldRange("TalkAround");
    case kItemReverse: return ChannelFieldRange("Reverse");
    case kItemWhisper: return ChannelFieldRange("Whisper");
    case kItemCompander: return ChannelFieldRange("Compander");
    case kItemSignalRelation: return ChannelFieldRange("SignalRelation");
    case kItemAutoDial2: return ChannelFieldRange("AutoDial2");
    default: return nullptr;
  }
}

// Every failing field is listed, not only the first, each tagged with the channel's ChNo.
std::vector<RangeProblem> ChannelRangeProblems(const ChannelRecord& channel) {
  std::vector<RangeProblem> out;
  if (!kOffSetDirRange.Allows(channel.OffSetDir)) out.push_back({channel.ChNo, "OffSetDir", channel.OffSetDir});
  for (const ChannelEntry& e : ChannelTable()) {
    const int v = channel.*e.field;
    if (!e.range.Allows(v)) out.push_back({channel.ChNo, e.name, v});
  }
  return out;
}

// Problems carry channel 0, so Describe prints only the dotted name and the value.
std::vector<RangeProblem> SettingRangeProblems(const RadioImage& image, const SideRecord& side) {
  std::vector<RangeProblem> out;
  for (const SettingEntry& e : SettingTable()) {
    const int v = e.get(image, side);
    if (!e.range.Allows(v)) out.push_back({0, e.name, v});
  }
  return out;
}

std::optional<RangeProblem> FirstRangeProblem(const RadioImage& image, const SideRecord& side) {
  // Clamped so that a negative or oversized count from a file can never index past Channels; a
  // count of 0 checks no channel.
  const int live = std::clamp<int>(image.ChannelCount, 0, kMaxChannels);
  for (int i = 0; i < live; ++i) {
    // A channel without a frequency is marked empty on the radio; its bytes count for nothing.
    if (!HasFrequency(image.Channels[static_cast<std::size_t>(i)])) continue;
    const auto problems = ChannelRangeProblems(image.Channels[static_cast<std::size_t>(i)]);
    // Only the first problem of the first failing channel is kept; the rest are dropped.
    if (!problems.empty()) return problems.front();
  }
  // Reached only when every live channel with a frequency has passed.
  const auto problems = SettingRangeProblems(image, side);
  if (!problems.empty()) return problems.front();
  return std::nullopt;
}

}  // namespace tq
