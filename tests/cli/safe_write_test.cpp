// tq318 write with a backup, a preview and a read back, against the
// simulated radio: the backup holds the radio as it was before the write,
// a backup that cannot be kept stops the write before anything is sent, the
// preview's question decides, and a radio that does not keep what it was
// sent is caught.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "CliProcess.h"
#include "app/core/LanguageTexts.h"
#include "cli/VerifyCompare.h"
#include "link/ModCommFun.h"
#include "model/BackupFolder.h"
#include "support/RadioDump.h"
#include "support/TempDir.h"
#include "support/TextSearch.h"

namespace tq::clitest {
namespace {

using fakes::Contains;

using fakes::FileBytes;
using fakes::UnpackedMemory;

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

const LanguageTexts& English() {
  static const LanguageTexts texts(std::string(TQ_PROGRAM_DIR) + "/language/english.ini");
  return texts;
}
std::string Text(int key) { return English().Text(key); }

std::string Describe(const RunResult& r) {
  return "exit " + std::to_string(r.exitCode) + "\nstdout:\n" + r.out + "\nstderr:\n" + r.err;
}

Args Link(const Radiosim& sim, Args args) {
  for (const char* a : {"--port", "", "--lang", "en"}) args.push_back(a);
  args[args.size() - 3] = sim.Device();
  return args;
}

std::string SampleMemory() {
  return (fs::path(TQ_DIST_ROOT).parent_path() / "sample" / "sample-radio.bin").string();
}

std::vector<cli::Difference> Compare(const Document& a, const Document& b) {
  return cli::CompareImages(a.working, a.workingSide, b.working, b.workingSide, English(), a.Fre(nullptr));
}

// What `tq318 diff` prints, without its count line.
std::string DiffLines(const Args& args) {
  const RunResult r = RunTool(args);
  EXPECT_EQ(r.exitCode, 1) << Describe(r);
  const auto last = r.out.rfind('\n', r.out.size() >= 2 ? r.out.size() - 2 : 0);
  return last == std::string::npos ? std::string() : r.out.substr(0, last + 1);
}

class SafeWriteTest : public ::testing::Test {
 protected:
  // The sample radio's memory as radiosim holds it before any write (its
  // dump when stopped untouched), and a data file that differs from it in
  // one channel's power.
  void SetUp() override {
    {
      Radiosim sim({"--memory", SampleMemory(), "--dump-on-exit", dir / "before.bin"});
      ASSERT_TRUE(sim.Running());
      ASSERT_EQ(RunTool(Link(sim, {"read", "--yes", "-q", "-o", dir / "radio.dat"})).exitCode, 0);
    }
    before = FileBytes(dir / "before.bin");
    ASSERT_EQ(before.size(), 8192u);
    file = dir / "radio.dat";
    ASSERT_EQ(RunTool({"edit", file, "--channel", "1", "--item", "1", "--value", "440.5"}).exitCode, 0);
  }

  std::vector<std::string> Backups() const { return ListBackups(dir / "backups"); }

  fakes::TempDir dir;
  std::vector<std::uint8_t> before;
  std::string file;
};

TEST_F(SafeWriteTest, AWriteKeepsTheRadioAsItWasBeforeAsABackup) {
  Radiosim sim({"--memory", SampleMemory(), "--dump-on-exit", dir / "after.bin"});
  ASSERT_TRUE(sim.Running());
  const RunResult r = RunTool(Link(sim, {"write", file, "--yes", "--backup-dir", dir / "backups"}));
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  EXPECT_TRUE(Contains(r.err, Text(9010))) << r.err;
  sim.Stop();

  const auto backups = Backups();
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_TRUE(Contains(r.err, Text(9131) + " " + backups[0])) << r.err;
  EXPECT_TRUE(fs::exists(fs::path(backups[0]).replace_extension(".NVD")));
  // Named after the radio's serial number.
  EXPECT_FALSE(ParseBackupName(fs::path(backups[0]).filename().string()).serial.empty()) << backups[0];

  // The backup is the radio before the write, field for field; the radio
  // now holds the file, which differs from it.
  const Document backup = OpenSaved(backups[0]);
  EXPECT_TRUE(Compare(backup, UnpackedMemory(before)).empty());
  const auto after = FileBytes(dir / "after.bin");
  EXPECT_TRUE(Compare(OpenSaved(file), UnpackedMemory(after)).empty());
  EXPECT_FALSE(Compare(backup, UnpackedMemory(after)).empty());
}

TEST_F(SafeWriteTest, NoBackupKeepsNone) {
  Radiosim sim({"--memory", SampleMemory()});
  ASSERT_TRUE(sim.Running());
  const RunResult r = RunTool(Link(sim, {"write", file, "--yes", "--no-backup", "--backup-dir", dir / "backups"}));
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  EXPECT_FALSE(fs::exists(dir / "backups"));
  EXPECT_FALSE(Contains(r.err, Text(9131))) << r.err;
}

TEST_F(SafeWriteTest, ABackupThatCannotBeKeptStopsTheWriteBeforeAnythingIsSent) {
  // Under a regular file: no folder can be made there, not even by root.
  const std::string plain = dir.Write("plain", "a file");
  Radiosim sim({"--memory", SampleMemory(), "--dump-on-exit", dir / "after.bin"});
  ASSERT_TRUE(sim.Running());
  const RunResult r = RunTool(Link(sim, {"write", file, "--yes", "--backup-dir", plain + "/backups"}));
  EXPECT_EQ(r.exitCode, 1) << Describe(r);
  EXPECT_TRUE(Contains(r.err, Text(9130))) << r.err;
  EXPECT_TRUE(Contains(r.err, plain + "/backups")) << r.err;
  EXPECT_FALSE(Contains(r.err, Text(9010))) << r.err;
  sim.Stop();
  EXPECT_EQ(FileBytes(dir / "after.bin"), before);
}

TEST_F(SafeWriteTest, TheDefaultFolderIsBesideTheSettingsAndKeepsTheNewestOnly) {
  const std::string tool = CopyToolTree(dir / "tree");
  const std::string setup = (fs::path(dir / "tree") / "language" / "mysetup.ini").string();
  fs::create_directories(fs::path(setup).parent_path());
  std::ofstream(setup) << "[WriteOptions]\nBackupsKept=2\n";
  Radiosim sim({"--memory", SampleMemory()});
  ASSERT_TRUE(sim.Running());
  RunOptions options;
  options.tool = tool;
  for (int run = 0; run < 3; ++run) {
    const RunResult r = RunTool(Link(sim, {"write", file, "--yes", "-q"}), options);
    ASSERT_EQ(r.exitCode, 0) << Describe(r);
  }
  const auto kept = ListBackups(dir / "tree/backups");
  ASSERT_EQ(kept.size(), 2u);
  // The last two: the first backup (the radio before any write) is gone,
  // the newest holds the file written by the runs before it.
  EXPECT_TRUE(Compare(OpenSaved(kept[1]), OpenSaved(file)).empty());
}

TEST_F(SafeWriteTest, PreviewPrintsTheChangesAndAsks) {
  const std::string dump = dir / "after.bin";
  {
    // Without a terminal and without -y: refused, nothing written.
    Radiosim sim({"--memory", SampleMemory(), "--dump-on-exit", dump});
    ASSERT_TRUE(sim.Running());
    const RunResult r = RunTool(Link(sim, {"write", file, "--preview", "--no-backup"}));
    EXPECT_EQ(r.exitCode, 2) << Describe(r);
    EXPECT_TRUE(Contains(r.out, "CH 1 rx: ") && Contains(r.out, " -> 440.50000\n")) << r.out;
    // The lines of `tq318 diff radio FILE`, and their count.
    EXPECT_EQ(r.out, DiffLines(Link(sim, {"diff", "radio", file, "--yes"})));
    EXPECT_TRUE(Contains(r.err, "3 differences between the radio and " + file + ". " + Text(9133))) << r.err;
    EXPECT_TRUE(Contains(r.err, "-y")) << r.err;
    EXPECT_FALSE(Contains(r.err, Text(9010))) << r.err;
  }
  EXPECT_EQ(FileBytes(dump), before);
  {
    // Answered no at the terminal: nothing written.
    Radiosim sim({"--memory", SampleMemory(), "--dump-on-exit", dump});
    ASSERT_TRUE(sim.Running());
    RunOptions terminal;
    terminal.terminal = true;
    terminal.dialogue = {{"[yes / no]", "no\n"}};
    const RunResult r = RunTool(Link(sim, {"write", file, "--preview", "--backup-dir", dir / "backups"}), terminal);
    EXPECT_EQ(r.exitCode, 1) << Describe(r);
    EXPECT_FALSE(Contains(r.err, Text(9010))) << r.err;
  }
  EXPECT_EQ(FileBytes(dump), before);
  EXPECT_EQ(Backups().size(), 1u);  // the backup is kept before the question
  {
    // -y answers yes; a second write finds nothing to change and says so.
    Radiosim sim({"--memory", SampleMemory(), "--dump-on-exit", dump});
    ASSERT_TRUE(sim.Running());
    const RunResult r = RunTool(Link(sim, {"write", file, "--preview", "-y", "--no-backup"}));
    EXPECT_EQ(r.exitCode, 0) << Describe(r);
    EXPECT_TRUE(Contains(r.out, "CH 1 rx: ") && Contains(r.out, " -> 440.50000\n")) << r.out;
    EXPECT_TRUE(Contains(r.err, Text(9010))) << r.err;
    const RunResult again = RunTool(Link(sim, {"write", file, "--preview", "-y", "--no-backup"}));
    EXPECT_EQ(again.exitCode, 0) << Describe(again);
    EXPECT_EQ(again.out, "");
    EXPECT_TRUE(Contains(again.err, Text(9132))) << again.err;
  }
  EXPECT_TRUE(Compare(OpenSaved(file), UnpackedMemory(FileBytes(dump))).empty());
}

TEST_F(SafeWriteTest, VerifyReadsBackAndNamesWhatTheRadioDidNotKeep) {
  {
    Radiosim sim({"--memory", SampleMemory()});
    ASSERT_TRUE(sim.Running());
    const RunResult r = RunTool(Link(sim, {"write", file, "--yes", "--verify", "--no-backup"}));
    EXPECT_EQ(r.exitCode, 0) << Describe(r);
    // The outcome once, after the read back.
    EXPECT_TRUE(Contains(r.err, Text(9010) + "\n" + Text(9134))) << r.err;
  }
  // A radio that acknowledges the block of channel 1 but keeps its old bytes.
  Radiosim sim({"--memory", SampleMemory(), "--radio-bad-block", "1=0x0000"});
  ASSERT_TRUE(sim.Running());
  const RunResult r = RunTool(Link(sim, {"write", file, "--yes", "--verify", "--no-backup"}));
  EXPECT_EQ(r.exitCode, 1) << Describe(r);
  EXPECT_TRUE(Contains(r.err, Text(9135))) << r.err;
  EXPECT_FALSE(Contains(r.err, Text(9010))) << "no success before the read back: " << r.err;
  EXPECT_TRUE(Contains(r.out, "CH 1 RxFre")) << r.out;
  EXPECT_TRUE(Contains(r.out, "fields differ between the radio and")) << r.out;
}

// A write that does not finish: a radio that asks for its first block again
// for ever, and one whose cable is pulled half-way. The write ends (it never
// goes on for ever), says that the radio now holds part of the data, and
// names the backup that gives the radio its data back.
TEST_F(SafeWriteTest, AWriteThatDoesNotFinishSaysTheRadioIsPartlyWrittenAndNamesTheBackup) {
  struct Case {
    const char* what;
    Args radio;
    std::string says;
  };
  const std::vector<Case> cases{
      {"a radio that keeps asking again", {"--resend", "100000000"},
       "tq318: write failed: the radio did not take block 0x0000: it kept asking for it again; the radio now "
       "holds only part of the new data"},
      {"the cable pulled half-way", {"--pull-during-write", "1:88", "--unplugged-ms", "60000"},
       "tq318: write failed: the radio stopped answering at block 0x0580; the radio now holds only part of the "
       "new data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fakes::TempDir backups;
    Args args{"--memory", SampleMemory()};
    args.insert(args.end(), c.radio.begin(), c.radio.end());
    Radiosim sim(args);
    ASSERT_TRUE(sim.Running());
    const RunResult r = RunTool(Link(sim, {"write", file, "--yes", "--backup-dir", backups.Path().string()}));
    EXPECT_EQ(r.exitCode, 1) << Describe(r);
    EXPECT_TRUE(Contains(r.err, c.says)) << r.err;
    EXPECT_FALSE(Contains(r.err, Text(9010))) << r.err;
    const auto kept = ListBackups(backups.Path().string());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(Contains(r.err, Text(9194) + " " + kept[0] + "\n  (tq318 write '" + kept[0] + "' --port '" +
                                    sim.Device() + "')"))
        << r.err;
  }
  // Without a backup the line says what the radio holds, and no more.
  Radiosim sim({"--memory", SampleMemory(), "--resend", "100000000"});
  ASSERT_TRUE(sim.Running());
  const RunResult r = RunTool(Link(sim, {"write", file, "--yes", "--no-backup"}));
  EXPECT_EQ(r.exitCode, 1) << Describe(r);
  EXPECT_TRUE(Contains(r.err, "the radio now holds only part of the new data: write it again before using it\n"))
      << r.err;
  EXPECT_FALSE(Contains(r.err, Text(9194))) << r.err;
}

// Two radios of the same serial number written at the same moment into one
// backups folder: every write keeps a backup of its own, under its own name.
TEST_F(SafeWriteTest, WritesAtTheSameMomentEachKeepABackupOfTheirOwn) {
  constexpr int kWrites = 8;
  std::vector<std::unique_ptr<Radiosim>> radios;
  for (int i = 0; i < kWrites; ++i) {
    radios.push_back(std::make_unique<Radiosim>(Args{"--memory", SampleMemory()}));
    ASSERT_TRUE(radios.back()->Running());
  }
  std::vector<RunResult> results(kWrites);
  std::vector<std::thread> writes;
  for (int i = 0; i < kWrites; ++i)
    writes.emplace_back([&, i] {
      results[static_cast<std::size_t>(i)] =
          RunTool(Link(*radios[static_cast<std::size_t>(i)], {"write", file, "--yes", "--backup-dir", dir / "backups"}));
    });
  for (std::thread& t : writes) t.join();
  std::set<std::string> named;
  for (const RunResult& r : results) {
    EXPECT_EQ(r.exitCode, 0) << Describe(r);
    const auto at = r.err.find(Text(9131) + " ");
    ASSERT_NE(at, std::string::npos) << r.err;
    const auto start = at + Text(9131).size() + 1;
    named.insert(r.err.substr(start, r.err.find('\n', start) - start));
  }
  EXPECT_EQ(named.size(), static_cast<std::size_t>(kWrites));
  const auto kept = Backups();
  EXPECT_EQ(kept.size(), static_cast<std::size_t>(kWrites));
  EXPECT_EQ(std::set<std::string>(kept.begin(), kept.end()), named);
  for (const std::string& path : kept) {
    EXPECT_TRUE(fs::exists(fs::path(path).replace_extension(".NVD"))) << path;
    EXPECT_TRUE(Compare(OpenSaved(path), UnpackedMemory(before)).empty()) << path;
  }
}

}  // namespace
}  // namespace tq::clitest
