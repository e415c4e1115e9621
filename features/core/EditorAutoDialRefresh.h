#pragma once
// Keeps the channel editor's two auto-dial lists in line with the DTMF
// group-call codes: told by the DTMF page, it rebuilds them when the editor
// is open.
#include "FeatureEvents.h"
#include "channels/core/ChannelStore.h"

namespace tq {

class EditorAutoDialRefresh : public GroupCodeListener {
 public:
  explicit EditorAutoDialRefresh(ChannelStore& store) : store_(store) {}
  void GroupCodesChanged() override {
    if (ChannelEditorView* editor = store_.Editor()) editor->RebuildAutoDialLists();
  }

 private:
  ChannelStore& store_;
};

}  // namespace tq
