/*
 * Maps a channel item number to the language key of its channel-editor label: four text items by
 * fixed cases, the rest by searching the editor's list and check item tables.
 */
#include "ChannelUndo.h"

#include "ChannelEditorPage.h"

namespace tq {

int ChannelItemLabelKey(int item, bool offsetDisplay) {
  switch (item) {
    case kItemRxFre: return editor::kKeyRx;
    case kItemTxColumn: return offsetDisplay ? editor::kKeyTxOffset : editor::kKeyTx;
    case kItemName: return editor::kKeyName;
    case kItemOwnIdCode: return editor::kKeyIdCode;
    default: break;
  }
  for (int k = 0; k < editor::kListCount; ++k)
    if (editor::kListItems[k] == item) return editor::kListLabelKeys[k];
  for (int k = 0; k < editor::kCheckCount; ++k)
    if (editor::kCheckItems[k] == item) return editor::kCheckLabelKeys[k];
  // Zero when neither table holds the item.
  return 0;
}

}  // namespace tq
