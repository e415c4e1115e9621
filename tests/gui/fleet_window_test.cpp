// Program > Write to Many Radios... on the real serial port against a bench of
// simulated radios: each radio backed up before its write as Settings > Write
// options say, the results in the window's language and the log in English
// (an interchange file) naming the memory each radio was sent, and the log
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
#include "app/core/LanguageTexts.h"
#include "app/core/Sha256.h"
#include "app/core/WriteOptions.h"
#include "app/gui/FrmFleet.h"
#include "model/BackupFolder.h"
#include "model/DataFile.h"
#include "support/TempDir.h"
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
  fakes::TempDir dumps;
  RadioSim bench{{"--memory", SampleMemory(), "--radios", "3", "--swap-after-write-ms", "300", "--radio-band", "2=9",
                  "--dump-on-exit", QString::fromStdString(dumps / "radio.bin")}};
  StartedProgram p;
  std::string log;

  explicit FleetRun(const std::string& mysetup) : p(mysetup, {}, bench.Device()) {
    p.OpenMainWindow();
    log = p.inst.dir / "dealer/fleet.csv";
    std::filesystem::create_directories(p.inst.dir / "dealer");
  }

  // The SHA-256 of what radio n holds of the memory a write sends.
  std::string Sha256OfRadio(int n) {
    bench.Stop();
    const std::string dump = fakes::ReadAll(dumps / ("radio.bin." + std::to_string(n)));
    return ToHex(Sha256Of(dump.substr(0, 0x0B10)));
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
  // The document as the radios get it: read from no file, and edited.
  ASSERT_TRUE(run.p.App().document.untitled);
  run.p.App().document.working.Channels[0].RxFre = "44650000";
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
  // The log is English whatever the window's language, with its header; it
  // names no file the radios did not get (the document is no file's) and
  // gives the SHA-256 of the memory each radio was sent (none for the radio
  // that got nothing).
  const auto lines = NonEmptyLines(fakes::ReadAll(run.log));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0],
            "time,serial number,model,band,firmware,data file,SHA-256 of the radio memory written,values,result");
  EXPECT_TRUE(Contains(lines[1], ",unsaved changes," + run.Sha256OfRadio(1) + ",,written and verified")) << lines[1];
  const LanguageTexts english(std::string(TQ_PROGRAM_DIR) + "/language/english.ini");
  EXPECT_TRUE(Contains(lines[2], ",unsaved changes,,,failed: the radio does not fit the file (" + english.Text(9030)))
      << lines[2];
  EXPECT_TRUE(Contains(lines[3], ",unsaved changes," + run.Sha256OfRadio(3) + ",,written and verified")) << lines[3];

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
  // A document saved as it is: the log names its file.
  Document& doc = run.p.App().document;
  doc.fileName = run.p.inst.dir / "dealer/radio.dat";
  ASSERT_TRUE(SaveDataFile(doc, run.p.App().ui()));
  FrmFleet fleet(&run.p.Main(), run.p.App(), run.p.App().document, run.p.App().settings.port, "");
  ASSERT_TRUE(run.Run(fleet)) << fleet.Model().Status();
  ASSERT_EQ(fleet.Model().Rows().size(), 3u);
  EXPECT_EQ(fleet.Model().Rows()[1].result,
            "Failed: the radio does not fit the file (" + run.p.App().texts.Text(9030) + ")");
  EXPECT_EQ(fleet.Model().Verified(), 2);
  EXPECT_TRUE(run.Backups().empty());
  const auto lines = NonEmptyLines(fakes::ReadAll(run.log));
  ASSERT_EQ(lines.size(), 1u + 3u);
  EXPECT_TRUE(Contains(lines[1], "," + doc.fileName + "," + run.Sha256OfRadio(1) + ",,written and verified"))
      << lines[1];
}

}  // namespace
}  // namespace tq::gui
