// Program > Write to many radios...: the dialog's rows, counts, cue and
// checks, without Qt.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/core/FleetPageModel.h"
#include "app/core/LanguageTexts.h"
#include "platform/core/IniFile.h"
#include "support/FakeUi.h"
#include "support/TempDir.h"

namespace tq {
namespace {

// A page model over fake texts that carry three texts with %1. changes counts each call to the
// model's changed callback.
struct Page {
  fakes::FakeTexts texts;
  FleetPageModel model{texts};
  int changes = 0;
  Page() {
    texts.texts[kKeyFleetWriting] = "Writing radio %1...";
    texts.texts[kKeyFleetFailedWhy] = "Failed: %1";
    texts.texts[kKeyFleetTimeout] = "No new radio for %1 minutes.";
    model.changed = [this] { ++changes; };
  }
};

TEST(FleetPage, ARunGrowsOneRowPerRadioWithCountsAndTheCue) {
  Page p;
  // Started marks the run as running and raises the cue to connect the first radio.
  p.model.Started();
  EXPECT_TRUE(p.model.Running());
  EXPECT_TRUE(p.model.NextRadioCue());  // connect the first radio
  EXPECT_EQ(p.model.Status(), "T10332");

  const FleetRadio a{"S1", "TQ-318", "400 - 480 MHz", "V100"};
  // RadioStarted adds a row whose result is the writing text, with the radio number put in place
  // of %1. It also drops the cue.
  p.model.RadioStarted(1, a);
  EXPECT_FALSE(p.model.NextRadioCue());
  ASSERT_EQ(p.model.Rows().size(), 1u);
  EXPECT_EQ(p.model.Rows()[0].result, "Writing radio 1...");
  EXPECT_FALSE(p.model.Rows()[0].finished);
  // The last field is milliseconds: 9460 shows in the seconds column as 9.5, with one decimal,
  // rounded.
  p.model.RadioFinished(FleetRecord{1, a, FleetResult::Verified, FleetReason::None, "", 0, 9460});
  // WaitingForNext raises the cue again and changes the status text.
  p.model.WaitingForNext();
  EXPECT_TRUE(p.model.NextRadioCue());
  EXPECT_EQ(p.model.Status(), "T10333");

  const FleetRadio b{"S2", "TQ-318", "136 - 174 MHz", "V100"};
  p.model.RadioStarted(2, b);
  // With a Password reason, the row reads as the failed text with the reason's text put in place
  // of %1.
  p.model.RadioFinished(FleetRecord{2, b, FleetResult::Failed, FleetReason::Password, "", 0, 1200});
  ASSERT_EQ(p.model.Rows().size(), 2u);
  EXPECT_EQ(p.model.Rows()[0].result, "T10335");
  EXPECT_EQ(p.model.Rows()[0].seconds, "9.5");
  EXPECT_TRUE(p.model.Rows()[0].verified);
  EXPECT_EQ(p.model.Rows()[1].result, "Failed: T10349");
  EXPECT_EQ(p.model.Verified(), 1);
  EXPECT_EQ(p.model.Failed(), 1);
  // The counts text joins each label and its count, with four spaces between the verified and
  // failed parts.
  EXPECT_EQ(p.model.CountsText(), "T10330 1    T10331 1");

  // The timeout status puts these minutes in place of %1.
  p.model.timeoutMinutes = 240;
  p.model.RunEnded(FleetEnd::Timeout);
  EXPECT_FALSE(p.model.Running());
  EXPECT_FALSE(p.model.NextRadioCue());
  EXPECT_EQ(p.model.Status(), "No new radio for 240 minutes.");
  // Each step calls changed, so a run this long calls it more than five times.
  EXPECT_GT(p.changes, 5);

  // A new run starts with an empty table.
  p.model.Started();
  EXPECT_TRUE(p.model.Rows().empty());
  EXPECT_EQ(p.model.Verified(), 0);
}

TEST(FleetPage, StartIsRefusedForACountOrIdThatCannotBe) {
  Page p;
  int count = -1;
  // A count that is not a number, a negative one, and a seven-digit one are all refused with the
  // same message.
  for (const char* bad : {"x", "-1", "1234567"}) {
    p.model.countText = bad;
    EXPECT_EQ(p.model.CheckStart(count), "T10344") << bad;
  }
  p.model.countText = "30";
  EXPECT_EQ(p.model.CheckStart(count), "");
  EXPECT_EQ(count, 30);
  p.model.ownIdOn = true;
  p.model.ownIdStart = "9999999990";
  // An own-ID start this large is refused; 101 passes. With own IDs off, the start is not checked
  // at all.
  EXPECT_NE(p.model.CheckStart(count), "");
  p.model.ownIdStart = "101";
  EXPECT_EQ(p.model.CheckStart(count), "");
  p.model.ownIdOn = false;
  p.model.ownIdStart = "1";
  EXPECT_EQ(p.model.CheckStart(count), "");  // not used
}

// The shipped language files, as the window reads them.
LanguageTexts Shipped(const char* file) {
  // Reads the language files shipped in the source tree's dist/program/language folder.
  return LanguageTexts(std::string(TQ_SOURCE_DIR) + "/dist/program/language/" + file);
}

// Builds a record for radio 3, with detail and a count of further differences. Cancelled and
// Interrupted have results of their own, so the result is set to match those reasons.
FleetRecord Failed(FleetReason reason, std::string detail, int more = 0) {
  FleetRecord r{3, FleetRadio{"S3", "TQ-318", "400 - 480 MHz", "V100"}, FleetResult::Failed, reason,
                std::move(detail), more, 800};
  if (reason == FleetReason::Cancelled) r.result = FleetResult::Cancelled;
  if (reason == FleetReason::Interrupted) r.result = FleetResult::Interrupted;
  return r;
}

TEST(FleetPage, AChineseWindowSaysEveryReasonInChinese) {
  const LanguageTexts chinese = Shipped("chinese.ini");
  const LanguageTexts english = Shipped("english.ini");
  struct Case {
    FleetRecord record;
    std::string chinese;
    std::string english;  // as the command line and its log say it
  };
  const std::vector<Case> cases{
      {Failed(FleetReason::Cancelled, ""), "已取消", "cancelled"},
      {Failed(FleetReason::Interrupted, ""), "传输中断，请重新写入", "interrupted, write it again"},
      {Failed(FleetReason::WrongModel, "频段错误！"), "机器与文件不符 (频段错误！)",
       "the radio does not fit the file (频段错误！)"},
      {Failed(FleetReason::Password, "密码错误！"), "密码错误 (密码错误！)", "password refused (密码错误！)"},
      {Failed(FleetReason::Refused, ""), "机器拒绝编程", "the radio refuses programming"},
      {Failed(FleetReason::BadData, ""), "数据无法发送", "the data cannot be sent"},
      {Failed(FleetReason::VerifyDiffers, "CH 1 power: High -> Low", 2), "校验不符：CH 1 power: High -> Low 另有2处不同",
       "verify: CH 1 power: High -> Low and 2 more"},
      {Failed(FleetReason::VerifyDiffers, "CH 1 power: High -> Low"), "校验不符：CH 1 power: High -> Low",
       "verify: CH 1 power: High -> Low"},
      {Failed(FleetReason::StoppedBeforeVerify, ""), "校验前已停止", "stopped before the verify"},
      {Failed(FleetReason::BackupNotKept, "/b: No space left on device"), "备份无法保存 (/b: No space left on device)",
       "backup could not be kept (/b: No space left on device)"},
      {Failed(FleetReason::Values, "radio 3: CH 5 rx=1: outside the band"),
       "无法设置这台机器的数值: radio 3: CH 5 rx=1: outside the band",
       "the radio's own values cannot be given: radio 3: CH 5 rx=1: outside the band"},
  };
  for (const Case& c : cases) {
    FleetPageModel page(chinese);
    page.Started();
    page.RadioFinished(c.record);
    ASSERT_EQ(page.Rows().size(), 1u);
    // The row and FleetResultText give the same text, so the window's table and its log agree. In
    // English, FleetResultText starts with "failed: ".
    EXPECT_EQ(page.Rows()[0].result, "失败：" + c.chinese);
    EXPECT_EQ(FleetResultText(chinese, c.record), "失败：" + c.chinese);  // the window's log
    EXPECT_EQ(FleetResultText(english, c.record), "failed: " + c.english);
  }
  // A verified record reads without any failed prefix.
  FleetRecord ok = Failed(FleetReason::None, "");
  ok.result = FleetResult::Verified;
  EXPECT_EQ(FleetResultText(chinese, ok), "已写入并校验");
  EXPECT_EQ(FleetResultText(english, ok), "written and verified");
}

TEST(FleetPage, WithBackupsARowSaysTheBackupReadThenTheWrite) {
  Page p;
  p.texts.texts[kKeyFleetBackingUp] = "Reading radio %1 for its backup...";
  // With backup on, RadioStarted shows the backup read text in both the row and the status.
  // WriteStarted then switches both to the writing text.
  p.model.backup = true;
  p.model.Started();
  p.model.RadioStarted(4, FleetRadio{"S4", "", "", ""});
  EXPECT_EQ(p.model.Rows()[0].result, "Reading radio 4 for its backup...");
  EXPECT_EQ(p.model.Status(), "Reading radio 4 for its backup...");
  p.model.WriteStarted(4);
  EXPECT_EQ(p.model.Rows()[0].result, "Writing radio 4...");
  EXPECT_EQ(p.model.Status(), "Writing radio 4...");
}

// A bar for the whole radio while it is read, written and read back (each
// step by its share of the time on the wire), none between radios.
TEST(FleetPage, AProgressBarFollowsTheRadioThroughItsSteps) {
  for (const bool backup : {true, false}) {
    SCOPED_TRACE(backup);
    Page p;
    int bars = 0;
    p.model.progress = [&] { ++bars; };
    p.model.backup = backup;
    p.model.Started();
    EXPECT_FALSE(p.model.ProgressShown());
    // A percent that arrives before any radio has started moves no bar.
    p.model.TransferPercent(50);  // the information read before a radio starts
    EXPECT_EQ(bars, 0);
    p.model.RadioStarted(1, FleetRadio{"S1", "", "", ""});
    EXPECT_TRUE(p.model.ProgressShown());
    // The bar appears at 0 when the radio starts.
    EXPECT_EQ(p.model.Percent(), 0);
    std::vector<int> seen;
    if (backup) {
      p.model.TransferPercent(100);
      seen.push_back(p.model.Percent());
    }
    p.model.WriteStarted(1);
    seen.push_back(p.model.Percent());
    p.model.TransferPercent(50);
    seen.push_back(p.model.Percent());
    p.model.VerifyStarted(1);
    EXPECT_EQ(p.model.Status(), "T10360 1");  // verifying radio 1 (the fake text has no %1)
    p.model.TransferPercent(99);
    seen.push_back(p.model.Percent());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << ::testing::PrintToString(seen);
    EXPECT_GE(seen.back(), 98);
    // With backup on, a finished read leaves the bar at 34 when the write starts. Without backup,
    // the write starts at 0.
    EXPECT_EQ(seen[backup ? 1 : 0], backup ? 34 : 0);  // the backup read is a third of the time
    EXPECT_GT(bars, 0);
    p.model.RadioFinished(FleetRecord{1, FleetRadio{"S1", "", "", ""}, FleetResult::Verified, FleetReason::None, "",
                                      0, 9000});
    // RadioFinished hides the bar until the next radio starts.
    EXPECT_FALSE(p.model.ProgressShown());
  }
}

// What the cue says the run waits for, and how a run ends when its own IDs do.
TEST(FleetPage, TheCueSaysWhatTheRunWaitsFor) {
  const LanguageTexts english = Shipped("english.ini");
  FleetPageModel page(english);
  page.ownIdOn = true;
  // Starting the own IDs here makes the run end after radio 2, with ValuesUsedUp.
  page.ownIdStart = "9999999998";
  page.Started();
  const FleetRadio radio{"2024010100000002", "", "", ""};
  page.RadioStarted(2, radio);
  page.RadioFinished(FleetRecord{2, radio, FleetResult::Interrupted, FleetReason::Interrupted, "", 0, 700});
  // After an interruption, WaitingForAgain raises the cue and names the radio by number and S/N.
  // The radio counts as failed until it is written again.
  page.WaitingForAgain(2, radio);
  EXPECT_TRUE(page.NextRadioCue());
  EXPECT_EQ(page.Status(),
            "Radio 2 (S/N 2024010100000002) was cut off: it is written again as soon as it answers. Put it back, or "
            "connect the next radio.");
  EXPECT_EQ(page.Failed(), 1);
  // Written again: the radio counts once, by its last result.
  page.RadioStarted(2, radio);
  page.RadioFinished(FleetRecord{2, radio, FleetResult::Verified, FleetReason::None, "", 0, 9000});
  // Writing the radio again adds a second row, but the counts go by the radio's last result only.
  EXPECT_EQ(page.Rows().size(), 2u);
  EXPECT_EQ(page.Verified(), 1);
  EXPECT_EQ(page.Failed(), 0);
  page.RunEnded(FleetEnd::ValuesUsedUp);
  EXPECT_EQ(page.Status(), "The own IDs end at 9999999999 (radio 2): the run has ended.");
}

// Open Log: a log that is not there, or that no program of the desktop
// opens, is named in a message rather than passed over in silence.
TEST(FleetPage, OpenLogSaysWhenTheLogCannotBeOpened) {
  fakes::TempDir dir;
  const std::string log = dir.Write("fleet.csv", "time,serial number\n");
  struct Case {
    std::string path;
    bool opener;
    bool said;
  };
  // Cases: an existing log that the opener accepts says nothing; an opener that fails gives a
  // message; a missing file gives a message.
  const std::vector<Case> cases{{log, true, false}, {log, false, true}, {dir / "missing.csv", true, true}};
  for (const Case& c : cases) {
    fakes::FakeUi ui;
    std::vector<std::string> shown;
    // The lambda is the desktop open call; it records the path and reports c.opener.
    OpenFleetLog(c.path, ui.ui, [&](const std::string& p) {
      shown.push_back(p);
      return c.opener;
    });
    if (c.said) {
      ASSERT_EQ(ui.messages.Keys(), std::vector<int>{kKeyFleetOpenLogFailed}) << c.path;
      // The message text is the failed text, then a newline and the path.
      EXPECT_EQ(ui.messages.shown[0].text, "T10359\n" + c.path);
    } else {
      EXPECT_TRUE(ui.messages.Keys().empty());
      EXPECT_EQ(shown, std::vector<std::string>{c.path});
    }
  }
}

TEST(FleetPage, TheLogFileIsRememberedPerUser) {
  fakes::TempDir dir;
  const std::string mySetup = dir / "language/mysetup.ini";
  std::filesystem::create_directories(dir / "language");
  // Nothing kept: the default.
  EXPECT_EQ(RememberedFleetLog(mySetup, "/home/u/fleet-log.csv"), "/home/u/fleet-log.csv");
  // Kept in a section of its own, beside what else the file holds.
  ASSERT_TRUE(ini::Write(mySetup, "WriteOptions", "Backup", "0"));
  // The log is kept under section Fleet, key LogFile, with its spaces intact, and the WriteOptions
  // entry stays as it was.
  ASSERT_TRUE(RememberFleetLog(mySetup, "/data/dealer/fleet 2026.csv"));
  EXPECT_EQ(RememberedFleetLog(mySetup, "/home/u/fleet-log.csv"), "/data/dealer/fleet 2026.csv");
  EXPECT_EQ(ini::Read(mySetup, "Fleet", "LogFile"), "/data/dealer/fleet 2026.csv");
  EXPECT_EQ(ini::Read(mySetup, "WriteOptions", "Backup"), "0");
  // A name that would break the file's lines is not kept.
  EXPECT_FALSE(RememberFleetLog(mySetup, "/tmp/a\n[WriteOptions]\nBackup=1"));
  EXPECT_EQ(RememberedFleetLog(mySetup, "x"), "/data/dealer/fleet 2026.csv");
  EXPECT_EQ(ini::Read(mySetup, "WriteOptions", "Backup"), "0");
  // Another user's settings file keeps another log.
  const std::string other = dir / "other/mysetup.ini";
  std::filesystem::create_directories(dir / "other");
  // The lookup goes by settings file, so a second file with no entry gives back its own default.
  EXPECT_EQ(RememberedFleetLog(other, "/home/v/fleet-log.csv"), "/home/v/fleet-log.csv");
}

}  // namespace
}  // namespace tq
