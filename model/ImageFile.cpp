#include "ImageFile.h"

#include <cassert>

#include "ByteIo.h"

namespace tq::file {
namespace {

using Out = std::span<std::uint8_t>;
using In = std::span<const std::uint8_t>;

// One visitor describes every field once; encoding and decoding walk it alike.
struct Writer {
  Out out;
  void Int(std::size_t at, const Integer& v) { PutLe16(out, at, v); }
  void U8(std::size_t at, const Byte& v) { out[at] = v; }
  template <std::size_t N>
  void Txt(std::size_t at, const FixedText<N>& t) { PutText(out, at, t); }
};

struct Reader {
  In in;
  void Int(std::size_t at, Integer& v) { v = GetLe16(in, at); }
  void U8(std::size_t at, Byte& v) { v = in[at]; }
  template <std::size_t N>
  void Txt(std::size_t at, FixedText<N>& t) { GetText(in, at, t); }
};

template <class V, class C>
void VisitChannel(V& v, std::size_t b, C& c) {
  v.Int(b + ch::ChNo, c.ChNo);
  v.Int(b + ch::Reserved, c.Reserved);
  v.Txt(b + ch::RxFre, c.RxFre);
  v.U8(b + ch::OffSetDir, c.OffSetDir);
  v.Txt(b + ch::OffSet, c.OffSet);
  v.Int(b + ch::RxTone, c.RxTone);
  v.Int(b + ch::TxTone, c.TxTone);
  v.Int(b + ch::RxStep, c.RxStep);
  v.Int(b + ch::TxStep, c.TxStep);
  v.Int(b + ch::TxInhibit, c.TxInhibit);
  v.Int(b + ch::RevTalkSel, c.RevTalkSel);
  v.Int(b + ch::Scramble, c.Scramble);
  v.Int(b + ch::BusyLock, c.BusyLock);
  v.Int(b + ch::TalkAround, c.TalkAround);
  v.Int(b + ch::SignalRelation, c.SignalRelation);
  v.Int(b + ch::Whisper, c.Whisper);
  v.Int(b + ch::PttId, c.PttId);
  v.Int(b + ch::ChSpace, c.ChSpace);
  v.Int(b + ch::OptSignal, c.OptSignal);
  v.Int(b + ch::Compander, c.Compander);
  v.Int(b + ch::Reverse, c.Reverse);
  v.Int(b + ch::TxPower, c.TxPower);
  v.Int(b + ch::AutoDial1, c.AutoDial1);
  v.Int(b + ch::AutoDial2, c.AutoDial2);
  v.Int(b + ch::ScanSkip, c.ScanSkip);
}

template <class V, class D>
void VisitDtmfCode(V& v, std::size_t b, D& d) {
  v.Int(b, d.Length);
  v.Txt(b + 2, d.Code);
}

template <class V, class S>
void VisitSettings(V& v, std::size_t b, S& s) {
  auto& f = s.Features;
  Integer* const features[kFeatureCount] = {
      &f.SquelchLevel, &f.VoicePrompt, &f.VoiceVolume, &f.TailElimMode, &f.BatterySave,
      &f.VoxEnable, &f.VoxTone, &f.ChannelLock, &f.GroupSelect, &f.TotPreAlert,
      &f.WiredClone, &f.NoSigTailElim, &f.TotTime, &f.TotRekey, &f.TotReset,
      &f.VoxLevel, &f.VoxDelay, &f.ChannelGroup};
  for (int i = 0; i < kFeatureCount; ++i) v.Int(b + set::Features + 2 * i, *features[i]);

  auto& d = s.Dtmf;
  Integer* const options[9] = {&d.DtmfSpeed, &d.FirstDigitTime, &d.FirstDigitDelay,
                               &d.StarHashTime, &d.DKeySetting, &d.SideTone,
                               &d.CallResponse, &d.GroupCode, &d.AutoResetTime};
  for (int i = 0; i < 9; ++i) v.Int(b + set::Dtmf + 2 * i, *options[i]);
  v.Txt(b + set::OwnId, d.OwnId);
  v.Int(b + set::OwnIdLength, d.OwnIdLength);
  VisitDtmfCode(v, b + set::Bot, d.Bot);
  VisitDtmfCode(v, b + set::Eot, d.Eot);
  VisitDtmfCode(v, b + set::Stun, d.Stun);
  for (int i = 0; i < kDtmfCodeTableSize; ++i)
    VisitDtmfCode(v, b + set::CodeTable + set::DtmfCodeSize * i, d.CodeTable[i]);

  for (int i = 0; i < kMessageLineCount; ++i) v.Txt(b + set::MessageLines + 16 * i, s.MessageLines[i]);

  auto& k = s.Keys;
  Integer* const keys[6] = {&k.LongPressTime, &k.AlarmLongPressTime, &k.Pf1LongFunction,
                            &k.Pf1ShortFunction, &k.Pf2LongFunction, &k.Pf2ShortFunction};
  for (int i = 0; i < 6; ++i) v.Int(b + set::Keys + 2 * i, *keys[i]);

  for (int i = 0; i < kAlertSize; ++i) v.U8(b + set::Alert + i, s.Alert[i]);
  for (int i = 0; i < kScanSize; ++i) v.U8(b + set::Scan + i, s.Scan[i]);
}

// Everything but ResetInhibit, which the older 8595-byte form lacks.
template <class V, class I>
void VisitImageBody(V& v, I& img) {
  v.Txt(kFormatTag, img.FormatTag);
  v.Int(kChannelCount, img.ChannelCount);
  for (int i = 0; i < kMaxChannels; ++i) VisitChannel(v, kChannels + kChannelSize * i, img.Channels[i]);
  for (int i = 0; i < kFmPresetCount; ++i) {
    const std::size_t at = kFmPresets + kFmPresetSize * i;
    v.Int(at + fm::Blank, img.FmPresets[i].Blank);
    v.Txt(at + fm::Frequency, img.FmPresets[i].Frequency);
  }
  for (int i = 0; i < kTestPairCount; ++i) {
    const std::size_t at = kTestPairs + kTestPairSize * i;
    v.Txt(at + tp::RxFre, img.TestPairs[i].RxFre);
    v.Txt(at + tp::TxFre, img.TestPairs[i].TxFre);
  }
  v.Txt(kModel + model::ModelName, img.Model.ModelName);
  v.Int(kModel + model::BandCode, img.Model.BandCode);
  VisitSettings(v, kSettings, img.Settings);
}

static_assert(kChannels + kChannelSize * kMaxChannels == kFmPresets);
static_assert(kFmPresets + kFmPresetSize * kFmPresetCount == kTestPairs);
static_assert(kTestPairs + kTestPairSize * kTestPairCount == kModel);
static_assert(kModel + 9 == kSettings);
static_assert(kSettings + set::Size == kResetInhibit);
static_assert(set::CodeTable + set::DtmfCodeSize * kDtmfCodeTableSize == set::MessageLines);

}  // namespace

ImageBytes EncodeImage(const RadioImage& image) {
  ImageBytes bytes{};
  Writer w{Out(bytes)};
  // The visitor takes mutable references; writing only reads them.
  auto& img = const_cast<RadioImage&>(image);
  VisitImageBody(w, img);
  w.Int(kResetInhibit, img.ResetInhibit);
  return bytes;
}

RadioImage DecodeImage(std::span<const std::uint8_t> bytes) {
  RadioImage img;
  if (bytes.size() < kOlderImageSize) return img;
  Reader r{bytes};
  VisitImageBody(r, img);
  img.ResetInhibit = bytes.size() >= kImageSize ? GetLe16(bytes, kResetInhibit) : 0;
  return img;
}

std::array<std::uint8_t, kSideSize> EncodeSide(const SideRecord& side) {
  std::array<std::uint8_t, kSideSize> b{};
  PutText(Out(b), 0, side.Tag);
  b[4] = side.Flag;
  return b;
}

SideRecord DecodeSide(std::span<const std::uint8_t> bytes) {
  SideRecord s;
  if (bytes.size() < kSideSize) return s;
  GetText(bytes, 0, s.Tag);
  s.Flag = bytes[4];
  return s;
}

}  // namespace tq::file
