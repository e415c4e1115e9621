/*
 * Declares the records that make up one radio's configuration as value types, with counts fixed at
 * compile time. Every record has defaulted equality, so whole images can be compared member by
 * member. This is how a document's working image is set against the reference copy that
 * ClearDocument makes. Frequencies and offsets are held as fixed-width texts in the stored digit
 * form, not as numbers. The alert and scan settings are byte arrays addressed by their index
 * enums.
 */
#pragma once
// The radio data image: the whole configuration of one radio as the program
// holds it. Plain fixed-size records, copied by value; their byte form in the
// data file is written field by field by ImageFile.
#include <array>
#include <cstdint>

#include "FixedText.h"

namespace tq {

using Integer = std::int16_t;
using Byte = std::uint8_t;

// The Channels array always has this many entries.
constexpr int kMaxChannels = 128;
// FmPresets has one entry for each of these.
constexpr int kFmPresetCount = 20;
// TestPairs has this many pairs; a new document fills only pair 0.
constexpr int kTestPairCount = 11;
// The extra test pairs are kept beside the image by the document and are not part of RadioImage.
constexpr int kExtraTestPairCount = 5;
constexpr int kDtmfCodeTableSize = 17;
constexpr int kMessageLineCount = 4;
constexpr int kAlertSize = 10;
constexpr int kScanSize = 12;

// A new channel gets TxPower 2 and OffSetDir 0, and its seven offset characters are NUL; every
// other integer field is 0.
struct ChannelRecord {
  // Integer is 16 bits, so callers cast the channel number down when they set it.
  Integer ChNo = 0;
  Integer Reserved = 0;
  // The stored 8-digit frequency in units of 10 Hz: "43510000" is 435.10000 MHz.
  FixedText<8> RxFre;
  Byte OffSetDir = 0;  // 0 none, 1 minus, 2 plus
  // The stored 7-digit offset text; all NUL in a new channel.
  FixedText<7> OffSet;
  Integer RxTone = 0;
  Integer TxTone = 0;
  Integer RxStep = 0;
  Integer TxStep = 0;
  Integer TxInhibit = 0;
  Integer RevTalkSel = 0;
  Integer Scramble = 0;
  Integer BusyLock = 0;
  Integer TalkAround = 0;
  Integer SignalRelation = 0;
  Integer Whisper = 0;
  Integer PttId = 0;
  Integer ChSpace = 0;
  Integer OptSignal = 0;
  Integer Compander = 0;
  Integer Reverse = 0;
  Integer TxPower = 0;
  Integer AutoDial1 = 0;
  Integer AutoDial2 = 0;
  Integer ScanSkip = 0;

  bool operator==(const ChannelRecord&) const = default;
};

struct FmPresetRecord {
  Integer Blank = 0;  // 1 = no frequency stored
  FixedText<8> Frequency;
  bool operator==(const FmPresetRecord&) const = default;
};

// A new document sets pair 0 to "43510000" for both sides and gives the other pairs empty text.
struct TestFrequencyPair {
  FixedText<8> RxFre;
  FixedText<8> TxFre;
  bool operator==(const TestFrequencyPair&) const = default;
};

struct ModelRecord {
  FixedText<7> ModelName;
  // The band code is part of the default data file name "<model>_<band code>.dat".
  Integer BandCode = 0;
  bool operator==(const ModelRecord&) const = default;
};

struct OptionalFeaturesRecord {
  Integer SquelchLevel = 0;
  Integer VoicePrompt = 0;
  Integer VoiceVolume = 0;
  Integer TailElimMode = 0;
  Integer BatterySave = 0;
  Integer VoxEnable = 0;
  Integer VoxTone = 0;
  Integer ChannelLock = 0;
  Integer GroupSelect = 0;
  Integer TotPreAlert = 0;
  Integer WiredClone = 0;
  Integer NoSigTailElim = 0;
  Integer TotTime = 0;
  Integer TotRekey = 0;
  Integer TotReset = 0;
  Integer VoxLevel = 0;
  Integer VoxDelay = 0;
  Integer ChannelGroup = 0;
  bool operator==(const OptionalFeaturesRecord&) const = default;
};

struct DtmfCode {
  Integer Length = 0;  // 0..16; only the first Length characters count
  FixedText<16> Code;
  bool operator==(const DtmfCode&) const = default;
};

struct DtmfRecord {
  Integer DtmfSpeed = 0;
  Integer FirstDigitTime = 0;
  Integer FirstDigitDelay = 0;
  Integer StarHashTime = 0;
  Integer DKeySetting = 0;
  Integer SideTone = 0;
  Integer CallResponse = 0;
  Integer GroupCode = 0;
  Integer AutoResetTime = 0;
  FixedText<10> OwnId;
  // A new document has own ID "000" with length 3; the length says how many characters of OwnId
  // count.
  Integer OwnIdLength = 0;
  DtmfCode Bot;
  DtmfCode Eot;
  DtmfCode Stun;
  std::array<DtmfCode, kDtmfCodeTableSize> CodeTable{};  // 0 = kill code, 1..16 group-call codes
  bool operator==(const DtmfRecord&) const = default;
};

struct KeyRecord {
  Integer LongPressTime = 0;
  Integer AlarmLongPressTime = 0;
  Integer Pf1LongFunction = 0;
  Integer Pf1ShortFunction = 0;
  Integer Pf2LongFunction = 0;
  Integer Pf2ShortFunction = 0;
  bool operator==(const KeyRecord&) const = default;
};

// Element indices of AlertRecord.
enum AlertIndex : int {
  // Ten enumerators, one for each byte of AlertRecord (kAlertSize 10).
  AlarmType, AlarmIdType, AlarmIdCode, AlarmTime, AlarmTxTime, AlarmRxTime,
  AlarmChannelSelect, AlarmGroup, AlarmChannel, AlarmCycle
};
// Element indices of ScanRecord.
enum ScanIndex : int {
  // Twelve enumerators, one for each byte of ScanRecord (kScanSize 12).
  ScanMode, PriorityMode, RevertChoice, ScanBackTimeA, ScanBackTimeB, RxResumeDelay,
  TxResumeDelay, ScanEntryTone, Priority1Group, Priority1Channel, Priority2Group, Priority2Channel
};

using AlertRecord = std::array<Byte, kAlertSize>;
using ScanRecord = std::array<Byte, kScanSize>;

struct SettingsRecord {
  OptionalFeaturesRecord Features;
  DtmfRecord Dtmf;
  std::array<FixedText<16>, kMessageLineCount> MessageLines{};
  KeyRecord Keys;
  AlertRecord Alert{};
  ScanRecord Scan{};
  bool operator==(const SettingsRecord&) const = default;
};

struct RadioImage {
  FixedText<4> FormatTag;
  // Counts the used Channels entries; a new document has one, at index 0, with channel number 1.
  Integer ChannelCount = 0;
  std::array<ChannelRecord, kMaxChannels> Channels{};
  std::array<FmPresetRecord, kFmPresetCount> FmPresets{};
  std::array<TestFrequencyPair, kTestPairCount> TestPairs{};
  ModelRecord Model;
  SettingsRecord Settings;
  // Reset to 0 by ClearSettings along with the settings record.
  Integer ResetInhibit = 0;
  bool operator==(const RadioImage&) const = default;
};

// Kept beside the image in the ".NVD" side file.
struct SideRecord {
  // A new document sets the tag to the program's own version and Flag to 1.
  FixedText<4> Tag;
  Byte Flag = 0;
  bool operator==(const SideRecord&) const = default;
};

// The 16-byte factory test-data record at radio address 0x1FF0.
using TestDataRecord = std::array<Byte, 16>;

// Channel item numbers shared by the channel table, the channel editor and the store.
enum ChannelItem : int {
  // These item numbers select the field in ApplyChannelItem. Items 1, 2, 3 and 20 take text
  // values; all others take decimal numbers.
  kItemRxFre = 1,
  kItemTxColumn = 2,
  kItemName = 3,
  kItemRxTone = 4,
  kItemTxTone = 5,
  kItemTxPower = 6,
  kItemScanSkip = 7,
  kItemOptSignal = 8,
  kItemChSpace = 9,
  kItemPttId = 10,
  kItemBusyLock = 11,
  kItemRevTalkSel = 12,
  kItemAutoDial1 = 13,
  kItemScramble = 14,
  kItemTxInhibit = 15,
  kItemTalkAround = 16,
  kItemReverse = 17,
  kItemWhisper = 18,
  kItemCompander = 19,
  kItemOwnIdCode = 20,
  kItemSignalRelation = 21,
  kItemAutoDial2 = 22,
};

}  // namespace tq
