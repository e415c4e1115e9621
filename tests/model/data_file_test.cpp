// The data file and its side files: names, open, save, the checks a file
// must pass, atomic replacement, and the document-changed comparison.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "model/ByteIo.h"
#include "model/DataFile.h"
#include "model/ImageFile.h"
#include "model/NewDocument.h"
#include "support/FakeUi.h"

namespace tq {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Opens in binary mode so no byte is translated. A path that cannot be opened gives an empty
// vector, because the iterator range over a failed stream is empty.
Bytes ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Truncates first, so a buffer shorter than the old contents replaces them entirely. The tests use
// it to plant damaged, shortened or crafted files.
void WriteAll(const fs::path& p, const Bytes& b) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// Copies the encoder's result into a Bytes vector so it compares directly with what ReadAll
// returns.
Bytes Encode(const RadioImage& img) {
  const auto a = file::EncodeImage(img);
  return Bytes(a.begin(), a.end());
}

// A document whose every compared field holds a recognisable value.
Document FullDocument() {
  // A fixed date gives the same base document on every call, so two FullDocument results compare
  // equal.
  Document doc;
  ClearDocument(doc, CalendarDate{2024, 7, 5});
  RadioImage& w = doc.working;
  w.FormatTag = "V200";
  // Every slot of the table is filled, so comparisons and checks cover the whole channel table and
  // not just a prefix.
  w.ChannelCount = kMaxChannels;
  for (int i = 0; i < kMaxChannels; ++i) {
    // Channel numbers run from kMaxChannels in slot 0 down to 1 in the last slot, all distinct.
    // Frequencies step by 1250 from 40000000, e.g. slot 2 gets "40002500".
    ChannelRecord c = NewChannelRecord(kMaxChannels - i, std::to_string(40000000 + 1250 * i));
    c.OffSetDir = static_cast<Byte>(i % 3);
    c.OffSet = "0500000";
    // The modulo steps make neighbouring slots differ: slot 2 gets RxTone 2 and TxTone 14.
    c.RxTone = static_cast<Integer>(i % 283);
    c.TxTone = static_cast<Integer>((i * 7) % 283);
    c.BusyLock = static_cast<Integer>(i % 3);
    c.ScanSkip = static_cast<Integer>(i % 2);
    w.Channels[i] = c;
  }
  for (int i = 0; i < kFmPresetCount; ++i) {
    w.FmPresets[i].Blank = static_cast<Integer>(i % 2);
    w.FmPresets[i].Frequency = std::to_string(8750000 + 10000 * i);
  }
  w.Settings.Features.SquelchLevel = 4;
  w.Settings.Features.TotTime = 60;
  w.Settings.Dtmf.OwnId = "12345";
  w.Settings.Dtmf.OwnIdLength = 5;
  w.Settings.Dtmf.CodeTable[3].Code = "A1*#";
  w.Settings.Dtmf.CodeTable[3].Length = 4;
  // The NUL at the end of this line is what the "trailing blanks vs NUL" and "text after NUL"
  // cases in FieldsLeftOutOfTheComparison rely on.
  w.Settings.MessageLines[1] = std::string("HELLO") + '\0';
  w.Settings.Alert[AlarmTime] = 9;
  w.Settings.Scan[ScanMode] = 1;
  w.ResetInhibit = 1;
  doc.workingSide.Flag = 0;
  // Reference and working copies are equal, so Changed reports nothing until a test edits one
  // side.
  doc.reference = doc.working;
  doc.referenceSide = doc.workingSide;
  return doc;
}

// What an open or a load may change.
struct Snapshot {
  // The working and reference copies of each record are both kept, so a test can tell a failed
  // open that touched only one of them.
  RadioImage working, reference;
  SideRecord workingSide, referenceSide;
  TestDataRecord workingTest, referenceTest;
  std::string fileName;
  bool untitled;
  std::string modelName, bandText;
  double lower, upper;
  // The defaulted comparison covers every member, including the band limits as doubles. A refused
  // open must therefore leave them bit-for-bit equal.
  bool operator==(const Snapshot&) const = default;
};
// Copies exactly the fields an open or a load can change, to compare before and after.
Snapshot Snap(const Document& d) {
  return {d.working,     d.reference,     d.workingSide, d.referenceSide, d.workingTest, d.referenceTest,
          d.fileName,    d.untitled,      d.modelName,   d.bandText,      d.band.lower,  d.band.upper};
}

// Records every firmware string handed over. This lets a test check whether, and with which
// version, an open asked for the hand-over.
class HandOverRecorder : public VersionHandOver {
 public:
  std::vector<std::string> calls;
  void HandOver(const std::string& firmware) override { calls.push_back(firmware); }
};

class DataFileTest : public ::testing::Test {
 protected:
  // The folder name carries the process id and the test name, so tests and concurrent runs never
  // share a folder. remove_all clears anything an earlier run with the same name left behind.
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("tq_files_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  // Clearing the hook first keeps a test's replace hook from reaching later tests, even when an
  // assertion ended the test early.
  void TearDown() override {
    SetReplaceFileHookForTesting(nullptr);
    fs::remove_all(dir_);
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  // Sorted, so the folder contents can be compared with a literal list regardless of directory
  // order.
  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Every open in this fixture uses the same version table and the recording hand-over.
  FileStatus Open(Document& doc, const std::string& path) {
    return OpenDataFile(doc, path, fake_.ui, versions_, &handOver_);
  }

  fs::path dir_;
  fakes::FakeUi fake_;
  // Several file tags map to "V200"; "V210" maps only to itself.
  // OpenStampsTheFormatTagAndReadsTheSideFile shows a "V100" file being opened and stamped "V200".
  VersionTable versions_{{{"V200", "V100"}, {"V200", "V101"}, {"V200", "V200"}, {"V210", "V210"}}};
  HandOverRecorder handOver_;
};

TEST(DataFileNames, SideAndTestDataFiles) {
  // The extension is replaced by ".NVD" whatever its case, and backslash paths keep their folder
  // part.
  EXPECT_EQ(SideFileName("a.dat"), "a.NVD");
  EXPECT_EQ(SideFileName("c:\\a\\b.dat"), "c:\\a\\b.NVD");
  EXPECT_EQ(SideFileName("/x/radio.DAT"), "/x/radio.NVD");
  EXPECT_EQ(TestDataFileName("C:\\a\\radio.dat"), "C:\\a\\radio.ted");
  EXPECT_EQ(TestDataFileName("r.dat"), "r.ted");
  // The test data name drops the last four characters and appends ".ted". "abc" is too short and
  // gives an empty name; "abcd" loses all four characters and gives just ".ted".
  EXPECT_EQ(TestDataFileName("abc"), "");
  EXPECT_EQ(TestDataFileName("abcd"), ".ted");
}

TEST(DataFileNames, VersionTags) {
  EXPECT_TRUE(IsVersionTag("V200"));
  EXPECT_TRUE(IsVersionTag("V999"));
  // A tag must be four characters: an upper-case 'V' then three digits. A lower-case 'v', a blank,
  // a dot, a dash, three characters or an empty string are all refused.
  for (const char* bad : {"X200", "v200", "V20 ", "V2.0", "V-20", "V20", ""}) EXPECT_FALSE(IsVersionTag(bad)) << bad;
}

TEST_F(DataFileTest, SaveWritesTheImageAndSideFileAndOpenRestoresEverything) {
  Document doc = FullDocument();
  doc.fileName = Path("b.dat");
  // A successful save shows no message and moves the reference to the working copy, so Changed is
  // false afterwards.
  ASSERT_TRUE(SaveDataFile(doc, fake_.ui));
  EXPECT_TRUE(fake_.messages.shown.empty());
  EXPECT_FALSE(doc.untitled);
  EXPECT_FALSE(Changed(doc));

  const Bytes bytes = ReadAll(Path("b.dat"));
  // The data file holds exactly one encoded image, with no padding or header.
  ASSERT_EQ(bytes.size(), file::kImageSize);
  EXPECT_EQ(bytes, Encode(doc.working));
  // The side file is the four-character format tag followed by the flag byte, here 0.
  EXPECT_EQ(ReadAll(Path("b.NVD")), (Bytes{'V', '2', '0', '0', 0}));
  EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"b.NVD", "b.dat"}));

  // This document starts with its own model and band. The open must replace them with the values
  // stored in the file rather than keep them.
  Document other;
  other.SetBandText("136 - 174 MHz");
  other.modelName = "MV734";
  ASSERT_EQ(Open(other, Path("b.dat")), FileStatus::Ok);
  EXPECT_TRUE(fake_.messages.shown.empty());
  EXPECT_EQ(other.working, doc.working);  // FM presets and all
  EXPECT_EQ(other.reference, doc.working);
  EXPECT_EQ(other.workingSide.Flag, 0);
  EXPECT_EQ(other.fileName, Path("b.dat"));
  EXPECT_FALSE(other.untitled);
  // The model and band come from the image written above, not from the document the file was
  // opened into.
  EXPECT_EQ(other.modelName, "MV734G");
  EXPECT_EQ(other.bandText, "400 - 480 MHz");
  EXPECT_EQ(other.band.lower, 400);
  EXPECT_EQ(other.band.upper, 480);
  EXPECT_FALSE(Changed(other));
}

// Saving writes the document's current model name and band into the image.
TEST_F(DataFileTest, SaveRefreshesTheModelFromTheCurrentModelAndBand) {
  Document doc = FullDocument();
  doc.modelName = "MV734";
  doc.SetBandText("136 - 174 MHz");
  doc.fileName = Path("m.dat");
  ASSERT_TRUE(SaveDataFile(doc, fake_.ui));
  const RadioImage saved = file::DecodeImage(ReadAll(Path("m.dat")));
  // The model name is stored padded with blanks to seven characters. The band text "136 - 174 MHz"
  // becomes band code 8.
  EXPECT_EQ(saved.Model.ModelName.Raw(), "MV734  ");
  EXPECT_EQ(saved.Model.BandCode, 8);
  // The refreshed model is part of the new reference too, so the document reads as unchanged.
  EXPECT_FALSE(Changed(doc));
}

// A file cut to the older, shorter size still opens. The field beyond its end reads as 0 even
// though the source held 1.
TEST_F(DataFileTest, OlderShorterFileReadsResetInhibitZero) {
  Document src = FullDocument();
  src.working.ResetInhibit = 1;
  Bytes bytes = Encode(src.working);
  bytes.resize(file::kOlderImageSize);
  WriteAll(Path("old.dat"), bytes);
  Document doc = FullDocument();
  ASSERT_EQ(Open(doc, Path("old.dat")), FileStatus::Ok);
  EXPECT_EQ(doc.working.ResetInhibit, 0);
  // Channel data inside the shorter file is read as usual.
  EXPECT_EQ(doc.working.Channels[5], src.working.Channels[5]);
}

TEST_F(DataFileTest, OpenStampsTheFormatTagAndReadsTheSideFile) {
  Document src = FullDocument();
  // A tag that the version table maps to "V200" opens, and the working image is stamped with
  // "V200".
  src.working.FormatTag = "V100";
  WriteAll(Path("s.dat"), Encode(src.working));
  WriteAll(Path("s.NVD"), Bytes{'A', 'B', 'C', 'D', 0});
  Document doc;
  ASSERT_EQ(Open(doc, Path("s.dat")), FileStatus::Ok);
  EXPECT_EQ(doc.working.FormatTag.Raw(), "V200");
  // The side file's tag is taken as it stands, even one that is not a version tag.
  EXPECT_EQ(doc.workingSide.Tag.Raw(), "ABCD");
  EXPECT_EQ(doc.workingSide.Flag, 0);
  // The reference side record equals the working one, so the side file counts as unchanged after
  // the open.
  EXPECT_EQ(doc.referenceSide, doc.workingSide);
}

// A missing side file, a four-byte one and a six-byte one all fall back to tag "V200" and flag 1.
// Each overwrites the 7 set beforehand.
TEST_F(DataFileTest, MissingOrWrongSizedSideFileGivesV200AndFlag1) {
  WriteAll(Path("n.dat"), Encode(FullDocument().working));
  const std::vector<std::optional<Bytes>> sides = {std::nullopt, Bytes{'A', 'B', 'C', 'D'},
                                                   Bytes{'A', 'B', 'C', 'D', 0, 0}};
  for (const auto& side : sides) {
    fs::remove(Path("n.NVD"));
    if (side) WriteAll(Path("n.NVD"), *side);
    Document doc;
    doc.workingSide.Flag = 7;
    ASSERT_EQ(Open(doc, Path("n.dat")), FileStatus::Ok);
    EXPECT_EQ(doc.workingSide.Tag.Raw(), "V200");
    EXPECT_EQ(doc.workingSide.Flag, 1);
  }
}

// Each case damages a valid image one way. The open must refuse it with one message and a status,
// and leave the document exactly as it was.
TEST_F(DataFileTest, RefusedFilesLeaveTheDocumentAsItWas) {
  struct Case {
    const char* name;
    std::function<void(Bytes&)> damage;
    int key;
    FileStatus status;
  };
  // A bad or missing tag reports kKeyFileTag. A size that is neither image size reports
  // kKeyFileLength with BadLength. Impossible counts or channel numbers, including one number used
  // by two channels, also show kKeyFileLength but return BadContent.
  const std::vector<Case> cases = {
      {"tag X200", [](Bytes& b) { b[0] = 'X'; }, kKeyFileTag, FileStatus::BadTag},
      {"tag lower-case", [](Bytes& b) { b[0] = 'v'; }, kKeyFileTag, FileStatus::BadTag},
      {"tag with blank", [](Bytes& b) { b[3] = ' '; }, kKeyFileTag, FileStatus::BadTag},
      {"empty file", [](Bytes& b) { b.clear(); }, kKeyFileTag, FileStatus::BadTag},
      {"one byte short", [](Bytes& b) { b.pop_back(); }, kKeyFileLength, FileStatus::BadLength},
      {"between the sizes", [](Bytes& b) { b.resize(8596); }, kKeyFileLength, FileStatus::BadLength},
      {"longer", [](Bytes& b) { b.resize(9000, 0x55); }, kKeyFileLength, FileStatus::BadLength},
      {"tag only", [](Bytes& b) { b.resize(4); }, kKeyFileLength, FileStatus::BadLength},
      {"ChannelCount 30000", [](Bytes& b) { PutLe16(b, file::kChannelCount, 30000); }, kKeyFileLength,
       FileStatus::BadContent},
      {"ChannelCount -1", [](Bytes& b) { PutLe16(b, file::kChannelCount, -1); }, kKeyFileLength,
       FileStatus::BadContent},
      {"ChannelCount 129", [](Bytes& b) { PutLe16(b, file::kChannelCount, 129); }, kKeyFileLength,
       FileStatus::BadContent},
      {"ChNo 0", [](Bytes& b) { PutLe16(b, file::kChannels + 60 * 3, 0); }, kKeyFileLength,
       FileStatus::BadContent},
      {"ChNo 200", [](Bytes& b) { PutLe16(b, file::kChannels + 60 * 127, 200); }, kKeyFileLength,
       FileStatus::BadContent},
      {"ChNo -5", [](Bytes& b) { PutLe16(b, file::kChannels, -5); }, kKeyFileLength, FileStatus::BadContent},
      {"ChNo twice", [](Bytes& b) { PutLe16(b, file::kChannels + 60 * 9, 128); }, kKeyFileLength,
       FileStatus::BadContent},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes bytes = Encode(FullDocument().working);
    c.damage(bytes);
    WriteAll(Path("bad.dat"), bytes);

    Document doc = FullDocument();
    // A change of the document's own makes it dirty beforehand, so the test also shows that a
    // refused open does not clear that mark.
    doc.working.Channels[0].RxFre = "43000000";  // a change of its own
    doc.fileName = Path("mine.dat");
    const Snapshot before = Snap(doc);
    fake_.messages.Clear();
    EXPECT_EQ(Open(doc, Path("bad.dat")), c.status);
    EXPECT_EQ(fake_.messages.Keys(), std::vector<int>{c.key});
    EXPECT_TRUE(Snap(doc) == before);
    EXPECT_TRUE(Changed(doc));
  }
  // No refused file gets as far as asking for a version hand-over.
  EXPECT_TRUE(handOver_.calls.empty());
}

// Only the first ChannelCount entries are checked for valid, distinct numbers.
TEST_F(DataFileTest, ChannelsBeyondTheCountAreNotChecked) {
  RadioImage img = FullDocument().working;
  img.ChannelCount = 2;
  // Slot 1 gets the number 3, which slot 5 of FullDocument would otherwise hold and slot 6 is
  // given 3000. Neither slot 5 nor slot 6 is checked because the count is 2.
  img.Channels[1].ChNo = 3;
  img.Channels[5].ChNo = 0;      // stale entries are never read
  img.Channels[6].ChNo = 3000;
  WriteAll(Path("stale.dat"), Encode(img));
  Document doc;
  ASSERT_EQ(Open(doc, Path("stale.dat")), FileStatus::Ok);
  EXPECT_EQ(doc.working.ChannelCount, 2);
}

TEST_F(DataFileTest, MissingFileShowsTheReadError) {
  Document doc = FullDocument();
  const Snapshot before = Snap(doc);
  // A path that does not exist and a path that names a folder both fail to read. Each shows
  // kKeyFileError once.
  EXPECT_EQ(Open(doc, Path("none.dat")), FileStatus::ReadError);
  EXPECT_EQ(Open(doc, dir_.string()), FileStatus::ReadError);  // a folder
  EXPECT_EQ(fake_.messages.Keys(), (std::vector<int>{kKeyFileError, kKeyFileError}));
  EXPECT_TRUE(Snap(doc) == before);
}

// Bytes 1 to 3 turn the tag into "V210", which the table maps to another version. Both answers
// return OtherVersion and leave the document alone; only Yes hands over.
TEST_F(DataFileTest, VersionNotServedAsksForTheHandOver) {
  Bytes bytes = Encode(FullDocument().working);
  for (const Answer answer : {Answer::No, Answer::Yes}) {
    bytes[1] = '2';
    bytes[2] = '1';
    bytes[3] = '0';
    WriteAll(Path("v.dat"), bytes);
    Document doc = FullDocument();
    const Snapshot before = Snap(doc);
    fake_.messages.Clear();
    fake_.messages.answers = {answer};
    EXPECT_EQ(Open(doc, Path("v.dat")), FileStatus::OtherVersion);
    ASSERT_EQ(fake_.messages.shown.size(), 1u);
    const Message& m = fake_.messages.shown[0];
    EXPECT_EQ(m.key, kKeyFileVersion);
    EXPECT_EQ(m.buttons, Buttons::YesNo);
    // The question is compared whole, with CRLF between its lines.
    EXPECT_EQ(m.text, "T9062\r\nT9064 V2.10\r\nT9061 V2.00");
    EXPECT_TRUE(Snap(doc) == before);
  }
  // One call, from the Yes round, carrying the version the table gives for the file's tag.
  EXPECT_EQ(handOver_.calls, std::vector<std::string>{"V210"});
}

// The existing file is longer than an image and has its own permissions. The save must overwrite
// only the image bytes, keep the tail and keep the mode.
TEST_F(DataFileTest, SaveKeepsTheBytesOfALongerFile) {
  Bytes old(file::kImageSize + 100);
  // The byte pattern is i * 13 truncated to a byte, e.g. i = 20 gives 260, stored as 4. A kept
  // tail is then easy to tell from new bytes.
  for (std::size_t i = 0; i < old.size(); ++i) old[i] = static_cast<std::uint8_t>(i * 13);
  WriteAll(Path("long.dat"), old);
  fs::permissions(Path("long.dat"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  Document doc = FullDocument();
  doc.fileName = Path("long.dat");
  ASSERT_TRUE(SaveDataFile(doc, fake_.ui));
  const Bytes now = ReadAll(Path("long.dat"));
  ASSERT_EQ(now.size(), old.size());
  EXPECT_TRUE(std::equal(now.begin(), now.begin() + file::kImageSize, Encode(doc.working).begin()));
  EXPECT_TRUE(std::equal(now.begin() + file::kImageSize, now.end(), old.begin() + file::kImageSize));
  // The replacement file gets the old file's permission bits, not the process default.
  EXPECT_EQ(fs::status(Path("long.dat")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// A replace hook that returns false makes the rename of the temporary file fail. The save then
// counts as not done.
TEST_F(DataFileTest, InterruptedSaveLeavesTheOldFileAndNoTemporaryFile) {
  Document first = FullDocument();
  first.fileName = Path("keep.dat");
  ASSERT_TRUE(SaveDataFile(first, fake_.ui));
  const Bytes oldData = ReadAll(Path("keep.dat"));
  const Bytes oldSide = ReadAll(Path("keep.NVD"));

  Document doc = FullDocument();
  doc.fileName = Path("keep.dat");
  doc.working.Channels[7].RxFre = "47000000";
  doc.workingSide.Flag = 1;
  const RadioImage oldReference = doc.reference;
  std::string seenTemp;
  // The hook receives the temporary file's path just before it would replace the target.
  SetReplaceFileHookForTesting([&](const std::string& temp) {
    seenTemp = temp;
    // The complete new content is on the disk before the rename.
    EXPECT_EQ(fs::file_size(temp), file::kImageSize);
    return false;
  });
  EXPECT_FALSE(SaveDataFile(doc, fake_.ui));
  EXPECT_EQ(fake_.messages.Keys(), std::vector<int>{kKeySaveUnchanged});
  EXPECT_FALSE(seenTemp.empty());
  // The temporary file lies in the target's own folder, so the final rename stays within one file
  // system.
  EXPECT_EQ(fs::path(seenTemp).parent_path(), dir_);
  EXPECT_EQ(ReadAll(Path("keep.dat")), oldData);
  EXPECT_EQ(ReadAll(Path("keep.NVD")), oldSide);
  // The failed save removes its temporary file.
  EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"keep.NVD", "keep.dat"}));
  // Nothing counts as saved.
  EXPECT_EQ(doc.reference, oldReference);
  EXPECT_TRUE(Changed(doc));
}

// The side file is written before either old file changes: when it cannot be
// written, the data file stays as it was too.
TEST_F(DataFileTest, SideFileThatCannotBeWrittenLeavesTheDataFileAlone) {
  Document first = FullDocument();
  first.fileName = Path("pair.dat");
  ASSERT_TRUE(SaveDataFile(first, fake_.ui));
  const Bytes oldData = ReadAll(Path("pair.dat"));
  fs::remove(Path("pair.NVD"));
  fs::create_directory(Path("pair.NVD"));  // no file can replace a folder

  Document doc = FullDocument();
  doc.fileName = Path("pair.dat");
  doc.working.Channels[7].RxFre = "47000000";
  EXPECT_FALSE(SaveDataFile(doc, fake_.ui));
  EXPECT_EQ(fake_.messages.Keys(), std::vector<int>{kKeySaveUnchanged});
  EXPECT_EQ(ReadAll(Path("pair.dat")), oldData);
  // The folder is left where it was and no temporary file remains.
  EXPECT_TRUE(fs::is_directory(Path("pair.NVD")));
  EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"pair.NVD", "pair.dat"}));
  EXPECT_TRUE(Changed(doc));

  // And a failure at the side file's turn to be renamed changes neither.
  fs::remove(Path("pair.NVD"));
  // Saving the first document again rebuilds a real pair before the second half.
  ASSERT_TRUE(SaveDataFile(first, fake_.ui));
  const Bytes oldSide = ReadAll(Path("pair.NVD"));
  int calls = 0;
  SetReplaceFileHookForTesting([&calls](const std::string&) {
    return ++calls == 1;  // the data file's temporary passes, the side file's fails
  });
  EXPECT_FALSE(SaveDataFile(doc, fake_.ui));
  // The data file's replacement passed the hook, but the side file's rename failed. Both old
  // contents must still be in place.
  EXPECT_EQ(ReadAll(Path("pair.dat")), oldData);
  EXPECT_EQ(ReadAll(Path("pair.NVD")), oldSide);
  EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"pair.NVD", "pair.dat"}));
}

// A save killed between writing and renaming leaves its temporary file; the
// next save in that folder removes every temporary file of ours that no
// process holds locked, whatever process id its name carries (pid 1 always
// runs), and leaves one being written, and everything that is not ours.
TEST_F(DataFileTest, LeftoverTemporaryFilesGoAtTheNextSaveWhateverTheirProcessId) {
  // A temporary file named with this process's own id. It is removed too, which shows that removal
  // goes by the lock and not by whether the named process runs.
  const std::string self = ".tq" + std::to_string(::getpid()) + "_77.tmp";
  // ".tqabc_1.tmp" has no numeric id and is kept. "other.tmp" lacks the prefix and is kept. The
  // remaining names follow the temporary file pattern.
  for (const std::string& name : {std::string(".tq1_0.tmp"), std::string(".tq99999999_3.tmp"), self,
                                  std::string(".tqabc_1.tmp"), std::string("other.tmp"), std::string(".tq5_6.tmp"),
                                  std::string(".tq7_8.tmp")})
    std::ofstream(Path(name)) << "x";
  // One still being written: its writer holds the lock.
  const int writing = ::open(Path(".tq5_6.tmp").c_str(), O_RDONLY);
  ASSERT_GE(writing, 0);
  ASSERT_EQ(::flock(writing, LOCK_EX), 0);
  // No regular file: not ours to remove.
  fs::remove(Path(".tq7_8.tmp"));
  // A folder with a matching name is not a regular file and must survive.
  fs::create_directory(Path(".tq7_8.tmp"));

  Document doc = FullDocument();
  doc.fileName = Path("new.dat");
  ASSERT_TRUE(SaveDataFile(doc, fake_.ui));
  // Every unlocked file that matches the pattern has gone, including the ones named with pid 1 and
  // with this process's id. The locked file, the folder and the foreign names remain.
  EXPECT_EQ(FolderEntries(), (std::vector<std::string>{".tq5_6.tmp", ".tq7_8.tmp", ".tqabc_1.tmp", "new.NVD",
                                                       "new.dat", "other.tmp"}));
  ::close(writing);
  ASSERT_TRUE(SaveDataFile(doc, fake_.ui));
  EXPECT_EQ(FolderEntries(),
            (std::vector<std::string>{".tq7_8.tmp", ".tqabc_1.tmp", "new.NVD", "new.dat", "other.tmp"}));
}

// A FIFO or a device given as a data file never blocks: Open and Save refuse
// it with the file message.
TEST_F(DataFileTest, FifoOrDeviceIsRefusedWithoutBlocking) {
  // A FIFO has no writer, so a blocking open of it would hang.
  ASSERT_EQ(::mkfifo(Path("pipe.dat").c_str(), 0600), 0);
  // The two character devices must be refused in the same way as the FIFO.
  for (const std::string& path : {Path("pipe.dat"), std::string("/dev/zero"), std::string("/dev/null")}) {
    SCOPED_TRACE(path);
    fake_.messages.Clear();
    Document doc = FullDocument();
    const Snapshot before = Snap(doc);
    // Each special file is refused as a read error with one file message, and the document is
    // untouched.
    EXPECT_EQ(Open(doc, path), FileStatus::ReadError);
    EXPECT_EQ(fake_.messages.Keys(), std::vector<int>{kKeyFileError});
    EXPECT_EQ(Snap(doc), before);
    doc.fileName = path;
    // Saving over a special file fails as well.
    EXPECT_FALSE(SaveDataFile(doc, fake_.ui));
  }
  // The FIFO is still there, so no failed save replaced it.
  EXPECT_TRUE(fs::is_fifo(Path("pipe.dat")));
  // A FIFO as the side file of a real data file reads as the default, at once.
  Document doc = FullDocument();
  doc.fileName = Path("real.dat");
  ASSERT_TRUE(SaveDataFile(doc, fake_.ui));
  fs::remove(Path("real.NVD"));
  ASSERT_EQ(::mkfifo(Path("real.NVD").c_str(), 0600), 0);
  // Reading a FIFO as the side file does not block; it gives the same defaults as a missing side
  // file.
  const SideRecord side = ReadSideFile(Path("real.dat"));
  EXPECT_EQ(side.Tag.Trimmed(), "V200");
  EXPECT_EQ(side.Flag, 1);
}

// A band code without band text survives Open and Save unchanged.
TEST_F(DataFileTest, BandCodeWithoutTextIsKeptInTheFile) {
  Document doc = FullDocument();
  // Band code 15 has no band text, so the document keeps it in unlistedBandCode.
  doc.SetBandCode(15);
  doc.fileName = Path("odd.dat");
  ASSERT_TRUE(SaveDataFile(doc, fake_.ui));
  Document opened;
  ASSERT_EQ(Open(opened, Path("odd.dat")), FileStatus::Ok);
  EXPECT_EQ(opened.unlistedBandCode, 15);
  EXPECT_EQ(opened.working.Model.BandCode, 15);
  // Saving under a new name and opening again shows the code passes through a second round trip.
  opened.fileName = Path("again.dat");
  ASSERT_TRUE(SaveDataFile(opened, fake_.ui));
  Document again;
  ASSERT_EQ(Open(again, Path("again.dat")), FileStatus::Ok);
  EXPECT_EQ(again.working.Model.BandCode, 15);
  // Choosing a band by its text leaves the odd code behind.
  again.SetBandText("136 - 174 MHz");
  // Once a band is chosen by its text, the document's code follows that text: "136 - 174 MHz"
  // gives 8.
  EXPECT_EQ(again.BandCodeValue(), 8);
}

TEST_F(DataFileTest, SaveIntoAMissingFolderOrOverAFolderFails) {
  Document doc = FullDocument();
  // A target inside a folder that does not exist cannot be written.
  doc.fileName = Path("no/such/folder/x.dat");
  EXPECT_FALSE(SaveDataFile(doc, fake_.ui));
  // A folder already at the target path cannot be replaced by a file.
  fs::create_directory(Path("adir.dat"));
  doc.fileName = Path("adir.dat");
  EXPECT_FALSE(SaveDataFile(doc, fake_.ui));
  EXPECT_EQ(fake_.messages.Keys(), (std::vector<int>{kKeySaveUnchanged, kKeySaveUnchanged}));
  EXPECT_TRUE(fs::is_directory(Path("adir.dat")));
  // Neither failure leaves a temporary file or a side file behind.
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"adir.dat"});
}

TEST_F(DataFileTest, SideFileIsWrittenWithExactlyFiveBytes) {
  // Unlike the longer data file in SaveKeepsTheBytesOfALongerFile, a longer side file is not kept.
  // Its 40 bytes are replaced by exactly kSideSize.
  WriteAll(Path("t.NVD"), Bytes(40, 'x'));
  Document doc = FullDocument();
  doc.fileName = Path("t.dat");
  ASSERT_TRUE(SaveDataFile(doc, fake_.ui));
  EXPECT_EQ(ReadAll(Path("t.NVD")).size(), file::kSideSize);
}

TEST_F(DataFileTest, TestDataTravelsOnlyInFactoryTestMode) {
  Document doc = FullDocument();
  doc.fileName = Path("radio.dat");
  // Sixteen distinct bytes, 1 to 16, so each position can be checked afterwards.
  for (int i = 0; i < 16; ++i) doc.workingTest[i] = static_cast<Byte>(i + 1);
  ASSERT_TRUE(SaveDataFile(doc, fake_.ui));
  // Outside test mode the save writes no test data file.
  EXPECT_FALSE(fs::exists(Path("radio.ted")));

  // A longer existing test data file: the save in test mode overwrites only its first 16 bytes.
  Bytes longer(40, 0xEE);
  WriteAll(Path("radio.ted"), longer);
  doc.testMode = true;
  ASSERT_TRUE(SaveDataFile(doc, fake_.ui));
  const Bytes ted = ReadAll(Path("radio.ted"));
  ASSERT_EQ(ted.size(), 40u);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(ted[i], i + 1);
  EXPECT_EQ(ted[16], 0xEE);
  // The saved test data becomes the reference, and the document records which file it went to.
  EXPECT_EQ(doc.referenceTest, doc.workingTest);
  EXPECT_EQ(doc.testDataFile, Path("radio.ted"));

  Document other;
  other.testMode = true;
  // Opening in test mode reads the test data into both the reference and the working record.
  ASSERT_EQ(Open(other, Path("radio.dat")), FileStatus::Ok);
  EXPECT_EQ(other.referenceTest, doc.workingTest);
  // The working record goes with the image, so the file opens unchanged.
  EXPECT_EQ(other.workingTest, doc.workingTest);
  EXPECT_FALSE(Changed(other));

  Document off;
  // Opening outside test mode leaves the reference test record at its default.
  ASSERT_EQ(Open(off, Path("radio.dat")), FileStatus::Ok);
  EXPECT_EQ(off.referenceTest, TestDataRecord{});
}

TEST_F(DataFileTest, HostileBytesAreRefusedOrCarriedNeverFollowedOutOfBounds) {
  // A fixed seed makes every run see the same 200 images.
  std::mt19937 rng(20240705);
  int opened = 0;
  for (int round = 0; round < 200; ++round) {
    // Rounds alternate between the full and the older image size.
    Bytes bytes(round % 2 ? file::kImageSize : file::kOlderImageSize);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
    // A valid tag lets every image get past the tag check to the content checks.
    bytes[0] = 'V';
    bytes[1] = '2';
    bytes[2] = '0';
    bytes[3] = '0';
    // Every third round gets a count from 0 to 128 and distinct channel numbers from a shuffle of
    // 1 to 128. Those images can pass the checks, while the rest of their bytes stay random.
    if (round % 3 == 0) {
      // A believable count and distinct numbers, the rest random.
      const int count = static_cast<int>(rng() % 129);
      PutLe16(bytes, file::kChannelCount, static_cast<Integer>(count));
      std::vector<int> numbers(128);
      for (int i = 0; i < 128; ++i) numbers[i] = i + 1;
      std::shuffle(numbers.begin(), numbers.end(), rng);
      for (int i = 0; i < count; ++i)
        PutLe16(bytes, file::kChannels + file::kChannelSize * i, static_cast<Integer>(numbers[i]));
    }
    WriteAll(Path("h.dat"), bytes);
    Document doc = FullDocument();
    const Snapshot before = Snap(doc);
    fake_.messages.Clear();
    const FileStatus s = Open(doc, Path("h.dat"));
    // A random image may only be refused as bad content. It shows the one message and leaves the
    // document exactly as it was.
    if (s != FileStatus::Ok) {
      EXPECT_EQ(s, FileStatus::BadContent);
      EXPECT_EQ(fake_.messages.Keys(), std::vector<int>{kKeyFileLength});
      EXPECT_TRUE(Snap(doc) == before);
      continue;
    }
    ++opened;
    // Whatever opens also passes the content check as it sits in memory, and opens unchanged.
    EXPECT_EQ(CheckImageContent(doc.working), ImageFault::None);
    EXPECT_FALSE(Changed(doc));
    // Carried as it stands: a second save and open gives the same image
    // (a few rounds suffice; every save waits for the disk).
    if (opened > 10) continue;
    doc.fileName = Path("h2.dat");
    ASSERT_TRUE(SaveDataFile(doc, fake_.ui));
    Document again;
    ASSERT_EQ(Open(again, Path("h2.dat")), FileStatus::Ok);
    EXPECT_EQ(again.working, doc.working);
    EXPECT_FALSE(Changed(again));
  }
  // More than 30 of the 200 rounds must open, so the plausible rounds do reach the accept path.
  EXPECT_GT(opened, 30);
}

TEST_F(DataFileTest, NonNumericTextsAreCarriedAsTheyStand) {
  RadioImage img = FullDocument().working;
  // Letters, high bytes and stray punctuation in numeric fields must open and survive as they are.
  img.Channels[0].RxFre = "4X0ABCDE";
  img.Channels[1].OffSet = "\xff\xfe-12..";
  // A length far beyond the field's size is kept as stored.
  img.Settings.Dtmf.OwnIdLength = 30000;
  img.Settings.Dtmf.Bot.Length = -7;
  img.Channels[2].RxTone = 30000;
  WriteAll(Path("c.dat"), Encode(img));
  Document doc;
  ASSERT_EQ(Open(doc, Path("c.dat")), FileStatus::Ok);
  EXPECT_EQ(doc.working.Channels[0].RxFre.Raw(), "4X0ABCDE");
  EXPECT_EQ(doc.working.Channels[1].OffSet, img.Channels[1].OffSet);
  EXPECT_EQ(doc.working.Settings.Dtmf.OwnIdLength, 30000);
  // Equal tables compare unchanged even with these values, so the comparison accepts them without
  // faulting.
  EXPECT_FALSE(Changed(doc));
  doc.working.Settings.Dtmf.OwnId[9] = '7';  // within the clamped length
  EXPECT_TRUE(Changed(doc));
}

// --- Changed() ---

TEST(ChangedTest, EachComparedFieldIsDetected) {
  // Each case changes one compared field of a fresh FullDocument, whose working and reference
  // copies start equal.
  struct Case {
    const char* name;
    std::function<void(Document&)> change;
  };
  // The channel cases all edit slot 4. "OffSet NULs vs zeros" replaces "0500000" with seven NULs,
  // which must differ.
  const std::vector<Case> cases = {
      {"ChannelCount", [](Document& d) { d.working.ChannelCount = 127; }},
      {"ChNo", [](Document& d) { d.working.Channels[4].ChNo = 0; }},
      {"RxFre", [](Document& d) { d.working.Channels[4].RxFre = "41000000"; }},
      {"OffSet", [](Document& d) { d.working.Channels[4].OffSet = "0600000"; }},
      {"OffSet NULs vs zeros", [](Document& d) { d.working.Channels[4].OffSet = std::string(7, '\0'); }},
      {"OffSetDir", [](Document& d) { auto& c = d.working.Channels[4]; c.OffSetDir = static_cast<Byte>((c.OffSetDir + 1) % 3); }},
      {"RxTone", [](Document& d) { d.working.Channels[4].RxTone += 1; }},
      {"TxTone", [](Document& d) { d.working.Channels[4].TxTone += 1; }},
      {"RxStep", [](Document& d) { d.working.Channels[4].RxStep += 1; }},
      {"TxStep", [](Document& d) { d.working.Channels[4].TxStep += 1; }},
      {"TxInhibit", [](Document& d) { d.working.Channels[4].TxInhibit = 1; }},
      {"RevTalkSel", [](Document& d) { d.working.Channels[4].RevTalkSel = 1; }},
      {"Scramble", [](Document& d) { d.working.Channels[4].Scramble = 1; }},
      {"BusyLock", [](Document& d) { d.working.Channels[4].BusyLock = 3; }},
      {"TalkAround", [](Document& d) { d.working.Channels[4].TalkAround = 1; }},
      {"SignalRelation", [](Document& d) { d.working.Channels[4].SignalRelation = 1; }},
      {"Whisper", [](Document& d) { d.working.Channels[4].Whisper = 1; }},
      {"PttId", [](Document& d) { d.working.Channels[4].PttId = 3; }},
      {"ChSpace", [](Document& d) { d.working.Channels[4].ChSpace = 2; }},
      {"OptSignal", [](Document& d) { d.working.Channels[4].OptSignal = 1; }},
      {"Compander", [](Document& d) { d.working.Channels[4].Compander = 1; }},
      {"Reverse", [](Document& d) { d.working.Channels[4].Reverse = 1; }},
      {"TxPower", [](Document& d) { d.working.Channels[4].TxPower = 0; }},
      {"AutoDial1", [](Document& d) { d.working.Channels[4].AutoDial1 = 16; }},
      {"AutoDial2", [](Document& d) { d.working.Channels[4].AutoDial2 = 16; }},
      {"ScanSkip", [](Document& d) { d.working.Channels[4].ScanSkip = 1 - d.working.Channels[4].ScanSkip; }},
      {"ModelName", [](Document& d) { d.working.Model.ModelName = "MV734"; }},
      {"BandCode", [](Document& d) { d.working.Model.BandCode = 8; }},
      {"MessageLines", [](Document& d) { d.working.Settings.MessageLines[3] = "X"; }},
      {"Keys", [](Document& d) { d.working.Settings.Keys.Pf2ShortFunction = 5; }},
      {"Scan", [](Document& d) { d.working.Settings.Scan[Priority2Channel] = 4; }},
      {"Alert", [](Document& d) { d.working.Settings.Alert[AlarmCycle] = 4; }},
      {"side Tag", [](Document& d) { d.workingSide.Tag = "V100"; }},
      {"side Flag", [](Document& d) { d.workingSide.Flag = 1 - d.workingSide.Flag; }},
      {"Features", [](Document& d) { d.working.Settings.Features.ChannelGroup = 8; }},
      {"ResetInhibit", [](Document& d) { d.working.ResetInhibit = 0; }},
      {"test pair Rx", [](Document& d) { d.working.TestPairs[10].RxFre = "43000000"; }},
      {"test pair Tx", [](Document& d) { d.working.TestPairs[0].TxFre = "43000000"; }},
      {"DtmfSpeed", [](Document& d) { d.working.Settings.Dtmf.DtmfSpeed = 9; }},
      {"AutoResetTime", [](Document& d) { d.working.Settings.Dtmf.AutoResetTime = 9; }},
      {"OwnIdLength", [](Document& d) { d.working.Settings.Dtmf.OwnIdLength = 4; }},
      {"OwnId", [](Document& d) { d.working.Settings.Dtmf.OwnId[4] = '9'; }},
      {"Bot", [](Document& d) { d.working.Settings.Dtmf.Bot.Length = 2; }},
      {"Stun code", [](Document& d) { d.working.Settings.Dtmf.Stun.Code = "12"; }},
      {"kill code", [](Document& d) { d.working.Settings.Dtmf.CodeTable[0].Code = "9"; }},
      {"group code 16", [](Document& d) { d.working.Settings.Dtmf.CodeTable[16].Length = 1; }},
      {"test data in test mode", [](Document& d) { d.testMode = true; d.workingTest[15] = 0xA5; }},
  };
  // A fresh document is first checked as unchanged, so each detected change belongs to its case
  // alone.
  for (const auto& c : cases) {
    Document d = FullDocument();
    ASSERT_FALSE(Changed(d));
    c.change(d);
    EXPECT_TRUE(Changed(d)) << c.name;
  }
}

TEST(ChangedTest, FieldsLeftOutOfTheComparison) {
  // Each case edits something the comparison is meant to ignore. The stale entry case sets both
  // counts to 10 and edits slot 50, which lies beyond that count.
  const std::vector<std::pair<const char*, std::function<void(Document&)>>> cases = {
      {"FM preset", [](Document& d) { d.working.FmPresets[3].Frequency = "10000000"; d.working.FmPresets[4].Blank = 0; }},
      {"FormatTag", [](Document& d) { d.working.FormatTag = "V100"; }},
      {"Reserved", [](Document& d) { d.working.Channels[2].Reserved = 1; }},
      {"stale entry", [](Document& d) { d.working.ChannelCount = 10; d.reference.ChannelCount = 10; d.working.Channels[50].RxFre = "1"; }},
      {"trailing blanks vs NUL", [](Document& d) { d.working.Settings.MessageLines[1] = "HELLO"; }},
      {"text after NUL", [](Document& d) { d.working.Settings.MessageLines[1][9] = 'Z'; }},
      {"OwnId past its length", [](Document& d) { d.working.Settings.Dtmf.OwnId[7] = '8'; }},
      {"test data outside test mode", [](Document& d) { d.workingTest[0] = 1; }},
      {"extra pairs and radio info", [](Document& d) { d.extraPairs[0].RxFre = "1"; d.info.AreaCode = "1"; }},
  };
  // Each change is applied to a fresh document and must leave Changed false.
  for (const auto& [name, change] : cases) {
    Document d = FullDocument();
    change(d);
    EXPECT_FALSE(Changed(d)) << name;
  }
}

TEST(ChangedTest, ChannelOrderDoesNotMatter) {
  Document d = FullDocument();
  // Reversing one table and rotating the other by 37 slots leaves the same channels in other
  // slots. Matching goes by content, not by slot.
  std::reverse(d.working.Channels.begin(), d.working.Channels.end());
  std::rotate(d.reference.Channels.begin(), d.reference.Channels.begin() + 37, d.reference.Channels.end());
  EXPECT_FALSE(Changed(d));
  // The same channels but one number swapped for another is a change.
  d.working.Channels[0].ChNo = d.working.Channels[1].ChNo;
  // Giving slot 0 the number of slot 1 leaves two channels with one number, and this counts as a
  // change.
  EXPECT_TRUE(Changed(d));
}

TEST(ChangedTest, NonsenseCountsInMemoryStayWithinTheTable) {
  Document d = FullDocument();
  // Both copies carry the same out-of-range count, first 30000 and then -3, and Changed still
  // reports no change.
  d.working.ChannelCount = 30000;
  d.reference.ChannelCount = 30000;
  EXPECT_FALSE(Changed(d));
  d.working.ChannelCount = -3;
  d.reference.ChannelCount = -3;
  EXPECT_FALSE(Changed(d));
}

}  // namespace
}  // namespace tq
