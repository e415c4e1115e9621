#pragma once
// Radio memory: every address, length and bit position of the radio's
// configuration, in one place. Addresses are radio addresses; the buffers
// hold the byte of address a at index a - base. The layout is a byte format
// like the data file's, so it lives beside the records it holds; which field
// goes where is said by the field catalogue (FieldCatalogue.h), and the link
// adds only what the wire needs (link/MemoryMap.h).
#include <cstdint>

namespace tq::mem {

// A bit field: `width` bits starting at bit `shift` of one byte. The byte is a
// radio address, or for channel fields the offset inside the channel slot.
// Packing and unpacking go through Put and Get only, so a value can never
// reach a neighbouring field.
struct BitField {
  int byte;
  int shift;
  int width;

  constexpr int ValueMask() const { return (1 << width) - 1; }
  constexpr std::uint8_t ByteMask() const { return static_cast<std::uint8_t>(ValueMask() << shift); }
  // The field's bits of `value` (masked to the width) put into `current`.
  constexpr std::uint8_t Put(std::uint8_t current, int value) const {
    return static_cast<std::uint8_t>((current & ~ByteMask()) | ((value & ValueMask()) << shift));
  }
  constexpr int Get(std::uint8_t current) const { return (current >> shift) & ValueMask(); }
  // The largest value the field can hold.
  constexpr int Max() const { return ValueMask(); }
};

// --- Buffers ---
inline constexpr int kMainBase = 0x0000;
inline constexpr int kMainEnd = 0x0B0F;           // last address of the main buffer
inline constexpr int kMainSize = 2832;            // 0x0000..0x0B0F
inline constexpr int kInfoBase = 0x0B10;
inline constexpr int kInfoEnd = 0x0CFF;
inline constexpr int kInfoSize = 496;             // 0x0B10..0x0CFF

// --- Channels ---
inline constexpr int kChannelSlots = 0x0000;      // slot n at n * 16
inline constexpr int kChannelSlotSize = 16;
inline constexpr int kSlotCount = 128;
inline constexpr int kEmptyBitmap = 0x0800;       // bit (n mod 8) of byte + n div 8: 1 = empty
inline constexpr int kScanSkipBitmap = 0x0810;    // 1 = skipped
inline constexpr int kBitmapSize = 16;

// Byte offsets inside a channel slot.
inline constexpr int kSlotRxFre = 0;
inline constexpr int kSlotTxFre = 4;
inline constexpr int kSlotRxTone = 8;
inline constexpr int kSlotTxTone = 9;
inline constexpr int kSlotFlags1 = 10;
inline constexpr int kSlotFlags2 = 11;
inline constexpr int kSlotFlags3 = 12;
inline constexpr int kSlotAutoDial1 = 13;
inline constexpr int kSlotAutoDial2 = 14;
inline constexpr int kSlotOffSetDir = 15;
// Bit fields of a channel slot (byte = offset inside the slot).
inline constexpr BitField kRxToneFlag{kSlotFlags1, 7, 1};
inline constexpr BitField kTxInhibit{kSlotFlags1, 6, 1};
inline constexpr BitField kRevTalkSel{kSlotFlags1, 5, 1};
inline constexpr BitField kScramble{kSlotFlags1, 4, 1};
inline constexpr BitField kBusyLock{kSlotFlags1, 2, 2};
inline constexpr BitField kRxStep{kSlotFlags1, 0, 2};
inline constexpr BitField kTxToneFlag{kSlotFlags2, 7, 1};
inline constexpr BitField kTalkAround{kSlotFlags2, 6, 1};
inline constexpr BitField kSignalRelation{kSlotFlags2, 5, 1};
inline constexpr BitField kWhisper{kSlotFlags2, 4, 1};
inline constexpr BitField kPttId{kSlotFlags2, 2, 2};
inline constexpr BitField kTxStep{kSlotFlags2, 0, 2};
inline constexpr BitField kChSpace{kSlotFlags3, 6, 2};
inline constexpr BitField kOptSignal{kSlotFlags3, 4, 2};
inline constexpr BitField kCompander{kSlotFlags3, 3, 1};
inline constexpr BitField kReverse{kSlotFlags3, 2, 1};
inline constexpr BitField kTxPower{kSlotFlags3, 0, 2};
inline constexpr BitField kOffSetDir{kSlotOffSetDir, 4, 4};   // bits 3-0 are 0

// --- Radio-wide settings ---
inline constexpr int kFillArea = 0x0820;          // 0x0820..0x0ABF are cleared to 0xFF before packing
inline constexpr int kFillAreaEnd = 0x0ABF;

inline constexpr int kFeatures = 0x0830;
inline constexpr BitField kSquelchLevel{0x0830, 4, 4};   // bits 3-0 are 0
inline constexpr BitField kVoicePrompt{0x0831, 6, 2};
inline constexpr BitField kVoiceVolume{0x0831, 3, 3};
inline constexpr BitField kWiredClone{0x0831, 2, 1};
inline constexpr BitField kBatterySave{0x0831, 0, 2};
inline constexpr BitField kVoxEnable{0x0832, 7, 1};
inline constexpr BitField kVoxTone{0x0832, 6, 1};
inline constexpr BitField kChannelLock{0x0832, 5, 1};
inline constexpr BitField kGroupSelect{0x0832, 4, 1};
inline constexpr BitField kTotPreAlert{0x0832, 0, 4};
inline constexpr BitField kTailElimMode{0x0833, 6, 2};
inline constexpr BitField kNoSigTailElim{0x0833, 5, 1};
inline constexpr BitField kResetInhibit{0x0833, 4, 1};   // bits 3-0 are 0
inline constexpr int kTotTime = 0x0834;
inline constexpr int kTotRekey = 0x0835;
inline constexpr int kTotReset = 0x0836;
inline constexpr int kVox = 0x0837;
inline constexpr BitField kVoxDelay{kVox, 4, 4};
inline constexpr BitField kVoxLevel{kVox, 0, 4};
inline constexpr int kVoxDelayMaxRead = 3;
inline constexpr int kChannelGroup = 0x0838;

inline constexpr int kKeys = 0x083A;              // six bytes, Keys elements 0..5

inline constexpr int kScan = 0x0840;
inline constexpr int kScanBits = 0x0840;          // bit 3 is 0
inline constexpr BitField kScanElem0{kScanBits, 7, 1};
inline constexpr BitField kScanElem7{kScanBits, 6, 1};
inline constexpr BitField kScanElem1{kScanBits, 4, 2};
inline constexpr BitField kScanElem2{kScanBits, 0, 3};
inline constexpr int kScanElems8To11 = 0x0841;
inline constexpr int kScanElems3To6 = 0x0845;

inline constexpr int kDtmfSpeed = 0x0849;
inline constexpr int kFirstDigitTime = 0x084A;
inline constexpr int kFirstDigitDelay = 0x084B;
inline constexpr int kStarHashTime = 0x084C;
inline constexpr int kDKeySetting = 0x084D;
inline constexpr int kDtmfBits = 0x084E;          // other bits 0
inline constexpr BitField kSideTone{kDtmfBits, 7, 1};
inline constexpr BitField kCallResponse{kDtmfBits, 4, 2};
inline constexpr int kGroupCode = 0x084F;         // written whole, read back from bits 3-0
inline constexpr BitField kGroupCodeRead{kGroupCode, 0, 4};
inline constexpr int kAutoResetTime = 0x0850;

inline constexpr int kAlertBits = 0x0851;         // bits 7-5 are 0
inline constexpr BitField kAlertElem0{kAlertBits, 0, 2};
inline constexpr BitField kAlertElem1{kAlertBits, 2, 1};
inline constexpr BitField kAlertElem6{kAlertBits, 3, 1};
inline constexpr BitField kAlertSideFlag{kAlertBits, 4, 1};
inline constexpr int kAlertElem7 = 0x0852;
inline constexpr int kAlertElem8 = 0x0853;
inline constexpr int kAlertElems2To5 = 0x0854;
inline constexpr int kAlertElem9 = 0x0858;

inline constexpr int kOwnId = 0x0860;             // ten digit nibbles in five bytes
inline constexpr int kOwnIdBytes = 5;
inline constexpr int kOwnIdDigits = 10;
inline constexpr int kOwnIdLength = 0x0868;
inline constexpr int kOwnIdLengthMin = 3;
inline constexpr int kOwnIdLengthMax = 10;

inline constexpr int kDtmfBot = 0x08C0;
inline constexpr int kDtmfEot = 0x08D0;
inline constexpr int kDtmfStun = 0x08E0;
inline constexpr int kDtmfKill = 0x08F0;          // CodeTable[0]
inline constexpr int kDtmfGroupCodes = 0x0900;    // CodeTable[1..16] at + 16 * (k - 1)
inline constexpr int kDtmfEntrySize = 16;
inline constexpr int kDtmfCodeBytes = 8;
inline constexpr int kDtmfLengthOffset = 8;
inline constexpr int kDtmfMaxLength = 16;

inline constexpr int kTestPairs = 0x0A00;         // pair k at + 8k: Tx 4 bytes, Rx 4 bytes
inline constexpr int kTestPairSize = 8;
inline constexpr int kTestPairSlots = 16;

inline constexpr int kMessageLines = 0x0A80;      // line i at + 16i
inline constexpr int kMessageLineSize = 16;

// --- Model block (the identification reply carries exactly these 14 bytes) ---
inline constexpr int kModelBlock = 0x0B00;
inline constexpr int kModelBlockSize = 14;
inline constexpr int kModelCode = 0x0B00;
inline constexpr int kModelCodeSize = 7;
inline constexpr int kBandCode = 0x0B07;
inline constexpr int kFirmware = 0x0B08;
inline constexpr int kFirmwareSize = 4;
inline constexpr int kOptionBits = 0x0B0C;
inline constexpr BitField kOptionDtmf{kOptionBits, 0, 1};
inline constexpr BitField kOptionScrambler{kOptionBits, 1, 1};
inline constexpr BitField kOptionStun{kOptionBits, 2, 1};
inline constexpr BitField kOptionKill{kOptionBits, 3, 1};
inline constexpr BitField kOptionFactory{kOptionBits, 4, 1};

// --- Radio information block ---
inline constexpr int kAreaCode = 0x0B10;          inline constexpr int kAreaCodeSize = 4;
inline constexpr int kManufactureCode = 0x0B20;   inline constexpr int kManufactureCodeSize = 8;
inline constexpr int kUserCode = 0x0B30;          inline constexpr int kUserCodeSize = 4;
inline constexpr int kProgramPassword = 0x0B3C;   inline constexpr int kProgramPasswordSize = 4;
inline constexpr int kSerialNumber = 0x0B40;      inline constexpr int kSerialNumberSize = 16;
inline constexpr int kProducedDate = 0x0B50;      inline constexpr int kProducedDateSize = 16;
inline constexpr int kMaintainedDate = 0x0B60;    inline constexpr int kMaintainedDateSize = 16;
inline constexpr int kMaintainedDescription = 0x0B70;
inline constexpr int kMaintainedDescriptionSize = 96;
inline constexpr int kProtectQuestion = 0x0C00;   inline constexpr int kProtectQuestionSize = 16;
inline constexpr int kProtectAnswer = 0x0C10;     inline constexpr int kProtectAnswerSize = 8;
inline constexpr int kDealerCode = 0x0CC0;        inline constexpr int kDealerCodeSize = 16;
inline constexpr int kStockDate = 0x0CD0;         inline constexpr int kStockDateSize = 16;
inline constexpr int kSellDate = 0x0CE0;          inline constexpr int kSellDateSize = 16;
inline constexpr int kSeller = 0x0CF0;            inline constexpr int kSellerSize = 16;

}  // namespace tq::mem
