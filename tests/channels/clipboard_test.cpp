// The channel-edit commands: cut, copy, paste, insert, delete, move, habits,
// with their confirmation dialog, the habits file and the reference repair.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <iterator>

#include "ChannelsFixture.h"
#include "channels/core/ChannelCommands.h"
#include "support/TempDir.h"

namespace tq {
namespace {

using testing_channels::PutChannel;
using testing_channels::RecordingTable;
using testing_channels::World;

// The dialogs, answered by the test.
struct ScriptedDialogs : ChannelEditDialogs {
  // Each callback answers the page it gets; when one is unset the dialog returns unanswered, which
  // counts as closing it.
  std::function<void(ConfirmDialogPage&)> confirm;
  std::function<void(HabitsDialogPage&)> habits;
  // The mode of every confirm dialog shown, so tests can check which dialog appeared and that none
  // did when a habit turns it off.
  std::vector<ConfirmMode> asked;
  void ShowConfirm(ConfirmDialogPage& page) override {
    asked.push_back(page.Mode());
    if (confirm) confirm(page);
  }
  void ShowHabits(HabitsDialogPage& page) override {
    if (habits) habits(page);
  }
};

// A World with a recording table, scripted dialogs and a clipboard whose habits file lives in a
// fresh temporary folder, so every test starts with no file.
struct ClipboardWorld : World {
  fakes::TempDir dir;
  RecordingTable table;
  ScriptedDialogs dialogs;
  // Declared after dir, table and dialogs, because members are built in declaration order and clip
  // takes dialogs and the folder path.
  ChannelClipboard clip{store, habits, host, dialogs, HabitFilePath(dir.Path().string())};

  // Attaching the table lets every reshow, move and flag a command sends to it be recorded.
  ClipboardWorld() { store.AttachTable(&table); }
  // Sets the edit group, the display group and the row together, which is the position every
  // command acts on.
  void At(int groupIndex, int member) {
    store.Position().editGroup = groupIndex;
    store.Position().displayGroup = groupIndex;
    store.Position().row = member;
  }
  // The members of group g that hold a channel, with the receive frequency of each.
  std::map<int, std::string> Members(int g = 0) const {
    // Keyed by member, so the map is in member order whatever the list order.
    std::map<int, std::string> out;
    for (int i = 0; i < doc.working.ChannelCount; ++i) {
      const ChannelRecord& c = doc.working.Channels[i];
      if (GroupIndexOf(c.ChNo) == g) out[MemberOf(c.ChNo)] = std::string(c.RxFre.View());
    }
    return out;
  }
  // Each file byte becomes F if nonzero or 0 if zero, so tests compare which habits are set
  // without exact byte values; no file gives "".
  std::string HabitBytes() const {
    std::ifstream in(HabitFilePath(dir.Path().string()), std::ios::binary);
    std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string hex;
    for (unsigned char c : s) hex += c ? "F" : "0";
    return hex;
  }
};

// A receive frequency text distinct per member: member 5 gives "43501005", and member 16 gives
// "43501016", shown as 435.01016 MHz.
std::string Fre(int member) { return "4350" + std::to_string(1000 + member); }

TEST(ClipboardCommands, CutOfChannelFiveWithAndWithoutClosingTheGap) {
  for (const bool closeGap : {true, false}) {
    SCOPED_TRACE(closeGap);
    ClipboardWorld w;
    for (int m = 1; m <= 16; ++m) PutChannel(w.doc, m, Fre(m));
    // With the confirmation off, no dialog is shown, which the empty asked list checks below.
    w.habits.deleteConfirmOff = true;
    w.habits.deleteClosesGap = closeGap;
    w.At(0, 5);
    w.clip.Run(kCmdCut);

    ASSERT_TRUE(w.clip.Full());
    EXPECT_EQ(std::string(w.clip.Record().RxFre.View()), Fre(5));
    const auto members = w.Members();
    if (closeGap) {
      ASSERT_EQ(members.size(), 15u);
      // Closing the gap moves members 6 to 16 down one, so member 5 holds Fre(6) and member 16 is
      // left empty.
      for (int m = 5; m <= 15; ++m) EXPECT_EQ(members.at(m), Fre(m + 1)) << m;
      EXPECT_EQ(members.count(16), 0u);
      // A closed gap reshows the whole table once; a plain cut reshows only the changed row.
      EXPECT_EQ(w.table.allReshown, 1);
    } else {
      EXPECT_EQ(members.count(5), 0u);
      EXPECT_EQ(members.at(6), Fre(6));
      EXPECT_EQ(members.at(16), Fre(16));
      EXPECT_EQ(w.table.allReshown, 0);
    }
    EXPECT_TRUE(w.dialogs.asked.empty());
    EXPECT_EQ(w.table.reshown.front(), 5);
  }
}

TEST(ClipboardCommands, InsertAsksBeforeItPushesMemberSixteenOut) {
  struct Case {
    int at;
    std::vector<int> created;
    std::optional<Answer> answer;  // the push-out question, when it is asked
    std::vector<int> after;        // members in the order of the list entries
  };
  // Trace of the first case: inserting at 3 needs member 16 free, so with Yes the member-16
  // channel is dropped and 3 and 5 move to 4 and 6. In the last case, 15 can move to 16 without
  // losing anything.
  const Case cases[] = {
      {3, {3, 16, 5}, Answer::Yes, {4, 6}},  // the member-16 channel is gone, 3 -> 4, 5 -> 6
      {16, {16, 2}, Answer::Yes, {2}},       // only the member-16 channel goes
      {1, {15, 16}, Answer::Yes, {16}},      // 15 moves into the place of the removed 16
      {3, {3, 16, 5}, Answer::Cancel, {3, 16, 5}},  // nothing changes
      {3, {3, 15, 5}, std::nullopt, {4, 16, 6}},    // nothing lost: nothing asked
  };
  for (const auto& c : cases) {
    // The trace value combines the position and the expected count so each case is told apart.
    SCOPED_TRACE(c.at * 100 + static_cast<int>(c.after.size()));
    ClipboardWorld w;
    for (int m : c.created) PutChannel(w.doc, m, Fre(m));
    w.At(0, c.at);
    // One answer is queued, for the single push-out question.
    if (c.answer) w.fui.messages.answers = {*c.answer};
    w.store.FixChannelRefs();  // every command repairs them; here they are in order already
    ClearHistory(w.doc);
    w.clip.Run(kCmdInsert);
    std::vector<int> after;
    for (int i = 0; i < w.doc.working.ChannelCount; ++i) after.push_back(w.doc.working.Channels[i].ChNo);
    EXPECT_EQ(after, c.after);
    // The lost channel as listed in the question and the status line: group 1, member 16 and its
    // frequency.
    const std::string lost = "T14050 1 \u2014 T14012 16, 435.01016 MHz";
    if (c.answer) {
      ASSERT_EQ(w.fui.messages.shown.size(), 1u);
      const Message& q = w.fui.messages.shown[0];
      // The question wraps the list of channels to be lost in two text keys and offers Yes and
      // Cancel.
      EXPECT_EQ(q.text, "T28020\n" + lost + "\nT28021");
      EXPECT_EQ(q.buttons, Buttons::YesCancel);
    } else {
      EXPECT_TRUE(w.fui.messages.shown.empty());
    }
    if (c.answer == Answer::Cancel) {
      EXPECT_FALSE(w.doc.history.CanUndo());
      EXPECT_EQ(w.host.status, std::vector<std::string>{""});
    } else {
      // After the insert the chosen position is empty, its channel having moved up one member.
      EXPECT_EQ(w.Channel(c.at), nullptr);
      // The status line is cleared as the command starts; it names what went.
      const std::vector<std::string> status =
          c.answer ? std::vector<std::string>{"", "T28022 " + lost} : std::vector<std::string>{""};
      EXPECT_EQ(w.host.status, status);
    }
  }
}

TEST(ClipboardCommands, MoveExchangesMembersAndWrapsAtTheGroupEnds) {
  struct Case {
    int group, member;
    bool up;
    int target;
  };
  // Member 1 up wraps to 16, member 16 down wraps to 1, and member 7 of group 2 goes to 6 or 8.
  const Case cases[] = {
      {0, 1, true, 16}, {0, 16, false, 1}, {2, 7, true, 6}, {2, 7, false, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.member);
    ClipboardWorld w;
    PutChannel(w.doc, ChannelNumber(c.group, c.member), "44000000");
    PutChannel(w.doc, ChannelNumber(c.group, c.target), "44100000");
    // The channel in the next group with the same member checks that the move stays inside its
    // group.
    PutChannel(w.doc, ChannelNumber(c.group + 1, c.member), "44200000");  // another group stays
    w.At(c.group, c.member);
    w.clip.Run(c.up ? kCmdMoveUp : kCmdMoveDown);
    EXPECT_EQ(std::string(w.Channel(ChannelNumber(c.group, c.target))->RxFre.View()), "44000000");
    EXPECT_EQ(std::string(w.Channel(ChannelNumber(c.group, c.member))->RxFre.View()), "44100000");
    EXPECT_EQ(std::string(w.Channel(ChannelNumber(c.group + 1, c.member))->RxFre.View()), "44200000");
    // The exchange swaps numbers in place, so the first list entry keeps its position and now
    // carries the target number.
    EXPECT_EQ(w.doc.working.Channels[0].ChNo, ChannelNumber(c.group, c.target));  // list order kept
    EXPECT_EQ(w.table.reshown, (std::vector<int>{ChannelNumber(c.group, c.member), ChannelNumber(c.group, c.target)}));
    // The table is told the target member so the selection follows the moved channel.
    EXPECT_EQ(w.table.movedTo, c.target);
  }
}

TEST(ClipboardCommands, MoveOntoAnEmptyMemberRenumbersTheChannel) {
  ClipboardWorld w;
  PutChannel(w.doc, 4);
  w.At(0, 4);
  // Member 5 is empty, so moving down only renumbers channel 4 to 5.
  w.clip.Run(kCmdMoveDown);
  EXPECT_EQ(w.Channel(4), nullptr);
  ASSERT_NE(w.Channel(5), nullptr);
}

TEST(ClipboardCommands, PasteOverwritesOrInsertsAsTheHabitsSay) {
  for (const bool inserts : {false, true}) {
    SCOPED_TRACE(inserts);
    ClipboardWorld w;
    // Channel 20 is member 4 of group 1, the position copied below; Members() looks only at group
    // 0, so it is not counted there.
    ChannelRecord& source = PutChannel(w.doc, 20, "44000000");
    source.RxTone = 12;
    source.OffSetDir = 2;
    source.OffSet = "0500000";
    source.AutoDial1 = 3;
    for (int m = 2; m <= 16; ++m) PutChannel(w.doc, m, Fre(m));
    w.habits.pasteConfirmOff = true;
    w.habits.pasteInserts = inserts;
    // Used only in the insert pass, where pushing member 16 out asks this question.
    w.fui.messages.answers = {Answer::Yes};  // member 16 may go
    w.At(1, 4);
    w.clip.Run(kCmdCopy);
    w.At(0, 2);
    w.clip.Run(kCmdPaste);

    const ChannelRecord* pasted = w.Channel(2);
    ASSERT_NE(pasted, nullptr);
    ChannelRecord expected = source;
    expected.ChNo = 2;
    // The record compares whole, so every copied field must match except the channel number.
    EXPECT_EQ(*pasted, expected);  // every field, the offset and the call memories included
    const auto members = w.Members();
    if (inserts) {
      EXPECT_EQ(members.at(3), Fre(2));
      // The insert moves 2 to 15 up one member, and the old member 16 is lost; members 2 to 16
      // then hold 15 channels in both passes.
      EXPECT_EQ(members.at(16), Fre(15));  // the old member 16 is lost
    } else {
      EXPECT_EQ(members.at(3), Fre(3));
      EXPECT_EQ(members.at(16), Fre(16));
    }
    EXPECT_EQ(members.size(), 15u);
    // Only the insert pass asks, and it asks once: the push-out question.
    EXPECT_EQ(w.fui.messages.shown.size(), inserts ? 1u : 0u);
  }
}

TEST(ClipboardCommands, PasteWithInsertThatWouldPushAChannelOutCanBeCancelledWhole) {
  ClipboardWorld w;
  PutChannel(w.doc, 20, "44000000");
  for (int m = 1; m <= 16; ++m) PutChannel(w.doc, m, Fre(m));
  w.habits.pasteConfirmOff = true;
  w.habits.pasteInserts = true;
  w.At(1, 4);
  w.clip.Run(kCmdCopy);
  w.store.FixChannelRefs();  // every command repairs them; here they are in order already
  ClearHistory(w.doc);
  // The snapshot is taken after the copy, so Cancel must leave the image exactly equal and add no
  // undo step.
  const RadioImage before = w.doc.working;
  w.fui.messages.answers = {Answer::Cancel};
  w.At(0, 2);
  w.clip.Run(kCmdPaste);
  EXPECT_EQ(w.doc.working, before);
  EXPECT_FALSE(w.doc.history.CanUndo());
  ASSERT_EQ(w.fui.messages.shown.size(), 1u);
  // Key 28020 is the same push-out question whose text the insert test checks.
  EXPECT_EQ(w.fui.messages.shown[0].key, 28020);
}

TEST(ClipboardCommands, PasteIntoAnEmptyPositionAppendsAndAReservedRecordRemoves) {
  ClipboardWorld w;
  w.habits.pasteConfirmOff = true;
  PutChannel(w.doc, 1, "44000000");
  w.At(0, 1);
  w.clip.Run(kCmdCopy);
  w.At(0, 9);
  w.clip.Run(kCmdPaste);
  ASSERT_EQ(w.doc.working.ChannelCount, 2);
  // Pasting into an empty position appends the record at the list end, numbered 9.
  EXPECT_EQ(w.doc.working.Channels[1].ChNo, 9);

  // A copied reserved record, pasted, removes the channel at 9 instead of writing it.
  w.doc.working.Channels[0].Reserved = 1;
  w.At(0, 1);
  w.clip.Run(kCmdCopy);
  w.At(0, 9);
  w.clip.Run(kCmdPaste);
  EXPECT_EQ(w.Channel(9), nullptr);
}

TEST(ClipboardCommands, CopyOfAnEmptyPositionKeepsTheClipboard) {
  ClipboardWorld w;
  w.habits.pasteConfirmOff = true;
  w.At(0, 3);
  w.clip.Run(kCmdCopy);
  EXPECT_FALSE(w.clip.Full());
  // With nothing copied, paste does nothing.
  w.clip.Run(kCmdPaste);  // nothing to paste
  EXPECT_EQ(w.doc.working.ChannelCount, 0);

  PutChannel(w.doc, 1, "44000000");
  w.At(0, 1);
  w.clip.Run(kCmdCopy);
  w.At(0, 3);
  // Copying the empty position 3 leaves the earlier copy of channel 1 in the clipboard.
  w.clip.Run(kCmdCopy);
  ASSERT_TRUE(w.clip.Full());
  EXPECT_EQ(w.clip.Record().ChNo, 1);
  EXPECT_EQ(w.host.enabled.back(), 3);  // the enabling step follows every command
}

TEST(ClipboardCommands, ReferencesFollowTheChangedChannelsAndThePagesReshow) {
  ClipboardWorld w;
  w.habits.deleteConfirmOff = true;
  PutChannel(w.doc, 3);
  PutChannel(w.doc, 5);
  SettingsRecord& s = w.doc.working.Settings;
  // Alert points at channel 5 and scan priority 1 at channel 3, both given with group 1.
  s.Alert[AlarmGroup] = 1;
  s.Alert[AlarmChannel] = 5;
  s.Scan[Priority1Group] = 1;
  s.Scan[Priority1Channel] = 3;
  w.At(0, 5);
  w.clip.Run(kCmdDelete);
  // Deleting 5 moves the alert reference to 3, the remaining channel, and priority 1 keeps 3. Both
  // pages reshow, alert first.
  EXPECT_EQ(s.Alert[AlarmChannel], 3);
  EXPECT_EQ(s.Scan[Priority1Channel], 3);
  EXPECT_EQ(w.host.reshown, (std::vector<std::string>{"FrmAlert", "FrmScan"}));

  // Copy and habits leave the references alone.
  w.host.reshown.clear();
  w.At(0, 3);
  w.clip.Run(kCmdCopy);
  w.clip.Run(kCmdHabits);
  // Copy and habits change no channel, so no page reshows.
  EXPECT_TRUE(w.host.reshown.empty());
}

TEST(ClipboardCommands, CodeMoveTopRowIsSetOnlyWhileACommandRuns) {
  ClipboardWorld w;
  w.habits.deleteConfirmOff = true;
  PutChannel(w.doc, 2);
  w.At(0, 2);
  w.clip.Run(kCmdDelete);
  // The flag is recorded at each table call made during the delete: it is set then and cleared
  // once the command ends.
  ASSERT_FALSE(w.table.moveTopRowSeen.empty());
  EXPECT_TRUE(w.table.moveTopRowSeen.front());
  EXPECT_FALSE(w.table.moveTopRow);
}

TEST(ConfirmDialog, ButtonsChooseTheHabitAndRewriteTheFile) {
  struct Case {
    ConfirmMode mode;
    int command;
    int answer;  // 1 Yes, 0 No, -1 closed without a button, -2 Cancel
    bool check;
    const char* bytes;  // habit file, one character per byte; "" for none
  };
  // The file bytes are, in order: paste confirmation off, paste inserts, delete confirmation off,
  // delete closes gap, offset display. Paste Yes with the box checked sets the first two. Delete
  // Yes unchecked sets the fourth. Cut No checked sets the third. Cancel and closing write no
  // file.
  const Case cases[] = {
      {ConfirmMode::Paste, kCmdPaste, 1, true, "FFFF000000"},
      {ConfirmMode::Paste, kCmdPaste, 0, false, "0000000000"},
      {ConfirmMode::Paste, kCmdPaste, -2, true, ""},
      {ConfirmMode::Delete, kCmdDelete, 1, false, "000000FF00"},
      {ConfirmMode::Delete, kCmdCut, 0, true, "0000FF0000"},
      {ConfirmMode::Delete, kCmdDelete, -1, true, ""},
      {ConfirmMode::Delete, kCmdDelete, -2, true, ""},  // no Cancel here: closing it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command * 10 + c.answer);
    ClipboardWorld w;
    PutChannel(w.doc, 1, "44000000");
    PutChannel(w.doc, 2, "44100000");
    w.At(0, 1);
    if (c.command == kCmdPaste) {
      w.habits.pasteInserts = true;  // No must clear it
      // Copies channel 2 into the clipboard directly, without moving the position.
      w.clip.Copy(0, 2);
    }
    w.dialogs.confirm = [&](ConfirmDialogPage& page) {
      // The paste question says what each of its three answers does.
      EXPECT_EQ(page.MessageText(),
                c.mode == ConfirmMode::Paste ? "T28001\n\nT28012\nT28013\nT28014" : "T28002");
      EXPECT_EQ(page.Caption(), "T28000");
      EXPECT_EQ(page.HasCancel(), c.mode == ConfirmMode::Paste);
      page.SetChecked(c.check);
      if (c.answer == 1) page.Yes();
      if (c.answer == 0) page.No();
      if (c.answer == -2) page.Cancel();
    };
    w.store.FixChannelRefs();  // every command repairs them; here they are in order already
    ClearHistory(w.doc);
    const RadioImage before = w.doc.working;
    w.clip.Run(c.command);
    ASSERT_EQ(w.dialogs.asked, std::vector<ConfirmMode>{c.mode});
    EXPECT_EQ(w.HabitBytes(), c.bytes);
    if (c.command == kCmdPaste && c.answer == -2) {
      // Cancel: nothing pasted, no step, the habits as they were.
      EXPECT_EQ(w.doc.working, before);
      EXPECT_FALSE(w.doc.history.CanUndo());
      EXPECT_TRUE(w.habits.pasteInserts);
      EXPECT_FALSE(w.habits.pasteConfirmOff);
    } else if (c.command == kCmdPaste) {
      // Yes inserts and No overwrites; either way position 1 now holds the copy of channel 2.
      EXPECT_EQ(std::string(w.Channel(1)->RxFre.View()), "44100000");
    } else {
      // The delete always proceeds; Yes closed the gap.
      EXPECT_EQ(w.Members().count(1), c.answer == 1 ? 1u : 0u);
    }
  }
}

TEST(HabitsDialog, OkTakesTheBoxesAndCancelNothing) {
  ClipboardWorld w;
  w.dialogs.habits = [](HabitsDialogPage& page) {
    EXPECT_EQ(page.Caption(), "T28006");
    EXPECT_EQ(page.OkText(), "T9017");  // OK and Cancel, not Yes and No
    EXPECT_EQ(page.CancelText(), "T9018");
    EXPECT_EQ(page.BoxText(0), "T28007");
    EXPECT_EQ(page.BoxText(4), "T28011");
    page.SetBox(0, true);
    page.SetBox(4, true);
  };
  // The callback never calls Ok, so the boxes are discarded: default habits, no file, and no
  // column reshow.
  w.clip.Run(kCmdHabits);  // closed without OK
  EXPECT_EQ(w.habits, Habits{});
  EXPECT_EQ(w.HabitBytes(), "");
  EXPECT_TRUE(w.table.txFre.empty());

  w.dialogs.habits = [](HabitsDialogPage& page) {
    page.SetBox(0, true);
    page.SetBox(4, true);
    page.Ok();
  };
  w.clip.Run(kCmdHabits);
  EXPECT_TRUE(w.habits.pasteConfirmOff);
  EXPECT_TRUE(w.habits.offsetDisplay);
  // Box 0 sets byte 0 and box 4 sets byte 4 of the file.
  EXPECT_EQ(w.HabitBytes(), "FF000000FF");
  EXPECT_EQ(w.table.txFre, std::vector<bool>{true});  // the transmit column re-shown as offsets
}

TEST(HabitsDialog, AWriteErrorIsIgnored) {
  World w;
  ScriptedDialogs dialogs;
  // The file's folder does not exist, so writing the habits file fails.
  ChannelClipboard clip{w.store, w.habits, w.host, dialogs, "/nonexistent-folder/Habit.ini"};
  dialogs.habits = [](HabitsDialogPage& page) {
    page.SetBox(3, true);
    page.Ok();
  };
  clip.Run(kCmdHabits);
  // The habit still takes effect in memory, and the failure shows no message.
  EXPECT_TRUE(w.habits.deleteClosesGap);
  EXPECT_TRUE(w.fui.messages.shown.empty());
}

}  // namespace
}  // namespace tq
