#pragma once
// Where things live in the simulated radio's memory, and the bytes of its
// wire protocol. Every address and code the radio side uses is named here.
//
// This map is kept apart from the program's own (model/MemoryMap.h and the
// field catalogue) on purpose: the simulated radio stands for the real one,
// so it must not take the program's word for where anything lies. A field
// the program places wrongly then shows up as a difference against the radio
// instead of being mirrored by it.
#include <cstddef>
#include <cstdint>

namespace tq::sim {

// Memory: 8 KiB, erased to 0xFF.
inline constexpr std::size_t kMemorySize = 0x2000;
inline constexpr std::uint8_t kErased = 0xFF;

// The part of memory a programming transfer reads and writes (channels,
// settings, model block), as one buffer.
inline constexpr std::size_t kMainBufferBase = 0x0000;
inline constexpr std::size_t kMainBufferSize = 0x0B10;  // 2832 bytes

// Model block: the identification reply carries its first 14 bytes.
inline constexpr std::size_t kModelBlock = 0x0B00;
inline constexpr std::size_t kModelCode = 0x0B00;
inline constexpr std::size_t kModelCodeLength = 7;
inline constexpr std::size_t kBandCode = 0x0B07;
inline constexpr std::size_t kFirmware = 0x0B08;
inline constexpr std::size_t kFirmwareLength = 4;
inline constexpr std::size_t kOptionBits = 0x0B0C;
inline constexpr std::size_t kModelSpare = 0x0B0D;
inline constexpr std::size_t kIdentLength = 14;  // 0x0B00..0x0B0D

// Option bits of 0x0B0C.
inline constexpr std::uint8_t kOptDtmf = 1u << 0;
inline constexpr std::uint8_t kOptScrambler = 1u << 1;
inline constexpr std::uint8_t kOptRemoteStun = 1u << 2;
inline constexpr std::uint8_t kOptRemoteKill = 1u << 3;
inline constexpr std::uint8_t kOptFactory = 1u << 4;

// Information block 0x0B10..0x0CFF: text fields, characters then 0x00.
struct TextField {
  std::size_t address;
  std::size_t length;
};
inline constexpr std::size_t kInfoBlock = 0x0B10;
inline constexpr std::size_t kInfoBlockEnd = 0x0D00;
inline constexpr TextField kAreaCode{0x0B10, 4};
inline constexpr TextField kManufactureCode{0x0B20, 8};
inline constexpr TextField kUserCode{0x0B30, 4};
inline constexpr TextField kProgramPassword{0x0B3C, 4};
inline constexpr TextField kSerialNumber{0x0B40, 16};
inline constexpr TextField kProducedDate{0x0B50, 16};
inline constexpr TextField kMaintainedDate{0x0B60, 16};
inline constexpr TextField kMaintainedDescription{0x0B70, 96};
inline constexpr TextField kProtectQuestion{0x0C00, 16};
inline constexpr TextField kProtectAnswer{0x0C10, 8};
inline constexpr TextField kDealerCode{0x0CC0, 16};
inline constexpr TextField kStockDate{0x0CD0, 16};
inline constexpr TextField kSellDate{0x0CE0, 16};
inline constexpr TextField kSeller{0x0CF0, 16};

// Factory test-data block.
inline constexpr std::size_t kTestDataBlock = 0x1FF0;

// Wire protocol, radio side. Addresses are big-endian on the wire.
inline constexpr std::size_t kBlockLength = 16;
inline constexpr std::uint8_t kAck = 0x06;
inline constexpr std::uint8_t kResend = 0x0A;
inline constexpr std::uint8_t kIdentRequest = 0x02;
inline constexpr std::uint8_t kIdentReplyTag = 'P';
inline constexpr std::uint8_t kReadTag = 'R';
inline constexpr std::uint8_t kWriteTag = 'W';  // write requests and read replies
inline constexpr char kProgramWord[] = "PROGRAM";   // main program's handshake
inline constexpr char kSetupWord[] = "UEJMBDX";     // setup tool's handshake
inline constexpr char kEndWord[] = "END";
inline constexpr char kHandshakeReply[] = "MV";     // followed by kAck
inline constexpr std::size_t kReadRequestLength = 4;    // 'R' hi lo 0x10
inline constexpr std::size_t kWriteFrameLength = 22;    // 'W' hi lo 0x10 data[16] sum 0x06
inline constexpr std::size_t kReadReplyLength = 22;
inline constexpr std::size_t kIdentReplyLength = 16;

// A receiver that sees no new byte for this long drops a half-received request.
inline constexpr std::int64_t kStallTimeoutUs = 100'000;

}  // namespace tq::sim
