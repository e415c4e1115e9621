#include "cli/ImageFields.h"

#include <algorithm>
#include <array>

namespace tq::cli {

namespace {

constexpr std::array<const char*, kAlertSize> kAlertNames{
    "AlarmType", "AlarmIdType", "AlarmIdCode", "AlarmTime", "AlarmTxTime",
    "AlarmRxTime", "AlarmChannelSelect", "AlarmGroup", "AlarmChannel", "AlarmCycle"};
constexpr std::array<const char*, kScanSize> kScanNames{
    "ScanMode", "PriorityMode", "RevertChoice", "ScanBackTimeA", "ScanBackTimeB", "RxResumeDelay",
    "TxResumeDelay", "ScanEntryTone", "Priority1Group", "Priority1Channel", "Priority2Group",
    "Priority2Channel"};

template <std::size_t N>
void Txt(FieldVisitor& v, const char* name, const FixedText<N>& t) {
  v.Text(name, t.Trimmed());
}

void VisitCode(FieldVisitor& v, const std::string& name, const DtmfCode& code) {
  v.BeginObject(name);
  v.Number("Length", code.Length);
  // Only the first Length characters of the code count.
  const int n = std::clamp<int>(code.Length, 0, 16);
  v.Text("Code", TrimFixed(code.Code.View().substr(0, static_cast<std::size_t>(n))));
  v.EndObject();
}

}  // namespace

void VisitChannel(const ChannelRecord& c, FieldVisitor& v) {
  v.Number("ChNo", c.ChNo);
  v.Number("Reserved", c.Reserved);
  Txt(v, "RxFre", c.RxFre);
  v.Number("OffSetDir", c.OffSetDir);
  Txt(v, "OffSet", c.OffSet);
  v.Number("RxTone", c.RxTone);
  v.Number("TxTone", c.TxTone);
  v.Number("RxStep", c.RxStep);
  v.Number("TxStep", c.TxStep);
  v.Number("TxInhibit", c.TxInhibit);
  v.Number("RevTalkSel", c.RevTalkSel);
  v.Number("Scramble", c.Scramble);
  v.Number("BusyLock", c.BusyLock);
  v.Number("TalkAround", c.TalkAround);
  v.Number("SignalRelation", c.SignalRelation);
  v.Number("Whisper", c.Whisper);
  v.Number("PttId", c.PttId);
  v.Number("ChSpace", c.ChSpace);
  v.Number("OptSignal", c.OptSignal);
  v.Number("Compander", c.Compander);
  v.Number("Reverse", c.Reverse);
  v.Number("TxPower", c.TxPower);
  v.Number("AutoDial1", c.AutoDial1);
  v.Number("AutoDial2", c.AutoDial2);
  v.Number("ScanSkip", c.ScanSkip);
}

void VisitSettings(const SettingsRecord& s, FieldVisitor& v) {
  const OptionalFeaturesRecord& f = s.Features;
  v.BeginObject("Features");
  v.Number("SquelchLevel", f.SquelchLevel);
  v.Number("VoicePrompt", f.VoicePrompt);
  v.Number("VoiceVolume", f.VoiceVolume);
  v.Number("TailElimMode", f.TailElimMode);
  v.Number("BatterySave", f.BatterySave);
  v.Number("VoxEnable", f.VoxEnable);
  v.Number("VoxTone", f.VoxTone);
  v.Number("ChannelLock", f.ChannelLock);
  v.Number("GroupSelect", f.GroupSelect);
  v.Number("TotPreAlert", f.TotPreAlert);
  v.Number("WiredClone", f.WiredClone);
  v.Number("NoSigTailElim", f.NoSigTailElim);
  v.Number("TotTime", f.TotTime);
  v.Number("TotRekey", f.TotRekey);
  v.Number("TotReset", f.TotReset);
  v.Number("VoxLevel", f.VoxLevel);
  v.Number("VoxDelay", f.VoxDelay);
  v.Number("ChannelGroup", f.ChannelGroup);
  v.EndObject();

  const DtmfRecord& d = s.Dtmf;
  v.BeginObject("Dtmf");
  v.Number("DtmfSpeed", d.DtmfSpeed);
  v.Number("FirstDigitTime", d.FirstDigitTime);
  v.Number("FirstDigitDelay", d.FirstDigitDelay);
  v.Number("StarHashTime", d.StarHashTime);
  v.Number("DKeySetting", d.DKeySetting);
  v.Number("SideTone", d.SideTone);
  v.Number("CallResponse", d.CallResponse);
  v.Number("GroupCode", d.GroupCode);
  v.Number("AutoResetTime", d.AutoResetTime);
  Txt(v, "OwnId", d.OwnId);
  v.Number("OwnIdLength", d.OwnIdLength);
  VisitCode(v, "Bot", d.Bot);
  VisitCode(v, "Eot", d.Eot);
  VisitCode(v, "Stun", d.Stun);
  v.BeginArray("CodeTable");
  for (const DtmfCode& code : d.CodeTable) VisitCode(v, "", code);
  v.EndArray();
  v.EndObject();

  v.BeginArray("MessageLines");
  for (const auto& line : s.MessageLines) v.Text("", line.Trimmed());
  v.EndArray();

  const KeyRecord& k = s.Keys;
  v.BeginObject("Keys");
  v.Number("LongPressTime", k.LongPressTime);
  v.Number("AlarmLongPressTime", k.AlarmLongPressTime);
  v.Number("Pf1LongFunction", k.Pf1LongFunction);
  v.Number("Pf1ShortFunction", k.Pf1ShortFunction);
  v.Number("Pf2LongFunction", k.Pf2LongFunction);
  v.Number("Pf2ShortFunction", k.Pf2ShortFunction);
  v.EndObject();

  v.BeginObject("Alert");
  for (std::size_t i = 0; i < kAlertNames.size(); ++i) v.Number(kAlertNames[i], s.Alert[i]);
  v.EndObject();
  v.BeginObject("Scan");
  for (std::size_t i = 0; i < kScanNames.size(); ++i) v.Number(kScanNames[i], s.Scan[i]);
  v.EndObject();
}

namespace {

void VisitImageExceptChannels(const RadioImage& image, FieldVisitor& v, bool withChannels) {
  Txt(v, "FormatTag", image.FormatTag);
  v.Number("ChannelCount", image.ChannelCount);
  if (withChannels) {
    v.BeginArray("Channels");
    const int count = std::clamp<int>(image.ChannelCount, 0, kMaxChannels);
    for (int i = 0; i < count; ++i) {
      v.BeginObject("");
      VisitChannel(image.Channels[static_cast<std::size_t>(i)], v);
      v.EndObject();
    }
    v.EndArray();
  }
  v.BeginArray("FmPresets");
  for (const auto& p : image.FmPresets) {
    v.BeginObject("");
    v.Number("Blank", p.Blank);
    Txt(v, "Frequency", p.Frequency);
    v.EndObject();
  }
  v.EndArray();
  v.BeginArray("TestPairs");
  for (const auto& p : image.TestPairs) {
    v.BeginObject("");
    Txt(v, "RxFre", p.RxFre);
    Txt(v, "TxFre", p.TxFre);
    v.EndObject();
  }
  v.EndArray();
  v.BeginObject("Model");
  Txt(v, "ModelName", image.Model.ModelName);
  v.Number("BandCode", image.Model.BandCode);
  v.EndObject();
  v.BeginObject("Settings");
  VisitSettings(image.Settings, v);
  v.EndObject();
  v.Number("ResetInhibit", image.ResetInhibit);
}

}  // namespace

void VisitImage(const RadioImage& image, FieldVisitor& v) { VisitImageExceptChannels(image, v, true); }

void VisitSide(const SideRecord& side, FieldVisitor& v) {
  Txt(v, "Tag", side.Tag);
  v.Number("Flag", side.Flag);
}

void VisitRadioInfo(const RadioInfoRecord& r, FieldVisitor& v) {
  v.Number("InfoBandCode", r.InfoBandCode);
  Txt(v, "InfoSpare", r.InfoSpare);
  Txt(v, "SerialNumber", r.SerialNumber);
  Txt(v, "ProducedDate", r.ProducedDate);
  Txt(v, "MaintainedDate", r.MaintainedDate);
  Txt(v, "MaintainedDescription", r.MaintainedDescription);
  v.Text("VersionText", r.VersionText);
  v.Text("ModelText", TrimFixed(r.ModelText));
  v.Text("AreaCode", r.AreaCode);
  Txt(v, "ManufactureCode", r.ManufactureCode);
  Txt(v, "UserCode", r.UserCode);
  Txt(v, "DealerCode", r.DealerCode);
  Txt(v, "StockDate", r.StockDate);
  Txt(v, "SellDate", r.SellDate);
  Txt(v, "Seller", r.Seller);
}

// --- Flattening ---

std::string FlatField::Shown() const {
  if (!isText) return std::to_string(number);
  return "\"" + text + "\"";
}

std::string FlatCollector::PathOf(const std::string& name) {
  std::string base = stack_.empty() ? prefix_ : stack_.back().path;
  std::string part;
  if (!stack_.empty() && stack_.back().array) {
    part = "[" + std::to_string(stack_.back().next++) + "]";
    return base + part;
  }
  if (name.empty()) return base;
  return base.empty() ? name : base + "." + name;
}

void FlatCollector::Enter(const std::string& name, bool array) {
  Level level;
  level.path = PathOf(name);
  level.array = array;
  stack_.push_back(level);
}

void FlatCollector::Leave() {
  if (!stack_.empty()) stack_.pop_back();
}

void FlatCollector::BeginArray(const std::string& name) { Enter(name, true); }

void FlatCollector::Number(const std::string& name, int value) {
  FlatField f;
  f.path = PathOf(name);
  f.number = value;
  fields_.push_back(std::move(f));
}

void FlatCollector::Text(const std::string& name, const std::string& value) {
  FlatField f;
  f.path = PathOf(name);
  f.isText = true;
  f.text = value;
  fields_.push_back(std::move(f));
}

std::vector<FlatField> FlattenChannel(const ChannelRecord& channel) {
  FlatCollector c;
  VisitChannel(channel, c);
  return c.Fields();
}

std::vector<FlatField> FlattenImageWithoutChannels(const RadioImage& image) {
  FlatCollector c;
  VisitImageExceptChannels(image, c, false);
  return c.Fields();
}

std::vector<FlatField> FlattenSide(const SideRecord& side) {
  FlatCollector c("SideRecord");
  VisitSide(side, c);
  return c.Fields();
}

}  // namespace tq::cli
