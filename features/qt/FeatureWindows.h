#pragma once
// What the main window holds for the feature pages: the notifications between
// them (with the channel editor's auto-dial lists as a listener) and the
// windows by window name.
#include <QWidget>
#include <string_view>

#include "channels/core/ChannelStore.h"
#include "features/core/EditorAutoDialRefresh.h"
#include "features/core/FeatureEvents.h"
#include "features/core/FeaturePage.h"

namespace tq {

class FeatureWindows {
 public:
  FeatureWindows(Document& doc, const TextSource& texts, ChannelStore& store)
      : ctx_{doc, texts, false, &events_}, refresh_(store) {
    events_.AddGroupCodeListener(&refresh_);
  }
  FeatureWindows(const FeatureWindows&) = delete;
  FeatureWindows& operator=(const FeatureWindows&) = delete;

  // A new window of the page of that name, opened in lock mode or not; null
  // for a name that is no feature page.
  QWidget* Create(std::string_view name, bool lock);
  FeatureEvents& Events() { return events_; }

 private:
  FeatureEvents events_;
  FeatureContext ctx_;
  EditorAutoDialRefresh refresh_;
};

}  // namespace tq
