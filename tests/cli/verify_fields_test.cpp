// The field names that show --json and verify print, and verify's
// comparison: which differences count, and how each is named.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "cli/ImageFields.h"
#include "cli/VerifyCompare.h"
#include "link/ModCommFun.h"
#include "model/Document.h"
#include "support/FakeUi.h"

namespace tq::cli {
namespace {

// Builds a channel with only its number, receive frequency, an all-zero seven-digit offset and
// power 2 set; every other field keeps its default, so a test that changes one field sees only
// that field differ.
ChannelRecord Channel(int number, const char* rx) {
  ChannelRecord c;
  c.ChNo = static_cast<Integer>(number);
  c.RxFre = rx;
  c.OffSet = "0000000";
  c.TxPower = 2;
  return c;
}

// The base image of the verify tests: channels 1, 5 and 17 in slots 0 to 2, so slot index and
// channel number differ and a name such as "CH 5" (slot 1) shows that differences are named by
// number. ChannelCount 3 marks how many slots are in use.
RadioImage ThreeChannels() {
  RadioImage image;
  image.FormatTag = "V200";
  image.ChannelCount = 3;
  image.Channels[0] = Channel(1, "43510000");
  image.Channels[1] = Channel(5, "44012500");
  image.Channels[2] = Channel(17, "46000000");
  image.Model.ModelName = "MV734G";
  image.Settings.Dtmf.OwnId = "123";
  image.Settings.Dtmf.OwnIdLength = 3;
  return image;
}

// Reduces differences to their field names in the order reported, so one vector equality checks
// both which fields were named and their order.
std::vector<std::string> Fields(const std::vector<Difference>& diffs) {
  std::vector<std::string> names;
  for (const auto& d : diffs) names.push_back(d.field);
  return names;
}

// Linear search by full dotted path; returns a pointer into the vector, valid only while it lives
// unchanged, or nullptr when no field has that path.
const FlatField* Find(const std::vector<FlatField>& fields, const std::string& path) {
  const auto it = std::find_if(fields.begin(), fields.end(), [&](const FlatField& f) { return f.path == path; });
  return it == fields.end() ? nullptr : &*it;
}

// Sets one field in each part of the image so that each naming scheme is checked: nested records
// joined by dots, arrays by [index], and the alert and scan tables by key name rather than by
// number.
TEST(ImageFields, NamesFollowTheRecords) {
  RadioImage image = ThreeChannels();
  image.Settings.Features.SquelchLevel = 7;
  image.Settings.Features.ChannelGroup = 4;
  image.Settings.Dtmf.CodeTable[16].Length = 2;
  image.Settings.Dtmf.CodeTable[16].Code = "12345";  // only the first two count
  image.Settings.MessageLines[3] = "LAST LINE";
  image.Settings.Alert[AlarmCycle] = 9;
  image.Settings.Scan[Priority2Channel] = 11;
  image.TestPairs[10].TxFre = "45000000";
  image.ResetInhibit = 1;

  const auto fields = FlattenImageWithoutChannels(image);
  // number is read only when text is nullptr; for text fields it is ignored.
  struct Expect {
    const char* path;
    int number;
    const char* text;  // nullptr: a number
  };
  // The preset entry is a field left at its default, showing that untouched fields are listed too,
  // here as empty text.
  const Expect expected[] = {
      {"FormatTag", 0, "V200"},
      {"ChannelCount", 3, nullptr},
      {"Settings.Features.SquelchLevel", 7, nullptr},
      {"Settings.Features.ChannelGroup", 4, nullptr},
      {"Settings.Dtmf.OwnId", 0, "123"},
      {"Settings.Dtmf.CodeTable[16].Length", 2, nullptr},
      {"Settings.Dtmf.CodeTable[16].Code", 0, "12"},
      {"Settings.MessageLines[3]", 0, "LAST LINE"},
      {"Settings.Alert.AlarmCycle", 9, nullptr},
      {"Settings.Scan.Priority2Channel", 11, nullptr},
      {"TestPairs[10].TxFre", 0, "45000000"},
      {"Model.ModelName", 0, "MV734G"},
      {"ResetInhibit", 1, nullptr},
      {"FmPresets[19].Frequency", 0, ""},
  };
  // ASSERT on a missing path stops this test before the null pointer is used; isText is checked
  // before the value so a number reported as text fails as such.
  for (const Expect& e : expected) {
    const FlatField* f = Find(fields, e.path);
    ASSERT_NE(f, nullptr) << e.path;
    EXPECT_EQ(f->isText, e.text != nullptr) << e.path;
    if (e.text)
      EXPECT_EQ(f->text, e.text) << e.path;
    else
      EXPECT_EQ(f->number, e.number) << e.path;
  }
  // Every field once: 3 top level, 20x2 presets, 11x2 pairs, 2 model,
  // 18 features, 9+2 DTMF numbers and id, 20 codes x2, 4 lines, 6 keys, 10 alert, 12 scan.
  EXPECT_EQ(fields.size(), 3u + 40u + 22u + 2u + 18u + 11u + 40u + 4u + 6u + 10u + 12u);

  // A channel flattens to 25 fields, ChNo first, RxFre third, ScanSkip last; the paths carry no
  // channel prefix, and CompareImages adds "CH n" in front.
  const auto channel = FlattenChannel(image.Channels[1]);
  ASSERT_EQ(channel.size(), 25u);
  EXPECT_EQ(channel.front().path, "ChNo");
  EXPECT_EQ(channel[2].path, "RxFre");
  EXPECT_EQ(channel[2].text, "44012500");
  EXPECT_EQ(channel.back().path, "ScanSkip");

  // The side record flattens under its own "SideRecord." prefix: tag, then flag.
  const auto side = FlattenSide(SideRecord{FixedText<4>("V200"), 1});
  ASSERT_EQ(side.size(), 2u);
  EXPECT_EQ(side[0].path, "SideRecord.Tag");
  EXPECT_EQ(side[1].path, "SideRecord.Flag");
}

// One mutation applied to copies of the file image and side record, together with the names verify
// must report; an empty list means the change must not count.
struct Change {
  const char* what;
  void (*apply)(RadioImage&, SideRecord&);
  std::vector<std::string> named;  // the differences verify must name, in order
};

// The offset case assigns OffSet before OffSetDir yet expects OffSetDir named first, so the
// reported order does not follow the order of assignment. A channel present on one side only is
// named once as "CH n", not field by field.
TEST(VerifyCompare, NamesEachDifferingField) {
  const std::vector<Change> changes = {
      {"power", [](RadioImage& i, SideRecord&) { i.Channels[1].TxPower = 0; }, {"CH 5 TxPower"}},
      {"receive frequency", [](RadioImage& i, SideRecord&) { i.Channels[2].RxFre = "46012500"; }, {"CH 17 RxFre"}},
      {"tone and skip", [](RadioImage& i, SideRecord&) { i.Channels[0].RxTone = 5; i.Channels[0].ScanSkip = 1; },
       {"CH 1 RxTone", "CH 1 ScanSkip"}},
      {"offset", [](RadioImage& i, SideRecord&) { i.Channels[0].OffSet = "0500000"; i.Channels[0].OffSetDir = 2; },
       {"CH 1 OffSetDir", "CH 1 OffSet"}},
      {"channel missing", [](RadioImage& i, SideRecord&) { i.ChannelCount = 2; }, {"CH 17"}},
      {"channel added", [](RadioImage& i, SideRecord&) { i.Channels[3] = Channel(128, "47000000"); i.ChannelCount = 4; },
       {"CH 128"}},
      {"squelch", [](RadioImage& i, SideRecord&) { i.Settings.Features.SquelchLevel = 5; },
       {"Settings.Features.SquelchLevel"}},
      {"group code", [](RadioImage& i, SideRecord&) { i.Settings.Dtmf.CodeTable[3] = DtmfCode{3, FixedText<16>("123")}; },
       {"Settings.Dtmf.CodeTable[3].Length", "Settings.Dtmf.CodeTable[3].Code"}},
      {"message", [](RadioImage& i, SideRecord&) { i.Settings.MessageLines[1] = "HELLO"; }, {"Settings.MessageLines[1]"}},
      {"scan", [](RadioImage& i, SideRecord&) { i.Settings.Scan[ScanEntryTone] = 1; }, {"Settings.Scan.ScanEntryTone"}},
      {"band", [](RadioImage& i, SideRecord&) { i.Model.BandCode = 8; }, {"Model.BandCode"}},
      {"reset inhibit", [](RadioImage& i, SideRecord&) { i.ResetInhibit = 1; }, {"ResetInhibit"}},
      {"side flag", [](RadioImage&, SideRecord& s) { s.Flag = 0; }, {"SideRecord.Flag"}},
      // What a radio does not hold, or what the packing sets, is not a difference.
      {"fm preset", [](RadioImage& i, SideRecord&) { i.FmPresets[0].Blank = 0; i.FmPresets[0].Frequency = "08800000"; }, {}},
      {"reserved", [](RadioImage& i, SideRecord&) { i.Channels[0].Reserved = 1; }, {}},
      {"format tag and side tag", [](RadioImage& i, SideRecord& s) { i.FormatTag = "V100"; s.Tag = "XXXX"; }, {}},
      {"channel order", [](RadioImage& i, SideRecord&) { std::swap(i.Channels[0], i.Channels[2]); }, {}},
      {"code past its length", [](RadioImage& i, SideRecord&) { i.Settings.Dtmf.Bot.Code = "   9"; }, {}},
  };
  // The band limits 400 to 480 hold every frequency used here; the same context serves all cases.
  fakes::FakeTexts texts;
  const FreContext fre{BandLimits{400, 480}, nullptr};
  const RadioImage file = ThreeChannels();
  const SideRecord fileSide{FixedText<4>("V200"), 1};
  for (const Change& c : changes) {
    // Fresh copies for each case, so the changes of one case never carry into the next.
    RadioImage radio = file;
    SideRecord radioSide = fileSide;
    c.apply(radio, radioSide);
    // The radio side goes first and the file side third; this order decides which value is shown
    // as "radio" and which as "file".
    EXPECT_EQ(Fields(CompareImages(radio, radioSide, file, fileSide, texts, fre)), c.named) << c.what;
  }
}

// Channel fields show the fake display text followed by the raw number in parentheses (power 0 and
// 2); frequencies are shown in MHz with five decimals (raw "46012500" gives 460.12500); settings
// show the bare number.
TEST(VerifyCompare, ShowsBothValuesAsTheTableShowsThem) {
  fakes::FakeTexts texts;
  const FreContext fre{BandLimits{400, 480}, nullptr};
  const RadioImage file = ThreeChannels();
  RadioImage radio = file;
  radio.Channels[1].TxPower = 0;
  radio.Channels[2].RxFre = "46012500";
  radio.Settings.Features.SquelchLevel = 5;
  const SideRecord side{FixedText<4>("V200"), 1};
  const auto diffs = CompareImages(radio, side, file, side, texts, fre);
  // Three changed fields give exactly three differences: the two channel fields first, then the
  // setting.
  ASSERT_EQ(diffs.size(), 3u);
  EXPECT_EQ(FormatDifference(diffs[0]), "CH 5 TxPower: radio T14014 (0), file T14016 (2)");
  EXPECT_EQ(FormatDifference(diffs[1]), "CH 17 RxFre: radio 460.12500, file 460.00000");
  // The file's squelch shows 0 because ThreeChannels never sets it.
  EXPECT_EQ(FormatDifference(diffs[2]), "Settings.Features.SquelchLevel: radio 5, file 0");

  // Reassigning from file drops the earlier changes; with ChannelCount 2 the slot of channel 17 is
  // out of use, and .at(0) throws instead of reading past an empty result.
  radio = file;
  radio.ChannelCount = 2;
  EXPECT_EQ(FormatDifference(CompareImages(radio, side, file, side, texts, fre).at(0)),
            "CH 17: radio absent, file present");
}

// DifferingBlocks returns the first offset of each 16-byte block that differs: byte 17 lies in the
// block 16 to 31 and byte 63 in the block 48 to 63, giving {16, 48}.
TEST(VerifyCompare, DifferingBlocksAreCountedBySixteenBytes) {
  std::array<std::uint8_t, 64> a{};
  auto b = a;
  EXPECT_TRUE(DifferingBlocks(a, b).empty());
  b[17] = 1;
  b[63] = 1;
  EXPECT_EQ(DifferingBlocks(a, b), (std::vector<int>{16, 48}));
  // A shorter buffer differs in the blocks it lacks.
  EXPECT_EQ(DifferingBlocks(std::span<const std::uint8_t>(a).first(40), a), (std::vector<int>{32, 48}));
}

// The whole road of verify without a radio: a radio whose memory was written
// from the file, read back, compares equal field by field even where its
// bytes differ from the packing (0xFF after a message, an erased empty slot);
// one changed field in the file is named.
TEST(VerifyCompare, ARadioWrittenFromTheFileMatchesIt) {
  // ClearMain runs before PackImage, so the packed buffer is built from a cleared buffer rather
  // than from leftover bytes.
  Document fileDoc;
  fileDoc.working = ThreeChannels();
  fileDoc.working.Settings.MessageLines[0] = "HI";
  fileDoc.workingSide = SideRecord{FixedText<4>("V200"), 1};
  RememberedOptionBits bits{};
  ModCommFun packer(fileDoc, bits);
  packer.ClearMain();
  ASSERT_TRUE(packer.PackImage());

  // The file as seen after its own packed bytes are unpacked again, so both sides of the
  // comparison have passed through the same packing and unpacking.
  Document fileView = fileDoc;
  ModCommFun viewFun(fileView, bits);
  viewFun.Main() = packer.Main();
  viewFun.UnpackImage();

  // The radio: the same bytes, with bytes that no field uses changed.
  Document radioDoc;
  // radioDoc starts empty; UnpackImage fills its working image and side record from the bytes
  // alone.
  ModCommFun radioFun(radioDoc, bits);
  radioFun.Main() = packer.Main();
  radioFun.Main()[0x0A80 + 2] = 0xFF;      // after "HI": 0xFF instead of 0x00
  radioFun.Main()[3 * 16 + 5] = 0x12;      // inside the empty slot of channel 4
  radioFun.Main()[0x0820] = 0x00;          // a fill byte
  radioFun.UnpackImage();

  fakes::FakeTexts texts;
  const FreContext fre{BandLimits{400, 480}, nullptr};
  // The three changed bytes lie in three different 16-byte blocks, so the byte comparison reports
  // 3 while the field comparison below reports none.
  EXPECT_EQ(DifferingBlocks(radioFun.Main(), packer.Main()).size(), 3u);
  EXPECT_TRUE(CompareImages(radioDoc.working, radioDoc.workingSide, fileView.working, fileView.workingSide, texts, fre)
                  .empty());

  // XOR with 0x03 always flips both bits the comment names, so the stored power changes whatever
  // its value was.
  radioFun.Main()[4 * 16 + 12] ^= 0x03;    // channel 5, byte 12 bits 1-0: TxPower
  // Unpacking again is needed because CompareImages reads the documents, not the buffer.
  radioFun.UnpackImage();
  EXPECT_EQ(Fields(CompareImages(radioDoc.working, radioDoc.workingSide, fileView.working, fileView.workingSide,
                                 texts, fre)),
            std::vector<std::string>{"CH 5 TxPower"});
}

}  // namespace
}  // namespace tq::cli
