#include "model/MemoryImage.h"

#include <algorithm>
#include <string>
#include <type_traits>

#include "model/Bands.h"
#include "model/ChannelFrequency.h"
#include "model/NumberText.h"
#include "model/VersionTable.h"

namespace tq {

namespace {

using namespace mem;
using fields::Field;
using fields::MemoryAccess;
using fields::MemoryKind;

std::size_t U(int i) { return static_cast<std::size_t>(i); }

// The byte of a field value, as the radio holds it.
std::uint8_t Low8(int value) { return static_cast<std::uint8_t>(value & 0xFF); }

// Stores a text in a fixed field, followed by a NUL when it is shorter.
std::string WithNul(const std::string& text, std::size_t size) {
  return text.size() < size ? text + std::string(1, '\0') : text;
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

// The bit of slot n in a per-slot bitmap.
std::uint8_t SlotBitMask(int n) { return static_cast<std::uint8_t>(1u << (n % 8)); }
// Clears a bitmap bit by inverting it while it is still 1.
void ClearBit(std::uint8_t& byte, std::uint8_t bit) {
  if (byte & bit) byte ^= bit;
}

// --- One field, both ways ---

void PackField(const Field& f, MemoryAccess& m) {
  const fields::MemoryPlace& p = f.memory;
  auto value = [&] { return f.NumberIn(m.Records()); };
  switch (p.kind) {
    case MemoryKind::Bits:
    case MemoryKind::BitsReadAtMost: {
      std::uint8_t& b = m.At(m.AddressOf(p.bits.byte));
      b = p.bits.Put(b, value());
      return;
    }
    case MemoryKind::Byte:
    case MemoryKind::ByteReadBits: m.At(m.AddressOf(p.address)) = Low8(value()); return;
    case MemoryKind::Tone: {
      const RadioTone tone = ToneToRadio(value());
      m.At(m.AddressOf(p.address)) = tone.byte;
      std::uint8_t& b = m.At(m.AddressOf(p.bits.byte));
      b = p.bits.Put(b, tone.flag ? 1 : 0);
      return;
    }
    case MemoryKind::Codec: p.codec->pack(f, m); return;
    case MemoryKind::None: return;
  }
}

void UnpackField(const Field& f, MemoryAccess& m) {
  const fields::MemoryPlace& p = f.memory;
  auto bits = [&] { return p.bits.Get(m.At(m.AddressOf(p.bits.byte))); };
  switch (p.kind) {
    case MemoryKind::Bits: f.SetNumberIn(m.Records(), bits()); return;
    case MemoryKind::BitsReadAtMost: f.SetNumberIn(m.Records(), std::min(bits(), p.limit)); return;
    case MemoryKind::Byte: f.SetNumberIn(m.Records(), m.At(m.AddressOf(p.address))); return;
    case MemoryKind::ByteReadBits: f.SetNumberIn(m.Records(), bits()); return;
    case MemoryKind::Tone:
      f.SetNumberIn(m.Records(), ToneFromRadio(m.At(m.AddressOf(p.address)), bits() != 0));
      return;
    case MemoryKind::Codec: p.codec->unpack(f, m); return;
    case MemoryKind::None: return;
  }
}

// A byte that holds bit fields is built from them alone: its other bits are 0.
void ClearBitBytes(const std::vector<Field>& list, MemoryAccess& m) {
  for (const Field& f : list) {
    const auto k = f.memory.kind;
    if (k == MemoryKind::Bits || k == MemoryKind::BitsReadAtMost || k == MemoryKind::Tone)
      m.At(m.AddressOf(f.memory.bits.byte)) = 0;
  }
}

// --- The named codecs ---

void Nothing(const Field&, MemoryAccess&) {}

// ChNo: the slot a channel goes to is its number - 1; reading, the slot's number + 1.
void UnpackSlotNumber(const Field& f, MemoryAccess& m) { f.SetNumberIn(m.Records(), m.slotNumber + 1); }

// Reserved: 1 while packing a channel without frequency, which stays marked
// empty; a channel with one clears its bit in the empty-slot bitmap.
void PackUsedSlot(const Field& f, MemoryAccess& m) {
  const bool used = HasFrequency(*m.channel);
  f.SetNumberIn(m.Records(), used ? 0 : 1);
  if (used) ClearBit(m.At(kEmptyBitmap + m.slotNumber / 8), SlotBitMask(m.slotNumber));
}
void UnpackUsedSlot(const Field& f, MemoryAccess& m) { f.SetNumberIn(m.Records(), 0); }

void PackRxFrequency(const Field& f, MemoryAccess& m) {
  const auto bytes = FreToRadio(TrimFixed(f.TextIn(m.Records())));
  for (int i = 0; i < 4; ++i) m.At(m.AddressOf(f.memory.address) + i) = bytes[U(i)];
}
void UnpackRxFrequency(const Field& f, MemoryAccess& m) {
  const int at = m.AddressOf(f.memory.address);
  f.SetTextIn(m.Records(), FreFromRadio(std::span<const std::uint8_t, 4>(&m.At(at), 4)));
}

// The radio keeps the absolute transmit frequency, never the offset.
void PackTxFrequency(const Field&, MemoryAccess& m) {
  const ChannelRecord& ch = *m.channel;
  const FreContext ctx = m.doc.Fre(nullptr);
  const std::string tx = GetSaveFre(GetShowTxFre(ch.RxFre.View(), ch.OffSet.View(), ch.OffSetDir, false, ctx), ctx);
  const auto bytes = FreToRadio(tx);
  for (int i = 0; i < 4; ++i) m.At(m.AddressOf(kSlotTxFre) + i) = bytes[U(i)];
}
// Reading derives the offset and its direction from the receive and transmit frequencies.
void UnpackTxFrequency(const Field&, MemoryAccess& m) {
  ChannelRecord& ch = *m.channel;
  const FreContext ctx = m.doc.Fre(nullptr);
  const std::string rx = FreFromRadio(std::span<const std::uint8_t, 4>(&m.At(m.AddressOf(kSlotRxFre)), 4));
  const std::string tx = FreFromRadio(std::span<const std::uint8_t, 4>(&m.At(m.AddressOf(kSlotTxFre)), 4));
  Byte dir = 0;
  ch.OffSet = GetSaveOffSet(rx, GetShowFre(tx, ctx), false, "0", dir, ctx);
  ch.OffSetDir = dir;
}

// The direction is written in the upper nibble of slot byte 15 and never
// read back: reading takes it from the transmit frequency (above).
void PackOffsetDirection(const Field& f, MemoryAccess& m) {
  m.At(m.AddressOf(f.memory.address)) = kOffSetDir.Put(0, f.NumberIn(m.Records()));
}

// Scan skip: a used slot whose channel is not skipped clears its bit.
void PackScanSkipBit(const Field& f, MemoryAccess& m) {
  if (m.channel->Reserved == 0 && f.NumberIn(m.Records()) == 0)
    ClearBit(m.At(f.memory.address + m.slotNumber / 8), SlotBitMask(m.slotNumber));
}
void UnpackScanSkipBit(const Field& f, MemoryAccess& m) {
  f.SetNumberIn(m.Records(), (m.At(f.memory.address + m.slotNumber / 8) & SlotBitMask(m.slotNumber)) ? 1 : 0);
}

// OwnIdLength outside 3..10, in either direction, becomes 3.
int ClampIdLength(int length) { return length < kOwnIdLengthMin || length > kOwnIdLengthMax ? kOwnIdLengthMin : length; }

void PackOwnIdLength(const Field& f, MemoryAccess& m) {
  m.At(f.memory.address) = Low8(ClampIdLength(f.NumberIn(m.Records())));
}
void UnpackOwnIdLength(const Field& f, MemoryAccess& m) {
  f.SetNumberIn(m.Records(), ClampIdLength(m.At(f.memory.address)));
}

// The identity is cut to its length (or padded with "0" to it), then padded
// with "0" to ten digits, two per byte.
void PackOwnIdDigits(const Field& f, MemoryAccess& m) {
  const int length = ClampIdLength(fields::Get(f.countedBy).NumberIn(m.Records()));
  std::string id = TrimFixed(f.TextIn(m.Records()));
  id.resize(std::min(id.size(), U(length)));
  while (static_cast<int>(id.size()) < kOwnIdDigits) id.push_back('0');
  for (int i = 0; i < kOwnIdBytes; ++i)
    m.At(f.memory.address + i) = Low8(HexValue(id[U(2 * i)]) * 16 + HexValue(id[U(2 * i + 1)]));
}
void UnpackOwnIdDigits(const Field& f, MemoryAccess& m) {
  const int length = ClampIdLength(m.At(fields::Get(f.countedBy).memory.address));
  std::string id;
  for (int i = 0; i < kOwnIdBytes; ++i) {
    id.push_back(HexDigit(m.At(f.memory.address + i) >> 4));
    id.push_back(HexDigit(m.At(f.memory.address + i) & 0xF));
  }
  id.resize(U(length));
  f.SetTextIn(m.Records(), WithNul(id, U(f.textSize)));
}

// A DTMF code: "*" is 0xE and "#" 0xF, first character in the high nibble;
// a length above 16 counts as 0; the length goes to byte 8.
void PackDtmfDigits(const Field& f, MemoryAccess& m) {
  const int address = f.memory.address;
  int length = f.NumberIn(m.Records());
  if (length > kDtmfMaxLength || length < 0) length = 0;
  std::string text = TrimBlanks(TrimFixed(f.TextIn(m.Records())));
  for (char& c : text) {
    if (c == '*') c = 'E';
    if (c == '#') c = 'F';
  }
  // Only the first `length` characters count; missing ones are "0", and an
  // odd length is completed to a whole byte with a "0" nibble.
  if (static_cast<int>(text.size()) > length) text.resize(U(length));
  while (static_cast<int>(text.size()) < length) text.push_back('0');
  m.At(address + kDtmfLengthOffset) = Low8(length);
  if (length % 2 == 1) text.push_back('0');
  for (std::size_t i = 0; i + 1 < text.size() && i / 2 < U(kDtmfCodeBytes); i += 2)
    m.At(address + static_cast<int>(i / 2)) = Low8(HexValue(text[i]) * 16 + HexValue(text[i + 1]));
}
void UnpackDtmfDigits(const Field& f, MemoryAccess& m) {
  const int address = f.memory.address;
  int length = m.At(address + kDtmfLengthOffset);
  if (length > kDtmfMaxLength) length = 0;
  std::string text;
  for (int i = 0; i < (length + 1) / 2; ++i) {
    const std::uint8_t b = m.At(address + i);
    text.push_back(HexDigit(b >> 4));
    text.push_back(HexDigit(b & 0xF));
  }
  text.resize(U(length));
  for (char& c : text) {
    if (c == 'E') c = '*';
    if (c == 'F') c = '#';
  }
  f.SetNumberIn(m.Records(), length);
  f.SetTextIn(m.Records(), WithNul(text, U(f.textSize)));
}

// A message line: its characters, then 0x00 to the 16th byte; read up to the
// first 0xFF, cut at a NUL and trailing blanks removed.
void PackMessageText(const Field& f, MemoryAccess& m) {
  const std::string line = CutThenTrim(f.TextIn(m.Records()));
  for (int j = 0; j < kMessageLineSize; ++j)
    m.At(f.memory.address + j) = j < static_cast<int>(line.size()) ? static_cast<std::uint8_t>(line[U(j)]) : 0x00;
}
void UnpackMessageText(const Field& f, MemoryAccess& m) {
  std::string line;
  for (int j = 0; j < kMessageLineSize && m.At(f.memory.address + j) != 0xFF; ++j)
    line.push_back(static_cast<char>(m.At(f.memory.address + j)));
  f.SetTextIn(m.Records(), WithNul(CutThenTrim(line), U(f.textSize)));
}

// Test frequencies keep their digits: "43510000" is 43 51 00 00.
void PackBcd(std::uint8_t* out, const std::string& stored) {
  const auto bytes = FreToBcd(TrimFixed(stored));
  std::copy(bytes.begin(), bytes.end(), out);
}
std::string UnpackBcd(const std::uint8_t* in) { return FreFromBcd(std::span<const std::uint8_t, 4>(in, 4)); }
void PackBcdFrequency(const Field& f, MemoryAccess& m) { PackBcd(&m.At(f.memory.address), f.TextIn(m.Records())); }
void UnpackBcdFrequency(const Field& f, MemoryAccess& m) { f.SetTextIn(m.Records(), UnpackBcd(&m.At(f.memory.address))); }

// A text of single-byte characters, padded with 0x00 to its size.
void PutPadded(MemoryAccess& m, int address, const std::string& text, int size) {
  for (int i = 0; i < size; ++i)
    m.At(address + i) = i < static_cast<int>(text.size()) ? static_cast<std::uint8_t>(text[U(i)]) : 0x00;
}

// The model code: the document's, at most seven characters.
void PackModelCode(const Field& f, MemoryAccess& m) {
  const std::string model = CleanModelName(m.doc.modelName).substr(0, kModelCodeSize);
  f.SetTextIn(m.Records(), model);
  PutPadded(m, f.memory.address, model, kModelCodeSize);
}
// Reading, the document's model becomes the radio's.
void UnpackModelCode(const Field& f, MemoryAccess& m) {
  const std::string model = RadioText(&m.At(f.memory.address), kModelCodeSize);
  f.SetTextIn(m.Records(), WithNul(model, U(f.textSize)));
  m.doc.modelName = model;
}

void PackBandCode(const Field& f, MemoryAccess& m) {
  f.SetNumberIn(m.Records(), m.doc.BandCodeValue());
  m.At(f.memory.address) = Low8(f.NumberIn(m.Records()));
}
// Reading, the document's band becomes the radio's (its text and limits).
void UnpackBandCode(const Field& f, MemoryAccess& m) {
  f.SetNumberIn(m.Records(), m.At(f.memory.address));
  m.doc.SetBandCode(f.NumberIn(m.Records()));
}

// --- Radio memory that is no field of the image ---

// Test pairs 12..16 travel with every transfer but live beside the image.
void PackExtraPairs(MemoryAccess& m) {
  for (int k = 0; k < kExtraTestPairCount; ++k) {
    const int address = kTestPairs + kTestPairSize * (kTestPairCount + k);
    PackBcd(&m.At(address), m.doc.extraPairs[U(k)].TxFre.Raw());
    PackBcd(&m.At(address + 4), m.doc.extraPairs[U(k)].RxFre.Raw());
  }
}
void UnpackExtraPairs(MemoryAccess& m) {
  for (int k = 0; k < kExtraTestPairCount; ++k) {
    const int address = kTestPairs + kTestPairSize * (kTestPairCount + k);
    m.doc.extraPairs[U(k)].TxFre = UnpackBcd(&m.At(address));
    m.doc.extraPairs[U(k)].RxFre = UnpackBcd(&m.At(address + 4));
  }
}

// The firmware version goes with the model block as this program's own;
// reading keeps it in the block only.
void PackFirmware(MemoryAccess& m) { PutPadded(m, kFirmware, kOwnVersion, kFirmwareSize); }

}  // namespace

namespace fields::codec {
const Codec kSlotNumber{"slot number", Nothing, UnpackSlotNumber};
const Codec kUsedSlot{"used slot", PackUsedSlot, UnpackUsedSlot};
const Codec kRxFrequency{"receive frequency", PackRxFrequency, UnpackRxFrequency};
const Codec kTxFrequency{"transmit frequency", PackTxFrequency, UnpackTxFrequency};
const Codec kOffsetDirection{"offset direction", PackOffsetDirection, Nothing};
const Codec kScanSkipBit{"scan-skip bit", PackScanSkipBit, UnpackScanSkipBit};
const Codec kOwnIdDigits{"own ID digits", PackOwnIdDigits, UnpackOwnIdDigits};
const Codec kOwnIdLength{"own ID length", PackOwnIdLength, UnpackOwnIdLength};
const Codec kDtmfDigits{"DTMF digits", PackDtmfDigits, UnpackDtmfDigits};
const Codec kMessageText{"message text", PackMessageText, UnpackMessageText};
const Codec kBcdFrequency{"BCD frequency", PackBcdFrequency, UnpackBcdFrequency};
const Codec kModelCode{"model code", PackModelCode, UnpackModelCode};
const Codec kBandCode{"band code", PackBandCode, UnpackBandCode};
}  // namespace fields::codec

int FirstUnpackableChannel(const RadioImage& img) {
  const int count = std::clamp<int>(img.ChannelCount, 0, kMaxChannels);
  for (int i = 0; i < count; ++i) {
    const ChannelRecord& ch = img.Channels[U(i)];
    if (HasFrequency(ch) && !IsNumeric(ch.RxFre.Trimmed())) return ch.ChNo;
  }
  return 0;
}

bool PackImage(Document& doc, MainBuffer& main) {
  if (FirstUnpackableChannel(doc.working) != 0) return false;
  RadioImage& img = doc.working;

  std::fill(main.begin() + kEmptyBitmap, main.begin() + kEmptyBitmap + 2 * kBitmapSize, 0xFF);
  std::fill(main.begin() + kChannelSlots, main.begin() + kEmptyBitmap, 0xFF);
  std::fill(main.begin() + kFillArea, main.begin() + kFillAreaEnd + 1, 0xFF);

  // The channels, in list order, each into slot ChNo - 1.
  const int count = std::clamp<int>(img.ChannelCount, 0, kMaxChannels);
  for (int i = 0; i < count; ++i) {
    ChannelRecord& ch = img.Channels[U(i)];
    if (ch.ChNo < 1 || ch.ChNo > kSlotCount) continue;  // no slot for it
    MemoryAccess m{doc, main, ch.ChNo - 1, &ch};
    ClearBitBytes(fields::ChannelFields(), m);
    for (const Field& f : fields::ChannelFields()) PackField(f, m);
  }

  // Test pairs, model block and settings, in the image's order.
  MemoryAccess m{doc, main};
  ClearBitBytes(fields::DocumentFields(), m);
  for (const Field& f : fields::DocumentFields()) PackField(f, m);
  PackExtraPairs(m);
  PackFirmware(m);
  return true;
}

void UnpackImage(const MainBuffer& buffer, Document& doc) {
  // Reading only: the codecs take the buffer through the same access as packing.
  MainBuffer& main = const_cast<MainBuffer&>(buffer);
  RadioImage& img = doc.working;
  int count = 0;
  for (int n = 0; n < kSlotCount; ++n) {
    if (main[U(kEmptyBitmap + n / 8)] & SlotBitMask(n)) continue;
    ChannelRecord& ch = img.Channels[U(count++)];
    MemoryAccess m{doc, main, n, &ch};
    for (const Field& f : fields::ChannelFields()) UnpackField(f, m);
  }
  img.ChannelCount = static_cast<Integer>(count);

  MemoryAccess m{doc, main};
  for (const Field& f : fields::DocumentFields()) UnpackField(f, m);
  UnpackExtraPairs(m);
}

void UnpackInfo(const InfoBuffer& buffer, RadioInfoRecord& info) {
  auto text = [&](int address, int length) {
    return TrimTrailingBlanks(RadioText(buffer.data() + (address - kInfoBase), length));
  };
  auto store = [&](auto& field, int address, int length) {
    field = WithNul(text(address, length), std::remove_reference_t<decltype(field)>::kSize);
  };
  info.AreaCode = text(kAreaCode, kAreaCodeSize);
  store(info.ManufactureCode, kManufactureCode, kManufactureCodeSize);
  store(info.UserCode, kUserCode, kUserCodeSize);
  store(info.SerialNumber, kSerialNumber, kSerialNumberSize);
  store(info.ProducedDate, kProducedDate, kProducedDateSize);
  store(info.MaintainedDate, kMaintainedDate, kMaintainedDateSize);
  store(info.MaintainedDescription, kMaintainedDescription, kMaintainedDescriptionSize);
  store(info.DealerCode, kDealerCode, kDealerCodeSize);
  store(info.StockDate, kStockDate, kStockDateSize);
  store(info.SellDate, kSellDate, kSellDateSize);
  store(info.Seller, kSeller, kSellerSize);
  info.FromRadio = true;
}

namespace {
// What the identification reply carries into the model block: reply byte
// 1 + i is the byte at kModelBlock + i. The band code (reply byte 8) is left
// to the model block the data phase reads.
struct IdentPart {
  int address;
  int length;
  bool inTestMode;  // the model code stays the document's in test mode
};
constexpr IdentPart kIdentParts[] = {
    {kModelCode, kModelCodeSize, false},
    {kFirmware, kFirmwareSize, true},
    {kOptionBits, 1, true},
};
}  // namespace

void StoreIdentReply(MainBuffer& main, std::span<const std::uint8_t, 16> reply, bool testMode) {
  for (const IdentPart& part : kIdentParts) {
    if (testMode && !part.inTestMode) continue;
    for (int i = 0; i < part.length; ++i)
      main[U(part.address - kMainBase + i)] = reply[U(1 + part.address - kModelBlock + i)];
  }
}

OptionBits ReadOptionBits(const MainBuffer& main) {
  const std::uint8_t b = main[U(kOptionBits - kMainBase)];
  return OptionBits{kOptionKill.Get(b) != 0, kOptionStun.Get(b) != 0, kOptionScrambler.Get(b) != 0,
                    kOptionDtmf.Get(b) != 0};
}

}  // namespace tq
