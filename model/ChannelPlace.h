#pragma once
// A channel named the way the channel windows name it: "Group 2 — Channel 1"
// (group shown 1..8, member 1..16), in the user's language. The table's
// caption, the undo steps and the channel questions all use this one form.
#include <string>

namespace tq {

class TextSource;

// The words of the name: the channel table's group label and channel caption.
inline constexpr int kKeyGroupWord = 14050;
inline constexpr int kKeyChannelWord = 14012;

std::string ChannelPlaceText(const TextSource& texts, int groupIndex, int member);
// The same for channel number 1..128.
std::string ChannelPlaceText(const TextSource& texts, int channel);

}  // namespace tq
