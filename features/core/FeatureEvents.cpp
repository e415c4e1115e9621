/*
 * Keeps the open pages and the group-code listeners in two lists without duplicates, and routes
 * notifications between them. Lookups by window name return the first open page with that name. A
 * group-code change reaches the alert page first, then each listener in the order it was added.
 */
#include "FeatureEvents.h"

#include <algorithm>

#include "FeaturePage.h"
#include "FeatureNames.h"

namespace tq {

void FeatureEvents::Opened(FeaturePage* page) {
  if (std::find(pages_.begin(), pages_.end(), page) == pages_.end()) pages_.push_back(page);
}

void FeatureEvents::Closed(FeaturePage* page) { std::erase(pages_, page); }

FeaturePage* FeatureEvents::Find(std::string_view name) const {
  for (FeaturePage* p : pages_)
    if (p->Name() == name) return p;
  return nullptr;
}

void FeatureEvents::AddGroupCodeListener(GroupCodeListener* listener) {
  if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
    listeners_.push_back(listener);
}

void FeatureEvents::RemoveGroupCodeListener(GroupCodeListener* listener) { std::erase(listeners_, listener); }

void FeatureEvents::GroupCodesChanged() {
  if (FeaturePage* alert = Find(kWindowAlert)) alert->GroupCodesChanged();
  // A listener may remove itself while told.
  const std::vector<GroupCodeListener*> listeners = listeners_;
  for (GroupCodeListener* l : listeners) l->GroupCodesChanged();
}

void FeatureEvents::ScanTurnedOff() {
  if (FeaturePage* keys = Find(kWindowKeys)) keys->Reshow();
}

void FeatureEvents::ReshowByCh(std::string_view windowName) {
  // Only the scan and alert pages show channel references, so any other window name is ignored.
  if (windowName != kWindowScan && windowName != kWindowAlert) return;
  if (FeaturePage* page = Find(windowName)) page->ReshowByCh();
}

void FeatureEvents::CommitPending() {
  // A copy, so pages_ can change during a page's CommitPending without breaking the loop.
  const std::vector<FeaturePage*> pages = pages_;
  for (FeaturePage* p : pages) p->CommitPending();
}

}  // namespace tq
