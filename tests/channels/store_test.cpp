// The channel store: creation, removal, the no-change rule, band test,
// reference repair and the refresh of the open views.
#include <gtest/gtest.h>

#include "ChannelsFixture.h"
#include "model/ModShowFreFun.h"

namespace tq {
namespace {

using testing_channels::PutChannel;
using testing_channels::World;

// Records the row number of each reShowGrid call and counts reShowAllGrid calls so a test can see
// which refreshes an edit causes. Every other view call does nothing, and CodeMoveTopRow always
// answers false.
struct StoreRecordingTable : ChannelTableView {
  std::vector<int> rows;
  int all = 0;
  void reShowGrid(int n) override { rows.push_back(n); }
  void reShowAllGrid() override { ++all; }
  void ChangeGroup() override {}
  void ReShowAllTxFre(bool) override {}
  void ReShowChInfoByLanguage() override {}
  void SetEditDisable() override {}
  void SetSaveEditData() override {}
  void MoveToRow(int) override {}
  void SetCodeMoveTopRow(bool) override {}
  bool CodeMoveTopRow() const override { return false; }
};

// Records the fromTable flag of each SetGridEditData call. ShownChannel answers 0 and
// RebuildBusyLockList answers -1, so neither steers the store.
struct RecordingEditor : ChannelEditorView {
  std::vector<bool> loads;
  void SetGridEditData(bool fromTable) override { loads.push_back(fromTable); }
  void ReShowEditTxFre(bool) override {}
  void RebuildAutoDialLists() override {}
  int ShownChannel() const override { return 0; }
  int RebuildBusyLockList() override { return -1; }
};

// SetChannelItem takes a zero-based group and a member, and the channel number is group * 16 +
// member. Here 0 * 16 + 5 gives channel 5. The new record is appended after the existing channel
// 40, not sorted in by number.
TEST(ChannelStore, TypingAReceiveFrequencyIntoAnEmptySlotCreatesTheChannelAtTheEnd) {
  World w;
  PutChannel(w.doc, 40);
  // The typed "435.10000" is stored as the digits without the point, "43510000". The other fields
  // get the creation defaults checked below: power 2, an offset of seven NUL bytes, and zero for
  // the rest.
  w.store.SetChannelItem(0, 5, kItemRxFre, "435.10000");
  ASSERT_EQ(w.doc.working.ChannelCount, 2);
  const ChannelRecord& c = w.doc.working.Channels[1];
  EXPECT_EQ(c.ChNo, 5);
  EXPECT_EQ(c.Reserved, 0);
  EXPECT_EQ(c.RxFre.Raw(), "43510000");
  EXPECT_EQ(c.TxPower, 2);
  EXPECT_EQ(c.RxTone, 0);
  EXPECT_EQ(c.TxTone, 0);
  EXPECT_EQ(c.OffSetDir, 0);
  EXPECT_EQ(c.OffSet.Raw(), std::string(7, '\0'));
  EXPECT_EQ(c.BusyLock, 0);
  EXPECT_EQ(c.ChSpace, 0);
  EXPECT_TRUE(w.fui.messages.shown.empty());
}

TEST(ChannelStore, ACreatedChannelIsSnappedToItsStep) {
  World w;
  w.store.SetChannelItem(0, 1, kItemRxFre, "400.00700");
  ASSERT_NE(w.Channel(1), nullptr);
  EXPECT_EQ(w.Channel(1)->RxFre.Raw(), "40000500");
  EXPECT_EQ(w.Channel(1)->RxStep, 0);
  w.store.SetChannelItem(0, 2, kItemRxFre, "400.02499");
  EXPECT_EQ(w.Channel(2)->RxFre.Raw(), "40002500");
  EXPECT_EQ(w.Channel(2)->RxStep, 2);
}

TEST(ChannelStore, RetypingTheShownReceiveFrequencyChangesNothing) {
  World w;
  // Off the raster, as a file may hold it: re-typing what is shown must not snap it.
  PutChannel(w.doc, 1, "40000700");
  // The record is copied by value, so the comparison below sees any field the re-typed text might
  // have touched.
  const ChannelRecord before = *w.Channel(1);
  w.store.SetChannelItem(0, 1, kItemRxFre, "400.00700");
  EXPECT_EQ(*w.Channel(1), before);
  // A different value is applied (and snapped).
  w.store.SetChannelItem(0, 1, kItemRxFre, "400.00800");
  // 400.00800 differs from what is shown, so it is applied and snapped to 400.00500, the same
  // result 400.00700 gives on creation.
  EXPECT_EQ(w.Channel(1)->RxFre.Raw(), "40000500");
}

TEST(ChannelStore, RetypingTheShownTransmitColumnChangesNothing) {
  World w;
  ChannelRecord& c = PutChannel(w.doc, 1, "43510000");
  c.OffSetDir = 2;
  c.OffSet = "0500000";
  c.TxStep = 7;  // would be recomputed by any applied edit
  // Without the offset preference, column 2 shows the transmit frequency. 435.10000 with direction
  // 2 and offset 5.00000 shows 440.10000, so re-typing that value applies nothing and TxStep keeps
  // 7.
  w.store.SetChannelItem(0, 1, kItemTxColumn, "440.10000");
  EXPECT_EQ(w.Channel(1)->TxStep, 7);
  w.habits.offsetDisplay = true;
  // With the preference on, the same column shows the signed offset "+5.00000". Re-typing it is
  // again no change.
  w.store.SetChannelItem(0, 1, kItemTxColumn, "+5.00000");
  EXPECT_EQ(w.Channel(1)->TxStep, 7);
  // "-5" differs from the shown "+5.00000", so it is applied and the direction turns to 1.
  w.store.SetChannelItem(0, 1, kItemTxColumn, "-5");
  EXPECT_EQ(w.Channel(1)->OffSetDir, 1);
}

TEST(ChannelStore, ClearingTheReceiveFrequencyRemovesTheChannelUnlessItIsTheLast) {
  World w;
  PutChannel(w.doc, 3, "43500000");
  PutChannel(w.doc, 20, "43600000");
  // Clearing channel 3 removes its entry. Channel 20 then moves down to index 0.
  w.store.SetChannelItem(0, 3, kItemRxFre, "");
  ASSERT_EQ(w.doc.working.ChannelCount, 1);
  EXPECT_EQ(w.doc.working.Channels[0].ChNo, 20);
  // The last channel stays as it was.
  w.store.SetChannelItem(1, 4, kItemRxFre, "");
  ASSERT_EQ(w.doc.working.ChannelCount, 1);
  EXPECT_EQ(w.Channel(20)->RxFre.Raw(), "43600000");
}

TEST(ChannelStore, RemovingAnEntryMovesTheLaterOnesDownAndLeavesAStaleCopy) {
  World w;
  PutChannel(w.doc, 1);
  PutChannel(w.doc, 2);
  PutChannel(w.doc, 3);
  // Removal copies each later entry one place down and lowers the count. The old last slot keeps
  // its copy.
  w.store.RemoveChannelNo(2);
  EXPECT_EQ(w.doc.working.ChannelCount, 2);
  EXPECT_EQ(w.doc.working.Channels[0].ChNo, 1);
  EXPECT_EQ(w.doc.working.Channels[1].ChNo, 3);
  EXPECT_EQ(w.doc.working.Channels[2].ChNo, 3);  // above the count: never read
  // An absent number and an index at or past the count are both no-ops.
  w.store.RemoveChannelNo(99);                    // absent: nothing
  w.store.RemoveChannelAt(5);                     // beyond the live entries: nothing
  EXPECT_EQ(w.doc.working.ChannelCount, 2);
}

TEST(ChannelStore, OtherItemsOnAnEmptySlotChangeNothing) {
  World w;
  PutChannel(w.doc, 1);
  const RadioImage before = w.doc.working;
  // On an empty slot only a receive frequency creates a channel. These items and an empty receive
  // text leave the whole image equal, byte for byte.
  for (int item : {2, 4, 5, 6, 11, 17}) w.store.SetChannelItem(0, 7, item, "1");
  w.store.SetChannelItem(0, 7, kItemRxFre, "");
  EXPECT_EQ(w.doc.working, before);
}

TEST(ChannelStore, OutOfBandReceiveFrequencyIsClampedWithTheWarning) {
  World w;
  // "500" lies above the band. It is stored as 480.00000 and one exclamation message with the
  // out-of-band key is shown.
  w.store.SetChannelItem(0, 1, kItemRxFre, "500");
  ASSERT_NE(w.Channel(1), nullptr);
  EXPECT_EQ(w.Channel(1)->RxFre.Raw(), "48000000");
  ASSERT_FALSE(w.fui.messages.shown.empty());
  EXPECT_EQ(w.fui.messages.shown[0].key, kKeyFreOutOfBand);
  EXPECT_EQ(w.fui.messages.shown[0].icon, Icon::Exclamation);
}

TEST(ChannelStore, ATypedOffsetIsNotBandTested) {
  World w;
  PutChannel(w.doc, 1, "47900000");
  w.habits.offsetDisplay = true;
  // 479.00000 plus +5 would transmit at 484.00000, above the 480.00000 the clamp reaches. Yet the
  // offset is stored as typed and no message appears.
  w.store.SetChannelItem(0, 1, kItemTxColumn, "+5");
  EXPECT_EQ(w.Channel(1)->OffSetDir, 2);
  EXPECT_EQ(w.Channel(1)->OffSet.Raw(), "0500000");
  EXPECT_TRUE(w.fui.messages.shown.empty());
}

TEST(ChannelStore, CreationWithAFullListIsRefused) {
  World w;
  // A damaged file: 128 entries, two of them with the same number.
  for (int n = 1; n <= 128; ++n) PutChannel(w.doc, n == 128 ? 1 : n);
  // Group 7, member 16 is channel 128 (7 * 16 + 16). With 128 entries already live, no entry is
  // added and 128 stays absent.
  w.store.SetChannelItem(7, 16, kItemRxFre, "435");
  EXPECT_EQ(w.doc.working.ChannelCount, 128);
  EXPECT_EQ(w.store.FindChannel(128), -1);
}

// One reference repair case: the channels present, the group/member pair stored in the settings,
// and the pair expected after FixChannelRefs.
struct RefCase {
  std::vector<int> channels;
  int group, member;          // the reference before
  int wantGroup, wantMember;  // after a receive-frequency edit
};

class ChannelRefs : public ::testing::TestWithParam<RefCase> {};

// All three references (alert, priority 1, priority 2) start from the same pair and must all end
// on the expected pair.
TEST_P(ChannelRefs, RepairSetsAllThreeReferences) {
  const RefCase& k = GetParam();
  World w;
  for (int n : k.channels) PutChannel(w.doc, n);
  auto& s = w.doc.working.Settings;
  s.Alert[AlarmGroup] = static_cast<Byte>(k.group);
  s.Alert[AlarmChannel] = static_cast<Byte>(k.member);
  s.Scan[Priority1Group] = static_cast<Byte>(k.group);
  s.Scan[Priority1Channel] = static_cast<Byte>(k.member);
  s.Scan[Priority2Group] = static_cast<Byte>(k.group);
  s.Scan[Priority2Channel] = static_cast<Byte>(k.member);
  w.store.FixChannelRefs();
  EXPECT_EQ(s.Alert[AlarmGroup], k.wantGroup);
  EXPECT_EQ(s.Alert[AlarmChannel], k.wantMember);
  EXPECT_EQ(s.Scan[Priority1Group], k.wantGroup);
  EXPECT_EQ(s.Scan[Priority1Channel], k.wantMember);
  EXPECT_EQ(s.Scan[Priority2Group], k.wantGroup);
  EXPECT_EQ(s.Scan[Priority2Channel], k.wantMember);
}

// In the settings, groups count from 1: group 1 holds channels 1 to 16 and group 2 holds 17 to 32.
// In the first case, 1/5 names the absent channel 5, so it moves to channel 3, the smallest in
// group 1. In the last case, 2/9 names the absent channel 25, so it moves to 2/1, which is channel
// 17.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChannelRefs,
    ::testing::Values(RefCase{{20, 3}, 1, 5, 1, 3},      // smallest of the same group
                      RefCase{{20}, 1, 5, 2, 4},         // smallest of all
                      RefCase{{}, 1, 5, 0, 0},           // none
                      RefCase{{40, 20, 3}, 0, 0, 1, 3},  // 0/0 takes the smallest channel
                      RefCase{{5, 3}, 1, 5, 1, 5},       // the member exists: kept
                      RefCase{{17, 40, 18}, 2, 9, 2, 1}));

TEST(ChannelStore, ReceiveFrequencyEditsRepairReferencesOtherItemsDoNot) {
  World w;
  PutChannel(w.doc, 3);
  PutChannel(w.doc, 20);
  auto& alert = w.doc.working.Settings.Alert;
  alert[AlarmGroup] = 1;
  alert[AlarmChannel] = 5;
  // A power edit leaves the reference to the absent channel 5 untouched and asks the host to
  // re-show no page.
  w.store.SetChannelItem(0, 3, kItemTxPower, 1);
  EXPECT_EQ(alert[AlarmChannel], 5);
  EXPECT_TRUE(w.host.reshown.empty());
  // Re-typing the shown value still repairs.
  w.store.SetChannelItem(0, 3, kItemRxFre, "435.10000");
  EXPECT_EQ(alert[AlarmGroup], 1);
  EXPECT_EQ(alert[AlarmChannel], 3);
  EXPECT_EQ(w.host.reshown, (std::vector<std::string>{"FrmAlert", "FrmScan"}));
}

TEST(ChannelStore, NearestChannelWalksTheLiveEntriesOnly) {
  World w;
  PutChannel(w.doc, 9);
  PutChannel(w.doc, 2);
  // Index 5 lies above the count of 2, so the channel 1 written there is never considered. Asking
  // for 1/1 therefore does not answer 1.
  w.doc.working.Channels[5].ChNo = 1;  // stale entry above the count
  EXPECT_EQ(w.store.NearestChannel(1, 2), 2);
  EXPECT_EQ(w.store.NearestChannel(1, 1), 2);
  // Group 8 holds no live channel, and the answer is 2, the smallest live channel of all, not 9.
  EXPECT_EQ(w.store.NearestChannel(8, 16), 2);
}

TEST(ChannelStore, EveryEditRefreshesTheOpenViews) {
  World w;
  StoreRecordingTable table;
  RecordingEditor editor;
  // With no view attached the edit creates channel 1 and has nothing to notify.
  w.store.SetChannelItem(0, 1, kItemRxFre, "435");  // nothing open: nothing to refresh
  w.store.AttachTable(&table);
  w.store.AttachEditor(&editor);
  // The empty slot of group 2, member 4 is not created, yet row 36 (2 * 16 + 4) is still re-shown.
  w.store.SetChannelItem(2, 4, kItemRxTone, 3);  // empty slot: still refreshed
  w.store.SetChannelItem(0, 1, kItemRxTone, 3);
  EXPECT_EQ(table.rows, (std::vector<int>{36, 1}));
  // Both edits reload the editor with fromTable true.
  EXPECT_EQ(editor.loads, (std::vector<bool>{true, true}));
  w.store.DetachTable(&table);
  // After DetachTable only the editor is told, so it gets a third load while the table's rows stay
  // at two.
  w.store.SetChannelItem(0, 1, kItemRxTone, 4);
  EXPECT_EQ(table.rows.size(), 2u);
  EXPECT_EQ(editor.loads.size(), 3u);
}

TEST(ChannelStore, BusyLockTwoWithoutItsToneDropsToOne) {
  World w;
  ChannelRecord& c = PutChannel(w.doc, 1);
  // With Reverse set, the tone that decides is TxTone. It is 0 here, so busy-lock 2 falls to 1.
  c.Reverse = 1;
  c.RxTone = 5;
  c.TxTone = 0;
  c.BusyLock = 2;
  w.store.NormaliseBusyLock(1);
  EXPECT_EQ(w.Channel(1)->BusyLock, 1);
  ChannelRecord& d = PutChannel(w.doc, 2);
  // Without Reverse, RxTone 5 is enough and busy-lock 2 is kept.
  d.RxTone = 5;
  d.BusyLock = 2;
  w.store.NormaliseBusyLock(2);
  EXPECT_EQ(w.Channel(2)->BusyLock, 2);
}

TEST(ChannelStore, ValidChannelsForTheClipboardCommands) {
  World w;
  PutChannel(w.doc, 1);
  PutChannel(w.doc, 2, "FFFFFFFF");
  PutChannel(w.doc, 3, "");
  PutChannel(w.doc, 4).Reserved = 1;
  // A first byte of NUL counts as no frequency even though the remaining digits look valid.
  PutChannel(w.doc, 6).RxFre = std::string(1, '\0') + "3510000";  // NUL first: no frequency
  EXPECT_FALSE(IsChannelValid(w.doc.working, 6));
  EXPECT_TRUE(IsChannelValid(w.doc.working, 1));
  // Channel 1 with the default record is the only valid one. The all-F frequency, the empty
  // frequency, a Reserved flag of 1 and the absent channel 5 are all rejected.
  EXPECT_FALSE(IsChannelValid(w.doc.working, 2));
  EXPECT_FALSE(IsChannelValid(w.doc.working, 3));
  EXPECT_FALSE(IsChannelValid(w.doc.working, 4));
  EXPECT_FALSE(IsChannelValid(w.doc.working, 5));
}

TEST(ChannelStore, AHostileChannelCountIsKeptInBounds) {
  World w;
  // A count past the array is read as 128 live entries, so no lookup runs off the end and channel
  // 200 is not found.
  w.doc.working.ChannelCount = 3000;
  EXPECT_EQ(LiveChannelCount(w.doc.working), 128);
  EXPECT_EQ(w.store.FindChannel(200), -1);
  // A negative count is read as no live entries, and creating a channel then leaves exactly one.
  w.doc.working.ChannelCount = -4;
  EXPECT_EQ(w.store.FindChannel(0), -1);
  w.store.SetChannelItem(0, 1, kItemRxFre, "435");
  EXPECT_EQ(w.doc.working.ChannelCount, 1);
}

}  // namespace
}  // namespace tq
