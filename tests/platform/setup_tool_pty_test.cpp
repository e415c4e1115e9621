// The setup tool's window model on the real serial port, against radiosim
// through a pseudo-terminal: read, write (only the allowed bytes of radio
// memory change), an echoing cable, and a batch over a bench of radios that
// radiosim unplugs and replaces.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <fstream>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>

#include "platform/qt/QtLinkTimers.h"
#include "platform/qt/QtSerialPort.h"
#include "pty_fixture.h"
#include "radio_fixture.h"
#include "setuptool/core/SetupWindowModel.h"
#include "support/FixedSystem.h"
#include "support/TempDir.h"

namespace tq::testing_pty {
namespace {

using namespace tq::setup;

// radiosim with its trace in a file.
class TracedRadiosim {
 public:
  TracedRadiosim(const std::string& traceFile, const std::vector<std::string>& options) {
    QStringList args{"--log"};
    for (const auto& o : options) args << QString::fromStdString(o);
    process_.setStandardErrorFile(QString::fromStdString(traceFile));
    process_.start(QString::fromStdString(RadiosimPath()), args);
    if (!process_.waitForStarted(10000) ||
        !RunUntil([&] { return process_.canReadLine() || process_.state() == QProcess::NotRunning; }, 10000) ||
        !process_.canReadLine()) {
      ADD_FAILURE() << "radiosim did not start";
      return;
    }
    device_ = process_.readLine().trimmed().toStdString();
    keeper_ = HoldDevice(device_);
  }
  ~TracedRadiosim() {
    Stop();
    ReleaseDevice(keeper_);
  }
  const std::string& Device() const { return device_; }
  bool Stop() {
    if (process_.state() == QProcess::NotRunning) return true;
    process_.terminate();
    return process_.waitForFinished(10000) && process_.exitCode() == 0;
  }
  // Ends it at once: the device goes away under the port.
  void Kill() {
    process_.kill();
    process_.waitForFinished(10000);
  }

 private:
  QProcess process_;
  std::string device_;
  int keeper_ = -1;
};

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class Views : public SetupViews {
 public:
  SetupWindowModel* model = nullptr;
  std::vector<Txt> messages;
  std::vector<SetupOutcome> failures;
  std::vector<std::string> failureTexts;
  void Failure(const SetupOutcome& o, const std::string& text) override {
    failures.push_back(o);
    failureTexts.push_back(text);
  }
  std::vector<std::string> serialAfterRadio;  // the serial on screen as each radio number shows
  std::string lastNo;
  std::vector<std::string> details;
  void Message(Txt t, BoxIcon, const std::string& detail = {}) override {
    messages.push_back(t);
    details.push_back(detail);
  }
  // The radio's own question is answered with this (Cancel when it is not set).
  std::optional<std::string> radioAnswer;
  void ProtectDialog(ProtectDialogModel& d) override {
    if (!d.NewQuestionMode()) {
      if (radioAnswer) {
        d.SetAnswerBox(*radioAnswer);
        d.Ok();
      } else {
        d.Cancel();
      }
      return;
    }
    d.SetQuestionBox("Bench question");
    d.SetAnswerBox("bench");
    d.Ok();
  }
  void Refresh() override {
    if (model && model->RadioNoText() != lastNo && !model->RadioNoText().empty()) {
      lastNo = model->RadioNoText();
      serialAfterRadio.push_back(model->BoxText(Box::SerialNumber));
    }
  }
};

struct Tool {
  fakes::TempDir dir;
  fakes::FixedSystem system;
  fakes::FixedPortList ports;
  QtSerialPort port;
  QtLinkTimers timers;
  Views views;
  SetupWindowModel model{system, ports, SetupLinkPorts{port, timers}, views};
  explicit Tool(const std::string& device) {
    views.model = &model;
    port.SetReceiveHandler([this] { model.Comm().OnComm(); });
    timers.SetHandler([this](LinkTimer t) { model.Comm().OnTimer(t); });
    SetupStartup startup;
    startup.configPath = dir / "mysetup.ini";
    startup.today = {2024, 1, 1};
    startup.portOverride = device;
    startup.programFolder = std::string(TQ_SOURCE_DIR) + "/dist/program";
    model.Start(startup);
  }
  bool Await(Txt end, int timeoutMs = 30000) {
    const bool done = RunUntil([&] { return !views.messages.empty() && views.messages.back() == end; }, timeoutMs);
    return done;
  }
  // Until the transfer has ended, well or not.
  bool AwaitEnd(int timeoutMs = 60000) {
    return RunUntil([&] { return !views.failures.empty() || (model.CurrentKind() == Kind::Idle && !views.messages.empty()); },
                    timeoutMs);
  }
};

// An 8 KiB memory in which every byte is known and none is 0x00 or 0xFF
// outside the text fields, so that any stray change shows.
Bytes PatternMemory() {
  Bytes m(0x2000);
  for (std::size_t i = 0; i < m.size(); ++i) m[i] = static_cast<std::uint8_t>(0x21 + (i * 7) % 90);
  const auto text = [&](int address, int length, const std::string& t) {
    for (int i = 0; i < length; ++i)
      m[static_cast<std::size_t>(address + i)] = i < static_cast<int>(t.size()) ? static_cast<std::uint8_t>(t[static_cast<std::size_t>(i)]) : 0;
  };
  text(0x0B00, 7, "MV734G");
  m[0x0B07] = 0;
  m[0x0B0C] = 0x13;
  text(0x0B3C, 4, "");
  text(0x0B40, 16, "2024010100000001");
  text(0x0C00, 16, "");
  text(0x0C10, 8, "");
  text(0x0CC0, 16, "OLD DEALER");
  return m;
}

TEST(SetupToolPty, ReadShowsTheRadio) {
  fakes::TempDir dir;
  WriteFileBytes(dir / "memory.bin", PatternMemory());
  TracedRadiosim sim(dir / "trace.txt", {"--memory", dir / "memory.bin"});
  ASSERT_FALSE(sim.Device().empty());
  Tool tool(sim.Device());
  tool.model.Read();
  ASSERT_TRUE(tool.Await(Txt::ReadComplete));
  EXPECT_EQ(tool.model.BoxText(Box::DealerCode), "OLD DEALER");
  EXPECT_EQ(tool.model.BoxText(Box::SerialNumber), "2024010100000001");
  for (int a = 0x0B00; a <= 0x0CFF; ++a)
    ASSERT_EQ(tool.model.Buffer().At(a), PatternMemory()[static_cast<std::size_t>(a)]) << a;
  EXPECT_FALSE(tool.port.IsOpen());
}

TEST(SetupToolPty, WriteChangesOnlyTheAllowedBytes) {
  for (const bool echo : {false, true}) {
    fakes::TempDir dir;
    const Bytes before = PatternMemory();
    WriteFileBytes(dir / "memory.bin", before);
    std::vector<std::string> options{"--memory", dir / "memory.bin", "--dump-on-exit", dir / "after.bin"};
    if (echo) options.push_back("--echo");
    TracedRadiosim sim(dir / "trace.txt", options);
    ASSERT_FALSE(sim.Device().empty());
    Tool tool(sim.Device());
    tool.model.Read();
    ASSERT_TRUE(tool.Await(Txt::ReadComplete));
    EXPECT_EQ(tool.model.Comm().EchoExpected(), echo);
    tool.model.SetBoxText(Box::SerialNumber, "1111111111111111");
    tool.model.SetBoxText(Box::AreaCode, "9999");
    tool.model.SetBoxText(Box::DealerCode, "NEW DEALER");
    tool.model.SetBoxText(Box::Seller, "Li");
    tool.model.SetBoxText(Box::ProgramPassword, "4321");
    tool.model.SetChecked(Check::Stun, true);
    tool.model.SetChecked(Check::Dtmf, false);
    tool.model.Write();
    ASSERT_TRUE(tool.Await(Txt::WriteComplete));
    ASSERT_TRUE(sim.Stop());
    const Bytes after = ReadFileBytes(dir / "after.bin");
    ASSERT_EQ(after.size(), before.size());
    const auto inField = [](std::size_t a) {
      return a == 0x0B0C || (a >= 0x0B3C && a < 0x0B40) || (a >= 0x0C00 && a < 0x0C18) ||
             (a >= 0x0CC0 && a < 0x0D00);
    };
    for (std::size_t a = 0; a < after.size(); ++a)
      if (!inField(a)) {
        ASSERT_EQ(after[a], before[a]) << std::hex << a << " echo " << echo;
      }
    EXPECT_EQ(after[0x0B0C], 0x13 | 0x04);  // only stun changed; DTMF stays on the radio
    EXPECT_EQ(std::string(after.begin() + 0x0B3C, after.begin() + 0x0B40), "4321");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&after[0x0C00])), "Bench question");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&after[0x0C10]), 5), "bench");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&after[0x0CC0])), "NEW DEALER");
    // Only the eight blocks were written, in order.
    const std::string trace = FileText(dir / "trace.txt");
    std::vector<std::string> writes;
    const std::regex written("PC> write ([0-9A-F]{4})");
    for (auto it = std::sregex_iterator(trace.begin(), trace.end(), written); it != std::sregex_iterator(); ++it)
      writes.push_back((*it)[1]);
    EXPECT_EQ(writes, (std::vector<std::string>{"0B00", "0C00", "0C10", "0CC0", "0CD0", "0CE0", "0CF0", "0B30"}));
    EXPECT_EQ(tool.model.BoxText(Box::SerialNumber), "1111111111111112");
  }
}

// The faults of radiosim, each outlived by asking again: a read and a write
// end well and the radio holds everything written.
TEST(SetupToolPty, LineFaultsAreOutlived) {
  const std::vector<std::vector<std::string>> faults = {
      {"--drop-rate", "0.05"}, {"--corrupt-every", "5"}, {"--garbage-every", "5"}, {"--garbage-every", "3", "--echo"}};
  for (const auto& fault : faults) {
    fakes::TempDir dir;
    WriteFileBytes(dir / "memory.bin", PatternMemory());
    std::vector<std::string> options{"--memory", dir / "memory.bin", "--dump-on-exit", dir / "after.bin"};
    options.insert(options.end(), fault.begin(), fault.end());
    TracedRadiosim sim(dir / "trace.txt", options);
    ASSERT_FALSE(sim.Device().empty());
    Tool tool(sim.Device());
    tool.model.Read();
    ASSERT_TRUE(tool.Await(Txt::ReadComplete)) << fault[0] << " " << (tool.views.failureTexts.empty() ? "" : tool.views.failureTexts[0]);
    for (int a = 0x0B00; a <= 0x0CFF; ++a)
      ASSERT_EQ(tool.model.Buffer().At(a), PatternMemory()[static_cast<std::size_t>(a)]) << fault[0] << " " << a;
    tool.model.SetBoxText(Box::DealerCode, "AFTER FAULTS");
    tool.model.SetBoxText(Box::ProgramPassword, "7391");
    tool.model.Write();
    ASSERT_TRUE(tool.Await(Txt::WriteComplete)) << fault[0] << " " << (tool.views.failureTexts.empty() ? "" : tool.views.failureTexts[0]);
    EXPECT_TRUE(tool.views.failures.empty());
    ASSERT_TRUE(sim.Stop());
    const Bytes after = ReadFileBytes(dir / "after.bin");
    ASSERT_EQ(after.size(), 0x2000u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&after[0x0CC0])), "AFTER FAULTS") << fault[0];
    EXPECT_EQ(std::string(after.begin() + 0x0B3C, after.begin() + 0x0B40), "7391") << fault[0];
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&after[0x0C00])), "Bench question") << fault[0];
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&after[0x0C10]), 5), "bench") << fault[0];
    // Something really went wrong on the line, and was asked again.
    const std::string trace = FileText(dir / "trace.txt");
    EXPECT_GT(Count(trace, "fault:"), 0) << fault[0];
  }
}

// A radio that falls silent in the middle of a write: the tool says so,
// names what was written, and the radio is not left with a password whose
// question and answer it lacks.
TEST(SetupToolPty, ARadioFallingSilentDuringAWriteIsNotLeftProtected) {
  fakes::TempDir dir;
  WriteFileBytes(dir / "memory.bin", PatternMemory());
  // 32 blocks read, 5 read before the write, then one block written.
  TracedRadiosim sim(dir / "trace.txt",
                     {"--memory", dir / "memory.bin", "--dump-on-exit", dir / "after.bin", "--silent-after", "38"});
  ASSERT_FALSE(sim.Device().empty());
  Tool tool(sim.Device());
  tool.model.Read();
  ASSERT_TRUE(tool.Await(Txt::ReadComplete));
  tool.model.SetBoxText(Box::ProgramPassword, "7391");
  tool.model.Write();
  ASSERT_TRUE(tool.AwaitEnd());
  ASSERT_EQ(tool.views.failures.size(), 1u);
  const SetupOutcome& o = tool.views.failures[0];
  EXPECT_EQ(o.failure, SetupFailure::NoAnswer);
  EXPECT_EQ(o.address, 0x0C00);
  EXPECT_EQ(o.written, std::vector<int>{0x0B00});
  EXPECT_NE(tool.views.failureTexts[0].find("The radio was only partly written (written: Stun/Kill). Write it again."),
            std::string::npos)
      << tool.views.failureTexts[0];
  ASSERT_TRUE(sim.Stop());
  const Bytes after = ReadFileBytes(dir / "after.bin");
  ASSERT_EQ(after.size(), 0x2000u);
  EXPECT_EQ(after[0x0B3C], 0x00);  // no password
  // Only the first block was written, with the radio's own bytes.
  const Bytes before = PatternMemory();
  for (std::size_t a = 0; a < after.size(); ++a) ASSERT_EQ(after[a], before[a]) << std::hex << a;
}

// A memory protected by a password, a question and an answer.
Bytes ProtectedMemory() {
  Bytes m = PatternMemory();
  const auto text = [&](int address, int length, const std::string& t) {
    for (int i = 0; i < length; ++i)
      m[static_cast<std::size_t>(address + i)] = i < static_cast<int>(t.size()) ? static_cast<std::uint8_t>(t[static_cast<std::size_t>(i)]) : 0;
  };
  text(0x0B3C, 4, "1234");
  text(0x0C00, 16, "Radio question");
  text(0x0C10, 8, "ans");
  return m;
}

std::string MemoryText(const Bytes& m, int address, int length) {
  std::string t;
  for (int i = 0; i < length && m[static_cast<std::size_t>(address + i)] != 0; ++i)
    t.push_back(static_cast<char>(m[static_cast<std::size_t>(address + i)]));
  return t;
}

// A radio protected by an answer this PC does not know: a new password and
// a new question and answer are written only with the radio's answer (typed
// at its question, or given beforehand); otherwise the radio keeps all three
// and the window says why.
TEST(SetupToolPty, AProtectedRadioChangesOnlyWithItsAnswer) {
  const struct {
    const char* what;
    std::optional<std::string> typed;  // at the radio's question
    std::optional<std::string> given;  // beforehand
    bool changes;
  } cases[] = {
      {"no answer", std::nullopt, std::nullopt, false},
      {"wrong answer typed", "nope", std::nullopt, false},
      {"wrong answer given", std::nullopt, "nope", false},
      {"right answer typed", "ans", std::nullopt, true},
      {"right answer given", std::nullopt, "ans", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fakes::TempDir dir;
    WriteFileBytes(dir / "memory.bin", ProtectedMemory());
    TracedRadiosim sim(dir / "trace.txt", {"--memory", dir / "memory.bin", "--dump-on-exit", dir / "after.bin"});
    ASSERT_FALSE(sim.Device().empty());
    Tool tool(sim.Device());
    tool.views.radioAnswer = c.typed;
    tool.model.SetGivenAnswer(c.given);
    tool.model.Read();
    ASSERT_TRUE(tool.Await(Txt::ReadComplete));
    EXPECT_TRUE(tool.model.PasswordMasked());
    // A new password (the radio's question is asked first) ...
    tool.model.SetBoxText(Box::ProgramPassword, "9999");
    tool.model.Write();
    ASSERT_TRUE(tool.Await(Txt::WriteComplete));
    EXPECT_EQ(tool.model.PasswordChangeDropped(), !c.changes);
    // ... then the password as it stands: a new question and answer.
    tool.views.messages.clear();
    tool.model.Write();
    ASSERT_TRUE(tool.Await(Txt::WriteComplete));
    EXPECT_EQ(tool.model.ProtectionKept(), !c.changes);
    EXPECT_EQ(tool.views.details.back().find("written back unchanged") != std::string::npos, !c.changes);
    EXPECT_EQ(tool.model.PasswordMasked(), !c.changes);
    ASSERT_TRUE(sim.Stop());
    const Bytes after = ReadFileBytes(dir / "after.bin");
    ASSERT_EQ(after.size(), 0x2000u);
    EXPECT_EQ(MemoryText(after, 0x0B3C, 4), c.changes ? "9999" : "1234");
    EXPECT_EQ(MemoryText(after, 0x0C00, 16), c.changes ? "Bench question" : "Radio question");
    EXPECT_EQ(MemoryText(after, 0x0C10, 8), c.changes ? "bench" : "ans");
  }
}

// The same in a batch: every radio of the bench is protected; without its
// answer each keeps its password, question and answer, and the end of the
// batch names them.
TEST(SetupToolPty, ABatchChangesProtectedRadiosOnlyWithTheirAnswer) {
  for (const bool given : {false, true}) {
    SCOPED_TRACE(given ? "answer given" : "no answer");
    fakes::TempDir dir;
    WriteFileBytes(dir / "memory.bin", ProtectedMemory());
    TracedRadiosim sim(dir / "trace.txt", {"--memory", dir / "memory.bin", "--swap-after-write-ms", "300",
                                           "--unplugged-ms", "600", "--radios", "2", "--dump-on-exit",
                                           dir / "radio.bin"});
    ASSERT_FALSE(sim.Device().empty());
    Tool tool(sim.Device());
    if (given) tool.model.SetGivenAnswer("ans");
    tool.model.SetBoxText(Box::ProgramPassword, "7391");
    tool.model.SetBoxText(Box::DealerCode, "LOT-9");
    tool.model.SetRadioCountText("2");
    tool.model.MulWrite();
    ASSERT_TRUE(tool.Await(Txt::MulWriteComplete, 60000));
    EXPECT_EQ(tool.model.BatchKept(), given ? std::vector<int>{} : (std::vector<int>{1, 2}));
    EXPECT_EQ(tool.views.details.back().empty(), given);
    ASSERT_TRUE(sim.Stop());
    for (int n = 1; n <= 2; ++n) {
      const Bytes m = ReadFileBytes(dir / ("radio.bin." + std::to_string(n)));
      ASSERT_EQ(m.size(), 0x2000u) << n;
      EXPECT_EQ(MemoryText(m, 0x0CC0, 16), "LOT-9") << n;  // the dealer fields are written either way
      EXPECT_EQ(MemoryText(m, 0x0B3C, 4), given ? "7391" : "1234") << n;
      EXPECT_EQ(MemoryText(m, 0x0C00, 16), given ? "Bench question" : "Radio question") << n;
      EXPECT_EQ(MemoryText(m, 0x0C10, 8), given ? "bench" : "ans") << n;
    }
  }
}

TEST(SetupToolPty, BatchWritesThreeRadiosAsTheyAreReplaced) {
  fakes::TempDir dir;
  TracedRadiosim sim(dir / "trace.txt", {"--swap-after-write-ms", "1500", "--unplugged-ms", "1200", "--radios",
                                         "3", "--dump-on-exit", dir / "radio.bin"});
  ASSERT_FALSE(sim.Device().empty());
  Tool tool(sim.Device());
  tool.model.SetBoxText(Box::SerialNumber, "2024010100000001");
  tool.model.SetBoxText(Box::DealerCode, "BENCH");
  tool.model.SetRadioCountText("3");
  tool.model.MulWrite();
  ASSERT_TRUE(tool.Await(Txt::MulWriteComplete, 60000));
  EXPECT_EQ(tool.views.serialAfterRadio,
            (std::vector<std::string>{"2024010100000001", "2024010100000002", "2024010100000003", "2024010100000004"}));
  EXPECT_EQ(tool.model.BoxText(Box::SerialNumber), "2024010100000004");
  EXPECT_EQ(tool.model.MulWriteCaption(), "&MulWrite");
  ASSERT_TRUE(sim.Stop());
  const std::string trace = FileText(dir / "trace.txt");
  // Radios 1 and 2 each took their eight blocks once, though they stayed
  // connected for 1.5 s answering handshakes.
  EXPECT_EQ(Count(trace, "radio 1 unplugged after 8 block write(s)"), 1) << trace.substr(0, 2000);
  EXPECT_EQ(Count(trace, "radio 2 unplugged after 8 block write(s)"), 1);
  EXPECT_EQ(Count(trace, "PC> write"), 24);
  EXPECT_GT(Count(trace, "PC> UEJMBDX"), 10);
  for (int n = 1; n <= 3; ++n) {
    const Bytes m = ReadFileBytes(dir / ("radio.bin." + std::to_string(n)));
    ASSERT_EQ(m.size(), 0x2000u) << n;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&m[0x0CC0])), "BENCH") << n;
    // Each radio keeps its own serial number.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&m[0x0B40]), 16), "202401010000000" + std::to_string(n));
  }
}

// A swap with half a second of silence is noticed.
TEST(SetupToolPty, BatchNoticesAShortSwap) {
  fakes::TempDir dir;
  TracedRadiosim sim(dir / "trace.txt", {"--swap-after-write-ms", "300", "--unplugged-ms", "500", "--radios", "2",
                                         "--dump-on-exit", dir / "radio.bin"});
  ASSERT_FALSE(sim.Device().empty());
  Tool tool(sim.Device());
  tool.model.SetBoxText(Box::DealerCode, "SWAP");
  tool.model.SetRadioCountText("2");
  tool.model.MulWrite();
  ASSERT_TRUE(tool.Await(Txt::MulWriteComplete, 60000));
  ASSERT_TRUE(sim.Stop());
  for (int n = 1; n <= 2; ++n) {
    const Bytes m = ReadFileBytes(dir / ("radio.bin." + std::to_string(n)));
    ASSERT_EQ(m.size(), 0x2000u) << n;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&m[0x0CC0])), "SWAP") << n;
  }
}

// The port goes away while the batch waits for the next radio: the batch
// ends and says so, instead of polling for ever.
TEST(SetupToolPty, BatchEndsWhenThePortGoesAway) {
  fakes::TempDir dir;
  auto sim = std::make_unique<TracedRadiosim>(dir / "trace.txt", std::vector<std::string>{"--swap-after-write-ms", "100", "--unplugged-ms", "600000"});
  ASSERT_FALSE(sim->Device().empty());
  Tool tool(sim->Device());
  tool.model.SetRadioCountText("3");
  tool.model.MulWrite();
  ASSERT_TRUE(RunUntil([&] { return tool.model.Comm().PollCount() >= 2; }, 20000));
  sim->Kill();
  ASSERT_TRUE(tool.AwaitEnd(20000));
  ASSERT_EQ(tool.views.failures.size(), 1u);
  EXPECT_EQ(tool.views.failures[0].failure, SetupFailure::PortLost);
  EXPECT_NE(tool.views.failureTexts[0].find(sim->Device()), std::string::npos) << tool.views.failureTexts[0];
  EXPECT_EQ(tool.model.CurrentKind(), Kind::Idle);
}

TEST(SetupToolPty, StopEndsTheBatchWhileItWaits) {
  fakes::TempDir dir;
  TracedRadiosim sim(dir / "trace.txt", {"--swap-after-write-ms", "200", "--unplugged-ms", "600000"});
  ASSERT_FALSE(sim.Device().empty());
  Tool tool(sim.Device());
  tool.model.SetRadioCountText("2");
  tool.model.MulWrite();
  ASSERT_TRUE(RunUntil([&] { return tool.model.Comm().PollCount() >= 3; }, 20000));
  tool.model.MulWrite();  // Stop
  EXPECT_FALSE(tool.port.IsOpen());
  EXPECT_EQ(tool.model.CurrentKind(), Kind::Idle);
  EXPECT_EQ(tool.model.MulWriteCaption(), "&MulWrite");
  const int polls = tool.model.Comm().PollCount();
  RunUntil([] { return false; }, 1200);
  EXPECT_EQ(tool.model.Comm().PollCount(), polls);
  EXPECT_TRUE(tool.views.messages.empty());
}

}  // namespace
}  // namespace tq::testing_pty
