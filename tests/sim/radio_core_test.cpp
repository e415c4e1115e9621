// The radio side of the protocol, byte for byte, as a PC would see it.
#include "sim/RadioCore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tq::sim {
namespace {

using Bytes = std::vector<std::uint8_t>;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Copies the characters without a terminating zero, so Text("END") is three bytes.
Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A read request is the tag, the address high byte, the address low byte and the length 0x10. The
// radio answers only that length.
Bytes ReadRequest(std::uint16_t address) {
  return {'R', static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address), 0x10};
}

// A write frame with the checksum worked out here, independently of the radio.
Bytes WriteFrame(std::uint16_t address, const Bytes& data, int checksumDelta = 0) {
  Bytes f = {'W', static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address), 0x10};
  // The tag is left out of the sum, which covers the address, the length and the data. For
  // example, 0x0120 with zero data gives 0x01 + 0x20 + 0x10 = 0x31.
  unsigned sum = f[1] + f[2] + f[3];
  for (auto b : data) {
    f.push_back(b);
    sum += b;
  }
  // Only the low byte of the sum is sent. A checksumDelta of +1 makes a frame the radio must
  // reject.
  f.push_back(static_cast<std::uint8_t>(sum + checksumDelta));
  // Trailer byte; without it the frame is incomplete.
  f.push_back(0x06);
  return f;
}

// Used to build a frame whose last byte can then be replaced.
Bytes WithoutLast(Bytes b) {
  b.pop_back();
  return b;
}

// Both handshake words get this same three-byte reply.
const Bytes kHandshakeReply = {0x4D, 0x56, 0x06};

class RadioCoreTest : public ::testing::Test {
 protected:
  // Everything arrives at once (time 0) unless a test says otherwise.
  Bytes Send(const Bytes& request, Micros at = 0) { return radio.Receive(request, at); }
  // The handshake puts the radio into programming mode. Without it, every request except a
  // handshake goes unanswered.
  void Handshake() { ASSERT_EQ(Send(Text("PROGRAM")), kHandshakeReply); }

  RadioCore radio;
};

// The two seven-byte words are given as raw bytes so the test does not depend on Text(); either
// one switches programming mode on.
TEST_F(RadioCoreTest, BothHandshakeWordsAreAnsweredWithMvAck) {
  EXPECT_THAT(Send({0x50, 0x52, 0x4F, 0x47, 0x52, 0x41, 0x4D}), ElementsAre(0x4D, 0x56, 0x06));
  EXPECT_THAT(Send({0x55, 0x45, 0x4A, 0x4D, 0x42, 0x44, 0x58}), ElementsAre(0x4D, 0x56, 0x06));
  EXPECT_TRUE(radio.Programming());
}

// The 16-byte identification is 0x50, the model code zero-padded to seven bytes, the band code,
// four firmware bytes, the option bits, 0xFF and the trailer 0x06.
TEST_F(RadioCoreTest, IdentificationCarriesTheModelBlock) {
  radio.SetModelCode("MV734");
  radio.SetBandCode(9);
  radio.SetFirmware("V200");
  radio.SetOptionBits(0x0C);
  Handshake();
  EXPECT_THAT(Send({0x02}), ElementsAre(0x50, 'M', 'V', '7', '3', '4', 0x00, 0x00, 9, 'V', '2', '0',
                                        '0', 0x0C, 0xFF, 0x06));
}

// The default radio reports model "MV734G" padded to seven bytes, band 0, DefaultFirmware in at
// most four bytes, and option bits 0x03.
TEST_F(RadioCoreTest, DefaultIdentificationReportsTheFirstFirmware) {
  Handshake();
  const Bytes reply = Send({0x02});
  ASSERT_EQ(reply.size(), 16u);
  const std::string firmware(DefaultFirmware());
  ASSERT_LE(firmware.size(), 4u);
  EXPECT_EQ(Bytes(reply.begin() + 1, reply.begin() + 8), Text(std::string("MV734G\0", 7)));
  EXPECT_EQ(reply[8], 0);
  EXPECT_EQ(std::string(reply.begin() + 9, reply.begin() + 9 + firmware.size()), firmware);
  EXPECT_EQ(reply[13], 0x03);  // DTMF and scrambler
}

// A read reply has the shape of a write frame (22 bytes), so the PC checks it with the same
// checksum rule.
TEST_F(RadioCoreTest, PasswordBlockReadReply) {
  radio.SetPassword("ab");
  Handshake();
  // 0x0B30: user code "001A", eight erased bytes, password "ab" then 0x00 0x00.
  // Checksum: 0B+30+10 + 30+30+31+41 + 8*FF + 61+62 = 0x9D8 → 0xD8.
  EXPECT_THAT(Send(ReadRequest(0x0B30)),
              ElementsAre(0x57, 0x0B, 0x30, 0x10, '0', '0', '1', 'A', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                          0xFF, 0xFF, 0xFF, 'a', 'b', 0x00, 0x00, 0xD8, 0x06));
}

// After the write, reading 0x0120 returns the frame as sent. The block at 0x1FF0 ends exactly at
// Memory().end(), so memory is 0x2000 bytes and the last whole block is writable.
TEST_F(RadioCoreTest, WrittenBlockIsAcknowledgedStoredAndReadBack) {
  Handshake();
  const Bytes zeros(16, 0x00);
  const Bytes frame = WriteFrame(0x0120, zeros);
  ASSERT_EQ(frame[20], 0x31);  // 0x01 + 0x20 + 0x10
  EXPECT_THAT(Send(frame), ElementsAre(0x06));
  EXPECT_THAT(Send(ReadRequest(0x0120)),
              ElementsAreArray(Cat({{0x57, 0x01, 0x20, 0x10}, zeros, {0x31, 0x06}})));

  Bytes data;
  for (int i = 0; i < 16; ++i) data.push_back(static_cast<std::uint8_t>(0xF0 + i));
  EXPECT_THAT(Send(WriteFrame(0x1FF0, data)), ElementsAre(0x06));
  EXPECT_EQ(Bytes(radio.Memory().begin() + 0x1FF0, radio.Memory().end()), data);
}

// A checksum that is off by one gets 0x0A, leaves memory unchanged and counts one bad checksum.
TEST_F(RadioCoreTest, WrongChecksumAsksAgainAndStoresNothing) {
  Handshake();
  const Bytes before(radio.Memory().begin(), radio.Memory().end());
  EXPECT_THAT(Send(WriteFrame(0x0000, Bytes(16, 0x12), +1)), ElementsAre(0x0A));
  EXPECT_EQ(Bytes(radio.Memory().begin(), radio.Memory().end()), before);
  EXPECT_EQ(radio.Stats().badChecksums, 1);
}

// After END the radio ignores identification and read requests until another handshake, and either
// handshake word brings it back.
TEST_F(RadioCoreTest, EndIsAcknowledgedAndLeavesProgrammingMode) {
  Handshake();
  EXPECT_THAT(Send(Text("END")), ElementsAre(0x06));
  EXPECT_FALSE(radio.Programming());
  // A radio that is not in programming mode answers only a handshake.
  EXPECT_THAT(Send({0x02}), IsEmpty());
  EXPECT_THAT(Send(ReadRequest(0x0000)), IsEmpty());
  EXPECT_THAT(Send(Text("UEJMBDX")), ElementsAreArray(kHandshakeReply));
}

// Reads that would run past 0x2000 (0x1FF1, 0xFFF0), a write at 0x2000 and a length of 0x20 all
// get no reply. Nothing is left pending, so a valid read that follows is still answered in full.
TEST_F(RadioCoreTest, RequestsOutsideMemoryAreNotAnswered) {
  Handshake();
  EXPECT_THAT(Send(ReadRequest(0x1FF1)), IsEmpty());
  EXPECT_THAT(Send(ReadRequest(0x2000)), IsEmpty());
  EXPECT_THAT(Send(ReadRequest(0xFFF0)), IsEmpty());
  EXPECT_THAT(Send(WriteFrame(0x2000, Bytes(16, 0))), IsEmpty());
  EXPECT_THAT(Send({'R', 0x00, 0x00, 0x20}), IsEmpty());  // length other than 16
  EXPECT_EQ(radio.PendingBytes(), 0u);
  // And the stream is back in step for the next request.
  EXPECT_EQ(Send(ReadRequest(0x1FF0)).size(), 22u);
}

// The name becomes the test's suffix; input is the raw byte stream and reply is the one answer
// expected.
struct ResyncCase {
  const char* name;
  Bytes input;
  Bytes reply;
};

class RadioResyncTest : public RadioCoreTest, public ::testing::WithParamInterface<ResyncCase> {};

// After stray bytes the radio must find the real request and leave nothing pending behind it.
TEST_P(RadioResyncTest, FindsTheRequestBehindStrayBytes) {
  Handshake();
  EXPECT_THAT(Send(GetParam().input), ElementsAreArray(GetParam().reply));
  EXPECT_EQ(radio.PendingBytes(), 0u);
}

// Covers noise, a cut-off handshake word, the prefix of the other word, lone tags, and a write
// frame whose trailer is 0x00. In each case only the request that follows is answered; the broken
// frame earns nothing.
INSTANTIATE_TEST_SUITE_P(
    Stray, RadioResyncTest,
    ::testing::Values(
        ResyncCase{"NoiseThenEnd", Cat({{0x00, 0xFF, 0x13, 0x06}, Text("END")}), {0x06}},
        ResyncCase{"BrokenWordThenWord", Text("PROGPROGRAM"), kHandshakeReply},
        ResyncCase{"PrefixOfOtherWord", Text("UEJPROGRAM"), kHandshakeReply},
        ResyncCase{"LoneWriteTagThenWord", Text("WPROGRAM"), kHandshakeReply},
        ResyncCase{"LoneReadTagThenEnd", Text("REND"), {0x06}},
        ResyncCase{"WriteFrameWithoutTrailerThenEnd",
                   Cat({WithoutLast(WriteFrame(0x0010, Bytes(16, 1))), {0x00}, Text("END")}),
                   {0x06}}),
    [](const auto& info) { return std::string(info.param.name); });

// Every byte before the last yields no reply, and only the final trailer yields 0x06 and stores
// the block.
TEST_F(RadioCoreTest, APartialRequestWaitsForTheRest) {
  Handshake();
  const Bytes frame = WriteFrame(0x0040, Bytes(16, 0x55));
  // Byte by byte, 50 ms apart: never quiet long enough to drop anything.
  Bytes out;
  for (std::size_t i = 0; i < frame.size(); ++i) {
    out = radio.Receive(frame[i], static_cast<Micros>(i) * 50'000);
    if (i + 1 < frame.size()) {
      EXPECT_THAT(out, IsEmpty()) << "byte " << i;
    }
  }
  EXPECT_THAT(out, ElementsAre(0x06));
  EXPECT_EQ(radio.Memory()[0x0040], 0x55);
}

// A pending request survives a pause of exactly 100'000 and is dropped at 100'001, counting one
// stall. The tail "GRAM" alone matches nothing. A 150'000 gap noticed by the arriving bytes
// themselves also drops "PROG", and a later complete word is answered normally.
TEST_F(RadioCoreTest, AQuietLineDropsAHalfReceivedRequest) {
  Handshake();
  EXPECT_THAT(Send(Text("PRO"), 1'000'000), IsEmpty());
  EXPECT_EQ(radio.PendingBytes(), 3u);
  radio.Expire(1'000'000 + 100'000);  // exactly 100 ms: still waiting
  EXPECT_EQ(radio.PendingBytes(), 3u);
  radio.Expire(1'000'000 + 100'001);
  EXPECT_EQ(radio.PendingBytes(), 0u);
  // The rest of the word on its own is no request.
  EXPECT_THAT(Send(Text("GRAM"), 1'200'000), IsEmpty());
  EXPECT_EQ(radio.Stats().stalls, 1);

  // The same when the late bytes themselves notice the pause.
  EXPECT_THAT(Send(Text("PROG"), 2'000'000), IsEmpty());
  EXPECT_THAT(Send(Text("RAM"), 2'150'000), IsEmpty());
  EXPECT_EQ(radio.Stats().stalls, 2);
  EXPECT_THAT(Send(Text("PROGRAM"), 3'000'000), ElementsAreArray(kHandshakeReply));
}

// LoadMainBuffer overwrites only the first kMainBufferSize bytes, which the comparisons show end
// at 0x0B10, and leaves the information block. It rejects any other size, and LoadMemory accepts
// only kMemorySize. The i * 7 pattern makes neighbouring bytes differ, so a shifted copy would
// fail.
TEST_F(RadioCoreTest, LoadMainBufferReplacesOnlyTheProgrammingPart) {
  Bytes buffer(kMainBufferSize);
  for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] = static_cast<std::uint8_t>(i * 7);
  const Bytes info(radio.Memory().begin() + 0x0B10, radio.Memory().end());
  ASSERT_TRUE(radio.LoadMainBuffer(buffer));
  EXPECT_EQ(Bytes(radio.Memory().begin(), radio.Memory().begin() + 0x0B10), buffer);
  EXPECT_EQ(Bytes(radio.Memory().begin() + 0x0B10, radio.Memory().end()), info);
  EXPECT_FALSE(radio.LoadMainBuffer(Bytes(kMainBufferSize - 1)));
  EXPECT_FALSE(radio.LoadMemory(Bytes(kMainBufferSize)));
  ASSERT_TRUE(radio.LoadMemory(Bytes(kMemorySize, 0x42)));
  EXPECT_EQ(Bytes(radio.Memory().begin(), radio.Memory().end()), Bytes(kMemorySize, 0x42));
}

TEST_F(RadioCoreTest, DefaultInformationBlockFollowsTheFieldLayout) {
  // Reads f.length bytes at f.address, so each field is compared at its full width, padding
  // included.
  auto field = [&](const TextField& f) {
    return std::string(radio.Memory().begin() + f.address, radio.Memory().begin() + f.address + f.length);
  };
  EXPECT_EQ(field(kUserCode), "001A");
  EXPECT_EQ(field(kSerialNumber), "2024010100000001");
  EXPECT_EQ(field(kSeller), std::string("RADIOSIM\0\0\0\0\0\0\0\0", 16));
  // No password yet: erased.
  EXPECT_EQ(field(kProgramPassword), "\xFF\xFF\xFF\xFF");
  // Channels and settings are erased: an empty radio.
  EXPECT_EQ(Bytes(radio.Memory().begin(), radio.Memory().begin() + 0x0B00), Bytes(0x0B00, 0xFF));
}

// --- faults ---

TEST(RadioFaultTest, DropEveryNthReply) {
  // Replies are counted across all request kinds: the second and fourth are lost, and dropped
  // reaches 2.
  RadioCore radio(FaultPlan{.dropEvery = 2});
  EXPECT_EQ(radio.Receive(Text("PROGRAM"), 0), kHandshakeReply);  // reply 1
  EXPECT_THAT(radio.Receive(Bytes{0x02}, 0), IsEmpty());          // reply 2 lost
  EXPECT_EQ(radio.Receive(Bytes{0x02}, 0).size(), 16u);           // reply 3
  EXPECT_THAT(radio.Receive(ReadRequest(0), 0), IsEmpty());       // reply 4 lost
  EXPECT_EQ(radio.Stats().dropped, 2);
}

// The same seed gives the same 64-reply pattern, which contains both losses and answers, while
// seed 8 gives another. A rate of 1.0 loses every reply.
TEST(RadioFaultTest, DropRateIsSeededAndRepeatable) {
  auto run = [](std::uint32_t seed) {
    RadioCore radio(FaultPlan{.dropRate = 0.5, .seed = seed});
    std::string pattern;
    for (int i = 0; i < 64; ++i) pattern += radio.Receive(Text("PROGRAM"), 0).empty() ? '-' : 'x';
    return pattern;
  };
  const std::string a = run(7);
  EXPECT_EQ(a, run(7));
  EXPECT_NE(a.find('-'), std::string::npos);
  EXPECT_NE(a.find('x'), std::string::npos);
  EXPECT_NE(a, run(8));

  RadioCore never(FaultPlan{.dropRate = 1.0});
  EXPECT_THAT(never.Receive(Text("PROGRAM"), 0), IsEmpty());
}

// Only the second read reply is spoiled: its checksum is raised by one and its first 20 bytes are
// unchanged. The third read is correct again, and Checksum over bytes 1..19 reproduces the good
// checksum.
TEST(RadioFaultTest, CorruptEveryNthReadReply) {
  RadioCore radio(FaultPlan{.corruptEvery = 2});
  radio.Receive(Text("PROGRAM"), 0);
  const Bytes good = radio.Receive(ReadRequest(0x0B30), 0);
  const Bytes bad = radio.Receive(ReadRequest(0x0B30), 0);
  ASSERT_EQ(good.size(), 22u);
  ASSERT_EQ(bad.size(), 22u);
  EXPECT_EQ(RadioCore::Checksum(std::span(good).subspan(1, 19)), good[20]);
  EXPECT_EQ(static_cast<std::uint8_t>(good[20] + 1), bad[20]);
  EXPECT_EQ(Bytes(good.begin(), good.begin() + 20), Bytes(bad.begin(), bad.begin() + 20));
  EXPECT_EQ(radio.Receive(ReadRequest(0x0B30), 0), good);
}

// Each block is refused with 0x0A twice, and nothing is stored until the third copy gets 0x06. A
// later write to a block that was already stored is refused again.
TEST(RadioFaultTest, ResendAsksForEveryWriteBlockNTimes) {
  RadioCore radio(FaultPlan{.resendCount = 2});
  radio.Receive(Text("PROGRAM"), 0);
  for (std::uint16_t address : {0x0000, 0x0010}) {
    const Bytes frame = WriteFrame(address, Bytes(16, 0x33));
    EXPECT_THAT(radio.Receive(frame, 0), ElementsAre(0x0A));
    EXPECT_EQ(radio.Memory()[address], 0xFF) << "stored although it asked again";
    EXPECT_THAT(radio.Receive(frame, 0), ElementsAre(0x0A));
    EXPECT_THAT(radio.Receive(frame, 0), ElementsAre(0x06));
    EXPECT_EQ(radio.Memory()[address], 0x33);
  }
  // The next transfer writing the same block is asked again as well.
  EXPECT_THAT(radio.Receive(WriteFrame(0x0000, Bytes(16, 0x44)), 0), ElementsAre(0x0A));
}

// With garbageEvery 1, every reply is preceded by 1 to 4 bytes that are neither 0x06 nor 0x0A, so
// a PC cannot mistake them for an answer. With garbageEvery 3, only the third reply carries any.
TEST(RadioFaultTest, GarbageComesBeforeEveryNthReply) {
  RadioCore radio(FaultPlan{.garbageEvery = 1, .seed = 3});
  for (int i = 0; i < 20; ++i) {
    const Bytes reply = radio.Receive(Text("PROGRAM"), 0);
    ASSERT_GE(reply.size(), 4u);
    ASSERT_LE(reply.size(), 7u);
    EXPECT_EQ(Bytes(reply.end() - 3, reply.end()), kHandshakeReply);
    for (auto it = reply.begin(); it != reply.end() - 3; ++it) {
      EXPECT_NE(*it, 0x06);
      EXPECT_NE(*it, 0x0A);
    }
  }
  RadioCore third(FaultPlan{.garbageEvery = 3});
  EXPECT_EQ(third.Receive(Text("PROGRAM"), 0), kHandshakeReply);
  EXPECT_EQ(third.Receive(Text("PROGRAM"), 0), kHandshakeReply);
  EXPECT_GT(third.Receive(Text("PROGRAM"), 0).size(), 3u);
}

// The identification does not count as a block. After one read and one write the radio falls
// silent for good: handshakes and END go unanswered, and writes are not stored.
TEST(RadioFaultTest, SilentAfterNBlocksStaysSilent) {
  RadioCore radio(FaultPlan{.silentAfter = 2});
  radio.Receive(Text("PROGRAM"), 0);
  EXPECT_EQ(radio.Receive(Bytes{0x02}, 0).size(), 16u);  // not a block
  EXPECT_EQ(radio.Receive(ReadRequest(0x0000), 0).size(), 22u);
  EXPECT_THAT(radio.Receive(WriteFrame(0x0010, Bytes(16, 0)), 0), ElementsAre(0x06));
  EXPECT_THAT(radio.Receive(ReadRequest(0x0020), 0), IsEmpty());
  EXPECT_TRUE(radio.Silent());
  EXPECT_THAT(radio.Receive(Text("PROGRAM"), 0), IsEmpty());
  EXPECT_THAT(radio.Receive(Text("END"), 0), IsEmpty());
  // A block written while silent never reached the radio.
  radio.Receive(WriteFrame(0x0030, Bytes(16, 0)), 0);
  EXPECT_EQ(radio.Memory()[0x0030], 0xFF);
}

// The two leading stray bytes are logged as skipped. The third reply, END's 0x06, is dropped by
// dropEvery 3 and logged as a lost reply.
TEST(RadioTraceTest, TraceNamesRequestsRepliesAndFaults) {
  RadioCore radio(FaultPlan{.dropEvery = 3});
  std::vector<std::string> lines;
  radio.SetTrace([&](const std::string& l) { lines.push_back(l); });
  radio.Receive(Cat({{0x01, 0x01}, Text("PROGRAM")}), 0);
  radio.Receive(ReadRequest(0x0B30), 0);
  radio.Receive(Text("END"), 0);
  EXPECT_THAT(lines, ::testing::Contains("skipped 2 stray byte(s)"));
  EXPECT_THAT(lines, ::testing::Contains("PC> PROGRAM"));
  EXPECT_THAT(lines, ::testing::Contains("RADIO> 4D 56 06"));
  EXPECT_THAT(lines, ::testing::Contains("PC> read 0B30"));
  EXPECT_THAT(lines, ::testing::Contains("fault: reply lost (06)"));
}

}  // namespace
}  // namespace tq::sim
