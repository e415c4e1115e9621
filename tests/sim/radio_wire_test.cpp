// Line timing, latency and the echoing cable, on a virtual clock.
#include "sim/RadioWire.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tq::sim {
namespace {

using Bytes = std::vector<std::uint8_t>;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each character becomes one byte, with no terminator added, so "PROGRAM" gives the seven bytes
// the radio expects as a handshake.
Bytes AsBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// 10 / 9600 s is 1041.67 µs, so each byte takes 1042 µs; the seven-byte "PROGRAM" then ends at
// 7294 µs.
constexpr Micros kByte9600 = 1042;  // 10 bits at 9600 baud, rounded up

// With no baud set, ByteTime is 0. The request is handled and the whole reply is readable at the
// same instant it was sent. Nothing stays scheduled afterwards.
TEST(RadioWireTest, UnpacedReplyIsThereAtOnce) {
  RadioCore radio;
  RadioWire wire(radio, {});
  EXPECT_EQ(wire.ByteTime(), 0);
  wire.FromPc(AsBytes("PROGRAM"), 5);
  EXPECT_THAT(wire.ToPc(5), ElementsAre('M', 'V', 0x06));
  EXPECT_FALSE(wire.NextEvent());
}

// The echo comes back before the reply. For the 16-byte read at 0x0B30, that is 4 echoed bytes
// plus a 22-byte reply, 26 in all. The reply starts with 'W' right after the echoed request.
TEST(RadioWireTest, EchoPrecedesTheReply) {
  RadioCore radio;
  RadioWire wire(radio, {.echo = true});
  wire.FromPc(AsBytes("PROGRAM"), 0);
  EXPECT_EQ(wire.ToPc(0), AsBytes("PROGRAMMV\x06"));
  wire.FromPc(Bytes{'R', 0x0B, 0x30, 0x10}, 0);
  const Bytes got = wire.ToPc(0);
  ASSERT_EQ(got.size(), 26u);
  EXPECT_THAT(Bytes(got.begin(), got.begin() + 5), ElementsAre('R', 0x0B, 0x30, 0x10, 'W'));
  // Stray bytes and unanswered requests are echoed too: the cable does not care.
  wire.FromPc(Bytes{0x99, 0x02}, 0);
  // Both stray bytes are echoed, and 16 more reply bytes come after them.
  EXPECT_EQ(wire.ToPc(0).size(), 2u + 16u);
}

// A byte counts only once its last bit is in. NextEvent is the first byte boundary, 1042. At 7293
// the radio has still counted no request.
TEST(RadioWireTest, RequestCountsOnlyOnceItsLastByteHasArrived) {
  RadioCore radio;
  RadioWire wire(radio, {.baud = 9600});
  ASSERT_EQ(wire.ByteTime(), kByte9600);
  wire.FromPc(AsBytes("PROGRAM"), 0);
  const Micros last = 7 * kByte9600;
  EXPECT_EQ(wire.NextEvent(), kByte9600);
  EXPECT_THAT(wire.ToPc(last - 1), IsEmpty());
  EXPECT_EQ(radio.Stats().requests, 0);
  EXPECT_THAT(wire.ToPc(last), IsEmpty());  // received; the reply's first byte is on its way
  EXPECT_EQ(radio.Stats().requests, 1);
  EXPECT_EQ(wire.NextEvent(), last + kByte9600);
  // Each reply byte takes one byte time after receipt. 'M' lands at 7294 + 1042 = 8336, 'V' at
  // 9378 and the acknowledge at 10420. Reading at 9377 yields 'M' alone.
  EXPECT_THAT(wire.ToPc(last + 2 * kByte9600 - 1), ElementsAre('M'));
  EXPECT_THAT(wire.ToPc(last + 2 * kByte9600), ElementsAre('V'));
  EXPECT_THAT(wire.ToPc(last + 3 * kByte9600), ElementsAre(0x06));
  EXPECT_FALSE(wire.NextEvent());
}

TEST(RadioWireTest, LatencyDelaysTheReply) {
  RadioCore radio;
  RadioWire wire(radio, {.baud = 9600, .latency = 30'000});
  // "END" outside programming mode is received but never answered, so even a full second later
  // nothing comes.
  wire.FromPc(Bytes{'E', 'N', 'D'}, 100);
  const Micros received = 100 + 3 * kByte9600;
  // Not in programming mode: no answer at all, however long we wait.
  EXPECT_THAT(wire.ToPc(received + 1'000'000), IsEmpty());
  wire.FromPc(AsBytes("PROGRAM"), 2'000'000);
  const Micros handshakeIn = 2'000'000 + 7 * kByte9600;
  // Latency starts once the last request byte is in, at 2 007 294. The first reply byte ends 30
  // 000 + 1042 µs later, and one microsecond before that nothing is readable.
  EXPECT_THAT(wire.ToPc(handshakeIn + 30'000 + kByte9600 - 1), IsEmpty());
  EXPECT_THAT(wire.ToPc(handshakeIn + 30'000 + 3 * kByte9600), ElementsAre('M', 'V', 0x06));
}

TEST(RadioWireTest, PacedEchoComesBackByteByByteThenTheReply) {
  RadioCore radio;
  RadioWire wire(radio, {.baud = 9600, .echo = true});
  wire.FromPc(AsBytes("END"), 0);
  // Echoed bytes are paced like any other: at 1042 only 'E' is back, and 'N' and 'D' follow by
  // 3126.
  EXPECT_THAT(wire.ToPc(kByte9600), ElementsAre('E'));
  EXPECT_THAT(wire.ToPc(3 * kByte9600), ElementsAre('N', 'D'));
  wire.FromPc(AsBytes("PROGRAM"), 10 * kByte9600);
  EXPECT_EQ(wire.ToPc(17 * kByte9600), AsBytes("PROGRAM"));
  // The seven echoed bytes end at 17 byte times, and the three reply bytes follow them by 20.
  EXPECT_EQ(wire.ToPc(20 * kByte9600), AsBytes("MV\x06"));
}

TEST(RadioWireTest, BytesWrittenBackToBackQueueOnTheLine) {
  RadioCore radio;
  RadioWire wire(radio, {.baud = 1200});
  const Micros byte = wire.ByteTime();
  // 10 / 1200 s is 8333.3 µs, rounded up to 8334.
  ASSERT_EQ(byte, 8334);
  wire.FromPc(AsBytes("PROG"), 0);
  wire.FromPc(AsBytes("RAM"), 1);  // the line is still busy with "PROG"
  // "RAM", written at 1 µs, waits behind "PROG", so the seventh byte ends at 7 × 8334. One
  // microsecond earlier, no request has been counted.
  EXPECT_THAT(wire.ToPc(7 * byte - 1), IsEmpty());
  EXPECT_EQ(radio.Stats().requests, 0);
  EXPECT_EQ(wire.ToPc(10 * byte), AsBytes("MV\x06"));
}

TEST(RadioWireTest, APauseInsideARequestDropsIt) {
  RadioCore radio;
  RadioWire wire(radio, {});
  wire.FromPc(AsBytes("PROG"), 0);
  EXPECT_THAT(wire.ToPc(0), IsEmpty());
  // The program sleeps until the half request would be dropped.
  EXPECT_EQ(wire.NextEvent(), kStallTimeoutUs + 1);
  EXPECT_THAT(wire.ToPc(kStallTimeoutUs + 1), IsEmpty());
  EXPECT_EQ(radio.PendingBytes(), 0u);
  EXPECT_FALSE(wire.NextEvent());
  wire.FromPc(AsBytes("RAM"), 150'000);
  // Once "PROG" has been dropped, "RAM" on its own is not a request and draws no reply.
  EXPECT_THAT(wire.ToPc(150'000), IsEmpty());
}

}  // namespace
}  // namespace tq::sim
