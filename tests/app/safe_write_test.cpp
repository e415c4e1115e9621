// The steps of a safe write, driven by how each one ends, and the write
// options that choose them.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "app/core/SafeWrite.h"
#include "app/core/WriteOptions.h"
#include "platform/core/IniFile.h"
#include "support/FakeUi.h"
#include "support/TempDir.h"

namespace tq {
namespace {

using S = SafeWriteStep;

// Runs a sequence where every step ends well except `failing` (which ends
// badly); the answer to the preview is `write`, the comparison `same`.
struct SequenceRun {
  // Every step the sequence asked for, in the order asked, including the one made to fail; Done
  // itself is never recorded because the loop stops on it.
  std::vector<S> steps;
  SafeWriteEnd end = SafeWriteEnd::None;
  S failedStep = S::Idle;
  bool touched = false;
};

// Each step is answered with the event that belongs to it: the backup save, the preview answer or
// the comparison, and any other step (the reads and the write) ends as a transfer. No expected
// step list contains Idle, so the default `failing` lets every step end well. The guard of 20 ends
// a sequence that never reaches Done instead of looping forever.
SequenceRun RunSequence(WriteSafety safety, S failing = S::Idle, bool write = true, bool same = true) {
  SafeWriteSequence seq(safety);
  SequenceRun run;
  S step = seq.Start();
  for (int guard = 0; step != S::Done && guard < 20; ++guard) {
    run.steps.push_back(step);
    const bool ok = step != failing;
    switch (step) {
      case S::SaveBackup: step = seq.BackupSaved(ok); break;
      // A failing preview is sent as a "no", which the failure cases expect to end as Declined.
      case S::Preview: step = seq.Answered(ok && write); break;
      case S::Compare: step = seq.Compared(ok && same); break;
      default: step = seq.TransferEnded(ok); break;
    }
  }
  run.end = seq.End();
  run.failedStep = seq.FailedStep();
  run.touched = seq.RadioTouched();
  return run;
}

TEST(SafeWriteSequenceTest, TheStepsFollowTheChosenSafety) {
  struct Case {
    const char* name;
    WriteSafety safety;
    std::vector<S> steps;
  };
  // InfoRead appears only when a backup is kept, and BackupRead appears whenever a backup or a
  // preview is chosen. Only a kept backup adds SaveBackup, and only verify adds the read back and
  // comparison after the write.
  const Case cases[] = {
      {"plain write", {false, false, false}, {S::Write}},
      {"backup", {true, false, false}, {S::InfoRead, S::BackupRead, S::SaveBackup, S::Write}},
      {"preview alone reads but keeps nothing", {false, true, false}, {S::BackupRead, S::Preview, S::Write}},
      {"verify alone", {false, false, true}, {S::Write, S::VerifyRead, S::Compare}},
      {"all", {true, true, true},
       {S::InfoRead, S::BackupRead, S::SaveBackup, S::Preview, S::Write, S::VerifyRead, S::Compare}},
  };
  for (const Case& c : cases) {
    const SequenceRun run = RunSequence(c.safety);
    EXPECT_EQ(run.steps, c.steps) << c.name;
    EXPECT_EQ(run.end, SafeWriteEnd::Written) << c.name;
    EXPECT_EQ(run.failedStep, S::Idle) << c.name;
    // Every run that ends Written has touched the radio, the plain write included.
    EXPECT_TRUE(run.touched) << c.name;
  }
}

// For each step before the write, the case gives the end that failure is reported as.
TEST(SafeWriteSequenceTest, NothingIsWrittenAfterAFailureBeforeTheWrite) {
  const WriteSafety all{true, true, true};
  struct Case {
    S failing;
    SafeWriteEnd end;
  };
  const Case cases[] = {
      {S::InfoRead, SafeWriteEnd::TransferFailed},
      {S::BackupRead, SafeWriteEnd::TransferFailed},
      {S::SaveBackup, SafeWriteEnd::BackupFailed},
      {S::Preview, SafeWriteEnd::Declined},
  };
  for (const Case& c : cases) {
    const SequenceRun run = RunSequence(all, c.failing);
    EXPECT_EQ(run.end, c.end) << StepName(c.failing);
    EXPECT_EQ(run.failedStep, c.failing) << StepName(c.failing);
    // The radio counts as untouched while only reads, the backup save and the preview have run.
    EXPECT_FALSE(run.touched) << StepName(c.failing);
    // The failing step is the last one asked for; the sequence goes straight to Done after it.
    EXPECT_EQ(run.steps.back(), c.failing);
    for (const S s : run.steps) EXPECT_NE(s, S::Write) << StepName(c.failing);
  }
}

TEST(SafeWriteSequenceTest, FailuresFromTheWriteOnAreReportedAsSuch) {
  const WriteSafety all{true, true, true};
  EXPECT_EQ(RunSequence(all, S::Write).end, SafeWriteEnd::TransferFailed);
  // A failed write is not followed by VerifyRead, so no read back happens.
  EXPECT_EQ(RunSequence(all, S::Write).steps.back(), S::Write);  // no read back of a failed write
  EXPECT_EQ(RunSequence(all, S::VerifyRead).end, SafeWriteEnd::TransferFailed);
  // Every step ends well but the comparison finds a difference. The end is Mismatch, Compare is
  // named as the failed step, and the radio is touched because the write ran.
  const SequenceRun mismatch = RunSequence(all, S::Idle, true, false);
  EXPECT_EQ(mismatch.end, SafeWriteEnd::Mismatch);
  EXPECT_EQ(mismatch.failedStep, S::Compare);
  EXPECT_TRUE(mismatch.touched);
}

// Only the event matching the current step moves the sequence on. A second Start and events for
// other steps all return the current step, InfoRead here, and leave the radio untouched.
TEST(SafeWriteSequenceTest, AnEventForAnotherStepChangesNothing) {
  SafeWriteSequence seq({true, true, false});
  EXPECT_EQ(seq.Start(), S::InfoRead);
  EXPECT_EQ(seq.Start(), S::InfoRead);
  EXPECT_EQ(seq.Answered(true), S::InfoRead);
  EXPECT_EQ(seq.BackupSaved(true), S::InfoRead);
  EXPECT_EQ(seq.Compared(true), S::InfoRead);
  EXPECT_FALSE(seq.RadioTouched());
}

TEST(WriteOptionsTest, DefaultsSavedValuesAndDamagedValues) {
  fakes::TempDir dir;
  const std::string ini = dir / "mysetup.ini";
  // A file that does not exist yields the defaults: a backup is kept, the write is verified and 50
  // backups are kept.
  EXPECT_EQ(ReadWriteOptions(ini), WriteOptions{});
  EXPECT_TRUE(ReadWriteOptions(ini).keepBackup);
  EXPECT_TRUE(ReadWriteOptions(ini).verify);
  EXPECT_EQ(ReadWriteOptions(ini).backupsKept, 50);

  const WriteOptions changed{false, 7, false};
  ASSERT_TRUE(SaveWriteOptions(ini, changed));
  EXPECT_EQ(ReadWriteOptions(ini), changed);

  // Zero, negative, too large, non-numeric, empty and overflowing counts are each replaced by the
  // default. The accepted cases that follow bound the count between 1 and 9999, with surrounding
  // spaces allowed.
  for (const std::string bad : {"0", "-3", "10000", "x", "", "99999999999999"}) {
    ASSERT_TRUE(ini::Write(ini, kWriteOptionsSection, "BackupsKept", bad));
    EXPECT_EQ(ReadWriteOptions(ini).backupsKept, kDefaultBackupsKept) << bad;
  }
  int kept = 0;
  EXPECT_TRUE(ParseBackupsKept(" 9999 ", kept));
  EXPECT_EQ(kept, 9999);
  EXPECT_TRUE(ParseBackupsKept("1", kept));
  EXPECT_EQ(kept, 1);
}

TEST(OpenBackupsFolderTest, TheFolderIsMadeAndShownOrTheMessageNamesIt) {
  fakes::TempDir dir;
  const std::string setup = dir.Write("language/mysetup.ini", "[language]\n");
  fakes::FakeUi ui;
  std::vector<std::string> shown;
  const auto show = [&](const std::string& folder) {
    shown.push_back(folder);
    return true;
  };
  // The backups folder sits beside the `language` folder that holds the setup file, here
  // dir/backups. It is created if missing, handed to the show callback and returned.
  EXPECT_EQ(OpenBackupsFolder(setup, ui.ui, show), dir / "backups");
  EXPECT_EQ(shown, std::vector<std::string>{dir / "backups"});
  EXPECT_TRUE(std::filesystem::is_directory(dir / "backups"));
  EXPECT_TRUE(ui.messages.shown.empty());

  // The desktop cannot show it.
  OpenBackupsFolder(setup, ui.ui, [](const std::string&) { return false; });
  // The first call showed no message, so the failed show adds exactly one, and its text includes
  // the folder path.
  ASSERT_EQ(ui.messages.Keys(), std::vector<int>{kKeyOpenBackupsFailed});
  EXPECT_NE(ui.messages.shown[0].text.find(dir / "backups"), std::string::npos);

  // A file where the folder would be: never shown, the message says why.
  fakes::TempDir other;
  const std::string otherSetup = other.Write("language/mysetup.ini", "[language]\n");
  // A plain file named `backups` stops the folder from being made, so the show callback is never
  // called.
  other.Write("backups", "a file");
  ui.messages.Clear();
  shown.clear();
  OpenBackupsFolder(otherSetup, ui.ui, show);
  EXPECT_TRUE(shown.empty());
  ASSERT_EQ(ui.messages.Keys(), std::vector<int>{kKeyOpenBackupsFailed});
}

}  // namespace
}  // namespace tq
