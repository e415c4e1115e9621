#include "link/ModCommFun.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "model/Bands.h"
#include "model/ChannelFrequency.h"
#include "model/NumberText.h"
#include "model/VersionTable.h"

namespace tq {

namespace {

using namespace mem;

// The byte of a field value, as the radio holds it.
std::uint8_t Low8(int value) { return static_cast<std::uint8_t>(value & 0xFF); }

// A byte built from its bit fields, every bit outside them 0.
std::uint8_t Fields(std::initializer_list<std::pair<BitField, int>> fields) {
  std::uint8_t b = 0;
  for (const auto& [field, value] : fields) b = field.Put(b, value);
  return b;
}

// Stores a text in a fixed field, followed by a NUL when it is shorter.
template <std::size_t N>
void StoreWithNul(FixedText<N>& field, const std::string& text) {
  field = text.size() < N ? text + std::string(1, '\0') : text;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;  // a character that is no hexadecimal digit counts as 0
}

char HexDigit(int v) { return "0123456789ABCDEF"[v & 0xF]; }

// Text of single-byte characters from len bytes, ending at the first 0x00 or 0xFF.
std::string RadioText(const std::uint8_t* bytes, int len) {
  std::string s;
  for (int i = 0; i < len; ++i) {
    const std::uint8_t b = bytes[i];
    if (b == 0x00 || b == 0xFF) break;
    s.push_back(static_cast<char>(b));
  }
  return s;
}


}  // namespace

std::uint8_t* ModCommFun::BlockAt(int address) {
  if (address >= kMainBase && address + kBlockLength - 1 <= kMainEnd)
    return main_.data() + (address - kMainBase);
  if (address >= kInfoBase && address + kBlockLength - 1 <= kInfoEnd)
    return info_.data() + (address - kInfoBase);
  return nullptr;
}

const std::uint8_t* ModCommFun::BlockAt(int address) const {
  return const_cast<ModCommFun*>(this)->BlockAt(address);
}

int ModCommFun::FirstUnpackableChannel() const {
  const RadioImage& img = doc_.working;
  const int count = std::clamp<int>(img.ChannelCount, 0, kMaxChannels);
  for (int i = 0; i < count; ++i) {
    const ChannelRecord& ch = img.Channels[static_cast<std::size_t>(i)];
    if (HasFrequency(ch) && !IsNumeric(ch.RxFre.Trimmed())) return ch.ChNo;
  }
  return 0;
}

// --- Packing ---

void ModCommFun::PackChannel(ChannelRecord& ch) {
  if (ch.ChNo < 1 || ch.ChNo > kSlotCount) return;  // no slot for it
  const int n = ch.ChNo - 1;
  const std::string rx = ch.RxFre.Trimmed();
  ch.Reserved = HasFrequency(ch) ? 0 : 1;
  if (ch.Reserved == 0) {
    const std::uint8_t bit = static_cast<std::uint8_t>(1u << (n % 8));
    std::uint8_t& empty = M(kEmptyBitmap + n / 8);
    if (empty & bit) empty ^= bit;
    if (ch.ScanSkip == 0) {
      std::uint8_t& skip = M(kScanSkipBitmap + n / 8);
      if (skip & bit) skip ^= bit;
    }
  }

  const int slot = kChannelSlots + n * kChannelSlotSize;
  const FreContext ctx = doc_.Fre(nullptr);
  const auto rxBytes = FreToRadio(rx);
  const std::string tx = GetSaveFre(GetShowTxFre(ch.RxFre.View(), ch.OffSet.View(), ch.OffSetDir, false, ctx), ctx);
  const auto txBytes = FreToRadio(tx);
  for (int i = 0; i < 4; ++i) {
    M(slot + kSlotRxFre + i) = rxBytes[static_cast<std::size_t>(i)];
    M(slot + kSlotTxFre + i) = txBytes[static_cast<std::size_t>(i)];
  }
  const RadioTone rxTone = ToneToRadio(ch.RxTone);
  const RadioTone txTone = ToneToRadio(ch.TxTone);
  M(slot + kSlotRxTone) = rxTone.byte;
  M(slot + kSlotTxTone) = txTone.byte;
  M(slot + kSlotFlags1) = Fields({{kRxToneFlag, rxTone.flag ? 1 : 0}, {kTxInhibit, ch.TxInhibit},
                                  {kRevTalkSel, ch.RevTalkSel}, {kScramble, ch.Scramble},
                                  {kBusyLock, ch.BusyLock}, {kRxStep, ch.RxStep}});
  M(slot + kSlotFlags2) = Fields({{kTxToneFlag, txTone.flag ? 1 : 0}, {kTalkAround, ch.TalkAround},
                                  {kSignalRelation, ch.SignalRelation}, {kWhisper, ch.Whisper},
                                  {kPttId, ch.PttId}, {kTxStep, ch.TxStep}});
  M(slot + kSlotFlags3) = Fields({{kChSpace, ch.ChSpace}, {kOptSignal, ch.OptSignal}, {kCompander, ch.Compander},
                                  {kReverse, ch.Reverse}, {kTxPower, ch.TxPower}});
  M(slot + kSlotAutoDial1) = Low8(ch.AutoDial1);
  M(slot + kSlotAutoDial2) = Low8(ch.AutoDial2);
  M(slot + kSlotOffSetDir) = Fields({{kOffSetDir, ch.OffSetDir}});
}

void ModCommFun::PackDtmfCode(int address, const DtmfCode& code) {
  int length = code.Length;
  if (length > kDtmfMaxLength || length < 0) length = 0;
  std::string text = TrimBlanks(TrimFixed(code.Code.View()));
  for (char& c : text) {
    if (c == '*') c = 'E';
    if (c == '#') c = 'F';
  }
  // Only the first `length` characters count; missing ones are "0", and an
  // odd length is completed to a whole byte with a "0" nibble.
  if (static_cast<int>(text.size()) > length) text.resize(static_cast<std::size_t>(length));
  while (static_cast<int>(text.size()) < length) text.push_back('0');
  M(address + kDtmfLengthOffset) = Low8(length);
  if (length % 2 == 1) text.push_back('0');
  for (std::size_t i = 0; i + 1 < text.size() && i / 2 < kDtmfCodeBytes; i += 2)
    M(address + static_cast<int>(i / 2)) = Low8(HexValue(text[i]) * 16 + HexValue(text[i + 1]));
}

void ModCommFun::PackSettings() {
  const RadioImage& img = doc_.working;
  const OptionalFeaturesRecord& f = img.Settings.Features;
  M(kSquelchLevel.byte) = Fields({{kSquelchLevel, f.SquelchLevel}});
  M(kVoicePrompt.byte) = Fields({{kVoicePrompt, f.VoicePrompt}, {kVoiceVolume, f.VoiceVolume},
                                 {kWiredClone, f.WiredClone}, {kBatterySave, f.BatterySave}});
  M(kVoxEnable.byte) = Fields({{kVoxEnable, f.VoxEnable}, {kVoxTone, f.VoxTone}, {kChannelLock, f.ChannelLock},
                               {kGroupSelect, f.GroupSelect}, {kTotPreAlert, f.TotPreAlert}});
  M(kTailElimMode.byte) = Fields({{kTailElimMode, f.TailElimMode}, {kNoSigTailElim, f.NoSigTailElim},
                                  {kResetInhibit, img.ResetInhibit}});
  M(kTotTime) = Low8(f.TotTime);
  M(kTotRekey) = Low8(f.TotRekey);
  M(kTotReset) = Low8(f.TotReset);
  M(kVox) = Fields({{kVoxDelay, f.VoxDelay}, {kVoxLevel, f.VoxLevel}});
  M(kChannelGroup) = Low8(f.ChannelGroup);

  const DtmfRecord& d = img.Settings.Dtmf;
  M(kDtmfSpeed) = Low8(d.DtmfSpeed);
  M(kFirstDigitTime) = Low8(d.FirstDigitTime);
  M(kFirstDigitDelay) = Low8(d.FirstDigitDelay);
  M(kStarHashTime) = Low8(d.StarHashTime);
  M(kDKeySetting) = Low8(d.DKeySetting);
  M(kDtmfBits) = Fields({{kSideTone, d.SideTone}, {kCallResponse, d.CallResponse}});
  M(kGroupCode) = Low8(d.GroupCode);
  M(kAutoResetTime) = Low8(d.AutoResetTime);

  int idLength = d.OwnIdLength;
  if (idLength < kOwnIdLengthMin || idLength > kOwnIdLengthMax) idLength = kOwnIdLengthMin;
  std::string id = d.OwnId.Trimmed();
  id.resize(static_cast<std::size_t>(std::min<int>(static_cast<int>(id.size()), idLength)));
  while (static_cast<int>(id.size()) < kOwnIdDigits) id.push_back('0');
  for (int i = 0; i < kOwnIdBytes; ++i)
    M(kOwnId + i) = Low8(HexValue(id[static_cast<std::size_t>(2 * i)]) * 16 + HexValue(id[static_cast<std::size_t>(2 * i + 1)]));
  M(kOwnIdLength) = Low8(idLength);

  PackDtmfCode(kDtmfBot, d.Bot);
  PackDtmfCode(kDtmfEot, d.Eot);
  PackDtmfCode(kDtmfStun, d.Stun);
  PackDtmfCode(kDtmfKill, d.CodeTable[0]);
  for (int k = 1; k < kDtmfCodeTableSize; ++k)
    PackDtmfCode(kDtmfGroupCodes + kDtmfEntrySize * (k - 1), d.CodeTable[static_cast<std::size_t>(k)]);

  for (int i = 0; i < kMessageLineCount; ++i) {
    const std::string line = CutThenTrim(img.Settings.MessageLines[static_cast<std::size_t>(i)].View());
    const int base = kMessageLines + kMessageLineSize * i;
    for (int j = 0; j < kMessageLineSize; ++j)
      M(base + j) = j < static_cast<int>(line.size()) ? static_cast<std::uint8_t>(line[static_cast<std::size_t>(j)]) : 0x00;
  }

  const KeyRecord& k = img.Settings.Keys;
  const int keys[6] = {k.LongPressTime, k.AlarmLongPressTime, k.Pf1LongFunction,
                       k.Pf1ShortFunction, k.Pf2LongFunction, k.Pf2ShortFunction};
  for (int i = 0; i < 6; ++i) M(kKeys + i) = Low8(keys[i]);

  const ScanRecord& s = img.Settings.Scan;
  M(kScanBits) = Fields({{kScanElem0, s[0]}, {kScanElem7, s[7]}, {kScanElem1, s[1]}, {kScanElem2, s[2]}});
  for (int i = 0; i < 4; ++i) M(kScanElems8To11 + i) = s[static_cast<std::size_t>(8 + i)];
  for (int i = 0; i < 4; ++i) M(kScanElems3To6 + i) = s[static_cast<std::size_t>(3 + i)];

  const AlertRecord& a = img.Settings.Alert;
  M(kAlertBits) = Fields({{kAlertElem0, a[0]}, {kAlertElem1, a[1]}, {kAlertElem6, a[6]},
                         {kAlertSideFlag, doc_.workingSide.Flag}});
  M(kAlertElem7) = a[7];
  M(kAlertElem8) = a[8];
  for (int i = 0; i < 4; ++i) M(kAlertElems2To5 + i) = a[static_cast<std::size_t>(2 + i)];
  M(kAlertElem9) = a[9];
}

std::optional<RangeProblem> ModCommFun::FirstRangeProblem() const {
  return tq::FirstRangeProblem(doc_.working, doc_.workingSide);
}

bool ModCommFun::PackImage() {
  if (FirstUnpackableChannel() != 0) return false;
  RadioImage& img = doc_.working;

  std::fill(main_.begin() + kEmptyBitmap, main_.begin() + kEmptyBitmap + 2 * kBitmapSize, 0xFF);
  std::fill(main_.begin() + kChannelSlots, main_.begin() + kEmptyBitmap, 0xFF);
  std::fill(main_.begin() + kFillArea, main_.begin() + kFillAreaEnd + 1, 0xFF);

  const int count = std::clamp<int>(img.ChannelCount, 0, kMaxChannels);
  for (int i = 0; i < count; ++i) PackChannel(img.Channels[static_cast<std::size_t>(i)]);

  auto packPair = [&](int k, const TestFrequencyPair& p) {
    const int base = kTestPairs + kTestPairSize * k;
    const auto tx = FreToBcd(p.TxFre.Trimmed());
    const auto rx = FreToBcd(p.RxFre.Trimmed());
    for (int i = 0; i < 4; ++i) {
      M(base + i) = tx[static_cast<std::size_t>(i)];
      M(base + 4 + i) = rx[static_cast<std::size_t>(i)];
    }
  };
  for (int k = 0; k < kTestPairCount; ++k) packPair(k, img.TestPairs[static_cast<std::size_t>(k)]);
  for (int k = 0; k < kExtraTestPairCount; ++k) packPair(kTestPairCount + k, doc_.extraPairs[static_cast<std::size_t>(k)]);

  const std::string model = CleanModelName(doc_.modelName).substr(0, kModelCodeSize);
  img.Model.ModelName = model;
  img.Model.BandCode = static_cast<Integer>(doc_.BandCodeValue());
  for (int i = 0; i < kModelCodeSize; ++i)
    M(kModelCode + i) = i < static_cast<int>(model.size()) ? static_cast<std::uint8_t>(model[static_cast<std::size_t>(i)]) : 0x00;
  M(kBandCode) = Low8(img.Model.BandCode);
  const std::string version = kOwnVersion;
  for (int i = 0; i < kFirmwareSize; ++i)
    M(kFirmware + i) = i < static_cast<int>(version.size()) ? static_cast<std::uint8_t>(version[static_cast<std::size_t>(i)]) : 0x00;

  PackSettings();
  return true;
}

// --- Unpacking ---

void ModCommFun::UnpackChannels() {
  RadioImage& img = doc_.working;
  const FreContext ctx = doc_.Fre(nullptr);
  int count = 0;
  for (int n = 0; n < kSlotCount; ++n) {
    const std::uint8_t bit = static_cast<std::uint8_t>(1u << (n % 8));
    if (M(kEmptyBitmap + n / 8) & bit) continue;
    ChannelRecord& ch = img.Channels[static_cast<std::size_t>(count++)];
    const int slot = kChannelSlots + n * kChannelSlotSize;
    const std::uint8_t* b = main_.data() + slot;
    ch.ScanSkip = (M(kScanSkipBitmap + n / 8) & bit) ? 1 : 0;
    ch.Reserved = 0;
    ch.ChNo = static_cast<Integer>(n + 1);
    const std::string rx = FreFromRadio(std::span<const std::uint8_t, 4>(b + kSlotRxFre, 4));
    const std::string tx = FreFromRadio(std::span<const std::uint8_t, 4>(b + kSlotTxFre, 4));
    ch.RxFre = rx;
    Byte dir = 0;
    ch.OffSet = GetSaveOffSet(rx, GetShowFre(tx, ctx), false, "0", dir, ctx);
    ch.OffSetDir = dir;
    auto get = [b](const BitField& field) { return static_cast<Integer>(field.Get(b[field.byte])); };
    ch.RxTone = static_cast<Integer>(ToneFromRadio(b[kSlotRxTone], get(kRxToneFlag) != 0));
    ch.TxTone = static_cast<Integer>(ToneFromRadio(b[kSlotTxTone], get(kTxToneFlag) != 0));
    ch.TxInhibit = get(kTxInhibit);
    ch.RevTalkSel = get(kRevTalkSel);
    ch.Scramble = get(kScramble);
    ch.BusyLock = get(kBusyLock);
    ch.RxStep = get(kRxStep);
    ch.TalkAround = get(kTalkAround);
    ch.SignalRelation = get(kSignalRelation);
    ch.Whisper = get(kWhisper);
    ch.PttId = get(kPttId);
    ch.TxStep = get(kTxStep);
    ch.ChSpace = get(kChSpace);
    ch.OptSignal = get(kOptSignal);
    ch.Compander = get(kCompander);
    ch.Reverse = get(kReverse);
    ch.TxPower = get(kTxPower);
    ch.AutoDial1 = b[kSlotAutoDial1];
    ch.AutoDial2 = b[kSlotAutoDial2];
  }
  img.ChannelCount = static_cast<Integer>(count);
}

DtmfCode ModCommFun::UnpackDtmfCode(int address) const {
  DtmfCode code;
  int length = M(address + kDtmfLengthOffset);
  if (length > kDtmfMaxLength) length = 0;
  std::string text;
  for (int i = 0; i < (length + 1) / 2; ++i) {
    const std::uint8_t b = M(address + i);
    text.push_back(HexDigit(b >> 4));
    text.push_back(HexDigit(b & 0xF));
  }
  text.resize(static_cast<std::size_t>(length));
  for (char& c : text) {
    if (c == 'E') c = '*';
    if (c == 'F') c = '#';
  }
  code.Length = static_cast<Integer>(length);
  StoreWithNul(code.Code, text);
  return code;
}

void ModCommFun::UnpackSettings() {
  RadioImage& img = doc_.working;
  OptionalFeaturesRecord& f = img.Settings.Features;
  f.SquelchLevel = Get(kSquelchLevel);
  f.VoicePrompt = Get(kVoicePrompt);
  f.VoiceVolume = Get(kVoiceVolume);
  f.WiredClone = Get(kWiredClone);
  f.BatterySave = Get(kBatterySave);
  f.VoxEnable = Get(kVoxEnable);
  f.VoxTone = Get(kVoxTone);
  f.ChannelLock = Get(kChannelLock);
  f.GroupSelect = Get(kGroupSelect);
  f.TotPreAlert = Get(kTotPreAlert);
  f.TailElimMode = Get(kTailElimMode);
  f.NoSigTailElim = Get(kNoSigTailElim);
  img.ResetInhibit = Get(kResetInhibit);
  f.TotTime = M(kTotTime);
  f.TotRekey = M(kTotRekey);
  f.TotReset = M(kTotReset);
  f.VoxDelay = static_cast<Integer>(std::min<int>(Get(kVoxDelay), kVoxDelayMaxRead));
  f.VoxLevel = Get(kVoxLevel);
  f.ChannelGroup = M(kChannelGroup);

  KeyRecord& k = img.Settings.Keys;
  Integer* keys[6] = {&k.LongPressTime, &k.AlarmLongPressTime, &k.Pf1LongFunction,
                      &k.Pf1ShortFunction, &k.Pf2LongFunction, &k.Pf2ShortFunction};
  for (int i = 0; i < 6; ++i) *keys[i] = M(kKeys + i);

  ScanRecord& s = img.Settings.Scan;
  s[0] = static_cast<Byte>(Get(kScanElem0));
  s[7] = static_cast<Byte>(Get(kScanElem7));
  s[1] = static_cast<Byte>(Get(kScanElem1));
  s[2] = static_cast<Byte>(Get(kScanElem2));
  for (int i = 0; i < 4; ++i) s[static_cast<std::size_t>(8 + i)] = M(kScanElems8To11 + i);
  for (int i = 0; i < 4; ++i) s[static_cast<std::size_t>(3 + i)] = M(kScanElems3To6 + i);

  DtmfRecord& d = img.Settings.Dtmf;
  d.DtmfSpeed = M(kDtmfSpeed);
  d.FirstDigitTime = M(kFirstDigitTime);
  d.FirstDigitDelay = M(kFirstDigitDelay);
  d.StarHashTime = M(kStarHashTime);
  d.DKeySetting = M(kDKeySetting);
  d.SideTone = Get(kSideTone);
  d.CallResponse = Get(kCallResponse);
  d.GroupCode = Get(kGroupCodeRead);
  d.AutoResetTime = M(kAutoResetTime);

  int idLength = M(kOwnIdLength);
  if (idLength < kOwnIdLengthMin || idLength > kOwnIdLengthMax) idLength = kOwnIdLengthMin;
  std::string id;
  for (int i = 0; i < kOwnIdBytes; ++i) {
    id.push_back(HexDigit(M(kOwnId + i) >> 4));
    id.push_back(HexDigit(M(kOwnId + i) & 0xF));
  }
  id.resize(static_cast<std::size_t>(idLength));
  StoreWithNul(d.OwnId, id);
  d.OwnIdLength = static_cast<Integer>(idLength);

  d.Bot = UnpackDtmfCode(kDtmfBot);
  d.Eot = UnpackDtmfCode(kDtmfEot);
  d.Stun = UnpackDtmfCode(kDtmfStun);
  d.CodeTable[0] = UnpackDtmfCode(kDtmfKill);
  for (int k2 = 1; k2 < kDtmfCodeTableSize; ++k2)
    d.CodeTable[static_cast<std::size_t>(k2)] = UnpackDtmfCode(kDtmfGroupCodes + kDtmfEntrySize * (k2 - 1));

  for (int i = 0; i < kMessageLineCount; ++i) {
    const int base = kMessageLines + kMessageLineSize * i;
    std::string line;
    for (int j = 0; j < kMessageLineSize && M(base + j) != 0xFF; ++j) line.push_back(static_cast<char>(M(base + j)));
    StoreWithNul(img.Settings.MessageLines[static_cast<std::size_t>(i)], CutThenTrim(line));
  }

  AlertRecord& a = img.Settings.Alert;
  a[0] = static_cast<Byte>(Get(kAlertElem0));
  a[1] = static_cast<Byte>(Get(kAlertElem1));
  a[6] = static_cast<Byte>(Get(kAlertElem6));
  doc_.workingSide.Flag = static_cast<Byte>(Get(kAlertSideFlag));
  a[7] = M(kAlertElem7);
  a[8] = M(kAlertElem8);
  for (int i = 0; i < 4; ++i) a[static_cast<std::size_t>(2 + i)] = M(kAlertElems2To5 + i);
  a[9] = M(kAlertElem9);
}

void ModCommFun::UnpackImage() {
  RadioImage& img = doc_.working;
  UnpackChannels();

  auto unpackPair = [&](int k, TestFrequencyPair& p) {
    const std::uint8_t* b = main_.data() + kTestPairs + kTestPairSize * k;
    p.TxFre = FreFromBcd(std::span<const std::uint8_t, 4>(b, 4));
    p.RxFre = FreFromBcd(std::span<const std::uint8_t, 4>(b + 4, 4));
  };
  for (int k = 0; k < kTestPairCount; ++k) unpackPair(k, img.TestPairs[static_cast<std::size_t>(k)]);
  for (int k = 0; k < kExtraTestPairCount; ++k) unpackPair(kTestPairCount + k, doc_.extraPairs[static_cast<std::size_t>(k)]);

  const std::string model = RadioText(main_.data() + kModelCode, kModelCodeSize);
  StoreWithNul(img.Model.ModelName, model);
  img.Model.BandCode = M(kBandCode);
  doc_.modelName = model;
  doc_.SetBandCode(img.Model.BandCode);

  UnpackSettings();
  StoreOptionBits();
}

void ModCommFun::UnpackInfo() {
  RadioInfoRecord& info = doc_.info;
  auto text = [&](int address, int length) {
    return TrimTrailingBlanks(RadioText(info_.data() + (address - kInfoBase), length));
  };
  info.AreaCode = text(kAreaCode, kAreaCodeSize);
  StoreWithNul(info.ManufactureCode, text(kManufactureCode, kManufactureCodeSize));
  StoreWithNul(info.UserCode, text(kUserCode, kUserCodeSize));
  StoreWithNul(info.SerialNumber, text(kSerialNumber, kSerialNumberSize));
  StoreWithNul(info.ProducedDate, text(kProducedDate, kProducedDateSize));
  StoreWithNul(info.MaintainedDate, text(kMaintainedDate, kMaintainedDateSize));
  StoreWithNul(info.MaintainedDescription, text(kMaintainedDescription, kMaintainedDescriptionSize));
  StoreWithNul(info.DealerCode, text(kDealerCode, kDealerCodeSize));
  StoreWithNul(info.StockDate, text(kStockDate, kStockDateSize));
  StoreWithNul(info.SellDate, text(kSellDate, kSellDateSize));
  StoreWithNul(info.Seller, text(kSeller, kSellerSize));
  info.FromRadio = true;
}

// --- Identification and option bits ---

void ModCommFun::StoreIdentReply(std::span<const std::uint8_t, 16> reply, bool testMode) {
  if (!testMode)
    for (int i = 0; i < kModelCodeSize; ++i) M(kModelCode + i) = reply[static_cast<std::size_t>(1 + i)];
  for (int i = 0; i < kFirmwareSize; ++i) M(kFirmware + i) = reply[static_cast<std::size_t>(9 + i)];
  M(kOptionBits) = reply[13];
  StoreOptionBits();
}

void ModCommFun::StoreOptionBits() {
  remoteKill_ = Get(kOptionKill) != 0;
  remoteStun_ = Get(kOptionStun) != 0;
  scrambler_ = Get(kOptionScrambler) != 0;
  dtmf_ = Get(kOptionDtmf) != 0;
  const bool bits[4] = {remoteKill_, remoteStun_, scrambler_, dtmf_};
  for (std::size_t i = 0; i < 4; ++i)
    if (remembered_[i] == 0) remembered_[i] = bits[i] ? 1 : 0;
}

}  // namespace tq
