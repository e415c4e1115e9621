/*
 * Edits channel items of a document without a window, in two passes. Every pair is checked first,
 * so a bad pair leaves the document unchanged. Then each pair is applied through a ChannelStore
 * made over the document for this call, and the busy-lock rule runs after each one.
 */
#include "EditChannelItems.h"

#include "ChannelStore.h"
#include "PageGuard.h"
#include "model/FieldCatalogue.h"
#include "model/ChannelAddress.h"
#include "model/NumberText.h"

namespace tq {

int ChannelItemMaximum(int item) {
  const fields::Field* f = fields::ChannelItemField(item);
  // Only list and check fields carry a range; text items and numbers that name no field give 0.
  const bool number = f && (f->values.kind == fields::ValueKind::List || f->values.kind == fields::ValueKind::Check);
  return number ? f->values.Max() : 0;
}

bool ChannelItemTakesText(int item) {
  return item == kItemRxFre || item == kItemTxColumn || item == kItemName || item == kItemOwnIdCode;
}

namespace {
bool WholeNumber(const std::string& text, int& value) {
  const std::string t = TrimBlanks(text);
  // Six digits at most keep the value well inside int; signs are refused, so a value is never
  // negative.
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
    if (item == kItemRxFre || item == kItemTxColumn) {
      // What the channel table's frequency box would let through, and no more.
      const bool signs = item == kItemTxColumn && offsetDisplay;
      // Control codes pass the box's key filter, so they are refused here by the test below 32.
      for (const char c : value)
        if (!FreBoxAccepts(static_cast<unsigned char>(c), signs) || static_cast<unsigned char>(c) < 32)
          return fail("item " + std::to_string(item) + " takes a frequency of digits and \".\"" +
                      (signs ? " (an offset also \"+\" or \"-\")" : "") + ", not \"" + value + "\"");
      continue;
    }
    // Name and ID code text is not checked here.
    if (ChannelItemTakesText(item)) continue;
    const int max = ChannelItemMaximum(item);
    if (max == 0) return fail("item " + std::to_string(item) + " is not a channel item");
    int v = 0;
    // For example, a value of 7 where the maximum is 3 fails, as does 3.0.
    if (!WholeNumber(value, v) || v > max)
      return fail("item " + std::to_string(item) + " takes 0.." + std::to_string(max) + ", not \"" +
                  value + "\"");
  }

  // Only offsetDisplay is set; the other habits stay false for this store.
  Habits habits;
  habits.offsetDisplay = offsetDisplay;
  ChannelStore store(doc, ui, habits);
  const int g = GroupIndexOf(channel);
  const int m = MemberOf(channel);
  for (const auto& [item, value] : items) {
    if (item == kItemTxColumn) {
      // The option says which form the text has, not any habit of a window.
      if (offsetDisplay)
        store.SetTxOffset(g, m, value);
      else
        store.SetTxFrequency(g, m, value);
    } else if (ChannelItemTakesText(item)) {
      store.SetChannelItem(g, m, item, value);
    } else {
      int v = 0;
      // The result is already known good from the first pass.
      WholeNumber(value, v);
      store.SetChannelItem(g, m, item, v);
    }
    // Keep the busy-lock setting in line with the tones, as a re-show does.
    store.NormaliseBusyLock(channel);
  }
  // True once every pair has been handed to the store; the store's own outcome is not looked at.
  return true;
}

}  // namespace tq
