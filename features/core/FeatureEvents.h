#pragma once
// The open feature pages and what they tell each other: a changed DTMF
// group-call code (the alert page's code list, the channel editor's auto-dial
// lists), scanning turned off (the key page re-shows its selections), and a
// changed set of channels (the scan and alert pages re-show their channel
// references). The main window, the tool and tests own one.
#include <string_view>
#include <vector>

#include "channels/core/ChannelViews.h"

namespace tq {

class FeaturePage;

// Told after a DTMF group-call code changed.
class GroupCodeListener {
 public:
  virtual ~GroupCodeListener() = default;
  virtual void GroupCodesChanged() = 0;
};

class FeatureEvents : public ChannelRefViews {
 public:
  // Pages register while open.
  void Opened(FeaturePage* page);
  void Closed(FeaturePage* page);
  // The open page of that window name, or null.
  FeaturePage* Find(std::string_view name) const;
  const std::vector<FeaturePage*>& OpenPages() const { return pages_; }

  void AddGroupCodeListener(GroupCodeListener* listener);
  void RemoveGroupCodeListener(GroupCodeListener* listener);

  // A DTMF group box changed: the alert page, then every listener.
  void GroupCodesChanged();
  // Scanning was turned off: the open key page re-shows its selections.
  void ScanTurnedOff();
  // ChannelRefViews: "FrmScan" or "FrmAlert" re-shows its channel lists.
  void ReshowByCh(std::string_view windowName) override;
  // Every open page stores what is still pending (before a write).
  void CommitPending();

 private:
  std::vector<FeaturePage*> pages_;
  std::vector<GroupCodeListener*> listeners_;
};

}  // namespace tq
