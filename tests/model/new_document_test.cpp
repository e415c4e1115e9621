// A new document: the cleared image, the values kept beside it, and the
// default data file of the model (own file, fallback, none).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/Bands.h"
#include "model/ByteIo.h"
#include "model/DataFile.h"
#include "model/ImageFile.h"
#include "model/ModShowFreFun.h"
#include "model/NewDocument.h"
#include "support/FakeUi.h"

namespace tq {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// A fixed date, so the dates written into a new document's info are known.
constexpr CalendarDate kToday{2024, 7, 5};

// The encoded image is padded with zeros or cut to size, so a file of the wrong length can be
// written.
void WriteImage(const fs::path& p, const RadioImage& img, std::size_t size = file::kImageSize) {
  const auto a = file::EncodeImage(img);
  Bytes b(a.begin(), a.end());
  b.resize(size, 0);
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// A default data file of a model: the given channels (numbers and entries in
// that order), each at a frequency derived from its number, and settings
// marked by a squelch level.
RadioImage DefaultImage(const std::string& model, int band, std::vector<int> channels, int squelch) {
  RadioImage img;
  img.FormatTag = "V200";
  img.ChannelCount = static_cast<Integer>(channels.size());
  for (std::size_t i = 0; i < channels.size(); ++i)
    img.Channels[i] = NewChannelRecord(channels[i], std::to_string(41000000 + 100000 * channels[i]));
  img.Model.ModelName = model;
  img.Model.BandCode = static_cast<Integer>(band);
  img.Settings.Features.SquelchLevel = static_cast<Integer>(squelch);
  img.Settings.Dtmf.OwnId = "777";
  img.Settings.Dtmf.OwnIdLength = 3;
  img.FmPresets[2].Blank = 0;
  img.FmPresets[2].Frequency = "08750000";
  img.TestPairs[4].RxFre = "45000000";
  // ResetInhibit is 1, so a test can see whether a new document took it from the file.
  img.ResetInhibit = 1;
  return img;
}

class NewDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // There is one folder per process and test, emptied first, so files from an earlier or
    // parallel run are not read. NewDocument looks for default files in its Init subfolder.
    program_ = fs::temp_directory_path() /
               ("tq_newdoc_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(program_);
    fs::create_directories(program_ / "Init");
  }
  void TearDown() override { fs::remove_all(program_); }

  fs::path Init(const std::string& name) const { return program_ / "Init" / name; }
  // initialise defaults to false; the tests below show that this keeps only channel 1 of a default
  // file, while true keeps every channel.
  void New(Document& doc, bool initialise = false) {
    NewDocument(doc, program_.string(), initialise, kToday, fake_.ui);
  }

  fs::path program_;
  fakes::FakeUi fake_;
};

TEST(ClearDocumentTest, StepsOneToNine) {
  Document doc;
  // Non-default values are set first, so each reset can be seen.
  doc.fileName = "/x/old.dat";
  doc.untitled = false;
  doc.working.ChannelCount = 40;
  doc.working.Settings.Dtmf.CodeTable[5].Length = 4;
  doc.working.ResetInhibit = 1;
  ClearDocument(doc, kToday);
  const RadioImage& w = doc.working;

  EXPECT_EQ(doc.fileName, "new.dat");
  EXPECT_TRUE(doc.untitled);

  ASSERT_EQ(w.ChannelCount, 1);
  const ChannelRecord& c = w.Channels[0];
  EXPECT_EQ(c.ChNo, 1);
  EXPECT_EQ(c.RxFre.Raw(), "44000000");
  EXPECT_EQ(c.OffSet.Raw(), std::string(7, '\0'));
  EXPECT_EQ(c.OffSetDir, 0);
  EXPECT_EQ(c.TxPower, 2);
  // Apart from ChNo, RxFre, the NUL offset and TxPower 2, every channel field must be zero. The
  // copy with TxPower zeroed is compared with a record that sets only those three.
  ChannelRecord zeros = c;
  zeros.TxPower = 0;
  ChannelRecord expectZero;
  expectZero.ChNo = 1;
  expectZero.RxFre = c.RxFre;
  expectZero.OffSet = c.OffSet;
  EXPECT_EQ(zeros, expectZero);

  const SettingsRecord& s = w.Settings;
  OptionalFeaturesRecord features;
  features.VoicePrompt = 1;
  features.TailElimMode = 3;
  EXPECT_EQ(s.Features, features);
  EXPECT_EQ(w.ResetInhibit, 0);
  EXPECT_EQ(s.Dtmf.DtmfSpeed + s.Dtmf.FirstDigitTime + s.Dtmf.FirstDigitDelay + s.Dtmf.StarHashTime +
                s.Dtmf.DKeySetting + s.Dtmf.SideTone + s.Dtmf.CallResponse + s.Dtmf.GroupCode +
                s.Dtmf.AutoResetTime,
            0);
  // OwnId is "000", padded with spaces to ten characters, with length 3.
  EXPECT_EQ(s.Dtmf.OwnId.Raw(), "000       ");
  EXPECT_EQ(s.Dtmf.OwnIdLength, 3);
  for (const DtmfCode* code : {&s.Dtmf.Bot, &s.Dtmf.Eot, &s.Dtmf.Stun}) EXPECT_EQ(*code, DtmfCode{});
  for (const auto& code : s.Dtmf.CodeTable) EXPECT_EQ(code, DtmfCode{});
  // Each message line is one NUL followed by 15 spaces.
  for (const auto& line : s.MessageLines) EXPECT_EQ(line.Raw(), std::string(1, '\0') + std::string(15, ' '));
  EXPECT_EQ(s.Keys.LongPressTime, 10);
  EXPECT_EQ(s.Keys.AlarmLongPressTime, 10);
  EXPECT_EQ(s.Keys.Pf1LongFunction + s.Keys.Pf1ShortFunction + s.Keys.Pf2LongFunction + s.Keys.Pf2ShortFunction, 0);
  EXPECT_EQ(s.Alert, AlertRecord{});
  EXPECT_EQ(s.Scan, ScanRecord{});

  for (const auto& p : w.FmPresets) {
    EXPECT_EQ(p.Blank, 1);
    EXPECT_EQ(p.Frequency.Raw(), "        ");
  }
  // Only test pair 0 holds a frequency; the others begin with a NUL.
  EXPECT_EQ(w.TestPairs[0].RxFre.Raw(), "43510000");
  EXPECT_EQ(w.TestPairs[0].TxFre.Raw(), "43510000");
  for (int i = 1; i < kTestPairCount; ++i) {
    EXPECT_EQ(w.TestPairs[i].RxFre.Raw(), std::string(1, '\0') + "       ");
    EXPECT_EQ(w.TestPairs[i].TxFre.Raw(), std::string(1, '\0') + "       ");
  }
  // The five extra pairs are kept in the document beside the image, not in it.
  const char* extra[5][2] = {{"40000000", "40010000"}, {"42050000", "42060000"}, {"44000000", "44010000"},
                             {"47050000", "46060000"}, {"48000000", "47990000"}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(doc.extraPairs[i].RxFre.Raw(), extra[i][0]);
    EXPECT_EQ(doc.extraPairs[i].TxFre.Raw(), extra[i][1]);
  }

  EXPECT_EQ(w.Model.ModelName.Raw(), "MV734G ");
  EXPECT_EQ(w.Model.BandCode, 0);

  const RadioInfoRecord& info = doc.info;
  EXPECT_EQ(info.InfoBandCode, 0);
  // Every date is kToday. ManufactureCode starts with the month: "07" here, and "12" for
  // 2023-12-31 in the next test.
  EXPECT_EQ(info.ProducedDate.Trimmed(), "2024-07-05");
  EXPECT_EQ(info.MaintainedDate.Trimmed(), "2024-07-05");
  EXPECT_EQ(info.StockDate.Trimmed(), "2024-07-05");
  EXPECT_EQ(info.SellDate.Trimmed(), "2024-07-05");
  EXPECT_EQ(info.VersionText, "V2.00");
  EXPECT_EQ(info.ModelText, "MV734G ");
  EXPECT_EQ(info.AreaCode, "0595");
  EXPECT_EQ(info.ManufactureCode.Raw(), "07-1-E-1");
  EXPECT_EQ(info.UserCode.Raw(), "001A");
  const std::string nul16 = std::string(1, '\0') + std::string(15, ' ');
  for (const auto* t : {&info.InfoSpare, &info.SerialNumber, &info.DealerCode, &info.Seller}) EXPECT_EQ(t->Raw(), nul16);
  EXPECT_EQ(info.MaintainedDescription.Raw(), std::string(1, '\0') + std::string(95, ' '));

  EXPECT_EQ(doc.workingSide.Tag.Raw(), "V200");
  EXPECT_EQ(doc.workingSide.Flag, 1);
  // reference equals working, so a cleared document counts as unchanged.
  EXPECT_EQ(doc.reference, doc.working);
  EXPECT_EQ(doc.referenceSide, doc.workingSide);
  EXPECT_FALSE(Changed(doc));
}

TEST(ClearDocumentTest, ChannelOneSitsInTheMiddleOfTheBand) {
  // Channel 1 sits at the middle of the band, written as MHz × 100000 in eight digits. For
  // example, (136+145)/2 = 140.5 gives "14050000", and 77 MHz is zero-padded to "07700000".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"400 - 480 MHz", "44000000"}, {"136 - 174 MHz", "15500000"},
      {"136 - 145 MHz", "14050000"}, {"66 - 88 MHz", "07700000"}, {"440 - 512 MHz", "47600000"}};
  for (const auto& [band, rx] : cases) {
    Document doc;
    doc.SetBandText(band);
    ClearDocument(doc, CalendarDate{2023, 12, 31});
    EXPECT_EQ(doc.working.Channels[0].RxFre.Raw(), rx) << band;
    EXPECT_EQ(doc.working.Model.BandCode, BandCode(band));
    EXPECT_EQ(doc.info.ManufactureCode.Raw(), "12-1-E-1");
  }
}

TEST(DefaultDataFileTest, OnlyPlainModelNamesBecomePartOfAPath) {
  // The path is <program>/Init/<model>_<band>.dat. A trailing slash on the program folder is not
  // doubled, and the band number may be negative.
  EXPECT_EQ(DefaultDataFile("/p/V200", "MV734G", 8), "/p/V200/Init/MV734G_8.dat");
  EXPECT_EQ(DefaultDataFile("/p/V200/", "MV734", 0), "/p/V200/Init/MV734_0.dat");
  EXPECT_EQ(DefaultDataFile("/p", "A-1", -3), "/p/Init/A-1_-3.dat");
  // A model name that is empty or "..", or that contains a separator of either kind, a space, a
  // control character, a colon or a dot, gives "" instead of a path.
  for (const char* bad : {"", "..", "../MV734", "a/b", "a\\b", "MV 734", "MV734G\x01", "C:x", "x.dat"})
    EXPECT_EQ(DefaultDataFile("/p", bad, 0), "") << bad;
}

TEST_F(NewDocumentTest, OwnFileKeepsOnlyChannelOne) {
  // The file's entries are channels 5, 9 and 1. Only channel 1 is kept, and it becomes entry 0
  // with its 411 MHz frequency.
  WriteImage(Init("MV734G_0.dat"), DefaultImage("MV734G", 0, {5, 9, 1}, 4));
  Document doc;
  New(doc);
  EXPECT_TRUE(fake_.messages.shown.empty());
  ASSERT_EQ(doc.working.ChannelCount, 1);
  EXPECT_EQ(doc.working.Channels[0].ChNo, 1);
  EXPECT_EQ(doc.working.Channels[0].RxFre.Raw(), "41100000");
  // Settings, presets and ResetInhibit come from the own file. The reference matches, so the
  // document is unchanged and keeps the untitled "new.dat".
  EXPECT_EQ(doc.working.Settings.Features.SquelchLevel, 4);
  EXPECT_EQ(doc.working.FmPresets[2].Frequency.Raw(), "08750000");
  EXPECT_EQ(doc.working.ResetInhibit, 1);
  EXPECT_EQ(doc.reference, doc.working);
  EXPECT_FALSE(Changed(doc));
  EXPECT_EQ(doc.fileName, "new.dat");
  EXPECT_TRUE(doc.untitled);
}

TEST_F(NewDocumentTest, InitialiseKeepsAllChannels) {
  WriteImage(Init("MV734G_0.dat"), DefaultImage("MV734G", 0, {1, 5, 9}, 4));
  Document doc;
  New(doc, true);
  // initialise keeps every channel, in file order.
  ASSERT_EQ(doc.working.ChannelCount, 3);
  EXPECT_EQ(doc.working.Channels[1].ChNo, 5);
  EXPECT_EQ(doc.working.Channels[2].ChNo, 9);
  EXPECT_FALSE(Changed(doc));
}

TEST_F(NewDocumentTest, OwnFileWithoutChannelOneGivesNoChannels) {
  // The own file is still used without channel 1, which leaves no channels rather than the cleared
  // one.
  WriteImage(Init("MV734G_0.dat"), DefaultImage("MV734G", 0, {5, 9}, 4));
  Document doc;
  New(doc);
  EXPECT_EQ(doc.working.ChannelCount, 0);
}

TEST_F(NewDocumentTest, OwnFileSetsTheCurrentModelAndBand) {
  // A file named for one band but made for another: its Model wins.
  WriteImage(Init("MV734G_0.dat"), DefaultImage("MV734G", 8, {1}, 4));
  Document doc;
  New(doc);
  // Band code 8 in the file gives the band text "136 - 174 MHz" and its lower limit 136.
  EXPECT_EQ(doc.modelName, "MV734G");
  EXPECT_EQ(doc.bandText, "136 - 174 MHz");
  EXPECT_EQ(doc.band.lower, 136);

  // A band code without text keeps the limits.
  WriteImage(Init("MV734G_8.dat"), DefaultImage("MV734G", 15, {1}, 4));
  // The document is now at band 8, so this call reads MV734G_8.dat. Its band code 15 has no text,
  // and the limits stay at 136 and 174.
  New(doc);
  EXPECT_EQ(doc.bandText, "");
  EXPECT_EQ(doc.band.lower, 136);
  EXPECT_EQ(doc.band.upper, 174);
}

TEST_F(NewDocumentTest, FallbackTakesTheModelsOwnBandZeroFile) {
  // Each model's band-0 file has its own squelch level, so the file that was read can be told
  // apart.
  WriteImage(Init("MV734G_0.dat"), DefaultImage("MV734G", 0, {1, 2, 3}, 6));
  WriteImage(Init("MV734_0.dat"), DefaultImage("MV734", 0, {1, 2, 3}, 8));
  for (const auto& [model, squelch] : std::vector<std::pair<std::string, int>>{{"MV734G", 6}, {"MV734", 8}}) {
    Document doc;
    doc.modelName = model;
    doc.SetBandText("136 - 174 MHz");
    // No file exists for this band, so the same model's band-0 file supplies the settings, FM
    // presets and test pairs.
    New(doc);
    EXPECT_TRUE(fake_.messages.shown.empty());
    EXPECT_EQ(doc.working.Settings.Features.SquelchLevel, squelch) << model;
    EXPECT_EQ(doc.working.Settings.Dtmf.OwnId.Trimmed(), "777");
    EXPECT_EQ(doc.working.FmPresets[2].Frequency.Raw(), "08750000");
    EXPECT_EQ(doc.working.TestPairs[4].RxFre.Raw(), "45000000");
    EXPECT_EQ(doc.working.ResetInhibit, 0);  // not part of the settings record
    // The single channel of the new document and the current model stay.
    ASSERT_EQ(doc.working.ChannelCount, 1);
    // 155 MHz is the middle of 136 - 174 MHz, as ClearDocument sets it.
    EXPECT_EQ(doc.working.Channels[0].RxFre.Raw(), "15500000");
    EXPECT_EQ(doc.modelName, model);
    EXPECT_EQ(doc.bandText, "136 - 174 MHz");
    EXPECT_EQ(doc.working.Model.ModelName.Trimmed(), model);
    EXPECT_EQ(doc.working.Model.BandCode, 8);
    // The reference holds the file's channels: the document counts as changed.
    EXPECT_EQ(doc.reference.ChannelCount, 3);
    EXPECT_EQ(doc.referenceSide, doc.workingSide);
    EXPECT_TRUE(Changed(doc));
  }
}

TEST_F(NewDocumentTest, FallbackNeverUsesTheOtherModelsFile) {
  // Only the MV734 file exists. A document without that model name keeps the cleared squelch 0 and
  // shows no message.
  WriteImage(Init("MV734_0.dat"), DefaultImage("MV734", 0, {1}, 8));
  Document doc;
  doc.SetBandText("136 - 174 MHz");
  New(doc);
  EXPECT_EQ(doc.working.Settings.Features.SquelchLevel, 0);
  EXPECT_EQ(doc.reference, doc.working);
  EXPECT_FALSE(Changed(doc));
  EXPECT_TRUE(fake_.messages.shown.empty());
}

TEST_F(NewDocumentTest, NoFileLeavesTheClearedImageWithoutAMessage) {
  // With no default file, the result equals ClearDocument on the same model.
  Document doc;
  doc.modelName = "OTHER";
  New(doc);
  Document cleared;
  cleared.modelName = "OTHER";
  ClearDocument(cleared, kToday);
  EXPECT_EQ(doc.working, cleared.working);
  EXPECT_FALSE(Changed(doc));
  EXPECT_TRUE(fake_.messages.shown.empty());
}

TEST_F(NewDocumentTest, WrongLengthOrNonsenseShows9033AndKeepsTheClearedImage) {
  struct Case {
    const char* file;
    std::size_t size;
    int count;
  };
  // The cases are a length of 8000 instead of kImageSize, and channel counts of 30000 and -2.
  const std::vector<Case> cases = {
      {"MV734G_0.dat", 8000, 1},               // own file, wrong length
      {"MV734G_0.dat", file::kImageSize, 30000},  // own file, nonsense count
      {"MV734G_0.dat", file::kImageSize, -2},
  };
  for (const auto& c : cases) {
    RadioImage img = DefaultImage("MV734G", 0, {1}, 5);
    img.ChannelCount = static_cast<Integer>(c.count);
    WriteImage(Init(c.file), img, c.size);
    // Each broken file is tried both as the own file of a band-0 document and as the fallback for
    // a 136 - 174 MHz one. Each must show exactly one kKeyFileLength message and keep the cleared
    // image, unchanged.
    for (const bool fallback : {false, true}) {
      Document doc;
      if (fallback) doc.SetBandText("136 - 174 MHz");
      fake_.messages.Clear();
      New(doc);
      EXPECT_EQ(fake_.messages.Keys(), std::vector<int>{kKeyFileLength});
      EXPECT_EQ(doc.working.Settings.Features.SquelchLevel, 0);
      EXPECT_EQ(doc.working.ChannelCount, 1);
      EXPECT_FALSE(Changed(doc));
    }
  }
}

TEST_F(NewDocumentTest, DuplicateChannelOneIsRefusedNotGuessed) {
  // Two entries both numbered 1 get the same message, rather than one of them being picked.
  WriteImage(Init("MV734G_0.dat"), DefaultImage("MV734G", 0, {1, 1}, 5));
  Document doc;
  New(doc);
  EXPECT_EQ(fake_.messages.Keys(), std::vector<int>{kKeyFileLength});
  EXPECT_EQ(doc.working.Settings.Features.SquelchLevel, 0);
}

TEST_F(NewDocumentTest, AModelNameFromARadioCannotReachOtherFiles) {
  // A file that a crafted name would reach through "..".
  fs::create_directories(program_ / "Init" / "x");
  WriteImage(Init("MV734G_0.dat"), DefaultImage("MV734G", 0, {1}, 7));
  WriteImage(program_ / "secret_0.dat", DefaultImage("MV734G", 0, {1}, 9));
  // None of these names loads a file: squelch stays 0 rather than 7 or 9, and no message is shown.
  for (const char* name : {"x/../MV734G", "../secret", "..\\secret"}) {
    Document doc;
    doc.modelName = name;
    New(doc);
    EXPECT_EQ(doc.working.Settings.Features.SquelchLevel, 0) << name;
    EXPECT_TRUE(fake_.messages.shown.empty());
  }
}

TEST_F(NewDocumentTest, DefaultFileSideRecordAndTestData) {
  WriteImage(Init("MV734G_0.dat"), DefaultImage("MV734G", 0, {1}, 4));
  {
    // The side file (.NVD) and the test data (.ted) share the data file's base name. The side file
    // holds the tag and a zero flag.
    std::ofstream side(Init("MV734G_0.NVD"), std::ios::binary);
    side.write("V200\0", 5);
    std::ofstream ted(Init("MV734G_0.ted"), std::ios::binary);
    ted.write("0123456789abcdef", 16);
  }
  Document doc;
  doc.testMode = true;
  New(doc);
  // The side file's zero flag replaces the cleared 1 in both side records. In test mode, the 16
  // .ted bytes become referenceTest.
  EXPECT_EQ(doc.workingSide.Flag, 0);
  EXPECT_EQ(doc.referenceSide.Flag, 0);
  EXPECT_EQ(doc.referenceTest[0], '0');
  EXPECT_EQ(doc.referenceTest[15], 'f');
}

// The default data files built with the program: sensible, and within the checks.
TEST(ShippedDefaultData, BothModelsHaveSensibleBandZeroFiles) {
  for (const std::string model : {"MV734", "MV734G"}) {
    // The files come from TQ_PROGRAM_DIR, and the test is skipped when they have not been built.
    const fs::path path = fs::path(TQ_PROGRAM_DIR) / "Init" / (model + "_0.dat");
    if (!fs::exists(path)) GTEST_SKIP() << path << " is built by the tq_init_data target";
    fakes::FakeUi fake;
    for (const bool initialise : {false, true}) {
      Document doc;
      doc.modelName = model;
      NewDocument(doc, TQ_PROGRAM_DIR, initialise, kToday, fake.ui);
      EXPECT_TRUE(fake.messages.shown.empty());
      EXPECT_EQ(doc.modelName, model);
      EXPECT_EQ(doc.bandText, "400 - 480 MHz");
      EXPECT_EQ(doc.working.FormatTag.Raw(), "V200");
      // The side file beside each data file has the side record's size.
      EXPECT_EQ(fs::file_size(SideFileName(path.string())), file::kSideSize);
      ASSERT_EQ(doc.working.ChannelCount, initialise ? 16 : 1);
      EXPECT_EQ(doc.working.Channels[0].ChNo, 1);
      EXPECT_EQ(doc.working.Channels[0].RxFre.Raw(), "44000000");
      for (int i = 0; i < doc.working.ChannelCount; ++i) {
        ChannelRecord c = doc.working.Channels[i];
        // RxFre is MHz × 100000, so dividing gives MHz for the band check.
        const double mhz = NumericValue(c.RxFre.Trimmed()) / 100000;
        EXPECT_GE(mhz, 400);
        EXPECT_LE(mhz, 480);
        const ChannelRecord before = c;
        // Stepping a channel that is already on its raster must change nothing.
        StepChannelFre(c, doc.Fre());
        EXPECT_EQ(c, before) << "channel " << before.ChNo << " is snapped";
        EXPECT_GE(c.RxTone, 0);
        EXPECT_LE(c.RxTone, 282);
      }
      const SettingsRecord& s = doc.working.Settings;
      EXPECT_GE(s.Features.SquelchLevel, 3);
      EXPECT_LE(s.Features.SquelchLevel, 5);
      EXPECT_EQ(s.Features.TotTime % 15, 0);
      EXPECT_GE(s.Features.ChannelGroup, 1);
      EXPECT_GE(s.Features.VoiceVolume, 1);
      EXPECT_GE(s.Dtmf.DtmfSpeed, 1);
      EXPECT_GE(s.Dtmf.FirstDigitDelay, 2);
      // The first OwnIdLength characters of OwnId are "101".
      EXPECT_EQ(s.Dtmf.OwnId.Raw().substr(0, s.Dtmf.OwnIdLength), "101");
      EXPECT_GE(s.Keys.LongPressTime, 10);
      EXPECT_LE(s.Keys.LongPressTime, 25);
      EXPECT_GE(s.Keys.AlarmLongPressTime, 10);
      EXPECT_LE(s.Keys.AlarmLongPressTime, 25);
      EXPECT_EQ(s.Dtmf.Stun.Length, 0);
      EXPECT_EQ(s.Dtmf.CodeTable[0].Length, 0);
    }
  }
}

}  // namespace
}  // namespace tq
