// Undo and redo through the channel pages: one step per user action (a
// committed cell, a pick in a list, a check, one clipboard command, one batch
// Apply), named after what changed, and the pages showing the document again.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "ChannelsFixture.h"
#include "channels/core/BatchPage.h"
#include "channels/core/ChannelCommands.h"
#include "channels/core/ChannelCsv.h"
#include "channels/core/ChannelEditorPage.h"
#include "channels/core/ChannelTablePage.h"
#include "support/TempDir.h"

namespace tq {
namespace {

using testing_channels::NoDialogs;
using testing_channels::PutChannel;
using testing_channels::RecordingTable;
using testing_channels::World;

// Holds both pages on the same store and host, so an action on one page and undo through the
// history act on one document.
struct PagesWorld : World {
  frmCommChInfo table{store, host, timers};
  FrmCHInfoEdit editor{store, host};
  // The document as a file or a read left it: the start of the history.
  void Start() { ClearHistory(doc); }
};

// One user action of each kind on a page, and the field it changes.
struct ActionCase {
  // Label for SCOPED_TRACE, so a failure names its case.
  const char* what;
  std::function<void(PagesWorld&)> act;
  UndoStepName name;
  // Reads the changed field as text, so any field type compares against before and after.
  std::function<std::string(const PagesWorld&)> field;
  const char* before;
  const char* after;
};

TEST(UndoPages, OneActionOfEachKindIsOneNamedStepThatUndoesAndRedoes) {
  // In each expected name the middle value is the channel acted on, 2 in every case.
  const ActionCase cases[] = {
      {"table: receive frequency typed and entered",
       [](PagesWorld& w) {
         w.table.Load();
         w.table.Activate();
         w.table.GridCellChanged(2, 1);
         w.table.FreTextEdited("440");
         w.table.FreEnter();
       },
       {15002, 2, {}},
       [](const PagesWorld& w) { return std::string(w.Channel(2)->RxFre.View()); }, "43510000", "44000000"},
      {"table: power picked in the list",
       [](PagesWorld& w) {
         w.table.Load();
         w.table.Activate();
         w.table.GridCellChanged(2, 6);
         w.table.ListChanged(0);
       },
       {15007, 2, {}}, [](const PagesWorld& w) { return std::to_string(w.Channel(2)->TxPower); }, "2", "0"},
      {"editor: scan skip checked",
       [](PagesWorld& w) {
         w.editor.Load();
         // The editor's member index counts from 0, so 1 selects channel 2.
         w.editor.MemberSelected(1);
         w.editor.CheckClicked(0, true);
       },
       {15014, 2, {}}, [](const PagesWorld& w) { return std::to_string(w.Channel(2)->ScanSkip); }, "0", "1"},
      {"editor: signalling picked in its list",
       [](PagesWorld& w) {
         w.editor.Load();
         w.editor.MemberSelected(1);
         w.editor.ListChanged(3, 1);
       },
       {15008, 2, {}}, [](const PagesWorld& w) { return std::to_string(w.Channel(2)->OptSignal); }, "0", "1"},
  };
  // Every case starts from a fresh world with channels 1 and 2 and an empty history. Steps
  // therefore never leak between cases.
  for (const ActionCase& c : cases) {
    SCOPED_TRACE(c.what);
    PagesWorld w;
    PutChannel(w.doc, 1);
    PutChannel(w.doc, 2);
    w.Start();
    c.act(w);
    EXPECT_EQ(c.field(w), c.after);
    ASSERT_EQ(w.doc.history.UndoCount(), 1u);
    EXPECT_EQ(w.doc.history.UndoName(), c.name);

    ASSERT_TRUE(w.doc.history.Undo(w.doc));
    EXPECT_EQ(c.field(w), c.before);
    ASSERT_TRUE(w.doc.history.Redo(w.doc));
    EXPECT_EQ(c.field(w), c.after);
    // Showing the document again is not a step.
    if (w.table.Loaded()) w.table.ReShowDocument();
    if (w.editor.Loaded()) w.editor.ReShowDocument();
    EXPECT_EQ(w.doc.history.UndoCount(), 1u);
  }
}

TEST(UndoPages, ReShowFillsTheTableAndTheEditorAndKeepsTheCurrentChannel) {
  PagesWorld w;
  PutChannel(w.doc, 17);
  PutChannel(w.doc, 21);
  w.Start();
  w.table.Load();
  w.table.Activate();
  w.table.GroupSelected(1);
  // Group index 1, row 5 is channel 21. The editor then opens on it.
  w.table.GridCellChanged(5, 1);
  w.editor.Load();
  w.table.FreTextEdited("441");
  w.table.FreEnter();
  // The committed edit reached the open editor as well.
  EXPECT_EQ(w.editor.RxText(), "441.00000");
  // A second box typed into but not committed is dropped by the re-show.
  w.table.GridCellChanged(1, 1);
  w.table.FreTextEdited("450");

  // Undo removes the one step, the 441 on channel 21. The re-shows then read the document again,
  // without the 450 typed for row 1.
  ASSERT_TRUE(w.doc.history.Undo(w.doc));
  w.table.ReShowDocument();
  w.editor.ReShowDocument();
  EXPECT_EQ(w.table.Cell(5, 1), "435.10000");
  EXPECT_EQ(w.table.DisplayGroup(), 1);
  // The re-show keeps the group and the cursor row. It drops the uncommitted box and puts the
  // editor on row 1's channel, 17.
  EXPECT_EQ(w.table.Row(), 1);
  EXPECT_FALSE(w.table.EditorVisible());
  EXPECT_EQ(w.editor.ShownChannel(), 17);
  EXPECT_EQ(w.editor.RxText(), "435.10000");
  // Leaving the table later stores nothing of the dropped text.
  w.table.WindowLostFocus();
  EXPECT_EQ(std::string(w.Channel(17)->RxFre.View()), "43510000");
  // The dropped text was never stored, and the only step was undone, so nothing is left to undo.
  EXPECT_FALSE(w.doc.history.CanUndo());
}

TEST(UndoPages, OpeningAPageThatPutsAValueInOrderIsNoStep) {
  PagesWorld w;
  ChannelRecord& c = PutChannel(w.doc, 1);
  c.RxTone = 0;
  c.BusyLock = 2;  // not offered without a tone: the editor shows 1 and stores it
  w.Start();
  w.table.Load();
  w.table.Activate();
  w.editor.Load();
  // The editor stores the adjusted value on opening, and that storing makes no history step.
  EXPECT_EQ(w.Channel(1)->BusyLock, 1);
  EXPECT_FALSE(w.doc.history.CanUndo());
  // The user's next action takes it along, and undo gives the file's value back.
  w.editor.CheckClicked(1, true);
  ASSERT_EQ(w.doc.history.UndoCount(), 1u);
  EXPECT_EQ(w.doc.history.UndoName(), (UndoStepName{15015, 1, {}}));
  ASSERT_TRUE(w.doc.history.Undo(w.doc));
  EXPECT_EQ(w.Channel(1)->BusyLock, 2);
  EXPECT_EQ(w.Channel(1)->Scramble, 0);
}

TEST(UndoPages, ANewActionAfterUndoClearsRedo) {
  PagesWorld w;
  PutChannel(w.doc, 1);
  w.Start();
  w.table.Load();
  w.table.Activate();
  for (const char* f : {"440", "441"}) {
    w.table.GridCellChanged(1, 1);
    w.table.FreTextEdited(f);
    w.table.FreEnter();
  }
  ASSERT_EQ(w.doc.history.UndoCount(), 2u);
  ASSERT_TRUE(w.doc.history.Undo(w.doc));
  w.table.ReShowDocument();
  EXPECT_TRUE(w.doc.history.CanRedo());
  w.table.GridCellChanged(1, 6);
  w.table.ListChanged(1);
  // A new pick after an undo discards the redo step. The count is back to 2: the first edit and
  // the power pick.
  EXPECT_FALSE(w.doc.history.CanRedo());
  EXPECT_EQ(w.doc.history.UndoCount(), 2u);
  ASSERT_TRUE(w.doc.history.Undo(w.doc));
  // Undoing the pick leaves the first edit's 440, since the 441 step was dropped.
  EXPECT_EQ(std::string(w.Channel(1)->RxFre.View()), "44000000");
}

// Gives each member its own raw frequency. Member 4, for example, gets "4350" + "1004" =
// "43501004", which is 8 digits like the other raw values.
std::string MemberFre(int member) { return "4350" + std::to_string(1000 + member); }

TEST(UndoPages, PasteWithInsertThatPushedOutMemberSixteenUndoesWhole) {
  World w;
  fakes::TempDir dir;
  RecordingTable table;
  NoDialogs dialogs;
  ChannelClipboard clip{w.store, w.habits, w.host, dialogs, HabitFilePath(dir.Path().string())};
  w.store.AttachTable(&table);
  PutChannel(w.doc, 20, "44000000");
  for (int m = 2; m <= 16; ++m) PutChannel(w.doc, m, MemberFre(m));
  // The reference counts groups from 1, so group 1, member 16 is channel 16. It must come back
  // after the undo.
  w.doc.working.Settings.Scan[Priority1Group] = 1;  // a reference to member 16
  w.doc.working.Settings.Scan[Priority1Channel] = 16;
  w.habits.pasteConfirmOff = true;
  w.habits.pasteInserts = true;
  // Queues Yes for the question about losing member 16. The two habits skip the paste confirmation
  // and make paste insert.
  w.fui.messages.answers = {Answer::Yes};  // member 16 may go
  ClearHistory(w.doc);
  const DocumentState start = CaptureState(w.doc);

  // Sets the edit group, the display group and the row together, so the clipboard reads one
  // consistent position.
  auto at = [&](int g, int m) {
    w.store.Position().editGroup = w.store.Position().displayGroup = g;
    w.store.Position().row = m;
  };
  // Group index 1, member 4 is channel 20, the only channel copied.
  at(1, 4);
  clip.Run(kCmdCopy);
  EXPECT_FALSE(w.doc.history.CanUndo());  // a copy changes nothing
  // Pasting at member 2 of the first group shifts members 2 to 15 down one place. Channel 16 then
  // holds the old member 15's frequency.
  at(0, 2);
  clip.Run(kCmdPaste);
  ASSERT_EQ(w.doc.history.UndoCount(), 1u);
  EXPECT_EQ(w.doc.history.UndoName(), (UndoStepName{10803, 2, {}}));
  const DocumentState pasted = CaptureState(w.doc);
  EXPECT_EQ(std::string(w.Channel(16)->RxFre.View()), MemberFre(15));  // the old member 16 is gone

  ASSERT_TRUE(w.doc.history.Undo(w.doc));
  // One undo restores the whole state, including member 16, the count and the reference.
  EXPECT_EQ(CaptureState(w.doc), start);  // every channel, the count and the reference
  EXPECT_EQ(std::string(w.Channel(16)->RxFre.View()), MemberFre(16));
  ASSERT_TRUE(w.doc.history.Redo(w.doc));
  EXPECT_EQ(CaptureState(w.doc), pasted);
}

TEST(UndoPages, ClipboardCommandsAreNamedAfterTheirMenuEntry) {
  const std::map<int, int> keys = {{kCmdCut, 10801}, {kCmdDelete, 10805}, {kCmdInsert, 10804},
                                   {kCmdMoveUp, 10806}, {kCmdMoveDown, 10807}};
  for (const auto& [code, key] : keys) {
    SCOPED_TRACE(code);
    World w;
    fakes::TempDir dir;
    NoDialogs dialogs;
    ChannelClipboard clip{w.store, w.habits, w.host, dialogs, HabitFilePath(dir.Path().string())};
    // Skips the delete confirmation, so the commands run without a dialog answer.
    w.habits.deleteConfirmOff = true;
    for (int m = 1; m <= 6; ++m) PutChannel(w.doc, m, MemberFre(m));
    ClearHistory(w.doc);
    const DocumentState start = CaptureState(w.doc);
    // Row 3 of the first group is channel 3. The step name carries that 3.
    w.store.Position().row = 3;
    clip.Run(code);
    ASSERT_EQ(w.doc.history.UndoCount(), 1u);
    EXPECT_EQ(w.doc.history.UndoName(), (UndoStepName{key, 3, {}}));
    ASSERT_TRUE(w.doc.history.Undo(w.doc));
    EXPECT_EQ(CaptureState(w.doc), start);
  }
}

TEST(UndoPages, BatchApplyOverAllChannelsIsOneStep) {
  World w;
  BatchFlags flags;
  // Never varies its numbers, so each Apply yields the same values and the redo comparison is
  // exact.
  struct Fixed : ToneRandom {
    void Randomize() override {}
    double Next() override { return 0.0; }
  } random;
  FrmCHBatch page{w.store, flags, "", random};
  PutChannel(w.doc, 7, "44100000");
  ClearHistory(w.doc);
  const DocumentState start = CaptureState(w.doc);
  // Only the receive part of the batch is enabled.
  flags.SetAll(false);
  flags.Set(kBatchRx, true);
  page.SetText(BatchInput::RxStart, "400.00000");
  page.SetText(BatchInput::RxStep, "12.5");
  // Starting at 400.00000 with step 12.5, Apply fills all 128 channels. It is still a single step,
  // and its name carries 0.
  ASSERT_TRUE(page.Apply());
  ASSERT_EQ(w.doc.working.ChannelCount, 128);
  ASSERT_EQ(w.doc.history.UndoCount(), 1u);
  EXPECT_EQ(w.doc.history.UndoName(), (UndoStepName{29000, 0, {}}));
  const DocumentState applied = CaptureState(w.doc);

  ASSERT_TRUE(w.doc.history.Undo(w.doc));
  EXPECT_EQ(CaptureState(w.doc), start);
  // Undo returns to the one channel present before.
  EXPECT_EQ(w.doc.working.ChannelCount, 1);
  ASSERT_TRUE(w.doc.history.Redo(w.doc));
  EXPECT_EQ(CaptureState(w.doc), applied);
}

TEST(UndoPages, ACsvImportWithTheTableOpenIsOneStep) {
  PagesWorld w;
  PutChannel(w.doc, 1, "40000000");
  w.Start();
  const DocumentState start = CaptureState(w.doc);
  w.table.Load();
  w.table.Activate();
  // The file is read from the source tree. The empty options give the importer's defaults.
  const auto report =
      ImportChannelsCsvFile(w.store, std::string(TQ_SOURCE_DIR) + "/tests/channels/csv/uhf_every_mode.csv", {});
  ASSERT_TRUE(report.FileRead());
  ASSERT_GT(report.imported, 1);
  // Every item it set refreshed the open table, and still: one step.
  ASSERT_EQ(w.doc.history.UndoCount(), 1u);
  EXPECT_EQ(w.doc.history.UndoName(), (UndoStepName{kKeyCsvImportMenu, 0, {}}));
  ASSERT_TRUE(w.doc.history.Undo(w.doc));
  EXPECT_EQ(CaptureState(w.doc), start);
}

}  // namespace
}  // namespace tq
