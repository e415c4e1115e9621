// The channel editor page: loading a channel, the empty-channel state, lists
// and checks, the busy-lock and auto-dial lists, following the table.
#include <gtest/gtest.h>

#include "ChannelsFixture.h"
#include "channels/core/ChannelEditorPage.h"
#include "channels/core/ChannelTablePage.h"

namespace tq {
namespace {

using testing_channels::PutChannel;
using testing_channels::World;

// The table and the editor share one store and host, so a group or member chosen in the editor can
// move the table. Only the table also takes the timers.
struct EditorWorld : World {
  frmCommChInfo table{store, host, timers};
  FrmCHInfoEdit editor{store, host};
};

// A fresh world has no channels, so position 1 is empty.
TEST(ChannelEditor, AnEmptyChannelLeavesOnlyTheReceiveBoxAndThePosition) {
  EditorWorld w;
  w.editor.Load();
  EXPECT_TRUE(w.store.EditorOpen());
  EXPECT_EQ(w.editor.Caption(), "T15000");
  EXPECT_TRUE(w.editor.WandToSave());
  EXPECT_TRUE(w.editor.RxEnabled());
  EXPECT_EQ(w.editor.RxText(), "");
  EXPECT_FALSE(w.editor.TxEnabled());
  EXPECT_TRUE(w.editor.TxWindowBackground());
  EXPECT_FALSE(w.editor.NamesEnabled());
  EXPECT_FALSE(w.editor.IdEnabled());
  // In the empty state every list holds a single blank item at index 0, is disabled and keeps the
  // window background.
  for (int k = 0; k < editor::kListCount; ++k) {
    EXPECT_EQ(w.editor.List(k).items, std::vector<std::string>{" "}) << k;
    EXPECT_EQ(w.editor.List(k).selected, 0) << k;
    EXPECT_FALSE(w.editor.List(k).enabled) << k;
    EXPECT_TRUE(w.editor.List(k).windowBackground) << k;
  }
  for (int k = 0; k < editor::kCheckCount; ++k) {
    EXPECT_EQ(w.editor.Check(k), 0);
    EXPECT_FALSE(w.editor.CheckEnabled(k));
  }
  // 8 groups of 16 members give 128 positions. Channel n sits at group × 16 + member + 1.
  EXPECT_EQ(w.editor.GroupList().items.size(), 8u);
  EXPECT_EQ(w.editor.MemberList().items.size(), 16u);
  // A blank list item is never applied.
  w.editor.ListChanged(2, 0);
  EXPECT_EQ(w.doc.working.ChannelCount, 0);

  // Typing a receive frequency and Enter creates the channel and enables the rest.
  w.editor.RxTextEdited("435.1");
  // Enter on a non-empty receive box creates channel 1. The receive text is shown again with five
  // decimals, and the transmit box mirrors it.
  w.editor.RxEnter();
  ASSERT_NE(w.Channel(1), nullptr);
  EXPECT_EQ(w.editor.RxText(), "435.10000");
  EXPECT_EQ(w.editor.TxText(), "435.10000");
  EXPECT_TRUE(w.editor.TxEnabled());
  EXPECT_FALSE(w.editor.TxWindowBackground());
  EXPECT_TRUE(w.editor.List(2).enabled);
  EXPECT_EQ(w.editor.List(2).items, (std::vector<std::string>{"T15044", "T15045", "T15046"}));
  // The new channel's power, list 2, selects its last item, index 2.
  EXPECT_EQ(w.editor.List(2).selected, 2);
  EXPECT_EQ(w.editor.List(0).items[0], "T15030");
  EXPECT_EQ(w.editor.List(0).selected, 0);
  EXPECT_TRUE(w.editor.CheckEnabled(0));
}

// Lists 8 and 10 share one label with a suffix of 1 or 2. Load with the offset habit on shows the
// offset label, while ReShowEditTxFre(false) switches it back to the other label.
TEST(ChannelEditor, LabelsComeFromTheLanguageTexts) {
  EditorWorld w;
  w.habits.offsetDisplay = true;
  w.editor.Load();
  EXPECT_EQ(w.editor.GroupLabel(), "T15029");
  EXPECT_EQ(w.editor.MemberLabel(), "T15001");
  EXPECT_EQ(w.editor.TxLabel(), "T15100");
  EXPECT_EQ(w.editor.ListLabel(8), "T15013 1");
  EXPECT_EQ(w.editor.ListLabel(10), "T15013 2");
  EXPECT_EQ(w.editor.ListLabel(9), "T15022");
  EXPECT_EQ(w.editor.CheckLabel(6), "T15020");
  w.editor.ReShowEditTxFre(false);
  EXPECT_EQ(w.editor.TxLabel(), "T15003");
}

// Busy-lock, list 6, offers two items while the deciding tone is 0. Choosing receive tone 5
// rebuilds it with a third item, which can then be stored.
TEST(ChannelEditor, BusyLockOffersItsThirdItemOnlyWithTheRelevantTone) {
  EditorWorld w;
  PutChannel(w.doc, 1);
  w.editor.Load();
  EXPECT_EQ(w.editor.List(6).items, (std::vector<std::string>{"T15030", "T15031"}));
  // A receive tone (Reverse 0) makes it offer three.
  w.editor.ListChanged(0, 5);
  EXPECT_EQ(w.Channel(1)->RxTone, 5);
  EXPECT_EQ(w.editor.List(6).items, (std::vector<std::string>{"T15030", "T15031", "T15032"}));
  w.editor.ListChanged(6, 2);
  EXPECT_EQ(w.Channel(1)->BusyLock, 2);
  EXPECT_EQ(w.editor.List(6).selected, 2);
}

// With Reverse 1, the transmit tone decides, and a transmit tone of 0 gives two items. The stored
// value 2 is then not offered, so Load stores the item it shows, 1, and loading changes the
// document here.
TEST(ChannelEditor, WithReverseTheTransmitToneDecidesTheBusyLockList) {
  EditorWorld w;
  ChannelRecord& c = PutChannel(w.doc, 1);
  c.Reverse = 1;
  c.RxTone = 7;
  c.TxTone = 0;
  c.BusyLock = 2;
  w.editor.Load();
  EXPECT_EQ(w.editor.List(6).items.size(), 2u);
  EXPECT_EQ(w.Channel(1)->BusyLock, 1);
  EXPECT_EQ(w.editor.List(6).selected, 1);
  // A non-zero transmit tone brings the third item back.
  w.editor.ListChanged(1, 9);  // transmit tone
  EXPECT_EQ(w.editor.List(6).items.size(), 3u);
}

// Three items are offered, but 3 is past them. Index 0 is shown and written back.
TEST(ChannelEditor, ABusyLockValueTheListDoesNotOfferTakesTheShownItem) {
  EditorWorld w;
  ChannelRecord& c = PutChannel(w.doc, 1);
  c.RxTone = 3;
  c.BusyLock = 3;  // possible from the batch editor
  w.editor.Load();
  EXPECT_EQ(w.editor.List(6).selected, 0);
  EXPECT_EQ(w.Channel(1)->BusyLock, 0);
}

// Lists 8 and 10 offer an off item followed by every code memory from 1 upward whose Length is
// non-zero: here 2 and 5.
TEST(ChannelEditor, AutoDialListsOfferTheDefinedCodeMemories) {
  EditorWorld w;
  auto& codes = w.doc.working.Settings.Dtmf.CodeTable;
  codes[2].Length = 3;
  codes[5].Length = 1;
  codes[0].Length = 4;  // the kill code is not a group-call memory
  ChannelRecord& c = PutChannel(w.doc, 1);
  c.AutoDial1 = 7;
  c.AutoDial2 = 5;
  w.editor.Load();
  const std::vector<std::string> items{"T14013", "2", "5"};
  EXPECT_EQ(w.editor.List(8).items, items);
  EXPECT_EQ(w.editor.List(10).items, items);
  // Selection maps by value. AutoDial1 7 is undefined, so the off item shows; AutoDial2 5 is at
  // index 2. Unlike busy-lock, the hidden value is kept.
  EXPECT_EQ(w.editor.List(8).selected, 0);
  EXPECT_EQ(w.editor.List(10).selected, 2);
  EXPECT_EQ(w.Channel(1)->AutoDial1, 7);  // showing does not store
  // Index 1 stores memory number 2, not the index.
  w.editor.ListChanged(8, 1);
  EXPECT_EQ(w.Channel(1)->AutoDial1, 2);
  w.editor.ListChanged(10, 0);
  EXPECT_EQ(w.Channel(1)->AutoDial2, 0);
  // The DTMF page defines another memory: the lists follow, keeping the selections.
  codes[3].Length = 2;
  w.editor.RebuildAutoDialLists();
  EXPECT_EQ(w.editor.List(8).items, (std::vector<std::string>{"T14013", "2", "3", "5"}));
  // The rebuild reselects by stored value: memory 2 is still at index 1.
  EXPECT_EQ(w.editor.List(8).selected, 1);
}

// By default reverse is enabled and talkaround is not. Item 1 of list 7 sets RevTalkSel and swaps
// which of the two checks is enabled.
TEST(ChannelEditor, TheTalkaroundItemDisablesReverse) {
  EditorWorld w;
  PutChannel(w.doc, 1);
  w.editor.Load();
  EXPECT_TRUE(w.editor.CheckEnabled(editor::kCheckReverse));
  EXPECT_FALSE(w.editor.CheckEnabled(editor::kCheckTalkAround));
  w.editor.ListChanged(7, 1);
  EXPECT_EQ(w.Channel(1)->RevTalkSel, 1);
  EXPECT_FALSE(w.editor.CheckEnabled(editor::kCheckReverse));
  EXPECT_TRUE(w.editor.CheckEnabled(editor::kCheckTalkAround));
  w.editor.CheckClicked(editor::kCheckTalkAround, true);
  EXPECT_EQ(w.Channel(1)->TalkAround, 1);
}

// Each list stores its chosen index: 4 into PttId, 5 into ChSpace, 9 into SignalRelation and 3
// into OptSignal. Each enabled check stores 1.
TEST(ChannelEditor, ListsAndChecksStoreTheirItems) {
  EditorWorld w;
  PutChannel(w.doc, 1);
  w.editor.Load();
  w.editor.ListChanged(4, 3);
  w.editor.ListChanged(5, 2);
  w.editor.ListChanged(9, 1);
  w.editor.ListChanged(3, 1);
  for (int k = 0; k < editor::kCheckCount; ++k) w.editor.CheckClicked(k, true);
  const ChannelRecord& c = *w.Channel(1);
  EXPECT_EQ(c.PttId, 3);
  EXPECT_EQ(c.ChSpace, 2);
  EXPECT_EQ(c.SignalRelation, 1);
  EXPECT_EQ(c.OptSignal, 1);
  EXPECT_EQ(c.ScanSkip, 1);
  EXPECT_EQ(c.Scramble, 1);
  EXPECT_EQ(c.TxInhibit, 1);
  EXPECT_EQ(c.TalkAround, 0);  // disabled while reverse is selected
  EXPECT_EQ(c.Reverse, 1);
  EXPECT_EQ(c.Whisper, 1);
  EXPECT_EQ(c.Compander, 1);
}

// PutChannel's defaults, TxPower 2 and ScanSkip 0, must survive both a list change and a check
// click.
TEST(ChannelEditor, NothingIsAppliedWhileWandToSaveIsFalse) {
  EditorWorld w;
  PutChannel(w.doc, 1);
  w.editor.Load();
  w.editor.SetWandToSave(false);
  w.editor.ListChanged(2, 0);
  w.editor.CheckClicked(0, true);
  EXPECT_EQ(w.Channel(1)->TxPower, 2);
  EXPECT_EQ(w.Channel(1)->ScanSkip, 0);
}

// Memory 9 is undefined, so both lists show the off item. Leaving list 8 stores it as 0, while
// leaving list 10 keeps 9.
TEST(ChannelEditor, LeavingAListAppliesItExceptTheSecondCallList) {
  EditorWorld w;
  w.doc.working.Settings.Dtmf.CodeTable[4].Length = 2;
  ChannelRecord& c = PutChannel(w.doc, 1);
  c.AutoDial1 = 9;  // not defined: shown as the off item
  c.AutoDial2 = 9;
  w.editor.Load();
  w.editor.ListLostFocus(10);
  EXPECT_EQ(w.Channel(1)->AutoDial2, 9);
  w.editor.ListLostFocus(8);
  EXPECT_EQ(w.Channel(1)->AutoDial1, 0);
}

TEST(ChannelEditor, TheTransmitBoxTakesNumbersOnlyAndTheReceiveTextWhenEmpty) {
  EditorWorld w;
  PutChannel(w.doc, 1);
  w.editor.Load();
  // An empty transmit box takes the receive text when it gets focus.
  w.editor.TxTextEdited("");
  w.editor.TxGotFocus();
  EXPECT_EQ(w.editor.TxText(), "435.10000");
  w.editor.TxTextEdited("440.1");
  w.editor.TxEnter();
  EXPECT_EQ(w.Channel(1)->OffSetDir, 2);
  EXPECT_EQ(w.editor.TxText(), "440.10000");
  // "." is not a number, so leaving the box stores nothing and shows the stored frequency again.
  w.editor.TxTextEdited(".");
  w.editor.TxLostFocus();
  EXPECT_EQ(w.Channel(1)->OffSetDir, 2);
  EXPECT_EQ(w.editor.TxText(), "440.10000");
  // '+' is accepted only in the transmit box and only with the offset habit on. The receive box
  // takes neither sign.
  EXPECT_FALSE(w.editor.TxKeyAccept('+'));
  EXPECT_FALSE(w.editor.RxKeyAccept('-'));
  w.habits.offsetDisplay = true;
  EXPECT_TRUE(w.editor.TxKeyAccept('+'));
  EXPECT_FALSE(w.editor.RxKeyAccept('+'));
}

// The radio stores no channel names or ID codes: the boxes are disabled and
// empty for every channel, take no key, store nothing, and their tip says why.
TEST(ChannelEditor, NameAndIdBoxesAreDisabledEmptyAndSayWhy) {
  EditorWorld w;
  PutChannel(w.doc, 1);
  PutChannel(w.doc, 2);
  w.editor.Load();
  const RadioImage before = w.doc.working;
  for (const int member : {0, 1, 2}) {  // two channels and an empty position
    w.editor.MemberSelected(member);
    w.editor.NameTextEdited(0, "A");
    w.editor.IdTextEdited("123");
    EXPECT_FALSE(w.editor.NamesEnabled()) << member;
    EXPECT_FALSE(w.editor.IdEnabled()) << member;
    for (int box = 0; box < editor::kNameBoxes; ++box) EXPECT_EQ(w.editor.NameText(box), "") << member;
    EXPECT_EQ(w.editor.IdText(), "") << member;
    EXPECT_EQ(w.editor.NameKey(0, 'a'), -1);
    EXPECT_FALSE(w.editor.IdKeyAccept('5'));
    EXPECT_NE(w.editor.FocusRequest().kind, EditorFocus::Name);
  }
  EXPECT_EQ(w.doc.working, before);
  EXPECT_EQ(w.editor.NameAndIdTip(), "T15060");
}

// Group index 2 is the third group. After Load and Activate, the table follows the editor's group,
// and its row 3 shows channel 35.
TEST(ChannelEditor, ChoosingGroupThreeMovesTheTable) {
  EditorWorld w;
  PutChannel(w.doc, 35, "44000000");
  w.table.Load();
  w.table.Activate();
  w.editor.Load();
  w.editor.GroupSelected(2);
  EXPECT_EQ(w.table.DisplayGroup(), 2);
  EXPECT_EQ(w.table.EditGroup(), 2);
  EXPECT_EQ(w.table.Cell(3, 1), "440.00000");
  // Member 0 of group 2 is 2 × 16 + 0 + 1 = 33.
  EXPECT_EQ(w.editor.ShownChannel(), 33);
  // Choosing a member moves the table's row.
  w.editor.MemberSelected(2);
  // The table row is member + 1, and channel 2 × 16 + 2 + 1 = 35 is also the last one passed to
  // the host.
  EXPECT_EQ(w.table.Row(), 3);
  EXPECT_EQ(w.editor.ShownChannel(), 35);
  EXPECT_EQ(w.editor.RxText(), "440.00000");
  EXPECT_EQ(w.host.enabled.back(), 35);
}

// The table is constructed but never loaded or activated, so the store's position holds group 1
// and row 4 (member 3 + 1). That is channel 1 × 16 + 3 + 1 = 20, and edits apply to it.
TEST(ChannelEditor, WithoutTheTableItKeepsItsOwnPosition) {
  EditorWorld w;
  PutChannel(w.doc, 20);
  w.editor.Load();
  w.editor.GroupSelected(1);
  w.editor.MemberSelected(3);
  EXPECT_EQ(w.editor.ShownChannel(), 20);
  EXPECT_EQ(w.store.Position().editGroup, 1);
  EXPECT_EQ(w.store.Position().row, 4);
  w.editor.ListChanged(2, 0);
  EXPECT_EQ(w.Channel(20)->TxPower, 0);
}

// Under the host lock, no box, list or check is enabled, and list changes are ignored, so TxPower
// stays 2.
TEST(ChannelEditor, UnderTheEditLockOnlyThePositionListsWork) {
  EditorWorld w;
  w.host.lock = true;
  PutChannel(w.doc, 1);
  w.editor.Load();
  EXPECT_FALSE(w.editor.RxEnabled());
  EXPECT_FALSE(w.editor.TxEnabled());
  for (int k = 0; k < editor::kListCount; ++k) EXPECT_FALSE(w.editor.List(k).enabled);
  for (int k = 0; k < editor::kCheckCount; ++k) EXPECT_FALSE(w.editor.CheckEnabled(k));
  w.editor.ListChanged(2, 0);
  EXPECT_EQ(w.Channel(1)->TxPower, 2);
  // Member 4 of group 0 is channel 5. It is still selected, and its receive box stays disabled.
  w.editor.MemberSelected(4);
  EXPECT_EQ(w.editor.ShownChannel(), 5);
  EXPECT_FALSE(w.editor.RxEnabled());
}

}  // namespace
}  // namespace tq
