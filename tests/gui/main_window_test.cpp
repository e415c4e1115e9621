// The programming software's windows, offscreen: start-up up to the main
// window, the menu and toolbar states, the toggles, child windows, the file
// commands that ask or do not ask, the exit question and a language change.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>

#include "GuiFixture.h"
#include "app/core/AccessCode.h"
#include "app/gui/FrmLocalInfo.h"
#include "model/DataFile.h"
#include "platform/core/IniFile.h"

namespace tq::gui {
namespace {

using testing::DialogAnswer;
using testing::Installation;
using testing::Settle;
using testing::StartedProgram;
using testing::WaitFor;

// Collects the key stored under Qt::UserRole on each child of the first top-level node, in tree
// order, so tests can compare both which nodes exist and their order; an empty tree gives an empty
// list rather than a crash.
std::vector<std::string> TreeKeys(const FrmMain& main) {
  std::vector<std::string> keys;
  QTreeWidgetItem* root = main.Tree()->topLevelItem(0);
  if (root == nullptr) return keys;
  for (int i = 0; i < root->childCount(); ++i) keys.push_back(root->child(i)->data(0, Qt::UserRole).toString().toStdString());
  return keys;
}

// Types the access code into the password dialog as soon as it is up.
std::unique_ptr<DialogAnswer> EnterAccessCode(const QString& code) {
  // The code is captured by value because the handler runs later, when the dialog named
  // FrmPassWord appears, after this function has returned; the caller must keep the returned
  // object alive until then and can check Done() to see that the dialog was answered.
  return std::make_unique<DialogAnswer>("FrmPassWord", [code](QWidget* dialog) {
    dialog->findChild<QLineEdit*>("Text1")->setText(code);
    dialog->findChild<QPushButton*>("CommandOK")->click();
  });
}

// Both traces are compared whole, so any added, dropped or reordered start-up step fails here; the
// program's trace is a shorter list that also has "batch settings", which the application's trace
// lacks.
TEST(MainWindow, StartUpRunsTheStepsThenTheStartScreenThenTheMainWindow) {
  StartedProgram p;
  const std::vector<std::string> steps = {
      "version manager", "help", "default language", "decimal separator", "operating system",
      "read settings", "language", "write settings", "new document", "start screen",
      "application title", "test mode", "option bits", "habits"};
  EXPECT_EQ(p.App().Trace(), steps);
  EXPECT_EQ(p.program->Trace(),
            (std::vector<std::string>{"new document", "start screen", "application title", "test mode",
                                      "batch settings", "habits"}));
  // The start screen is up with the English picture; the main window waits for it.
  QPointer<FrmStart> start = p.program->StartScreen();
  ASSERT_NE(start, nullptr);
  EXPECT_TRUE(start->isVisible());
  EXPECT_TRUE(start->HasPicture());
  EXPECT_TRUE(start->PicturePath().endsWith("/V200/StartE.jpg"));
  EXPECT_TRUE(start->TimerEnabled());
  // Until the start screen ends, the main window exists but is neither loaded nor shown.
  EXPECT_FALSE(p.program->MainWindowLoaded());
  EXPECT_FALSE(p.Main().isVisible());

  // A click on the picture opens the main window at once, and only once.
  QMouseEvent click(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  // sendEvent delivers the press synchronously, so the main window must already be loaded on the
  // very next line.
  QApplication::sendEvent(start, &click);
  EXPECT_TRUE(p.program->MainWindowLoaded());
  // A QPointer becomes null once the start screen is destroyed; the destruction can come after the
  // event returns, so it is polled rather than checked at once.
  EXPECT_TRUE(WaitFor([&] { return start.isNull(); }));
  EXPECT_EQ(p.program->Trace().back(), "main window");
  // The still-running start timer could also open the main window; exactly one "main window" entry
  // shows that the click and the timer do not both open it.
  EXPECT_EQ(std::count(p.program->Trace().begin(), p.program->Trace().end(), "main window"), 1);

  FrmMain& main = p.Main();
  EXPECT_TRUE(main.isVisible());
  // The title joins the program name, the model with its band, and the document's file name, which
  // is new.dat for a new document.
  EXPECT_EQ(main.windowTitle(), "TQ-318 Programming Software[TQ-318:400 - 480 MHz][File:new.dat]");
  EXPECT_EQ(main.StatusModelText(), "TQ-318[400 - 480 MHz]");
  EXPECT_EQ(main.StatusPortText(), "Port: COM1");
  EXPECT_EQ(main.Tree()->topLevelItem(0)->text(0), "TQ-318");
  EXPECT_EQ(TreeKeys(main), (std::vector<std::string>{"N1", "N2", "N4", "N8", "N9", "N10", "N6", "N7"}));
  EXPECT_TRUE(main.HasBackground());
  EXPECT_EQ(main.MenuAction("mnuReadFromRadio")->text(), "&Read from Radio");
  EXPECT_EQ(main.MenuAction("mnuNew")->shortcut(), QKeySequence("Ctrl+N"));
  EXPECT_EQ(main.ButtonAction("WriteRadio")->toolTip(), "Write to Radio");
  EXPECT_TRUE(p.messages.shown.empty());
}

TEST(MainWindow, StartScreenWithoutItsPictureStillOpensTheMainWindow) {
  // The setup callback runs on the installation before start-up, so the start screen comes up with
  // no picture file to load.
  StartedProgram p(testing::kEnglishSetup,
                   [](Installation& inst) { std::filesystem::remove(inst.dir / "V200/StartE.jpg"); });
  ASSERT_NE(p.program->StartScreen(), nullptr);
  EXPECT_FALSE(p.program->StartScreen()->HasPicture());
  // The two-second timer opens it.
  EXPECT_TRUE(WaitFor([&] { return p.program->MainWindowLoaded(); }, 10000));
  EXPECT_TRUE(p.Main().isVisible());
}

TEST(MainWindow, WithoutTheMarkerTheTogglesAreHidden) {
  // Lock and Factory are both set in the setup file, but with no test marker in the installation
  // the toggles stay hidden and the lock is read back as 0.
  StartedProgram p("[language]\nIsFirstRun=0\nLock=1\nFactory=1\nCurrentLanguage=1\n");
  p.OpenMainWindow();
  FrmMain& main = p.Main();
  EXPECT_FALSE(main.ButtonAction("btnLock")->isVisible());
  EXPECT_FALSE(main.ButtonAction("btnFactory")->isVisible());
  EXPECT_FALSE(main.MenuAction("mnuTestData")->isVisible());
  EXPECT_TRUE(main.MenuAction("mnuBatchEdit")->isVisible());
  EXPECT_EQ(p.App().settings.lock, 0);
  // None of these menu commands may show for an ordinary user; streaming the name makes a failure
  // say which one.
  for (const char* hidden : {"mnuFMFre", "mnuTestFre", "mnuTileHorizontally", "mnuTileVertically",
                             "mnuArrangeIcons", "mnuHelpTopics"})
    EXPECT_FALSE(main.MenuAction(hidden)->isVisible()) << hidden;
}

TEST(MainWindow, TheChannelPageOpensWithTheMainWindowAndOffersTheChannelCommands) {
  StartedProgram p;
  FrmMain& main = p.Main();
  // The reference taken above stays in use after the main window opens; the test expects the same
  // object to be the one shown.
  p.OpenMainWindow();
  ASSERT_NE(main.SubWindow(kChannelPageName), nullptr);
  EXPECT_EQ(main.Area()->activeSubWindow(), main.SubWindow(kChannelPageName));
  // Menu visibility follows the active sub-window after activation is handled, so it is polled.
  EXPECT_TRUE(WaitFor([&] { return main.MenuAction("MnuCHEdit")->isVisible(); }));
  // Channel 1 of the new document is valid and nothing was copied yet.
  EXPECT_TRUE(main.ButtonAction("BtnCHCut")->isEnabled());
  EXPECT_TRUE(main.ButtonAction("BtnCHInsert")->isEnabled());
  EXPECT_FALSE(main.ButtonAction("BtnCHPaste")->isEnabled());
  EXPECT_FALSE(main.MenuAction("MnuCHPaste")->isEnabled());

  // Another page becomes active: the channel commands go.
  p.program->Model().ShowPage(kRadioInfoPageName);
  EXPECT_TRUE(WaitFor([&] { return !main.MenuAction("MnuCHEdit")->isVisible(); }));
  EXPECT_FALSE(main.ButtonAction("BtnCHInsert")->isEnabled());
  // The channel page again.
  p.program->Model().OnTreeNode("N1");
  EXPECT_TRUE(WaitFor([&] { return main.MenuAction("MnuCHEdit")->isVisible(); }));
  EXPECT_EQ(main.Area()->subWindowList().size(), 2);
}

TEST(MainWindow, LockModeWithTheMarkerKeepsChannelCommandsOffUntilUnlocked) {
  // Here the setup callback writes the test marker, so the saved Lock and Factory values are kept
  // and both toggles start checked.
  StartedProgram p("[language]\nIsFirstRun=0\nLock=1\nFactory=1\nCurrentLanguage=1\n",
                   [](Installation& inst) { inst.WriteTestMarker(); });
  p.OpenMainWindow();
  FrmMain& main = p.Main();
  EXPECT_TRUE(main.ButtonAction("btnLock")->isVisible());
  EXPECT_TRUE(main.ButtonAction("btnLock")->isChecked());
  EXPECT_TRUE(main.ButtonAction("btnFactory")->isChecked());
  EXPECT_TRUE(main.MenuAction("mnuTestData")->isVisible());
  EXPECT_FALSE(main.MenuAction("mnuBatchEdit")->isVisible());
  // Factory mode adds node N11 before N6 and N7, compared with the plain tree in the start-up
  // test.
  EXPECT_EQ(TreeKeys(main), (std::vector<std::string>{"N1", "N2", "N4", "N8", "N9", "N10", "N11", "N6", "N7"}));

  // The channel page becomes active: still nothing while locked.
  p.program->Model().ShowCHInfo(true);
  EXPECT_FALSE(main.MenuAction("MnuCHEdit")->isVisible());
  EXPECT_FALSE(main.ButtonAction("BtnCHCut")->isEnabled());

  // A wrong code says so and the entry box comes again; Cancel then puts
  // the button back.
  p.messages.Clear();
  // Declared before the first answer so it outlives it; the first handler assigns it by reference
  // while the dialog is up.
  std::unique_ptr<DialogAnswer> again;
  auto wrong = std::make_unique<DialogAnswer>("FrmPassWord", [&again](QWidget* dialog) {
    // The second answer is armed before OK is clicked, because the wrong code shows the entry
    // dialog again and that second dialog must find a handler waiting.
    again = std::make_unique<DialogAnswer>("FrmPassWord", [](QWidget* d) {
      d->findChild<QPushButton*>("CommandCancel")->click();
    });
    dialog->findChild<QLineEdit*>("Text1")->setText("123");
    dialog->findChild<QPushButton*>("CommandOK")->click();
  });
  // The trigger runs the modal dialogs to their end, so the checks below see the state after both
  // dialogs were answered.
  main.ButtonAction("btnLock")->trigger();
  EXPECT_TRUE(wrong->Done());
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->Done());
  // A wrong code shows exactly one message, and cancelling the repeated entry adds none.
  EXPECT_EQ(p.messages.Keys(), std::vector<int>{kKeyWrongAccessCode});
  EXPECT_EQ(p.messages.shown[0].text, "The access code is wrong.");
  // After the wrong code and the cancel, the button is still checked and the setting still 1.
  EXPECT_TRUE(main.ButtonAction("btnLock")->isChecked());
  EXPECT_EQ(p.App().settings.lock, 1);

  // The code this test treats as right; entering it turns lock mode off and writes Lock=0 to the
  // user's setup file.
  auto right = EnterAccessCode("943");
  main.ButtonAction("btnLock")->trigger();
  EXPECT_TRUE(right->Done());
  EXPECT_FALSE(main.ButtonAction("btnLock")->isChecked());
  EXPECT_EQ(p.App().settings.lock, 0);
  EXPECT_EQ(ini::Read(p.inst.MySetup(), "language", "Lock"), "0");
  EXPECT_TRUE(main.MenuAction("mnuBatchEdit")->isVisible());
  p.program->Model().ShowCHInfo(true);
  EXPECT_TRUE(main.MenuAction("MnuCHEdit")->isVisible());
  EXPECT_TRUE(main.MenuAction("MnuCHCut")->isVisible());
  EXPECT_TRUE(main.ButtonAction("BtnCHCut")->isEnabled());
  EXPECT_TRUE(main.ButtonAction("BtnCHMoveDown")->isEnabled());
  EXPECT_TRUE(main.ButtonAction("About")->isEnabled());
}

TEST(MainWindow, FactoryOnTwiceAddsTheTestDataNodeOnce) {
  StartedProgram p(testing::kEnglishSetup, [](Installation& inst) { inst.WriteTestMarker(); });
  p.OpenMainWindow();
  FrmMain& main = p.Main();
  EXPECT_FALSE(main.ButtonAction("btnFactory")->isChecked());
  EXPECT_EQ(TreeKeys(main).size(), 8u);
  // Factory mode is turned on twice, each time through the access code, to show that a second
  // turn-on does not add node N11 again.
  for (int i = 0; i < 2; ++i) {
    auto code = EnterAccessCode("943");
    p.program->Model().OnButton("btnFactory", true);
    EXPECT_TRUE(code->Done());
  }
  const auto keys = TreeKeys(main);
  EXPECT_EQ(std::count(keys.begin(), keys.end(), "N11"), 1);
  EXPECT_TRUE(main.ButtonAction("btnFactory")->isChecked());
  EXPECT_TRUE(main.MenuAction("mnuTestData")->isVisible());
  EXPECT_TRUE(p.App().document.testMode);

  // A cancelled entry is no code at all, even after a right one.
  auto cancel = std::make_unique<DialogAnswer>("FrmPassWord", [](QWidget* dialog) {
    dialog->findChild<QLineEdit*>("Text1")->setText("943");
    dialog->findChild<QPushButton*>("CommandCancel")->click();
  });
  main.ButtonAction("btnFactory")->trigger();
  EXPECT_TRUE(cancel->Done());
  EXPECT_TRUE(main.ButtonAction("btnFactory")->isChecked());
  EXPECT_EQ(p.App().settings.factory, 1);
}

// Counts sub-windows with the given object name, skipping hidden ones, so a closed-but-kept window
// is not taken for an open page.
int CountPages(const FrmMain& main, const std::string& name) {
  int n = 0;
  for (QMdiSubWindow* w : main.Area()->subWindowList())
    if (w->objectName().toStdString() == name && !w->isHidden()) ++n;
  return n;
}

TEST(MainWindow, ChoosingAnOpenPageAgainFocusesIt) {
  StartedProgram p;
  p.OpenMainWindow();
  FrmMain& main = p.Main();
  p.program->Model().ShowPage(kRadioInfoPageName);
  QMdiSubWindow* first = main.SubWindow(kRadioInfoPageName);
  ASSERT_NE(first, nullptr);
  main.Area()->setActiveSubWindow(main.SubWindow(kChannelPageName));
  p.program->Model().ShowPage(kRadioInfoPageName);
  // A second ShowPage must bring forward the window already open, the same object, instead of
  // making another.
  EXPECT_EQ(CountPages(main, kRadioInfoPageName), 1);
  EXPECT_EQ(main.SubWindow(kRadioInfoPageName), first);
  EXPECT_EQ(main.Area()->activeSubWindow(), first);
  EXPECT_TRUE(p.program->Model().FindWindowByName(kRadioInfoPageName));

  // The same through the tree, with the channel page.
  emit main.Tree()->itemClicked(main.Tree()->topLevelItem(0)->child(0), 0);
  emit main.Tree()->itemClicked(main.Tree()->topLevelItem(0)->child(0), 0);
  EXPECT_EQ(CountPages(main, kChannelPageName), 1);
  EXPECT_EQ(main.Area()->activeSubWindow(), main.SubWindow(kChannelPageName));

  // Close all: the pages can be opened again afterwards.
  main.MenuAction("mnuCloseAll")->trigger();
  EXPECT_FALSE(p.program->Model().FindWindowByName(kRadioInfoPageName));
  EXPECT_FALSE(p.program->Model().FindWindowByName(kChannelPageName));
  p.program->Model().ShowPage(kRadioInfoPageName);
  EXPECT_TRUE(WaitFor([&] { return main.Area()->subWindowList().size() == 1; }));
}

TEST(MainWindow, PagesNotBuiltStayInert) {
  StartedProgram p;
  p.OpenMainWindow();
  FrmMain& main = p.Main();
  // All pages are closed first so that the only sub-windows counted below are those the tree
  // clicks open.
  main.MenuAction("mnuCloseAll")->trigger();
  Settle();
  // Print opens its modal list, not a page.
  testing::DialogAnswer cancel("FrmPrintList", [](QWidget* d) { d->close(); });
  main.MenuAction("mnuPrint")->trigger();
  Settle();
  EXPECT_TRUE(cancel.Done());
  EXPECT_TRUE(main.Area()->subWindowList().isEmpty());
  // The tree's nodes open the feature pages, each once.
  QTreeWidgetItem* root = main.Tree()->topLevelItem(0);
  for (int i = 0; i < root->childCount(); ++i) {
    const QString key = root->child(i)->data(0, Qt::UserRole).toString();
    // These two nodes are left out, so each of the other six nodes should open one page.
    if (key == "N7" || key == "N1") continue;  // a transfer, the channel page
    emit main.Tree()->itemClicked(root->child(i), 0);
  }
  Settle();
  QStringList open;
  for (QMdiSubWindow* w : main.Area()->subWindowList()) open << w->objectName();
  open.sort();
  // Sorted so the check holds whatever order the pages opened in; one page per clicked node and no
  // messages.
  EXPECT_EQ(open, QStringList({"FrmAlert", "FrmDTMF", "FrmEMG", "FrmKeySet", "FrmOptional", "FrmScan"}));
  EXPECT_TRUE(p.messages.shown.empty());
}

// Makes the working document differ from what was loaded.
void ChangeDocument(AppCore& app) {
  // Adding one to the squelch level is enough to make the working document differ from what was
  // loaded.
  app.document.working.Settings.Features.SquelchLevel =
      static_cast<Integer>(app.document.working.Settings.Features.SquelchLevel + 1);
  ASSERT_TRUE(Changed(app.document));
}

TEST(MainWindow, ToolbarNewFileDoesNotAskWhileMenuNewAsks) {
  StartedProgram p;
  p.OpenMainWindow();
  FrmMain& main = p.Main();
  ChangeDocument(p.App());
  // The toolbar's New replaces a changed document without any question and leaves it unchanged.
  main.ButtonAction("NewFile")->trigger();
  EXPECT_TRUE(p.messages.shown.empty());
  EXPECT_FALSE(Changed(p.App().document));

  ChangeDocument(p.App());
  // Answers are used in the order the questions come: No to save question 9006, then Ok to
  // question 9026.
  p.messages.answers = {Answer::No, Answer::Ok};  // do not save; yes, a new document
  main.MenuAction("mnuNew")->trigger();
  EXPECT_EQ(p.messages.Keys(), (std::vector<int>{9006, 9026}));
  // The new document comes with the new-document timer's tick.
  EXPECT_TRUE(Changed(p.App().document));
  EXPECT_TRUE(WaitFor([&] { return !Changed(p.App().document); }));
  EXPECT_EQ(main.windowTitle(), "TQ-318 Programming Software[TQ-318:400 - 480 MHz][File:new.dat]");
}

TEST(MainWindow, ExitAsksAboutAChangedDocument) {
  // Cancel keeps the window open and the changes; No closes without saving; Yes closes and saves.
  struct Case {
    Answer answer;
    bool closes;
    bool saves;
  } cases[] = {{Answer::Cancel, false, false}, {Answer::No, true, false}, {Answer::Yes, true, true}};
  for (const auto& c : cases) {
    StartedProgram p;
    p.OpenMainWindow();
    FrmMain& main = p.Main();
    // Giving the document a file name and clearing untitled makes Yes save to that file, whose
    // existence afterwards shows whether a save happened.
    const std::string file = p.inst.dir / "radio.dat";
    p.App().document.fileName = file;
    p.App().document.untitled = false;
    ChangeDocument(p.App());
    p.messages.Clear();
    // Yes saves: the save question of a titled document, answered OK.
    p.messages.answers = {c.answer, Answer::Ok};
    // QWidget::close returns false when the close is refused, which is what Cancel must do.
    const bool closed = main.close();
    EXPECT_EQ(closed, c.closes) << static_cast<int>(c.answer);
    ASSERT_FALSE(p.messages.shown.empty());
    EXPECT_EQ(p.messages.shown[0].key, 9006);
    EXPECT_EQ(p.messages.shown[0].buttons, Buttons::YesNoCancel);
    EXPECT_EQ(p.messages.shown[0].icon, Icon::Exclamation);
    EXPECT_EQ(main.isVisible(), !c.closes);
    EXPECT_EQ(std::filesystem::exists(file), c.saves);
    // A cancelled exit must leave the edits in place.
    if (!c.closes) {
      EXPECT_TRUE(Changed(p.App().document));
    }
  }
}

TEST(MainWindow, ExitWithoutChangesDoesNotAskAndKeepsThePlacement) {
  StartedProgram p;
  p.OpenMainWindow();
  // The new size should be stored on exit, converted from pixels to twips at the window's DPI: 900
  // by 600 pixels here.
  p.Main().resize(900, 600);
  EXPECT_TRUE(p.Main().close());
  EXPECT_TRUE(p.messages.shown.empty());
  // In the program's own file in the tree, as the other settings of a run from the tree.
  IniPlacementStore store(p.inst.ProgramFolder() + "/Placement.ini");
  // The placement is stored under the program's title in Placement.ini in the program folder.
  const WindowPlacement saved = LoadPlacement(store, "TQ-318 Programming Software");
  EXPECT_EQ(saved.width, PixelsToTwips(900, p.Main().logicalDpiX()));
  EXPECT_EQ(saved.height, PixelsToTwips(600, p.Main().logicalDpiX()));
}

TEST(MainWindow, ALanguageChangeRecaptionsTheOpenWindow) {
  StartedProgram p;
  p.OpenMainWindow();
  FrmMain& main = p.Main();
  p.program->Model().ShowPage(kRadioInfoPageName);
  ASSERT_NE(main.SubWindow(kRadioInfoPageName), nullptr);

  auto choose = std::make_unique<DialogAnswer>("FrmLanguage", [](QWidget* dialog) {
    // Entry 1 of the list is the language numbered 2, which is then written to the user's setup
    // file as CurrentLanguage.
    dialog->findChild<QComboBox*>("Combo1")->setCurrentIndex(1);
    dialog->findChild<QPushButton*>("CommandOK")->click();
  });
  main.MenuAction("mnuLanguage")->trigger();
  EXPECT_TRUE(choose->Done());
  EXPECT_EQ(p.App().settings.languageNumber, 2);
  EXPECT_EQ(ini::Read(p.inst.MySetup(), "language", "CurrentLanguage"), "2");

  const LanguageTexts& zh = p.App().texts;
  // The title is rebuilt from text 12000, the model and band, and text 12009 in place of "File".
  EXPECT_EQ(main.windowTitle().toStdString(),
            zh.Text(12000) + "[TQ-318:400 - 480 MHz][" + zh.Text(12009) + ":new.dat]");
  EXPECT_EQ(main.MenuAction("mnuFile")->text().toStdString(), zh.Text(10000));
  EXPECT_EQ(main.MenuAction("mnuReadFromRadio")->text().toStdString(), zh.Text(10301));
  EXPECT_EQ(main.ButtonAction("ReadRadio")->toolTip().toStdString(), zh.Text(11004));
  EXPECT_EQ(main.Tree()->topLevelItem(0)->child(0)->text(0).toStdString(), zh.Text(12001));
  // The port label becomes text 12008 followed by the port number 1.
  EXPECT_EQ(main.StatusPortText().toStdString(), zh.Text(12008) + "1");
  // The child windows were closed and the channel page opened again.
  EXPECT_TRUE(WaitFor([&] { return main.Area()->subWindowList().size() == 1; }));
  EXPECT_EQ(main.SubWindow(kRadioInfoPageName), nullptr);
  ASSERT_NE(main.Page(kChannelPageName), nullptr);
  // The reopened channel page takes its caption from the new language, so it no longer has the
  // English word and is not left blank.
  EXPECT_FALSE(main.Page(kChannelPageName)->windowTitle().contains("Channel"));
  EXPECT_FALSE(main.Page(kChannelPageName)->windowTitle().isEmpty());
}

}  // namespace
}  // namespace tq::gui
