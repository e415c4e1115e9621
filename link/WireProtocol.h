#pragma once
// The byte-level conversation with the radio: the frames the PC sends, the
// length of the reply each one expects, the checksum, and the classification
// of what came back. Pure functions; the state machine is ModComm.
#include <cstdint>
#include <span>
#include <vector>

namespace tq {

using Bytes = std::vector<std::uint8_t>;

enum class Request { Handshake, Ident, Read, Write, End };

// Bytes of each request frame.
inline constexpr int kHandshakeFrameLength = 7;
inline constexpr int kIdentFrameLength = 1;
inline constexpr int kReadFrameLength = 4;
inline constexpr int kWriteFrameLength = 22;
inline constexpr int kEndFrameLength = 3;

// Bytes of each reply, echo not counted.
inline constexpr int kHandshakeReplyLength = 3;
inline constexpr int kIdentReplyLength = 16;
inline constexpr int kReadReplyLength = 22;
inline constexpr int kWriteReplyLength = 1;
inline constexpr int kEndReplyLength = 1;

inline constexpr std::uint8_t kAck = 0x06;
inline constexpr std::uint8_t kResend = 0x0A;
inline constexpr std::uint8_t kIdentRequest = 0x02;
inline constexpr std::uint8_t kIdentReplyTag = 'P';
inline constexpr std::uint8_t kReadTag = 'R';
inline constexpr std::uint8_t kWriteTag = 'W';  // write frames and read replies

int FrameLength(Request request);
// Bytes that the reply occupies in the port, the echo of the request included when expected.
int ReplyLengthFor(Request request, bool echoExpected);

Bytes HandshakeFrame();                      // "PROGRAM"
Bytes IdentFrame();                          // 0x02
Bytes ReadFrame(int address);                // 'R', address high, address low, 0x10
// 'W', address high, address low, 0x10, 16 data bytes, checksum, 0x06
Bytes WriteFrame(int address, std::span<const std::uint8_t, 16> data);
Bytes EndFrame();                            // "END"

// Low 8 bits of the sum of bytes[first..last]; 0 when the range is empty or
// does not lie inside the bytes.
std::uint8_t Checksum(std::span<const std::uint8_t> bytes, int first, int last);

enum class ReplyKind {
  None,           // matches no shape: ignored, the reply timer decides
  Acknowledge,    // 0x06
  ResendRequest,  // 0x0A
  Handshake,      // "MV", 0x06
  Ident,          // 'P', 14 bytes, 0x06
  TestDataBlock,  // read reply for 0x1FF0
  PasswordBlock,  // read reply for 0x0B30 while the password block is awaited
  DataBlock,      // read reply for CurrentAddress
};

struct ClassifyContext {
  int echoLength = 0;
  int currentAddress = 0;
  int blockLength = 16;
  bool waitingForPassword = false;
};

// Tests in a fixed order; the first that matches decides. Never reads outside
// the reply.
ReplyKind ClassifyReply(std::span<const std::uint8_t> reply, const ClassifyContext& ctx);

// Address of a read reply (bytes E+1, E+2, big-endian); -1 when too short.
int ReplyAddress(std::span<const std::uint8_t> reply, int echoLength);

}  // namespace tq
