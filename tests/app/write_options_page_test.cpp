// Settings > Write options without its window: what it shows, what OK keeps
// in mysetup.ini, and a settings file that cannot be written.
#include <gtest/gtest.h>

#include "app/core/WriteOptionsPage.h"
#include "platform/core/IniFile.h"
#include "support/FakeUi.h"
#include "support/TempDir.h"

namespace tq {
namespace {

// The defaults are backup on, 50 kept and verify on. The kept count is enabled only while backup
// is on.
TEST(WriteOptionsPage, ShowsTheDefaultsAndKeepsWhatOkSaves) {
  fakes::TempDir dir;
  const std::string ini = dir.Write("language/mysetup.ini", "[language]\nCurrentLanguage=1\n");
  fakes::FakeUi ui;
  {
    WriteOptionsPage page(ini, ui.ui);
    EXPECT_TRUE(page.KeepBackup());
    EXPECT_EQ(page.BackupsKept(), 50);
    EXPECT_TRUE(page.Verify());
    EXPECT_TRUE(page.KeptEnabled());
    // The folder text is text 10416 followed by the backups folder, which sits beside the language
    // folder.
    EXPECT_EQ(page.FolderText(), "T10416\n" + (dir / "backups"));
    page.SetKeepBackup(false);
    EXPECT_FALSE(page.KeptEnabled());
    page.SetBackupsKept(7);
    page.SetVerify(false);
    // Nothing is kept before OK.
    EXPECT_EQ(ReadWriteOptions(ini), WriteOptions{});
    ASSERT_TRUE(page.Ok());
  }
  // Ok rewrites only the write options and leaves the file's other keys as they were.
  EXPECT_EQ(ini::Read(ini, "language", "CurrentLanguage"), "1");
  WriteOptionsPage again(ini, ui.ui);
  EXPECT_FALSE(again.KeepBackup());
  EXPECT_EQ(again.BackupsKept(), 7);
  EXPECT_FALSE(again.Verify());
  EXPECT_TRUE(ui.messages.shown.empty());
}

// A stored count above the dialog's maximum is read down to it. Typed counts are clamped into 1 to
// 999: 0 and -3 become 1, and 1000 becomes 999.
TEST(WriteOptionsPage, HoldsTheNumberOfBackupsWithinWhatTheDialogOffers) {
  fakes::TempDir dir;
  const std::string ini = dir.Write("language/mysetup.ini", "[WriteOptions]\nBackupsKept=5000\n");
  fakes::FakeUi ui;
  WriteOptionsPage page(ini, ui.ui);
  EXPECT_EQ(page.BackupsKept(), kDialogMaxBackupsKept);
  for (const auto& [typed, kept] : {std::pair{0, 1}, {-3, 1}, {1, 1}, {999, 999}, {1000, 999}}) {
    page.SetBackupsKept(typed);
    EXPECT_EQ(page.BackupsKept(), kept) << typed;
  }
}

// When the settings file cannot be written, Ok returns false and shows message 10415 with the
// path, so the page can stay open for another try.
TEST(WriteOptionsPage, ASettingsFileThatCannotBeWrittenSaysSoAndStaysOpen) {
  fakes::TempDir dir;
  // The settings "file" is a folder.
  const std::string ini = dir / "language/mysetup.ini";
  std::filesystem::create_directories(ini);
  fakes::FakeUi ui;
  WriteOptionsPage page(ini, ui.ui);
  page.SetVerify(false);
  EXPECT_FALSE(page.Ok());
  ASSERT_EQ(ui.messages.Keys(), std::vector<int>{10415});
  EXPECT_NE(ui.messages.shown[0].text.find(ini), std::string::npos);
}

}  // namespace
}  // namespace tq
