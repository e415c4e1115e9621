// The main window's rules without a window: menu and toolbar states, the
// navigation tree, caption and status texts, the lock and factory toggles,
// child windows and the deferred commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "GuiModelFixture.h"
#include "app/core/AccessCode.h"
#include "app/core/MainWindowModel.h"
#include "platform/core/IniFile.h"

namespace tq {
namespace {

using fakes::GuiModelInstallation;

// Child windows that only record what the model asks. Only the channel page and the
// radio-information page can be created by default, so choosing any other page must stay inert.
// Create always succeeds and marks the window open. Close is not logged; CloseAll is, as "close
// all".
class FakeChildren : public ChildWindows {
 public:
  std::set<std::string> creatable{kChannelPageName, kRadioInfoPageName};
  std::set<std::string> open;
  std::vector<std::string> log;

  bool IsOpen(const std::string& n) const override { return open.count(n) != 0; }
  bool CanCreate(const std::string& n) const override { return creatable.count(n) != 0; }
  bool Create(const std::string& n) override {
    log.push_back("create " + n);
    open.insert(n);
    return true;
  }
  void Focus(const std::string& n) override { log.push_back("focus " + n); }
  void Close(const std::string& n) override { open.erase(n); }
  void CloseAll() override {
    log.push_back("close all");
    open.clear();
  }
  void Cascade() override { log.push_back("cascade"); }
  void StoreChannelEdit() override { log.push_back("store channel edit"); }
  void ReShowPages() override { log.push_back("reshow pages"); }
  // Counts exact log entries, for checks that a step happened exactly once.
  int Count(const std::string& entry) const {
    return static_cast<int>(std::count(log.begin(), log.end(), entry));
  }
};

// Holds each started timer with its interval. Starting it again overwrites the interval; stopping
// it erases it, so Running means started and not stopped since.
class FakeTimers : public MainTimers {
 public:
  std::map<MainTimer, int> running;  // timer -> interval
  void Start(MainTimer t, int ms) override { running[t] = ms; }
  void Stop(MainTimer t) override { running.erase(t); }
  bool Running(MainTimer t) const { return running.count(t) != 0; }
};

// Records each call by name. newIsDue is what FileNew returns and so decides whether a menu New
// starts its timer. saveChangesGoesOn is the answer to the save question before a read. accessCode
// is what the access-code question returns. busy is what TransferBusy reports.
class FakeServices : public MainWindowServices {
 public:
  std::vector<std::string> calls;
  std::vector<int> channelCommands;
  std::string accessCode;
  bool newIsDue = true;
  bool saveChangesGoesOn = true;

  bool FileNew() override {
    calls.push_back("FileNew");
    return newIsDue;
  }
  void FileNewAtOnce() override { calls.push_back("FileNewAtOnce"); }
  void CreateNewDocument() override { calls.push_back("CreateNewDocument"); }
  bool SaveChangesFirst() override {
    calls.push_back("SaveChangesFirst");
    return saveChangesGoesOn;
  }
  void StartRead() override { calls.push_back("StartRead"); }
  void StartWrite() override { calls.push_back("StartWrite"); }
  void ReadRadioInfo() override { calls.push_back("ReadRadioInfo"); }
  void StoreEditsForWrite() override { calls.push_back("StoreEditsForWrite"); }
  void ApplyRead() override { calls.push_back("ApplyRead"); }
  bool TransferBusy() const override { return busy; }
  bool busy = false;
  void ShowTestData() override { calls.push_back("ShowTestData"); }
  std::string AskAccessCode() override {
    calls.push_back("AskAccessCode");
    return accessCode;
  }
  // Channel commands are recorded by code in a list of their own, apart from the named calls.
  void RunChannelCommand(int code) override { channelCommands.push_back(code); }
};

// One loaded installation with fakes for everything the model reaches outside the application. The
// default setup has lock and factory off, port 3 and language 1.
struct MainFixture {
  GuiModelInstallation inst;
  FakeChildren children;
  FakeTimers timers;
  FakeServices services;
  // Members are initialized in declaration order, so the model, declared last, receives
  // collaborators that are already built.
  MainWindowModel model{*inst.app, children, timers, services};

  explicit MainFixture(const std::string& mysetup =
                           "[language]\nIsFirstRun=0\ncomPort=3\nLock=0\nFactory=0\nCurrentLanguage=1\n")
      : inst(mysetup) {}

  // The named menu entry must exist: the result of FindMenu is dereferenced without a check.
  bool Visible(const char* menu) const { return model.FindMenu(menu)->visible; }
  const ToolButton& Btn(const char* key) const { return *model.FindButton(key); }
  std::vector<std::string> TreeKeys() const {
    std::vector<std::string> keys;
    for (const auto& n : model.Tree()) keys.push_back(n.key);
    return keys;
  }
  // Toolbar positions 11 to 19 hold the channel buttons (Cut 11 through Move Down 18). Their keys
  // are returned in the order Buttons lists them.
  std::vector<std::string> ChannelButtonsEnabled() const {
    std::vector<std::string> on;
    for (const auto& b : model.Buttons())
      if (b.position >= 11 && b.position <= 19 && b.enabled) on.push_back(b.key);
    return on;
  }
};

// The tree when the test-data node N11 is absent; N10 comes before N6.
const std::vector<std::string> kTreeWithoutTestData = {"N1", "N2", "N4", "N8", "N9", "N10", "N6", "N7"};
const std::vector<std::string> kChannelButtons = {"BtnCHCut",    "BtnCHCopy",   "BtnCHPaste",
                                                  "BtnCHInsert", "BtnCHDelete", "BtnCHMoveUp",
                                                  "BtnCHMoveDown"};

// The setup stores lock and factory as 1 and the document is in test mode. Without the marker,
// both toggles are hidden and all three modes are off for this run. Batch edit is visible because
// the lock is now 0.
TEST(MainWindowModel, LoadWithoutTheMarkerHidesTheTogglesAndForcesTheModesOff) {
  MainFixture f("[language]\nIsFirstRun=0\nLock=1\nFactory=1\nCurrentLanguage=1\n");
  f.inst.app->document.testMode = true;
  f.model.SetTestMarkerFound(false);
  f.model.Load();

  EXPECT_FALSE(f.Btn("btnFactory").visible);
  EXPECT_FALSE(f.Btn("btnLock").visible);
  EXPECT_FALSE(f.Visible("mnuTestData"));
  EXPECT_EQ(f.inst.app->settings.lock, 0);
  EXPECT_EQ(f.inst.app->settings.factory, 0);
  EXPECT_FALSE(f.inst.app->document.testMode);
  EXPECT_TRUE(f.Visible("mnuBatchEdit"));
  // Only for this run: the file keeps the stored modes.
  EXPECT_EQ(ini::Read(f.inst.MySetup(), "language", "Lock"), "1");
}

// The default setup, without a marker.
TEST(MainWindowModel, LoadHidesTheEntriesThatAreNeverOffered) {
  MainFixture f;
  f.model.Load();
  for (const char* hidden : {"mnuFMFre", "mnuTestFre", "MnuCHEdit", "mnuTileHorizontally",
                             "mnuTileVertically", "mnuArrangeIcons", "mnuHelpTopics"})
    EXPECT_FALSE(f.Visible(hidden)) << hidden;
  for (const char* shown : {"mnuDTMF", "mnuRadioInfo", "mnuCascade", "mnuCloseAll", "mnuAbout"})
    EXPECT_TRUE(f.Visible(shown)) << shown;
  EXPECT_TRUE(f.ChannelButtonsEnabled().empty());
  EXPECT_FALSE(f.timers.Running(MainTimer::ChannelEditTimer));
  EXPECT_EQ(f.TreeKeys(), kTreeWithoutTestData);
  // The channel page is opened (and, once open, the windows are cascaded).
  EXPECT_EQ(f.children.log, (std::vector<std::string>{"create frmCommChInfo", "cascade"}));
}

// With the marker, the toggles show the stored modes pressed. The factory mode keeps test mode, so
// N11 is inserted between N10 and N6. The lock hides batch edit.
TEST(MainWindowModel, MarkerShowsTheTogglesWithTheStoredModes) {
  MainFixture f("[language]\nIsFirstRun=0\nLock=1\nFactory=1\nCurrentLanguage=1\n");
  f.inst.app->document.testMode = true;
  f.model.SetTestMarkerFound(true);
  f.model.Load();

  EXPECT_TRUE(f.Btn("btnFactory").visible);
  EXPECT_TRUE(f.Btn("btnFactory").pressed);
  EXPECT_TRUE(f.Btn("btnLock").visible);
  EXPECT_TRUE(f.Btn("btnLock").pressed);
  EXPECT_TRUE(f.Visible("mnuTestData"));
  EXPECT_FALSE(f.Visible("mnuBatchEdit"));  // lock hides batch edit
  EXPECT_EQ(f.TreeKeys(), (std::vector<std::string>{"N1", "N2", "N4", "N8", "N9", "N10", "N11", "N6", "N7"}));
}

// Test mode is requested but the factory mode is off: test mode is dropped and the test-data node
// and menu stay away. The factory toggle is still shown, unpressed, because the marker was found.
TEST(MainWindowModel, TestModeNeedsTheFactoryMode) {
  MainFixture f("[language]\nIsFirstRun=0\nLock=0\nFactory=0\nCurrentLanguage=1\n");
  f.inst.app->document.testMode = true;
  f.model.SetTestMarkerFound(true);
  f.model.Load();
  EXPECT_FALSE(f.inst.app->document.testMode);
  EXPECT_FALSE(f.model.HasTreeNode("N11"));
  EXPECT_FALSE(f.Visible("mnuTestData"));
  EXPECT_FALSE(f.Btn("btnFactory").pressed);
  EXPECT_TRUE(f.Btn("btnFactory").visible);
}

// The channel commands are offered only when the lock is 0 and the channel page is active. Each of
// the other three combinations leaves the Edit entry hidden and every channel button off.
TEST(MainWindowModel, ChannelCommandsFollowTheChannelPageAndTheLock) {
  struct Case {
    int lock;
    bool active;
    bool shown;
  } cases[] = {{0, true, true}, {0, false, false}, {1, true, false}, {1, false, false}};
  for (const auto& c : cases) {
    MainFixture f;
    f.model.Load();
    f.inst.app->settings.lock = c.lock;
    f.model.ShowCHInfo(c.active);
    EXPECT_EQ(f.Visible("MnuCHEdit"), c.shown) << c.lock << c.active;
    EXPECT_EQ(f.ChannelButtonsEnabled(), c.shown ? kChannelButtons : std::vector<std::string>{})
        << c.lock << c.active;
    // Buttons outside 11..19 are not touched.
    EXPECT_TRUE(f.Btn("About").enabled);
    EXPECT_TRUE(f.Btn("WriteRadio").enabled);
  }
}

// The first argument of EnableChannelCommands governs cut and copy, the second paste. Insert,
// delete, the moves and the habits entry do not depend on either.
TEST(MainWindowModel, ChannelCommandsFollowTheCurrentChannel) {
  MainFixture f;
  f.model.Load();
  f.model.ShowCHInfo(true);
  // With (false, false), four buttons are on: insert, delete and the two moves.
  f.model.EnableChannelCommands(false, false);  // an empty position, nothing copied yet
  EXPECT_EQ(f.ChannelButtonsEnabled(),
            (std::vector<std::string>{"BtnCHInsert", "BtnCHDelete", "BtnCHMoveUp", "BtnCHMoveDown"}));
  EXPECT_FALSE(f.model.FindMenu("MnuCHCut")->enabled);
  EXPECT_FALSE(f.model.FindMenu("MnuCHPaste")->enabled);
  EXPECT_TRUE(f.model.FindMenu("MnuCHHabits")->enabled);
  f.model.EnableChannelCommands(true, true);
  EXPECT_EQ(f.ChannelButtonsEnabled(), kChannelButtons);
  EXPECT_TRUE(f.model.FindMenu("MnuCHCopy")->enabled);

  // Leaving the channel page, or lock mode, keeps every button off.
  f.model.ShowCHInfo(false);
  f.model.EnableChannelCommands(true, true);
  EXPECT_TRUE(f.ChannelButtonsEnabled().empty());
  f.inst.app->settings.lock = 1;
  f.model.ShowCHInfo(true);
  f.model.EnableChannelCommands(true, true);
  EXPECT_TRUE(f.ChannelButtonsEnabled().empty());
  // Back on an empty position: cut and copy stay off when the page is active again.
  f.inst.app->settings.lock = 0;
  // The last channel state is kept and applied when the page becomes active: (false, true) gives
  // paste and the four position commands, but not cut or copy.
  f.model.EnableChannelCommands(false, true);
  f.model.ShowCHInfo(true);
  EXPECT_EQ(f.ChannelButtonsEnabled(), (std::vector<std::string>{"BtnCHPaste", "BtnCHInsert", "BtnCHDelete",
                                                                  "BtnCHMoveUp", "BtnCHMoveDown"}));
}

// The caption shows only the file's base name ("shop.dat" from the full path). The port status
// comes from comPort=3 as "Port: COM3". The background picture is chosen by the language number
// (BK_1 for language 1).
TEST(MainWindowModel, CaptionStatusAndFilterComeFromTheLanguageTexts) {
  MainFixture f;
  f.inst.app->document.fileName = "/home/user/radios/shop.dat";
  f.model.Load();
  EXPECT_EQ(f.model.Caption(), "TQ-318 Programming Software[TQ-318:400 - 480 MHz][File:shop.dat]");
  EXPECT_EQ(f.model.RootText(), "TQ-318");
  EXPECT_EQ(f.model.StatusModel(), "TQ-318[400 - 480 MHz]");
  EXPECT_EQ(f.model.StatusPort(), "Port: COM3");
  EXPECT_EQ(f.model.FileFilter(), "TQ-318 Data File (*.dat)|*.dat");
  EXPECT_EQ(f.model.FindMenu("mnuReadFromRadio")->text, "&Read from Radio");
  EXPECT_EQ(f.model.FindMenu("mnuTileVertically")->text, "Tile Windows &Vertically");
  EXPECT_EQ(f.Btn("ReadRadio").tip, "Read from Radio");
  EXPECT_EQ(f.Btn("btnLock").tip, "");
  EXPECT_EQ(f.model.Tree()[0].text, "Channel Information");
  EXPECT_EQ(f.model.BackgroundPicture(), f.inst.dir / "V200/PIC/BK_1.jpg");

  // After the model name, band and device path change, Change_Language rebuilds the texts: the
  // caption and status follow the new model and band. A device path, once set, replaces the COM
  // text in the port status.
  f.inst.app->document.modelName = "MV734";
  f.inst.app->document.SetBandText("136 - 174 MHz");
  f.inst.app->settings.port.devicePath = "/dev/ttyUSB0";
  f.model.Change_Language();
  EXPECT_EQ(f.model.Caption(), "TQ-318 Programming Software[TQ-318G:136 - 174 MHz][File:shop.dat]");
  EXPECT_EQ(f.model.StatusModel(), "TQ-318G[136 - 174 MHz]");
  EXPECT_EQ(f.model.StatusPort(), "/dev/ttyUSB0");
}

// The first choice creates the page and cascades the windows; the second only focuses the open
// page.
TEST(MainWindowModel, ChoosingAnOpenPageAgainFocusesIt) {
  MainFixture f;
  f.model.Load();
  f.children.log.clear();
  f.model.ShowPage(kRadioInfoPageName);
  f.model.ShowPage(kRadioInfoPageName);
  EXPECT_EQ(f.children.log,
            (std::vector<std::string>{"create FrmLocalInfo", "cascade", "focus FrmLocalInfo"}));
  EXPECT_TRUE(f.model.FindWindowByName(kRadioInfoPageName));
}

// None of these pages can be created by the fake, and N99 names no node. Neither a child window
// nor a service is touched.
TEST(MainWindowModel, PagesThatDoNotExistStayInert) {
  MainFixture f;
  f.model.Load();
  f.children.log.clear();
  for (const char* node : {"N2", "N4", "N8", "N9", "N10", "N6", "N99"}) f.model.OnTreeNode(node);
  for (const char* menu : {"mnuOptFeat", "mnuDTMF", "mnuEmbeddedMsg", "mnuKeySet", "mnuScan", "mnuAlert"})
    f.model.OnMenu(menu);
  EXPECT_TRUE(f.children.log.empty());
  EXPECT_TRUE(f.services.calls.empty());
}

// The radio-information node and menu both go straight to the information read; no child window is
// involved.
TEST(MainWindowModel, RadioInformationNodeAndMenuStartTheInformationRead) {
  MainFixture f;
  f.model.Load();
  f.model.OnTreeNode("N7");
  f.model.OnMenu("mnuRadioInfo");
  EXPECT_EQ(f.services.calls, (std::vector<std::string>{"ReadRadioInfo", "ReadRadioInfo"}));
}

// A read replaces the document: the channel page stores its edit, then the
// save question comes first, and a stopped question starts no read.
TEST(MainWindowModel, ReadFromRadioAsksTheSaveQuestionFirst) {
  // The save question's answer decides whether StartRead follows. The result is the same from the
  // menu and from the toolbar.
  for (const bool goesOn : {true, false}) {
    for (const bool fromMenu : {true, false}) {
      MainFixture f;
      f.model.Load();
      f.children.log.clear();
      f.services.saveChangesGoesOn = goesOn;
      fromMenu ? f.model.OnMenu("mnuReadFromRadio") : f.model.OnButton("ReadRadio");
      EXPECT_EQ(f.children.log, std::vector<std::string>{"store channel edit"});
      EXPECT_EQ(f.services.calls, goesOn ? (std::vector<std::string>{"SaveChangesFirst", "StartRead"})
                                         : std::vector<std::string>{"SaveChangesFirst"});
    }
  }
}

// A write: the editing windows store their edits at once, the write itself
// starts on the tick of WaitSaveDataTimer (100 ms); a second click meanwhile,
// or a click while a transfer runs, starts nothing.
TEST(MainWindowModel, WriteStoresTheEditsAndStartsOnTheTickOfItsTimer) {
  // The same sequence is checked once through the menu entry and once through the toolbar button.
  for (const bool fromMenu : {true, false}) {
    MainFixture f;
    f.model.Load();
    auto click = [&] { fromMenu ? f.model.OnMenu("mnuWriteToRadio") : f.model.OnButton("WriteRadio"); };
    click();
    EXPECT_EQ(f.services.calls, std::vector<std::string>{"StoreEditsForWrite"});
    ASSERT_TRUE(f.timers.Running(MainTimer::WaitSaveDataTimer));
    EXPECT_EQ(f.timers.running[MainTimer::WaitSaveDataTimer], 100);
    EXPECT_TRUE(f.model.WaitSaveDataTimerEnabled());
    click();
    // While WaitSaveDataTimer is pending, a second click adds no call.
    EXPECT_EQ(f.services.calls.size(), 1u);
    f.model.OnTimer(MainTimer::WaitSaveDataTimer);
    EXPECT_EQ(f.services.calls, (std::vector<std::string>{"StoreEditsForWrite", "StartWrite"}));
    EXPECT_FALSE(f.model.WaitSaveDataTimerEnabled());
    // The first tick stopped the timer, so a late tick must not start a second write.
    f.model.OnTimer(MainTimer::WaitSaveDataTimer);  // a stray tick
    EXPECT_EQ(f.services.calls.size(), 2u);

    f.services.calls.clear();
    // While a transfer runs, a click neither stores edits nor starts the timer.
    f.services.busy = true;
    click();
    EXPECT_TRUE(f.services.calls.empty());
    EXPECT_FALSE(f.timers.Running(MainTimer::WaitSaveDataTimer));
  }
}

// A read that ended well: the child windows close at once; the read goes
// into the document on the tick of ReadOKTimer (500 ms), once.
TEST(MainWindowModel, AReceivedReadClosesTheWindowsAndIsAppliedOnTheTickOfItsTimer) {
  // The windows close before the read is applied. Nothing reaches the services until ReadOKTimer
  // ticks, and a second tick applies nothing more.
  MainFixture f;
  f.model.Load();
  f.children.log.clear();
  f.model.ReadReceived();
  EXPECT_EQ(f.children.log, std::vector<std::string>{"close all"});
  EXPECT_TRUE(f.children.open.empty());
  ASSERT_TRUE(f.timers.Running(MainTimer::ReadOKTimer));
  EXPECT_EQ(f.timers.running[MainTimer::ReadOKTimer], 500);
  EXPECT_TRUE(f.services.calls.empty());
  f.model.OnTimer(MainTimer::ReadOKTimer);
  EXPECT_EQ(f.services.calls, std::vector<std::string>{"ApplyRead"});
  EXPECT_FALSE(f.model.ReadOKTimerEnabled());
  f.model.OnTimer(MainTimer::ReadOKTimer);
  EXPECT_EQ(f.services.calls.size(), 1u);
}

// The toolbar button calls FileNewAtOnce with no timer. The menu calls FileNew; when that returns
// true, the windows close and the 100 ms NewDocumentTimer starts. Its tick creates the document
// and reopens the channel page.
TEST(MainWindowModel, ToolbarNewFileDoesNotAskWhileMenuNewGoesThroughTheTimer) {
  MainFixture f;
  f.model.Load();
  f.model.OnButton("NewFile");
  EXPECT_EQ(f.services.calls, (std::vector<std::string>{"FileNewAtOnce"}));
  EXPECT_FALSE(f.timers.Running(MainTimer::NewDocumentTimer));

  f.services.calls.clear();
  f.children.log.clear();
  f.model.OnMenu("mnuNew");
  EXPECT_EQ(f.services.calls, (std::vector<std::string>{"FileNew"}));
  ASSERT_TRUE(f.timers.Running(MainTimer::NewDocumentTimer));
  EXPECT_EQ(f.timers.running[MainTimer::NewDocumentTimer], 100);
  EXPECT_EQ(f.children.Count("close all"), 1);

  f.model.OnTimer(MainTimer::NewDocumentTimer);
  EXPECT_FALSE(f.timers.Running(MainTimer::NewDocumentTimer));
  EXPECT_EQ(f.services.calls, (std::vector<std::string>{"FileNew", "CreateNewDocument"}));
  EXPECT_EQ(f.children.Count("create frmCommChInfo"), 1);
  // A late second tick does nothing.
  f.model.OnTimer(MainTimer::NewDocumentTimer);
  EXPECT_EQ(f.services.calls.size(), 2u);

  // Cancelled questions: no timer.
  f.services.newIsDue = false;
  // FileNew now returns false, so the timer is not started.
  f.model.OnMenu("mnuNew");
  EXPECT_FALSE(f.timers.Running(MainTimer::NewDocumentTimer));
}

// Paste first stores the open cell edit and starts the 20 ms ChannelEditTimer. The command code
// reaches the services only on the tick, and only once.
TEST(MainWindowModel, ChannelEditCommandsRunOnTheTickOfTheirTimer) {
  MainFixture f;
  f.model.Load();
  f.model.ShowCHInfo(true);
  f.children.log.clear();

  f.model.OnMenu("MnuCHPaste");
  EXPECT_EQ(f.children.log, (std::vector<std::string>{"store channel edit"}));
  ASSERT_TRUE(f.timers.Running(MainTimer::ChannelEditTimer));
  EXPECT_EQ(f.timers.running[MainTimer::ChannelEditTimer], 20);
  EXPECT_TRUE(f.services.channelCommands.empty());  // not before the tick

  f.model.OnTimer(MainTimer::ChannelEditTimer);
  EXPECT_FALSE(f.timers.Running(MainTimer::ChannelEditTimer));
  EXPECT_EQ(f.services.channelCommands, (std::vector<int>{kChPaste}));
  f.model.OnTimer(MainTimer::ChannelEditTimer);
  EXPECT_EQ(f.services.channelCommands.size(), 1u);

  // Buttons and menu entries queue their codes the same way; each tick runs the queued code, so
  // the list grows in order: paste, move down, habits.
  f.model.OnButton("BtnCHMoveDown");
  f.model.OnTimer(MainTimer::ChannelEditTimer);
  f.model.OnMenu("MnuCHHabits");
  f.model.OnTimer(MainTimer::ChannelEditTimer);
  EXPECT_EQ(f.services.channelCommands, (std::vector<int>{kChPaste, kChMoveDown, kChHabits}));

  // Disabled buttons do nothing.
  f.model.ShowCHInfo(false);
  f.model.OnButton("BtnCHCut");
  EXPECT_FALSE(f.timers.Running(MainTimer::ChannelEditTimer));
}

// "943" is the code accepted when the setup stores no AccessCode. Switching factory on twice
// leaves one N11 node. The last node's text is "Test Data", so a node added at run time follows
// every other node. The mode is written to the setup file.
TEST(MainWindowModel, FactoryOnTwiceAddsTheTestDataNodeOnce) {
  MainFixture f;
  f.model.SetTestMarkerFound(true);
  f.model.Load();
  f.services.accessCode = "943";
  f.model.OnButton("btnFactory", true);
  f.model.OnButton("btnFactory", true);
  EXPECT_EQ(std::count_if(f.model.Tree().begin(), f.model.Tree().end(),
                          [](const TreeNode& n) { return n.key == "N11"; }),
            1);
  EXPECT_EQ(f.model.Tree().back().text, "Test Data");
  EXPECT_TRUE(f.inst.app->document.testMode);
  EXPECT_TRUE(f.Visible("mnuTestData"));
  EXPECT_TRUE(f.Btn("btnFactory").pressed);
  EXPECT_EQ(ini::Read(f.inst.MySetup(), "language", "Factory"), "1");
  f.services.calls.clear();
  f.model.OnMenu("mnuTestData");
  f.model.OnTreeNode("N11");
  EXPECT_EQ(f.services.calls, (std::vector<std::string>{"ShowTestData", "ShowTestData"}));

  // Switching factory off removes the node and the menu, clears test mode and writes 0.
  f.model.OnButton("btnFactory", false);
  EXPECT_FALSE(f.model.HasTreeNode("N11"));
  EXPECT_FALSE(f.Visible("mnuTestData"));
  EXPECT_FALSE(f.inst.app->document.testMode);
  EXPECT_EQ(ini::Read(f.inst.MySetup(), "language", "Factory"), "0");
}

TEST(MainWindowModel, WrongAccessCodePutsTheToggleBack) {
  MainFixture f;
  f.model.SetTestMarkerFound(true);
  f.model.Load();
  f.children.log.clear();
  // Empty, a wrong digit, an extra digit and a leading space are all refused: the code must match
  // exactly, untrimmed. A refused toggle springs back unpressed and leaves both modes at 0.
  for (const char* wrong : {"", "944", "9430", " 943"}) {
    f.services.accessCode = wrong;
    f.model.OnButton("btnLock", true);
    f.model.OnButton("btnFactory", true);
    EXPECT_FALSE(f.Btn("btnLock").pressed) << wrong;
    EXPECT_FALSE(f.Btn("btnFactory").pressed) << wrong;
    EXPECT_EQ(f.inst.app->settings.lock, 0);
    EXPECT_EQ(f.inst.app->settings.factory, 0);
  }
  // No refusal closed any window, and the setup file still holds Lock=0.
  EXPECT_TRUE(f.children.log.empty());
  EXPECT_EQ(ini::Read(f.inst.MySetup(), "language", "Lock"), "0");
}

// An accepted lock sets the mode, closes every child window and hides batch edit and the channel
// commands. The lock is written to the setup file.
TEST(MainWindowModel, LockClosesThePagesHidesBatchEditAndIsWritten) {
  MainFixture f;
  f.model.SetTestMarkerFound(true);
  f.model.Load();
  f.model.ShowCHInfo(true);
  f.services.accessCode = "943";
  f.model.OnButton("btnLock", true);
  EXPECT_EQ(f.inst.app->settings.lock, 1);
  EXPECT_TRUE(f.Btn("btnLock").pressed);
  EXPECT_EQ(f.children.Count("close all"), 1);
  EXPECT_FALSE(f.Visible("mnuBatchEdit"));
  EXPECT_FALSE(f.Visible("MnuCHEdit"));
  EXPECT_TRUE(f.ChannelButtonsEnabled().empty());
  EXPECT_EQ(ini::Read(f.inst.MySetup(), "language", "Lock"), "1");

  // Even while the channel page is active, lock mode keeps the commands off.
  f.model.ShowCHInfo(true);
  EXPECT_FALSE(f.Visible("MnuCHEdit"));

  f.model.OnButton("btnLock", false);
  EXPECT_EQ(f.inst.app->settings.lock, 0);
  EXPECT_TRUE(f.Visible("mnuBatchEdit"));
  EXPECT_EQ(ini::Read(f.inst.MySetup(), "language", "Lock"), "0");
}

// The setup holds an AccessCode record made from the code "5120". With it, the built-in "943" is
// refused and only "5120" switches the lock on.
TEST(MainWindowModel, AStoredAccessCodeReplacesTheBuiltInOne) {
  MainFixture f(std::string("[language]\nIsFirstRun=0\nLock=0\nFactory=0\nCurrentLanguage=1\nAccessCode=") +
                MakeAccessCodeRecord("c0ffee", "5120") + "\n");
  f.model.SetTestMarkerFound(true);
  f.model.Load();
  f.services.accessCode = "943";
  f.model.OnButton("btnLock", true);
  EXPECT_EQ(f.inst.app->settings.lock, 0);
  f.services.accessCode = "5120";
  f.model.OnButton("btnLock", true);
  EXPECT_EQ(f.inst.app->settings.lock, 1);
}

// OnActivate compares the shown language with the application's. When they are equal nothing
// happens. After a change, every text is taken again from the new file and the windows close. The
// channel page is reopened, and the background picture follows the new language number.
TEST(MainWindowModel, ALanguageChangeRecaptionsClosesAndReopensTheChannelPage) {
  MainFixture f;
  f.model.Load();
  f.children.log.clear();
  f.model.OnActivate();  // same language: nothing
  EXPECT_TRUE(f.children.log.empty());

  f.inst.app->SetLanguage(2);
  f.model.OnActivate();
  EXPECT_EQ(f.model.ShownLanguage(), 2);
  EXPECT_EQ(f.children.log, (std::vector<std::string>{"close all", "create frmCommChInfo", "cascade"}));
  EXPECT_EQ(f.model.FindMenu("mnuFile")->text, f.inst.app->texts.Text(10000));
  EXPECT_NE(f.model.FindMenu("mnuFile")->text, "&File");
  EXPECT_EQ(f.model.BackgroundPicture(), f.inst.dir / "V200/PIC/BK_2.jpg");
}

// Each choice flips both the visibility and its check mark; the other bars keep their state.
TEST(MainWindowModel, ViewEntriesToggleTheirCheckMarks) {
  MainFixture f;
  f.model.Load();
  EXPECT_TRUE(f.model.FindMenu("mnuViewTree")->checked);
  f.model.OnMenu("mnuViewTree");
  EXPECT_FALSE(f.model.TreeVisible());
  EXPECT_FALSE(f.model.FindMenu("mnuViewTree")->checked);
  f.model.OnMenu("mnuViewTree");
  EXPECT_TRUE(f.model.TreeVisible());
  f.model.OnMenu("mnuViewStatusBar");
  EXPECT_FALSE(f.model.StatusBarVisible());
  EXPECT_TRUE(f.model.ToolbarVisible());
}

// Every menu entry not listed must have an empty shortcut; Redo carries two, separated by "; ".
TEST(MainWindowModel, ShortcutsAndButtonPositions) {
  MainFixture f;
  const std::map<std::string, std::string> shortcuts = {
      {"mnuNew", "Ctrl+N"},         {"mnuOpen", "Ctrl+O"},       {"mnuSave", "Ctrl+S"},   {"mnuPassword", "Ctrl+P"},
      {"MnuCHCut", "Ctrl+X"},       {"MnuCHCopy", "Ctrl+C"},     {"MnuCHPaste", "Ctrl+V"},
      {"MnuCHEditInsert", "Ctrl+I"}, {"MnuCHDelete", "Del"},      {"MnuCHMoveUp", "Ctrl+U"},
      {"MnuCHMoveDown", "Ctrl+D"},  {"MnuCHHabits", "Ctrl+H"},   {"mnuUndo", "Ctrl+Z"},
      {"mnuRedo", "Ctrl+Y; Ctrl+Shift+Z"}};
  for (const auto& e : f.model.Menu()) {
    const auto it = shortcuts.find(e.name);
    EXPECT_EQ(e.shortcut, it == shortcuts.end() ? "" : it->second) << e.name;
  }
  const std::map<std::string, int> positions = {
      {"NewFile", 1},     {"OpenFile", 2},     {"SaveFile", 3},     {"Print", 5},
      {"ReadRadio", 7},   {"CommSet", 8},      {"WriteRadio", 9},   {"About", 20},
      {"BtnCHCut", 11},   {"BtnCHCopy", 12},   {"BtnCHPaste", 13},  {"BtnCHInsert", 15},
      {"BtnCHDelete", 16}, {"BtnCHMoveUp", 17}, {"BtnCHMoveDown", 18}, {"btnFactory", 22},
      {"btnLock", 23},    {"Undo", 25},        {"Redo", 26}};
  // There are 19 buttons in all; each key must appear in the table with exactly that position.
  ASSERT_EQ(f.model.Buttons().size(), positions.size());
  for (const auto& b : f.model.Buttons()) EXPECT_EQ(b.position, positions.at(b.key)) << b.key;
}

// --- Undo and Redo ---

// The document after a New, with one step on channel 17 (group 2, member 1)
// named after Move Down.
void MoveDownStep(MainFixture& f) {
  // History is cleared before the change so that exactly one step exists. Key 10807 gives the
  // step's name ("Move Down" in the cases below), and 17 is the channel.
  Document& doc = f.inst.app->document;
  ClearHistory(doc);
  doc.working.Settings.Features.SquelchLevel = 7;
  MarkUserAction(doc, 10807, 17);
}

// In the Chinese texts the accelerator follows the whole text as "(&U)". The Redo entry in both
// languages, and the tool tip, carry no accelerator.
TEST(MainWindowModel, UndoAndRedoTopTheEditMenuAndNameTheStepInBothLanguages) {
  MainFixture f;
  f.model.Load();
  std::vector<std::string> edit;
  for (const auto& e : f.model.Menu())
    if (e.parent == "mnuEdit") edit.push_back(e.name);
  ASSERT_GE(edit.size(), 3u);
  EXPECT_EQ(edit[0], "mnuUndo");
  EXPECT_EQ(edit[1], "mnuRedo");
  EXPECT_TRUE(f.model.FindMenu("mnuChannelInfo")->separatorBefore);

  struct Case {
    int language;
    const char* undoIdle;
    const char* undo;
    const char* redo;
    const char* undoTip;
  };
  const Case cases[] = {
      // The channel as the channel window's caption names it.
      {1, "&Undo", "&Undo Move Down Group 2 — Channel 1", "Redo Move Down Group 2 — Channel 1",
       "Undo Move Down Group 2 — Channel 1"},
      {2, "撤销(&U)", "撤销 下移 组 2 — 信道 1(&U)", "重做 下移 组 2 — 信道 1", "撤销 下移 组 2 — 信道 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    f.inst.app->SetLanguage(c.language);
    f.model.OnActivate();
    ClearHistory(f.inst.app->document);
    EXPECT_EQ(f.model.FindMenu("mnuUndo")->text, c.undoIdle);
    EXPECT_FALSE(f.model.FindMenu("mnuUndo")->enabled);
    EXPECT_FALSE(f.model.FindMenu("mnuRedo")->enabled);
    EXPECT_FALSE(f.Btn("Undo").enabled);
    EXPECT_FALSE(f.Btn("Redo").enabled);

    // Marking the step updates the entries and buttons without any call on the model.
    MoveDownStep(f);  // the history tells the model
    EXPECT_EQ(f.model.FindMenu("mnuUndo")->text, c.undo);
    EXPECT_EQ(f.Btn("Undo").tip, c.undoTip);
    EXPECT_TRUE(f.model.FindMenu("mnuUndo")->enabled);
    EXPECT_TRUE(f.Btn("Undo").enabled);
    // After the single step is undone there is something to redo and nothing to undo.
    f.model.OnButton("Undo");
    EXPECT_EQ(f.model.FindMenu("mnuRedo")->text, c.redo);
    EXPECT_TRUE(f.Btn("Redo").enabled);
    EXPECT_FALSE(f.Btn("Undo").enabled);
  }
}

// Undo and Redo each store the open cell edit before changing the document, then ask the pages to
// show it again. The squelch level returns to its value from before the step, then goes back to 7.
TEST(MainWindowModel, UndoStoresTheCellEditFirstAndMakesThePagesShowAgain) {
  MainFixture f;
  f.model.Load();
  const int before = f.inst.app->document.working.Settings.Features.SquelchLevel;
  MoveDownStep(f);
  f.children.log.clear();
  f.model.OnMenu("mnuUndo");
  EXPECT_EQ(f.children.log, (std::vector<std::string>{"store channel edit", "reshow pages"}));
  EXPECT_EQ(f.inst.app->document.working.Settings.Features.SquelchLevel, before);
  f.children.log.clear();
  f.model.OnMenu("mnuRedo");
  EXPECT_EQ(f.children.log, (std::vector<std::string>{"store channel edit", "reshow pages"}));
  EXPECT_EQ(f.inst.app->document.working.Settings.Features.SquelchLevel, 7);
  // Nothing more to redo: no page is asked to show again.
  f.children.log.clear();
  f.model.OnMenu("mnuRedo");
  EXPECT_TRUE(f.children.log.empty());
}

// The history still holds the step while locked; only the commands are off. Unlocking offers Undo
// again.
TEST(MainWindowModel, LockModeDisablesUndoAndRedo) {
  MainFixture f;
  f.model.SetTestMarkerFound(true);
  f.model.Load();
  MoveDownStep(f);
  f.services.accessCode = "943";
  f.model.OnButton("btnLock", true);
  EXPECT_FALSE(f.model.FindMenu("mnuUndo")->enabled);
  EXPECT_FALSE(f.Btn("Undo").enabled);
  // UndoRedo(false) changes neither the document nor the history.
  f.model.UndoRedo(false);  // the keys reach the model even so: nothing happens
  EXPECT_EQ(f.inst.app->document.working.Settings.Features.SquelchLevel, 7);
  EXPECT_TRUE(f.inst.app->document.history.CanUndo());
  f.model.OnButton("btnLock", false);
  EXPECT_TRUE(f.model.FindMenu("mnuUndo")->enabled);
  EXPECT_TRUE(f.Btn("Undo").enabled);
}


// --- The command table ---

// Every entry of a menu carries what choosing it does; every button and every
// tree node runs an entry of the menus, or (three buttons) an action of its own.
TEST(MainWindowModel, EveryEntryHasAnActionAndButtonsAndNodesNameEntries) {
  // Factory mode with the marker, so that every entry, button and node exists, N11 included.
  MainFixture f("[language]\nIsFirstRun=0\nLock=0\nFactory=1\nCurrentLanguage=1\n");
  f.inst.app->document.testMode = true;
  f.model.SetTestMarkerFound(true);
  f.model.Load();

  for (const MenuEntry& e : f.model.Menu()) {
    if (e.parent.empty()) {
      // The entries of the bar carry no action; choosing them only opens their lists.
      EXPECT_FALSE(e.action) << e.name << ": a menu of the bar opens its entries";
      continue;
    }
    EXPECT_TRUE(e.action) << e.name;
    const MenuEntry* menu = f.model.FindMenu(e.parent);
    ASSERT_NE(menu, nullptr) << e.name << " in " << e.parent;
    // An entry's parent must itself be on the bar, so the menus are two levels deep.
    EXPECT_TRUE(menu->parent.empty()) << e.name << " in " << e.parent;
  }

  std::set<std::string> ownActions;
  for (const ToolButton& b : f.model.Buttons()) {
    if (b.menu.empty()) {
      EXPECT_TRUE(b.action) << b.key;
      ownActions.insert(b.key);
      continue;
    }
    EXPECT_FALSE(b.action) << b.key << " has an entry and an action of its own";
    const MenuEntry* e = f.model.FindMenu(b.menu);
    ASSERT_NE(e, nullptr) << b.key << " names " << b.menu;
    EXPECT_TRUE(e->action) << b.key << " names " << b.menu;
  }
  // Exactly three buttons act on their own; every other button names a menu entry that has an
  // action.
  EXPECT_EQ(ownActions, (std::set<std::string>{"NewFile", "btnFactory", "btnLock"}));

  ASSERT_EQ(f.TreeKeys(), (std::vector<std::string>{"N1", "N2", "N4", "N8", "N9", "N10", "N11", "N6", "N7"}));
  for (const TreeNode& n : f.model.Tree()) {
    const MenuEntry* e = f.model.FindMenu(n.menu);
    ASSERT_NE(e, nullptr) << n.key << " names " << n.menu;
    EXPECT_TRUE(e->action) << n.key << " names " << n.menu;
  }
}

// Services that note every call, for comparing what two ways to one command do.
class TracingServices : public FakeServices {
 public:
  // These override members FakeServices does not record, so here every command leaves a name in
  // calls.
  void FileOpen() override { calls.push_back("FileOpen"); }
  void FileSave() override { calls.push_back("FileSave"); }
  void FileSaveAs() override { calls.push_back("FileSaveAs"); }
  void Print() override { calls.push_back("Print"); }
  void ShowModelInfo() override { calls.push_back("ShowModelInfo"); }
  void ShowPassword() override { calls.push_back("ShowPassword"); }
  void ShowPortSettings() override { calls.push_back("ShowPortSettings"); }
  void ShowAbout() override { calls.push_back("ShowAbout"); }
  void ShowBatchEdit() override { calls.push_back("ShowBatchEdit"); }
};

// Factory mode allows test mode, and every page can be created. Buttons that name one of those
// pages therefore do something to trace.
struct TracingFixture {
  GuiModelInstallation inst{"[language]\nIsFirstRun=0\ncomPort=3\nLock=0\nFactory=1\nCurrentLanguage=1\n"};
  FakeChildren children;
  FakeTimers timers;
  TracingServices services;
  MainWindowModel model{*inst.app, children, timers, services};

  // Loaded in factory test mode, on the channel page, with a step to undo
  // and one to redo and every channel command offered: every button is enabled.
  TracingFixture() {
    Document& doc = inst.app->document;
    doc.testMode = true;
    children.creatable.insert({kOptionalFeaturesPageName, kDtmfPageName, kMessagePageName, kKeyPageName,
                               kScanPageName, kAlertPageName});
    model.SetTestMarkerFound(true);
    model.Load();
    model.ShowCHInfo(true);
    model.EnableChannelCommands(true, true);
    ClearHistory(doc);
    // Two steps (squelch 7, then 5), one of them undone: there is a step to undo and a step to
    // redo. The squelch level is 7 afterwards.
    for (const int level : {7, 5}) {
      doc.working.Settings.Features.SquelchLevel = static_cast<Byte>(level);
      MarkUserAction(doc, 10807, 17);
    }
    doc.history.Undo(doc);
    // Clearing the log from the setup leaves only what the command itself does in the trace.
    children.log.clear();
  }
  // Everything the command did that can be seen from outside.
  std::string Trace() {
    std::string t;
    for (const auto& c : services.calls) t += c + "; ";
    for (const auto& c : children.log) t += c + "; ";
    for (const auto& [timer, ms] : timers.running) t += "timer " + std::to_string(ms) + "; ";
    t += "channel command " + std::to_string(model.PendingChannelCommand()) + "; ";
    t += "squelch " + std::to_string(inst.app->document.working.Settings.Features.SquelchLevel);
    return t;
  }
};

// A button or a tree node does exactly what choosing its menu entry does.
TEST(MainWindowModel, ButtonsAndNodesDoWhatTheirEntriesDo) {
  struct Way {
    std::string entry;
    bool button;  // else a tree node
    std::string key;
  };
  std::vector<Way> ways;
  {
    // A scope of its own, so this fixture is gone before the comparisons build fresh ones.
    TracingFixture f;
    for (const ToolButton& b : f.model.Buttons()) {
      EXPECT_TRUE(b.enabled) << b.key;
      if (!b.menu.empty()) ways.push_back({b.menu, true, b.key});
    }
    for (const TreeNode& n : f.model.Tree()) ways.push_back({n.menu, false, n.key});
  }
  // 16 buttons name an entry (19 minus the three own-action buttons), and the tree has 9 nodes: 25
  // in all.
  ASSERT_EQ(ways.size(), 25u);
  // The trace of a fresh fixture with no command, to prove each command changes something.
  const std::string untouched = TracingFixture().Trace();
  for (const Way& w : ways) {
    // Each way gets two fresh fixtures, so neither command sees the other's effects.
    TracingFixture byMenu;
    TracingFixture byWay;
    byMenu.model.OnMenu(w.entry);
    if (w.button)
      byWay.model.OnButton(w.key);
    else
      byWay.model.OnTreeNode(w.key);
    const std::string trace = byMenu.Trace();
    EXPECT_EQ(byWay.Trace(), trace) << w.key << " and " << w.entry;
    EXPECT_NE(trace, untouched) << w.entry << " did nothing";
  }
}

}  // namespace
}  // namespace tq
