#pragma once
// A main window and page timers for channel pages that run without a window
// (listings and reports): they ask for nothing and start nothing.
#include "channels/core/ChannelViews.h"

namespace tq {

class QuietChannelsHost : public ChannelsHost {
 public:
  explicit QuietChannelsHost(bool lockMode) : lockMode_(lockMode) {}
  void ShowCHInfo(bool) override {}
  void LoadTree() override {}
  bool LockMode() const override { return lockMode_; }
  void OpenChannelEditor() override {}
  void EnableChannelCommands(int) override {}

 private:
  bool lockMode_;
};

class QuietPageTimers : public PageTimers {
 public:
  void Start(PageTimer, int) override {}
  void Stop(PageTimer) override {}
};

}  // namespace tq
