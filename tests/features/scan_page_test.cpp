/*
 * Tests for the scan page FrmScan. Its group and member lists are built from the channel table in
 * groups of sixteen. The priority mode decides which revert entries and priority lists are
 * offered. Turning scan off disables the page and clears key function 8 on an open key page.
 * Opening writes normalised values back, and StorePages shows a store edit updating the open page.
 * Each test fills a fresh fixture with PutChannels and a ScanRecord before opening.
 */
#include "FeaturesFixture.h"
#include "channels/core/ChannelStore.h"
#include "features/core/FeatureNames.h"
#include "features/core/KeyPage.h"
#include "features/core/ScanPage.h"

namespace tq {
namespace {

using namespace testing_features;

// Scan on with the given priority mode; the back times and resume delays are in-range values that
// opening keeps unchanged.
ScanRecord ScanOn(int mode) {
  ScanRecord s{};
  s[ScanMode] = 1;
  s[PriorityMode] = static_cast<Byte>(mode);
  s[ScanBackTimeA] = s[ScanBackTimeB] = 10;
  s[RxResumeDelay] = s[TxResumeDelay] = 5;
  return s;
}

TEST(ScanPage, GroupListsOfferTheGroupsWithChannelsAndTheirMembers) {
  Pages w;
  // Channel numbers 40, 1, 17 and 2 fall into groups of sixteen. Channels 1 and 2 form group 1, 17
  // is group 2 member 1, and 40 is group 3 member 8 (40 - 32 = 8). So only groups 1 to 3 are
  // offered.
  PutChannels(w.doc, {40, 1, 17, 2});
  w.doc.working.Settings.Scan = ScanOn(3);
  auto& p = w.Open<FrmScan>();
  const std::vector<std::string> groups{"1", "2", "3"};
  EXPECT_EQ(p.At(p.ListId(2)).items, groups);
  EXPECT_EQ(p.At(p.ListId(4)).items, groups);
  const ScanRecord& s = w.doc.working.Settings.Scan;
  EXPECT_EQ(s[Priority1Group], 1);  // stored 0: the first group, read back
  EXPECT_EQ(p.At(p.ListId(3)).items, (std::vector<std::string>{"1", "2"}));
  // Picking a group rebuilds its member list and stores the group's first member as the priority
  // channel.
  PickText(p, p.ListId(2), "2");
  EXPECT_EQ(p.At(p.ListId(3)).items, (std::vector<std::string>{"1"}));
  EXPECT_EQ(s[Priority1Group], 2);
  EXPECT_EQ(s[Priority1Channel], 1);
  PickText(p, p.ListId(4), "3");
  EXPECT_EQ(p.At(p.ListId(5)).items, (std::vector<std::string>{"8"}));
  EXPECT_EQ(s[Priority2Group], 3);
  EXPECT_EQ(s[Priority2Channel], 8);
}

TEST(ScanPage, PriorityModeOffersItsRevertEntriesAndReplacesAnotherChoice) {
  Pages w;
  PutChannels(w.doc, {1});
  w.doc.working.Settings.Scan = ScanOn(3);
  w.doc.working.Settings.Scan[RevertChoice] = 7;
  auto& p = w.Open<FrmScan>();
  // Mode 3 offers all eight revert entries, so stored choice 7 is shown directly.
  EXPECT_EQ(p.At(p.ListId(6)).items.size(), 8u);
  EXPECT_EQ(p.At(p.ListId(6)).Shown(), p.RevertMaster()[7]);
  // Mode 1 does not offer entry 7, so the choice falls back to entry 0 and 0 is stored.
  p.Pick(p.ListId(1), 1);
  EXPECT_EQ(p.At(p.ListId(6)).selected, 0);
  EXPECT_EQ(w.doc.working.Settings.Scan[RevertChoice], 0);
  EXPECT_EQ(w.doc.working.Settings.Scan[PriorityMode], 1);
  const std::vector<int> offered = {0, 1, 2, 4, 5, 6};
  ASSERT_EQ(p.At(p.ListId(6)).items.size(), offered.size());
  for (std::size_t i = 0; i < offered.size(); ++i)
    EXPECT_EQ(p.At(p.ListId(6)).items[i], p.RevertMaster()[static_cast<std::size_t>(offered[i])]);
  // Mode 1 uses priority channel 1 only.
  EXPECT_TRUE(p.Enabled(p.ListId(2)));
  EXPECT_TRUE(p.Enabled(p.ListId(3)));
  EXPECT_FALSE(p.Enabled(p.ListId(4)));
  EXPECT_FALSE(p.Enabled(p.ListId(5)));
  // Picking a revert entry stores its master position.
  PickText(p, p.ListId(6), p.RevertMaster()[6]);
  EXPECT_EQ(w.doc.working.Settings.Scan[RevertChoice], 6);
}

TEST(ScanPage, ScanOffDisablesThePageAndClearsFunctionEightOnAnOpenKeyPage) {
  Pages w;
  PutChannels(w.doc, {1});
  w.doc.working.Settings.Scan = ScanOn(3);
  KeyRecord& k = w.doc.working.Settings.Keys;
  k.LongPressTime = k.AlarmLongPressTime = 10;
  k.Pf1LongFunction = 8;
  k.Pf2ShortFunction = 8;
  k.Pf1ShortFunction = 3;
  // The key page is opened first so it is open when scan turns off and must reshow the cleared
  // functions.
  auto& keys = w.Open<FrmKeySet>();
  ASSERT_EQ(keys.At(keys.FunctionListId(0)).Shown(), "T25048");
  auto& p = w.Open<FrmScan>();
  p.Pick(p.ListId(0), 0);
  EXPECT_EQ(w.doc.working.Settings.Scan[ScanMode], 0);
  for (int id = 1; id < p.Count(); ++id) EXPECT_FALSE(p.Enabled(id)) << id;
  // Only slots holding function 8 are cleared, whether long or short press; Pf1ShortFunction keeps
  // its 3.
  EXPECT_EQ(k.Pf1LongFunction, 0);
  EXPECT_EQ(k.Pf2ShortFunction, 0);
  EXPECT_EQ(k.Pf1ShortFunction, 3);
  EXPECT_EQ(keys.At(keys.FunctionListId(0)).Shown(), "T25040");
  EXPECT_EQ(keys.At(keys.FunctionListId(3)).Shown(), "T25040");
  p.Pick(p.ListId(0), 1);
  EXPECT_TRUE(p.Enabled(p.ListId(6)));
}

TEST(ScanPage, EmptyChannelTableStoresNoGroups) {
  Pages w;
  w.doc.working.Settings.Scan = ScanOn(3);
  w.doc.working.Settings.Scan[Priority1Group] = 2;
  w.doc.working.Settings.Scan[Priority2Group] = 5;
  auto& p = w.Open<FrmScan>();
  // With no channels every group and member list is empty, and the stored groups 2 and 5 are
  // written back as 0.
  for (int k = 2; k <= 5; ++k) EXPECT_TRUE(p.At(p.ListId(k)).items.empty()) << k;
  EXPECT_EQ(w.doc.working.Settings.Scan[Priority1Group], 0);
  EXPECT_EQ(w.doc.working.Settings.Scan[Priority2Group], 0);
}

TEST(ScanPage, StoredValuesAreShownAndHeldAsTheListsShowThem) {
  struct Case { int field; int stored; int list; std::string shown; int held; };
  // Each case gives the field, stored value, list (-1 for the tone control), shown text and held
  // value. Times show tenths: stored 50 shows "5.0". Values out of range are replaced and written
  // back: back time 0 becomes 5 ("0.5"), resume delays 0 and 51 become 1 ("0.1"), and an unknown
  // mode, revert or scan value becomes the first item, 0.
  for (const Case& c : {Case{ScanEntryTone, 5, -1, "off", 0}, Case{ScanBackTimeA, 0, 7, "0.5", 5},
                        Case{ScanBackTimeB, 50, 8, "5.0", 50}, Case{RxResumeDelay, 0, 9, "0.1", 1},
                        Case{TxResumeDelay, 51, 10, "0.1", 1}, Case{PriorityMode, 9, 1, "T26030", 0},
                        Case{RevertChoice, 3, 6, "T26032", 0}, Case{ScanMode, 2, 0, "T26030", 0}}) {
    Pages w;
    PutChannels(w.doc, {1});
    w.doc.working.Settings.Scan = ScanOn(0);
    w.doc.working.Settings.Scan[static_cast<std::size_t>(c.field)] = static_cast<Byte>(c.stored);
    auto& p = w.Open<FrmScan>();
    const int id = c.list < 0 ? p.ToneId() : p.ListId(c.list);
    EXPECT_EQ(p.At(id).Shown(), c.shown) << c.field;
    EXPECT_EQ(w.doc.working.Settings.Scan[static_cast<std::size_t>(c.field)], c.held) << c.field;
  }
}

TEST(ScanPage, OpeningANormalisedDocumentChangesNothing) {
  Pages w;
  PutChannels(w.doc, {1, 20, 21});
  ScanRecord s = ScanOn(3);
  s[RevertChoice] = 6;
  s[ScanEntryTone] = 1;
  // Group 2 member 5 is channel 21 (16 + 5) and group 1 member 1 is channel 1, so both priority
  // choices exist and opening keeps them.
  s[Priority1Group] = 2;
  s[Priority1Channel] = 5;
  s[Priority2Group] = 1;
  s[Priority2Channel] = 1;
  w.doc.working.Settings.Scan = s;
  const RadioImage before = w.doc.working;
  w.Open<FrmScan>();
  EXPECT_EQ(w.doc.working, before);
}

TEST(ScanPage, DeletingThePriorityChannelMovesTheOpenPageToTheNearestChannel) {
  // StorePages passes channel store edits on to the open page, which rebuilds its member list.
  StorePages w;
  PutChannels(w.doc, {1, 3, 5});
  ScanRecord s = ScanOn(1);
  s[Priority1Group] = 1;
  s[Priority1Channel] = 5;
  w.doc.working.Settings.Scan = s;
  auto& p = w.Open<FrmScan>();
  ASSERT_EQ(p.At(p.ListId(3)).Shown(), "5");
  // Once channel 5 is gone, group 1 holds only 1 and 3, and the page selects and stores channel 1.
  w.store.SetChannelItem(0, 5, kItemRxFre, "");  // clears channel 5
  EXPECT_EQ(p.At(p.ListId(3)).items, (std::vector<std::string>{"1", "3"}));
  EXPECT_EQ(p.At(p.ListId(3)).Shown(), "1");
  EXPECT_EQ(w.doc.working.Settings.Scan[Priority1Channel], 1);
}

}  // namespace
}  // namespace tq
