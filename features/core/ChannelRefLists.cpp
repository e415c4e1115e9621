/*
 * Turns the channel numbers of the live channels into sorted group and position lists, for pages
 * that name a channel by group and position.
 */
#include "ChannelRefLists.h"

#include <algorithm>

#include "channels/core/ChannelStore.h"
#include "model/ChannelAddress.h"

namespace tq {

namespace {
std::vector<std::string> Texts(std::vector<int> numbers) {
  std::sort(numbers.begin(), numbers.end());
  // Duplicates are removed after sorting: {3, 1, 3} gives "1" and "3".
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  std::vector<std::string> items;
  for (int n : numbers) items.push_back(std::to_string(n));
  return items;
}

// Numbers outside every group are skipped, so GroupIndexOf and MemberOf only see valid channel
// numbers.
bool IsChannelNumber(int n) { return n >= 1 && n <= kGroupCount * kMembersPerGroup; }
}  // namespace

std::vector<std::string> GroupItems(const RadioImage& image) {
  std::vector<int> groups;
  for (int i = 0; i < LiveChannelCount(image); ++i) {
    const int n = image.Channels[static_cast<std::size_t>(i)].ChNo;
    if (IsChannelNumber(n)) groups.push_back(GroupIndexOf(n) + 1);
  }
  return Texts(std::move(groups));
}

std::vector<std::string> ChannelItems(const RadioImage& image, int group) {
  std::vector<int> members;
  // Group 0 names no group, so no channel is scanned.
  if (group == 0) return {};
  for (int i = 0; i < LiveChannelCount(image); ++i) {
    const int n = image.Channels[static_cast<std::size_t>(i)].ChNo;
    if (IsChannelNumber(n) && GroupIndexOf(n) + 1 == group) members.push_back(MemberOf(n));
  }
  return Texts(std::move(members));
}

}  // namespace tq
