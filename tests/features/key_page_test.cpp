/*
 * Tests for the key settings page (FrmKeySet): which function numbers each function list offers
 * for a model and the scan and VOX settings, how unoffered stored values are replaced on opening,
 * and how press-time picks are stored. Items are compared through Fn, which builds a function's
 * item text.
 */
#include "FeaturesFixture.h"
#include "features/core/KeyPage.h"
#include "model/Bands.h"

namespace tq {
namespace {

using namespace testing_features;
using namespace keys;

// The item text for function f: "T" followed by kKeyFunctionBase + f.
std::string Fn(int f) { return "T" + std::to_string(kKeyFunctionBase + f); }

// Even-numbered function lists offer functions 4 and 11 and odd ones do not; 21 appears only for
// kModelMV734G; 0, 8 and 22 appear in every list.
TEST(KeyPage, ListsOfferTheEntriesTheirRulesAllow) {
  for (const char* model : {kModelMV734G, kModelMV734}) {
    Pages w;
    w.doc.modelName = model;
    auto& p = w.Open<FrmKeySet>();
    for (int k = 0; k < kFunctionLists; ++k) {
      const auto& items = p.At(p.FunctionListId(k)).items;
      const bool longList = k % 2 == 0;
      for (int f : {4, 11}) EXPECT_EQ(PositionOf(items, Fn(f)) >= 0, longList) << k << " " << f;
      EXPECT_EQ(PositionOf(items, Fn(21)) >= 0, std::string(model) == kModelMV734G) << model;
      for (int f : {0, 8, 22}) EXPECT_GE(PositionOf(items, Fn(f)), 0);
    }
  }
}

// Opening replaces each value the lists do not offer: both press times become 10, shown "1.0", and
// the function fields become 0 except Pf2LongFunction's 11.
TEST(KeyPage, StoredValuesTheListsDoNotOfferAreReplacedOnOpening) {
  Pages w;
  w.doc.modelName = kModelMV734;
  KeyRecord& k = w.doc.working.Settings.Keys;
  k = KeyRecord{0, 30, 21, 4, 11, 99};
  auto& p = w.Open<FrmKeySet>();
  EXPECT_EQ(p.At(p.LongTimeId()).Shown(), "1.0");
  EXPECT_EQ(k.LongPressTime, 10);
  EXPECT_EQ(k.AlarmLongPressTime, 10);
  EXPECT_EQ(k.Pf1LongFunction, 0);   // 21 is not offered for this model
  EXPECT_EQ(k.Pf1ShortFunction, 0);  // 4 is long-press only
  EXPECT_EQ(k.Pf2LongFunction, 11);
  EXPECT_EQ(k.Pf2ShortFunction, 0);  // outside the table
}

// Function 8 is stored only with scan mode on and 22 only with VOX on; otherwise the pick falls
// back to 0. Function 5 needs neither.
TEST(KeyPage, ScanAndVoxFunctionsNeedTheirFeature) {
  struct Case { int scan; int vox; int function; int stored; };
  for (const Case& c : {Case{0, 1, 8, 0}, Case{1, 0, 8, 8}, Case{1, 0, 22, 0}, Case{0, 1, 22, 22}, Case{0, 0, 5, 5}}) {
    Pages w;
    w.doc.working.Settings.Scan[ScanMode] = static_cast<Byte>(c.scan);
    w.doc.working.Settings.Features.VoxEnable = static_cast<Integer>(c.vox);
    auto& p = w.Open<FrmKeySet>();
    for (int k = 0; k < kFunctionLists; ++k) {
      PickText(p, p.FunctionListId(k), Fn(c.function));
      const KeyRecord& r = w.doc.working.Settings.Keys;
      const int fields[] = {r.Pf1LongFunction, r.Pf1ShortFunction, r.Pf2LongFunction, r.Pf2ShortFunction};
      EXPECT_EQ(fields[k], c.stored) << c.function << " list " << k;
      EXPECT_EQ(p.At(p.FunctionListId(k)).Shown(), Fn(c.stored));
    }
  }
}

TEST(KeyPage, PressTimesStoreTenthsFromTen) {
  Pages w;
  auto& p = w.Open<FrmKeySet>();
  // Times are stored in tenths, so "2.5" stores 25.
  PickText(p, p.AlarmTimeId(), "2.5");
  EXPECT_EQ(w.doc.working.Settings.Keys.AlarmLongPressTime, 25);
  EXPECT_EQ(p.At(p.LongTimeId()).items.size(), 16u);
  EXPECT_EQ(p.Tabs(), (std::vector<std::string>{"T25003", "T25004"}));
  EXPECT_TRUE(p.TabsAreFrames());
}

}  // namespace
}  // namespace tq
