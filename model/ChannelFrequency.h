#pragma once
// The one rule for "this channel has a frequency": the stored receive field,
// read up to its first NUL with blanks trimmed, is neither empty nor the
// no-frequency mark "FFFFFFFF". The clipboard, the packer and the codecs all
// decide through here.
#include <string_view>

#include "model/FixedText.h"
#include "model/RadioImage.h"

namespace tq {

inline constexpr std::string_view kNoFrequencyMark = "FFFFFFFF";

// True when a stored receive frequency field holds a frequency.
inline bool HasFrequency(std::string_view rxField) {
  const std::string t = TrimBlanks(TrimFixed(rxField));
  return !t.empty() && t != kNoFrequencyMark;
}

inline bool HasFrequency(const ChannelRecord& channel) { return HasFrequency(channel.RxFre.View()); }

}  // namespace tq
