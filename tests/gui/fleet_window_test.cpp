// Program > Write to Many Radios... on the real serial port against a bench of
// simulated radios: each radio backed up before its write as Settings > Write
// options say, the results and the log in the window's language, and the log
// file kept for the next run.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "GuiFixture.h"
#include "RadioSimProcess.h"
#include "app/core/FleetPageModel.h"
#include "app/core/WriteOptions.h"
#include "app/gui/FrmFleet.h"
#include "model/BackupFolder.h"
#include "support/TextSearch.h"

namespace tq::gui {
namespace {

using fakes::Contains;
using fakes::NonEmptyLines;

using testing::RadioSim;
using testing::StartedProgram;
using testing::WaitFor;

constexpr const char* kChineseSetup =
    "[language]\nIsFirstRun=0\ncomPort=1\nHandshaking=0\nStopBit=1\nLock=0\nFactory=0\nCurrentLanguage=2\n";

QString SampleMemory() {
  return QString::fromStdString((std::filesystem::path(TQ_DIST_ROOT).parent_path() / "sample" / "sample-radio.bin").string());
}

// Three radios, the second of another band; the dialog over the program's document.
struct FleetRun {
  RadioSim bench{{"--memory", SampleMemory(), "--radios", "3", "--swap-after-write-ms", "300", "--radio-band", "2=9"}};
  StartedProgram p;
  std::string log;

  explicit FleetRun(const std::string& mysetup) : p(mysetup, {}, bench.Device()) {
    p.OpenMainWindow();
    log = p.inst.dir / "dealer/fleet.csv";
    std::filesystem::create_directories(p.inst.dir / "dealer");
  }

  // Starts a run of three radios with the log and waits for its end.
  bool Run(FrmFleet& fleet) {
    fleet.findChild<QLineEdit*>("TextCount")->setText("3");
    fleet.findChild<QLineEdit*>("TextLog")->setText(QString::fromStdString(log));
    fleet.show();
    fleet.StartButton()->click();
    if (!fleet.Model().Running()) return false;
    return WaitFor([&] { return !fleet.Model().Running(); }, 120000);
  }

  std::vector<std::string> Backups() { return ListBackups(UserBackupFolder(p.App().MySetupPath())); }
};

TEST(FleetWindow, AChineseRunBacksUpEachRadioAndSaysEveryResultInChinese) {
  FleetRun run(kChineseSetup);
  ASSERT_FALSE(run.bench.Device().empty());
  ASSERT_EQ(run.p.App().settings.languageNumber, 2);
  {
    FrmFleet fleet(&run.p.Main(), run.p.App(), run.p.App().document, run.p.App().settings.port, "");
    ASSERT_TRUE(run.Run(fleet)) << fleet.Model().Status();
    const auto& rows = fleet.Model().Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].result, "已写入并校验");
    EXPECT_EQ(rows[1].result, "失败：机器与文件不符 (" + run.p.App().texts.Text(9030) + ")");
    EXPECT_EQ(rows[2].result, "已写入并校验");
    EXPECT_EQ(fleet.Model().Verified(), 2);
    EXPECT_EQ(fleet.Model().Failed(), 1);
  }
  // The window's log says the results in its language.
  const auto lines = NonEmptyLines(fakes::ReadAll(run.log));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(Contains(lines[0], ",已写入并校验")) << lines[0];
  EXPECT_TRUE(Contains(lines[1], ",失败：机器与文件不符 (")) << lines[1];
  EXPECT_TRUE(Contains(lines[2], ",已写入并校验")) << lines[2];

  // Settings > Write options keep a backup (their default): each radio's
  // data was kept before it was written, named by its serial number.
  const auto backups = run.Backups();
  ASSERT_EQ(backups.size(), 3u);
  EXPECT_EQ(ParseBackupName(std::filesystem::path(backups[0]).filename().string()).serial, "2024010100000001");

  // The log file chosen is the next run's: kept per user, shown by the next dialog.
  EXPECT_EQ(RememberedFleetLog(run.p.App().MySetupPath(), ""), run.log);
  FrmFleet again(&run.p.Main(), run.p.App(), run.p.App().document, run.p.App().settings.port, "");
  EXPECT_EQ(again.findChild<QLineEdit*>("TextLog")->text().toStdString(), run.log);
}

TEST(FleetWindow, WithoutBackupsInTheWriteOptionsNoRadioIsReadFirst) {
  FleetRun run(std::string(testing::kEnglishSetup) + "[WriteOptions]\nBackup=0\n");
  ASSERT_FALSE(run.bench.Device().empty());
  ASSERT_FALSE(ReadWriteOptions(run.p.App().MySetupPath()).keepBackup);
  FrmFleet fleet(&run.p.Main(), run.p.App(), run.p.App().document, run.p.App().settings.port, "");
  ASSERT_TRUE(run.Run(fleet)) << fleet.Model().Status();
  ASSERT_EQ(fleet.Model().Rows().size(), 3u);
  EXPECT_EQ(fleet.Model().Rows()[1].result,
            "Failed: the radio does not fit the file (" + run.p.App().texts.Text(9030) + ")");
  EXPECT_EQ(fleet.Model().Verified(), 2);
  EXPECT_TRUE(run.Backups().empty());
  const auto lines = NonEmptyLines(fakes::ReadAll(run.log));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(Contains(lines[0], ",written and verified")) << lines[0];
}

}  // namespace
}  // namespace tq::gui
