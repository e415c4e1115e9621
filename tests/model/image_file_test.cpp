// The data-file byte form of the radio data image: every field at its offset.
#include <gtest/gtest.h>

#include <numeric>

#include "model/ImageFile.h"

namespace tq {
namespace {

// An image in which every field holds a different, recognisable value.
RadioImage FullyPopulated() {
  RadioImage img;
  img.FormatTag = "V200";
  img.ChannelCount = 128;
  for (int i = 0; i < kMaxChannels; ++i) {
    auto& c = img.Channels[i];
    // v = i*31+7 differs for each channel. The integer fields take v+1 to v+19 in order, so each
    // offset shows which field sits there. Channel 2 (i=1) gets v=38.
    const auto v = static_cast<Integer>(i * 31 + 7);
    c.ChNo = static_cast<Integer>(i + 1);
    c.Reserved = v;
    // Channel 2 gets 40000000 + 1*1250 = "40001250".
    c.RxFre = std::to_string(40000000 + i * 1250);
    c.OffSetDir = static_cast<Byte>(i % 3);
    c.OffSet = "0500000";
    c.RxTone = v + 1; c.TxTone = v + 2; c.RxStep = v + 3; c.TxStep = v + 4;
    c.TxInhibit = v + 5; c.RevTalkSel = v + 6; c.Scramble = v + 7; c.BusyLock = v + 8;
    c.TalkAround = v + 9; c.SignalRelation = v + 10; c.Whisper = v + 11; c.PttId = v + 12;
    c.ChSpace = v + 13; c.OptSignal = v + 14; c.Compander = v + 15; c.Reverse = v + 16;
    // ScanSkip = -v, so a negative value is checked too.
    c.TxPower = v + 17; c.AutoDial1 = v + 18; c.AutoDial2 = v + 19; c.ScanSkip = -v;
  }
  for (int i = 0; i < kFmPresetCount; ++i) {
    img.FmPresets[i].Blank = static_cast<Integer>(i % 2);
    // "8750001" has seven characters, so it is padded to the eight-character field with one space.
    img.FmPresets[i].Frequency = std::to_string(8750000 + i);
  }
  for (int i = 0; i < kTestPairCount; ++i) {
    img.TestPairs[i].RxFre = std::to_string(43510000 + i);
    img.TestPairs[i].TxFre = std::to_string(44510000 + i);
  }
  img.Model.ModelName = "MV734G";
  img.Model.BandCode = 32;
  auto& s = img.Settings;
  s.Features.SquelchLevel = 1; s.Features.ChannelGroup = 18; s.Features.TotTime = 240;
  s.Dtmf.DtmfSpeed = 3; s.Dtmf.AutoResetTime = 9;
  s.Dtmf.OwnId = "1234567890"; s.Dtmf.OwnIdLength = 10;
  s.Dtmf.Bot = {5, FixedText<16>("12345")};
  s.Dtmf.Eot = {2, FixedText<16>("AB")};
  s.Dtmf.Stun = {3, FixedText<16>("*#0")};
  for (int i = 0; i < kDtmfCodeTableSize; ++i)
    s.Dtmf.CodeTable[i] = {static_cast<Integer>(i), FixedText<16>(std::string(i, '7'))};
  for (int i = 0; i < kMessageLineCount; ++i) s.MessageLines[i] = "LINE " + std::to_string(i);
  s.Keys = {10, 25, 1, 2, 3, 22};
  for (int i = 0; i < kAlertSize; ++i) s.Alert[i] = static_cast<Byte>(200 + i);
  for (int i = 0; i < kScanSize; ++i) s.Scan[i] = static_cast<Byte>(100 + i);
  img.ResetInhibit = 1;
  return img;
}

TEST(ImageFile, ClearedImageIsStill8597Bytes) {
  // Even a default-built image encodes to the full 8597 bytes.
  EXPECT_EQ(file::EncodeImage(RadioImage{}).size(), 8597u);
}

TEST(ImageFile, RoundTripReproducesEveryByte) {
  const RadioImage img = FullyPopulated();
  const auto bytes = file::EncodeImage(img);
  EXPECT_EQ(file::DecodeImage(bytes), img);
  EXPECT_EQ(file::EncodeImage(file::DecodeImage(bytes)), bytes);

  // Arbitrary bytes also come back unchanged.
  file::ImageBytes noise{};
  // The i/251 term shifts the i*7 pattern every 251 bytes, so the noise does not simply repeat
  // every 256 bytes.
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
  EXPECT_EQ(file::EncodeImage(file::DecodeImage(noise)), noise);
}

TEST(ImageFile, FieldsStandAtTheirOffsets) {
  const auto b = file::EncodeImage(FullyPopulated());
  // le reads a little-endian 16-bit value and casts it through int16_t, so a negative field such
  // as ScanSkip comes back negative.
  auto le = [&](std::size_t at) { return static_cast<int>(static_cast<std::int16_t>(b[at] | b[at + 1] << 8)); };
  auto text = [&](std::size_t at, std::size_t n) { return std::string(b.begin() + at, b.begin() + at + n); };

  EXPECT_EQ(text(0, 4), "V200");
  EXPECT_EQ(le(4), 128);
  // Channel 2 (entry 1) starts at 6 + 60.
  const std::size_t c1 = 6 + 60;
  // Entry 1 holds ChNo 2 at +0, Reserved 38 at +2, RxFre at +4, OffSetDir 1 % 3 = 1 at +12 and
  // OffSet at +13.
  EXPECT_EQ(le(c1 + 0), 2);
  EXPECT_EQ(le(c1 + 2), 38);
  EXPECT_EQ(text(c1 + 4, 8), "40001250");
  EXPECT_EQ(b[c1 + 12], 1);
  EXPECT_EQ(text(c1 + 13, 7), "0500000");
  // The 19 integer fields from offset 20 to 56 hold v+1 to v+19, which is 39 to 57 for v=38.
  const int firstInt[] = {20, 22, 24, 26, 28, 30, 32, 34, 36, 38, 40, 42, 44, 46, 48, 50, 52, 54, 56};
  for (int k = 0; k < 19; ++k) EXPECT_EQ(le(c1 + firstInt[k]), 38 + k + 1) << "offset " << firstInt[k];
  EXPECT_EQ(le(c1 + 58), -38);
  // FM presets, test pairs, model.
  EXPECT_EQ(le(7686 + 10), 1);
  EXPECT_EQ(text(7686 + 10 + 2, 8), "8750001 ");
  // Test pairs start 200 bytes later, at 7886, and take 16 bytes each (Rx text, then Tx text). The
  // 7-character model name and the band code follow at 8062 and 8069, so settings start at 8071.
  EXPECT_EQ(text(7886 + 16, 8), "43510001");
  EXPECT_EQ(text(7886 + 16 + 8, 8), "44510001");
  EXPECT_EQ(text(8062, 7), "MV734G ");
  EXPECT_EQ(le(8069), 32);
  // Settings.
  const std::size_t s = 8071;
  EXPECT_EQ(le(s + 0), 1);
  EXPECT_EQ(le(s + 24), 240);
  EXPECT_EQ(le(s + 34), 18);
  EXPECT_EQ(le(s + 36), 3);
  EXPECT_EQ(le(s + 52), 9);
  EXPECT_EQ(text(s + 54, 10), "1234567890");
  EXPECT_EQ(le(s + 64), 10);
  EXPECT_EQ(le(s + 66), 5);
  EXPECT_EQ(text(s + 68, 16), "12345           ");
  EXPECT_EQ(le(s + 84), 2);
  EXPECT_EQ(le(s + 102), 3);
  EXPECT_EQ(text(s + 104, 3), "*#0");
  // Bot, Eot and Stun are 18-byte entries (a length, then 16 characters) at s+66, s+84 and s+102.
  // The code table follows at s+120, so entry 16 is at s+120+18*16.
  EXPECT_EQ(le(s + 120 + 18 * 16), 16);
  EXPECT_EQ(text(s + 120 + 18 * 16 + 2, 16), std::string(16, '7'));
  EXPECT_EQ(text(s + 426 + 16 * 3, 6), "LINE 3");
  // Keys start at s+490, so its second value, 25, is at +2 and its sixth, 22, at +500. The 10
  // alert bytes and 12 scan bytes follow, and ResetInhibit takes the last two bytes at 8595.
  EXPECT_EQ(le(s + 490 + 2), 25);
  EXPECT_EQ(le(s + 500), 22);
  EXPECT_EQ(b[s + 502], 200);
  EXPECT_EQ(b[s + 511], 209);
  EXPECT_EQ(b[s + 512], 100);
  EXPECT_EQ(b[s + 523], 111);
  EXPECT_EQ(le(8595), 1);
}

TEST(ImageFile, OlderFormReadsResetInhibitAsZero) {
  auto bytes = file::EncodeImage(FullyPopulated());
  // 8595 bytes is the image without its trailing ResetInhibit. Decoding that shorter form gives 0
  // for the missing field and still reads everything before it.
  const auto older = std::span<const std::uint8_t>(bytes.data(), 8595);
  const RadioImage img = file::DecodeImage(older);
  EXPECT_EQ(img.ResetInhibit, 0);
  EXPECT_EQ(img.Model.BandCode, 32);
}

TEST(ImageFile, SideRecordIsTagThenFlag) {
  SideRecord side;
  side.Tag = "V200";
  side.Flag = 1;
  // The side record is the 4-character tag followed by one flag byte.
  const auto b = file::EncodeSide(side);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "V200");
  EXPECT_EQ(b[4], 1);
  EXPECT_EQ(file::DecodeSide(b), side);
}

TEST(FixedText, PadsCutsAndTrims) {
  // FixedText pads with spaces to its width and cuts longer text. Trimmed ends at the first NUL,
  // so all NULs give "" and "AB\0CD" gives "AB".
  FixedText<8> t("435");
  EXPECT_EQ(t.Raw(), "435     ");
  t = "1234567890";
  EXPECT_EQ(t.Raw(), "12345678");
  FixedText<7> o;
  for (int i = 0; i < 7; ++i) o[i] = '\0';
  EXPECT_EQ(o.Trimmed(), "");
  EXPECT_EQ(FixedText<16>(std::string("AB\0CD", 5)).Trimmed(), "AB");
}

}  // namespace
}  // namespace tq
