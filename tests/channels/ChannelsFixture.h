#pragma once
// A document with a store, a fake main window and fake timers, for driving the
// channel store and the channel pages without windows.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "channels/core/ChannelEditDialogs.h"
#include "channels/core/ChannelStore.h"
#include "channels/core/ChannelViews.h"
#include "support/FakeUi.h"

namespace tq::testing_channels {

struct FakeHost : ChannelsHost {
  std::vector<bool> showCHInfo;
  int loadTree = 0;
  bool lock = false;
  int openEditor = 0;
  std::vector<int> enabled;          // EnableChannelCommands calls
  std::vector<std::string> reshown;  // ReshowByCh calls
  int popups = 0;

  void ShowCHInfo(bool show) override { showCHInfo.push_back(show); }
  void LoadTree() override { ++loadTree; }
  bool LockMode() const override { return lock; }
  void OpenChannelEditor() override { ++openEditor; }
  void EnableChannelCommands(int channel) override { enabled.push_back(channel); }
  void PopupChannelEditMenu(int, int) override { ++popups; }
  std::vector<std::string> status;  // ShowStatusText calls
  void ShowStatusText(const std::string& text) override { status.push_back(text); }
  void ReshowByCh(std::string_view name) override { reshown.emplace_back(name); }
};

// The channel table as the store and the commands see it: records what they ask of it.
struct RecordingTable : ChannelTableView {
  bool moveTopRow = false;
  std::vector<int> reshown;          // reShowGrid channels
  std::vector<bool> moveTopRowSeen;  // CodeMoveTopRow at each re-show
  int allReshown = 0;
  int movedTo = 0;
  std::vector<bool> txFre;
  void reShowGrid(int channel) override {
    reshown.push_back(channel);
    moveTopRowSeen.push_back(moveTopRow);
  }
  void reShowAllGrid() override { ++allReshown; }
  void ChangeGroup() override {}
  void ReShowAllTxFre(bool offset) override { txFre.push_back(offset); }
  void ReShowChInfoByLanguage() override {}
  void SetEditDisable() override {}
  void SetSaveEditData() override {}
  void MoveToRow(int row) override { movedTo = row; }
  void SetCodeMoveTopRow(bool v) override { moveTopRow = v; }
  bool CodeMoveTopRow() const override { return moveTopRow; }
};

// The clipboard commands' dialogs, closed without a button.
struct NoDialogs : ChannelEditDialogs {
  void ShowConfirm(ConfirmDialogPage&) override {}
  void ShowHabits(HabitsDialogPage&) override {}
};

struct FakeTimers : PageTimers {
  std::set<PageTimer> running;
  std::vector<std::pair<PageTimer, int>> started;
  void Start(PageTimer t, int ms) override {
    running.insert(t);
    started.emplace_back(t, ms);
  }
  void Stop(PageTimer t) override { running.erase(t); }
};

// A channel straight into the image, as a read or a file would leave it.
inline ChannelRecord& PutChannel(Document& doc, int number, const std::string& rx = "43510000") {
  RadioImage& img = doc.working;
  ChannelRecord c;
  c.ChNo = static_cast<Integer>(number);
  c.RxFre = rx;
  c.OffSet = "0000000";
  c.TxPower = 2;
  img.Channels[img.ChannelCount] = c;
  return img.Channels[img.ChannelCount++];
}

struct World {
  fakes::FakeUi fui;
  Document doc;
  Habits habits;
  ChannelStore store{doc, fui.ui, habits};
  FakeHost host;
  FakeTimers timers;

  World() {
    doc.band = BandLimits{400, 480};
    store.SetRefViews(&host);
  }
  const ChannelRecord* Channel(int n) const {
    const int i = FindChannel(doc.working, n);
    return i < 0 ? nullptr : &doc.working.Channels[i];
  }
};

}  // namespace tq::testing_channels
