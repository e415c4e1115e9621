#pragma once
// The group and channel lists of the pages that name a channel by group and
// channel-within-group (the scan page's priority channels, the alert page's
// emergency channel), built from the channels that exist.
#include <string>
#include <vector>

#include "model/RadioImage.h"

namespace tq {

// The groups (1..8) that hold at least one channel, ascending, as texts.
std::vector<std::string> GroupItems(const RadioImage& image);
// The positions (1..16) of the channels of group g, ascending, as texts;
// empty for group 0.
std::vector<std::string> ChannelItems(const RadioImage& image, int group);

}  // namespace tq
