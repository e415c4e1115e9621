// Whole transfers through a real pseudo-terminal: the link (ModComm) on the
// Qt serial port and Qt timers, against radiosim running as its own program.
// Nothing here waits for time to pass: the event loop runs until the transfer
// has ended, with a generous limit as a safety net.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "link/MemoryMap.h"
#include "pty_fixture.h"
#include "radio_fixture.h"
#include "support/TempDir.h"

namespace tq {
namespace {

using testing_pty::Bytes;
using testing_pty::PackedImage;
using testing_pty::QtLinkRig;
using testing_pty::Radiosim;
using testing_pty::ReadFileBytes;
using testing_pty::SampleDocument;
using testing_pty::WriteFileBytes;
using ::testing::Contains;
using ::testing::ElementsAre;

// Size of radiosim's memory dump, 8192 bytes; each test checks that the dump has exactly this
// length before comparing it.
constexpr std::size_t kMemorySize = 0x2000;

// Formats each byte as two uppercase hex digits followed by a space, so {0x0A, 0xFF} becomes "0A
// FF ". The four-char buffer holds the two digits, the space and the terminating NUL.
std::string Hex(const std::uint8_t* p, std::size_t n) {
  std::ostringstream s;
  for (std::size_t i = 0; i < n; ++i) {
    char b[4];
    std::snprintf(b, sizeof b, "%02X ", p[i]);
    s << b;
  }
  return s.str();
}

// The bytes of `actual` from radio address `base` on equal `expected`, told
// block by block.
::testing::AssertionResult SameBlocks(const Bytes& expected, const Bytes& actual, std::size_t base,
                                      std::size_t length) {
  // expected is read from index 0 and actual from index base, so expected must hold length bytes
  // and actual must hold base + length bytes.
  if (expected.size() < length || actual.size() < base + length) {
    return ::testing::AssertionFailure() << "too short: expected " << expected.size() << ", actual "
                                         << actual.size() << " bytes";
  }
  // Walks in 16-byte blocks and lets the last block be shorter, so a length of 40 gives blocks at
  // 0, 16 and 32 of 16, 16 and 8 bytes. Only the first block that differs is reported.
  for (std::size_t block = 0; block < length; block += 16) {
    const std::size_t n = std::min<std::size_t>(16, length - block);
    if (!std::equal(expected.begin() + static_cast<std::ptrdiff_t>(block),
                    expected.begin() + static_cast<std::ptrdiff_t>(block + n),
                    actual.begin() + static_cast<std::ptrdiff_t>(base + block))) {
      char address[8];
      // The label is the radio address of the block, not its index in expected. With base 0x1000
      // and block 0x20 it reads "1020".
      std::snprintf(address, sizeof address, "%04zX", base + block);
      return ::testing::AssertionFailure() << "block 0x" << address << " differs:\n  expected "
                                           << Hex(expected.data() + block, n) << "\n  actual   "
                                           << Hex(actual.data() + base + block, n);
    }
  }
  return ::testing::AssertionSuccess();
}

Bytes MainOf(const ModComm& link) { return Bytes(link.Fun().Main().begin(), link.Fun().Main().end()); }

// options is taken by value, so "--echo" is appended to this call's own copy.
std::vector<std::string> With(std::vector<std::string> options, bool echo) {
  if (echo) options.push_back("--echo");
  return options;
}

// The parameter chooses whether radiosim runs with --echo. Tests also check that the link detects
// the echo itself, through EchoExpected.
class TransferTest : public ::testing::TestWithParam<bool> {
 protected:
  // dir is declared before the two paths, so it is built first and the paths can be formed inside
  // it.
  fakes::TempDir dir;
  std::string memoryFile = dir / "radio.bin";
  std::string dumpFile = dir / "dump.bin";
};

// ---------------------------------------------------------------------------
// The three transfers, with and without an echoing cable

TEST_P(TransferTest, ReadBringsWhatTheRadioHolds) {
  const Document sample = SampleDocument();
  // The radio is loaded with the packed sample before it starts, so a correct read must bring the
  // sample back.
  WriteFileBytes(memoryFile, PackedImage(sample));
  Radiosim radio(With({"--memory", memoryFile, "--dump-on-exit", dumpFile}, GetParam()));
  ASSERT_TRUE(radio.Ok());
  QtLinkRig rig(radio.Device());

  rig.link.StartRead();
  // RunTransfer is false only on timeout; Succeeded then requires exactly one finished transfer,
  // and that it succeeded.
  ASSERT_TRUE(rig.RunTransfer());
  ASSERT_TRUE(rig.Succeeded()) << "messages: " << ::testing::PrintToString(rig.ui.messages.Keys());
  EXPECT_EQ(rig.views.afterRead, 1);
  EXPECT_FALSE(rig.port.IsOpen());
  EXPECT_EQ(rig.link.EchoExpected(), GetParam());
  // Exactly these two message keys, in this order, with nothing else shown.
  EXPECT_THAT(rig.ui.messages.Keys(), ElementsAre(9004, 9009));

  // The dump is written only when radiosim exits, so it must be stopped before the file is read.
  ASSERT_TRUE(radio.Stop());
  const Bytes memory = ReadFileBytes(dumpFile);
  ASSERT_EQ(memory.size(), kMemorySize);
  EXPECT_TRUE(SameBlocks(memory, MainOf(rig.link), 0, mem::kMainSize));
  // And the image made from it is the one the radio was loaded from.
  EXPECT_EQ(rig.doc.working.ChannelCount, sample.working.ChannelCount);
  EXPECT_TRUE(rig.doc.working.Channels == sample.working.Channels);
  EXPECT_EQ(rig.doc.working.Settings.Dtmf.OwnId.Trimmed(), "123");
  for (int i = 0; i < kMessageLineCount; ++i) {
    EXPECT_EQ(rig.doc.working.Settings.MessageLines[i].Trimmed(), sample.working.Settings.MessageLines[i].Trimmed());
  }
  EXPECT_TRUE(rig.doc.working.TestPairs[0] == sample.working.TestPairs[0]);
  // Packed again, the image is what the radio holds.
  EXPECT_TRUE(SameBlocks(PackedImage(rig.doc), memory, 0, mem::kModelBlock));
  EXPECT_TRUE(rig.doc.untitled);
}

TEST_P(TransferTest, WriteLeavesThePackedImageInTheRadio) {
  // Without --memory the radio starts from its own memory, which the write then overwrites.
  Radiosim radio(With({"--dump-on-exit", dumpFile}, GetParam()));
  ASSERT_TRUE(radio.Ok());
  QtLinkRig rig(radio.Device());
  rig.doc = SampleDocument();
  const Bytes packed = PackedImage(rig.doc);

  rig.link.StartWrite();
  ASSERT_TRUE(rig.RunTransfer());
  ASSERT_TRUE(rig.Succeeded()) << "messages: " << ::testing::PrintToString(rig.ui.messages.Keys());
  EXPECT_FALSE(rig.port.IsOpen());
  EXPECT_THAT(rig.ui.messages.Keys(), ElementsAre(9005, 9010));
  EXPECT_EQ(rig.progress.percents.back(), 99);  // shown before the last block goes out

  ASSERT_TRUE(radio.Stop());
  const Bytes memory = ReadFileBytes(dumpFile);
  ASSERT_EQ(memory.size(), kMemorySize);
  // Every block the link sent is in the radio, byte for byte...
  EXPECT_TRUE(SameBlocks(MainOf(rig.link), memory, 0, mem::kMainSize));
  // ...and the channel and settings part is the packed image itself.
  EXPECT_TRUE(SameBlocks(packed, memory, 0, mem::kModelBlock));
}

TEST_P(TransferTest, InformationReadBringsTheInformationBlock) {
  Radiosim radio(With({"--dump-on-exit", dumpFile}, GetParam()));
  ASSERT_TRUE(radio.Ok());
  QtLinkRig rig(radio.Device());

  // The information read fills the link's Info buffer, and the views count it in radioInfoShown
  // instead of afterRead.
  rig.link.ReadRMGDataFromRadio();
  ASSERT_TRUE(rig.RunTransfer());
  ASSERT_TRUE(rig.Succeeded()) << "messages: " << ::testing::PrintToString(rig.ui.messages.Keys());
  EXPECT_EQ(rig.views.radioInfoShown, 1);
  EXPECT_FALSE(rig.port.IsOpen());

  ASSERT_TRUE(radio.Stop());
  const Bytes memory = ReadFileBytes(dumpFile);
  ASSERT_EQ(memory.size(), kMemorySize);
  const Bytes info(rig.link.Fun().Info().begin(), rig.link.Fun().Info().end());
  // Info is compared from its first byte against the dump starting at mem::kInfoBase.
  EXPECT_TRUE(SameBlocks(info, memory, mem::kInfoBase, mem::kInfoSize));
}

// Each TransferTest runs twice, and the runs are named Echo and NoEcho.
INSTANTIATE_TEST_SUITE_P(Cable, TransferTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Echo" : "NoEcho";
                         });

// ---------------------------------------------------------------------------
// A radio that misbehaves now and then: the transfer still succeeds and
// moves every byte.

struct FaultCase {
  // Used as the test name.
  const char* name;
  // True for a write of the sample, false for a read of a radio preloaded with it.
  bool write;
  // radiosim's fault options for this case.
  std::vector<std::string> options;
};

class FaultTest : public ::testing::TestWithParam<FaultCase> {
 protected:
  fakes::TempDir dir;
};

TEST_P(FaultTest, TransferSucceedsAndMovesEveryByte) {
  const FaultCase& c = GetParam();
  const std::string memoryFile = dir / "radio.bin";
  const std::string dumpFile = dir / "dump.bin";
  const Document sample = SampleDocument();
  std::vector<std::string> options = c.options;
  // The dump option goes after the fault options, so every case gets a dump to check.
  options.insert(options.end(), {"--dump-on-exit", dumpFile});
  if (!c.write) {
    WriteFileBytes(memoryFile, PackedImage(sample));
    options.insert(options.end(), {"--memory", memoryFile});
  }
  Radiosim radio(options);
  ASSERT_TRUE(radio.Ok());
  QtLinkRig rig(radio.Device());
  if (c.write) {
    rig.doc = sample;
    rig.link.StartWrite();
  } else {
    rig.link.StartRead();
  }
  ASSERT_TRUE(rig.RunTransfer());
  ASSERT_TRUE(rig.Succeeded()) << "messages: " << ::testing::PrintToString(rig.ui.messages.Keys());
  EXPECT_FALSE(rig.port.IsOpen());

  ASSERT_TRUE(radio.Stop());
  const Bytes memory = ReadFileBytes(dumpFile);
  ASSERT_EQ(memory.size(), kMemorySize);
  // SameBlocks takes the source as expected: after a write that is the link's buffer, after a read
  // it is the radio's memory.
  if (c.write) {
    EXPECT_TRUE(SameBlocks(MainOf(rig.link), memory, 0, mem::kMainSize));
  } else {
    EXPECT_TRUE(SameBlocks(memory, MainOf(rig.link), 0, mem::kMainSize));
    EXPECT_TRUE(rig.doc.working.Channels == sample.working.Channels);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Radio, FaultTest,
    ::testing::Values(FaultCase{"ReadDroppedReplies", false, {"--drop-every", "23"}},
                      FaultCase{"ReadBadChecksums", false, {"--corrupt-every", "17"}},
                      FaultCase{"ReadGarbageBytes", false, {"--garbage-every", "13"}},
                      FaultCase{"ReadEchoDroppedReplies", false, {"--echo", "--drop-every", "29"}},
                      FaultCase{"WriteResendRequests", true, {"--resend", "1"}},
                      FaultCase{"WriteDroppedReplies", true, {"--drop-every", "23"}},
                      FaultCase{"WriteGarbageBytes", true, {"--garbage-every", "13"}},
                      FaultCase{"WriteEchoResendRequests", true, {"--echo", "--resend", "2"}}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// A radio that stops answering, and a cable that is pulled

class LostRadioTest : public ::testing::Test {
 protected:
  // The failure prompt (9008) answered as given; the confirmation before it with OK.
  void Answers(std::initializer_list<Answer> prompts) {
    // The link first asks for a confirmation, answered with OK; the given answers then go to the
    // failure prompts in order.
    rig->ui.messages.answers.push_back(Answer::Ok);
    for (Answer a : prompts) rig->ui.messages.answers.push_back(a);
  }
  int Count(int key) const {
    const auto keys = rig->ui.messages.Keys();
    return static_cast<int>(std::count(keys.begin(), keys.end(), key));
  }

  // Members are destroyed in reverse order, so rig, declared after radio, closes its port before
  // the radiosim process is ended.
  std::unique_ptr<Radiosim> radio;
  std::unique_ptr<QtLinkRig> rig;
};

TEST_F(LostRadioTest, SilentRadioEndsInTheFailurePromptAndCancelLeavesTheImage) {
  radio = std::make_unique<Radiosim>(std::vector<std::string>{"--silent-after", "40"});
  ASSERT_TRUE(radio->Ok());
  rig = std::make_unique<QtLinkRig>(radio->Device());
  rig->doc = SampleDocument();
  // A snapshot of the image, to show later that the failed read left it untouched.
  const RadioImage before = rig->doc.working;
  Answers({Answer::Cancel});

  rig->link.StartRead();
  ASSERT_TRUE(rig->RunTransfer());
  // Exactly one finished transfer, and that transfer is a failed read.
  ASSERT_THAT(rig->observer.finished, ElementsAre(std::pair{kKindRead, false}));
  EXPECT_EQ(Count(9008), 1);
  EXPECT_FALSE(rig->port.IsOpen());
  EXPECT_EQ(rig->views.afterRead, 0);
  EXPECT_TRUE(rig->doc.working == before);
  // After the prompt is cancelled, the link is back to idle.
  EXPECT_EQ(rig->link.TransferKind(), kIdle);
}

TEST_F(LostRadioTest, SilentRadioDuringAWriteEndsInTheFailurePrompt) {
  radio = std::make_unique<Radiosim>(std::vector<std::string>{"--silent-after", "25"});
  ASSERT_TRUE(radio->Ok());
  rig = std::make_unique<QtLinkRig>(radio->Device());
  rig->doc = SampleDocument();
  Answers({Answer::Cancel});

  rig->link.StartWrite();
  ASSERT_TRUE(rig->RunTransfer());
  ASSERT_THAT(rig->observer.finished, ElementsAre(std::pair{kKindWrite, false}));
  EXPECT_EQ(Count(9008), 1);
  EXPECT_FALSE(rig->port.IsOpen());
}

TEST_F(LostRadioTest, PulledCableDuringAReadEndsInTheFailurePrompt) {
  radio = std::make_unique<Radiosim>(std::vector<std::string>{});
  ASSERT_TRUE(radio->Ok());
  rig = std::make_unique<QtLinkRig>(radio->Device());
  rig->doc = SampleDocument();
  const RadioImage before = rig->doc.working;
  // OK once: the retry goes nowhere either, and the second prompt is cancelled.
  Answers({Answer::Ok, Answer::Cancel});
  // SetPercent calls this for every percent reported. Kill returns early once the process has
  // ended, so the calls after the first at 30 % or more do nothing.
  rig->progress.onPercent = [this](int percent) {
    if (percent >= 30) radio->Kill();
  };

  rig->link.StartRead();
  ASSERT_TRUE(rig->RunTransfer());
  ASSERT_THAT(rig->observer.finished, ElementsAre(std::pair{kKindRead, false}));
  // Two prompts appear: the first is answered OK and retries, the retry also fails, and the second
  // is cancelled.
  EXPECT_EQ(Count(9008), 2);
  // The port noticed that the device itself went away, not just that the radio was silent.
  EXPECT_TRUE(rig->port.DeviceLost());
  EXPECT_FALSE(rig->port.IsOpen());
  EXPECT_EQ(rig->views.afterRead, 0);
  EXPECT_TRUE(rig->doc.working == before);
  // Shows that progress actually reached the point where the cable was pulled.
  EXPECT_THAT(rig->progress.percents, Contains(30));
}

TEST_F(LostRadioTest, PulledCableDuringAWriteEndsInTheFailurePrompt) {
  // The write runs over an echoing cable, and the process is killed once progress reaches 50 %.
  radio = std::make_unique<Radiosim>(std::vector<std::string>{"--echo"});
  ASSERT_TRUE(radio->Ok());
  rig = std::make_unique<QtLinkRig>(radio->Device());
  rig->doc = SampleDocument();
  Answers({Answer::Cancel});
  rig->progress.onPercent = [this](int percent) {
    if (percent >= 50) radio->Kill();
  };

  rig->link.StartWrite();
  ASSERT_TRUE(rig->RunTransfer());
  ASSERT_THAT(rig->observer.finished, ElementsAre(std::pair{kKindWrite, false}));
  EXPECT_EQ(Count(9008), 1);
  EXPECT_TRUE(rig->port.DeviceLost());
  EXPECT_FALSE(rig->port.IsOpen());
}

}  // namespace
}  // namespace tq
