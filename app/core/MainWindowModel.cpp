/*
 * Drives the main window's menus, toolbar, tree, caption and status bar without a window toolkit.
 * The constructor builds menu entries and buttons from static tables and binds each action to this
 * model. OnMenu, OnButton and OnTreeNode all end in RunMenuAction or in a button's own action.
 * Commands that must wait for the child windows set an on-flag and start a timer, and OnTimer acts
 * only while that flag is set. Load, followed by Change_Language and LoadTree, sets visibility
 * from the lock, factory and test-marker state and fills every text from the current language.
 */
#include "MainWindowModel.h"

#include <algorithm>
#include <utility>

#include "AccessCode.h"
#include "SafeWrite.h"
#include "WriteOptionsPage.h"
#include "model/Bands.h"
#include "platform/core/IniFile.h"

namespace tq {
namespace {

// This is the settings-file section where ToggleLock and ToggleFactory save their values.
constexpr const char* kSetupSection = "language";

// The channel-edit buttons are those at positions 11 to 19.
bool IsChannelButton(const ToolButton& b) { return b.position >= 11 && b.position <= 19; }

// Tree nodes in tree order: key, text key, and the menu entry whose action a
// click runs.
struct NodeDef {
  const char* key;
  int textKey;
  const char* menu;
};

// The test-data node N11 sits in the table, but LoadTree skips it unless test mode is on.
constexpr NodeDef kNodeDefs[] = {
    {"N1", 12001, "mnuChannelInfo"}, {"N2", 12002, "mnuOptFeat"},     {"N4", 12004, "mnuDTMF"},
    {"N8", 12010, "mnuKeySet"},      {"N9", 12011, "mnuScan"},        {"N10", 12012, "mnuAlert"},
    {"N11", 12013, "mnuTestData"},   {"N6", 12006, "mnuEmbeddedMsg"}, {"N7", 12007, "mnuRadioInfo"},
};
constexpr const char* kTestDataNode = "N11";

// A linear search that gives nullptr for a key not in the table.
const NodeDef* FindNodeDef(const std::string& key) {
  for (const auto& d : kNodeDefs)
    if (key == d.key) return &d;
  return nullptr;
}

}  // namespace

// Menu entries in menu order: name, caption key (0: the fixed caption, given
// last), parent (empty for a menu of the bar), shortcut, separator before,
// what choosing the entry does (nothing for a menu of the bar, which opens
// its entries), and whether it carries a check mark (checked at start).
struct MainWindowModel::MenuDef {
  const char* name;
  // A key of 0 selects fixedText, which the entry keeps in every language.
  int key;
  const char* parent;
  const char* shortcut;
  bool separatorBefore;
  // This is nullptr for menus of the bar, and those entries get no action.
  void (*run)(MainWindowModel&);
  // The constructor copies this into checked as well, so every checkable entry starts checked.
  bool checkable = false;
  const char* fixedText = "";
};

// Toolbar buttons: key, position, tool-tip key, whether it stays pressed, and
// the menu entry whose action it runs; a button with no entry of its own
// (new at once, the factory and lock toggles) has its own action, given the
// state a toggle asks for.
struct MainWindowModel::ButtonDef {
  const char* key;
  int position;
  int tipKey;
  bool toggle;
  // This is empty when press supplies the button's action.
  const char* menu;
  void (*press)(MainWindowModel&, bool pressed) = nullptr;
};

std::span<const MainWindowModel::MenuDef> MainWindowModel::MenuDefs() {
  using M = MainWindowModel;
  constexpr auto kMenuOfTheBar = nullptr;
  // An entry with nothing behind it: hidden at load (help topics stay hidden
  // unless the help setting is on).
  constexpr auto kNothing = [](M&) {};
  // Passed as the checkable flag of the three view entries. Each of their actions flips the
  // visibility flag and, by chained assignment, writes the new value into its own check mark.
  constexpr bool kChecked = true;
  static constexpr MenuDef kDefs[] = {
      {"mnuFile", 10000, "", "", false, kMenuOfTheBar},
      {"mnuNew", 10001, "mnuFile", "Ctrl+N", false,
       [](M& m) {
         // The new document is created on the timer tick, after StartNewDocumentTimer has closed
         // the child windows.
         if (m.services_.FileNew()) m.StartNewDocumentTimer();
       }},
      {"mnuOpen", 10002, "mnuFile", "Ctrl+O", false, [](M& m) { m.services_.FileOpen(); }},
      {"mnuSave", 10003, "mnuFile", "Ctrl+S", false, [](M& m) { m.services_.FileSave(); }},
      {"mnuSaveAs", 10004, "mnuFile", "", false, [](M& m) { m.services_.FileSaveAs(); }},
      // The edit in progress belongs to the list.
      {"mnuImportCsv", 10007, "mnuFile", "", true,
       [](M& m) {
         m.SetSaveEditData();
         m.services_.ImportChannelsCsv();
       }},
      {"mnuExportCsv", 10008, "mnuFile", "", false,
       [](M& m) {
         m.SetSaveEditData();
         m.services_.ExportChannelsCsv();
       }},
      // The edit in progress belongs to the document.
      {"mnuExportConfig", 10009, "mnuFile", "", true,
       [](M& m) {
         m.SetSaveEditData();
         m.services_.ExportConfigText();
       }},
      {"mnuImportConfig", 10010, "mnuFile", "", false,
       [](M& m) {
         m.SetSaveEditData();
         // Locked settings skip the import. The pages are shown again, and undo refreshed, only
         // after a successful import.
         if (m.app_.settings.lock == 0 && m.services_.ImportConfigText()) {
           m.children_.ReShowPages();
           m.ShowUndoState();
         }
       }},
      {"mnuPrint", 10005, "mnuFile", "", true, [](M& m) { m.services_.Print(); }},
      {"mnuExit", 10006, "mnuFile", "", true, [](M& m) { m.services_.Exit(); }},
      {"mnuModel", 10100, "", "", false, kMenuOfTheBar},
      {"mnuModelInfo", 10101, "mnuModel", "", false, [](M& m) { m.services_.ShowModelInfo(); }},
      {"mnuEdit", 10200, "", "", false, kMenuOfTheBar},
      {"mnuUndo", kKeyUndo, "mnuEdit", "Ctrl+Z", false, [](M& m) { m.UndoRedo(false); }},
      {"mnuRedo", kKeyRedo, "mnuEdit", "Ctrl+Y; Ctrl+Shift+Z", false, [](M& m) { m.UndoRedo(true); }},
      {"mnuChannelInfo", 10201, "mnuEdit", "", true, [](M& m) { m.ShowPage(kChannelPageName); }},
      {"mnuOptFeat", 10202, "mnuEdit", "", false, [](M& m) { m.ShowPage(kOptionalFeaturesPageName); }},
      {"mnuFMFre", 10203, "mnuEdit", "", false, kNothing},
      {"mnuDTMF", 10204, "mnuEdit", "", false, [](M& m) { m.ShowPage(kDtmfPageName); }},
      {"mnuTestFre", 10205, "mnuEdit", "", false, kNothing},
      {"mnuEmbeddedMsg", 10206, "mnuEdit", "", false, [](M& m) { m.ShowPage(kMessagePageName); }},
      {"mnuRadioInfo", 10207, "mnuEdit", "", false, [](M& m) { m.services_.ReadRadioInfo(); }},
      {"mnuKeySet", 10208, "mnuEdit", "", false, [](M& m) { m.ShowPage(kKeyPageName); }},
      {"mnuScan", 10209, "mnuEdit", "", false, [](M& m) { m.ShowPage(kScanPageName); }},
      {"mnuAlert", 10210, "mnuEdit", "", false, [](M& m) { m.ShowPage(kAlertPageName); }},
      {"mnuBatchEdit", 10211, "mnuEdit", "", true, [](M& m) { m.services_.ShowBatchEdit(); }},
      {"mnuTestData", 10212, "mnuEdit", "", false, [](M& m) { m.services_.ShowTestData(); }},
      {"mnuCompare", 10213, "mnuEdit", "", true,
       [](M& m) {
         m.SetSaveEditData();
         m.services_.CompareWithFile();
       }},
      {"mnuProgram", 10300, "", "", false, kMenuOfTheBar},
      {"mnuReadFromRadio", 10301, "mnuProgram", "", false, [](M& m) { m.ReadFromRadio(); }},
      {"mnuWriteToRadio", 10302, "mnuProgram", "", false, [](M& m) { m.WriteToRadio(); }},
      {"mnuWriteMany", 10304, "mnuProgram", "", false,
       [](M& m) {
         // Nothing happens while a transfer is busy. Otherwise pending edits are stored before the
         // dialog opens.
         if (m.services_.TransferBusy()) return;
         m.services_.StoreEditsForWrite();
         m.services_.ShowWriteMany();
       }},
      {"mnuPassword", 10303, "mnuProgram", "Ctrl+P", true, [](M& m) { m.services_.ShowPassword(); }},
      {"mnuSettings", 10400, "", "", false, kMenuOfTheBar},
      {"mnuCommPort", 10401, "mnuSettings", "", false,
       [](M& m) {
         m.services_.ShowPortSettings();
         // The port may have changed in the dialog, so the status bar is refreshed afterwards.
         m.RefreshStatusBar();
       }},
      {"mnuLanguage", 10402, "mnuSettings", "", false, [](M& m) { m.services_.ShowLanguage(); }},
      {"mnuInitSettings", 10403, "mnuSettings", "", true,
       [](M& m) {
         // Only a successful reset leads to a new document.
         if (m.services_.InitialiseSettings()) m.StartNewDocumentTimer();
       }},
      {"mnuWriteOptions", kKeyWriteOptionsMenu, "mnuSettings", "", false,
       [](M& m) { m.services_.ShowWriteOptions(); }},
      {"mnuView", 10500, "", "", false, kMenuOfTheBar},
      {"mnuViewTree", 10501, "mnuView", "", false,
       [](M& m) { m.Entry("mnuViewTree")->checked = m.treeVisible_ = !m.treeVisible_; }, kChecked},
      {"mnuViewToolbar", 10502, "mnuView", "", false,
       [](M& m) { m.Entry("mnuViewToolbar")->checked = m.toolbarVisible_ = !m.toolbarVisible_; }, kChecked},
      {"mnuViewStatusBar", 10503, "mnuView", "", false,
       [](M& m) { m.Entry("mnuViewStatusBar")->checked = m.statusBarVisible_ = !m.statusBarVisible_; }, kChecked},
      {"mnuWindow", 10600, "", "", false, kMenuOfTheBar},
      {"mnuCascade", 10601, "mnuWindow", "", false, [](M& m) { m.children_.Cascade(); }},
      {"mnuTileHorizontally", 0, "mnuWindow", "", false, [](M& m) { m.children_.Tile(); }, false,
       "Tile Windows &Horizontally"},
      {"mnuTileVertically", 0, "mnuWindow", "", false, [](M& m) { m.children_.Tile(); }, false,
       "Tile Windows &Vertically"},
      {"mnuArrangeIcons", 0, "mnuWindow", "", false, kNothing, false, "&Arrange Icons"},
      {"mnuCloseAll", 10602, "mnuWindow", "", false, [](M& m) { m.CloseCurAllWindows(); }},
      {"mnuHelp", 10700, "", "", false, kMenuOfTheBar},
      {"mnuHelpTopics", 10701, "mnuHelp", "", false, kNothing},
      {"mnuAbout", 10702, "mnuHelp", "", false, [](M& m) { m.services_.ShowAbout(); }},
      {"mnuOpenBackups", kKeyOpenBackupsMenu, "mnuHelp", "", true, [](M& m) { m.services_.OpenBackupsFolder(); }},
      // The channel-edit commands run on the tick of the channel-edit timer.
      {"MnuCHEdit", 10800, "", "", false, kMenuOfTheBar},
      {"MnuCHCut", 10801, "MnuCHEdit", "Ctrl+X", false, [](M& m) { m.ChannelCommand(kChCut); }},
      {"MnuCHCopy", 10802, "MnuCHEdit", "Ctrl+C", false, [](M& m) { m.ChannelCommand(kChCopy); }},
      {"MnuCHPaste", 10803, "MnuCHEdit", "Ctrl+V", false, [](M& m) { m.ChannelCommand(kChPaste); }},
      {"MnuCHEditInsert", 10804, "MnuCHEdit", "Ctrl+I", true, [](M& m) { m.ChannelCommand(kChInsert); }},
      {"MnuCHDelete", 10805, "MnuCHEdit", "Del", false, [](M& m) { m.ChannelCommand(kChDelete); }},
      {"MnuCHMoveUp", 10806, "MnuCHEdit", "Ctrl+U", true, [](M& m) { m.ChannelCommand(kChMoveUp); }},
      {"MnuCHMoveDown", 10807, "MnuCHEdit", "Ctrl+D", false, [](M& m) { m.ChannelCommand(kChMoveDown); }},
      {"MnuCHHabits", 10808, "MnuCHEdit", "Ctrl+H", true, [](M& m) { m.ChannelCommand(kChHabits); }},
  };
  // The table is static, so the returned span stays valid for the life of the program.
  return kDefs;
}

std::span<const MainWindowModel::ButtonDef> MainWindowModel::ButtonDefs() {
  using M = MainWindowModel;
  // A button that names a menu entry runs that entry's action. Only NewFile, btnFactory and
  // btnLock carry their own.
  static constexpr ButtonDef kDefs[] = {
      // New at once, without the questions of menu New.
      {"NewFile", 1, 11000, false, "", [](M& m, bool) { m.services_.FileNewAtOnce(); }},
      {"OpenFile", 2, 11001, false, "mnuOpen"},
      {"SaveFile", 3, 11002, false, "mnuSave"},
      {"Print", 5, 11003, false, "mnuPrint"},
      {"ReadRadio", 7, 11004, false, "mnuReadFromRadio"},
      {"CommSet", 8, 11005, false, "mnuCommPort"},
      {"WriteRadio", 9, 11006, false, "mnuWriteToRadio"},
      {"BtnCHCut", 11, 11010, false, "MnuCHCut"},
      {"BtnCHCopy", 12, 11011, false, "MnuCHCopy"},
      {"BtnCHPaste", 13, 11012, false, "MnuCHPaste"},
      {"BtnCHInsert", 15, 11013, false, "MnuCHEditInsert"},
      {"BtnCHDelete", 16, 11014, false, "MnuCHDelete"},
      {"BtnCHMoveUp", 17, 11015, false, "MnuCHMoveUp"},
      {"BtnCHMoveDown", 18, 11016, false, "MnuCHMoveDown"},
      {"About", 20, 11007, false, "mnuAbout"},
      {"btnFactory", 22, 0, true, "", [](M& m, bool pressed) { m.ToggleFactory(pressed ? 1 : 0); }},
      {"btnLock", 23, 0, true, "", [](M& m, bool pressed) { m.ToggleLock(pressed ? 1 : 0); }},
      {"Undo", 25, kKeyUndoTip, false, "mnuUndo"},
      {"Redo", 26, kKeyRedoTip, false, "mnuRedo"},
  };
  return kDefs;
}

MainWindowModel::MainWindowModel(AppCore& app, ChildWindows& children, MainTimers& timers,
                                 MainWindowServices& services)
    : app_(app), children_(children), timers_(timers), services_(services) {
  for (const MenuDef& d : MenuDefs()) {
    MenuEntry e;
    e.name = d.name;
    e.key = d.key;
    e.fixedText = d.fixedText;
    e.parent = d.parent;
    e.shortcut = d.shortcut;
    e.separatorBefore = d.separatorBefore;
    e.checkable = d.checkable;
    e.checked = e.checkable;
    // Keyed entries keep an empty text until Change_Language fills it.
    e.text = e.key == 0 ? e.fixedText : std::string();
    // Each action captures this, so it always acts on the model object that built it.
    if (d.run != nullptr) e.action = [this, run = d.run] { run(*this); };
    menu_.push_back(std::move(e));
  }
  for (const ButtonDef& d : ButtonDefs()) {
    ToolButton b;
    b.key = d.key;
    b.position = d.position;
    b.tipKey = d.tipKey;
    b.toggle = d.toggle;
    b.menu = d.menu;
    if (d.press != nullptr) b.action = [this, press = d.press](bool pressed) { press(*this, pressed); };
    buttons_.push_back(std::move(b));
  }
  // Sorting by position keeps buttons_ in bar order whatever the table order is.
  std::sort(buttons_.begin(), buttons_.end(),
            [](const ToolButton& a, const ToolButton& b) { return a.position < b.position; });
  // Every change in the document's history refreshes the undo and redo state.
  app_.document.history.SetListener([this] { ShowUndoState(); });
}

// Linear search by name; gives nullptr when no entry has that name, as FindMenu does.
MenuEntry* MainWindowModel::Entry(const std::string& name) {
  for (auto& e : menu_)
    if (e.name == name) return &e;
  return nullptr;
}

const MenuEntry* MainWindowModel::FindMenu(const std::string& name) const {
  for (const auto& e : menu_)
    if (e.name == name) return &e;
  return nullptr;
}

// Linear search by key; gives nullptr when no button has that key, as FindButton does.
ToolButton* MainWindowModel::Button(const std::string& key) {
  for (auto& b : buttons_)
    if (b.key == key) return &b;
  return nullptr;
}

const ToolButton* MainWindowModel::FindButton(const std::string& key) const {
  for (const auto& b : buttons_)
    if (b.key == key) return &b;
  return nullptr;
}

bool MainWindowModel::HasTreeNode(const std::string& key) const {
  return std::any_of(tree_.begin(), tree_.end(), [&](const TreeNode& n) { return n.key == key; });
}

// Unlike the enabling setters, this does not call Changed, so the caller reports the change.
void MainWindowModel::SetVisible(const std::string& menuName, bool visible) {
  if (auto* e = Entry(menuName)) e->visible = visible;
}

void MainWindowModel::SetMenuEnabled(const std::string& name, bool enabled) {
  if (auto* e = Entry(name)) e->enabled = enabled;
  Changed();
}

void MainWindowModel::SetButtonEnabled(const std::string& key, bool enabled) {
  if (auto* b = Button(key)) b->enabled = enabled;
  Changed();
}

void MainWindowModel::Load() {
  AppSettings& s = app_.settings;
  Document& doc = app_.document;

  // Step 15: test mode needs the factory mode; the marker shows the toggles.
  if (doc.testMode && s.factory == 0) doc.testMode = false;
  // The factory and lock toggles are visible only when the test marker was found.
  Button("btnFactory")->visible = testMarkerFound_;
  Button("btnLock")->visible = testMarkerFound_;
  // The test-data entry goes with factory test mode, as the factory toggle
  // shows and hides it.
  SetVisible("mnuTestData", testMarkerFound_ && doc.testMode);
  // With the marker, the toggles mirror the saved settings. Without it, lock, factory and test
  // mode are all forced off, so the entries below that lock hides stay visible.
  if (testMarkerFound_) {
    Button("btnFactory")->pressed = s.factory != 0;
    Button("btnLock")->pressed = s.lock != 0;
  } else {
    s.lock = 0;
    s.factory = 0;
    doc.testMode = false;  // test mode exists only with the marker
  }
  SetVisible("mnuBatchEdit", s.lock == 0);
  SetVisible("mnuImportCsv", s.lock == 0);  // changes channels, as the batch editor does
  SetVisible("mnuImportConfig", s.lock == 0);

  // Step 16: entries that are never offered, and the idle deferred-command timers.
  SetVisible("mnuTestFre", false);
  SetVisible("mnuFMFre", false);
  SetVisible("MnuCHEdit", false);
  SetVisible("mnuTileHorizontally", false);
  SetVisible("mnuTileVertically", false);
  SetVisible("mnuArrangeIcons", false);
  // Help topics follow the help setting.
  SetVisible("mnuHelpTopics", s.help);
  // Channel buttons stay disabled until ShowCHInfo turns the channel commands on.
  for (auto& b : buttons_)
    if (IsChannelButton(b)) b.enabled = false;
  channelCommandsShown_ = false;
  // A pending channel command is dropped together with its timer and flag.
  timers_.Stop(MainTimer::ChannelEditTimer);
  channelEditTimerOn_ = false;

  // Step 17: texts, tree and the channel page.
  shownLanguage_ = s.languageNumber;
  Change_Language();
  LoadTree();
  Changed();
  ShowPage(kChannelPageName);
}

void MainWindowModel::Change_Language() {
  const LanguageTexts& t = app_.texts;
  // A key of 0 keeps the fixed text, and a tip key of 0 empties the tip.
  for (auto& e : menu_) e.text = e.key == 0 ? e.fixedText : t.Text(e.key);
  for (auto& b : buttons_) b.tip = b.tipKey == 0 ? std::string() : t.Text(b.tipKey);
  fileFilter_ = t.Text(9001) + " (*.dat)|*.dat";
  // A status text of the old language goes with it.
  statusText_.clear();
  RefreshStatusBar();
  ShowMainTxt();
  for (auto& n : tree_) n.text = t.Text(n.textKey);
  // For example, language 2 gives "<program folder>/PIC/BK_2.jpg".
  background_ = JoinPath(JoinPath(app_.ProgramFolder(), "PIC"),
                         "BK_" + std::to_string(app_.settings.languageNumber) + ".jpg");
  ShowUndoState();
  Changed();
}

void MainWindowModel::RefreshStatusBar() {
  const AppSettings& s = app_.settings;
  const Document& doc = app_.document;
  // Where the port is a named device, that device is the port in use (the
  // text 12008 names a numbered port).
  statusPort_ = s.port.devicePath.empty() ? app_.texts.Text(12008) + std::to_string(s.port.comPort)
                                          : s.port.devicePath;
  // The display model name followed by the band text in brackets.
  statusModel_ = DisplayModelName(doc.modelName) + "[" + doc.bandText + "]";
  Changed();
}

void MainWindowModel::SetStatusText(std::string text) {
  // Setting the same text again raises no change.
  if (text == statusText_) return;
  statusText_ = std::move(text);
  Changed();
}

void MainWindowModel::ShowMainTxt() {
  const Document& doc = app_.document;
  const std::string model = DisplayModelName(doc.modelName);
  // The caption reads "<12000>[model:band][<12009>:file name]".
  caption_ = app_.texts.Text(12000) + "[" + model + ":" + doc.bandText + "]" + "[" +
             app_.texts.Text(12009) + ":" + FileNameOf(doc.fileName) + "]";
  rootText_ = model;
  Changed();
}

void MainWindowModel::LoadTree() {
  tree_.clear();
  for (const auto& d : kNodeDefs) {
    // The test-data node is skipped unless test mode is on.
    if (std::string(d.key) == kTestDataNode && !app_.document.testMode) continue;
    tree_.push_back(TreeNode{d.key, d.textKey, app_.texts.Text(d.textKey), d.menu});
  }
  rootText_ = DisplayModelName(app_.document.modelName);
  // The DTMF entry is made visible each time the tree loads.
  SetVisible("mnuDTMF", true);
  Changed();
}

void MainWindowModel::AddTestDataNode() {
  // The node is never added twice. It is appended at the end of the tree, not at its place in
  // kNodeDefs.
  if (HasTreeNode(kTestDataNode)) return;
  const NodeDef* d = FindNodeDef(kTestDataNode);
  tree_.push_back(TreeNode{d->key, d->textKey, app_.texts.Text(d->textKey), d->menu});
}

void MainWindowModel::RemoveTestDataNode() {
  tree_.erase(std::remove_if(tree_.begin(), tree_.end(),
                             [](const TreeNode& n) { return n.key == kTestDataNode; }),
              tree_.end());
}

void MainWindowModel::ShowCHInfo(bool show) {
  // Locked settings keep the channel commands off, whatever show asks.
  const bool on = show && app_.settings.lock == 0;
  channelCommandsShown_ = on;
  SetVisible("MnuCHEdit", on);
  for (auto& b : buttons_) {
    if (!IsChannelButton(b)) continue;
    const auto it = channelCommandOffered_.find(b.key);
    // A button with no recorded offer counts as offered.
    b.enabled = on && (it == channelCommandOffered_.end() || it->second);
  }
  Changed();
}

void MainWindowModel::EnableChannelCommands(bool channelValid, bool clipboardFull) {
  // Cut and copy need a valid channel and paste needs a full clipboard; the other commands are
  // always offered.
  const std::pair<const char*, bool> commands[] = {
      {"MnuCHCut", channelValid},   {"MnuCHCopy", channelValid},  {"MnuCHPaste", clipboardFull},
      {"MnuCHEditInsert", true},    {"MnuCHDelete", true},        {"MnuCHMoveUp", true},
      {"MnuCHMoveDown", true},      {"MnuCHHabits", true},
  };
  for (const auto& [menu, offered] : commands) {
    if (auto* e = Entry(menu)) e->enabled = offered;
    for (auto& b : buttons_) {
      if (b.menu != menu) continue;
      // Offers are kept so that a later ShowCHInfo can restore them. A button is enabled only
      // while the commands are shown. MnuCHHabits has no button, so only its menu entry changes.
      channelCommandOffered_[b.key] = offered;
      b.enabled = channelCommandsShown_ && offered;
    }
  }
  Changed();
}

void MainWindowModel::OnActivate() {
  // Acts only when the language number differs from the one last shown, for example after the
  // language dialog changed it.
  if (app_.settings.languageNumber == shownLanguage_) return;
  shownLanguage_ = app_.settings.languageNumber;
  Change_Language();
  // All child windows close, and the channel page reopens in the new language.
  children_.CloseAll();
  ShowPage(kChannelPageName);
}

void MainWindowModel::ShowPage(const std::string& name) {
  // An open page only gets focus. A new page is made only when allowed, and the windows cascade
  // only after a successful create.
  if (children_.IsOpen(name)) {
    children_.Focus(name);
    return;
  }
  if (!children_.CanCreate(name)) return;
  if (children_.Create(name)) children_.Cascade();
}

void MainWindowModel::SetSaveEditData() {
  // Only an open channel page stores its edit in progress.
  if (children_.IsOpen(kChannelPageName)) children_.StoreChannelEdit();
}

void MainWindowModel::StartNewDocumentTimer() {
  // Child windows close before the timer is started, so the new document is made once they are
  // gone.
  children_.CloseAll();
  newDocTimerOn_ = true;
  timers_.Start(MainTimer::NewDocumentTimer, kNewDocumentTimerMs);
}

void MainWindowModel::ChannelCommand(int code) {
  SetSaveEditData();
  // A second command before the tick replaces the first, so only the last one runs.
  pendingChannelCommand_ = code;
  channelEditTimerOn_ = true;
  timers_.Start(MainTimer::ChannelEditTimer, kChannelEditTimerMs);
}

// A read replaces the document: a changed one gets the save question first,
// after the channel page has stored the edit in progress.
void MainWindowModel::ReadFromRadio() {
  SetSaveEditData();
  if (services_.SaveChangesFirst()) services_.StartRead();
}

// A write: the editing windows store their pending edits, and the write
// itself starts when WaitSaveDataTimer fires.
void MainWindowModel::WriteToRadio() {
  // Ignored while a write is already pending or a transfer is busy.
  if (writeTimerOn_ || services_.TransferBusy()) return;
  services_.StoreEditsForWrite();
  writeTimerOn_ = true;
  timers_.Start(MainTimer::WaitSaveDataTimer, kWaitSaveDataTimerMs);
}

void MainWindowModel::ReadReceived() {
  // Child windows close first; the read is applied on the ReadOKTimer tick.
  CloseCurAllWindows();
  readOkTimerOn_ = true;
  timers_.Start(MainTimer::ReadOKTimer, kReadOKTimerMs);
}

void MainWindowModel::OnTimer(MainTimer timer) {
  // Each timer is stopped on its tick, so it acts once per start.
  timers_.Stop(timer);
  switch (timer) {
    case MainTimer::NewDocumentTimer:
      // A tick with the flag off does nothing, for example a tick of the channel timer after Load
      // stopped it.
      if (!newDocTimerOn_) return;
      newDocTimerOn_ = false;
      services_.CreateNewDocument();
      ShowMainTxt();
      RefreshStatusBar();
      LoadTree();
      ShowPage(kChannelPageName);
      break;
    case MainTimer::ChannelEditTimer: {
      if (!channelEditTimerOn_) return;
      channelEditTimerOn_ = false;
      const int code = pendingChannelCommand_;
      // The pending code is cleared before the command runs, so a tick that comes later finds
      // nothing to run.
      pendingChannelCommand_ = kChNone;
      if (code != kChNone) services_.RunChannelCommand(code);
      break;
    }
    case MainTimer::WaitSaveDataTimer:
      if (!writeTimerOn_) return;
      writeTimerOn_ = false;
      services_.StartWrite();
      break;
    case MainTimer::ReadOKTimer:
      if (!readOkTimerOn_) return;
      readOkTimerOn_ = false;
      services_.ApplyRead();
      break;
  }
}

void MainWindowModel::OnMenu(const std::string& name) {
  const MenuEntry* e = FindMenu(name);
  // Unknown or disabled entries do nothing and report no change.
  if (e == nullptr || !e->enabled) return;
  RunMenuAction(name);
  Changed();
}

void MainWindowModel::OnButton(const std::string& key, bool pressed) {
  const ToolButton* b = FindButton(key);
  // Hidden or disabled buttons do nothing. A button's own action takes precedence over its menu
  // entry, and a copy runs for the same reason as in RunMenuAction.
  if (b == nullptr || !b->visible || !b->enabled) return;
  if (b->action) {
    const auto action = b->action;
    action(pressed);
  } else {
    RunMenuAction(b->menu);
  }
  Changed();
}

// A node runs its entry's action whether or not the node is in the tree.
void MainWindowModel::OnTreeNode(const std::string& key) {
  // An unknown key runs nothing but still reports a change.
  if (const NodeDef* d = FindNodeDef(key)) RunMenuAction(d->menu);
  Changed();
}

// A copy runs: an action may change the entries it comes from.
void MainWindowModel::RunMenuAction(const std::string& name) {
  const MenuEntry* e = FindMenu(name);
  if (e == nullptr || !e->action) return;
  const auto action = e->action;
  action();
}

// v is the state the button asks for; a wrong code puts the button back to
// the mode as it was.
void MainWindowModel::ToggleLock(int v) {
  AppSettings& s = app_.settings;
  ToolButton* b = Button("btnLock");
  // The access code is asked for first. A rejected code puts the button back to the current lock
  // state and saves nothing.
  const std::string entry = services_.AskAccessCode();
  if (!AccessCodeAccepted(app_.MySetupPath(), entry)) {
    b->pressed = s.lock != 0;
    return;
  }
  // Child windows close only when the lock state actually changes.
  if (v != s.lock) children_.CloseAll();
  s.lock = v;
  b->pressed = v != 0;
  SetVisible("mnuBatchEdit", v == 0);
  SetVisible("mnuImportCsv", v == 0);
  SetVisible("mnuImportConfig", v == 0);
  // Locking also turns the channel commands off; unlocking leaves them to ShowCHInfo.
  if (v != 0) ShowCHInfo(false);
  ShowUndoState();
  // Saved as "Lock" in the "language" section of the user's settings file.
  ini::Write(app_.MySetupPath(), kSetupSection, "Lock", std::to_string(v));
}

void MainWindowModel::ToggleFactory(int v) {
  AppSettings& s = app_.settings;
  ToolButton* b = Button("btnFactory");
  const std::string entry = services_.AskAccessCode();
  if (!AccessCodeAccepted(app_.MySetupPath(), entry)) {
    b->pressed = s.factory != 0;
    return;
  }
  s.factory = v;
  // Test mode follows the factory setting, and the test-data entry and tree node follow it too. No
  // child windows are closed here.
  app_.document.testMode = v != 0;
  b->pressed = v != 0;
  if (v != 0) {
    SetVisible("mnuTestData", true);
    AddTestDataNode();
  } else {
    SetVisible("mnuTestData", false);
    RemoveTestDataNode();
  }
  // Saved as "Factory" next to "Lock".
  ini::Write(app_.MySetupPath(), kSetupSection, "Factory", std::to_string(v));
}

}  // namespace tq
