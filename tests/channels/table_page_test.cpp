// The channel table page: cell entry, editors, commits, navigation, groups.
#include <gtest/gtest.h>

#include "ChannelsFixture.h"
#include "channels/core/ChannelEditorPage.h"
#include "channels/core/ChannelTablePage.h"
#include "model/ModShowFreFun.h"

namespace tq {
namespace {

using testing_channels::PutChannel;
using testing_channels::World;

// Adds a table page that shares the fixture's store, host and timers, so page actions land in the
// same document.
struct TableWorld : World {
  frmCommChInfo table{store, host, timers};
  // Opens the table and activates it once, as the main window does.
  void Open() {
    // Load registers the page with the store and Activate enters the first cell, the same order
    // the main window uses.
    table.Load();
    table.Activate();
  }
};

TEST(ChannelTable, OpensOnRowOneColumnOneWithTheReceiveBox) {
  TableWorld w;
  // After Load alone, the store sees the table open and the host tree was loaded once. The first
  // activation is still pending and no cell box is shown.
  w.table.Load();
  EXPECT_TRUE(w.store.TableOpen());
  EXPECT_EQ(w.host.loadTree, 1);
  EXPECT_TRUE(w.table.FirstActivation());
  EXPECT_FALSE(w.table.EditorVisible());
  w.table.Activate();
  EXPECT_EQ(w.host.showCHInfo, std::vector<bool>{true});
  EXPECT_EQ(w.table.Row(), 1);
  EXPECT_EQ(w.table.Col(), 1);
  EXPECT_EQ(w.table.ActiveEditor(), CellEditor::Fre);
  EXPECT_TRUE(w.table.EditorVisible());
  EXPECT_EQ(w.table.FocusRequest(), TableFocus::Fre);
  // Titles, member numbers, the ">>" column.
  EXPECT_EQ(w.table.Cell(0, 0), "T14001");
  EXPECT_EQ(w.table.Cell(0, 10), "T14011");
  EXPECT_EQ(w.table.Cell(7, 0), "7");
  EXPECT_EQ(w.table.Cell(7, 10), ">>");
  EXPECT_EQ(w.table.Caption(), "T14050 1 \u2014 T14012 1");
  EXPECT_EQ(w.table.EditorButtonText(), "T14023");
  EXPECT_EQ(w.table.CloseText(), "T9023");
  // A later activation does not enter the cell again.
  w.table.Deactivate();
  w.table.Activate();
  // Deactivate sends false and the second Activate sends true again, but the cursor is not moved
  // back into the cell.
  EXPECT_EQ(w.host.showCHInfo, (std::vector<bool>{true, false, true}));
  w.table.Unload();
  EXPECT_FALSE(w.store.TableOpen());
  EXPECT_EQ(w.host.showCHInfo.back(), false);
}

TEST(ChannelTable, TypingAFrequencyIntoAnEmptyRowCreatesTheChannel) {
  TableWorld w;
  w.Open();
  // The typed text goes to channel 1 because the first activation left the cursor on row 1, column
  // 1.
  w.table.FreTextEdited("435.1");
  w.table.FreEnter();
  ASSERT_NE(w.Channel(1), nullptr);
  EXPECT_EQ(w.table.Cell(1, 1), "435.10000");
  // With no offset, the transmit column shows the receive frequency. The list columns show the
  // texts for the creation defaults.
  EXPECT_EQ(w.table.Cell(1, 2), "435.10000");
  EXPECT_EQ(w.table.Cell(1, 4), "T14013");
  EXPECT_EQ(w.table.Cell(1, 5), "T14013");
  EXPECT_EQ(w.table.Cell(1, 6), "T14016");
  EXPECT_EQ(w.table.Cell(1, 7), "T14017");
  EXPECT_EQ(w.table.Cell(1, 8), "T14013");
  EXPECT_EQ(w.table.Cell(1, 9), "T14020");
  // The cursor went on to the transmit column, whose box shows the new value.
  EXPECT_EQ(w.table.Row(), 1);
  EXPECT_EQ(w.table.Col(), 2);
  EXPECT_EQ(w.table.FreText(), "435.10000");
  EXPECT_TRUE(w.fui.messages.shown.empty());
  // Leaving the box now stores nothing more.
  const RadioImage before = w.doc.working;
  // The box now holds "435.10000", the formatted value of column 2, so leaving it applies nothing
  // and the image is unchanged.
  w.table.FreLostFocus();
  EXPECT_EQ(w.doc.working, before);
}

TEST(ChannelTable, EnterOnAnEmptyReceiveBoxMovesDown) {
  TableWorld w;
  w.Open();
  // An empty box on an empty row creates nothing. The cursor and the box move down one row.
  w.table.FreEnter();
  EXPECT_EQ(w.doc.working.ChannelCount, 0);
  EXPECT_EQ(w.table.Row(), 2);
  EXPECT_EQ(w.table.Col(), 1);
  EXPECT_TRUE(w.table.EditorVisible());
  EXPECT_EQ(w.table.EditorRow(), 2);
}

TEST(ChannelTable, EnterWalksTheColumnsSkippingTheNameAndWrapsToTheNextRow) {
  TableWorld w;
  PutChannel(w.doc, 3);
  PutChannel(w.doc, 4);
  w.Open();
  // Row 3 holds channel 3, and row 4 holds channel 4, so the wrap has a live row to land on.
  w.table.GridCellChanged(3, 1);
  std::vector<int> columns;
  w.table.FreEnter();  // 1 -> 2
  columns.push_back(w.table.Col());
  w.table.FreEnter();  // 2 -> 4
  columns.push_back(w.table.Col());
  for (int i = 0; i < 5; ++i) {
    w.table.ListEnter();
    columns.push_back(w.table.Col());
  }
  // Column 3 is never visited. Columns 4 to 9 use the list editors, and column 9 uses list 4.
  EXPECT_EQ(columns, (std::vector<int>{2, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(w.table.ActiveList(), 4);
  // Past column 9, Enter goes to column 1 of the next row and shows the frequency box there.
  w.table.ListEnter();  // column 9 -> column 1 of the next row
  EXPECT_EQ(w.table.Row(), 4);
  EXPECT_EQ(w.table.Col(), 1);
  EXPECT_EQ(w.table.ActiveEditor(), CellEditor::Fre);
  EXPECT_TRUE(w.table.EditorVisible());
  EXPECT_FALSE(w.table.SuppressNext());
}

TEST(ChannelTable, EnterInTheLastRowsLastColumnWrapsToRowOneOfTheSameGroup) {
  TableWorld w;
  // Channel 32 is member 16 of the second group, which GroupSelected(1) selects because that index
  // counts from 0.
  PutChannel(w.doc, 32);  // group 2, member 16
  w.Open();
  w.table.GroupSelected(1);
  w.table.GridCellChanged(16, 9);
  // Enter past the last column of row 16 stays in the same group and starts again at row 1.
  w.table.ListEnter();
  EXPECT_EQ(w.table.DisplayGroup(), 1);
  EXPECT_EQ(w.table.Row(), 1);
  EXPECT_EQ(w.table.Col(), 1);
  EXPECT_EQ(w.table.EditorRow(), 1);
}

TEST(ChannelTable, ClickingColumnsTwoToNineOfAnEmptyRowEntersColumnOne) {
  // Each column gets a fresh world, so the cases do not share a cursor.
  for (int c = 2; c <= 9; ++c) {
    TableWorld w;
    w.Open();
    w.table.GridCellChanged(5, c);
    // Clicking any value column of an empty row puts the cursor in column 1. Only there can a
    // channel be created.
    w.table.GridClick();
    EXPECT_EQ(w.table.Row(), 5) << c;
    EXPECT_EQ(w.table.Col(), 1) << c;
    EXPECT_EQ(w.table.ActiveEditor(), CellEditor::Fre) << c;
    EXPECT_EQ(w.table.EditorCol(), 1) << c;
    EXPECT_TRUE(w.table.EditorVisible()) << c;
    EXPECT_FALSE(w.table.SkipNext()) << c;
  }
}

TEST(ChannelTable, ColumnsOfAPresentRowGetTheirEditors) {
  TableWorld w;
  ChannelRecord& c = PutChannel(w.doc, 2);
  c.TxPower = 1;
  c.RxTone = 12;
  w.Open();
  w.table.GridCellChanged(2, 6);
  w.table.GridClick();
  EXPECT_EQ(w.table.ActiveEditor(), CellEditor::List);
  // Column 6 uses list 1, and its selection is the stored power, 1.
  EXPECT_EQ(w.table.ActiveList(), 1);
  EXPECT_EQ(w.table.List(1).selected, 1);
  // The guard is off once the list is filled. A later ListChanged therefore counts as a user pick.
  EXPECT_FALSE(w.table.ListChangeGuard());
  w.table.GridCellChanged(2, 4);
  EXPECT_EQ(w.table.ActiveList(), 0);
  // Column 4 uses list 0, filled with 283 entries whose first is the no-tone text. Its selection
  // is RxTone 12.
  EXPECT_EQ(w.table.List(0).items.size(), 283u);
  EXPECT_EQ(w.table.List(0).items[0], "T14013");
  EXPECT_EQ(w.table.List(0).selected, 12);
  w.table.GridCellChanged(2, 10);
  // Columns 10 and 0 have no editor, so the box is hidden.
  EXPECT_FALSE(w.table.EditorVisible());
  w.table.GridCellChanged(2, 0);
  EXPECT_FALSE(w.table.EditorVisible());
}

TEST(ChannelTable, AListSelectionIsStoredAndShown) {
  TableWorld w;
  PutChannel(w.doc, 2);
  w.Open();
  w.table.GridCellChanged(2, 6);
  // Picking index 0 in the power list stores TxPower 0, and the cell shows that entry's text.
  w.table.ListChanged(0);
  EXPECT_EQ(w.Channel(2)->TxPower, 0);
  EXPECT_EQ(w.table.Cell(2, 6), "T14014");
  w.table.GridCellChanged(2, 4);
  w.table.ListChanged(51);  // 017N
  // Here a receive-tone pick also set the transmit tone, which was 0, and both cells show "017N".
  EXPECT_EQ(w.Channel(2)->RxTone, 51);
  EXPECT_EQ(w.Channel(2)->TxTone, 51);
  EXPECT_EQ(w.table.Cell(2, 4), "017N");
  EXPECT_EQ(w.table.Cell(2, 5), "017N");
}

TEST(ChannelTable, SignsAreTypedOnlyInTheTransmitColumnWithTheOffsetPreference) {
  TableWorld w;
  PutChannel(w.doc, 1);
  w.Open();
  w.table.GridCellChanged(1, 2);
  // Digits and the point are always accepted. Signs need both column 2 and the offset preference.
  EXPECT_TRUE(w.table.FreKeyAccept('5'));
  EXPECT_TRUE(w.table.FreKeyAccept('.'));
  EXPECT_FALSE(w.table.FreKeyAccept('+'));
  EXPECT_FALSE(w.table.FreKeyAccept('-'));
  w.habits.offsetDisplay = true;
  EXPECT_TRUE(w.table.FreKeyAccept('+'));
  EXPECT_TRUE(w.table.FreKeyAccept('-'));
  w.table.GridCellChanged(1, 1);
  // Column 1 never takes a sign, even with the preference on.
  EXPECT_FALSE(w.table.FreKeyAccept('+'));
  // Cut, paste and copy, other printables and codes above 127 are discarded.
  for (int code : {24, 22, 3, int('a'), int(' '), int(','), 128, 200})
    EXPECT_FALSE(w.table.FreKeyAccept(code)) << code;
  EXPECT_TRUE(w.table.FreKeyAccept(8));  // Backspace
}

TEST(ChannelTable, TransmitColumnCommitFormatsAndPassesTheTypedText) {
  TableWorld w;
  w.habits.offsetDisplay = true;
  PutChannel(w.doc, 1);
  w.Open();
  // The preference changes the heading of column 2, and a zero offset shows as "0.00000".
  EXPECT_EQ(w.table.Cell(0, 2), "T14100");
  w.table.GridCellChanged(1, 2);
  EXPECT_EQ(w.table.FreText(), "0.00000");
  w.table.FreTextEdited("+5");
  // "+5" is stored as direction 2 and "0500000", and then shown in its formatted form. Enter skips
  // column 3 and goes on to column 4.
  w.table.FreEnter();
  EXPECT_EQ(w.Channel(1)->OffSetDir, 2);
  EXPECT_EQ(w.Channel(1)->OffSet.Raw(), "0500000");
  EXPECT_EQ(w.table.Cell(1, 2), "+5.00000");
  EXPECT_EQ(w.table.Col(), 4);
  // A text that is not a number is not committed but the cursor moves on.
  w.table.GridCellChanged(1, 2);
  w.table.FreTextEdited("-");
  // "-" is not a number, so the stored offset keeps direction 2, but Enter still moves the cursor
  // to column 4.
  w.table.FreEnter();
  EXPECT_EQ(w.Channel(1)->OffSetDir, 2);
  EXPECT_EQ(w.table.Col(), 4);
}

TEST(ChannelTable, LeavingTheBoxPassesTheTypedTextUnformatted) {
  TableWorld w;
  PutChannel(w.doc, 1, "43510000");
  w.Open();
  w.table.FreTextEdited("436.2");
  // Leaving the box stores "436.2" as typed. The cell then shows the formatted 436.20000.
  w.table.FreLostFocus();
  EXPECT_EQ(w.Channel(1)->RxFre.Raw(), "43620000");
  EXPECT_EQ(w.table.Cell(1, 1), "436.20000");
  // Moving to another cell also stores what was typed, into the cell it was typed for.
  w.table.GridCellChanged(1, 1);
  w.table.FreTextEdited("437");
  // The text typed for row 1 goes to channel 1, not to row 6, so channel 6 is not created.
  w.table.GridCellChanged(6, 1);
  EXPECT_EQ(w.Channel(1)->RxFre.Raw(), "43700000");
  EXPECT_EQ(w.store.FindChannel(6), -1);
}

TEST(ChannelTable, GroupThreeShowsChannels33To48) {
  TableWorld w;
  // Channel n gets the raw string of 40000000 + n * 1000. Channel 33, for example, gets
  // "40033000", which is 400.33000.
  for (int n = 30; n <= 50; ++n) PutChannel(w.doc, n, std::to_string(40000000 + n * 1000));
  w.Open();
  // Index 2 is the third group. Row r there is channel 32 + r, so row 1 is channel 33 and row 16
  // is channel 48.
  w.table.GroupSelected(2);
  EXPECT_EQ(w.table.DisplayGroup(), 2);
  EXPECT_EQ(w.table.EditGroup(), 2);
  EXPECT_EQ(w.table.Caption(), "T14050 3 \u2014 T14012 1");
  for (int r = 1; r <= 16; ++r) {
    EXPECT_EQ(w.table.Cell(r, 0), std::to_string(r));
    EXPECT_EQ(w.table.Cell(r, 1), FormatFre(400 + (32 + r) * 0.01)) << r;
  }
  // The host is told the current channel, 33, which is row 1 of the new group.
  EXPECT_EQ(w.host.enabled.back(), 33);
  // Group 4 holds 49 and 50 only.
  w.table.GroupSelected(3);
  EXPECT_FALSE(w.table.Cell(1, 1).empty());
  EXPECT_FALSE(w.table.Cell(2, 1).empty());
  // Row 3 of the fourth group is channel 51, which is absent, so every column of it is empty.
  EXPECT_TRUE(w.table.Cell(3, 1).empty());
  EXPECT_TRUE(w.table.Cell(3, 6).empty());
}

TEST(ChannelTable, AGroupChangeOnAnEmptyRowGoesToColumnOne) {
  TableWorld w;
  PutChannel(w.doc, 2);
  w.Open();
  // The cursor sits on channel 2, column 6. In group 2 the same row is channel 18, which is empty.
  w.table.GridCellChanged(2, 6);
  w.table.GroupSelected(1);
  EXPECT_EQ(w.table.Col(), 1);
  EXPECT_EQ(w.table.Row(), 2);
}

TEST(ChannelTable, ReShowingARowDropsBusyLockTwoWithoutItsTone) {
  TableWorld w;
  ChannelRecord& c = PutChannel(w.doc, 1);
  c.Reverse = 1;
  c.TxTone = 5;
  c.RxTone = 5;
  c.BusyLock = 2;
  w.Open();
  // Opening the table keeps busy-lock 2, because with Reverse set TxTone 5 supplies the tone.
  EXPECT_EQ(w.Channel(1)->BusyLock, 2);
  // Clearing TxTone makes the store re-show row 1. That re-show drops busy-lock 2 to 1.
  w.store.SetChannelItem(0, 1, kItemTxTone, 0);
  EXPECT_EQ(w.Channel(1)->BusyLock, 1);
}

TEST(ChannelTable, TheOffsetPreferenceSwitchesColumnTwo) {
  TableWorld w;
  ChannelRecord& c = PutChannel(w.doc, 1, "43510000");
  c.OffSetDir = 1;
  c.OffSet = "0500000";
  w.Open();
  EXPECT_EQ(w.table.Cell(0, 2), "T14003");
  // Without the preference, direction 1 with offset 5.00000 shows 435.10000 - 5 = 430.10000.
  EXPECT_EQ(w.table.Cell(1, 2), "430.10000");
  // Switching the preference re-draws the heading and every transmit cell. The same channel then
  // shows "-5.00000".
  w.table.ReShowAllTxFre(true);
  EXPECT_EQ(w.table.Cell(0, 2), "T14100");
  EXPECT_EQ(w.table.Cell(1, 2), "-5.00000");
}

// The caption names the group by the group label and the channel by its
// member number ("Group 1 — Channel 4"), in the language of the moment.
TEST(ChannelTable, CaptionNamesTheGroupAndTheChannel) {
  TableWorld w;
  w.Open();
  w.fui.texts.texts[14012] = "Kanal";
  w.fui.texts.texts[14050] = "Gruppe";
  // The texts are only read again on this call, so setting them alone leaves the caption as it
  // was.
  w.table.ReShowChInfoByLanguage();
  EXPECT_EQ(w.table.Caption(), "Gruppe 1 \u2014 Kanal 1");
  // The caption follows the cursor's member number, row 4 here.
  w.table.GridCellChanged(4, 1);
  EXPECT_EQ(w.table.Caption(), "Gruppe 1 \u2014 Kanal 4");
}

TEST(ChannelTable, DoubleClickOnTheLastColumnOpensTheEditorAndGuardsClicks) {
  TableWorld w;
  PutChannel(w.doc, 1);
  w.Open();
  w.table.GridCellChanged(1, 10);
  // A double click on column 10 of a live row opens the editor once. It also starts a 1000 ms
  // guard timer.
  w.table.GridDoubleClick();
  EXPECT_EQ(w.host.openEditor, 1);
  EXPECT_TRUE(w.table.DoubleClickGuardRunning());
  ASSERT_EQ(w.timers.started.back(), std::make_pair(PageTimer::DoubleClickGuard, 1000));
  // A click while the guard runs does not enter the cell.
  w.table.InvalidEdit();
  w.table.GridCellChanged(1, 1);
  w.table.InvalidEdit();
  w.table.GridClick();
  EXPECT_FALSE(w.table.EditorVisible());
  // Firing the timer clears the guard and removes the timer from the running set. The next click
  // then shows the box again.
  w.table.TimerFired(PageTimer::DoubleClickGuard);
  EXPECT_FALSE(w.table.DoubleClickGuardRunning());
  EXPECT_EQ(w.timers.running.count(PageTimer::DoubleClickGuard), 0u);
  w.table.GridClick();
  EXPECT_TRUE(w.table.EditorVisible());
  // A double click elsewhere only starts the guard.
  w.table.GridDoubleClick();
  EXPECT_EQ(w.host.openEditor, 1);
}

TEST(ChannelTable, TheEditorButtonCommitsTheOpenBoxFirst) {
  TableWorld w;
  w.Open();
  w.table.FreTextEdited("440");
  // The typed "440" is committed before the editor opens, so channel 1 exists by then.
  w.table.EditorButton();
  EXPECT_NE(w.Channel(1), nullptr);
  EXPECT_EQ(w.host.openEditor, 1);
}

TEST(ChannelTable, ARightClickSelectsTheRowBeforeTheMenu) {
  TableWorld w;
  PutChannel(w.doc, 7);
  w.Open();
  // The press selects row 7 before the menu appears. The store's current channel and the host's
  // enabled channel are both 7, and focus goes to the grid.
  w.table.GridRightPress(7, 4, 10, 20);
  EXPECT_EQ(w.table.Row(), 7);
  EXPECT_EQ(w.table.CurrentChannel(), 7);
  EXPECT_EQ(w.host.popups, 1);
  EXPECT_EQ(w.table.FocusRequest(), TableFocus::Grid);
  EXPECT_EQ(w.host.enabled.back(), 7);
}

TEST(ChannelTable, ScrollingKeepsTheRowsDistanceFromTheTop) {
  TableWorld w;
  for (int n = 1; n <= 16; ++n) PutChannel(w.doc, n);
  w.Open();
  w.table.GridCellChanged(5, 1);
  // Row 5 sat 4 rows below top row 1. A new top of 3 keeps that distance, giving row 7, and the
  // box moves with it.
  w.table.Scrolled(3);
  EXPECT_EQ(w.table.Row(), 7);
  EXPECT_EQ(w.table.EditorRow(), 7);
  EXPECT_TRUE(w.table.ScrollGuardRunning());
  // While the scroll guard runs, a second scroll does not move the cursor.
  w.table.Scrolled(4);  // guarded
  EXPECT_EQ(w.table.Row(), 7);
  w.table.TimerFired(PageTimer::ScrollGuard);
  // With the code-scroll flag set, a scroll is not treated as the user's, so the cursor stays on
  // row 7.
  w.table.SetCodeMoveTopRow(true);
  w.table.Scrolled(1);  // the clipboard commands scroll: ignored
  EXPECT_EQ(w.table.Row(), 7);
}

TEST(ChannelTable, UnderTheEditLockNothingCanBeTyped) {
  TableWorld w;
  w.host.lock = true;
  PutChannel(w.doc, 1);
  w.Open();
  // The host lock disables the editors. Keys, Enter and list picks then store nothing, and the
  // default power of 2 stays.
  EXPECT_FALSE(w.table.EditorsEnabled());
  EXPECT_FALSE(w.table.FreKeyAccept('4'));
  w.table.FreTextEdited("440");
  w.table.FreEnter();
  EXPECT_EQ(w.Channel(1)->RxFre.Raw(), "43510000");
  w.table.GridCellChanged(1, 6);
  w.table.ListChanged(0);
  EXPECT_EQ(w.Channel(1)->TxPower, 2);
  // The group selector still works.
  w.table.GroupSelected(4);
  EXPECT_EQ(w.table.DisplayGroup(), 4);
}

TEST(ChannelTable, SaveEditDataStoresTheOpenBoxAndHidesIt) {
  TableWorld w;
  w.Open();
  w.table.FreTextEdited("450");
  // The store's call to the table saves the open box, which creates channel 1, and then hides the
  // box.
  w.table.SetSaveEditData();
  EXPECT_NE(w.Channel(1), nullptr);
  EXPECT_FALSE(w.table.EditorVisible());
}

TEST(ChannelTable, RowChangesMoveTheOpenEditor) {
  TableWorld w;
  PutChannel(w.doc, 1);
  PutChannel(w.doc, 9);
  w.Open();
  FrmCHInfoEdit editor(w.store, w.host);
  // The editor page opens on the table's current channel, 1.
  editor.Load();
  EXPECT_EQ(editor.ShownChannel(), 1);
  w.table.GridCellChanged(9, 1);
  EXPECT_EQ(editor.ShownChannel(), 9);
  // Moving the table to row 9 moves the editor to channel 9. Its member list is zero-based, so it
  // selects 8.
  EXPECT_EQ(editor.MemberList().selected, 8);
  EXPECT_EQ(editor.RxText(), "435.10000");
  w.table.GroupSelected(5);
  // The row stays 9 and group index 5 is chosen, giving 5 * 16 + 9 = 89.
  EXPECT_EQ(editor.ShownChannel(), 89);
  EXPECT_EQ(editor.GroupList().selected, 5);
}

TEST(ChannelTable, AWindowThatLosesTheFocusStoresTheTypedText) {
  TableWorld w;
  w.Open();
  w.table.FreTextEdited("445");
  // Losing the window focus stores the open box like leaving it does, and hides the box.
  w.table.WindowLostFocus();
  ASSERT_NE(w.Channel(1), nullptr);
  EXPECT_EQ(w.Channel(1)->RxFre.Raw(), "44500000");
  EXPECT_FALSE(w.table.EditorVisible());
}

}  // namespace
}  // namespace tq
