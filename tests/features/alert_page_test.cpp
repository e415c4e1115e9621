/*
 * Tests for the alert page (FrmAlert): helpers write DTMF group-call codes and an alert record
 * straight into the document, a page is opened through the Pages fixture, and each test checks the
 * lists' items, shown text and enabled state and what the page writes back into Settings.Alert and
 * workingSide.Flag. Two tests add a second source of change: the DTMF page, whose group box edits
 * reach the open alert page through the fixture's events, and the channel store in StorePages,
 * whose channel edits do the same.
 */
#include "FeaturesFixture.h"
#include "channels/core/ChannelStore.h"
#include "features/core/AlertPage.h"
#include "features/core/DtmfPage.h"

namespace tq {
namespace {

using namespace testing_features;
using namespace alert;

// Gives each listed code table slot a three-character code so it counts as defined; the
// identity-code list then offers "M" plus the slot number in slot order, so Define {7, 2} yields
// M2, M7.
void Define(Document& doc, std::initializer_list<int> codes) {
  for (int n : codes) {
    doc.working.Settings.Dtmf.CodeTable[static_cast<std::size_t>(n)].Length = 3;
    doc.working.Settings.Dtmf.CodeTable[static_cast<std::size_t>(n)].Code = "123";
  }
}

// Alarm on, remote alarm with a DTMF group-call code, times 10.
void RemoteAlarm(Document& doc, int code) {
  AlertRecord& a = doc.working.Settings.Alert;
  a = AlertRecord{1, 1, static_cast<Byte>(code), 10, 10, 10, 0, 0, 0, 3};
  // The switch list's state lives in the side record's Flag, not in the alert record; the switch
  // test shows that picking switch item 0 stores 0 here.
  doc.workingSide.Flag = 1;
}

TEST(AlertPage, IdentityCodesAreTheDefinedGroupCallCodes) {
  Pages w;
  Define(w.doc, {7, 2});
  RemoteAlarm(w.doc, 7);
  auto& p = w.Open<FrmAlert>();
  EXPECT_EQ(p.At(p.ListId(kListIdCode)).items, (std::vector<std::string>{"M2", "M7"}));
  EXPECT_EQ(p.At(p.ListId(kListIdCode)).Shown(), "M7");
  EXPECT_EQ(w.doc.working.Settings.Alert[AlarmIdCode], 7);
  // Type 0 never sends a code.
  p.Pick(p.ListId(kListIdType), 0);
  EXPECT_TRUE(p.At(p.ListId(kListIdCode)).items.empty());
  EXPECT_EQ(w.doc.working.Settings.Alert[AlarmIdCode], 0);
  // Going back to type 1 picks the first offered code, so the stored code becomes 2 (M2), not the
  // 7 held before type 0 cleared it.
  p.Pick(p.ListId(kListIdType), 1);
  EXPECT_EQ(w.doc.working.Settings.Alert[AlarmIdCode], 2);
}

// The DTMF page's group box edits are broadcast through w.events. Here the alert page rebuilds its
// code list from them: a vanished selection falls to the first remaining code, and an added code
// keeps the current selection.
TEST(AlertPage, ClearingAGroupCodeOnTheDtmfPageUpdatesTheOpenAlertPage) {
  Pages w;
  Define(w.doc, {2, 7});
  RemoteAlarm(w.doc, 7);
  auto& alert = w.Open<FrmAlert>();
  auto& dtmf = w.Open<FrmDTMF>();
  dtmf.Edit(dtmf.GroupBoxId(7), "");
  EXPECT_EQ(alert.At(alert.ListId(kListIdCode)).items, (std::vector<std::string>{"M2"}));
  EXPECT_EQ(w.doc.working.Settings.Alert[AlarmIdCode], 2);
  dtmf.Edit(dtmf.GroupBoxId(9), "9");  // a new code keeps the selection
  EXPECT_EQ(alert.At(alert.ListId(kListIdCode)).items, (std::vector<std::string>{"M2", "M9"}));
  EXPECT_EQ(alert.At(alert.ListId(kListIdCode)).Shown(), "M2");
  dtmf.Edit(dtmf.GroupBoxId(2), "");
  dtmf.Edit(dtmf.GroupBoxId(9), "");
  EXPECT_TRUE(alert.At(alert.ListId(kListIdCode)).items.empty());
  EXPECT_EQ(w.doc.working.Settings.Alert[AlarmIdCode], 0);
}

// Each case stores a value, opens the page and checks both the shown item and the value written
// back. AlarmTime 0 is not offered, so it shows "1" and stores 1. AlarmIdCode 5 is undefined, so
// it falls to the only defined code, M2, and stores 2.
TEST(AlertPage, StoredValuesAreShownAndHeldAsTheListsShowThem) {
  struct Case { int field; int stored; int list; std::string shown; int held; };
  for (const Case& c : {Case{AlarmTime, 0, 3, "1", 1}, Case{AlarmTxTime, 255, 4, "255", 255},
                        Case{AlarmType, 4, 0, "T27030", 0}, Case{AlarmCycle, 0, 9, "T27036", 0},
                        Case{AlarmChannelSelect, 3, 6, "T27034", 0}, Case{AlarmIdCode, 5, 2, "M2", 2}}) {
    Pages w;
    Define(w.doc, {2});
    RemoteAlarm(w.doc, 2);
    w.doc.working.Settings.Alert[static_cast<std::size_t>(c.field)] = static_cast<Byte>(c.stored);
    auto& p = w.Open<FrmAlert>();
    EXPECT_EQ(p.At(p.ListId(c.list)).Shown(), c.shown) << c.field;
    EXPECT_EQ(w.doc.working.Settings.Alert[static_cast<std::size_t>(c.field)], c.held) << c.field;
  }
}

// Lists are reached by index through ListId. With the remote type, list 3 is disabled, and channel
// select 1 disables the group list. Switching off disables every list below kListSwitch; switching
// on again restores those type and channel rules.
TEST(AlertPage, TheSwitchDisablesEverythingAndRestoresTheTypeAndChannelRules) {
  Pages w;
  RemoteAlarm(w.doc, 0);
  w.doc.working.Settings.Alert[AlarmChannelSelect] = 1;
  auto& p = w.Open<FrmAlert>();
  EXPECT_FALSE(p.Enabled(p.ListId(3)));  // a remote alarm has no alarm time
  EXPECT_TRUE(p.Enabled(p.ListId(4)));
  EXPECT_FALSE(p.Enabled(p.ListId(kListGroup)));  // the current channel: no group
  p.Pick(p.ListId(kListSwitch), 0);
  EXPECT_EQ(w.doc.workingSide.Flag, 0);
  for (int k = 0; k < kListSwitch; ++k) EXPECT_FALSE(p.Enabled(p.ListId(k))) << k;
  p.Pick(p.ListId(kListSwitch), 1);
  EXPECT_FALSE(p.Enabled(p.ListId(3)));
  EXPECT_TRUE(p.Enabled(p.ListId(kListIdType)));
  EXPECT_FALSE(p.Enabled(p.ListId(kListGroup)));
  EXPECT_TRUE(p.Enabled(p.ListId(kListCycle)));
  p.Pick(p.ListId(kListType), 0);
  EXPECT_TRUE(p.Enabled(p.ListId(3)));
  EXPECT_FALSE(p.Enabled(p.ListId(kListIdType)));
}

TEST(AlertPage, EmergencyChannelFollowsTheChannelTable) {
  StorePages w;
  PutChannels(w.doc, {3, 20});
  RemoteAlarm(w.doc, 0);
  w.doc.working.Settings.Alert[AlarmGroup] = 2;
  w.doc.working.Settings.Alert[AlarmChannel] = 4;
  auto& p = w.Open<FrmAlert>();
  EXPECT_EQ(p.At(p.ListId(kListGroup)).items, (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(p.At(p.ListId(kListChannel)).Shown(), "4");
  // Clearing that channel's receive frequency in the store removes channel 20; the store's
  // reference repair then rewrites the page's lists and the stored group and channel to what they
  // show.
  w.store.SetChannelItem(1, 4, kItemRxFre, "");  // channel 20 goes
  EXPECT_EQ(p.At(p.ListId(kListGroup)).items, (std::vector<std::string>{"1"}));
  EXPECT_EQ(p.At(p.ListId(kListChannel)).Shown(), "3");
  EXPECT_EQ(w.doc.working.Settings.Alert[AlarmGroup], 1);
  EXPECT_EQ(w.doc.working.Settings.Alert[AlarmChannel], 3);
  PickText(p, p.ListId(kListCycle), "255");
  EXPECT_EQ(w.doc.working.Settings.Alert[AlarmCycle], 255);
}

// Every stored value here is one the lists already offer, so opening must leave both the image and
// the side record equal.
TEST(AlertPage, OpeningANormalisedDocumentChangesNothing) {
  Pages w;
  Define(w.doc, {4});
  PutChannels(w.doc, {17});
  RemoteAlarm(w.doc, 4);
  w.doc.working.Settings.Alert[AlarmGroup] = 2;
  w.doc.working.Settings.Alert[AlarmChannel] = 1;
  const RadioImage before = w.doc.working;
  const SideRecord side = w.doc.workingSide;
  w.Open<FrmAlert>();
  EXPECT_EQ(w.doc.working, before);
  EXPECT_EQ(w.doc.workingSide, side);
}

}  // namespace
}  // namespace tq
