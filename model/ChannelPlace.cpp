/*
 * Builds the name from the text source's group and channel words: the group index is shown one
 * higher, while the member is shown as given; the single-number form splits the number first.
 */
#include "ChannelPlace.h"

#include "ChannelAddress.h"
#include "Ui.h"

namespace tq {

std::string ChannelPlaceText(const TextSource& texts, int groupIndex, int member) {
  return texts.Text(kKeyGroupWord) + " " + std::to_string(groupIndex + 1) + " \u2014 " + texts.Text(kKeyChannelWord) +
         " " + std::to_string(member);
}

std::string ChannelPlaceText(const TextSource& texts, int channel) {
  return ChannelPlaceText(texts, GroupIndexOf(channel), MemberOf(channel));
}

}  // namespace tq
