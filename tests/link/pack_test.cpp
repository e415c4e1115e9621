// Packing the working image into radio memory and unpacking it again.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "link/MemoryMap.h"
#include "link/ModCommFun.h"
#include "model/Bands.h"
#include "model/ChannelFrequency.h"

namespace tq {
namespace {

// Builds a minimal channel with a number, receive digits as a count of 10 Hz, zero offset and a
// scan-skip value; every other field keeps its default, which the bit-field tests below rely on
// being zero in the packed flag bytes.
ChannelRecord Channel(int chNo, const char* rx, int scanSkip = 0) {
  ChannelRecord ch;
  ch.ChNo = static_cast<Integer>(chNo);
  ch.RxFre = rx;
  ch.OffSet = "0000000";
  ch.ScanSkip = static_cast<Integer>(scanSkip);
  return ch;
}

// One document wired to one ModCommFun and its remembered option bits. The constructor gives every
// rig a model, a band and a three-digit DTMF own ID, so tests only set what they check.
struct PackRig {
  Document doc;
  RememberedOptionBits remembered{};
  // Members are built in declaration order, so doc and remembered already exist when fun is
  // constructed from them.
  ModCommFun fun{doc, remembered};

  PackRig() {
    doc.modelName = "MV734G";
    doc.SetBandText("400 - 480 MHz");
    doc.working.Settings.Dtmf.OwnId = "000";
    doc.working.Settings.Dtmf.OwnIdLength = 3;
  }
  // Appends in call order, not channel-number order; the packer places each entry by its ChNo.
  void Add(const ChannelRecord& ch) { doc.working.Channels[static_cast<std::size_t>(doc.working.ChannelCount++)] = ch; }
  // ClearMain sets every byte to 0xFF first (the refusal test sees nothing but 0xFF after it), so
  // any byte the packer skips reads 0xFF and shows up in the checks.
  const MainBuffer& Pack() {
    fun.ClearMain();
    EXPECT_TRUE(fun.PackImage());
    return fun.Main();
  }
  // Main-buffer index equals radio address, starting at 0.
  std::uint8_t At(int address) const { return fun.Main()[static_cast<std::size_t>(address)]; }
};

TEST(Packing, ChannelBitmapsAndEmptySlots) {
  PackRig r;
  r.Add(Channel(1, "43510000"));
  r.Add(Channel(2, "43520000"));
  r.Add(Channel(17, "43530000"));
  r.Pack();
  // Slot n is bit n%8 of byte n/8, and a 0 bit marks a used slot. Channels 1 and 2 are slots 0 and
  // 1, clearing 0x03 of byte 0 (0xFC); channel 17 is slot 16, clearing bit 0 of byte 2 (0xFE).
  // With ScanSkip 0 both bitmaps match.
  for (int i = 0; i < 16; ++i) {
    const std::uint8_t expected = i == 0 ? 0xFC : i == 2 ? 0xFE : 0xFF;
    EXPECT_EQ(r.At(mem::kEmptyBitmap + i), expected) << i;
    EXPECT_EQ(r.At(mem::kScanSkipBitmap + i), expected) << i;
  }
  // Each slot is 16 bytes at slot*16; the unused slots stay all 0xFF.
  for (int slot = 0; slot < 128; ++slot) {
    if (slot == 0 || slot == 1 || slot == 16) continue;
    for (int b = 0; b < 16; ++b) ASSERT_EQ(r.At(slot * 16 + b), 0xFF) << slot;
  }
  // 435.10000 MHz is the count 43510000 of 10 Hz: 02 97 E8 F0, transmit the same.
  const std::uint8_t rx[] = {0x02, 0x97, 0xE8, 0xF0};
  // Receive sits in bytes 0..3 and transmit in 4..7 of the slot, most significant byte first; a
  // zero offset makes them equal.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(r.At(i), rx[i]);
    EXPECT_EQ(r.At(4 + i), rx[i]);
  }
}

TEST(Packing, ScanSkipKeepsItsBitAndEmptyFrequencyStaysEmpty) {
  PackRig r;
  r.Add(Channel(3, "43510000", 1));
  r.Add(Channel(4, "43510000", 0));
  r.Add(Channel(5, "FFFFFFFF", 0));
  r.Add(Channel(6, "", 0));
  r.Pack();
  // Channels 3 and 4 are slots 2 and 3; channels 5 and 6 have no frequency.
  EXPECT_EQ(r.At(mem::kEmptyBitmap), 0xFF & ~0x04 & ~0x08);
  // A set ScanSkip keeps the slot's bit at 1 in the scan bitmap: channel 3 (skip 1) leaves 0x04
  // set, channel 4 (skip 0) clears 0x08.
  EXPECT_EQ(r.At(mem::kScanSkipBitmap), 0xFF & ~0x08);
  // Packing writes Reserved back into the document: 1 for the entries whose receive field is
  // FFFFFFFF or empty, 0 for one that has a frequency.
  EXPECT_EQ(r.doc.working.Channels[2].Reserved, 1);
  EXPECT_EQ(r.doc.working.Channels[3].Reserved, 1);
  EXPECT_EQ(r.doc.working.Channels[0].Reserved, 0);
}

TEST(Packing, ChannelFieldsAndTones) {
  PackRig r;
  ChannelRecord ch = Channel(1, "43510000");
  ch.OffSet = "0500000";
  ch.OffSetDir = 2;  // plus 5 MHz
  ch.RxTone = 200;   // DCS inverted: byte 84 with the flag
  ch.TxTone = 12;
  ch.TxInhibit = 1;
  ch.BusyLock = 2;
  ch.RxStep = 1;
  ch.Whisper = 1;
  ch.PttId = 3;
  ch.TxStep = 2;
  ch.ChSpace = 2;
  ch.OptSignal = 1;
  ch.Reverse = 1;
  ch.TxPower = 2;
  ch.AutoDial1 = 7;
  ch.AutoDial2 = 200;
  r.Add(ch);
  r.Pack();
  // 440.10000 MHz = 44010000 = 0x029F8A10
  const std::uint8_t tx[] = {0x02, 0x9F, 0x8A, 0x10};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(r.At(4 + i), tx[i]);
  EXPECT_EQ(r.At(8), 84);
  EXPECT_EQ(r.At(9), 12);
  // Bytes 10 to 12 pack the flag fields; each expected value is the OR of the fields' shifted
  // bits, as the mem::BitField constants place them.
  EXPECT_EQ(r.At(10), 0x80 | 0x40 | 0x08 | 0x01);
  EXPECT_EQ(r.At(11), 0x10 | 0x0C | 0x02);
  EXPECT_EQ(r.At(12), 0x80 | 0x10 | 0x04 | 0x02);
  EXPECT_EQ(r.At(13), 7);
  EXPECT_EQ(r.At(14), 200);
  EXPECT_EQ(r.At(15), 0x20);

  // And back.
  r.doc.working.ChannelCount = 0;
  // ChannelCount was zeroed, so the one channel found here can only come from the packed bytes.
  r.fun.UnpackImage();
  ASSERT_EQ(r.doc.working.ChannelCount, 1);
  const ChannelRecord& back = r.doc.working.Channels[0];
  // Byte 8 holds only 84, so the inverted flag written beside it has to be read back for 200 to
  // return.
  EXPECT_EQ(back.RxTone, 200);
  EXPECT_EQ(back.TxTone, 12);
  EXPECT_EQ(back.OffSetDir, 2);
  EXPECT_EQ(back.OffSet.Raw(), "0500000");
  EXPECT_EQ(back.TxInhibit, 1);
  EXPECT_EQ(back.BusyLock, 2);
  EXPECT_EQ(back.PttId, 3);
  EXPECT_EQ(back.ChSpace, 2);
  EXPECT_EQ(back.TxPower, 2);
  EXPECT_EQ(back.AutoDial2, 200);
}

// Every bit field is masked to its width: a value wider than its bits (from a
// damaged or hostile file) sets only the field's own bits and leaves every
// neighbour as it was.
TEST(Packing, WideFieldValuesStayInsideTheirBits) {
  // Each case pairs a channel field with the bit field the packer uses for it; -1, 4 and 0x7FFF
  // are all wider than any of these fields.
  struct Case { const char* name; Integer ChannelRecord::*field; mem::BitField bits; };
  for (const Case& c : std::vector<Case>{
           {"TxInhibit", &ChannelRecord::TxInhibit, mem::kTxInhibit},
           {"RevTalkSel", &ChannelRecord::RevTalkSel, mem::kRevTalkSel},
           {"Scramble", &ChannelRecord::Scramble, mem::kScramble},
           {"BusyLock", &ChannelRecord::BusyLock, mem::kBusyLock},
           {"RxStep", &ChannelRecord::RxStep, mem::kRxStep},
           {"TalkAround", &ChannelRecord::TalkAround, mem::kTalkAround},
           {"SignalRelation", &ChannelRecord::SignalRelation, mem::kSignalRelation},
           {"Whisper", &ChannelRecord::Whisper, mem::kWhisper},
           {"PttId", &ChannelRecord::PttId, mem::kPttId},
           {"TxStep", &ChannelRecord::TxStep, mem::kTxStep},
           {"ChSpace", &ChannelRecord::ChSpace, mem::kChSpace},
           {"OptSignal", &ChannelRecord::OptSignal, mem::kOptSignal},
           {"Compander", &ChannelRecord::Compander, mem::kCompander},
           {"Reverse", &ChannelRecord::Reverse, mem::kReverse},
           {"TxPower", &ChannelRecord::TxPower, mem::kTxPower}}) {
    for (const int value : {-1, 4, 0x7FFF}) {
      PackRig r;
      ChannelRecord ch = Channel(1, "43510000");
      ch.*c.field = static_cast<Integer>(value);
      r.Add(ch);
      r.Pack();
      // Only the flag bytes are compared; every other field of the channel is zero, so a byte
      // other than the field's own must stay 0.
      for (int b = mem::kSlotFlags1; b <= mem::kSlotFlags3; ++b) {
        // The value is masked to the field's width and then shifted: -1 gives all ones of the
        // width, while 4 in a one- or two-bit field masks to 0.
        const int expected = b == c.bits.byte ? ((value & c.bits.ValueMask()) << c.bits.shift) : 0;
        EXPECT_EQ(r.At(b), expected) << c.name << " = " << value << ", byte " << b;
      }
    }
  }
  // The case that was seen: TxPower 4 no longer turns Reverse on.
  PackRig r;
  // 4 masks to 0 inside TxPower's bits, so unpacking gives TxPower 0 and no spill into Reverse.
  ChannelRecord ch = Channel(1, "43510000");
  ch.TxPower = 4;
  r.Add(ch);
  r.Pack();
  r.fun.UnpackImage();
  EXPECT_EQ(r.doc.working.Channels[0].Reverse, 0);
  EXPECT_EQ(r.doc.working.Channels[0].TxPower, 0);
}

TEST(Packing, WideSettingValuesStayInsideTheirBits) {
  struct Case { const char* name; std::function<void(PackRig&, int)> set; mem::BitField bits; };
  auto feature = [](Integer OptionalFeaturesRecord::*f) {
    return [f](PackRig& r, int v) { r.doc.working.Settings.Features.*f = static_cast<Integer>(v); };
  };
  for (const Case& c : std::vector<Case>{
           {"SquelchLevel", feature(&OptionalFeaturesRecord::SquelchLevel), mem::kSquelchLevel},
           {"VoicePrompt", feature(&OptionalFeaturesRecord::VoicePrompt), mem::kVoicePrompt},
           {"VoiceVolume", feature(&OptionalFeaturesRecord::VoiceVolume), mem::kVoiceVolume},
           {"BatterySave", feature(&OptionalFeaturesRecord::BatterySave), mem::kBatterySave},
           {"TotPreAlert", feature(&OptionalFeaturesRecord::TotPreAlert), mem::kTotPreAlert},
           {"VoxEnable", feature(&OptionalFeaturesRecord::VoxEnable), mem::kVoxEnable},
           {"TailElimMode", feature(&OptionalFeaturesRecord::TailElimMode), mem::kTailElimMode},
           {"VoxDelay", feature(&OptionalFeaturesRecord::VoxDelay), mem::kVoxDelay},
           {"VoxLevel", feature(&OptionalFeaturesRecord::VoxLevel), mem::kVoxLevel},
           {"ResetInhibit", [](PackRig& r, int v) { r.doc.working.ResetInhibit = static_cast<Integer>(v); },
            mem::kResetInhibit},
           {"CallResponse", [](PackRig& r, int v) { r.doc.working.Settings.Dtmf.CallResponse = static_cast<Integer>(v); },
            mem::kCallResponse},
           {"Scan[1]", [](PackRig& r, int v) { r.doc.working.Settings.Scan[1] = static_cast<Byte>(v); },
            mem::kScanElem1},
           {"Scan[2]", [](PackRig& r, int v) { r.doc.working.Settings.Scan[2] = static_cast<Byte>(v); },
            mem::kScanElem2},
           {"Alert[0]", [](PackRig& r, int v) { r.doc.working.Settings.Alert[0] = static_cast<Byte>(v); },
            mem::kAlertElem0},
           {"Side Flag", [](PackRig& r, int v) { r.doc.workingSide.Flag = static_cast<Byte>(v); },
            mem::kAlertSideFlag}}) {
    // Baseline: the field's byte with the value 0, neighbours at their default values.
    PackRig r;
    c.set(r, 0);
    r.Pack();
    const std::uint8_t before = r.At(c.bits.byte);
    PackRig wide;
    c.set(wide, 0xFF);
    wide.Pack();
    // 0xFF must set every bit of the field and nothing else, so the byte is the baseline with the
    // field's mask ORed in.
    EXPECT_EQ(wide.At(c.bits.byte), before | c.bits.ByteMask()) << c.name;
  }
}

// A receive field that starts with a NUL holds no frequency for the packer,
// the codecs and the clipboard alike: the slot stays empty.
TEST(Packing, NulFirstReceiveFieldIsAnEmptySlot) {
  // A NUL first, a blank then a NUL, all F and all blanks: each must count as no frequency.
  for (const std::string& rx : {std::string(1, '\0') + "3510000", std::string(" ") + '\0' + "351000",
                               std::string("FFFFFFFF"), std::string("        ")}) {
    PackRig r;
    r.Add(Channel(1, "43510000"));
    ChannelRecord ch = Channel(2, "");
    ch.RxFre = rx;
    r.Add(ch);
    r.Pack();
    EXPECT_EQ(r.doc.working.Channels[1].Reserved, 1);
    // Byte 0xFE: only bit 0 cleared, so the second channel took no slot.
    EXPECT_EQ(r.At(mem::kEmptyBitmap), 0xFE) << "only slot 0 is in use";
    EXPECT_FALSE(HasFrequency(ch));
    // The display text agrees with the packer: empty for the same field.
    EXPECT_EQ(GetShowFre(ch.RxFre.View(), r.doc.Fre()), "");
  }
}

TEST(Packing, SettingsEdgeCases) {
  PackRig r;
  SettingsRecord& s = r.doc.working.Settings;
  s.Features.VoxDelay = 5;
  s.Features.VoxLevel = 2;
  s.Dtmf.Bot.Length = 3;
  s.Dtmf.Bot.Code = "12*";
  s.Dtmf.Eot.Length = 20;  // above 16: nothing
  s.Dtmf.Eot.Code = "123";
  s.Dtmf.CodeTable[16].Length = 4;
  s.Dtmf.CodeTable[16].Code = "A#";
  s.Dtmf.OwnIdLength = 12;
  s.Dtmf.OwnId = "1234567890";
  s.MessageLines[0] = "HELLO";
  r.Pack();

  // Both VOX fields share this byte; VoxDelay 5 is wider than its bits and reads back as 3 further
  // down.
  EXPECT_EQ(r.At(mem::kVox), 0x52);
  // DTMF codes are two digits per byte, high nibble first, '*' as nibble E and '#' as F; "12*"
  // gives 12 E0, and bytes past the code stay 0xFF.
  EXPECT_EQ(r.At(0x08C0), 0x12);
  EXPECT_EQ(r.At(0x08C1), 0xE0);
  EXPECT_EQ(r.At(0x08C2), 0xFF);
  // Each code record has its digits at +0..7 and its length at +8, on a 16-byte stride.
  EXPECT_EQ(r.At(0x08C8), 3);
  EXPECT_EQ(r.At(0x08C9), 0xFF);
  // Eot's length 20 is above 16, so its code bytes stay 0xFF and its length is written as 0.
  EXPECT_EQ(r.At(0x08D0), 0xFF);
  EXPECT_EQ(r.At(0x08D8), 0);
  // "A#" with length 4 is padded with 0 digits to four, AF 00, so it reads back as "A#00".
  EXPECT_EQ(r.At(0x09F0), 0xAF);
  EXPECT_EQ(r.At(0x09F1), 0x00);
  EXPECT_EQ(r.At(0x09F8), 4);
  // Own ID length 12 is outside 3..10, so 3 is written and only the first three digits are packed:
  // 12 30.
  EXPECT_EQ(r.At(0x0868), 3);
  const std::uint8_t ownId[] = {0x12, 0x30, 0x00, 0x00, 0x00};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(r.At(0x0860 + i), ownId[i]);
  const char hello[] = "HELLO";
  // A message line is 16 bytes, with NUL after the text.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(r.At(0x0A80 + i), i < 5 ? hello[i] : 0x00) << i;

  r.fun.UnpackImage();
  EXPECT_EQ(s.Features.VoxDelay, 3);
  EXPECT_EQ(s.Features.VoxLevel, 2);
  EXPECT_EQ(s.Dtmf.Bot.Length, 3);
  EXPECT_EQ(s.Dtmf.Bot.Code.Trimmed(), "12*");
  EXPECT_EQ(s.Dtmf.Eot.Length, 0);
  EXPECT_EQ(s.Dtmf.CodeTable[16].Code.Trimmed(), "A#00");
  EXPECT_EQ(s.Dtmf.OwnIdLength, 3);
  EXPECT_EQ(s.Dtmf.OwnId.Trimmed(), "123");
  EXPECT_EQ(s.MessageLines[0].Trimmed(), "HELLO");
  EXPECT_EQ(s.MessageLines[0][5], '\0');
}

TEST(Unpacking, MessageLineOfSixteenCharactersHasNoNul) {
  PackRig r;
  r.Pack();
  for (int i = 0; i < 16; ++i) r.fun.Main()[0x0A90 + static_cast<std::size_t>(i)] = 0x41;
  r.fun.UnpackImage();
  EXPECT_EQ(r.doc.working.Settings.MessageLines[1].Raw(), std::string(16, 'A'));
}

// Lengths outside 3..10 read as 3; the digit bytes 98 76 then give "987".
TEST(Unpacking, OwnIdLengthOutsideItsRangeReadsAsThree) {
  for (int length : {0, 2, 11, 12, 255}) {
    PackRig r;
    r.Pack();
    r.fun.Main()[0x0868] = static_cast<std::uint8_t>(length);
    r.fun.Main()[0x0860] = 0x98;
    r.fun.Main()[0x0861] = 0x76;
    r.fun.UnpackImage();
    EXPECT_EQ(r.doc.working.Settings.Dtmf.OwnIdLength, 3) << length;
    EXPECT_EQ(r.doc.working.Settings.Dtmf.OwnId.Trimmed(), "987") << length;
  }
}

// Each test pair is 8 digit-pair bytes, transmit first at +0..3 and receive at +4..7.
TEST(Packing, TestPairsAreDigitsTwoPerByte) {
  PackRig r;
  r.doc.working.TestPairs[0].RxFre = "43510000";
  r.doc.working.TestPairs[0].TxFre = "";
  r.doc.working.TestPairs[1].RxFre = NulThenBlanks<8>();
  r.doc.working.TestPairs[1].TxFre = "4351";
  r.doc.extraPairs[4].RxFre = "48000000";
  r.doc.extraPairs[4].TxFre = "47990000";
  r.Pack();
  // An empty field packs as FF FF FF FF; a short one such as "4351" is padded with 0 digits.
  const std::uint8_t pair0[] = {0xFF, 0xFF, 0xFF, 0xFF, 0x43, 0x51, 0x00, 0x00};
  const std::uint8_t pair1[] = {0x43, 0x51, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF};
  // extraPairs[4] lands in pair 15 at 0x0A78 (0x0A00 + 15*8).
  const std::uint8_t pair15[] = {0x47, 0x99, 0x00, 0x00, 0x48, 0x00, 0x00, 0x00};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(r.At(0x0A00 + i), pair0[i]);
    EXPECT_EQ(r.At(0x0A08 + i), pair1[i]);
    EXPECT_EQ(r.At(0x0A78 + i), pair15[i]);
  }
  // Four zero bytes read back as no frequency.
  for (int i = 0; i < 4; ++i) r.fun.Main()[0x0A10 + static_cast<std::size_t>(i)] = 0;
  // Pair 2's transmit at 0x0A10 was zeroed; four zero bytes read back as the no-frequency value
  // FFFFFFFF.
  r.fun.UnpackImage();
  EXPECT_EQ(r.doc.working.TestPairs[2].TxFre.Raw(), "FFFFFFFF");
  EXPECT_EQ(r.doc.working.TestPairs[0].RxFre.Raw(), "43510000");
  EXPECT_EQ(r.doc.extraPairs[4].TxFre.Raw(), "47990000");
}

TEST(Packing, ModelBlockTakesTheDocumentsModelAndBand) {
  PackRig r;
  r.doc.modelName = "MV734";
  r.doc.SetBandText("136 - 174 MHz");
  r.Pack();
  // The model name fills 7 bytes padded with NUL, byte 7 holds the band code, then the tag follows
  // and the rest stays 0xFF.
  const std::uint8_t expected[] = {'M', 'V', '7', '3', '4', 0, 0, 8, 'V', '2', '0', '0', 0xFF, 0xFF, 0xFF, 0xFF};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(r.At(0x0B00 + i), expected[i]) << i;
  // Packing also stores the band code in the working model record.
  EXPECT_EQ(r.doc.working.Model.BandCode, 8);
}

TEST(Packing, ChannelWhoseFrequencyIsNoNumberIsRefusedAndNothingChanges) {
  PackRig r;
  r.Add(Channel(1, "43510000"));
  r.Add(Channel(9, "4351ABCD"));
  const RadioImage before = r.doc.working;
  r.fun.ClearMain();
  // The bad channel is reported by its number (9), not by its index.
  EXPECT_EQ(r.fun.FirstUnpackableChannel(), 9);
  // The check runs before any write: the document, including Reserved, and the cleared buffer both
  // stay as they were.
  EXPECT_FALSE(r.fun.PackImage());
  EXPECT_EQ(r.doc.working, before);
  for (std::uint8_t b : r.fun.Main()) ASSERT_EQ(b, 0xFF);
}

// Channels are added out of order; unpacking walks the slots, so they come back ascending by
// number.
TEST(Unpacking, KeepsAscendingChannelOrderAndLeavesPresetsAlone) {
  PackRig r;
  r.Add(Channel(40, "43540000"));
  r.Add(Channel(2, "43520000"));
  r.Add(Channel(128, "43599000"));
  r.Add(Channel(1, "43510000"));
  r.Pack();
  // The FM presets change after packing; unpacking must leave them as the document holds them.
  r.doc.working.FmPresets[3].Blank = 0;
  r.doc.working.FmPresets[3].Frequency = "08750000";
  const auto presets = r.doc.working.FmPresets;
  r.fun.UnpackImage();
  ASSERT_EQ(r.doc.working.ChannelCount, 4);
  const int order[] = {1, 2, 40, 128};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(r.doc.working.Channels[static_cast<std::size_t>(i)].ChNo, order[i]);
  EXPECT_EQ(r.doc.working.Channels[3].RxFre.Raw(), "43599000");
  EXPECT_EQ(r.doc.working.FmPresets, presets);
}

TEST(Unpacking, ModelAndBandBecomeTheDocumentsOwn) {
  PackRig r;
  r.Pack();
  const char model[] = {'M', 'V', '7', '3', '4', 0, 0};
  for (int i = 0; i < 7; ++i) r.fun.Main()[0x0B00 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(model[i]);
  // Band code 9 is looked up to its text and limits.
  r.fun.Main()[0x0B07] = 9;
  r.fun.UnpackImage();
  EXPECT_EQ(r.doc.modelName, "MV734");
  EXPECT_EQ(r.doc.bandText, "136 - 150 MHz");
  EXPECT_EQ(r.doc.band.lower, 136);
  EXPECT_EQ(r.doc.band.upper, 150);
  EXPECT_EQ(r.doc.working.Model.ModelName.Trimmed(), "MV734");
  EXPECT_EQ(r.doc.working.Model.ModelName[5], '\0');
  EXPECT_EQ(r.doc.working.Model.BandCode, 9);

  // A band code without text keeps the previous limits.
  r.fun.Main()[0x0B07] = 15;
  // Code 15 has no text: bandText empties but the band limits keep their last values.
  r.fun.UnpackImage();
  EXPECT_EQ(r.doc.bandText, "");
  EXPECT_EQ(r.doc.band.lower, 136);
  EXPECT_EQ(r.doc.band.upper, 150);
}

TEST(Packing, SettingsRoundTrip) {
  PackRig r;
  SettingsRecord& s = r.doc.working.Settings;
  OptionalFeaturesRecord& f = s.Features;
  f.SquelchLevel = 9; f.VoicePrompt = 2; f.VoiceVolume = 5; f.WiredClone = 1; f.BatterySave = 3;
  f.VoxEnable = 1; f.VoxTone = 1; f.ChannelLock = 1; f.GroupSelect = 1; f.TotPreAlert = 10;
  f.TailElimMode = 2; f.NoSigTailElim = 1; f.TotTime = 33; f.TotRekey = 4; f.TotReset = 5;
  f.VoxDelay = 3; f.VoxLevel = 9; f.ChannelGroup = 6;
  r.doc.working.ResetInhibit = 1;
  DtmfRecord& d = s.Dtmf;
  d.DtmfSpeed = 3; d.FirstDigitTime = 4; d.FirstDigitDelay = 5; d.StarHashTime = 6; d.DKeySetting = 2;
  d.SideTone = 1; d.CallResponse = 2; d.GroupCode = 11; d.AutoResetTime = 30;
  d.OwnIdLength = 10; d.OwnId = "0123456789";
  d.Stun.Length = 16; d.Stun.Code = "0123456789ABCD*#";
  s.Keys = KeyRecord{10, 12, 1, 2, 3, 4};
  s.Alert = AlertRecord{3, 1, 20, 21, 22, 23, 1, 4, 5, 6};
  s.Scan = ScanRecord{1, 3, 7, 30, 31, 32, 33, 1, 40, 41, 42, 43};  // element 6 is a plain byte, 7 a bit
  r.doc.workingSide.Flag = 1;
  s.MessageLines[3] = "LINE FOUR";
  r.Pack();
  // Two packed flag bytes are checked directly, since a round trip alone would miss two bits
  // swapped both ways.
  EXPECT_EQ(r.At(0x0851), 0x03 | 0x04 | 0x08 | 0x10);
  EXPECT_EQ(r.At(0x0840), 0x80 | 0x40 | 0x30 | 0x07);

  const SettingsRecord before = s;
  // The settings and the side values are reset, so whatever the unpack gives cannot be left over.
  s = SettingsRecord{};
  r.doc.working.ResetInhibit = 0;
  r.doc.workingSide.Flag = 0;
  r.fun.UnpackImage();
  EXPECT_EQ(s.Features, before.Features);
  EXPECT_EQ(r.doc.working.ResetInhibit, 1);
  EXPECT_EQ(r.doc.workingSide.Flag, 1);
  EXPECT_EQ(s.Keys, before.Keys);
  EXPECT_EQ(s.Alert, before.Alert);
  EXPECT_EQ(s.Scan, before.Scan);
  EXPECT_EQ(s.Dtmf.DtmfSpeed, 3);
  EXPECT_EQ(s.Dtmf.CallResponse, 2);
  EXPECT_EQ(s.Dtmf.GroupCode, 11);
  EXPECT_EQ(s.Dtmf.OwnId.Raw(), "0123456789");
  EXPECT_EQ(s.Dtmf.Stun.Code.Raw(), "0123456789ABCD*#");
  EXPECT_EQ(s.MessageLines[3].Trimmed(), "LINE FOUR");
}

TEST(OptionBits, RefusalFlagsAndTheRememberedCopy) {
  PackRig r;
  // The reply's bytes from index 1 go to 0x0B00 onward, so ident[1] lands at 0x0B00 and ident[13]
  // at 0x0B0C.
  std::array<std::uint8_t, 16> ident{'P', 'M', 'V', '7', '3', '4', 'G', 0, 0, 'V', '1', '0', '0', 0x08, 0xFF, 0x06};
  r.fun.StoreIdentReply(ident, false);
  EXPECT_TRUE(r.fun.RemoteKill());
  EXPECT_FALSE(r.fun.RemoteStun());
  // Option byte 0x08 gives kill only; the remembered copy takes the same bits.
  EXPECT_EQ(r.remembered, (RememberedOptionBits{1, 0, 0, 0}));
  EXPECT_EQ(r.At(0x0B00), 'M');
  EXPECT_EQ(r.At(0x0B05), 'G');
  EXPECT_EQ(r.At(0x0B06), 0x00);
  EXPECT_EQ(r.At(0x0B07), 0xFF);  // the band is not taken from the identification
  EXPECT_EQ(r.At(0x0B08), 'V');
  EXPECT_EQ(r.At(0x0B0C), 0x08);

  // The remote flags follow the latest reply, but the remembered bits are ORed, so kill stays set
  // at 1.
  ident[13] = 0x07;  // stun, scrambler, DTMF; no kill
  r.fun.StoreIdentReply(ident, false);
  EXPECT_FALSE(r.fun.RemoteKill());
  EXPECT_TRUE(r.fun.RemoteStun());
  EXPECT_EQ(r.remembered, (RememberedOptionBits{1, 1, 1, 1}));  // a bit once seen stays

  // In test mode the model code of the buffer stays.
  r.fun.Main()[0x0B00] = 'X';
  // The true argument is test mode: the model code already in the buffer is kept.
  r.fun.StoreIdentReply(ident, true);
  EXPECT_EQ(r.At(0x0B00), 'X');
}

TEST(Unpacking, RadioInformationFields) {
  PackRig r;
  InfoBuffer& info = r.fun.Info();
  info.fill(0xFF);
  // Info offsets are addresses minus 0x0B10, the first address of the info buffer.
  auto put = [&](int address, const std::string& s) {
    for (std::size_t i = 0; i < s.size(); ++i) info[static_cast<std::size_t>(address - 0x0B10) + i] = static_cast<std::uint8_t>(s[i]);
  };
  put(0x0B10, "0595");
  put(0x0B20, "07-1-E-1");
  put(0x0B30, "01");
  info[0x0B32 - 0x0B10] = 0x00;
  put(0x0B40, "SN1234567890");
  put(0x0B70, std::string(96, 'd'));
  put(0x0CF0, "Seller  ");
  r.fun.UnpackInfo();
  const RadioInfoRecord& rec = r.doc.info;
  EXPECT_EQ(rec.AreaCode, "0595");
  EXPECT_EQ(rec.ManufactureCode.Raw(), "07-1-E-1");
  EXPECT_EQ(rec.UserCode.Raw(), std::string("01\0 ", 4));
  EXPECT_EQ(rec.SerialNumber.Trimmed(), "SN1234567890");
  EXPECT_EQ(rec.SerialNumber[12], '\0');
  EXPECT_EQ(rec.MaintainedDescription.Raw(), std::string(96, 'd'));
  EXPECT_EQ(rec.Seller.Trimmed(), "Seller");
  // ProducedDate was never written, so it is still all 0xFF and trims to empty.
  EXPECT_EQ(rec.ProducedDate.Trimmed(), "");
}

// A 16-byte block must lie wholly in one buffer: main ends at 0x0B10, info runs 0x0B10..0x0CFF,
// and anything else gives nullptr.
TEST(Buffers, BlockAtStaysInsideTheBuffers) {
  PackRig r;
  EXPECT_EQ(r.fun.BlockAt(0x0000), r.fun.Main().data());
  EXPECT_EQ(r.fun.BlockAt(0x0B00), r.fun.Main().data() + 0x0B00);
  EXPECT_EQ(r.fun.BlockAt(0x0B10), r.fun.Info().data());
  EXPECT_EQ(r.fun.BlockAt(0x0CF0), r.fun.Info().data() + 0x01E0);
  EXPECT_EQ(r.fun.BlockAt(0x0B08), nullptr);  // would cross the border
  EXPECT_EQ(r.fun.BlockAt(0x0D00), nullptr);
  EXPECT_EQ(r.fun.BlockAt(0x1FF0), nullptr);
  EXPECT_EQ(r.fun.BlockAt(-16), nullptr);
}

}  // namespace
}  // namespace tq

namespace tq {
namespace {

TEST(Unpacking, AnyBytesFromTheRadioUnpackWithoutHarm) {
  for (unsigned seed = 1; seed <= 50; ++seed) {
    PackRig r;
    // Each seed starts its own generator state, so the 50 runs see different bytes.
    unsigned x = seed * 2654435761u;
    for (auto& b : r.fun.Main()) {
      x = x * 1103515245u + 12345u;
      // Bits 16..23 of the state are taken, since the low bits of this generator repeat quickly.
      b = static_cast<std::uint8_t>(x >> 16);
    }
    if (seed % 2) r.fun.Main()[0x0800] = 0x00;  // slots 0..7 in use
    r.fun.UnpackImage();
    // Whatever the bytes, the counts and lengths land in the ranges the packer accepts.
    EXPECT_LE(r.doc.working.ChannelCount, 128);
    EXPECT_GE(r.doc.working.ChannelCount, 0);
    EXPECT_LE(r.doc.modelName.size(), 7u);
    EXPECT_LE(r.doc.working.Settings.Dtmf.Bot.Length, 16);
    EXPECT_GE(r.doc.working.Settings.Dtmf.OwnIdLength, 3);
    EXPECT_LE(r.doc.working.Settings.Dtmf.OwnIdLength, 10);
    EXPECT_LE(r.doc.working.Settings.Features.VoxDelay, 3);
    // What was read can be written again.
    r.fun.ClearMain();
    // What a read produced must pack without refusal.
    EXPECT_TRUE(r.fun.PackImage()) << seed;
  }
}

}  // namespace
}  // namespace tq
