// The data file and its side file are saved as one: whatever fails, and
// wherever a save is cut off, opening the file afterwards gives both old
// files or both new ones, and a failed save says that the old pair is there.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "model/DataFile.h"
#include "model/ImageFile.h"
#include "model/NewDocument.h"
#include "support/FakeUi.h"
#include "support/TempDir.h"

namespace tq {
namespace {

namespace fs = std::filesystem;

// What is on the disk: the data file and the side file (nullopt: missing).
struct Pair {
  std::optional<std::string> dat, nvd;
  bool operator==(const Pair&) const = default;
};

std::optional<std::string> Content(const std::string& path) {
  if (!fs::exists(path)) return std::nullopt;
  return fakes::ReadAll(path);
}

// One step of a replacement as the seam saw it.
struct Seen {
  FileStep step;
  std::string path;
};

// Counts the steps and acts at the n-th (0-based) one.
struct FaultAt {
  FaultAt() = default;
  FaultAt(int at, StepFault what) : n(at), fault(what) {}
  int n = -1;
  StepFault fault = StepFault::None;
  int calls = 0;
  std::vector<Seen> seen;
  StepFault operator()(FileStep step, const std::string& path) {
    seen.push_back({step, path});
    return calls++ == n ? fault : StepFault::None;
  }
};

class DataFilePairTest : public ::testing::Test {
 protected:
  void TearDown() override { SetFileFaultHookForTesting(nullptr); }

  std::string Dat() const { return dir_ / "pair.dat"; }
  std::string Nvd() const { return dir_ / "pair.NVD"; }
  Pair OnDisk() const { return {Content(Dat()), Content(Nvd())}; }
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_.Path())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // A document that differs from the old one in the data file and in the side file.
  static Document Doc(bool next) {
    Document doc;
    ClearDocument(doc, CalendarDate{2024, 7, 5});
    doc.working.FormatTag = "V200";
    doc.working.ChannelCount = 1;
    doc.working.Channels[0] = NewChannelRecord(1, next ? "47000000" : "43510000");
    doc.working.Settings.Features.TotTime = next ? 30 : 60;
    doc.workingSide.Flag = next ? 0 : 1;
    return doc;
  }

  // Writes the old pair (or nothing), then runs the new save through `hook`.
  bool SaveNext(bool oldPairExists, const FileFaultHook& hook) {
    SetFileFaultHookForTesting(nullptr);
    fs::remove(Dat());
    fs::remove(Nvd());
    if (oldPairExists) {
      Document old = Doc(false);
      old.fileName = Dat();
      EXPECT_TRUE(SaveDataFile(old, fake_.ui));
    }
    fake_.messages.Clear();
    Document next = Doc(true);
    next.fileName = Dat();
    SetFileFaultHookForTesting(hook);
    const bool saved = SaveDataFile(next, fake_.ui);
    SetFileFaultHookForTesting(nullptr);
    return saved;
  }

  // The pairs a save leaves when it ran to the end, or never started.
  void RecordPairs(bool oldPairExists) {
    SaveNext(oldPairExists, nullptr);
    newPair_ = OnDisk();
    oldPair_ = Pair{};
    if (oldPairExists) {
      SaveNext(true, [](FileStep, const std::string&) { return StepFault::Fail; });
      oldPair_ = OnDisk();
    }
    ASSERT_NE(oldPair_, newPair_);
  }

  // The old and new pairs, and the steps of a save from one to the other.
  std::vector<Seen> StepsOfAWholeSave(bool oldPairExists) {
    RecordPairs(oldPairExists);
    FaultAt count;
    EXPECT_TRUE(SaveNext(oldPairExists, std::ref(count)));
    EXPECT_EQ(OnDisk(), newPair_);
    return count.seen;
  }

  // Opening gives a complete pair, and the document shows what is on the disk.
  void ExpectOpenGivesOldOrNew() {
    fake_.messages.Clear();
    Document doc;
    const FileStatus status = OpenDataFile(doc, Dat(), fake_.ui, versions_, nullptr);
    const Pair now = OnDisk();
    ASSERT_TRUE(now == oldPair_ || now == newPair_) << "a mixed pair";
    if (!now.dat) {
      EXPECT_EQ(status, FileStatus::ReadError);
      return;
    }
    ASSERT_EQ(status, FileStatus::Ok);
    EXPECT_EQ(doc.working.Settings.Features.TotTime, now == newPair_ ? 30 : 60);
    EXPECT_EQ(doc.workingSide.Flag, now == newPair_ ? 0 : 1);
  }

  fakes::TempDir dir_;
  fakes::FakeUi fake_;
  VersionTable versions_{{{"V200", "V200"}}};
  Pair oldPair_, newPair_;
};

// A failure at every step of a save, in turn: the save says that both files
// are as they were, and they are; nothing of the save is left in the folder.
// (Only a failure to flush the folder after the save has completed does not
// undo it: the new pair is then in place, and the save says so.)
TEST_F(DataFilePairTest, AFailureAtAnyStepLeavesTheOldPairAndSaysSo) {
  for (const bool oldPairExists : {true, false}) {
    SCOPED_TRACE(oldPairExists ? "over an old pair" : "a first save");
    const std::vector<Seen> steps = StepsOfAWholeSave(oldPairExists);
    ASSERT_GT(steps.size(), 8u);
    int failures = 0;
    for (int k = 0; k < static_cast<int>(steps.size()); ++k) {
      SCOPED_TRACE("step " + std::to_string(k) + " of " + steps[k].path);
      const bool saved = SaveNext(oldPairExists, FaultAt{k, StepFault::Fail});
      if (saved) {
        EXPECT_EQ(OnDisk(), newPair_);
        EXPECT_TRUE(fake_.messages.shown.empty());
        continue;
      }
      ++failures;
      EXPECT_EQ(OnDisk(), oldPair_);
      EXPECT_EQ(fake_.messages.Keys(), std::vector<int>{kKeySaveUnchanged});
      const std::vector<std::string> expected =
          oldPairExists ? std::vector<std::string>{"pair.NVD", "pair.dat"} : std::vector<std::string>{};
      EXPECT_EQ(Entries(), expected);
    }
    EXPECT_GE(failures, static_cast<int>(steps.size()) - 1);
  }
}

// A kill at every step of a save, in turn (and then a kill at every step of
// the recovery that the next open runs): opening afterwards gives the old
// pair or the new one, never one of each; the next save clears what the
// killed one left.
TEST_F(DataFilePairTest, AKillAtAnyStepOpensAsTheOldPairOrTheNewOne) {
  for (const bool oldPairExists : {true, false}) {
    SCOPED_TRACE(oldPairExists ? "over an old pair" : "a first save");
    const int steps = static_cast<int>(StepsOfAWholeSave(oldPairExists).size());
    ASSERT_GT(steps, 8);
    for (int k = 0; k < steps; ++k) {
      SCOPED_TRACE("killed at step " + std::to_string(k));
      SaveNext(oldPairExists, FaultAt{k, StepFault::Crash});
      // The recovery of the next open, itself killed at each of its steps.
      FaultAt recovery;
      SetFileFaultHookForTesting(std::ref(recovery));
      const auto leftBehind = Entries();
      const Pair before = OnDisk();
      {
        std::vector<std::string> group{Dat(), Nvd()};
        RecoverReplacement(group);
      }
      SetFileFaultHookForTesting(nullptr);
      for (int j = 0; j < recovery.calls; ++j) {
        SCOPED_TRACE("recovery killed at step " + std::to_string(j));
        SaveNext(oldPairExists, FaultAt{k, StepFault::Crash});
        ASSERT_EQ(OnDisk(), before);
        std::vector<std::string> group{Dat(), Nvd()};
        SetFileFaultHookForTesting(FaultAt{j, StepFault::Crash});
        RecoverReplacement(group);
        SetFileFaultHookForTesting(nullptr);
        ExpectOpenGivesOldOrNew();
      }
      SaveNext(oldPairExists, FaultAt{k, StepFault::Crash});
      ExpectOpenGivesOldOrNew();
      if (OnDisk() != before) {
        ASSERT_FALSE(fake_.messages.shown.empty());
        EXPECT_EQ(fake_.messages.Keys().front(), kKeySaveUndone);
      }
      // A later save starts from a clean folder and leaves only the pair.
      Document again = Doc(true);
      again.fileName = Dat();
      ASSERT_TRUE(SaveDataFile(again, fake_.ui));
      EXPECT_EQ(Entries(), (std::vector<std::string>{"pair.NVD", "pair.dat"})) << leftBehind.size();
    }
  }
}

// Two faults at once: the side file cannot be renamed, and the data file
// cannot be put back at once. The save says the old files come back at the
// next open, and they do.
TEST_F(DataFilePairTest, AnOldFileThatCannotBePutBackAtOnceComesBackAtTheNextOpen) {
  RecordPairs(true);
  int renames = 0;
  const bool saved = SaveNext(true, [&](FileStep step, const std::string&) {
    if (step == FileStep::Rename && ++renames == 2) return StepFault::Fail;
    return step == FileStep::Restore ? StepFault::Fail : StepFault::None;
  });
  EXPECT_FALSE(saved);
  EXPECT_EQ(fake_.messages.Keys(), std::vector<int>{kKeySaveNotRestored});
  EXPECT_EQ(OnDisk(), (Pair{newPair_.dat, oldPair_.nvd}));  // for now
  ExpectOpenGivesOldOrNew();
  EXPECT_EQ(OnDisk(), oldPair_);
  EXPECT_EQ(fake_.messages.Keys(), std::vector<int>{kKeySaveUndone});
  EXPECT_EQ(Entries(), (std::vector<std::string>{"pair.NVD", "pair.dat"}));

  // When the old files cannot be put back at the open either, the file is
  // not opened as a mixed pair.
  renames = 0;
  SaveNext(true, [&](FileStep step, const std::string&) {
    if (step == FileStep::Rename && ++renames == 2) return StepFault::Fail;
    return step == FileStep::Restore ? StepFault::Fail : StepFault::None;
  });
  SetFileFaultHookForTesting([](FileStep step, const std::string&) {
    return step == FileStep::Restore ? StepFault::Fail : StepFault::None;
  });
  fake_.messages.Clear();
  Document doc;
  EXPECT_EQ(OpenDataFile(doc, Dat(), fake_.ui, versions_, nullptr), FileStatus::ReadError);
  EXPECT_EQ(fake_.messages.Keys(), std::vector<int>{kKeySaveUndoFailed});
}

// The note of a save names the files it may put back; one that names other
// files, or belongs to another user, is never acted upon.
TEST_F(DataFilePairTest, ANoteNamingOtherFilesIsLeftAlone) {
  RecordPairs(true);
  SaveNext(true, nullptr);
  const std::string victim = dir_.Write("victim.txt", "mine");
  dir_.Write(".victim.txt.tqold", "planted");
  const std::string note = std::string("TQSAVE1\n1") + victim + '\0' + "0" + Nvd() + '\0';
  dir_.Write(".pair.dat.tqsave", note);
  Document doc;
  ASSERT_EQ(OpenDataFile(doc, Dat(), fake_.ui, versions_, nullptr), FileStatus::Ok);
  EXPECT_EQ(fakes::ReadAll(victim), "mine");
  EXPECT_EQ(OnDisk(), newPair_);
  EXPECT_TRUE(fs::exists(dir_ / ".pair.dat.tqsave"));
  EXPECT_TRUE(fake_.messages.shown.empty());
}

// The real thing, without any injection: in a folder everybody may write
// (sticky bit), the user's data file beside a side file of another owner that
// the user may write but not replace. The save fails, says the files are
// unchanged, and they are. Needs root to set the scene up (the save itself
// runs as the unprivileged user "nobody"); as another user it is skipped, and
// the failure table above covers the same failure at the same step.
TEST_F(DataFilePairTest, ASideFileThatMayNotBeReplacedLeavesBothFilesAsTheyWere) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the side file another owner";
  constexpr uid_t kNobody = 65534;
  fs::permissions(dir_.Path(), fs::perms::all | fs::perms::sticky_bit);
  RecordPairs(true);
  SaveNext(true, [](FileStep, const std::string&) { return StepFault::Fail; });
  ASSERT_EQ(OnDisk(), oldPair_);
  ASSERT_EQ(::chown(Dat().c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(::chmod(Nvd().c_str(), 0666), 0);  // root's, writable by all

  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(10);
    fakes::FakeUi ui;
    Document next = Doc(true);
    next.fileName = Dat();
    if (SaveDataFile(next, ui.ui)) ::_exit(11);
    ::_exit(ui.messages.Keys() == std::vector<int>{kKeySaveUnchanged} ? 0 : 12);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10: no user nobody, 11: saved, 12: other message";
  EXPECT_EQ(OnDisk(), oldPair_);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"pair.NVD", "pair.dat"}));
  struct stat st {};
  ASSERT_EQ(::stat(Nvd().c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 0u);
}

}  // namespace
}  // namespace tq
