// Folders of the installed versions, the firmware table and the hand-over.
#include <gtest/gtest.h>

#include "app/core/VersionManager.h"
#include "support/FakeProcess.h"
#include "support/FakeUi.h"
#include "support/TempDir.h"

namespace tq {
namespace {

using fakes::FakeProcess;
using fakes::FakeUi;
using fakes::TempDir;

// RootOf cuts at the last separator, backslash or slash alike. A path whose only separator is its
// first character, or that has none, is returned unchanged.
TEST(VersionManager, RootIsTheParentOfTheProgramFolder) {
  struct Case {
    const char* folder;
    const char* root;
  } cases[] = {
      {"D:\\R\\V200", "D:\\R"},
      {"/opt/tq318/V200", "/opt/tq318"},
      {"\\V200", "\\V200"},  // no separator after the first character: its own root
      {"V200", "V200"},
  };
  for (const auto& c : cases) EXPECT_EQ(RootOf(c.folder), c.root) << c.folder;
}

// ProgramPathFor keeps the program's file name and separator style and swaps only the version
// folder under the root: D:\R\V200\TQ_318.exe asked for V210 gives D:\R\V210\TQ_318.exe.
TEST(VersionManager, HandOverStartsTheOtherVersionAndEndsThisOne) {
  FakeProcess process;
  FakeUi ui;
  VersionManager windows("D:\\R\\V200\\TQ_318.exe", process, &ui.ui);
  EXPECT_EQ(windows.ProgramFolder(), "D:\\R\\V200");
  EXPECT_EQ(windows.RootFolder(), "D:\\R");
  EXPECT_EQ(windows.ProgramPathFor("V210"), "D:\\R\\V210\\TQ_318.exe");

  VersionManager linux("/opt/tq318/V200/TQ_318", process, &ui.ui);
  EXPECT_EQ(linux.ProgramPathFor("V210"), "/opt/tq318/V210/TQ_318");
}

// Each Firm entry joins a software version and a firmware version. Supports is true only for a
// listed pair. V300 is listed under both V210 and V220, so SoftwareFor must pick one; it picks
// V210, the earlier entry.
TEST(VersionManager, FirmwareTableDecisions) {
  TempDir dir;
  dir.Write("Version.ini",
            "[Version]\nCurrentVersion=V200\nSoftVersionCount=2\nFirmVersionCount=4\n"
            "[Soft]\nVersion0=V200\nVersion1=V210\n"
            "[Firm]\nFirm0=V200V100\nFirm1=V210V300\nFirm2=V220V300\nFirm3=V200V101\n");
  FakeProcess process;
  FakeUi ui;
  VersionManager vm(dir / "V200/TQ_318", process, &ui.ui);
  vm.Load();
  const VersionTable& t = vm.Table();
  EXPECT_TRUE(t.Supports("V200", "V100"));
  EXPECT_TRUE(t.Supports("V200", "V101"));
  EXPECT_FALSE(t.Supports("V200", "V300"));
  EXPECT_EQ(t.SoftwareFor("V300"), "V210");  // the first entry in file order wins
  EXPECT_EQ(t.SoftwareFor("V999"), "");

  // V300 is served by V210, so the hand-over starts the V210 program beside this one and ends this
  // process without showing any message.
  vm.HandOver("V300");
  ASSERT_EQ(process.started.size(), 1u);
  EXPECT_EQ(process.started[0], dir / "V210/TQ_318");
  EXPECT_TRUE(process.ended);
  EXPECT_TRUE(ui.messages.shown.empty());
}

// Message 9063 is shown both when no listed version serves the firmware and when the other program
// cannot be started. In either case this program keeps running.
TEST(VersionManager, NoServingVersionOrNoProgramShows9063AndStays) {
  TempDir dir;
  dir.Write("Version.ini", "[Version]\nFirmVersionCount=1\n[Firm]\nFirm0=V210V300\n");
  FakeProcess process;
  FakeUi ui;
  VersionManager vm(dir / "V200/TQ_318", process, &ui.ui);
  vm.Load();
  vm.HandOver("V999");
  EXPECT_EQ(ui.messages.Keys(), std::vector<int>{9063});
  EXPECT_TRUE(process.started.empty());

  // startWorks false makes the fake process refuse the start, although V300 is served by V210.
  process.startWorks = false;
  vm.HandOver("V300");
  EXPECT_EQ(ui.messages.Keys(), (std::vector<int>{9063, 9063}));
  EXPECT_FALSE(process.ended);
}

// A count that is missing, not a number, zero, or larger than the entries present leaves the table
// without the pair, so no entry is used from a partly read table.
TEST(VersionManager, IncompleteTableIsEmpty) {
  const char* files[] = {
      "",                                                    // missing keys
      "[Version]\nFirmVersionCount=x\n[Firm]\nFirm0=V200V100\n",  // not a number
      "[Version]\nFirmVersionCount=0\n[Firm]\nFirm0=V200V100\n",
      "[Version]\nFirmVersionCount=999999999\n[Firm]\nFirm0=V200V100\n",  // lies about its size
  };
  for (const char* content : files) {
    TempDir dir;
    dir.Write("Version.ini", content);
    const VersionTable t = ReadVersionTable(dir / "Version.ini");
    EXPECT_FALSE(t.Supports("V200", "V101")) << content;
  }
  TempDir none;
  // A missing file gives a table with no pairs, not an error.
  EXPECT_TRUE(ReadVersionTable(none / "Version.ini").Pairs().empty());
}

TEST(VersionManager, VersionMessageIsBuiltFromItsTexts) {
  fakes::FakeTexts texts;
  EXPECT_EQ(VersionMessage(texts, "V101", VersionKind::Radio),
            "T9062\r\nT9060 V1.01\r\nT9061 V2.00");
  EXPECT_EQ(VersionMessage(texts, "V300", VersionKind::File),
            "T9062\r\nT9064 V3.00\r\nT9061 V2.00");
}

// The shipped table must list the program's own firmware and also V200 as firmware, since the data
// files this program writes carry that tag.
TEST(VersionManager, ShippedTableServesOwnFirmwareAndFileTag) {
  const VersionTable t = ReadVersionTable(std::string(TQ_DIST_ROOT) + "/Version.ini");
  EXPECT_TRUE(t.Supports("V200", "V100"));
  EXPECT_TRUE(t.Supports("V200", "V200"));  // the tag of the data files this program writes
}

}  // namespace
}  // namespace tq
