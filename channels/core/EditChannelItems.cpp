#include "EditChannelItems.h"

#include "ChannelStore.h"
#include "model/ChannelAddress.h"
#include "model/NumberText.h"

namespace tq {

int ChannelItemMaximum(int item) {
  switch (item) {
    case kItemRxTone:
    case kItemTxTone: return kToneCount - 1;
    case kItemTxPower: return 2;
    case kItemChSpace: return 2;
    case kItemPttId: return 3;
    case kItemBusyLock: return 3;
    case kItemAutoDial1:
    case kItemAutoDial2: return 16;
    case kItemScanSkip:
    case kItemOptSignal:
    case kItemRevTalkSel:
    case kItemScramble:
    case kItemTxInhibit:
    case kItemTalkAround:
    case kItemReverse:
    case kItemWhisper:
    case kItemCompander:
    case kItemSignalRelation: return 1;
    default: return 0;
  }
}

bool ChannelItemTakesText(int item) {
  return item == kItemRxFre || item == kItemTxColumn || item == kItemName || item == kItemOwnIdCode;
}

namespace {
bool WholeNumber(const std::string& text, int& value) {
  const std::string t = TrimBlanks(text);
  if (t.empty() || t.size() > 6) return false;
  int v = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  value = v;
  return true;
}
}  // namespace

bool EditChannelItems(Document& doc, const Ui& ui, int channel,
                      const std::vector<std::pair<int, std::string>>& items, bool offsetDisplay,
                      std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  if (channel < 1 || channel > kMaxChannels)
    return fail("channel " + std::to_string(channel) + " is not 1..128");
  for (const auto& [item, value] : items) {
    if (ChannelItemTakesText(item)) continue;
    const int max = ChannelItemMaximum(item);
    if (max == 0) return fail("item " + std::to_string(item) + " is not a channel item");
    int v = 0;
    if (!WholeNumber(value, v) || v > max)
      return fail("item " + std::to_string(item) + " takes 0.." + std::to_string(max) + ", not \"" +
                  value + "\"");
  }

  Habits habits;
  habits.offsetDisplay = offsetDisplay;
  ChannelStore store(doc, ui, habits);
  const int g = GroupIndexOf(channel);
  const int m = MemberOf(channel);
  for (const auto& [item, value] : items) {
    if (ChannelItemTakesText(item)) {
      store.SetChannelItem(g, m, item, value);
    } else {
      int v = 0;
      WholeNumber(value, v);
      store.SetChannelItem(g, m, item, v);
    }
    // Keep the busy-lock setting in line with the tones, as a re-show does.
    store.NormaliseBusyLock(channel);
  }
  return true;
}

}  // namespace tq
