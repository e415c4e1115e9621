#pragma once
// Names of the undo steps of the channel pages.
namespace tq {

// The label key that names a change of a channel item (the channel editor's
// label of the item; the transmit column follows the offset display).
int ChannelItemLabelKey(int item, bool offsetDisplay);

}  // namespace tq
