/*
 * Finds which buffer holds a 16-byte radio block, and copies the main buffer's option bits into
 * the remembered settings.
 */
#include "link/ModCommFun.h"

namespace tq {

using namespace mem;

std::uint8_t* ModCommFun::BlockAt(int address) {
  // The block's last byte (address + kBlockLength - 1) must also lie within the range, so a block
  // straddling kMainEnd gets null.
  if (address >= kMainBase && address + kBlockLength - 1 <= kMainEnd)
    return main_.data() + (address - kMainBase);
  if (address >= kInfoBase && address + kBlockLength - 1 <= kInfoEnd)
    return info_.data() + (address - kInfoBase);
  return nullptr;
}

const std::uint8_t* ModCommFun::BlockAt(int address) const {
  return const_cast<ModCommFun*>(this)->BlockAt(address);
}

void ModCommFun::StoreOptionBits() {
  bits_ = ReadOptionBits(main_);
  const bool bits[4] = {bits_.remoteKill, bits_.remoteStun, bits_.scrambler, bits_.dtmf};
  // Only a zero remembered entry is overwritten, so a remembered 1 stays even when this radio's
  // bit is clear.
  for (std::size_t i = 0; i < 4; ++i)
    if (remembered_[i] == 0) remembered_[i] = bits[i] ? 1 : 0;
}

}  // namespace tq
