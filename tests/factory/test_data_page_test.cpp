// The test data dialog without its window: the boxes and their rules, the
// captions in both languages, Load and Save of ".ted" files, OK and Cancel.
#include <gtest/gtest.h>

#include <string>

#include "factory/core/TestDataPage.h"
#include "support/FakeFileDialogs.h"
#include "support/TempDir.h"
#include "support/TestDataRecords.h"

namespace tq {
namespace {

using fakes::FakeFileDialogs;
using fakes::ReadAll;
using fakes::TempDir;

using fakes::Bytes;
using fakes::Counting;

TEST(TestDataPage, BoxTextIsNormalisedAfterEveryChange) {
  const struct {
    const char* typed;
    const char* shown;
  } cases[] = {
      {"300", "255"}, {"", "0"},       {"256", "255"}, {"255", "255"},  {"0", "0"},
      {"007", "7"},   {"42", "42"},    {"-5", "0"},    {"abc", "0"},    {"1e3", "0"},
      {" 12 ", "12"}, {"12.5", "12"},  {"13.5", "14"}, {"99999999999999999999999", "255"},
  };
  for (const auto& c : cases) EXPECT_EQ(TestDataPage::NormaliseBoxText(c.typed), c.shown) << c.typed;
}

TEST(TestDataPage, KeyFilterTakesDigitsOnly) {
  const struct {
    int code;
    ByteBoxKey result;
  } cases[] = {
      {'0', ByteBoxKey::Accept},   {'9', ByteBoxKey::Accept},    {8, ByteBoxKey::Accept},  // Backspace
      {13, ByteBoxKey::NextControl},
      {24, ByteBoxKey::Discard},   {22, ByteBoxKey::Discard},    {3, ByteBoxKey::Discard},  // Ctrl+X, V, C
      {'a', ByteBoxKey::Discard},  {'-', ByteBoxKey::Discard},   {'.', ByteBoxKey::Discard},
      {' ', ByteBoxKey::Discard},  {128, ByteBoxKey::Discard},   {0x6D4B, ByteBoxKey::Discard},
  };
  for (const auto& c : cases) EXPECT_EQ(TestDataPage::KeyOf(c.code), c.result) << c.code;
}

TEST(TestDataPage, CaptionsFollowTheLanguage) {
  Document doc;
  FakeFileDialogs dialogs;
  const TestDataPage english(doc, 1, false, dialogs);
  EXPECT_EQ(english.Caption(), "Test Data");
  EXPECT_EQ(english.LoadCaption(), "&Load");
  EXPECT_EQ(english.SaveCaption(), "&Save");
  EXPECT_EQ(english.FileFilter(), "Test Data File (*.ted)|*.ted");
  const TestDataPage chinese(doc, 2, false, dialogs);
  EXPECT_EQ(chinese.Caption(), "测试数据");
  EXPECT_EQ(chinese.LoadCaption(), "加载(&L)");
  EXPECT_EQ(chinese.SaveCaption(), "保存(&S)");
  EXPECT_EQ(chinese.FileFilter(), "测试数据文件 (*.ted)|*.ted");
  // Any other language number is English.
  EXPECT_EQ(TestDataPage(doc, 5, false, dialogs).Caption(), "Test Data");
}

TEST(TestDataPage, OkTakesTheBoxesAndCancelLeavesTheWorkingRecord) {
  Document doc;
  doc.workingTest = Counting(10);
  doc.referenceTest = Counting(10);
  ClearHistory(doc);
  FakeFileDialogs dialogs;
  {
    TestDataPage page(doc, 1, false, dialogs);
    page.Open();
    EXPECT_TRUE(page.BoxesEnabled());
    for (int i = 0; i < 16; ++i) EXPECT_EQ(page.BoxText(i), std::to_string(10 + i));
    EXPECT_EQ(page.ChangeBox(0, "300"), "255");
    EXPECT_EQ(page.ChangeBox(15, ""), "0");
    page.Cancel();
  }
  EXPECT_EQ(doc.workingTest, Counting(10));

  TestDataPage page(doc, 1, false, dialogs);
  page.Open();
  page.ChangeBox(0, "300");
  page.ChangeBox(15, "");
  page.ChangeBox(7, "7");
  page.Ok();
  TestDataRecord expected = Counting(10);
  expected[0] = 255;
  expected[7] = 7;
  expected[15] = 0;
  EXPECT_EQ(doc.workingTest, expected);
  EXPECT_EQ(doc.referenceTest, Counting(10));  // only a save makes it the reference
  EXPECT_TRUE(dialogs.calls.empty());
  // The OK is one undo step; the cancelled dialog was none.
  ASSERT_EQ(doc.history.UndoCount(), 1u);
  EXPECT_EQ(doc.history.UndoName(), (UndoStepName{12013, 0, {}}));
  ASSERT_TRUE(doc.history.Undo(doc));
  EXPECT_EQ(doc.workingTest, Counting(10));
}

TEST(TestDataPage, EditLockDisablesTheBoxes) {
  Document doc;
  FakeFileDialogs dialogs;
  EXPECT_FALSE(TestDataPage(doc, 1, true, dialogs).BoxesEnabled());
}

TEST(TestDataPage, LoadReadsTheFirstSixteenBytesIntoTheLocalCopyOnly) {
  TempDir dir;
  Document doc;
  doc.workingTest = Counting(1);
  FakeFileDialogs dialogs;
  TestDataPage page(doc, 1, false, dialogs);
  page.Open();

  // Cancelled: nothing is read.
  EXPECT_FALSE(page.Load());
  EXPECT_EQ(dialogs.calls.back(), "open Test Data File (*.ted)|*.ted");

  // A file too short to hold a record, and a folder, change nothing.
  for (const std::string& bad : {dir.Write("short.ted", "0123456789"), (dir / "")}) {
    dialogs.openAnswer = bad;
    EXPECT_FALSE(page.Load()) << bad;
    EXPECT_EQ(page.Local(), Counting(1));
    EXPECT_EQ(page.BoxText(0), "1");
    EXPECT_TRUE(doc.testDataFile.empty());
  }

  const std::string good = dir.Write("bench.ted", Bytes(Counting(100)) + "and more");
  dialogs.openAnswer = good;
  EXPECT_TRUE(page.Load());
  EXPECT_EQ(page.Local(), Counting(100));
  EXPECT_EQ(page.BoxText(15), "115");
  EXPECT_EQ(doc.testDataFile, good);
  EXPECT_EQ(doc.workingTest, Counting(1));  // until OK
  page.Ok();
  EXPECT_EQ(doc.workingTest, Counting(100));
}

TEST(TestDataPage, SaveStartsWithTheDataFilesTedAndWritesTheBoxes) {
  TempDir dir;
  Document doc;
  doc.fileName = dir / "radio.dat";
  const std::string data = dir.Write("radio.dat", std::string(8597, 'D'));
  FakeFileDialogs dialogs;
  TestDataPage page(doc, 2, false, dialogs);
  page.Open();
  page.ChangeBox(3, "33");

  EXPECT_FALSE(page.Save());  // cancelled
  EXPECT_EQ(dialogs.calls.back(), "save " + (dir / "radio.ted") + " 测试数据文件 (*.ted)|*.ted");

  // An existing longer file keeps its bytes beyond the record.
  const std::string ted = dir.Write("radio.ted", std::string(20, 'x'));
  dialogs.saveAnswer = ted;
  EXPECT_TRUE(page.Save());
  TestDataRecord expected{};
  expected[3] = 33;
  EXPECT_EQ(ReadAll(ted), Bytes(expected) + "xxxx");
  EXPECT_EQ(doc.testDataFile, ted);
  EXPECT_EQ(ReadAll(data), std::string(8597, 'D'));
  // Saving alone does not change the working record.
  EXPECT_EQ(doc.workingTest, TestDataRecord{});

  // A folder cannot be written: no file, no current test data file.
  dialogs.saveAnswer = dir / "";
  EXPECT_FALSE(page.Save());
  EXPECT_EQ(doc.testDataFile, ted);
}

}  // namespace
}  // namespace tq
