// The backups folder: names a radio cannot steer out of the folder, names of
// ours told from the user's own files, and a rotation that removes only the
// oldest of ours.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "model/BackupFolder.h"
#include "platform/core/FileAccess.h"
#include "support/TempDir.h"

namespace tq {
namespace {

namespace fs = std::filesystem;
using fakes::TempDir;

// A fixed moment keeps every expected name known in advance. The names below show its six fields
// written as year-month-day, an underscore, then hour, minute and second with two digits each.
constexpr BackupTime kWhen{2026, 12, 13, 10, 15, 0};

// Each case traces one serial through BackupBaseName. Characters other than ASCII letters, digits
// and the hyphen are dropped, so "/", ".", "_" and blanks vanish. When nothing is left, the "SN"
// prefix goes too. At most 16 characters are kept, and a sequence above 1 adds "_N". For example,
// "AB-12 34" loses its blank to give "SNAB-1234", and sequence 2 adds "_2".
TEST(BackupNameTest, NamesCarryTheSerialNumberAndTheMoment) {
  struct Case {
    std::string serial;
    int sequence;
    std::string name;
  };
  const Case cases[] = {
      {"1234567", 1, "SN1234567_2026-12-13_101500"},
      {"", 1, "2026-12-13_101500"},
      {"        ", 1, "2026-12-13_101500"},             // a blank serial field
      {"AB-12 34", 2, "SNAB-1234_2026-12-13_101500_2"},  // blanks dropped
      {"../../etc/passwd", 1, "SNetcpasswd_2026-12-13_101500"},
      {"a\\b:c*d?e\"f<g>h|i_j", 1, "SNabcdefghij_2026-12-13_101500"},
      {"\xE4\xB8\xAD" "12", 1, "SN12_2026-12-13_101500"},  // non-ASCII bytes dropped
      {std::string(40, '9'), 1, "SN" + std::string(16, '9') + "_2026-12-13_101500"},
  };
  for (const Case& c : cases) {
    const std::string name = BackupBaseName(c.serial, kWhen, c.sequence);
    EXPECT_EQ(name, c.name) << c.serial;
    // Every generated name must read back through ParseBackupName, with ".dat" added, to the same
    // stamp and sequence. This keeps naming and parsing from drifting apart.
    const BackupName parsed = ParseBackupName(name + ".dat");
    EXPECT_TRUE(parsed.ok) << name;
    EXPECT_EQ(parsed.stamp, "2026-12-13_101500");
    EXPECT_EQ(parsed.sequence, c.sequence);
  }
}

TEST(BackupNameTest, OnlyOurNamesAreBackups) {
  struct Case {
    std::string file;
    bool ours;
  };
  const Case cases[] = {
      {"SN1234567_2026-12-13_101500.dat", true},
      {"2026-12-13_101500.dat", true},
      {"2026-12-13_101500_12.dat", true},
      {"SN1_2026-12-13_101500.DAT", true},
      {"SN1234567_2026-12-13_101500.NVD", false},
      {"SN1234567_2026-12-13_101500.dat.bak", false},
      {"my radio.dat", false},
      {"SN_2026-12-13_101500.dat", false},
      {"SN1234567_2026-12-13_1015.dat", false},
      {"SN1234567_2026-12-13_101500_1.dat", false},
      {"SN1234567_2026-12-13_101500_02.dat", false},
      {"SN1234567_2026-12-13_101500 copy.dat", false},
      {"x2026-12-13_101500.dat", false},
      {"SN12/34_2026-12-13_101500.dat", false},
  };
  // The cases fix the shape of a name of ours: an optional "SN" with at least one character after
  // it, a stamp with six time digits, and an optional "_N" where N is at least 2 with no leading
  // zero. The extension is .dat, and .DAT is taken too. "_1" is refused because the first backup
  // of a moment never carries a suffix, and "_02" because of its zero. Side files, other prefixes,
  // a slash or any text after the stamp fail.
  for (const Case& c : cases) EXPECT_EQ(ParseBackupName(c.file).ok, c.ours) << c.file;
}

// Backup writes the ".NVD" side file and then the ".dat" file of one base name, and returns what
// TempDir::Write gives for the ".dat" file.
class BackupFolderTest : public ::testing::Test {
 protected:
  std::string Backup(const std::string& base) {
    dir.Write("backups/" + base + ".NVD", "side");
    return dir.Write("backups/" + base + ".dat", "data");
  }
  std::string Folder() const { return dir / "backups"; }
  TempDir dir;
};

TEST_F(BackupFolderTest, RotationRemovesTheOldestOfOursOnly) {
  // Written out of order, serials mixed: the moment in the name decides.
  Backup("SN2_2026-12-13_101500");
  // The backups are created out of time order, so a listing that followed creation order or serial
  // would fail the checks below.
  Backup("SN1_2025-01-01_000000");
  Backup("2026-12-13_101500_2");
  Backup("SN1_2026-06-30_235959");
  // A user file, a name with a further extension, and a directory with a backup-shaped name must
  // be neither listed nor removed.
  dir.Write("backups/my radio.dat", "mine");
  dir.Write("backups/2000-01-01_000000.dat.old", "mine");
  fs::create_directories(Folder() + "/2000-01-01_000001.dat");  // a folder with our kind of name

  // Only the four ".dat" files that parse as ours are listed, oldest stamp first. The serial plays
  // no part: SN1 and SN2 interleave by moment, and "_2" comes after the unsuffixed name of the
  // same second.
  const auto listed = ListBackups(Folder());
  ASSERT_EQ(listed.size(), 4u);
  EXPECT_EQ(fs::path(listed[0]).filename(), "SN1_2025-01-01_000000.dat");
  EXPECT_EQ(fs::path(listed[1]).filename(), "SN1_2026-06-30_235959.dat");
  EXPECT_EQ(fs::path(listed[2]).filename(), "SN2_2026-12-13_101500.dat");
  EXPECT_EQ(fs::path(listed[3]).filename(), "2026-12-13_101500_2.dat");

  // Keeping 2 of the 4 removes the two oldest, and each removal takes its ".NVD" partner with it.
  // The newer pairs and every foreign entry stay.
  const auto removed = PruneBackups(Folder(), 2);
  ASSERT_EQ(removed.size(), 2u);
  EXPECT_FALSE(fs::exists(Folder() + "/SN1_2025-01-01_000000.dat"));
  EXPECT_FALSE(fs::exists(Folder() + "/SN1_2025-01-01_000000.NVD"));
  EXPECT_FALSE(fs::exists(Folder() + "/SN1_2026-06-30_235959.NVD"));
  EXPECT_TRUE(fs::exists(Folder() + "/SN2_2026-12-13_101500.dat"));
  EXPECT_TRUE(fs::exists(Folder() + "/2026-12-13_101500_2.NVD"));
  EXPECT_TRUE(fs::exists(Folder() + "/my radio.dat"));
  EXPECT_TRUE(fs::exists(Folder() + "/2000-01-01_000000.dat.old"));
  EXPECT_TRUE(fs::is_directory(Folder() + "/2000-01-01_000001.dat"));

  // Pruning again at the limit removes nothing. A folder that does not exist yields an empty list,
  // even with a keep count of zero.
  EXPECT_TRUE(PruneBackups(Folder(), 2).empty());
  EXPECT_TRUE(PruneBackups(dir / "missing", 0).empty());
}

TEST_F(BackupFolderTest, ASecondBackupInTheSameSecondGetsANameOfItsOwn) {
  std::string why;
  ASSERT_TRUE(PrepareBackupFolder(Folder(), why)) << why;
  // Two saves with the same serial and moment: the first takes the plain name, the second gets
  // "_2".
  EXPECT_EQ(fs::path(SaveBackup(Document(), Folder(), "77", kWhen, 50).path).filename(), "SN77_2026-12-13_101500.dat");
  EXPECT_EQ(fs::path(SaveBackup(Document(), Folder(), "77", kWhen, 50).path).filename(),
            "SN77_2026-12-13_101500_2.dat");
  // A lone side file with sequence 3 is enough to make that name taken, so the next save skips to
  // "_4". The stray file keeps its content.
  dir.Write("backups/SN77_2026-12-13_101500_3.NVD", "a side file alone");
  EXPECT_EQ(fs::path(SaveBackup(Document(), Folder(), "77", kWhen, 50).path).filename(),
            "SN77_2026-12-13_101500_4.dat");
  EXPECT_EQ(fakes::ReadAll(Folder() + "/SN77_2026-12-13_101500_3.NVD"), "a side file alone");
}

// Another write (another program, a second radio of the same serial number)
// takes a name in the very moment this one would: its file is never
// replaced, and this backup goes to the next free name.
TEST_F(BackupFolderTest, ABackupNeverReplacesAFileThatAppearsMeanwhile) {
  std::string why;
  ASSERT_TRUE(PrepareBackupFolder(Folder(), why)) << why;
  // Each pass lets a foreign writer take either the data file or the side file of the first name,
  // starting from an empty folder.
  for (const std::string taken : {"SN77_2026-12-13_101500.dat", "SN77_2026-12-13_101500.NVD"}) {
    SCOPED_TRACE(taken);
    fs::remove_all(Folder());
    fs::create_directories(Folder());
    bool raced = false;
    // At the first rename aimed at the name under test, the hook writes a foreign file there. The
    // name was free when chosen but is taken just before the rename lands. Returning None lets the
    // real step go on.
    SetFileFaultHookForTesting([&](FileStep step, const std::string& path) {
      if (step == FileStep::Rename && !raced && fs::path(path).filename() == taken) {
        raced = true;
        dir.Write("backups/" + taken, "theirs");
      }
      return StepFault::None;
    });
    const SavedBackup saved = SaveBackup(Document(), Folder(), "77", kWhen, 50);
    // The hook is cleared right after the save so it cannot reach later tests.
    SetFileFaultHookForTesting(nullptr);
    EXPECT_TRUE(raced);
    EXPECT_EQ(fs::path(saved.path).filename(), "SN77_2026-12-13_101500_2.dat");
    EXPECT_EQ(fakes::ReadAll(Folder() + "/" + taken), "theirs");
    EXPECT_TRUE(fs::exists(Folder() + "/SN77_2026-12-13_101500_2.NVD"));
    // Only theirs and ours: nothing half made of the name that was taken.
    int files = 0;
    // Three regular files are expected: the foreign one and the "_2" pair. A temporary file or a
    // lone partner from the abandoned first name would raise the count.
    for (const auto& e : fs::directory_iterator(Folder())) files += e.is_regular_file();
    EXPECT_EQ(files, 3);
  }
}

// A backup that cannot be written says the system's reason, and leaves
// nothing behind.
TEST_F(BackupFolderTest, ABackupThatCannotBeWrittenSaysWhyAndLeavesNothing) {
  std::string why;
  ASSERT_TRUE(PrepareBackupFolder(Folder(), why)) << why;
  // Injected failures report ENOSPC here, and the error is set back to EIO afterwards. This way
  // the reported errno and text are shown to follow the injected value.
  SetFileFaultErrorForTesting(ENOSPC);
  // The hook fails every write of a temporary file that has a path, so no file of the backup
  // reaches its final name.
  SetFileFaultHookForTesting([](FileStep step, const std::string& path) {
    return step == FileStep::WriteTemporary && !path.empty() ? StepFault::Fail : StepFault::None;
  });
  const SavedBackup saved = SaveBackup(Document(), Folder(), "77", kWhen, 50);
  SetFileFaultHookForTesting(nullptr);
  SetFileFaultErrorForTesting(EIO);
  EXPECT_TRUE(saved.path.empty());
  EXPECT_EQ(saved.error, ENOSPC);
  EXPECT_EQ(saved.why, std::strerror(ENOSPC));
  EXPECT_TRUE(fs::is_empty(Folder()));
}

TEST_F(BackupFolderTest, AFolderThatCannotBeMadeIsRefusedWithTheReason) {
  // A path under a regular file fails for root too.
  const std::string file = dir.Write("plain", "a file");
  std::string why;
  // A folder below a regular file and a path that is itself a regular file are both refused, each
  // with a reason. why is cleared in between so the second reason is shown to be written anew.
  EXPECT_FALSE(PrepareBackupFolder(file + "/backups", why));
  EXPECT_FALSE(why.empty());
  why.clear();
  EXPECT_FALSE(PrepareBackupFolder(file, why));
  EXPECT_FALSE(why.empty());
  // Missing parent folders are created all the way down.
  EXPECT_TRUE(PrepareBackupFolder(dir / "a/b/c", why)) << why;
  EXPECT_TRUE(fs::is_directory(dir / "a/b/c"));
  EXPECT_TRUE(fs::is_empty(dir / "a/b/c"));  // the probe is gone
}

TEST(BackupFolderPlaceTest, BesideTheSettingsFolder) {
  // BackupFolderBeside places "backups" beside the folder that holds the settings file. Relative
  // paths stay relative, and "V200/.." cancels out.
  EXPECT_EQ(BackupFolderBeside("/home/u/.config/tq318/language/mysetup.ini"), "/home/u/.config/tq318/backups");
  EXPECT_EQ(BackupFolderBeside("build/dist/language/mysetup.ini"), "build/dist/backups");
  EXPECT_EQ(BackupFolderBeside("/opt/tq318/V200/../language/mysetup.ini"), "/opt/tq318/backups");
}

}  // namespace
}  // namespace tq
