#pragma once
// frmMain without a window: the menu, the toolbar, the navigation tree, the
// caption and status texts, the lock and factory toggles, the child-window
// operations and the main window's deferred commands. The Qt window copies
// this state into its widgets and forwards clicks, keys and timer ticks; the
// work that commands lead to (file steps, transfers, dialogs, pages) is done
// behind MainWindowServices and ChildWindows.
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "AppCore.h"
#include "model/WindowNames.h"

namespace tq {

// Window names of the child windows (at most one instance of each is open).
inline constexpr const char* kChannelPageName = kWindowChannelTable;
inline constexpr const char* kChannelEditorPageName = kWindowChannelEditor;
inline constexpr const char* kOptionalFeaturesPageName = kWindowOptional;
inline constexpr const char* kDtmfPageName = kWindowDtmf;
inline constexpr const char* kMessagePageName = kWindowMessage;
inline constexpr const char* kKeyPageName = kWindowKeys;
inline constexpr const char* kScanPageName = kWindowScan;
inline constexpr const char* kAlertPageName = kWindowAlert;
inline constexpr const char* kRadioInfoPageName = kWindowRadioInfo;

// Channel-edit command codes.
enum ChannelEditCode {
  kChNone = 0,
  kChCut = 1,
  kChCopy = 2,
  kChPaste = 3,
  kChInsert = 4,
  kChDelete = 5,
  kChMoveUp = 6,
  kChMoveDown = 7,
  kChHabits = 8,
};

// The main window's own one-shot timers. Two of them pace the transfers as
// the user sees them: WaitSaveDataTimer lets the editing windows' stores
// settle before a write starts, ReadOKTimer takes a read into the document
// while its success message is still up.
enum class MainTimer { NewDocumentTimer, ChannelEditTimer, WaitSaveDataTimer, ReadOKTimer };
inline constexpr int kNewDocumentTimerMs = 100;
inline constexpr int kChannelEditTimerMs = 20;
inline constexpr int kWaitSaveDataTimerMs = 100;
inline constexpr int kReadOKTimerMs = 500;

class MainTimers {
 public:
  virtual ~MainTimers() = default;
  // Starting a running timer restarts it.
  virtual void Start(MainTimer timer, int milliseconds) = 0;
  virtual void Stop(MainTimer timer) = 0;
};

// The child windows of the client area, identified by window name.
class ChildWindows {
 public:
  virtual ~ChildWindows() = default;
  virtual bool IsOpen(const std::string& name) const = 0;
  // Whether a page of that name can be created at all (pages that are not
  // built yet cannot).
  virtual bool CanCreate(const std::string& name) const = 0;
  // Creates the window and shows it; false when it could not be created.
  virtual bool Create(const std::string& name) = 0;
  virtual void Focus(const std::string& name) = 0;
  virtual void Close(const std::string& name) = 0;
  virtual void CloseAll() = 0;
  virtual void Cascade() = 0;
  virtual void Tile() {}
  // The channel page: store the edit in progress and hide its cell editor.
  virtual void StoreChannelEdit() {}
  // After Undo and Redo: every open page shows the document again.
  virtual void ReShowPages() {}
};

// What the commands lead to, carried out by other parts of the program. The
// defaults do nothing: a command whose work is not there stays inert.
class MainWindowServices {
 public:
  virtual ~MainWindowServices() = default;
  // File menu and toolbar.
  // Menu New with its questions; true when the new document is due (the
  // new-document timer builds it).
  virtual bool FileNew() { return false; }
  virtual void FileNewAtOnce() {}    // toolbar "NewFile": without the questions
  virtual void FileOpen() {}
  virtual void FileSave() {}
  virtual void FileSaveAs() {}
  // Channel lists as CSV files: choose the file, import or export, show the report.
  virtual void ImportChannelsCsv() {}
  virtual void ExportChannelsCsv() {}
  // The configuration as text: choose the file, export or import (true when
  // the document changed), show the report; compare with a file.
  virtual void ExportConfigText() {}
  virtual bool ImportConfigText() { return false; }
  virtual void CompareWithFile() {}
  // As FileNew, for a new document with all channels of the default data.
  virtual bool InitialiseSettings() { return false; }
  virtual void Print() {}
  virtual void Exit() {}             // close the main window (exit steps)
  // Builds the new document when the new-document timer fires.
  virtual void CreateNewDocument() {}
  // The save question of a changed document before a command replaces it;
  // false when the command stops (Cancel, or the save did not happen).
  virtual bool SaveChangesFirst() { return true; }
  // Transfers.
  virtual void StartRead() {}
  // Starts the write, once the pending edits are stored and WaitSaveDataTimer has run.
  virtual void StartWrite() {}
  virtual void ReadRadioInfo() {}
  // Before a write: every open editing window stores its pending edits.
  virtual void StoreEditsForWrite() {}
  // ReadOKTimer: the read that ended well goes into the document.
  virtual void ApplyRead() {}
  // A transfer is under way or a read waits to be applied.
  virtual bool TransferBusy() const { return false; }
  // Dialogs.
  virtual void ShowModelInfo() {}
  virtual void ShowPassword() {}
  // Program > Write to many radios...: the document to radio after radio.
  virtual void ShowWriteMany() {}
  virtual void ShowPortSettings() {}
  // Settings > Write options: backup, preview and verify around a write.
  virtual void ShowWriteOptions() {}
  virtual void ShowLanguage() {}
  virtual void ShowAbout() {}
  // Help > Open backups folder: the folder of the backups kept before writes.
  virtual void OpenBackupsFolder() {}
  virtual void ShowBatchEdit() {}
  virtual void ShowTestData() {}
  // The access-code entry (the password dialog in access-code mode): the
  // text entered, empty when cancelled.
  virtual std::string AskAccessCode() { return {}; }
  // Carries out a channel-edit command (cut, copy, paste, ...).
  virtual void RunChannelCommand(int code) {}
};

struct MenuEntry {
  std::string name;       // control name, e.g. "mnuReadFromRadio"
  int key = 0;            // language key of the caption; 0 for a fixed caption
  std::string fixedText;  // caption when key is 0
  std::string parent;     // name of the menu it belongs to; empty for a menu of the bar
  std::string shortcut;   // "Ctrl+N", "Del"; empty for none
  bool separatorBefore = false;
  bool checkable = false;
  bool visible = true;
  bool enabled = true;
  bool checked = false;
  std::string text;       // current caption
  // What choosing the entry does; empty for a menu of the bar.
  std::function<void()> action;
};

struct ToolButton {
  std::string key;        // "NewFile", "btnLock", ...
  int position = 0;       // 1-based position on the toolbar
  int tipKey = 0;         // language key of the tool tip; 0 for none
  bool toggle = false;    // a button that stays pressed (factory, lock)
  bool visible = true;
  bool enabled = true;
  bool pressed = false;
  std::string tip;        // current tool tip
  std::string menu;       // the menu entry whose action it runs; empty: its own action
  // Its own action; pressed is the state a toggle button asks for.
  std::function<void(bool pressed)> action;
};

struct TreeNode {
  std::string key;        // "N1", ...
  int textKey = 0;
  std::string text;
  std::string menu;       // the menu entry whose action a click runs
};

class MainWindowModel {
 public:
  MainWindowModel(AppCore& app, ChildWindows& children, MainTimers& timers,
                  MainWindowServices& services);
  ~MainWindowModel();
  MainWindowModel(const MainWindowModel&) = delete;
  MainWindowModel& operator=(const MainWindowModel&) = delete;

  // Whether the factory test marker file was found at start-up.
  void SetTestMarkerFound(bool found) { testMarkerFound_ = found; }
  bool TestMarkerFound() const { return testMarkerFound_; }

  // Load steps of the main window: toolbar and menu states, texts, tree,
  // channel page. The window restores its placement itself, before Load.
  void Load();

  // The caption routine: menu, tool tips, status bar, file filter, caption,
  // tree and background picture from the current language.
  void Change_Language();
  // Window caption and the tree's root text.
  void ShowMainTxt();
  // Rebuilds the navigation tree.
  void LoadTree();
  // Channel-edit menu and buttons 11..19: shown/enabled while the channel
  // page is active and lock mode is off.
  void ShowCHInfo(bool show);
  // The main window became active: a changed language re-captions it,
  // closes the child windows and opens the channel page again.
  void OnActivate();

  // Child-window operations.
  void ShowPage(const std::string& name);
  bool FindWindowByName(const std::string& name) const { return children_.IsOpen(name); }
  void CloseCurAllWindows() { children_.CloseAll(); }
  void SetSaveEditData();

  // New document through the new-document timer: closes every child window
  // now, builds the document and opens the channel page on the tick.
  void StartNewDocumentTimer();

  // A read ended well (told by the link before its success message): every
  // child window closes now, and ReadOKTimer applies the read.
  void ReadReceived();

  // What the user does.
  void OnMenu(const std::string& name);
  // pressed: the state a toggle button (factory, lock) asks for; ignored by
  // the other buttons.
  void OnButton(const std::string& key, bool pressed = false);
  void OnTreeNode(const std::string& key);
  void OnTimer(MainTimer timer);

  // State for the window.
  const std::vector<MenuEntry>& Menu() const { return menu_; }
  const std::vector<ToolButton>& Buttons() const { return buttons_; }
  const std::vector<TreeNode>& Tree() const { return tree_; }
  const MenuEntry* FindMenu(const std::string& name) const;
  const ToolButton* FindButton(const std::string& key) const;
  bool HasTreeNode(const std::string& key) const;
  // Menu entries and buttons by name.
  void SetMenuEnabled(const std::string& name, bool enabled);
  void SetButtonEnabled(const std::string& key, bool enabled);
  // The command-enabling step for the channel table's current channel: cut
  // and copy need a valid channel, paste a filled clipboard, the others are
  // always offered. The buttons stay off while ShowCHInfo has them off.
  void EnableChannelCommands(bool channelValid, bool clipboardFull);

  const std::string& Caption() const { return caption_; }
  const std::string& RootText() const { return rootText_; }
  // Panel 1: what the last command did that the user should know of.
  const std::string& StatusText() const { return statusText_; }
  void SetStatusText(std::string text);
  const std::string& StatusModel() const { return statusModel_; }  // panel 2
  const std::string& StatusPort() const { return statusPort_; }    // panel 3
  const std::string& FileFilter() const { return fileFilter_; }
  const std::string& BackgroundPicture() const { return background_; }
  bool TreeVisible() const { return treeVisible_; }
  bool ToolbarVisible() const { return toolbarVisible_; }
  bool StatusBarVisible() const { return statusBarVisible_; }
  bool ChannelEditTimerEnabled() const { return channelEditTimerOn_; }
  bool NewDocumentTimerEnabled() const { return newDocTimerOn_; }
  bool WaitSaveDataTimerEnabled() const { return writeTimerOn_; }
  bool ReadOKTimerEnabled() const { return readOkTimerOn_; }
  int PendingChannelCommand() const { return pendingChannelCommand_; }
  int ShownLanguage() const { return shownLanguage_; }
  bool ChannelCommandsShown() const { return channelCommandsShown_; }

  // Told after every change of the state above, so the window can re-read it.
  void SetChangedCallback(std::function<void()> f) { changed_ = std::move(f); }

  // Status bar texts only (after a save or a port change).
  void RefreshStatusBar();

  // Undo and Redo (menu, keys, toolbar): the texts with the step names and
  // the enabled states; off in lock mode. Told by the document's history.
  void ShowUndoState();
  // Stores the channel page's edit in progress, takes back (redo: does
  // again) one step and makes every open page show the document again.
  void UndoRedo(bool redo);

 private:
  // The tables of the menu entries and the toolbar buttons with what each
  // does (MainWindowModel.cpp).
  struct MenuDef;
  struct ButtonDef;
  static std::span<const MenuDef> MenuDefs();
  static std::span<const ButtonDef> ButtonDefs();
  void RunMenuAction(const std::string& name);

  MenuEntry* Entry(const std::string& name);
  ToolButton* Button(const std::string& key);
  void SetVisible(const std::string& menuName, bool visible);
  void ChannelCommand(int code);
  void ReadFromRadio();
  void WriteToRadio();
  void ToggleLock(int v);
  void ToggleFactory(int v);
  void AddTestDataNode();
  void RemoveTestDataNode();
  void Changed() const {
    if (changed_) changed_();
  }

  AppCore& app_;
  ChildWindows& children_;
  MainTimers& timers_;
  MainWindowServices& services_;

  std::vector<MenuEntry> menu_;
  std::vector<ToolButton> buttons_;
  std::vector<TreeNode> tree_;
  std::string caption_;
  std::string rootText_;
  std::string statusText_;
  std::string statusModel_;
  std::string statusPort_;
  std::string fileFilter_;
  std::string background_;
  bool testMarkerFound_ = false;
  bool treeVisible_ = true;
  bool toolbarVisible_ = true;
  bool statusBarVisible_ = true;
  bool channelEditTimerOn_ = false;
  bool newDocTimerOn_ = false;
  bool writeTimerOn_ = false;
  bool readOkTimerOn_ = false;
  bool channelCommandsShown_ = false;
  // Per channel-edit command (by button key): offered for the current channel.
  std::map<std::string, bool> channelCommandOffered_;
  int pendingChannelCommand_ = kChNone;
  int shownLanguage_ = 0;
  std::function<void()> changed_;
};

}  // namespace tq
