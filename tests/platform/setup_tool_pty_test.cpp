// The setup tool's window model on the real serial port, against radiosim
// through a pseudo-terminal: read, write (only the allowed bytes of radio
// memory change), an echoing cable, and a batch over a bench of radios that
// radiosim unplugs and replaces.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <fstream>
#include <memory>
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
  std::vector<std::string> serialAfterRadio;  // the serial on screen as each radio number shows
  std::string lastNo;
  void Message(Txt t, BoxIcon) override { messages.push_back(t); }
  void ProtectDialog(ProtectDialogModel& d) override {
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
    model.Start(SetupStartup{dir / "mysetup.ini", {2024, 1, 1}, device});
  }
  bool Await(Txt end, int timeoutMs = 30000) {
    const bool done = RunUntil([&] { return !views.messages.empty() && views.messages.back() == end; }, timeoutMs);
    return done;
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
    EXPECT_EQ(writes, (std::vector<std::string>{"0B00", "0B30", "0C00", "0C10", "0CC0", "0CD0", "0CE0", "0CF0"}));
    EXPECT_EQ(tool.model.BoxText(Box::SerialNumber), "1111111111111112");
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
