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

constexpr const char* kSetupSection = "language";

// Menu entries in menu order: name, caption key, parent, shortcut, separator before.
struct MenuDef {
  const char* name;
  int key;
  const char* parent;
  const char* shortcut;
  bool separatorBefore;
};

constexpr MenuDef kMenuDefs[] = {
    {"mnuFile", 10000, "", "", false},
    {"mnuNew", 10001, "mnuFile", "Ctrl+N", false},
    {"mnuOpen", 10002, "mnuFile", "Ctrl+O", false},
    {"mnuSave", 10003, "mnuFile", "Ctrl+S", false},
    {"mnuSaveAs", 10004, "mnuFile", "", false},
    {"mnuImportCsv", 10007, "mnuFile", "", true},
    {"mnuExportCsv", 10008, "mnuFile", "", false},
    {"mnuExportConfig", 10009, "mnuFile", "", true},
    {"mnuImportConfig", 10010, "mnuFile", "", false},
    {"mnuPrint", 10005, "mnuFile", "", true},
    {"mnuExit", 10006, "mnuFile", "", true},
    {"mnuModel", 10100, "", "", false},
    {"mnuModelInfo", 10101, "mnuModel", "", false},
    {"mnuEdit", 10200, "", "", false},
    {"mnuUndo", kKeyUndo, "mnuEdit", "Ctrl+Z", false},
    {"mnuRedo", kKeyRedo, "mnuEdit", "Ctrl+Y; Ctrl+Shift+Z", false},
    {"mnuChannelInfo", 10201, "mnuEdit", "", true},
    {"mnuOptFeat", 10202, "mnuEdit", "", false},
    {"mnuFMFre", 10203, "mnuEdit", "", false},
    {"mnuDTMF", 10204, "mnuEdit", "", false},
    {"mnuTestFre", 10205, "mnuEdit", "", false},
    {"mnuEmbeddedMsg", 10206, "mnuEdit", "", false},
    {"mnuRadioInfo", 10207, "mnuEdit", "", false},
    {"mnuKeySet", 10208, "mnuEdit", "", false},
    {"mnuScan", 10209, "mnuEdit", "", false},
    {"mnuAlert", 10210, "mnuEdit", "", false},
    {"mnuBatchEdit", 10211, "mnuEdit", "", true},
    {"mnuTestData", 10212, "mnuEdit", "", false},
    {"mnuCompare", 10213, "mnuEdit", "", true},
    {"mnuProgram", 10300, "", "", false},
    {"mnuReadFromRadio", 10301, "mnuProgram", "", false},
    {"mnuWriteToRadio", 10302, "mnuProgram", "", false},
    {"mnuWriteMany", 10304, "mnuProgram", "", false},
    {"mnuPassword", 10303, "mnuProgram", "Ctrl+P", true},
    {"mnuSettings", 10400, "", "", false},
    {"mnuCommPort", 10401, "mnuSettings", "", false},
    {"mnuLanguage", 10402, "mnuSettings", "", false},
    {"mnuInitSettings", 10403, "mnuSettings", "", true},
    {"mnuWriteOptions", kKeyWriteOptionsMenu, "mnuSettings", "", false},
    {"mnuView", 10500, "", "", false},
    {"mnuViewTree", 10501, "mnuView", "", false},
    {"mnuViewToolbar", 10502, "mnuView", "", false},
    {"mnuViewStatusBar", 10503, "mnuView", "", false},
    {"mnuWindow", 10600, "", "", false},
    {"mnuCascade", 10601, "mnuWindow", "", false},
    {"mnuTileHorizontally", 0, "mnuWindow", "", false},
    {"mnuTileVertically", 0, "mnuWindow", "", false},
    {"mnuArrangeIcons", 0, "mnuWindow", "", false},
    {"mnuCloseAll", 10602, "mnuWindow", "", false},
    {"mnuHelp", 10700, "", "", false},
    {"mnuHelpTopics", 10701, "mnuHelp", "", false},
    {"mnuAbout", 10702, "mnuHelp", "", false},
    {"mnuOpenBackups", kKeyOpenBackupsMenu, "mnuHelp", "", true},
    {"MnuCHEdit", 10800, "", "", false},
    {"MnuCHCut", 10801, "MnuCHEdit", "Ctrl+X", false},
    {"MnuCHCopy", 10802, "MnuCHEdit", "Ctrl+C", false},
    {"MnuCHPaste", 10803, "MnuCHEdit", "Ctrl+V", false},
    {"MnuCHEditInsert", 10804, "MnuCHEdit", "Ctrl+I", true},
    {"MnuCHDelete", 10805, "MnuCHEdit", "Del", false},
    {"MnuCHMoveUp", 10806, "MnuCHEdit", "Ctrl+U", true},
    {"MnuCHMoveDown", 10807, "MnuCHEdit", "Ctrl+D", false},
    {"MnuCHHabits", 10808, "MnuCHEdit", "Ctrl+H", true},
};

// The window-arrangement entries keep fixed captions.
const char* FixedMenuText(const std::string& name) {
  if (name == "mnuTileHorizontally") return "Tile Windows &Horizontally";
  if (name == "mnuTileVertically") return "Tile Windows &Vertically";
  if (name == "mnuArrangeIcons") return "&Arrange Icons";
  return "";
}

struct ButtonDef {
  const char* key;
  int position;
  int tipKey;
  bool toggle;
};

constexpr ButtonDef kButtonDefs[] = {
    {"NewFile", 1, 11000, false},      {"OpenFile", 2, 11001, false},
    {"SaveFile", 3, 11002, false},     {"Print", 5, 11003, false},
    {"ReadRadio", 7, 11004, false},    {"CommSet", 8, 11005, false},
    {"WriteRadio", 9, 11006, false},   {"BtnCHCut", 11, 11010, false},
    {"BtnCHCopy", 12, 11011, false},   {"BtnCHPaste", 13, 11012, false},
    {"BtnCHInsert", 15, 11013, false}, {"BtnCHDelete", 16, 11014, false},
    {"BtnCHMoveUp", 17, 11015, false}, {"BtnCHMoveDown", 18, 11016, false},
    {"About", 20, 11007, false},       {"btnFactory", 22, 0, true},
    {"btnLock", 23, 0, true},
    {"Undo", 25, kKeyUndoTip, false},  {"Redo", 26, kKeyRedoTip, false},
};

// The channel-edit buttons are those at positions 11 to 19.
bool IsChannelButton(const ToolButton& b) { return b.position >= 11 && b.position <= 19; }

struct NodeDef {
  const char* key;
  int textKey;
};

constexpr NodeDef kNodeDefs[] = {
    {"N1", 12001}, {"N2", 12002},  {"N4", 12004},  {"N8", 12010},  {"N9", 12011},
    {"N10", 12012}, {"N11", 12013}, {"N6", 12006}, {"N7", 12007},
};
constexpr const char* kTestDataNode = "N11";
constexpr int kTestDataNodeText = 12013;

int ChannelCodeOfMenu(const std::string& name) {
  if (name == "MnuCHCut") return kChCut;
  if (name == "MnuCHCopy") return kChCopy;
  if (name == "MnuCHPaste") return kChPaste;
  if (name == "MnuCHEditInsert") return kChInsert;
  if (name == "MnuCHDelete") return kChDelete;
  if (name == "MnuCHMoveUp") return kChMoveUp;
  if (name == "MnuCHMoveDown") return kChMoveDown;
  if (name == "MnuCHHabits") return kChHabits;
  return kChNone;
}

int ChannelCodeOfButton(const std::string& key) {
  if (key == "BtnCHCut") return kChCut;
  if (key == "BtnCHCopy") return kChCopy;
  if (key == "BtnCHPaste") return kChPaste;
  if (key == "BtnCHInsert") return kChInsert;
  if (key == "BtnCHDelete") return kChDelete;
  if (key == "BtnCHMoveUp") return kChMoveUp;
  if (key == "BtnCHMoveDown") return kChMoveDown;
  return kChNone;
}

}  // namespace

MainWindowModel::MainWindowModel(AppCore& app, ChildWindows& children, MainTimers& timers,
                                 MainWindowServices& services)
    : app_(app), children_(children), timers_(timers), services_(services) {
  for (const auto& d : kMenuDefs) {
    MenuEntry e;
    e.name = d.name;
    e.key = d.key;
    e.fixedText = FixedMenuText(d.name);
    e.parent = d.parent;
    e.shortcut = d.shortcut;
    e.separatorBefore = d.separatorBefore;
    e.checkable = e.name == "mnuViewTree" || e.name == "mnuViewToolbar" ||
                  e.name == "mnuViewStatusBar";
    e.checked = e.checkable;
    e.text = e.key == 0 ? e.fixedText : std::string();
    menu_.push_back(std::move(e));
  }
  for (const auto& d : kButtonDefs) {
    ToolButton b;
    b.key = d.key;
    b.position = d.position;
    b.tipKey = d.tipKey;
    b.toggle = d.toggle;
    buttons_.push_back(std::move(b));
  }
  std::sort(buttons_.begin(), buttons_.end(),
            [](const ToolButton& a, const ToolButton& b) { return a.position < b.position; });
  app_.document.history.SetListener([this] { ShowUndoState(); });
}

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
  Button("btnFactory")->visible = testMarkerFound_;
  Button("btnLock")->visible = testMarkerFound_;
  // The test-data entry goes with factory test mode, as the factory toggle
  // shows and hides it.
  SetVisible("mnuTestData", testMarkerFound_ && doc.testMode);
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
  SetVisible("mnuHelpTopics", s.help);
  for (auto& b : buttons_)
    if (IsChannelButton(b)) b.enabled = false;
  channelCommandsShown_ = false;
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
  for (auto& e : menu_) e.text = e.key == 0 ? e.fixedText : t.Text(e.key);
  for (auto& b : buttons_) b.tip = b.tipKey == 0 ? std::string() : t.Text(b.tipKey);
  fileFilter_ = t.Text(9001) + " (*.dat)|*.dat";
  // A status text of the old language goes with it.
  statusText_.clear();
  RefreshStatusBar();
  ShowMainTxt();
  for (auto& n : tree_) n.text = t.Text(n.textKey);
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
  statusModel_ = DisplayModelName(doc.modelName) + "[" + doc.bandText + "]";
  Changed();
}

void MainWindowModel::SetStatusText(std::string text) {
  if (text == statusText_) return;
  statusText_ = std::move(text);
  Changed();
}

void MainWindowModel::ShowMainTxt() {
  const Document& doc = app_.document;
  const std::string model = DisplayModelName(doc.modelName);
  caption_ = app_.texts.Text(12000) + "[" + model + ":" + doc.bandText + "]" + "[" +
             app_.texts.Text(12009) + ":" + FileNameOf(doc.fileName) + "]";
  rootText_ = model;
  Changed();
}

void MainWindowModel::LoadTree() {
  tree_.clear();
  for (const auto& d : kNodeDefs) {
    if (std::string(d.key) == kTestDataNode && !app_.document.testMode) continue;
    tree_.push_back(TreeNode{d.key, d.textKey, app_.texts.Text(d.textKey)});
  }
  rootText_ = DisplayModelName(app_.document.modelName);
  SetVisible("mnuDTMF", true);
  Changed();
}

void MainWindowModel::AddTestDataNode() {
  if (HasTreeNode(kTestDataNode)) return;
  tree_.push_back(TreeNode{kTestDataNode, kTestDataNodeText, app_.texts.Text(kTestDataNodeText)});
}

void MainWindowModel::RemoveTestDataNode() {
  tree_.erase(std::remove_if(tree_.begin(), tree_.end(),
                             [](const TreeNode& n) { return n.key == kTestDataNode; }),
              tree_.end());
}

void MainWindowModel::ShowCHInfo(bool show) {
  const bool on = show && app_.settings.lock == 0;
  channelCommandsShown_ = on;
  SetVisible("MnuCHEdit", on);
  for (auto& b : buttons_) {
    if (!IsChannelButton(b)) continue;
    const auto it = channelCommandOffered_.find(b.key);
    b.enabled = on && (it == channelCommandOffered_.end() || it->second);
  }
  Changed();
}

void MainWindowModel::EnableChannelCommands(bool channelValid, bool clipboardFull) {
  struct Command {
    const char* menu;
    const char* button;  // empty: no button
    bool offered;
  };
  const Command commands[] = {
      {"MnuCHCut", "BtnCHCut", channelValid},          {"MnuCHCopy", "BtnCHCopy", channelValid},
      {"MnuCHPaste", "BtnCHPaste", clipboardFull},     {"MnuCHEditInsert", "BtnCHInsert", true},
      {"MnuCHDelete", "BtnCHDelete", true},            {"MnuCHMoveUp", "BtnCHMoveUp", true},
      {"MnuCHMoveDown", "BtnCHMoveDown", true},        {"MnuCHHabits", "", true},
  };
  for (const auto& c : commands) {
    if (auto* e = Entry(c.menu)) e->enabled = c.offered;
    if (*c.button == '\0') continue;
    channelCommandOffered_[c.button] = c.offered;
    if (auto* b = Button(c.button)) b->enabled = channelCommandsShown_ && c.offered;
  }
  Changed();
}

void MainWindowModel::OnActivate() {
  if (app_.settings.languageNumber == shownLanguage_) return;
  shownLanguage_ = app_.settings.languageNumber;
  Change_Language();
  children_.CloseAll();
  ShowPage(kChannelPageName);
}

void MainWindowModel::ShowPage(const std::string& name) {
  if (children_.IsOpen(name)) {
    children_.Focus(name);
    return;
  }
  if (!children_.CanCreate(name)) return;
  if (children_.Create(name)) children_.Cascade();
}

void MainWindowModel::SetSaveEditData() {
  if (children_.IsOpen(kChannelPageName)) children_.StoreChannelEdit();
}

void MainWindowModel::StartNewDocumentTimer() {
  children_.CloseAll();
  newDocTimerOn_ = true;
  timers_.Start(MainTimer::NewDocumentTimer, kNewDocumentTimerMs);
}

void MainWindowModel::ChannelCommand(int code) {
  SetSaveEditData();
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
  if (writeTimerOn_ || services_.TransferBusy()) return;
  services_.StoreEditsForWrite();
  writeTimerOn_ = true;
  timers_.Start(MainTimer::WaitSaveDataTimer, kWaitSaveDataTimerMs);
}

void MainWindowModel::ReadReceived() {
  CloseCurAllWindows();
  readOkTimerOn_ = true;
  timers_.Start(MainTimer::ReadOKTimer, kReadOKTimerMs);
}

void MainWindowModel::OnTimer(MainTimer timer) {
  timers_.Stop(timer);
  switch (timer) {
    case MainTimer::NewDocumentTimer:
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
  if (e == nullptr || !e->enabled) return;

  if (const int code = ChannelCodeOfMenu(name); code != kChNone) {
    ChannelCommand(code);
  } else if (name == "mnuUndo" || name == "mnuRedo") {
    UndoRedo(name == "mnuRedo");
  } else if (name == "mnuNew") {
    if (services_.FileNew()) StartNewDocumentTimer();
  } else if (name == "mnuOpen") {
    services_.FileOpen();
  } else if (name == "mnuSave") {
    services_.FileSave();
  } else if (name == "mnuSaveAs") {
    services_.FileSaveAs();
  } else if (name == "mnuImportCsv" || name == "mnuExportCsv") {
    SetSaveEditData();  // the edit in progress belongs to the list
    if (name == "mnuImportCsv") services_.ImportChannelsCsv();
    else services_.ExportChannelsCsv();
  } else if (name == "mnuImportConfig" || name == "mnuExportConfig" || name == "mnuCompare") {
    SetSaveEditData();  // the edit in progress belongs to the document
    if (name == "mnuImportConfig") {
      if (app_.settings.lock == 0 && services_.ImportConfigText()) {
        children_.ReShowPages();
        ShowUndoState();
      }
    } else if (name == "mnuExportConfig") {
      services_.ExportConfigText();
    } else {
      services_.CompareWithFile();
    }
  } else if (name == "mnuPrint") {
    services_.Print();
  } else if (name == "mnuExit") {
    services_.Exit();
  } else if (name == "mnuModelInfo") {
    services_.ShowModelInfo();
  } else if (name == "mnuChannelInfo") {
    ShowPage(kChannelPageName);
  } else if (name == "mnuOptFeat") {
    ShowPage(kOptionalFeaturesPageName);
  } else if (name == "mnuDTMF") {
    ShowPage(kDtmfPageName);
  } else if (name == "mnuEmbeddedMsg") {
    ShowPage(kMessagePageName);
  } else if (name == "mnuRadioInfo") {
    services_.ReadRadioInfo();
  } else if (name == "mnuKeySet") {
    ShowPage(kKeyPageName);
  } else if (name == "mnuScan") {
    ShowPage(kScanPageName);
  } else if (name == "mnuAlert") {
    ShowPage(kAlertPageName);
  } else if (name == "mnuBatchEdit") {
    services_.ShowBatchEdit();
  } else if (name == "mnuTestData") {
    services_.ShowTestData();
  } else if (name == "mnuReadFromRadio") {
    ReadFromRadio();
  } else if (name == "mnuWriteToRadio") {
    WriteToRadio();
  } else if (name == "mnuWriteMany") {
    if (services_.TransferBusy()) return;
    services_.StoreEditsForWrite();
    services_.ShowWriteMany();
  } else if (name == "mnuPassword") {
    services_.ShowPassword();
  } else if (name == "mnuCommPort") {
    services_.ShowPortSettings();
    RefreshStatusBar();
  } else if (name == "mnuLanguage") {
    services_.ShowLanguage();
  } else if (name == "mnuWriteOptions") {
    services_.ShowWriteOptions();
  } else if (name == "mnuInitSettings") {
    if (services_.InitialiseSettings()) StartNewDocumentTimer();
  } else if (name == "mnuViewTree") {
    treeVisible_ = !treeVisible_;
    Entry(name)->checked = treeVisible_;
  } else if (name == "mnuViewToolbar") {
    toolbarVisible_ = !toolbarVisible_;
    Entry(name)->checked = toolbarVisible_;
  } else if (name == "mnuViewStatusBar") {
    statusBarVisible_ = !statusBarVisible_;
    Entry(name)->checked = statusBarVisible_;
  } else if (name == "mnuCascade") {
    children_.Cascade();
  } else if (name == "mnuCloseAll") {
    CloseCurAllWindows();
  } else if (name == "mnuTileHorizontally" || name == "mnuTileVertically") {
    children_.Tile();
  } else if (name == "mnuAbout") {
    services_.ShowAbout();
  } else if (name == "mnuOpenBackups") {
    services_.OpenBackupsFolder();
  }
  Changed();
}

void MainWindowModel::OnButton(const std::string& key, bool pressed) {
  const ToolButton* b = FindButton(key);
  if (b == nullptr || !b->visible || !b->enabled) return;

  if (const int code = ChannelCodeOfButton(key); code != kChNone) {
    ChannelCommand(code);
  } else if (key == "Undo" || key == "Redo") {
    UndoRedo(key == "Redo");
  } else if (key == "NewFile") {
    services_.FileNewAtOnce();
  } else if (key == "OpenFile") {
    services_.FileOpen();
  } else if (key == "SaveFile") {
    services_.FileSave();
  } else if (key == "Print") {
    services_.Print();
  } else if (key == "ReadRadio") {
    ReadFromRadio();
  } else if (key == "CommSet") {
    services_.ShowPortSettings();
    RefreshStatusBar();
  } else if (key == "WriteRadio") {
    WriteToRadio();
  } else if (key == "About") {
    services_.ShowAbout();
  } else if (key == "btnFactory") {
    ToggleFactory(pressed ? 1 : 0);
  } else if (key == "btnLock") {
    ToggleLock(pressed ? 1 : 0);
  }
  Changed();
}

void MainWindowModel::OnTreeNode(const std::string& key) {
  if (key == "N1") {
    ShowPage(kChannelPageName);
  } else if (key == "N2") {
    ShowPage(kOptionalFeaturesPageName);
  } else if (key == "N4") {
    ShowPage(kDtmfPageName);
  } else if (key == "N8") {
    ShowPage(kKeyPageName);
  } else if (key == "N9") {
    ShowPage(kScanPageName);
  } else if (key == "N10") {
    ShowPage(kAlertPageName);
  } else if (key == "N11") {
    services_.ShowTestData();
  } else if (key == "N6") {
    ShowPage(kMessagePageName);
  } else if (key == "N7") {
    services_.ReadRadioInfo();
  }
  Changed();
}

// v is the state the button asks for; a wrong code puts the button back to
// the mode as it was.
void MainWindowModel::ToggleLock(int v) {
  AppSettings& s = app_.settings;
  ToolButton* b = Button("btnLock");
  const std::string entry = services_.AskAccessCode();
  if (!AccessCodeAccepted(app_.MySetupPath(), entry)) {
    b->pressed = s.lock != 0;
    return;
  }
  if (v != s.lock) children_.CloseAll();
  s.lock = v;
  b->pressed = v != 0;
  SetVisible("mnuBatchEdit", v == 0);
  SetVisible("mnuImportCsv", v == 0);
  SetVisible("mnuImportConfig", v == 0);
  if (v != 0) ShowCHInfo(false);
  ShowUndoState();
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
  app_.document.testMode = v != 0;
  b->pressed = v != 0;
  if (v != 0) {
    SetVisible("mnuTestData", true);
    AddTestDataNode();
  } else {
    SetVisible("mnuTestData", false);
    RemoveTestDataNode();
  }
  ini::Write(app_.MySetupPath(), kSetupSection, "Factory", std::to_string(v));
}

}  // namespace tq
