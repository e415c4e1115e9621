/*
 * Tests for the optional-features page, each opening a fresh FrmOptional through the Pages
 * fixture. Each test sets fields in the working image, opens the page, then reads or drives
 * controls through ListId, CheckId and At. The tests check what each list or check shows and what
 * it stores in the Features record or ResetInhibit. They also check how opening writes normalised
 * list values back, how the VOX check and the lock govern which controls are enabled, and which
 * items and labels the lists carry.
 */
#include "FeaturesFixture.h"
#include "features/core/OptionalFeaturesPage.h"

namespace tq {
namespace {

using namespace testing_features;
using namespace optional;

// Opening writes the shown value back into the record, so the stored fields read 1 after the page
// is opened, whatever the fresh document held.
TEST(OptionalPage, ClearedImageShowsOneForVolumeAndGroupAndStoresIt) {
  Pages w;
  auto& p = w.Open<FrmOptional>();
  EXPECT_EQ(p.At(p.ListId(kListVoiceVolume)).Shown(), "1");
  EXPECT_EQ(p.At(p.ListId(kListChannelGroup)).Shown(), "1");
  EXPECT_EQ(w.doc.working.Settings.Features.VoiceVolume, 1);
  EXPECT_EQ(w.doc.working.Settings.Features.ChannelGroup, 1);
}

// Stored time-out timer -> what list 4 shows -> what the field holds after opening.
TEST(OptionalPage, TimeOutTimerIsShownAndStoredAsMultipleOfFifteen) {
  struct Case { int stored; std::string shown; int held; };
  // Each stored value is shown as the nearest multiple of fifteen and written back. For example,
  // 100 is 5 from 105 and 10 from 90, and 22 is 7 from 15 and 8 from 30. Values out of range (0,
  // 255, -20) show the item T16040 and store 0.
  for (const Case& c : {Case{100, "105", 105}, Case{0, "T16040", 0}, Case{255, "T16040", 0},
                        Case{240, "240", 240}, Case{-20, "T16040", 0}, Case{22, "15", 15}}) {
    Pages w;
    w.doc.working.Settings.Features.TotTime = static_cast<Integer>(c.stored);
    auto& p = w.Open<FrmOptional>();
    EXPECT_EQ(p.At(p.ListId(kListTotTime)).Shown(), c.shown) << c.stored;
    EXPECT_EQ(w.doc.working.Settings.Features.TotTime, c.held) << c.stored;
  }
}

TEST(OptionalPage, PicksStoreTheirTransformedPosition) {
  struct Case { int list; std::string item; int stored; };
  // A pick stores the list's transformed position, not the item text. The VOX delay items run from
  // 0.5 to 5.0 in steps of 0.5, so "5.0" at position 9 stores 9 and "0.5" stores 0. The time-out
  // items store their value in seconds.
  for (const Case& c : {Case{kListVoxDelay, "5.0", 9}, Case{kListVoxDelay, "0.5", 0}, Case{kListTotTime, "240", 240},
                        Case{kListTotTime, "T16040", 0}, Case{kListChannelGroup, "8", 8},
                        Case{kListVoiceVolume, "5", 5}, Case{0, "9", 9}, Case{6, "60", 60}}) {
    Pages w;
    // VOX is on so the VOX lists are enabled; a disabled list ignores picks.
    w.doc.working.Settings.Features.VoxEnable = 1;
    w.doc.working.Settings.Features.TotTime = 30;
    auto& p = w.Open<FrmOptional>();
    PickText(p, p.ListId(c.list), c.item);
    const OptionalFeaturesRecord& f = w.doc.working.Settings.Features;
    // The array follows the page's list numbering 0 to kListCount-1, so fields[c.list] is the
    // field that list edits. Reordering either side would mismatch every case.
    const int fields[optional::kListCount] = {f.SquelchLevel, f.VoicePrompt, f.TailElimMode, f.BatterySave,
                                    f.TotTime,      f.TotPreAlert, f.TotRekey,     f.TotReset,
                                    f.VoxLevel,     f.VoxDelay,    f.ChannelGroup, f.VoiceVolume};
    EXPECT_EQ(fields[c.list], c.stored) << c.item;
  }
}

TEST(OptionalPage, VoxCheckEnablesItsFamilyAndKeepsTheirValues) {
  Pages w;
  OptionalFeaturesRecord& f = w.doc.working.Settings.Features;
  f.VoxEnable = 1;
  f.VoxTone = 1;
  f.VoxLevel = 2;
  f.VoxDelay = 4;
  auto& p = w.Open<FrmOptional>();
  EXPECT_TRUE(p.Enabled(p.ListId(kListVoxLevel)));
  p.Click(p.CheckId(kCheckVoxEnable), false);
  EXPECT_EQ(f.VoxEnable, 0);
  for (int id : {p.CheckId(kCheckVoxTone), p.ListId(kListVoxLevel), p.ListId(kListVoxDelay)})
    EXPECT_FALSE(p.Enabled(id));
  EXPECT_EQ(f.VoxTone, 1);
  EXPECT_EQ(f.VoxLevel, 2);
  EXPECT_EQ(f.VoxDelay, 4);
  // The stored delay position 4 is still shown while the list is disabled; position 4 of 0.5, 1.0,
  // 1.5, 2.0, 2.5 is "2.5".
  EXPECT_EQ(p.At(p.ListId(kListVoxDelay)).Shown(), "2.5");
  // A disabled list takes no pick.
  p.Pick(p.ListId(kListVoxLevel), 0);
  EXPECT_EQ(f.VoxLevel, 2);
  p.Click(p.CheckId(kCheckVoxEnable), true);
  EXPECT_TRUE(p.Enabled(p.ListId(kListVoxLevel)));
}

TEST(OptionalPage, ResetInhibitCheckTouchesOnlyTheFlag) {
  Pages w;
  auto& p = w.Open<FrmOptional>();
  // ResetInhibit sits on the image, not in Features, so comparing the whole Features record proves
  // no feature field moved.
  const OptionalFeaturesRecord before = w.doc.working.Settings.Features;
  p.Click(p.CheckId(kCheckResetInhibit), true);
  EXPECT_EQ(w.doc.working.ResetInhibit, 1);
  EXPECT_EQ(w.doc.working.Settings.Features, before);
  p.Click(p.CheckId(kCheckResetInhibit), false);
  EXPECT_EQ(w.doc.working.ResetInhibit, 0);
}

// Check 2 edits ChannelLock. Values above one show unticked but, unlike list values, are not
// rewritten on opening. They change only when the check is clicked.
TEST(OptionalPage, CheckAboveOneShowsUntickedAndStaysUntilClicked) {
  Pages w;
  w.doc.working.Settings.Features.ChannelLock = 5;
  w.doc.working.ResetInhibit = 3;
  auto& p = w.Open<FrmOptional>();
  EXPECT_FALSE(p.At(p.CheckId(2)).checked);
  EXPECT_EQ(w.doc.working.Settings.Features.ChannelLock, 5);
  EXPECT_EQ(w.doc.working.ResetInhibit, 3);
  p.Click(p.CheckId(2), false);
  EXPECT_EQ(w.doc.working.Settings.Features.ChannelLock, 0);
}

TEST(OptionalPage, OpeningANormalisedDocumentChangesNothing) {
  Pages w;
  OptionalFeaturesRecord& f = w.doc.working.Settings.Features;
  // Aggregate initialisation in the record's field order, with each value one the page shows
  // unchanged, so opening has nothing to normalise.
  f = {3, 1, 2, 3, 1, 1, 1, 0, 1, 4, 1, 0, 45, 10, 5, 2, 6, 3};
  w.doc.working.ResetInhibit = 1;
  const RadioImage before = w.doc.working;
  w.Open<FrmOptional>();
  // The whole RadioImage is compared, which also covers ResetInhibit and every field outside
  // Features.
  EXPECT_EQ(w.doc.working, before);
}

TEST(OptionalPage, LockShowsValuesAndRefusesEveryChange) {
  Pages w;
  w.ctx.lock = true;
  w.doc.working.Settings.Features.SquelchLevel = 4;
  auto& p = w.Open<FrmOptional>();
  EXPECT_EQ(p.At(p.ListId(0)).Shown(), "4");
  // Under the lock every control, lists and checks alike, is disabled while still showing the
  // stored value.
  for (int id = 0; id < p.Count(); ++id) EXPECT_FALSE(p.Enabled(id)) << p.At(id).name;
  p.Pick(p.ListId(0), 7);
  p.Click(p.CheckId(kCheckResetInhibit), true);
  EXPECT_EQ(w.doc.working.Settings.Features.SquelchLevel, 4);
  // ResetInhibit keeps the fixture's 0 because the click was refused.
  EXPECT_EQ(w.doc.working.ResetInhibit, 0);
}

TEST(OptionalPage, ListsOfferThePagesItems) {
  Pages w;
  auto& p = w.Open<FrmOptional>();
  EXPECT_EQ(p.At(p.ListId(kListVoxDelay)).items,
            (std::vector<std::string>{"0.5", "1.0", "1.5", "2.0", "2.5", "3.0", "3.5", "4.0", "4.5", "5.0"}));
  EXPECT_EQ(p.At(p.ListId(kListTotTime)).items.size(), 17u);
  EXPECT_EQ(p.At(p.ListId(5)).items.size(), 11u);
  EXPECT_EQ(p.At(p.ListId(6)).items.size(), 61u);
  EXPECT_EQ(p.At(p.ListId(7)).items.size(), 31u);
  EXPECT_EQ(p.At(p.ListId(2)).items, (std::vector<std::string>{"T16300", "T16301", "T16044", "T16045"}));
  EXPECT_EQ(p.At(p.ListId(0)).label, "T16001");
  EXPECT_EQ(p.At(p.ListId(kListVoiceVolume)).label, "T16012");
  EXPECT_EQ(p.At(p.CheckId(kCheckResetInhibit)).label, "T16036");
}

}  // namespace
}  // namespace tq
