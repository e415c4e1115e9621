#pragma once
// Setting channel items of a document without a window, the way the channel
// table and editor set them (creation on item 1 of an empty slot, removal when
// item 1 is cleared, band test with the key-9021 warning shown through the Ui,
// reference repair). Used by the command-line tool's "edit" command.
#include <string>
#include <utility>
#include <vector>

#include "model/Document.h"
#include "model/Ui.h"

namespace tq {

// Highest value each list or check item accepts (items 1, 2, 3 and 20 take
// text); 0 for numbers that are not channel items.
int ChannelItemMaximum(int item);
bool ChannelItemTakesText(int item);

// Applies (item, value) pairs in order to channel 1..128 with the store rule;
// after each one the busy-lock rule runs as the channel table's re-show of the
// row would.
// Every pair is checked first: an unknown item number, a list or check value
// that is not a whole number in its range, or a channel outside 1..128 changes
// nothing, returns false and puts the reason into *error (when given).
bool EditChannelItems(Document& doc, const Ui& ui, int channel,
                      const std::vector<std::pair<int, std::string>>& items, bool offsetDisplay,
                      std::string* error = nullptr);

}  // namespace tq
