#pragma once
// A channel's address: channel number 1..128 = group index (0..7, shown as
// 1..8) * 16 + member (1..16). Every group/member conversion goes through here.
namespace tq {

inline constexpr int kGroupCount = 8;
inline constexpr int kMembersPerGroup = 16;

// Channel number of a group index (0..7) and member (1..16).
constexpr int ChannelNumber(int groupIndex, int member) { return groupIndex * kMembersPerGroup + member; }
// Group index 0..7 of a channel number 1..128.
constexpr int GroupIndexOf(int channel) { return (channel - 1) / kMembersPerGroup; }
// Member 1..16 of a channel number 1..128.
constexpr int MemberOf(int channel) { return (channel - 1) % kMembersPerGroup + 1; }
// True when channel number n (any value) is one of the 16 channels of group index g.
constexpr bool IsInGroup(int channel, int groupIndex) {
  return channel >= ChannelNumber(groupIndex, 1) && channel <= ChannelNumber(groupIndex, kMembersPerGroup);
}

}  // namespace tq
