#pragma once
// What the channel store and the two channel pages ask of each other and of
// the main window. The store and the pages hold no window; the windows (or
// tests) implement these.
#include <string>
#include <string_view>

namespace tq {

// The channel table as the store, the editor and the channel commands see it.
class ChannelTableView {
 public:
  virtual ~ChannelTableView() = default;
  // Re-shows the row of one channel of the displayed group.
  virtual void reShowGrid(int channel) = 0;
  // Re-fills every row of the displayed group.
  virtual void reShowAllGrid() = 0;
  // Selects the editing group in the group selector (re-fills the grid).
  virtual void ChangeGroup() = 0;
  // Column 2 as signed offset (true) or transmit frequency; re-shows it.
  virtual void ReShowAllTxFre(bool offsetDisplay) = 0;
  // Re-reads every text of the window and re-fills the grid.
  virtual void ReShowChInfoByLanguage() = 0;
  // Hides every in-place editor.
  virtual void SetEditDisable() = 0;
  // Stores the edit in progress, then hides the editors.
  virtual void SetSaveEditData() = 0;
  // Makes member row (1..16) the current row, as the editor or a command asks.
  virtual void MoveToRow(int row) = 0;
  // While true, scroll events of the grid are ignored.
  virtual void SetCodeMoveTopRow(bool value) = 0;
  virtual bool CodeMoveTopRow() const = 0;
};

// The channel editor as the store, the table and other pages see it.
class ChannelEditorView {
 public:
  virtual ~ChannelEditorView() = default;
  // Loads the channel to show: true takes the position from the table, false
  // from the editor's own group and member lists.
  virtual void SetGridEditData(bool fromTable) = 0;
  // Transmit label as offset (true) or frequency; reloads.
  virtual void ReShowEditTxFre(bool offsetDisplay) = 0;
  // Rebuilds the two auto-dial lists from the defined DTMF code memories,
  // keeping their selections when still offered.
  virtual void RebuildAutoDialLists() = 0;
  // The channel number the editor shows (0 when none yet).
  virtual int ShownChannel() const = 0;
  // Rebuilds the busy-lock list for the shown channel and returns the position
  // it shows.
  virtual int RebuildBusyLockList() = 0;
};

// Windows that show channel references (the scan and alert pages).
class ChannelRefViews {
 public:
  virtual ~ChannelRefViews() = default;
  // Re-shows the channel references of the open window of that name
  // ("FrmAlert", "FrmScan"); nothing when it is not open.
  virtual void ReshowByCh(std::string_view windowName) = 0;
};

// What the channel pages need from the main window.
class ChannelsHost : public ChannelRefViews {
 public:
  // Enables (true) or disables the channel-edit menu and buttons.
  virtual void ShowCHInfo(bool show) = 0;
  // Rebuilds the navigation tree.
  virtual void LoadTree() = 0;
  // The main window's edit lock.
  virtual bool LockMode() const = 0;
  // Shows the channel editor "FrmCHInfoEdit", or focuses it when open.
  virtual void OpenChannelEditor() = 0;
  // Enables the channel-edit commands for the table's current channel.
  virtual void EnableChannelCommands(int channel) = 0;
  // Pops up the channel-edit menu at a screen position (right click on a row).
  virtual void PopupChannelEditMenu(int globalX, int globalY) {}
  // The main window's status line: what a command did that the user should
  // know of (a channel it deleted); the empty text clears it.
  virtual void ShowStatusText(const std::string& text) {}
  void ReshowByCh(std::string_view) override {}
};

// The one-shot timers of a page. The page starts and stops them; the owner
// calls the page's TimerFired when one expires.
enum class PageTimer { DoubleClickGuard, ScrollGuard };

class PageTimers {
 public:
  virtual ~PageTimers() = default;
  virtual void Start(PageTimer timer, int milliseconds) = 0;
  virtual void Stop(PageTimer timer) = 0;
};

// Told after a page changed what it shows, so a window can copy it.
class PageListener {
 public:
  virtual ~PageListener() = default;
  virtual void PageChanged() = 0;
};

}  // namespace tq
