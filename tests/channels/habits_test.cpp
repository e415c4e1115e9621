// The habits file: 10 bytes, five 16-bit little-endian integers 0 / -1.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "channels/core/Habits.h"

namespace tq {
namespace {

namespace fs = std::filesystem;

// Each test gets its own temp folder, named after the test and removed before and after, with the
// habits path built from it by HabitFilePath.
class HabitsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("tq_habits_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = HabitFilePath(dir_.string());
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Write replaces the whole file in binary mode, and Read returns every byte.
  void Write(const std::string& bytes) {
    std::ofstream(path_, std::ios::binary) << bytes;
  }
  std::string Read() {
    std::ifstream in(path_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  fs::path dir_;
  std::string path_;
};

TEST_F(HabitsFile, IsNamedHabitIniInTheProgramFolder) {
  EXPECT_EQ(fs::path(path_).filename(), "Habit.ini");
  EXPECT_EQ(fs::path(path_).parent_path(), dir_);
}

// A missing file, an empty file, nine bytes (one short of the record) or a path that is a folder
// must each give default-constructed Habits.
TEST_F(HabitsFile, MissingShortOrEmptyFilesGiveAllFalse) {
  EXPECT_EQ(Habits::Load(path_), Habits{});
  Write("");
  EXPECT_EQ(Habits::Load(path_), Habits{});
  Write(std::string("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 9));
  EXPECT_EQ(Habits::Load(path_), Habits{});
  fs::remove(path_);
  fs::create_directory(path_);  // unreadable as a file
  EXPECT_EQ(Habits::Load(path_), Habits{});
}

// pasteInserts is the second integer and offsetDisplay the fifth. True is written as FF FF, which
// is −1 in 16-bit little-endian.
TEST_F(HabitsFile, SavesTrueAsMinusOneInOrder) {
  Habits h;
  h.pasteInserts = true;
  h.offsetDisplay = true;
  ASSERT_TRUE(h.Save(path_));
  EXPECT_EQ(Read(), std::string("\x00\x00\xFF\xFF\x00\x00\x00\x00\xFF\xFF", 10));
  EXPECT_EQ(Habits::Load(path_), h);
}

// Each pass sets only the high byte of integer i, making it 256. Exactly habit i must read true,
// so AsArray follows file order, and each habit reads only its own integer.
TEST_F(HabitsFile, ReadsEachHabitFromItsOwnInteger) {
  for (int i = 0; i < 5; ++i) {
    std::string bytes(10, '\0');
    bytes[i * 2 + 1] = '\x01';  // 256: any non-zero integer is true
    Write(bytes);
    const auto values = Habits::Load(path_).AsArray();
    for (int j = 0; j < 5; ++j) EXPECT_EQ(values[j], i == j) << i << " " << j;
  }
}

// pasteConfirmOff is the first integer. Bytes after the ten-byte record must survive a save.
TEST_F(HabitsFile, RewritingKeepsWhatFollowsTheRecord) {
  Write(std::string(10, '\0') + "tail");
  Habits h;
  h.pasteConfirmOff = true;
  ASSERT_TRUE(h.Save(path_));
  EXPECT_EQ(Read(), std::string("\xFF\xFF", 2) + std::string(8, '\0') + "tail");
}

// Save returns false when the folder does not exist rather than creating it.
TEST_F(HabitsFile, AWriteErrorIsReported) {
  Habits h;
  EXPECT_FALSE(h.Save((dir_ / "no" / "such" / "Habit.ini").string()));
}

}  // namespace
}  // namespace tq
