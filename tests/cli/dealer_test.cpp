// tq318 dealer: its command line, and the built tool against radiosim.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "CliProcess.h"
#include "cli/CliOptions.h"
#include "support/TempDir.h"

namespace tq::clitest {
namespace {

using cli::DealerAction;

// The dealer's part of a command line, as parsed.
struct DealerParse {
  // When ok is false the whole command line was refused; error holds the message and options means
  // nothing.
  bool ok;
  cli::DealerRequest options;
  std::string error;
};
// The command line goes through the tool's own parser, and only the dealer part is kept. Any line
// that parses must have chosen the dealer command, which the EXPECT checks.
DealerParse ParseDealerArguments(const std::vector<std::string>& args) {
  const cli::ParseResult r = cli::ParseArguments(args);
  EXPECT_TRUE(!r.ok || r.options.Is("dealer"));
  return {r.ok, r.options.dealer, r.error};
}

// Reads the whole file as bytes. A file that cannot be opened gives an empty text, so a missing
// output file fails a find rather than throwing.
std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Reads a text field out of a radiosim memory dump. It takes bytes from address until a NUL, a
// 0xFF byte or length bytes, whichever comes first.
std::string MemoryText(const std::string& dump, int address, int length) {
  const std::string m = FileText(dump);
  // A dump shorter than 0x2000 bytes, missing or cut short, gives a marker no expected value
  // equals. It also keeps every address read by these tests, the highest being 0x0CF0 + 16, inside
  // the file.
  if (m.size() < 0x2000) return "<no dump>";
  std::string t;
  for (int i = 0; i < length; ++i) {
    const char c = m[static_cast<std::size_t>(address + i)];
    // A field never filled therefore reads as the empty text, which the cut-off write test expects
    // for the password.
    if (c == '\0' || c == '\xFF') break;
    t.push_back(c);
  }
  return t;
}

TEST(DealerOptions, TheCommandLineAsSpelledOut) {
  // --lang may come before the command and still select dealer. A read line that only uses
  // "dealer" as its port value is refused.
  EXPECT_TRUE(cli::ParseArguments({"--lang", "zh", "dealer", "read", "--port", "/dev/x"}).options.Is("dealer"));
  EXPECT_FALSE(cli::ParseArguments({"read", "--port", "dealer"}).ok);
  // "--kill=off" shows that a value may be joined to its option with '='; on and off are read as
  // true and false.
  auto p = ParseDealerArguments({"dealer", "write", "--port", "/dev/x", "--password", "1234", "--stun", "on",
                                 "--kill=off", "--dealer-code", "D1", "--stock-date", "S", "--sell-date", "T",
                                 "--seller", "Li", "--question", "Q", "--answer", "A"});
  ASSERT_TRUE(p.ok) << p.error;
  EXPECT_EQ(p.options.action, DealerAction::Write);
  EXPECT_EQ(p.options.port, "/dev/x");
  EXPECT_EQ(p.options.password, "1234");
  EXPECT_EQ(p.options.stun, true);
  EXPECT_EQ(p.options.kill, false);
  EXPECT_EQ(p.options.dealerCode, "D1");
  EXPECT_EQ(p.options.stockDate, "S");
  EXPECT_EQ(p.options.sellDate, "T");
  EXPECT_EQ(p.options.seller, "Li");
  EXPECT_EQ(p.options.question, "Q");
  EXPECT_EQ(p.options.answer, "A");
  p = ParseDealerArguments({"dealer", "batch", "--port", "/dev/x", "--count", "3", "--seller", "Li"});
  ASSERT_TRUE(p.ok) << p.error;
  EXPECT_EQ(p.options.count, 3);
  p = ParseDealerArguments({"dealer", "read", "--port", "/dev/x", "--json"});
  ASSERT_TRUE(p.ok) << p.error;
  EXPECT_TRUE(p.options.json);

  // Each line must be refused, for one of these reasons: no action, an unknown action, or no port.
  // An option that does not belong to the action, or a value other than on or off. A count outside
  // batch, or a batch without a count or with a count of zero. A question without an answer. A
  // value given both inline and from a file. Standard input named for two answers. An unknown
  // option.
  const std::vector<std::vector<std::string>> refused = {
      {"dealer"},
      {"dealer", "erase", "--port", "/dev/x"},
      {"dealer", "read"},
      {"dealer", "read", "--port", "/dev/x", "--seller", "x"},
      {"dealer", "write", "--port", "/dev/x", "--json"},
      {"dealer", "write", "--port", "/dev/x", "--stun", "yes"},
      {"dealer", "write", "--port", "/dev/x", "--count", "2"},
      {"dealer", "batch", "--port", "/dev/x"},
      {"dealer", "batch", "--port", "/dev/x", "--count", "0"},
      {"dealer", "write", "--port", "/dev/x", "--question", "Q"},
      {"dealer", "write", "--port", "/dev/x", "--answer", "A", "--answer-file", "f"},
      {"dealer", "read", "--port", "/dev/x", "--answer-file", "f"},
      {"dealer", "write", "--port", "/dev/x", "--password", "1", "--password-file", "f"},
      {"dealer", "write", "--port", "/dev/x", "--old-answer", "A", "--old-answer-file", "f"},
      {"dealer", "write", "--port", "/dev/x", "--answer-file", "-", "--old-answer-file", "-", "--question", "Q"},
      {"dealer", "read", "--port", "/dev/x", "--old-answer", "A"},
      {"dealer", "write", "--port", "/dev/x", "--colour", "red"},
  };
  // args.back() names the failing case in the message.
  for (const auto& args : refused) EXPECT_FALSE(ParseDealerArguments(args).ok) << args.back();
}

// `tq318 dealer batch` in the background, its output in a file.
pid_t StartBatch(const std::string& device, int count, const std::string& out, const std::string& config) {
  // The child runs the tool with its output in a file. The parent can then watch its progress and
  // signal it while it still runs, which RunTool, waiting for the end, cannot do.
  const pid_t pid = fork();
  if (pid == 0) {
    // Both standard output and standard error go to the one file, so either stream's message can
    // be awaited.
    const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, 1);
    dup2(fd, 2);
    // The child gets a settings file of its own, given by the caller, instead of one shared with
    // other runs.
    setenv("TQ_SETUP_CONFIG", config.c_str(), 1);
    const std::string tool = ToolPath();
    const std::string n = std::to_string(count);
    execl(tool.c_str(), tool.c_str(), "dealer", "batch", "--port", device.c_str(), "--count", n.c_str(),
          static_cast<char*>(nullptr));
    // Reached only when execl fails; _exit leaves the stdio buffers copied from the test process
    // unflushed.
    _exit(127);
  }
  return pid;
}

// Waits (15 s at most) until the file shows the text.
bool AwaitText(const std::string& path, const std::string& text) {
  // 300 tries 50 ms apart make the 15 s. The whole file is read again each time, as the tool adds
  // to it while it runs.
  for (int i = 0; i < 300; ++i) {
    if (FileText(path).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

struct DealerRig {
  fakes::TempDir dir;
  RunOptions run;
  // Each rig has its own settings file in its own folder, so two rigs act as two PCs: what one has
  // remembered the other cannot see.
  DealerRig() { run.env["TQ_SETUP_CONFIG"] = dir / "mysetup.ini"; }
  RunResult Tool(std::vector<std::string> args) {
    // Every call goes to the dealer command, so cases list only the action and its options.
    args.insert(args.begin(), "dealer");
    return RunTool(args, run);
  }
};

TEST(DealerTool, ReadPrintsEveryFieldAndNoPassword) {
  // The simulated radio starts with a password, which the read may report only as set.
  Radiosim sim({"--password", "4321"});
  ASSERT_TRUE(sim.Running());
  DealerRig rig;
  const RunResult text = rig.Tool({"read", "--port", sim.Device()});
  EXPECT_EQ(text.exitCode, 0) << text.err;
  for (const char* line : {"Radio Type: TQ-318\n", "Frequency Band: 400 - 480 MHz\n", "DTMF: on\n", "Stun: off\n",
                           "Serial Number: 2024010100000001\n", "Dealer Code: SIM DEALER\n", "Seller: RADIOSIM\n",
                           "Programming Password: (set)\n", "Version: V2.00\n"})
    EXPECT_NE(text.out.find(line), std::string::npos) << line << text.out;
  // The password digits may appear nowhere in the output.
  EXPECT_EQ(text.out.find("4321"), std::string::npos);
  const RunResult json = rig.Tool({"read", "--port", sim.Device(), "--json", "-q"});
  EXPECT_EQ(json.exitCode, 0);
  EXPECT_NE(json.out.find("\"Dealer Code\": \"SIM DEALER\""), std::string::npos) << json.out;
  // In JSON the password shows only as a boolean.
  EXPECT_NE(json.out.find("\"Program PassWord\": true"), std::string::npos);
  EXPECT_NE(json.out.find("\"Stun\": false"), std::string::npos) << json.out;
  EXPECT_NE(json.out.find("\"Production Date\": "), std::string::npos) << json.out;
  EXPECT_EQ(json.err, "");
  const RunResult zh = rig.Tool({"read", "--port", sim.Device(), "--lang", "zh"});
  EXPECT_NE(zh.out.find("经销商代码: SIM DEALER"), std::string::npos) << zh.out;
}

TEST(DealerTool, WriteKeepsWhatIsNotGivenAndFollowsTheProtectionRules) {
  fakes::TempDir dir;
  const std::string dump = dir / "radio.bin";
  // --dump-on-exit makes radiosim write its memory to the file when it stops, so MemoryText is
  // called only after sim.Stop().
  Radiosim sim({"--dump-on-exit", dump});
  ASSERT_TRUE(sim.Running());
  DealerRig rig;
  // A radio without password: the new password needs a question and answer.
  RunResult r = rig.Tool({"write", "--port", sim.Device(), "--password", "1234", "--stun", "on", "--seller", "Wu",
                          "--question", "Pet", "--answer", "rex"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // The answer may appear neither on either output stream nor in the rig's settings file.
  EXPECT_EQ(r.out.find("rex"), std::string::npos);
  EXPECT_EQ(r.err.find("rex"), std::string::npos);
  EXPECT_EQ(FileText(rig.run.env["TQ_SETUP_CONFIG"]).find("rex"), std::string::npos);
  // Another PC (no remembered answer): a wrong answer keeps the old password, exit 1.
  DealerRig other;
  // The second rig has remembered nothing and gives a wrong answer, so the new password is refused
  // and the first one stays.
  r = other.Tool({"write", "--port", sim.Device(), "--password", "9999", "--answer", "cat"});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find("Wrong answer to the protection question!"), std::string::npos) << r.err;
  sim.Stop();
  // The dump holds the first write's password, question, answer and seller, not the refused 9999.
  EXPECT_EQ(MemoryText(dump, 0x0B3C, 4), "1234");
  EXPECT_EQ(MemoryText(dump, 0x0C00, 16), "Pet");
  EXPECT_EQ(MemoryText(dump, 0x0C10, 8), "rex");
  EXPECT_EQ(MemoryText(dump, 0x0CF0, 16), "Wu");
  EXPECT_EQ(MemoryText(dump, 0x0CC0, 16), "SIM DEALER");  // not given: the radio's own
  EXPECT_EQ(static_cast<unsigned char>(FileText(dump)[0x0B0C]), 0x03u | 0x04u);
}

TEST(DealerTool, BatchWritesRadiosAsTheyComeAndStopsOnCtrlC) {
  fakes::TempDir dir;
  {
    // After each write the simulated radio goes away for 1200 ms; its memory is dumped per radio
    // as b.bin.1 and b.bin.2.
    Radiosim sim({"--swap-after-write-ms", "300", "--unplugged-ms", "1200", "--dump-on-exit", dir / "b.bin"});
    ASSERT_TRUE(sim.Running());
    DealerRig rig;
    const RunResult r = rig.Tool({"batch", "--port", sim.Device(), "--count", "2", "--dealer-code", "LOT-7"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("radio 1 of 2 written"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("radio 2 of 2 written"), std::string::npos) << r.out;
    sim.Stop();
    EXPECT_EQ(MemoryText(dir / "b.bin.1", 0x0CC0, 16), "LOT-7");
    EXPECT_EQ(MemoryText(dir / "b.bin.2", 0x0CC0, 16), "LOT-7");
  }
  // Ctrl+C while it waits for the next radio.
  Radiosim sim({"--swap-after-write-ms", "100", "--unplugged-ms", "600000"});
  ASSERT_TRUE(sim.Running());
  const std::string out = dir / "out.txt";
  const pid_t pid = StartBatch(sim.Device(), 5, out, dir / "c.ini");
  ASSERT_GT(pid, 0);
  EXPECT_TRUE(AwaitText(out, "radio 1 of 5 written")) << FileText(out);
  // Well past the 100 ms swap, so the signal reaches the tool while it waits for the next radio.
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));  // polling by now
  kill(pid, SIGINT);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  // Ctrl+C while waiting ends the batch with exit 1 and says how many radios were done.
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(FileText(out).find("stopped after 1 radio(s)"), std::string::npos) << FileText(out);
}

// What the radio cannot store is refused before anything is sent, with the
// limit, and without showing the answer.
TEST(DealerTool, ValuesTheRadioCannotStoreAreRefused) {
  // The port does not exist, so each value must be refused before the port is opened; no radiosim
  // is needed.
  DealerRig rig;
  const struct {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"--password", "1234", "--question", "Pet", "--answer", "Zanzibar42"}, "the answer holds at most 8 bytes"},
      {{"--answer", "my pet"}, "the answer may not contain blanks or '?'"},
      {{"--question", "Pet?", "--answer", "rex"}, "--question may not contain '?'"},
      {{"--question", "What is the name?x", "--answer", "rex"}, "--question may not contain '?'"},
      {{"--question", "The name of my first pet", "--answer", "rex"}, "--question holds at most 16 bytes"},
      {{"--seller", "A seller with a long name"}, "--seller holds at most 16 bytes"},
      {{"--password", "12345"}, "--password holds at most 4 bytes"},
  };
  for (const auto& c : cases) {
    // The port comes first; each case adds only its own options.
    std::vector<std::string> args{"write", "--port", "/nonexistent/radio"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const RunResult r = rig.Tool(args);
    EXPECT_EQ(r.exitCode, 2) << c.says << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    // "Zanzibar" may not appear even in the message refusing it for length.
    EXPECT_EQ(r.err.find("Zanzibar"), std::string::npos) << r.err;
  }
  // The batch refuses alike.
  const RunResult batch = rig.Tool({"batch", "--port", "/nonexistent/radio", "--count", "2", "--answer", "Zanzibar42"});
  // The batch must refuse the over-long answer with the same exit 2.
  EXPECT_EQ(batch.exitCode, 2) << batch.err;
}

// The answer from a file, or typed without echo at the terminal, keeps it
// out of the process list.
TEST(DealerTool, AnswerFromAFileOrTheTerminal) {
  fakes::TempDir dir;
  const std::string dump = dir / "radio.bin";
  Radiosim sim({"--dump-on-exit", dump});
  ASSERT_TRUE(sim.Running());
  DealerRig rig;
  {
    // The file ends in CRLF, yet the stored answer is "Zanzibar" alone, so the line ending is
    // dropped.
    std::ofstream(dir / "answer.txt") << "Zanzibar\r\n";
  }
  RunResult r = rig.Tool({"write", "--port", sim.Device(), "--password", "7391", "--question", "Pet",
                          "--answer-file", dir / "answer.txt"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // Another PC changes the password, answering at the terminal.
  DealerRig other;
  other.run.terminal = true;
  // terminal makes the tool see a terminal. Each dialogue pair types the reply when the prompt is
  // seen, with the echo off.
  other.run.dialogue = {{"Protection answer: ", "Zanzibar\n"}};
  r = other.Tool({"write", "--port", sim.Device(), "--password", "1111", "--answer-file", "-"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // Without a terminal "-" reads the first line of standard input; here there is none.
  DealerRig third;
  // Without a terminal "-" reads standard input, which is empty here, so the run fails with exit
  // 2.
  r = third.Tool({"write", "--port", sim.Device(), "--answer-file", "-"});
  EXPECT_EQ(r.exitCode, 2) << r.err;
  EXPECT_NE(r.err.find("no answer on standard input"), std::string::npos) << r.err;
  r = third.Tool({"write", "--port", sim.Device(), "--answer-file", dir / "missing.txt"});
  EXPECT_EQ(r.exitCode, 2) << r.err;
  sim.Stop();
  // The password is the second rig's, while the question and answer stay as the first write left
  // them.
  EXPECT_EQ(MemoryText(dump, 0x0B3C, 4), "1111");
  EXPECT_EQ(MemoryText(dump, 0x0C00, 16), "Pet");
  EXPECT_EQ(MemoryText(dump, 0x0C10, 8), "Zanzibar");
  // The help for the dealer command must warn that --answer shows in the process list, wrapped
  // over two lines as checked here.
  EXPECT_NE(cli::CommandHelp(*cli::ParseArguments({"dealer", "--help"}).options.command).find("--answer is visible to every user in the process\n                       list"),
            std::string::npos);
}

// A radio protected by a question and answer that another PC set: a new
// question and answer, or a new password, only with its answer
// (--old-answer, from a file or the terminal); without it everything goes
// back as it was, the tool says why and exits 1. The same for a batch. The
// answers are never shown.
TEST(DealerTool, AProtectedRadioChangesOnlyWithItsOldAnswer) {
  fakes::TempDir dir;
  const std::string dump = dir / "radio.bin";
  {
    Radiosim sim({"--dump-on-exit", dump});
    ASSERT_TRUE(sim.Running());
    DealerRig owner;
    ASSERT_EQ(owner.Tool({"write", "--port", sim.Device(), "--password", "1234", "--question", "Pet", "--answer",
                          "rex"})
                  .exitCode,
              0);
    {
      // The file holds the answer the owner set, for --old-answer-file below.
      std::ofstream(dir / "old.txt") << "rex\n";
    }
    DealerRig other;  // remembers nothing
    const struct {
      std::vector<std::string> args;
      int exit;
    } steps[] = {
        {{"--question", "New", "--answer", "newans"}, 1},
        {{"--question", "New", "--answer", "newans", "--old-answer", "cat"}, 1},
        {{"--password", "5555", "--old-answer", "cat"}, 1},
        {{"--password", "5555", "--old-answer-file", dir / "old.txt"}, 0},
        {{"--question", "New", "--answer", "newans", "--old-answer-file", dir / "old.txt"}, 0},
    };
    for (const auto& step : steps) {
      std::vector<std::string> args{"write", "--port", sim.Device()};
      args.insert(args.end(), step.args.begin(), step.args.end());
      const RunResult r = other.Tool(args);
      EXPECT_EQ(r.exitCode, step.exit) << step.args[1] << "\n" << r.err;
      // A refused change leaves the radio as it was, and the tool says so.
      if (step.exit == 1)
        EXPECT_NE(r.err.find("written back unchanged"), std::string::npos) << r.err;
      // None of the answers, right or wrong, may appear on either stream.
      for (const char* secret : {"rex", "newans", "cat"}) {
        EXPECT_EQ(r.out.find(secret), std::string::npos) << secret;
        EXPECT_EQ(r.err.find(secret), std::string::npos) << secret;
      }
    }
    // Typed without echo at the terminal.
    DealerRig third;
    third.run.terminal = true;
    third.run.dialogue = {{"The radio's protection answer: ", "newans\n"}};
    // Only the seller changes; the old answer is still needed, typed at the terminal.
    const RunResult typed = third.Tool({"write", "--port", sim.Device(), "--seller", "Hu", "--old-answer-file", "-"});
    EXPECT_EQ(typed.exitCode, 0) << typed.err;
    sim.Stop();
  }
  // The dump shows the password and the question and answer the steps gave, and the typed seller.
  EXPECT_EQ(MemoryText(dump, 0x0B3C, 4), "5555");
  EXPECT_EQ(MemoryText(dump, 0x0C00, 16), "New");
  EXPECT_EQ(MemoryText(dump, 0x0C10, 8), "newans");
  EXPECT_EQ(MemoryText(dump, 0x0CF0, 16), "Hu");

  // Two radios protected alike, written in a batch.
  for (const bool old : {false, true}) {
    // --memory starts each simulated radio from the protected memory dumped above, so both batch
    // radios carry answer "newans".
    Radiosim sim({"--memory", dump, "--swap-after-write-ms", "300", "--unplugged-ms", "1200", "--dump-on-exit",
                  dir / "b.bin"});
    ASSERT_TRUE(sim.Running());
    DealerRig rig;
    std::vector<std::string> args{"batch",    "--port",   sim.Device(), "--count",  "2",     "--password",
                                  "7391",     "--question", "Bat",      "--answer", "batans"};
    // With the old answer both radios take the new values and the batch exits 0. Without it both
    // keep the old ones, the batch exits 1, and it lists the radios by number.
    if (old) args.insert(args.end(), {"--old-answer", "newans"});
    const RunResult r = rig.Tool(args);
    EXPECT_EQ(r.exitCode, old ? 0 : 1) << r.err;
    EXPECT_EQ(r.err.find("because their protection answer was not given: 1, 2") != std::string::npos, !old) << r.err;
    sim.Stop();
    for (const char* n : {".1", ".2"}) {
      const std::string m = dir / (std::string("b.bin") + n);
      EXPECT_EQ(MemoryText(m, 0x0B3C, 4), old ? "7391" : "5555") << n;
      EXPECT_EQ(MemoryText(m, 0x0C00, 16), old ? "Bat" : "New") << n;
      EXPECT_EQ(MemoryText(m, 0x0C10, 8), old ? "batans" : "newans") << n;
    }
  }
}

// The write of the fault campaign: the radio falls silent after 38 blocks,
// in the middle of the write. It says what was written, exits 1, and the
// radio is not protected by a password without its question and answer.
TEST(DealerTool, AWriteCutOffSaysWhatWasWritten) {
  fakes::TempDir dir;
  const std::string dump = dir / "radio.bin";
  // --silent-after 38 makes the radio stop answering after 38 blocks, during the write.
  Radiosim sim({"--silent-after", "38", "--dump-on-exit", dump});
  ASSERT_TRUE(sim.Running());
  DealerRig rig;
  const RunResult r =
      rig.Tool({"write", "--port", sim.Device(), "--password", "7391", "--question", "Pet", "--answer", "Zanzibar"});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find("The radio stopped answering at block 0C00 (Protection question)."), std::string::npos) << r.err;
  // The message lists only what got through before the radio fell silent.
  EXPECT_NE(r.err.find("The radio was only partly written (written: Stun/Kill). Write it again."), std::string::npos)
      << r.err;
  sim.Stop();
  // The password field stays empty: it was not written when the write stopped at the question
  // block.
  EXPECT_EQ(MemoryText(dump, 0x0B3C, 4), "");
}

// Faults on the line are outlived as on the programming link.
TEST(DealerTool, FaultsOnTheLineAreOutlived) {
  for (const std::vector<std::string>& fault :
       {std::vector<std::string>{"--drop-rate", "0.05"}, {"--corrupt-every", "5"}, {"--garbage-every", "5"}}) {
    fakes::TempDir dir;
    std::vector<std::string> args = fault;
    args.insert(args.end(), {"--dump-on-exit", dir / "radio.bin"});
    Radiosim sim(args);
    ASSERT_TRUE(sim.Running());
    DealerRig rig;
    const RunResult r = rig.Tool({"write", "--port", sim.Device(), "--seller", "Faulty", "-q"});
    EXPECT_EQ(r.exitCode, 0) << fault[0] << r.err;
    sim.Stop();
    // The seller must arrive whole despite the fault.
    EXPECT_EQ(MemoryText(dir / "radio.bin", 0x0CF0, 16), "Faulty") << fault[0];
  }
}

// The batch writes the question and answer with the password to every
// radio, and ends when the port goes away.
TEST(DealerTool, BatchStoresTheQuestionAndAnswerAndNoticesAVanishedPort) {
  fakes::TempDir dir;
  {
    // A shorter unplugged time than the first batch test; both radios are still expected.
    Radiosim sim({"--swap-after-write-ms", "300", "--unplugged-ms", "500", "--dump-on-exit", dir / "b.bin"});
    ASSERT_TRUE(sim.Running());
    DealerRig rig;
    const RunResult r = rig.Tool({"batch", "--port", sim.Device(), "--count", "2", "--password", "7391",
                                  "--question", "Pet", "--answer", "Zanzibar"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    sim.Stop();
    for (const char* n : {".1", ".2"}) {
      EXPECT_EQ(MemoryText(dir / (std::string("b.bin") + n), 0x0B3C, 4), "7391") << n;
      EXPECT_EQ(MemoryText(dir / (std::string("b.bin") + n), 0x0C00, 16), "Pet") << n;
      EXPECT_EQ(MemoryText(dir / (std::string("b.bin") + n), 0x0C10, 8), "Zanzibar") << n;
    }
  }
  // The radio end goes away while the batch waits for the second radio.
  Radiosim sim({"--swap-after-write-ms", "100", "--unplugged-ms", "600000"});
  ASSERT_TRUE(sim.Running());
  const std::string out = dir / "out.txt";
  const pid_t pid = StartBatch(sim.Device(), 3, out, dir / "c.ini");
  ASSERT_GT(pid, 0);
  EXPECT_TRUE(AwaitText(out, "radio 1 of 3 written")) << FileText(out);
  // Stopping radiosim makes the port vanish while the batch waits for radio 2.
  sim.Stop();
  int status = 0;
  bool ended = false;
  // Up to 400 checks 50 ms apart, 20 s in all, without blocking the test.
  for (int i = 0; i < 400 && !ended; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ended = waitpid(pid, &status, WNOHANG) == pid;
  }
  if (!ended) {
    // A tool still running is killed and reaped before the ASSERT, so no process outlives the
    // test.
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  ASSERT_TRUE(ended) << "still waiting after the port went away\n" << FileText(out);
  ASSERT_TRUE(WIFEXITED(status));
  // A vanished port ends the batch with exit 1 and a message saying why.
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(FileText(out).find("The serial port went away"), std::string::npos) << FileText(out);
}

}  // namespace
}  // namespace tq::clitest
