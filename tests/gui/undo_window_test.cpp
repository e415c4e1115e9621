// Undo and redo in the running program, offscreen: the keys in the channel
// table, the Edit menu and toolbar texts, and the table showing the document
// again.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTableWidget>
#include <QTest>

#include "GuiFixture.h"
#include "channels/qt/ChannelWindows.h"
#include "features/core/OptionalFeaturesPage.h"
#include "features/qt/FeatureWindow.h"
#include "model/DataFile.h"

namespace tq::gui {
namespace {

using testing::Settle;
using testing::StartedProgram;
using testing::WaitFor;

TEST(UndoWindow, CtrlZInTheChannelTableTakesBackTheCellAndCtrlYBringsItBack) {
  StartedProgram p;
  FrmMain& main = p.Main();
  p.OpenMainWindow();
  main.activateWindow();
  // Keyboard shortcuts only reach an active window, so the test waits for the window to become
  // active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  auto* table = qobject_cast<ChannelTableWindow*>(main.Page(kChannelPageName));
  ASSERT_NE(table, nullptr);
  const Document& doc = p.App().document;
  // The document's stored RX frequency of channel 0 before any edit; undo must restore exactly
  // this.
  const std::string original(doc.working.Channels[0].RxFre.View());
  const QString shown = table->Grid()->item(0, 1)->text();  // member 1
  ASSERT_FALSE(shown.isEmpty());
  // A new document has nothing to undo, in the menu or on the toolbar.
  EXPECT_FALSE(main.MenuAction("mnuUndo")->isEnabled());
  EXPECT_FALSE(main.ButtonAction("Undo")->isEnabled());

  // The frequency editor takes focus by itself once the table is shown.
  ASSERT_TRUE(WaitFor([&] { return table->FreEdit()->hasFocus(); }));
  table->FreEdit()->selectAll();
  QTest::keyClicks(table->FreEdit(), "470");
  QTest::keyClick(table->FreEdit(), Qt::Key_Return);
  // Trace: typing "470" and pressing Return stores "47000000" in the document.
  ASSERT_EQ(std::string(doc.working.Channels[0].RxFre.View()), "47000000");
  // The undo text names the edited field, group and channel.
  EXPECT_EQ(main.MenuAction("mnuUndo")->text(), "&Undo RX Frequency Group 1 — Channel 1");
  EXPECT_TRUE(main.MenuAction("mnuUndo")->isEnabled());
  EXPECT_TRUE(main.ButtonAction("Undo")->isEnabled());
  EXPECT_EQ(main.ButtonAction("Undo")->toolTip(), "Undo RX Frequency Group 1 — Channel 1");

  struct Key {
    Qt::KeyboardModifiers modifiers;
    Qt::Key key;
    const char* rx;
  };
  // Keys are pressed in this order: undo, redo with Ctrl+Y, undo, redo with Ctrl+Shift+Z. An rx of
  // nullptr means the original value is expected.
  const Key keys[] = {{Qt::ControlModifier, Qt::Key_Z, nullptr},
                      {Qt::ControlModifier, Qt::Key_Y, "47000000"},
                      {Qt::ControlModifier, Qt::Key_Z, nullptr},
                      {Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z, "47000000"}};
  for (const Key& k : keys) {
    const std::string want = k.rx ? k.rx : original;
    SCOPED_TRACE(want);
    // Focus goes back to the grid before each key, so the shortcut is pressed from the table
    // itself.
    table->Grid()->setFocus();
    Settle();
    QTest::keyClick(table->Grid(), k.key, k.modifiers);
    ASSERT_TRUE(WaitFor([&] { return std::string(doc.working.Channels[0].RxFre.View()) == want; }, 3000));
    // The table shows the new value again, not only the document holding it.
    EXPECT_EQ(table->Grid()->item(0, 1)->text(), k.rx ? QString("470.00000") : shown);
    // Undo and redo leave the table's position where the edit was made.
    EXPECT_EQ(table->CurrentGroup(), 0);
    EXPECT_EQ(table->CurrentRow(), 1);
  }
  // Undone back to the new document: nothing to save.
  QTest::keyClick(table->Grid(), Qt::Key_Z, Qt::ControlModifier);
  ASSERT_TRUE(WaitFor([&] { return std::string(doc.working.Channels[0].RxFre.View()) == original; }, 3000));
  EXPECT_FALSE(Changed(doc));
  // With nothing left to undo, the redo entry still names the edit, and its text has no mnemonic.
  EXPECT_EQ(main.MenuAction("mnuRedo")->text(), "Redo RX Frequency Group 1 — Channel 1");
  EXPECT_FALSE(main.MenuAction("mnuUndo")->isEnabled());
}

TEST(UndoWindow, UndoAndRedoOpenTheEditMenuInBothLanguages) {
  for (const int language : {1, 2}) {
    SCOPED_TRACE(language);
    // Language 1 is English and 2 is Chinese, as the expected Undo captions show.
    StartedProgram p("[language]\nIsFirstRun=0\ncomPort=1\nHandshaking=0\nStopBit=1\nLock=0\nFactory=0\n"
                     "CurrentLanguage=" + std::to_string(language) + "\n");
    FrmMain& main = p.Main();
    p.OpenMainWindow();
    QAction* edit = main.MenuAction("mnuEdit");
    ASSERT_NE(edit, nullptr);
    const QList<QAction*> entries = edit->menu()->actions();
    // An ASSERT here so the three entries below can be indexed without going out of range.
    ASSERT_GE(entries.size(), 3);
    EXPECT_EQ(entries[0], main.MenuAction("mnuUndo"));
    EXPECT_EQ(entries[1], main.MenuAction("mnuRedo"));
    EXPECT_TRUE(entries[2]->isSeparator());
    EXPECT_EQ(entries[0]->text(), language == 1 ? "&Undo" : "撤销(&U)");
    EXPECT_EQ(entries[0]->shortcut(), QKeySequence("Ctrl+Z"));
    // Redo answers to both Ctrl+Y and Ctrl+Shift+Z, the two keys used in the table test.
    EXPECT_EQ(entries[1]->shortcuts(), (QList<QKeySequence>{QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")}));
    EXPECT_TRUE(main.ButtonAction("Undo")->isVisible());
    EXPECT_TRUE(main.ButtonAction("Redo")->isVisible());
  }
}

TEST(UndoWindow, AnOpenFeaturePageShowsTheRecordAgainAfterCtrlZ) {
  StartedProgram p;
  FrmMain& main = p.Main();
  p.OpenMainWindow();
  main.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  // Node N2 opens the optional features page.
  p.program->Model().OnTreeNode("N2");
  Settle();
  auto* window = qobject_cast<FeatureWindow*>(main.Page(kOptionalFeaturesPageName));
  ASSERT_NE(window, nullptr);
  const int id = static_cast<FrmOptional&>(window->Page()).ListId(0);  // squelch level
  auto* squelch = qobject_cast<QComboBox*>(window->Control(id));
  ASSERT_NE(squelch, nullptr);
  const int before = p.App().document.working.Settings.Features.SquelchLevel;
  const QString shown = squelch->currentText();
  // Always a different index: 2 if the current index is 1, otherwise 1 (for example, current 0
  // gives 1).
  const int other = squelch->currentIndex() == 1 ? 2 : 1;
  squelch->setCurrentIndex(other);
  // setCurrentIndex does not emit activated, so the signal a user's choice would send is emitted
  // by hand.
  emit squelch->activated(other);
  ASSERT_NE(p.App().document.working.Settings.Features.SquelchLevel, before);
  EXPECT_TRUE(main.MenuAction("mnuUndo")->text().startsWith("&Undo "));

  squelch->setFocus();
  // Ctrl+Z is pressed while the combo box has focus, not the grid.
  QTest::keyClick(squelch, Qt::Key_Z, Qt::ControlModifier);
  ASSERT_TRUE(WaitFor([&] { return p.App().document.working.Settings.Features.SquelchLevel == before; }, 3000));
  EXPECT_EQ(squelch->currentText(), shown);
  // After undo the page shows the record in the same widgets, so the pointers held before stay
  // valid.
  EXPECT_EQ(window->Control(id), squelch);  // the same widgets show the record again
}

}  // namespace
}  // namespace tq::gui
