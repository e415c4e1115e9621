// The main window as a new user first sees it: placed to show the tree and
// the whole channel window, child windows that scroll when the work area is
// smaller, the Window menu's list of open windows, the channel menu before
// Help, Ctrl+S, and a port that does not open saying why.
#include <gtest/gtest.h>

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>
#include <map>

#include "GuiFixture.h"
#include "app/core/WindowPlacement.h"
#include "model/DataFile.h"

namespace tq::gui {
namespace {

using testing::Installation;
using testing::Settle;
using testing::StartedProgram;
using testing::WaitFor;

class MemoryPlacement : public PlacementStore {
 public:
  std::map<std::string, int> values;
  std::optional<int> Read(const std::string&, const std::string&, const std::string& key) const override {
    const auto it = values.find(key);
    return it == values.end() ? std::nullopt : std::optional<int>(it->second);
  }
  void Write(const std::string&, const std::string&, const std::string& key, int value) override {
    values[key] = value;
  }
};

// The program over an installation, with its own placement store.
struct PlacedProgram {
  Installation inst;
  fakes::FakeMessages messages;
  MemoryPlacement placement;
  std::unique_ptr<Program> program;

  explicit PlacedProgram(std::map<std::string, int> stored = {}) {
    placement.values = std::move(stored);
    ProgramOptions options;
    options.executablePath = inst.Executable();
    options.messages = &messages;
    options.placement = &placement;
    program = std::make_unique<Program>(options);
    program->Start();
    if (FrmStart* s = program->StartScreen()) s->Elapsed();
    Settle();
  }
  ~PlacedProgram() {
    program.reset();
    Settle();
  }
  FrmMain& Main() { return *program->MainWindow(); }
};

TEST(MainWindowFit, FirstPlacementShowsTheTreeAndTheWholeChannelWindowWithinTheScreen) {
  PlacedProgram p;
  FrmMain& main = p.Main();
  QMdiSubWindow* channels = main.SubWindow(kChannelPageName);
  ASSERT_NE(channels, nullptr);
  const QRect avail = main.screen()->availableGeometry();
  EXPECT_TRUE(avail.contains(main.frameGeometry())) << "window off the screen";
  EXPECT_TRUE(main.Tree()->isVisible());
  const QRect view = main.Area()->viewport()->rect();
  if (main.frameGeometry().width() < avail.width() && main.frameGeometry().height() < avail.height()) {
    // Room enough on this screen: the channel window is whole.
    EXPECT_TRUE(view.contains(channels->geometry()));
  } else {
    // A small screen: what does not fit can be scrolled to.
    EXPECT_TRUE(main.Area()->horizontalScrollBar()->maximum() > 0 ||
                main.Area()->verticalScrollBar()->maximum() > 0);
  }
  // Never narrower than the default placement, unless the screen is.
  EXPECT_GE(main.frameGeometry().width(),
            std::min(TwipsToPixels(WindowPlacement{}.width, main.logicalDpiX()), avail.width()) - 1);
}

TEST(MainWindowFit, ChildWindowsScrollInsideASmallerWorkArea) {
  PlacedProgram p;
  FrmMain& main = p.Main();
  main.resize(420, 320);
  EXPECT_TRUE(WaitFor([&] { return main.Area()->horizontalScrollBar()->maximum() > 0; }, 5000));
  EXPECT_GT(main.Area()->verticalScrollBar()->maximum(), 0);
}

TEST(MainWindowFit, APlacementTheUserSavedWins) {
  const int dpi = 96;
  PlacedProgram p({{"MainLeft", 300}, {"MainTop", 300}, {"MainWidth", 9000}, {"MainHeight", 6000}});
  FrmMain& main = p.Main();
  ASSERT_EQ(main.logicalDpiX(), dpi);
  EXPECT_EQ(main.width(), TwipsToPixels(9000, dpi));
  EXPECT_EQ(main.height(), TwipsToPixels(6000, dpi));
}

// A placement saved on a larger screen (or one further right than this
// screen reaches) is brought onto this screen whole: title bar and edges.
TEST(MainWindowFit, AStoredPlacementFromALargerScreenIsKeptOnThisOne) {
  PlacedProgram probe;
  const QRect avail = probe.Main().screen()->availableGeometry();
  const int dpi = probe.Main().logicalDpiX();
  const int twips = PixelsToTwips(1, dpi);
  struct Case {
    int left, top, width, height;  // pixels
  } const cases[] = {
      {avail.x() + 40, avail.y() + 30, avail.width() + 400, avail.height() + 200},  // larger than the screen
      {avail.right() - 100, avail.bottom() - 80, avail.width() / 2, avail.height() / 2},  // mostly off it
      {avail.x() - 500, avail.y() - 300, avail.width() / 2, avail.height() / 2},          // title bar above it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left);
    PlacedProgram p({{"MainLeft", c.left * twips}, {"MainTop", c.top * twips},
                     {"MainWidth", c.width * twips}, {"MainHeight", c.height * twips}});
    FrmMain& main = p.Main();
    EXPECT_TRUE(avail.contains(main.frameGeometry())) << "window off the screen";
    EXPECT_LE(main.frameGeometry().width(), avail.width());
  }
  // One that fits stays exactly where the user put it.
  PlacedProgram fits({{"MainLeft", (avail.x() + 20) * twips}, {"MainTop", (avail.y() + 20) * twips},
                      {"MainWidth", 500 * twips}, {"MainHeight", 400 * twips}});
  EXPECT_EQ(fits.Main().width(), 500);
  EXPECT_EQ(fits.Main().height(), 400);
}

TEST(MainWindowFit, WindowMenuListsTheOpenWindows) {
  StartedProgram p;
  p.OpenMainWindow();
  FrmMain& main = p.Main();
  p.program->Model().ShowPage(kRadioInfoPageName);
  Settle();
  main.ListOpenWindows();
  const auto& entries = main.WindowListEntries();
  ASSERT_EQ(entries.size(), 3u);  // a separator and two windows
  EXPECT_TRUE(entries[0]->isSeparator());
  EXPECT_EQ(entries[1]->text(), "&1 " + main.SubWindow(kChannelPageName)->windowTitle());
  EXPECT_EQ(entries[2]->text(), "&2 " + main.SubWindow(kRadioInfoPageName)->windowTitle());
  EXPECT_FALSE(entries[1]->isChecked());
  EXPECT_TRUE(entries[2]->isChecked());  // the active one
  entries[1]->trigger();
  EXPECT_EQ(main.Area()->activeSubWindow(), main.SubWindow(kChannelPageName));
  // Opening the menu again lists them afresh, once.
  main.Close(kRadioInfoPageName);
  Settle();
  main.ListOpenWindows();
  EXPECT_EQ(main.WindowListEntries().size(), 2u);
}

TEST(MainWindowFit, ChannelMenuStandsBeforeHelpAndCtrlSSaves) {
  StartedProgram p;
  p.OpenMainWindow();
  FrmMain& main = p.Main();
  const QList<QAction*> bar = main.menuBar()->actions();
  const auto channel = bar.indexOf(main.MenuAction("MnuCHEdit"));
  const auto help = bar.indexOf(main.MenuAction("mnuHelp"));
  ASSERT_GE(channel, 0);
  EXPECT_EQ(channel + 1, help);
  EXPECT_EQ(main.MenuAction("mnuSave")->shortcut(), QKeySequence("Ctrl+S"));
}

// The window shows why the port did not open beside message 9003.
TEST(MainWindowFit, APortThatDoesNotOpenSaysWhy) {
  StartedProgram p(testing::kEnglishSetup, {}, "/dev/tq-no-such-port");
  p.OpenMainWindow();
  p.Main().MenuAction("mnuReadFromRadio")->trigger();
  ASSERT_EQ(p.messages.Keys(), std::vector<int>{9003});
  const std::string text = p.messages.shown[0].text;
  EXPECT_NE(text.find(p.App().texts.Text(9003)), std::string::npos) << text;
  EXPECT_NE(text.find("/dev/tq-no-such-port: " + p.App().texts.Text(9080)), std::string::npos) << text;
}

// Escape closes the channel editor's MDI window too.
TEST(MainWindowFit, EscapeClosesTheChannelEditorWindow) {
  StartedProgram p;
  p.OpenMainWindow();
  FrmMain& main = p.Main();
  p.program->Model().ShowPage(kChannelEditorPageName);
  Settle();
  QWidget* editor = main.Page(kChannelEditorPageName);
  ASSERT_NE(editor, nullptr);
  main.activateWindow();
  main.Area()->setActiveSubWindow(main.SubWindow(kChannelEditorPageName));
  QWidget* box = editor->findChild<QWidget*>("txtRx");
  QTest::keyClick(box != nullptr ? box : editor, Qt::Key_Escape);
  EXPECT_TRUE(WaitFor([&] { return main.SubWindow(kChannelEditorPageName) == nullptr; }, 5000));
  EXPECT_NE(main.SubWindow(kChannelPageName), nullptr);
}

// A read over unsaved edits asks the save question first; Cancel stops it
// before the port is even tried.
TEST(MainWindowFit, AReadOverAChangedDocumentAsksToSaveFirst) {
  StartedProgram p(testing::kEnglishSetup, {}, "/dev/tq-no-such-port");
  p.OpenMainWindow();
  p.App().document.working.Channels[0].RxFre = "43000000";
  ASSERT_TRUE(Changed(p.App().document));
  p.messages.answers = {Answer::Cancel};
  p.Main().ButtonAction("ReadRadio")->trigger();
  EXPECT_EQ(p.messages.Keys(), std::vector<int>{9006});
  p.messages.Clear();
  p.messages.answers = {Answer::No};
  p.Main().MenuAction("mnuReadFromRadio")->trigger();
  EXPECT_EQ(p.messages.Keys(), (std::vector<int>{9006, 9003}));
}

}  // namespace
}  // namespace tq::gui
