/*
 * Builds the request frames sent to the radio and sorts the replies that come back. Each request
 * has a fixed frame length and a fixed reply length. When the port echoes what the PC sends, that
 * echo sits in front of the reply, so every reply offset is shifted by the echo length E. Checksum
 * and ReplyAddress are shared by frame building and reply classification alike.
 */
#include "link/WireProtocol.h"

#include "link/MemoryMap.h"

namespace tq {

int FrameLength(Request request) {
  switch (request) {
    case Request::Handshake: return kHandshakeFrameLength;
    case Request::Ident: return kIdentFrameLength;
    case Request::Read: return kReadFrameLength;
    case Request::Write: return kWriteFrameLength;
    case Request::End: return kEndFrameLength;
  }
  return 0;
}

// Example: a Read with echo takes its 22 reply bytes plus its own 4-byte frame, 26 in all; without
// echo, 22.
int ReplyLengthFor(Request request, bool echoExpected) {
  int reply = 0;
  switch (request) {
    case Request::Handshake: reply = kHandshakeReplyLength; break;
    case Request::Ident: reply = kIdentReplyLength; break;
    case Request::Read: reply = kReadReplyLength; break;
    case Request::Write: reply = kWriteReplyLength; break;
    case Request::End: reply = kEndReplyLength; break;
  }
  return reply + (echoExpected ? FrameLength(request) : 0);
}

Bytes HandshakeFrame() { return Bytes{'P', 'R', 'O', 'G', 'R', 'A', 'M'}; }

Bytes IdentFrame() { return Bytes{kIdentRequest}; }

// Only the low 16 bits of the address are sent, high byte first; the length byte is always the
// block length.
Bytes ReadFrame(int address) {
  return Bytes{kReadTag, static_cast<std::uint8_t>((address >> 8) & 0xFF),
               static_cast<std::uint8_t>(address & 0xFF), static_cast<std::uint8_t>(mem::kBlockLength)};
}

Bytes WriteFrame(int address, std::span<const std::uint8_t, 16> data) {
  Bytes frame;
  frame.reserve(kWriteFrameLength);
  frame.push_back(kWriteTag);
  frame.push_back(static_cast<std::uint8_t>((address >> 8) & 0xFF));
  frame.push_back(static_cast<std::uint8_t>(address & 0xFF));
  frame.push_back(static_cast<std::uint8_t>(mem::kBlockLength));
  frame.insert(frame.end(), data.begin(), data.end());
  // The checksum covers address, length and the 16 data bytes, frame indexes 1..19, leaving out
  // the tag; with the checksum at 20 and the ack at 21 the frame is 22 bytes.
  frame.push_back(Checksum(frame, 1, 19));
  frame.push_back(kAck);
  return frame;
}

Bytes EndFrame() { return Bytes{'E', 'N', 'D'}; }

std::uint8_t Checksum(std::span<const std::uint8_t> bytes, int first, int last) {
  // A range that starts below zero or ends past the last byte gives 0 without reading; first >
  // last sums nothing and also gives 0.
  if (first < 0 || last >= static_cast<int>(bytes.size())) return 0;
  unsigned sum = 0;
  for (int i = first; i <= last; ++i) sum += bytes[static_cast<std::size_t>(i)];
  return static_cast<std::uint8_t>(sum & 0xFF);
}

int ReplyAddress(std::span<const std::uint8_t> reply, int echoLength) {
  if (echoLength < 0 || static_cast<int>(reply.size()) < echoLength + 3) return -1;
  const auto e = static_cast<std::size_t>(echoLength);
  // Skips the echo and the reply's tag byte: the address is the two bytes after them.
  return (reply[e + 1] << 8) | reply[e + 2];
}

namespace {

// A read reply for the given address: 'W', address, L, L data bytes,
// checksum, 0x06, with N = E + L + 6. requiredLength < 0 accepts any L.
bool IsBlockReply(std::span<const std::uint8_t> r, int e, int address, int requiredLength) {
  const int n = static_cast<int>(r.size());
  if (n < e + kReadReplyLength) return false;
  const auto at = [&](int i) { return r[static_cast<std::size_t>(i)]; };
  if (at(e) != kWriteTag) return false;
  if (ReplyAddress(r, e) != address) return false;
  const int l = at(e + 3);
  if (requiredLength >= 0 && l != requiredLength) return false;
  // The total must agree with the length byte: tag, two address bytes, length, L data, checksum
  // and ack, so for L = 16 and no echo 1 + 2 + 1 + 16 + 1 + 1 = 22.
  if (n != e + l + 6) return false;
  if (at(n - 1) != kAck) return false;
  // The sum runs from E+1 to the byte before the checksum: address, length and data.
  return Checksum(r, e + 1, n - 3) == at(n - 2);
}

}  // namespace

ReplyKind ClassifyReply(std::span<const std::uint8_t> reply, const ClassifyContext& ctx) {
  const int e = ctx.echoLength;
  const int n = static_cast<int>(reply.size());
  // A reply no longer than its echo holds nothing from the radio yet.
  if (e < 0 || n <= e) return ReplyKind::None;
  const auto at = [&](int i) { return reply[static_cast<std::size_t>(i)]; };

  if (n == e + 1 && at(e) == kAck) return ReplyKind::Acknowledge;
  if (n == e + 1 && at(e) == kResend) return ReplyKind::ResendRequest;
  if (n == e + 3 && at(e) == 'M' && at(e + 1) == 'V' && at(e + 2) == kAck) return ReplyKind::Handshake;
  if (n == e + kIdentReplyLength && at(e) == kIdentReplyTag && at(n - 1) == kAck) return ReplyKind::Ident;
  // Order matters: the test-data and password blocks are matched before the current address, so a
  // reply for either address never counts as a DataBlock; the test-data block is taken whatever is
  // awaited, the password block only while ctx says it is awaited.
  if (IsBlockReply(reply, e, mem::kTestDataBlock, -1)) return ReplyKind::TestDataBlock;
  if (ctx.waitingForPassword && IsBlockReply(reply, e, mem::kPasswordBlock, -1))
    return ReplyKind::PasswordBlock;
  // A negative current address turns data-block matching off; here, unlike the two blocks above,
  // the length byte must equal ctx.blockLength.
  if (ctx.currentAddress >= 0 && IsBlockReply(reply, e, ctx.currentAddress, ctx.blockLength))
    return ReplyKind::DataBlock;
  return ReplyKind::None;
}

}  // namespace tq
