// Where the preference files are read and written: beside the programs in a
// tree the user may write (the build tree), in the user's configuration
// folder for an installed tree, starting from the shipped file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/core/IniFile.h"
#include "platform/core/PreferenceFiles.h"
#include "support/TempDir.h"

namespace tq {
namespace {

namespace fs = std::filesystem;
using fakes::ReadAll;
using fakes::TempDir;

class PreferenceFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tree.Write("language/mysetup.ini", "[language]\ncomPort=3\nLock=0\n");
    tree.Write("V200/Habit.ini", std::string(10, '\0'));
    SetUserPreferenceFolder(user / "tq318");
  }
  void TearDown() override { SetUserPreferenceFolder(""); }
  void MarkInstalled() { tree.Write("PerUserSettings", "installed\n"); }

  TempDir tree;
  TempDir user;
};

TEST_F(PreferenceFilesTest, ABuildTreeKeepsItsFilesInPlace) {
  for (const std::string name : {"language/mysetup.ini", "V200/Habit.ini", "V200/Setting.ini"})
    EXPECT_EQ(PreferenceFilePath(tree / name), tree / name) << name;
  SetUserPreferenceFolder("");
  MarkInstalled();
  EXPECT_EQ(PreferenceFilePath(tree / "language/mysetup.ini"), tree / "language/mysetup.ini");
  EXPECT_FALSE(fs::exists(user / "tq318"));
}

TEST_F(PreferenceFilesTest, AnInstalledTreeGivesEachUserACopyThatTheUserKeeps) {
  MarkInstalled();
  const std::string shipped = tree / "language/mysetup.ini";
  const std::string mine = PreferenceFilePath(shipped);
  EXPECT_EQ(mine, user / "tq318/language/mysetup.ini");
  // The shipped settings are the user's defaults...
  EXPECT_EQ(ini::ReadInt(mine, "language", "comPort", 0), 3);
  // ...and the user's writes stay in the user's copy.
  ASSERT_TRUE(ini::Write(mine, "language", "comPort", "7"));
  EXPECT_EQ(PreferenceFilePath(shipped), mine);
  EXPECT_EQ(ini::ReadInt(PreferenceFilePath(shipped), "language", "comPort", 0), 7);
  EXPECT_EQ(ReadAll(shipped), "[language]\ncomPort=3\nLock=0\n");

  // A file the tree does not ship is simply the user's, once written.
  const std::string setting = PreferenceFilePath(tree / "V200/Setting.ini");
  EXPECT_EQ(setting, user / "tq318/V200/Setting.ini");
  EXPECT_FALSE(fs::exists(setting));
  EXPECT_EQ(PreferenceFilePath(tree / "V200/Habit.ini"), user / "tq318/V200/Habit.ini");
  EXPECT_EQ(ReadAll(user / "tq318/V200/Habit.ini"), std::string(10, '\0'));
  // No temporary copy stays behind.
  int files = 0;
  for (const auto& e : fs::recursive_directory_iterator(user.Path())) files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 2);
}

TEST_F(PreferenceFilesTest, AFolderTheUserCannotWriteIsAnInstallationToo) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes every folder";
  fs::permissions(tree / "V200", fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_EQ(PreferenceFilePath(tree / "V200/Habit.ini"), user / "tq318/V200/Habit.ini");
  fs::permissions(tree / "V200", fs::perms::owner_all);
}

TEST_F(PreferenceFilesTest, WithoutAUsableUserFolderTheShippedFileIsRead) {
  MarkInstalled();
  user.Write("blocked", "a file where the folder should be");
  SetUserPreferenceFolder(user / "blocked");
  EXPECT_EQ(PreferenceFilePath(tree / "language/mysetup.ini"), tree / "language/mysetup.ini");
}

}  // namespace
}  // namespace tq
