// tq318 set and the page texts of tq318 show, run as a user runs them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliProcess.h"
#include "model/DataFile.h"
#include "model/VersionTable.h"
#include "support/FakeUi.h"
#include "support/TempDir.h"

namespace tq::clitest {
namespace {

// Returns true when part occurs anywhere in text, so an empty part always matches.
bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Each test gets its own temporary folder holding a data file made by `tq318 new` for model
// MV734G, band 0. That run also writes s.NVD, the side file that the refusal test compares byte
// for byte.
struct SetFixture : ::testing::Test {
  fakes::TempDir dir;
  std::string file;
  void SetUp() override {
    file = dir / "s.dat";
    // The tests below assume this file exists, so they do not run unless `tq318 new` exits with 0.
    ASSERT_EQ(RunTool({"new", "--model", "MV734G", "--band", "0", "-o", file}).exitCode, 0);
  }
  RunResult Set(std::vector<std::string> args) {
    // The pairs are inserted after "set FILE" in the caller's order, and the later tests depend on
    // set applying them in that order.
    args.insert(args.begin(), {"set", file});
    return RunTool(args);
  }
};

TEST_F(SetFixture, PairsAreAppliedInOrderWithThePagesRulesAndSaved) {
  // One call covers on/off switches, list choices, DTMF text boxes, an indexed table entry, a
  // top-level field and an empty value. The empty value is "Settings.Dtmf.Bot=", which the check
  // below expects to leave Bot with length 0.
  const RunResult r = Set({"Settings.Features.VoxEnable=on", "Settings.Features.VoxDelay=1.5",
                           "Settings.Features.TotTime=30", "Settings.Dtmf.Stun=a1e", "Settings.Dtmf.OwnId=12345",
                           "Settings.Dtmf.GroupCode=A", "Settings.Dtmf.DtmfSpeed=150", "Settings.Dtmf.CodeTable[5]=5#",
                           "ResetInhibit=on", "Settings.MessageLines[1]=Hello world", "Settings.Dtmf.Bot="});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Document doc = OpenSaved(file);
  const SettingsRecord& s = doc.working.Settings;
  EXPECT_EQ(s.Features.VoxEnable, 1);
  // VoxDelay keeps the index of the offered text rather than the number itself: in the list 0.5,
  // 1.0, 1.5, … the value 1.5 sits at index 2.
  EXPECT_EQ(s.Features.VoxDelay, 2);
  EXPECT_EQ(s.Features.TotTime, 30);
  EXPECT_EQ(s.Dtmf.Stun.Length, 2);
  // The code "a1e" is kept as "A1" in upper case, with length 2, padded with blanks to 16
  // characters.
  EXPECT_EQ(s.Dtmf.Stun.Code.Raw(), "A1              ");
  EXPECT_EQ(s.Dtmf.OwnId.Raw(), "12345     ");
  EXPECT_EQ(s.Dtmf.OwnIdLength, 5);
  // GroupCode "A" is stored as 1, because it is the second entry in the offered list Off, A, B, ….
  EXPECT_EQ(s.Dtmf.GroupCode, 1);
  EXPECT_EQ(s.Dtmf.DtmfSpeed, 3);
  EXPECT_EQ(s.Dtmf.CodeTable[5].Length, 2);
  EXPECT_EQ(s.Dtmf.Bot.Length, 0);
  EXPECT_EQ(doc.working.ResetInhibit, 1);
  // The message line keeps one NUL straight after the text, then blanks up to 16 bytes.
  EXPECT_EQ(s.MessageLines[1].Raw(), std::string("Hello world\0    ", 16));

  // A two-digit ID is committed as "000", as on leaving the box.
  ASSERT_EQ(Set({"Settings.Dtmf.OwnId=12"}).exitCode, 0);
  EXPECT_EQ(OpenSaved(file).working.Settings.Dtmf.OwnId.Trimmed(), "000");

  // show prints the page's text beside the stored value.
  const RunResult show = RunTool({"show", file, "--lang", "en"});
  // Runs of blanks are cut to at most two, so rows match whatever the column widths are. For
  // example, "VoxDelay      2" becomes "VoxDelay  2".
  std::string squeezed;  // the columns with two blanks between them
  for (char ch : show.out)
    if (!(ch == ' ' && squeezed.size() >= 2 && squeezed.ends_with("  "))) squeezed.push_back(ch);
  for (const char* row : {"Settings.Features.VoxDelay  2  1.5", "Settings.Dtmf.GroupCode  1  A",
                          "Settings.Dtmf.Stun.Code  \"A1\"  A1", "ResetInhibit  1  on"})
    EXPECT_TRUE(Has(squeezed, row)) << row << "\n" << show.out;
}

// Each refused call must exit with 2 and leave both the data file and s.NVD byte for byte as they
// were.
TEST_F(SetFixture, RefusalsNameTheOfferedValuesAndChangeNothing) {
  const std::string before = fakes::ReadAll(file);
  const std::string nvd = fakes::ReadAll(dir / "s.NVD");
  struct Case { std::vector<std::string> pairs; std::string says; };
  for (const Case& c : std::vector<Case>{
           {{"Settings.Features.TotTime=31"}, "offered: Off, 15, 30, 45"},
           // All or nothing: the good first pair is not saved either.
           {{"Settings.Features.SquelchLevel=5", "Settings.Features.VoxLevel=1"}, "disabled"},
           {{"Settings.Features.VoxEnable=yes"}, "offered: on, off"},
           {{"Settings.Dtmf.DtmfSpeed=0"}, "offered: 50, 100"},
           {{"Settings.Dtmf.Nothing=1"}, "unknown field"},
           {{"Settings.Features.TotTime"}, "is not NAME=VALUE"},
       }) {
    const RunResult r = Set(c.pairs);
    EXPECT_EQ(r.exitCode, 2) << c.pairs.back();
    EXPECT_TRUE(Has(r.err, c.says)) << r.err;
    // A refusal prints exactly one error line. The malformed pair is the exception and prints two.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), c.says == "is not NAME=VALUE" ? 2 : 1) << r.err;
    EXPECT_EQ(fakes::ReadAll(file), before);
    EXPECT_EQ(fakes::ReadAll(dir / "s.NVD"), nvd);
  }
}

// --list prints the values that the page offers, one per line. A text-box field prints nothing to
// stdout and a note on stderr, and an unknown name exits with 2.
TEST_F(SetFixture, ListPrintsWhatThePageOffersInTheFilesState) {
  const RunResult delay = Set({"--list", "Settings.Features.VoxDelay"});
  ASSERT_EQ(delay.exitCode, 0);
  EXPECT_EQ(delay.out, "0.5\n1.0\n1.5\n2.0\n2.5\n3.0\n3.5\n4.0\n4.5\n5.0\n");
  EXPECT_EQ(Set({"--list", "ResetInhibit"}).out, "on\noff\n");
  EXPECT_EQ(Set({"--list", "Settings.Dtmf.GroupCode"}).out, "Off\nA\nB\nC\nD\n*\n#\n");
  const RunResult box = Set({"--list", "Settings.Dtmf.OwnId"});
  EXPECT_EQ(box.exitCode, 0);
  EXPECT_EQ(box.out, "");
  EXPECT_TRUE(Has(box.err, "text box"));
  EXPECT_EQ(Set({"--list", "Settings.Nothing"}).exitCode, 2);
}

TEST_F(SetFixture, ScanKeyAndAlertFieldsFollowTheirPages) {
  // A channel is added before the set, so every choice checked below is judged against a file that
  // has this channel.
  ASSERT_EQ(RunTool({"edit", file, "--channel", "24", "--item", "1", "--value", "435.1"}).exitCode, 0);
  const RunResult r =
      Set({"Settings.Scan.ScanBackTimeA=1.5", "Settings.Scan.PriorityMode=Priority CH1",
           "Settings.Scan.Priority1Group=2", "Settings.Scan.Priority1Channel=8", "Settings.Keys.Pf1LongFunction=Scan",
           "Settings.Dtmf.CodeTable[7]=77", "Settings.Alert.AlarmType=Remote Alarm",
           "Settings.Alert.AlarmIdType=DTMF Group Call Code", "Settings.Alert.AlarmIdCode=M7", "SideRecord.Flag=On"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  Document doc = OpenSaved(file);
  const SettingsRecord& s = doc.working.Settings;
  // ScanBackTimeA "1.5" is stored as 15, ten times the value shown.
  EXPECT_EQ(s.Scan[ScanBackTimeA], 15);
  EXPECT_EQ(s.Scan[Priority1Group], 2);
  EXPECT_EQ(s.Scan[Priority1Channel], 8);
  // The function "Scan" is stored as 8, and the alarm code "M7" is stored as its number, 7.
  EXPECT_EQ(s.Keys.Pf1LongFunction, 8);
  EXPECT_EQ(s.Alert[AlarmIdType], 1);
  EXPECT_EQ(s.Alert[AlarmIdCode], 7);
  EXPECT_EQ(doc.workingSide.Flag, 1);

  // The lists as the pages offer them in this state.
  EXPECT_EQ(Set({"--list", "Settings.Scan.Priority1Group"}).out, "1\n2\n");
  // Only the codes that this file's state offers are listed, so M4 to M6 do not appear.
  EXPECT_EQ(Set({"--list", "Settings.Alert.AlarmIdCode"}).out, "M1\nM2\nM3\nM7\n");
  // "Emergency Alarm" is offered for the long press of PF1 but not for its short press.
  EXPECT_TRUE(Has(Set({"--list", "Settings.Keys.Pf1LongFunction"}).out, "\nEmergency Alarm\n"));
  EXPECT_FALSE(Has(Set({"--list", "Settings.Keys.Pf1ShortFunction"}).out, "\nEmergency Alarm\n"));

  // Turning scanning off clears the scan function from the keys.
  ASSERT_EQ(Set({"Settings.Scan.ScanMode=Off"}).exitCode, 0);
  // The scan function set on Pf1LongFunction above is cleared to 0 by turning ScanMode off.
  EXPECT_EQ(OpenSaved(file).working.Settings.Keys.Pf1LongFunction, 0);
  // The alarm switch lives in the side file.
  ASSERT_EQ(Set({"SideRecord.Flag=Off"}).exitCode, 0);
  EXPECT_EQ(OpenSaved(file).workingSide.Flag, 0);
  ASSERT_EQ(Set({"SideRecord.Flag=On"}).exitCode, 0);

  // This snapshot is taken with scanning off and SideRecord.Flag on. Each case is refused against
  // that state, and within one call the later pairs are checked in the state left by the earlier
  // ones.
  const std::string before = fakes::ReadAll(file);
  struct Case { std::vector<std::string> pairs; std::string says; };
  for (const Case& c : std::vector<Case>{
           {{"Settings.Keys.Pf2ShortFunction=Scan"}, "is refused now"},
           {{"Settings.Scan.ScanMode=On", "Settings.Scan.Priority1Channel=9"}, "'9' is not offered; offered: 8"},
           {{"Settings.Scan.ScanMode=On", "Settings.Scan.RevertChoice=Priority CH2"}, "is not offered"},
           {{"Settings.Scan.ScanMode=On", "Settings.Scan.Priority2Group=1"}, "disabled"},
           {{"SideRecord.Flag=Off", "Settings.Alert.AlarmCycle=3"}, "disabled"},
       }) {
    const RunResult refused = Set(c.pairs);
    EXPECT_EQ(refused.exitCode, 2) << c.pairs.back();
    EXPECT_TRUE(Has(refused.err, c.says)) << refused.err;
    EXPECT_EQ(fakes::ReadAll(file), before);
  }
}

}  // namespace
}  // namespace tq::clitest
