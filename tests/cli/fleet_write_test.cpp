// tq318 write --each against a bench of simulated radios on a pseudo-terminal:
// five radios written one after another as they are swapped on the cable,
// each with its own ID, verified and logged; a radio of another band, one
// pulled mid-write and put back, Ctrl+C between radios and during a write,
// and the per-radio values refused before anything is written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "CliProcess.h"
#include "app/core/LanguageTexts.h"
#include "app/core/Sha256.h"
#include "cli/VerifyCompare.h"
#include "link/ModCommFun.h"
#include "model/BackupFolder.h"
#include "model/ModShowFreFun.h"
#include "model/NewDocument.h"
#include "support/TempDir.h"
#include "support/TextSearch.h"

namespace tq::clitest {
namespace {

using fakes::Contains;
using fakes::NonEmptyLines;

using Args = std::vector<std::string>;

std::string Describe(const RunResult& r) {
  return "exit " + std::to_string(r.exitCode) + "\nstdout:\n" + r.out + "\nstderr:\n" + r.err;
}

// Every radio of these benches starts as the sample radio of ./run.sh (a new
// radiosim radio holds values no page offers, which a write refuses).
std::string SampleMemory() {
  return (std::filesystem::path(TQ_DIST_ROOT).parent_path() / "sample" / "sample-radio.bin").string();
}

Args WithSample(Args args) {
  args.insert(args.begin(), {"--memory", SampleMemory()});
  return args;
}

// The programming part of a memory dump (up to the model block, which holds
// each radio's own code and firmware).
std::string Programmed(const std::string& dumpPath) {
  const std::string dump = fakes::ReadAll(dumpPath);
  EXPECT_GE(dump.size(), 0x0B00u) << dumpPath;
  return dump.substr(0, std::min<std::size_t>(dump.size(), 0x0B00));
}

// A data file as the default radio of radiosim holds it: read from one.
std::string ReadFile(const fakes::TempDir& dir) {
  Radiosim sim(WithSample({}));
  EXPECT_TRUE(sim.Running());
  const std::string file = dir / "fleet.dat";
  const RunResult r = RunTool({"read", "--port", sim.Device(), "--yes", "-q", "-o", file});
  EXPECT_EQ(r.exitCode, 0) << Describe(r);
  return file;
}

// What a single write of the file with that own ID leaves in a radio.
std::string SingleWrite(const fakes::TempDir& dir, const std::string& file, const std::string& ownId) {
  const std::string copy = dir / ("single-" + ownId + ".dat");
  std::filesystem::copy_file(file, copy, std::filesystem::copy_options::overwrite_existing);
  std::filesystem::copy_file(std::filesystem::path(file).replace_extension(".NVD"),
                             std::filesystem::path(copy).replace_extension(".NVD"),
                             std::filesystem::copy_options::overwrite_existing);
  EXPECT_EQ(RunTool({"set", copy, std::string("Settings.Dtmf.OwnId=") + ownId}).exitCode, 0);
  const std::string dump = dir / ("single-" + ownId + ".bin");
  Radiosim sim(WithSample({"--dump-on-exit", dump}));
  EXPECT_TRUE(sim.Running());
  const RunResult r = RunTool({"write", copy, "--port", sim.Device(), "--yes", "-q"});
  EXPECT_EQ(r.exitCode, 0) << Describe(r);
  sim.Stop();
  return Programmed(dump);
}

// The programming part of a radio's memory dump, unpacked as a read takes it.
Document Unpacked(const std::string& dumpPath) {
  const std::string dump = fakes::ReadAll(dumpPath);
  Document doc;
  RememberedOptionBits bits{};
  ModCommFun fun(doc, bits);
  EXPECT_GE(dump.size(), fun.Main().size()) << dumpPath;
  std::copy_n(dump.begin(), std::min(dump.size(), fun.Main().size()), fun.Main().begin());
  fun.UnpackImage();
  return doc;
}

// The fields in which two documents differ, as `tq318 verify` compares them.
std::vector<cli::Difference> Differences(const Document& a, const Document& b) {
  static const LanguageTexts english(std::string(TQ_PROGRAM_DIR) + "/language/english.ini");
  return cli::CompareImages(a.working, a.workingSide, b.working, b.workingSide, english, a.Fre(nullptr));
}

// tq318 started in the background, its output in a file.
struct Background {
  pid_t pid = -1;
  std::string out;

  Background(const Args& args, const std::string& outPath) : out(outPath) {
    pid = fork();
    if (pid == 0) {
      const int fd = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(fd, 1);
      dup2(fd, 2);
      const int null = open("/dev/null", O_RDONLY);
      dup2(null, 0);
      const std::string tool = ToolPath();
      std::vector<char*> argv{const_cast<char*>(tool.c_str())};
      for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(tool.c_str(), argv.data());
      _exit(127);
    }
  }
  // Waits (60 s at most) until the output shows the text.
  bool Await(const std::string& text) const {
    for (int i = 0; i < 1200; ++i) {
      if (Contains(fakes::ReadAll(out), text)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  // Exit status, -1 when killed by a signal.
  int Wait() {
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  ~Background() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
  std::string Text() const { return fakes::ReadAll(out); }
};

TEST(FleetWrite, FiveRadiosEachWithItsOwnIdVerifiedAndLogged) {
  fakes::TempDir dir;
  const std::string file = ReadFile(dir);
  const std::string log = dir / "fleet.csv";
  {
    Radiosim bench(WithSample({"--radios", "5", "--swap-after-write-ms", "2000", "--dump-on-exit", dir / "radio.bin"}));
    ASSERT_TRUE(bench.Running());
    // The time per radio of the issue: information, write and verify.
    const RunResult r = RunTool({"write", file, "--port", bench.Device(), "--each", "--count", "5", "--own-id-start",
                                 "101", "--log", log, "--lang", "en", "--no-backup", "--backup-dir", dir / "backups"});
    ASSERT_EQ(r.exitCode, 0) << Describe(r);
    const auto lines = NonEmptyLines(r.out);
    ASSERT_EQ(lines.size(), 5u) << Describe(r);
    std::set<std::string> serials;
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(lines[i].rfind(std::to_string(i + 1) + "  ", 0), 0u) << lines[i];
      EXPECT_TRUE(Contains(lines[i], "written and verified")) << lines[i];
      std::istringstream words(lines[i]);
      std::string number, serial;
      words >> number >> serial;
      serials.insert(serial);
    }
    EXPECT_EQ(serials.size(), 5u) << r.out;
    EXPECT_FALSE(std::filesystem::exists(dir / "backups"));  // --no-backup keeps none
    bench.Stop();
  }
  // Each radio holds what a single write of the file with its own ID gives.
  for (int n = 1; n <= 5; ++n)
    EXPECT_EQ(Programmed(dir / ("radio.bin." + std::to_string(n))), SingleWrite(dir, file, std::to_string(100 + n)))
        << "radio " << n;

  // A header row, then a line per radio with the SHA-256 of the radio
  // memory it was sent (as the radio holds it now).
  const auto logLines = NonEmptyLines(fakes::ReadAll(log));
  ASSERT_EQ(logLines.size(), 6u);
  EXPECT_EQ(logLines[0],
            "time,serial number,model,band,firmware,data file,SHA-256 of the radio memory written,values,result");
  for (int n = 1; n <= 5; ++n) {
    const std::string& line = logLines[static_cast<std::size_t>(n)];
    const std::string dump = fakes::ReadAll(dir / ("radio.bin." + std::to_string(n)));
    EXPECT_TRUE(Contains(line, "," + ToHex(Sha256Of(dump.substr(0, 0x0B10))) + ",")) << line;
    EXPECT_TRUE(Contains(line, ",fleet.dat,") || Contains(line, "/fleet.dat,")) << line;
    EXPECT_TRUE(Contains(line, "Settings.Dtmf.OwnId=" + std::to_string(100 + n))) << line;
    EXPECT_TRUE(Contains(line, ",written and verified")) << line;
    EXPECT_TRUE(Contains(line, ",TQ-318,")) << line;
  }
}

TEST(FleetWrite, AChannelFieldFollowsThePositionAndEachRadioIsBackedUpFirst) {
  fakes::TempDir dir;
  const std::string file = ReadFile(dir);
  const std::string backups = dir / "backups";
  {
    // A radio fresh from the bench, as every radio of it is before the run.
    Radiosim fresh(WithSample({"--dump-on-exit", dir / "fresh.bin"}));
    ASSERT_TRUE(fresh.Running());
  }
  {
    Radiosim bench(WithSample({"--radios", "3", "--swap-after-write-ms", "500", "--dump-on-exit", dir / "radio.bin"}));
    ASSERT_TRUE(bench.Running());
    const RunResult r = RunTool({"write", file, "--port", bench.Device(), "--each", "--count", "3", "--set",
                                 "CH 1 rx=44{n}.00625", "--backup-dir", backups, "--log", dir / "log.csv"});
    ASSERT_EQ(r.exitCode, 0) << Describe(r);
    EXPECT_EQ(NonEmptyLines(r.out).size(), 3u) << Describe(r);
    EXPECT_TRUE(Contains(r.err, "radio 2: S/N 2024010100000002, reading a backup...")) << r.err;
    bench.Stop();
  }
  // Each radio holds the file with its own receive frequency on channel 1;
  // the transmit frequency follows it (the channel's offset is none) and the
  // step kinds are those of the frequency.
  const Document written = OpenSaved(file);
  for (int n = 1; n <= 3; ++n) {
    const Document radio = Unpacked(dir / ("radio.bin." + std::to_string(n)));
    const ChannelRecord& ch1 = radio.working.Channels[0];
    ASSERT_EQ(ch1.ChNo, 1);
    EXPECT_EQ(ch1.RxFre.Trimmed(), "44" + std::to_string(n) + "00625") << "radio " << n;
    EXPECT_EQ(GetShowTxFre(ch1.RxFre.View(), ch1.OffSet.View(), ch1.OffSetDir, false, radio.Fre()),
              "44" + std::to_string(n) + ".00625")
        << "radio " << n;
    ChannelRecord stepped = ch1;
    StepChannelFre(stepped, radio.Fre());
    EXPECT_EQ(ch1.RxStep, stepped.RxStep) << "radio " << n;
    EXPECT_EQ(ch1.TxStep, stepped.TxStep) << "radio " << n;
    for (const cli::Difference& d : Differences(radio, written))
      EXPECT_EQ(d.field.rfind("CH 1 ", 0), 0u) << "radio " << n << ": " << cli::FormatDifference(d);
  }
  const auto log = NonEmptyLines(fakes::ReadAll(dir / "log.csv"));
  ASSERT_EQ(log.size(), 1u + 3u);
  EXPECT_TRUE(Contains(log[2], "CH 1 rx=442.00625")) << log[2];

  // One backup per radio, named by its serial number, each the radio as it was before its write.
  const auto kept = ListBackups(backups);
  ASSERT_EQ(kept.size(), 3u);
  std::set<std::string> serials;
  for (const std::string& path : kept) {
    serials.insert(ParseBackupName(std::filesystem::path(path).filename().string()).serial);
    EXPECT_TRUE(Differences(OpenSaved(path), Unpacked(dir / "fresh.bin")).empty()) << path;
  }
  const std::set<std::string> want{"2024010100000001", "2024010100000002", "2024010100000003"};
  EXPECT_EQ(serials, want);
}

TEST(FleetWrite, ARadioOfAnotherBandFailsAndOnePulledMidWriteIsWrittenAgain) {
  fakes::TempDir dir;
  const std::string file = ReadFile(dir);
  const std::string log = dir / "fleet.csv";
  {
    Radiosim bench(WithSample({"--radios", "4", "--swap-after-write-ms", "500", "--radio-band", "2=9", "--pull-during-write",
                    "3", "--dump-on-exit", dir / "radio.bin"}));
    ASSERT_TRUE(bench.Running());
    const RunResult r = RunTool({"write", file, "--port", bench.Device(), "--each", "--count", "4", "--own-id-start",
                                 "201", "--log", log, "--lang", "en"});
    // Radio 2 failed: the run says so with its exit status, and went on.
    EXPECT_EQ(r.exitCode, 1) << Describe(r);
    const auto lines = NonEmptyLines(r.out);
    ASSERT_EQ(lines.size(), 5u) << Describe(r);
    EXPECT_TRUE(Contains(lines[0], "written and verified")) << lines[0];
    EXPECT_EQ(lines[1].rfind("2  ", 0), 0u);
    EXPECT_TRUE(Contains(lines[1], "failed: the radio does not fit the file")) << lines[1];
    EXPECT_EQ(lines[2].rfind("3  ", 0), 0u);
    EXPECT_TRUE(Contains(lines[2], "failed: interrupted, write it again")) << lines[2];
    EXPECT_EQ(lines[3].rfind("3  ", 0), 0u);  // the same radio, at its own position
    EXPECT_TRUE(Contains(lines[3], "written and verified")) << lines[3];
    EXPECT_TRUE(Contains(lines[4], "written and verified")) << lines[4];
    bench.Stop();
  }
  EXPECT_EQ(NonEmptyLines(fakes::ReadAll(log)).size(), 1u + 5u);  // the header and a line per result
  EXPECT_EQ(Programmed(dir / "radio.bin.3"), SingleWrite(dir, file, "203"));
  EXPECT_EQ(Programmed(dir / "radio.bin.4"), SingleWrite(dir, file, "204"));
  // Nothing was written to the radio of the other band.
  EXPECT_NE(Programmed(dir / "radio.bin.2"), SingleWrite(dir, file, "202"));
}

TEST(FleetWrite, CtrlCBetweenRadiosEndsCleanly) {
  fakes::TempDir dir;
  const std::string file = ReadFile(dir);
  // The first radio stays on the cable: the tool waits for the next one.
  Radiosim bench(WithSample({"--radios", "3", "--swap-after-write-ms", "600000"}));
  ASSERT_TRUE(bench.Running());
  Background tool({"write", file, "--port", bench.Device(), "--each", "--log", dir / "log.csv"}, dir / "out.txt");
  ASSERT_TRUE(tool.Await("Take the radio off")) << tool.Text();
  std::this_thread::sleep_for(std::chrono::milliseconds(700));  // polling by now
  kill(tool.pid, SIGINT);
  EXPECT_EQ(tool.Wait(), 0) << tool.Text();
  EXPECT_TRUE(Contains(tool.Text(), "1 radio written and verified, 0 failed; stopped")) << tool.Text();
  EXPECT_EQ(NonEmptyLines(fakes::ReadAll(dir / "log.csv")).size(), 1u + 1u);
}

TEST(FleetWrite, CtrlCDuringAWriteCancelsItAsAWriteIsCancelled) {
  fakes::TempDir dir;
  const std::string file = ReadFile(dir);
  // At the wire's own speed a write takes seconds.
  Radiosim bench(WithSample({"--radios", "3", "--swap-after-write-ms", "500", "--baud", "9600"}));
  ASSERT_TRUE(bench.Running());
  Background tool({"write", file, "--port", bench.Device(), "--each", "--log", dir / "log.csv"}, dir / "out.txt");
  ASSERT_TRUE(tool.Await("writing...")) << tool.Text();
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  kill(tool.pid, SIGINT);
  EXPECT_EQ(tool.Wait(), 1) << tool.Text();
  EXPECT_TRUE(Contains(tool.Text(), "1  2024010100000001  failed: cancelled")) << tool.Text();
  EXPECT_TRUE(Contains(tool.Text(), "0 radios written and verified, 1 failed; stopped")) << tool.Text();
  const auto log = NonEmptyLines(fakes::ReadAll(dir / "log.csv"));
  ASSERT_EQ(log.size(), 1u + 1u);
  EXPECT_TRUE(Contains(log[1], ",failed: cancelled")) << log[1];
}

TEST(FleetWrite, ALogThatCannotBeWrittenStopsBeforeTheNextRadio) {
  fakes::TempDir dir;
  const std::string file = ReadFile(dir);
  const std::string log = dir / "log.csv";
  Radiosim bench(WithSample({"--radios", "3", "--swap-after-write-ms", "300"}));
  ASSERT_TRUE(bench.Running());
  Background tool({"write", file, "--port", bench.Device(), "--each", "--count", "3", "--log", log}, dir / "out.txt");
  ASSERT_TRUE(tool.Await("Take the radio off")) << tool.Text();
  // The log goes away and a folder takes its name: the next line cannot be written.
  std::filesystem::remove(log);
  std::filesystem::create_directory(log);
  EXPECT_EQ(tool.Wait(), 1) << tool.Text();
  const std::string out = tool.Text();
  EXPECT_TRUE(Contains(out, "cannot write the log " + log)) << out;
  EXPECT_TRUE(Contains(out, "2  2024010100000002  written and verified")) << out;
  EXPECT_FALSE(Contains(out, "radio 3:")) << out;  // stopped before the next radio
}

TEST(FleetWrite, ARadioWhoseBackupCannotBeKeptFailsUnwrittenAndTheRunGoesOn) {
  fakes::TempDir dir;
  const std::string file = ReadFile(dir);
  const std::string backups = dir / "backups";
  {
    Radiosim fresh(WithSample({"--dump-on-exit", dir / "fresh.bin"}));
    ASSERT_TRUE(fresh.Running());
  }
  Radiosim bench(WithSample({"--radios", "3", "--swap-after-write-ms", "300", "--dump-on-exit", dir / "radio.bin"}));
  ASSERT_TRUE(bench.Running());
  // Each radio would get an ID of its own: a radio written differs from a fresh one.
  Background tool({"write", file, "--port", bench.Device(), "--each", "--count", "3", "--own-id-start", "201",
                   "--backup-dir", backups},
                  dir / "out.txt");
  ASSERT_TRUE(tool.Await("Take the radio off")) << tool.Text();
  // The backups folder goes away and a file takes its name.
  std::filesystem::remove_all(backups);
  dir.Write("backups", "not a folder");
  EXPECT_EQ(tool.Wait(), 1) << tool.Text();
  const std::string out = tool.Text();
  EXPECT_TRUE(Contains(out, "1  2024010100000001  written and verified")) << out;
  EXPECT_TRUE(Contains(out, "2  2024010100000002  failed: backup could not be kept (" + backups)) << out;
  EXPECT_TRUE(Contains(out, "3  2024010100000003  failed: backup could not be kept (" + backups)) << out;
  EXPECT_TRUE(Contains(out, "1 radio written and verified, 2 failed")) << out;
  bench.Stop();
  // Nothing was written to the radios whose backups were not kept.
  EXPECT_EQ(Programmed(dir / "radio.bin.2"), Programmed(dir / "fresh.bin"));
  EXPECT_EQ(Programmed(dir / "radio.bin.3"), Programmed(dir / "fresh.bin"));
  EXPECT_NE(Programmed(dir / "radio.bin.1"), Programmed(dir / "fresh.bin"));
}

TEST(FleetWrite, PerRadioValuesAreCheckedBeforeAnyRadioIsWritten) {
  fakes::TempDir dir;
  const std::string file = ReadFile(dir);
  Radiosim bench(WithSample({"--radios", "3", "--dump-on-exit", dir / "radio.bin"}));
  ASSERT_TRUE(bench.Running());
  struct Case {
    Args extra;
    std::string says;
  };
  const std::vector<Case> cases{
      {{"--own-id-start", "12"}, "own ID is 3 to 10 digits"},
      {{"--own-id-start", "9999999998", "--count", "3"}, "reaches 10000000000"},
      {{"--set", "Settings.Features.TotTime=x{n}", "--count", "3"}, "radio 1: Settings.Features.TotTime=x1"},
      {{"--set", "NoSuchField=1"}, "NoSuchField"},
      // A channel's field: the channel must be in the file, the value one it takes for every radio.
      {{"--set", "CH 99 rx=440.0"}, "the file has no channel 99"},
      {{"--set", "CH 1 power=Mega"}, "CH 1 power (TxPower): \"Mega\" is not one of the values it accepts; accepted: Low"},
      {{"--set", "CH 1 rx=4{n}5.0", "--count", "8"}, "radio 8: CH 1 rx=485.0: CH 1 rx (RxFre): \"485.0\" is outside the band"},
      {{"--set", "CH 1 loudness=1"}, "the channel fields are: rx, "},
      {{"--backup-dir", "/dev/null/backups"}, "cannot keep backups in /dev/null/backups"},
      {{"--preview"}, "--preview does not go with --each"},
      {{"--log", dir / "no-such-folder/log.csv"}, "cannot write the log"},
      {{"--log", "/dev/full"}, "cannot write the log /dev/full"},
      // Without a {n} pattern the first and last radio stand for all: a long
      // count is checked at once, and the log is tried after it.
      {{"--own-id-start", "101", "--set", "Settings.Features.TotTime=30", "--count", "999999", "--log", "/dev/full"},
       "cannot write the log /dev/full"},
  };
  for (const Case& c : cases) {
    Args args{"write", file, "--port", bench.Device(), "--each"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const RunResult r = RunTool(args);
    EXPECT_EQ(r.exitCode, 2) << Describe(r);
    EXPECT_TRUE(Contains(r.err, c.says)) << Describe(r);
  }
  const RunResult noEach = RunTool({"write", file, "--port", bench.Device(), "--count", "3"});
  EXPECT_EQ(noEach.exitCode, 2) << Describe(noEach);
  EXPECT_TRUE(Contains(noEach.err, "--count needs --each")) << noEach.err;
  bench.Stop();
  // Nothing reached a radio: the first one holds what a radio fresh from radiosim holds.
  {
    Radiosim fresh(WithSample({"--dump-on-exit", dir / "fresh.bin"}));
    ASSERT_TRUE(fresh.Running());
  }
  EXPECT_EQ(Programmed(dir / "radio.bin.1"), Programmed(dir / "fresh.bin"));
}

// Without a count, own IDs counted up from near the end of their ten digits:
// the run ends with the last ID the field holds, and says so; no radio is
// given an ID the field cannot hold.
TEST(FleetWrite, WithoutACountTheRunEndsWithTheLastOwnIdTheFieldHolds) {
  fakes::TempDir dir;
  const std::string file = ReadFile(dir);
  {
    Radiosim fresh(WithSample({"--dump-on-exit", dir / "fresh.bin"}));
    ASSERT_TRUE(fresh.Running());
  }
  Radiosim bench(WithSample({"--radios", "3", "--swap-after-write-ms", "300", "--dump-on-exit", dir / "radio.bin"}));
  ASSERT_TRUE(bench.Running());
  const RunResult r = RunTool({"write", file, "--port", bench.Device(), "--each", "--own-id-start", "9999999998",
                               "--timeout", "1", "--no-backup", "--log", dir / "log.csv"});
  EXPECT_EQ(r.exitCode, 0) << Describe(r);
  const auto lines = NonEmptyLines(r.out);
  ASSERT_EQ(lines.size(), 2u) << Describe(r);
  EXPECT_TRUE(Contains(r.err, "2 radios written and verified, 0 failed; the own IDs end at 9999999999 (radio 2)"))
      << r.err;
  bench.Stop();
  EXPECT_EQ(Unpacked(dir / "radio.bin.1").working.Settings.Dtmf.OwnId.Raw(), "9999999998");
  EXPECT_EQ(Unpacked(dir / "radio.bin.2").working.Settings.Dtmf.OwnId.Raw(), "9999999999");
  // The third radio was never written (the bench may not even have put it on the cable).
  if (std::filesystem::exists(dir / "radio.bin.3")) {
    EXPECT_EQ(Programmed(dir / "radio.bin.3"), Programmed(dir / "fresh.bin"));
  }
  const auto log = NonEmptyLines(fakes::ReadAll(dir / "log.csv"));
  ASSERT_EQ(log.size(), 1u + 2u);
  EXPECT_TRUE(Contains(log[2], "Settings.Dtmf.OwnId=9999999999,written and verified")) << log[2];
}

// Exit 0 only when the run did what it was asked: with --count, that many
// radios written and verified; without, no radio failed.
TEST(FleetWrite, TheExitStatusSaysWhetherTheRunDidWhatItWasAsked) {
  fakes::TempDir dir;
  const std::string file = ReadFile(dir);
  // The sample radio's whole memory with a serial number the bench does not
  // count up: every radio has the same.
  std::string memory = fakes::ReadAll(SampleMemory());
  ASSERT_EQ(memory.size(), 0x0B10u);
  memory.resize(0x2000, '\xFF');
  memory.replace(0x0B40, 16, std::string("SAME-SERIAL\0\0\0\0\0", 16));
  const std::string same = dir.Write("same.bin", memory);
  struct Case {
    std::string what;
    Args bench;
    Args run;
    std::vector<std::string> awaits;  // Ctrl+C once the output shows each of these
    int exit;
    std::string says;
  };
  const std::vector<Case> cases{
      {"stopped after 1 of 2", WithSample({"--radios", "3", "--swap-after-write-ms", "300"}), {"--count", "2"},
       {"Take the radio off"}, 1,
       "1 radio written and verified, 0 failed; stopped; 2 radios were to be written (--count)"},
      {"the same serial number again", {"--memory", same, "--radios", "3", "--swap-after-write-ms", "300"},
       {"--count", "2"}, {"was written in this run already"}, 1,
       "1 radio written and verified, 0 failed; stopped; 2 radios were to be written (--count)"},
      {"a radio failed, no count", WithSample({"--radios", "3", "--swap-after-write-ms", "300", "--radio-band", "2=9"}),
       {}, {"2  2024010100000002  failed"}, 1, "1 radio written and verified, 1 failed; stopped"},
      {"no radio failed, no count", WithSample({"--radios", "3", "--swap-after-write-ms", "300"}), {},
       {"2  2024010100000002  written and verified"}, 0, "2 radios written and verified, 0 failed; stopped"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Radiosim bench(c.bench);
    ASSERT_TRUE(bench.Running());
    Args args{"write", file, "--port", bench.Device(), "--each", "--no-backup"};
    args.insert(args.end(), c.run.begin(), c.run.end());
    Background tool(args, dir / "out.txt");
    for (const std::string& text : c.awaits) ASSERT_TRUE(tool.Await(text)) << tool.Text();
    kill(tool.pid, SIGINT);
    EXPECT_EQ(tool.Wait(), c.exit) << tool.Text();
    EXPECT_TRUE(Contains(tool.Text(), c.says)) << tool.Text();
  }
}

// A radio pulled mid-write and put back at once (0.7 s) is written again,
// and the run says what it waits for meanwhile.
TEST(FleetWrite, ARadioPutBackAfterAShortPullIsWrittenAgain) {
  fakes::TempDir dir;
  const std::string file = ReadFile(dir);
  Radiosim bench(WithSample({"--radios", "3", "--swap-after-write-ms", "500", "--pull-during-write", "2:88",
                             "--unplugged-ms", "700", "--dump-on-exit", dir / "radio.bin"}));
  ASSERT_TRUE(bench.Running());
  const RunResult r =
      RunTool({"write", file, "--port", bench.Device(), "--each", "--count", "3", "--own-id-start", "301", "--no-backup"});
  EXPECT_EQ(r.exitCode, 0) << Describe(r);
  const auto lines = NonEmptyLines(r.out);
  ASSERT_EQ(lines.size(), 4u) << Describe(r);
  EXPECT_TRUE(Contains(lines[1], "2  2024010100000002  failed: interrupted, write it again")) << lines[1];
  EXPECT_TRUE(Contains(lines[2], "2  2024010100000002  written and verified")) << lines[2];
  EXPECT_TRUE(Contains(r.err, "Radio 2 (S/N 2024010100000002) was cut off: it is written again as soon as it answers"))
      << r.err;
  EXPECT_TRUE(Contains(r.err, "3 radios written and verified, 0 failed (1 cut off and written again)")) << r.err;
  bench.Stop();
  EXPECT_EQ(Programmed(dir / "radio.bin.2"), SingleWrite(dir, file, "302"));
}

}  // namespace
}  // namespace tq::clitest
