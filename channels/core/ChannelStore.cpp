/*
 * Keeps the working image's channel list as a packed array whose first ChannelCount entries are
 * live, and routes every item edit from the channel views through SetItem. SetItem range-checks
 * the place, band-tests typed frequencies, then creates a channel from a receive frequency,
 * removes one whose receive frequency is cleared, or applies the item, and finally refreshes the
 * open table and editor. Each edit leaves a pending label and channel that MarkItemEdit turns into
 * one named undo step. Receive-frequency changes re-point the alert and priority references
 * through NearestChannel.
 */
#include "ChannelStore.h"

#include <algorithm>

#include "ChannelUndo.h"
#include "model/ChannelAddress.h"
#include "model/ChannelFrequency.h"
#include "model/ModShowFreFun.h"
#include "model/WindowNames.h"

namespace tq {

int LiveChannelCount(const RadioImage& image) {
  // A negative count reads as 0 live entries and one above kMaxChannels as kMaxChannels, so loops
  // over the array never index outside it.
  return std::clamp<int>(image.ChannelCount, 0, kMaxChannels);
}

int FindChannel(const RadioImage& image, int channel) {
  const int live = LiveChannelCount(image);
  for (int i = 0; i < live; ++i)
    if (image.Channels[i].ChNo == channel) return i;
  return -1;
}

void RemoveChannelAt(RadioImage& image, int index) {
  const int live = LiveChannelCount(image);
  if (index < 0 || index >= live) return;
  // Later entries move down one place; the old last entry stays behind as a
  // stale copy above the new count, as the list has always been kept.
  for (int i = index; i < live - 1; ++i) image.Channels[i] = image.Channels[i + 1];
  // live is at least 1 here, because index < live was checked.
  image.ChannelCount = static_cast<Integer>(live - 1);
}

void RemoveChannelNo(RadioImage& image, int channel) {
  // An absent channel gives -1, which RemoveChannelAt ignores.
  RemoveChannelAt(image, FindChannel(image, channel));
}

// group is 1-based as stored in the settings (group - 1 is the group index). The exact channel
// wins; otherwise the smallest ChNo in that group; otherwise the smallest ChNo overall; 0 for an
// empty list. Example: group 2, member 5, with only members 3 and 9 of that group present gives
// the smaller of those two ChNo values.
int NearestChannel(const RadioImage& image, int group, int member) {
  const int live = LiveChannelCount(image);
  int smallestAll = 0;
  int smallestInGroup = 0;
  for (int i = 0; i < live; ++i) {
    const int n = image.Channels[i].ChNo;
    if (smallestAll == 0 || n < smallestAll) smallestAll = n;
    if (IsInGroup(n, group - 1)) {
      if (MemberOf(n) == member) return ChannelNumber(group - 1, member);
      if (smallestInGroup == 0 || n < smallestInGroup) smallestInGroup = n;
    }
  }
  if (smallestInGroup != 0) return smallestInGroup;
  return smallestAll;
}

bool IsChannelValid(const RadioImage& image, int channel) {
  const int i = FindChannel(image, channel);
  if (i < 0) return false;
  const ChannelRecord& c = image.Channels[i];
  // Reserved must be 0 as well as the receive frequency being set.
  return HasFrequency(c) && c.Reserved == 0;
}

int ChannelStore::AddChannel(int channel, std::string_view text) {
  RadioImage& img = doc_.working;
  const int live = LiveChannelCount(img);
  // A full list changes nothing.
  if (live >= kMaxChannels) return -1;
  ChannelRecord c;  // every field 0, texts blank
  c.ChNo = static_cast<Integer>(channel);
  c.Reserved = 0;
  c.RxFre = GetSaveFre(text, Fre());
  c.OffSet = std::string(FixedText<7>::kSize, '\0');  // reads as a zero offset
  c.OffSetDir = 0;
  c.TxPower = 2;
  // New entries go at the end, so the array is in insertion order, not channel order; FindChannel
  // searches linearly for that reason.
  img.Channels[live] = c;
  img.ChannelCount = static_cast<Integer>(live + 1);
  return live;
}

void ChannelStore::SetChannelItem(int groupIndex, int member, int item, std::string_view value) {
  // The transmit column is read in the form the offset-display habit shows.
  SetItem(groupIndex, member, item, value, habits_.offsetDisplay);
}

void ChannelStore::SetTxFrequency(int groupIndex, int member, std::string_view mhz) {
  SetItem(groupIndex, member, kItemTxColumn, mhz, false);
}

void ChannelStore::SetTxOffset(int groupIndex, int member, std::string_view signedOffset) {
  SetItem(groupIndex, member, kItemTxColumn, signedOffset, true);
}

void ChannelStore::SetItem(int groupIndex, int member, int item, std::string_view value, bool txAsOffset) {
  // Out-of-range places are ignored without setting a pending undo label.
  if (groupIndex < 0 || groupIndex > 7 || member < 1 || member > 16) return;
  const FreContext fre = Fre();
  std::string v(value);
  const bool empty = TrimBlanks(v).empty();

  // 1. Band test of typed frequencies (a typed offset is not tested).
  if (!empty && (item == kItemRxFre || (item == kItemTxColumn && !txAsOffset))) v = GetCheckedFre(v, true, fre);

  // 2. The channel.
  const int n = ChannelNumber(groupIndex, member);
  // Recorded before the outcome is known, so the next MarkItemEdit names a step even when nothing
  // below changes.
  pendingLabel_ = ChannelItemLabelKey(item, txAsOffset);
  pendingChannel_ = n;
  RadioImage& img = doc_.working;
  const int index = tq::FindChannel(img, n);

  if (index < 0) {
    // 3. An empty slot: only a receive frequency creates a channel.
    if (!empty && item == kItemRxFre) {
      // When the list is full AddChannel gives -1 and the typed frequency is dropped.
      const int added = AddChannel(n, v);
      if (added >= 0) {
        StepChannelFre(img.Channels[added], fre);
        // Repair runs after the add, so a reference whose stored group and member match the new
        // channel now finds it exactly.
        FixChannelRefs();
      }
    }
  } else {
    // 4. A present channel.
    ChannelRecord& ch = img.Channels[index];
    if (empty && item == kItemRxFre) {
      // Clearing the receive frequency of the only live channel changes nothing.
      if (LiveChannelCount(img) > 1) RemoveChannelAt(index);  // the last channel stays
    } else if (item == kItemRxFre && v == GetShowFre(ch.RxFre.View(), fre)) {
      // Re-typing the shown value changes nothing (no re-snap).
    } else if (item == kItemTxColumn &&
               v == GetShowTxFre(ch.RxFre.View(), ch.OffSet.View(), ch.OffSetDir, txAsOffset, fre)) {
      // Same transmit column: nothing changes.
    } else {
      ApplyChannelItem(ch, item, v, txAsOffset, fre);
    }
    // Runs for every receive-frequency edit of a present channel, including an unchanged value and
    // a kept last channel.
    if (item == kItemRxFre) FixChannelRefs();
  }

  // 5. Refresh the open views.
  RefreshChannel(n);
}

void ChannelStore::SetChannelTones(int groupIndex, int member, int rxTone, int txTone) {
  const int n = ChannelNumber(groupIndex, member);
  const int index = tq::FindChannel(doc_.working, n);
  // An absent channel returns before the pending label is set, so it makes no undo step.
  if (index < 0) return;
  pendingLabel_ = ChannelItemLabelKey(kItemTxTone, habits_.offsetDisplay);
  pendingChannel_ = n;
  SetBothTones(doc_.working.Channels[index], static_cast<Integer>(rxTone), static_cast<Integer>(txTone));
  RefreshChannel(n);
}

void ChannelStore::MarkItemEdit() {
  // No item set since the last mark: no step.
  if (pendingChannel_ == 0) return;
  const UndoStepName name{pendingLabel_, pendingChannel_, {}};
  // Cleared before the step is marked.
  pendingLabel_ = pendingChannel_ = 0;
  tq::MarkUserAction(doc_, name);
}

void ChannelStore::MarkUserAction(UndoStepName name) {
  // A named action replaces any pending item label.
  pendingLabel_ = pendingChannel_ = 0;
  tq::MarkUserAction(doc_, std::move(name));
}

void ChannelStore::FixChannelRefs() {
  auto fix = [this](Byte& group, Byte& member) {
    const int n = NearestChannel(group, member);
    // No channel at all clears both bytes; otherwise group is stored 1-based again from the group
    // index.
    if (n == 0) {
      group = 0;
      member = 0;
    } else {
      group = static_cast<Byte>(GroupIndexOf(n) + 1);
      member = static_cast<Byte>(MemberOf(n));
    }
  };
  SettingsRecord& s = doc_.working.Settings;
  fix(s.Alert[AlarmGroup], s.Alert[AlarmChannel]);
  fix(s.Scan[Priority1Group], s.Scan[Priority1Channel]);
  fix(s.Scan[Priority2Group], s.Scan[Priority2Channel]);
  // The reference views are optional; without them only the settings change.
  if (refViews_) {
    refViews_->ReshowByCh(kWindowAlert);
    refViews_->ReshowByCh(kWindowScan);
  }
}

void ChannelStore::NormaliseBusyLock(int channel) {
  const int index = FindChannel(channel);
  if (index < 0) return;
  tq::NormaliseBusyLock(doc_.working.Channels[index]);
  // The editor keeps its busy-lock list in line with the channel it shows.
  if (editor_ && editor_->ShownChannel() == channel) {
    const int shown = editor_->RebuildBusyLockList();
    const int again = FindChannel(channel);  // the editor does not change the list, but be safe
    // A negative position from the editor leaves BusyLock as the rule set it.
    if (again >= 0 && shown >= 0) doc_.working.Channels[again].BusyLock = static_cast<Integer>(shown);
  }
}

void ChannelStore::RefreshChannel(int channel) {
  // Each view is refreshed only while it is attached.
  if (table_) table_->reShowGrid(channel);
  if (editor_) editor_->SetGridEditData(true);
}

void ChannelStore::RefreshAll() {
  if (table_) table_->reShowAllGrid();
  if (editor_) editor_->SetGridEditData(true);
}

}  // namespace tq
