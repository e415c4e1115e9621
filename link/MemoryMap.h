#pragma once
// What the link adds to the radio memory map (model/MemoryMap.h): the block
// length of a transfer, the password block read before every read and
// write, and the factory test-data block outside both buffers.
#include <cstdint>

#include "model/MemoryMap.h"

namespace tq::mem {

inline constexpr int kBlockLength = 16;

// The password block read before every read and write, and where the
// password lies in its 16 data bytes.
inline constexpr int kPasswordBlock = 0x0B30;
inline constexpr int kPasswordOffset = 12;

// --- Outside both buffers ---
inline constexpr int kTestDataBlock = 0x1FF0;     // factory test-data record (test mode only)
inline constexpr std::uint8_t kTestDataMarker = 0xA5;  // last byte of the record as written

}  // namespace tq::mem
