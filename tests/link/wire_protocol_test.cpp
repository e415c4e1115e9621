// Frames, reply lengths, checksum and the classification of replies.
#include <gtest/gtest.h>

#include "link/WireProtocol.h"

namespace tq {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Each request's echo column exceeds its plain column by the size of the frame that request sends,
// e.g. Read 22 + 4 = 26 and Write 1 + 22 = 23.
TEST(WireProtocol, ReplyLengthsWithAndWithoutEcho) {
  struct Row { Request r; int plain; int echo; } rows[] = {
      {Request::Handshake, 3, 10}, {Request::Ident, 16, 17}, {Request::Read, 22, 26},
      {Request::Write, 1, 23},     {Request::End, 1, 4}};
  for (const auto& row : rows) {
    EXPECT_EQ(ReplyLengthFor(row.r, false), row.plain);
    EXPECT_EQ(ReplyLengthFor(row.r, true), row.echo);
  }
}

TEST(WireProtocol, FramesAreByteExact) {
  EXPECT_EQ(HandshakeFrame(), (Bytes{0x50, 0x52, 0x4F, 0x47, 0x52, 0x41, 0x4D}));
  EXPECT_EQ(IdentFrame(), (Bytes{0x02}));
  // A read frame carries the address high byte first, then the low byte, then 0x10, the same 16
  // used as the block length in the classification tests.
  EXPECT_EQ(ReadFrame(0x0B30), (Bytes{0x52, 0x0B, 0x30, 0x10}));
  EXPECT_EQ(ReadFrame(0x1FF0), (Bytes{0x52, 0x1F, 0xF0, 0x10}));
  EXPECT_EQ(EndFrame(), (Bytes{0x45, 0x4E, 0x44}));

  std::array<std::uint8_t, 16> zeros{};
  // A write frame is the command byte, address high and low bytes, 0x10, the 16 data bytes, a
  // checksum and a trailing 0x06; here the checksum is 0x01 + 0x20 + 0x10 = 0x31.
  Bytes expected{0x57, 0x01, 0x20, 0x10};
  expected.insert(expected.end(), 16, 0x00);
  expected.push_back(0x31);
  expected.push_back(0x06);
  EXPECT_EQ(WriteFrame(0x0120, zeros), expected);

  std::array<std::uint8_t, 16> ff;
  ff.fill(0xFF);
  const Bytes w = WriteFrame(0x0AF0, ff);
  ASSERT_EQ(w.size(), 22u);
  // Byte 20 is the checksum over address, length and data, kept to 8 bits: 0x0A + 0xF0 + 0x10 +
  // 0xFF0 = 0x10FA, so 0xFA.
  EXPECT_EQ(w[20], static_cast<std::uint8_t>((0x0A + 0xF0 + 0x10 + 16 * 0xFF) & 0xFF));
}

TEST(WireProtocol, ChecksumStaysInsideTheBytes) {
  const Bytes b{1, 2, 3};
  // Both indices are inclusive, so 0 to 2 sums 1 + 2 + 3; any index outside the bytes, or a last
  // index below the first, gives 0.
  EXPECT_EQ(Checksum(b, 0, 2), 6);
  EXPECT_EQ(Checksum(b, 1, 1), 2);
  EXPECT_EQ(Checksum(b, 0, 3), 0);   // past the end
  EXPECT_EQ(Checksum(b, -1, 1), 0);  // before the start
  EXPECT_EQ(Checksum(b, 2, 1), 0);   // empty range
}

// A read reply as the radio builds it (built here by hand, not by the link).
Bytes ReadReply(int address, std::uint8_t fill = 0x11, int length = 16) {
  // Header is a marker byte, the address high and low bytes and the data length; the data bytes
  // count up from the fill value.
  Bytes r{'W', static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address & 0xFF),
          static_cast<std::uint8_t>(length)};
  for (int i = 0; i < length; ++i) r.push_back(static_cast<std::uint8_t>(fill + i));
  unsigned s = 0;
  // The sum starts after the marker byte and covers header and data; the cast later keeps only its
  // low 8 bits.
  for (std::size_t i = 1; i < r.size(); ++i) s += r[i];
  r.push_back(static_cast<std::uint8_t>(s));
  // Without this trailing 0x06 the reply is classified as nothing.
  r.push_back(0x06);
  return r;
}

Bytes WithEcho(int echo, Bytes reply) {
  // Prepends echo bytes of 0x55 so the classifier has to skip exactly echoLength bytes before the
  // reply proper.
  reply.insert(reply.begin(), static_cast<std::size_t>(echo), 0x55);
  return reply;
}

TEST(WireProtocol, ClassificationTable) {
  struct Row {
    const char* what;
    Bytes reply;
    int echo;
    int current;
    bool waitingForPassword;
    ReplyKind expected;
  };
  // With a 16-byte block, byte 20 is the checksum and byte 21 the trailing 0x06.
  Bytes badSum = ReadReply(0x0100);
  badSum[20] ^= 0x01;
  Bytes badEnd = ReadReply(0x0100);
  badEnd[21] = 0x07;
  // Sixteen bytes in all, matching the plain ident reply length; byte 15 is its trailing 0x06.
  Bytes ident{'P'};
  ident.insert(ident.end(), 14, 0x41);
  ident.push_back(0x06);
  Bytes identBadTail = ident;
  identBadTail[15] = 0x00;

  // The classifier skips echoLength bytes whether or not they are present, so an assumed but
  // absent echo yields None; 0x1FF0 is recognised regardless of the current address, while 0x0B30
  // counts as a password block only while one is awaited.
  const std::vector<Row> rows = {
      {"ack", {0x06}, 0, 0, false, ReplyKind::Acknowledge},
      {"ack after echo", WithEcho(4, {0x06}), 4, 0, false, ReplyKind::Acknowledge},
      {"resend", {0x0A}, 0, 0, false, ReplyKind::ResendRequest},
      {"resend after write echo", WithEcho(22, {0x0A}), 22, 0, false, ReplyKind::ResendRequest},
      {"other single byte", {0x15}, 0, 0, false, ReplyKind::None},
      {"handshake", {'M', 'V', 0x06}, 0, 0, false, ReplyKind::Handshake},
      {"handshake after echo", WithEcho(7, {'M', 'V', 0x06}), 7, 0, false, ReplyKind::Handshake},
      {"echo only, no echo assumed", {'P', 'R', 'O'}, 0, 0, false, ReplyKind::None},
      {"handshake echo assumed but none", {'M', 'V', 0x06}, 7, 0, false, ReplyKind::None},
      {"ident", ident, 0, 0, false, ReplyKind::Ident},
      {"ident after echo", WithEcho(1, ident), 1, 0, false, ReplyKind::Ident},
      {"ident without trailing ack", identBadTail, 0, 0, false, ReplyKind::None},
      {"test data block", ReadReply(0x1FF0), 0, 0x0100, false, ReplyKind::TestDataBlock},
      {"password block awaited", ReadReply(0x0B30), 0, -16, true, ReplyKind::PasswordBlock},
      {"password block not awaited, other address", ReadReply(0x0B30), 0, 0x0100, false, ReplyKind::None},
      {"0x0B30 as ordinary block", ReadReply(0x0B30), 0, 0x0B30, false, ReplyKind::DataBlock},
      {"data block", ReadReply(0x0100), 0, 0x0100, false, ReplyKind::DataBlock},
      {"data block after echo", WithEcho(4, ReadReply(0x0100)), 4, 0x0100, false, ReplyKind::DataBlock},
      {"late reply for another address", ReadReply(0x00F0), 0, 0x0100, false, ReplyKind::None},
      {"bad checksum", badSum, 0, 0x0100, false, ReplyKind::None},
      {"bad trailing byte", badEnd, 0, 0x0100, false, ReplyKind::None},
      {"length byte 8 with 8 data bytes", ReadReply(0x0100, 1, 8), 0, 0x0100, false, ReplyKind::None},
      {"length byte above 16, short reply", [] { Bytes r = ReadReply(0x0100); r[3] = 200; return r; }(), 0,
       0x0100, false, ReplyKind::None},
      {"truncated block", [] { Bytes r = ReadReply(0x0100); r.resize(12); return r; }(), 0, 0x0100, false,
       ReplyKind::None},
      {"empty", {}, 0, 0, false, ReplyKind::None},
      {"shorter than the echo", {0x06, 0x06}, 4, 0, false, ReplyKind::None},
      {"garbage", {0xDE, 0xAD, 0xBE, 0xEF, 0x00}, 0, 0, false, ReplyKind::None},
  };
  for (const auto& row : rows) {
    // A fresh context per row, with the block length held at 16, so no row's state carries into
    // the next.
    ClassifyContext ctx;
    ctx.echoLength = row.echo;
    ctx.currentAddress = row.current;
    ctx.blockLength = 16;
    ctx.waitingForPassword = row.waitingForPassword;
    EXPECT_EQ(ClassifyReply(row.reply, ctx), row.expected) << row.what;
  }
}

TEST(WireProtocol, TestDataBlockOfAnyLengthIsRecognisedOnlyWhenWhole) {
  // A length byte above 16 can only match when the reply really is that long.
  const Bytes longer = ReadReply(0x1FF0, 0, 20);
  ClassifyContext ctx;
  EXPECT_EQ(ClassifyReply(longer, ctx), ReplyKind::TestDataBlock);
  Bytes cut(longer.begin(), longer.begin() + 22);
  EXPECT_EQ(ClassifyReply(cut, ctx), ReplyKind::None);
}

}  // namespace
}  // namespace tq
