// The factory test-data record on disk: ".ted" files read and written on
// their own and beside a data file, in and out of factory test mode, and what
// a damaged or odd file does to them (nothing).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "model/DataFile.h"
#include "model/NewDocument.h"
#include "model/TestDataFile.h"
#include "support/FakeUi.h"
#include "support/TempDir.h"
#include "support/TestDataRecords.h"

namespace tq {
namespace {

namespace fs = std::filesystem;
using fakes::TempDir;

using fakes::Counting;

class TestDataFileTest : public ::testing::Test {
 protected:
  void TearDown() override { SetReplaceFileHookForTesting(nullptr); }

  // A saved data file with the given record beside it (or none).
  std::string SavedDataFile(const std::string& name, const TestDataRecord* ted) {
    Document doc;
    NewDocument(doc, dir.Path().string(), false, CalendarDate{2024, 1, 2}, fake.ui);
    doc.working.FormatTag = kOwnVersion;
    doc.fileName = dir / name;
    EXPECT_TRUE(SaveDataFile(doc, fake.ui));
    if (ted != nullptr) dir.Write(TestDataFileName(name), fakes::Bytes(*ted));
    return doc.fileName;
  }
  FileStatus Open(Document& doc, const std::string& path) {
    return OpenDataFile(doc, path, fake.ui, versions, nullptr);
  }

  TempDir dir;
  fakes::FakeUi fake;
  VersionTable versions{{{"V200", "V200"}}};
};

TEST_F(TestDataFileTest, ReadingTakesTheFirstSixteenBytesOrChangesNothing) {
  std::string goodBytes = fakes::Bytes(Counting(1));
  goodBytes.append("tail");
  const std::string good = dir.Write("good.ted", goodBytes);
  const std::string exact = dir.Write("exact.ted", fakes::Bytes(Counting(50)));
  const std::string shortFile = dir.Write("short.ted", std::string(15, 'x'));
  const std::string empty = dir.Write("empty.ted", "");
  fs::create_directory(dir / "folder.ted");
  const struct {
    std::string path;
    bool read;
    TestDataRecord expected;
  } cases[] = {
      {good, true, Counting(1)},
      {exact, true, Counting(50)},
      {shortFile, false, Counting(200)},
      {empty, false, Counting(200)},
      {dir / "folder.ted", false, Counting(200)},
      {dir / "missing.ted", false, Counting(200)},
      {"", false, Counting(200)},
  };
  for (const auto& c : cases) {
    Document doc;
    TestDataRecord target = Counting(200);
    EXPECT_EQ(LoadTestData(doc, c.path, target), c.read) << c.path;
    EXPECT_EQ(target, c.expected) << c.path;
    EXPECT_EQ(doc.testDataFile, c.read ? c.path : std::string()) << c.path;
  }
}

TEST_F(TestDataFileTest, AnUnreadableFileChangesNothing) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  const std::string locked = dir.Write("locked.ted", fakes::Bytes(Counting(1)));
  fs::permissions(locked, fs::perms::none);
  Document doc;
  TestDataRecord target = Counting(9);
  EXPECT_FALSE(LoadTestData(doc, locked, target));
  EXPECT_EQ(target, Counting(9));
}

TEST_F(TestDataFileTest, WritingReplacesTheStartAndKeepsTheRest) {
  Document doc;
  const std::string fresh = dir / "fresh.ted";
  ASSERT_TRUE(SaveTestData(doc, fresh, Counting(1)));
  EXPECT_EQ(fakes::ReadAll(fresh), fakes::Bytes(Counting(1)));
  EXPECT_EQ(doc.testDataFile, fresh);

  const std::string longer = dir.Write("longer.ted", std::string(40, 'z'));
  ::chmod(longer.c_str(), 0640);
  ASSERT_TRUE(SaveTestData(doc, longer, Counting(7)));
  EXPECT_EQ(fakes::ReadAll(longer), fakes::Bytes(Counting(7)) + std::string(24, 'z'));
  EXPECT_EQ(fs::status(longer).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  // A folder is not a test-data file.
  fs::create_directory(dir / "folder.ted");
  EXPECT_FALSE(SaveTestData(doc, dir / "folder.ted", Counting(1)));
  EXPECT_EQ(doc.testDataFile, longer);
}

TEST_F(TestDataFileTest, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
  std::string keptBytes = fakes::Bytes(Counting(3));
  keptBytes.append("rest");
  const std::string ted = dir.Write("keep.ted", keptBytes);
  SetReplaceFileHookForTesting([](const std::string&) { return false; });
  Document doc;
  EXPECT_FALSE(SaveTestData(doc, ted, Counting(90)));
  EXPECT_EQ(fakes::ReadAll(ted), fakes::Bytes(Counting(3)) + "rest");
  EXPECT_TRUE(doc.testDataFile.empty());
  int entries = 0;
  for (const auto& e : fs::directory_iterator(dir.Path())) entries += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(entries, 1);
}

TEST_F(TestDataFileTest, OpenInTestModeTakesTheSideFileAndCountsAsUnchanged) {
  const TestDataRecord onDisk = Counting(40);
  const std::string with = SavedDataFile("with.dat", &onDisk);
  const std::string without = SavedDataFile("without.dat", nullptr);

  // With a side file: both records hold it, and nothing counts as changed.
  Document doc;
  doc.testMode = true;
  doc.workingTest = Counting(1);
  doc.referenceTest = Counting(2);
  ASSERT_EQ(Open(doc, with), FileStatus::Ok);
  EXPECT_EQ(doc.referenceTest, onDisk);
  EXPECT_EQ(doc.workingTest, onDisk);
  EXPECT_EQ(doc.testDataFile, TestDataFileName(with));
  EXPECT_FALSE(Changed(doc));

  // Without one: the reference record stays as it was, and the working
  // record follows it as the image follows the file.
  doc.workingTest = Counting(5);
  ASSERT_EQ(Open(doc, without), FileStatus::Ok);
  EXPECT_EQ(doc.referenceTest, onDisk);
  EXPECT_EQ(doc.workingTest, onDisk);
  EXPECT_FALSE(Changed(doc));
  EXPECT_FALSE(fs::exists(TestDataFileName(without)));

  // Outside test mode no side file is read and the records stay.
  Document off;
  off.workingTest = Counting(1);
  ASSERT_EQ(Open(off, with), FileStatus::Ok);
  EXPECT_EQ(off.workingTest, Counting(1));
  EXPECT_EQ(off.referenceTest, TestDataRecord{});
  EXPECT_TRUE(off.testDataFile.empty());
  EXPECT_FALSE(Changed(off));
}

TEST_F(TestDataFileTest, SaveAndChangedFollowTheRecordOnlyInTestMode) {
  const std::string path = SavedDataFile("radio.dat", nullptr);
  Document doc;
  doc.testMode = true;
  ASSERT_EQ(Open(doc, path), FileStatus::Ok);
  doc.workingTest[4] = 44;
  EXPECT_TRUE(Changed(doc));
  ASSERT_TRUE(SaveDataFile(doc, fake.ui));
  EXPECT_FALSE(Changed(doc));
  EXPECT_EQ(doc.referenceTest, doc.workingTest);
  EXPECT_EQ(fakes::ReadAll(dir / "radio.ted"), fakes::Bytes(doc.workingTest));

  // The same edit outside test mode is not a change and writes no side file.
  Document off;
  ASSERT_EQ(Open(off, SavedDataFile("plain.dat", nullptr)), FileStatus::Ok);
  off.workingTest[4] = 44;
  EXPECT_FALSE(Changed(off));
  ASSERT_TRUE(SaveDataFile(off, fake.ui));
  EXPECT_FALSE(fs::exists(dir / "plain.ted"));
}

TEST_F(TestDataFileTest, ANewDocumentInTestModeTakesTheDefaultDataRecordUnchanged) {
  fs::create_directories(dir.Path() / "Init");
  // A default data file of the initial model and band, with its test record.
  Document seed;
  NewDocument(seed, dir.Path().string(), false, CalendarDate{2024, 1, 2}, fake.ui);
  seed.working.FormatTag = kOwnVersion;
  seed.fileName = (dir.Path() / "Init" / "MV734G_0.dat").string();
  ASSERT_TRUE(SaveDataFile(seed, fake.ui));
  dir.Write("Init/MV734G_0.ted", fakes::Bytes(Counting(60)));

  Document doc;
  doc.testMode = true;
  doc.workingTest = Counting(1);
  NewDocument(doc, dir.Path().string(), false, CalendarDate{2024, 1, 2}, fake.ui);
  EXPECT_EQ(doc.referenceTest, Counting(60));
  EXPECT_EQ(doc.workingTest, Counting(60));
  EXPECT_FALSE(Changed(doc));
}

}  // namespace
}  // namespace tq
