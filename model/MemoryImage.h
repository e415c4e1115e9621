#pragma once
// Radio memory as a byte format of the document: the main buffer that
// mirrors radio addresses 0x0000..0x0B0F and the information buffer of
// 0x0B10..0x0CFF, and the conversions between them and the document.
// Packing and unpacking walk the field catalogue: every field says where
// its bytes lie (a bit field, a byte, or one of the named codecs below), so
// a field cannot be packed without being unpacked. The link keeps the
// buffers and calls these under the names of its transfers (ModCommFun).
#include <array>
#include <cstdint>
#include <span>

#include "model/Document.h"
#include "model/FieldCatalogue.h"
#include "model/MemoryMap.h"
#include "model/RadioInfo.h"

namespace tq {

using MainBuffer = std::array<std::uint8_t, mem::kMainSize>;
using InfoBuffer = std::array<std::uint8_t, mem::kInfoSize>;

namespace fields {

// What a codec reads and writes: the document and the main buffer, and
// while a channel is walked, its slot and record.
struct MemoryAccess {
  Document& doc;
  MainBuffer& main;
  int slotNumber = -1;                 // 0..127 while a channel is walked
  ChannelRecord* channel = nullptr;

  // The byte of a radio address.
  std::uint8_t& At(int address) { return main[static_cast<std::size_t>(address - mem::kMainBase)]; }
  // The address of a field's byte: inside the channel slot for channel fields.
  int AddressOf(int place) const {
    return slotNumber >= 0 ? mem::kChannelSlots + slotNumber * mem::kChannelSlotSize + place : place;
  }
  Holder Records() { return Holder{&doc.working, &doc.workingSide, channel}; }
};

// The named codecs: each converts one field (or a field and the fields tied
// to it) in both directions.
namespace codec {
extern const Codec kSlotNumber;       // ChNo: the slot a channel packs into is ChNo - 1
extern const Codec kUsedSlot;         // Reserved and the empty-slot bitmap
extern const Codec kRxFrequency;      // RxFre: 32-bit count of 10 Hz, most significant byte first
extern const Codec kTxFrequency;      // OffSet: the transmit frequency; reading derives offset and direction
extern const Codec kOffsetDirection;  // OffSetDir: upper nibble of slot byte 15; read from the transmit frequency
extern const Codec kScanSkipBit;      // ScanSkip: the scan-skip bitmap of the used slots
extern const Codec kOwnIdDigits;      // OwnId: ten digit nibbles, the first OwnIdLength count
extern const Codec kOwnIdLength;      // OwnIdLength: outside 3..10 becomes 3, both ways
extern const Codec kDtmfDigits;       // a DTMF code: digit nibbles and its length byte
extern const Codec kMessageText;      // a message line: characters, then 0x00; read up to 0xFF
extern const Codec kBcdFrequency;     // a test frequency: eight digits as packed BCD
extern const Codec kModelCode;        // the model code of the document, ASCII padded with 0x00
extern const Codec kBandCode;         // the document's band code
}  // namespace codec

}  // namespace fields

// ChNo of the first live channel whose receive frequency is neither empty nor
// a number (such a channel cannot be packed); 0 when all can.
int FirstUnpackableChannel(const RadioImage& image);

// Fills the main buffer from the document's working image. Precondition: the
// buffer is all 0xFF. Returns false, changing nothing, when
// FirstUnpackableChannel finds a channel that cannot be packed. The model
// name and band code of the image are taken from the document on the way.
bool PackImage(Document& doc, MainBuffer& main);
// Rebuilds channels, test pairs, model and settings of the working image (and
// the document's model and band) from the main buffer. FM presets stay.
void UnpackImage(const MainBuffer& main, Document& doc);
// Fills a radio information record from the information buffer.
void UnpackInfo(const InfoBuffer& info, RadioInfoRecord& record);

// The identification reply ('P', the 14 bytes of the model block, 0x06) into
// the model block: the model code (not in test mode), the firmware version
// and the option bits; the band code is left to the model block read later.
void StoreIdentReply(MainBuffer& main, std::span<const std::uint8_t, 16> reply, bool testMode);

// The option bits of the model block.
struct OptionBits {
  bool remoteKill = false;
  bool remoteStun = false;
  bool scrambler = false;
  bool dtmf = false;
};
OptionBits ReadOptionBits(const MainBuffer& main);

}  // namespace tq
