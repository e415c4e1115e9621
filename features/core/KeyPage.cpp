#include "KeyPage.h"

#include <algorithm>

#include "FeatureNames.h"
#include "model/Bands.h"

namespace tq {

using namespace keys;

namespace {
constexpr const char* kFields[kFunctionLists] = {"Pf1LongFunction", "Pf1ShortFunction", "Pf2LongFunction",
                                                 "Pf2ShortFunction"};
}  // namespace

bool KeyFunctionOffered(int f, int list, const std::string& modelName) {
  const bool longList = list == 0 || list == 2;
  if (std::find(std::begin(kLongOnly), std::end(kLongOnly), f) != std::end(kLongOnly) && !longList) return false;
  if (f == kOneModelOnly && modelName != kModelMV734G) return false;
  return true;
}

FrmKeySet::FrmKeySet(FeatureContext& ctx) : FeaturePage(ctx, kFeatureKeys) {}

void FrmKeySet::Build() {
  caption_ = T(kKeyCaption);
  tabsAreFrames_ = true;
  for (int key : kKeyFrames) tabs_.push_back(T(key));
  master_.clear();
  for (int f = 0; f < kFunctionCount; ++f) master_.push_back(T(kKeyFunctionBase + f));
  for (int k = 0; k < kFunctionLists; ++k) {
    std::vector<std::string> items;
    for (int f = 0; f < kFunctionCount; ++f)
      if (KeyFunctionOffered(f, k, Doc().modelName)) items.push_back(master_[static_cast<std::size_t>(f)]);
    Add(ListControl("Combo" + std::to_string(k), T(k % 2 == 0 ? kKeyLong : kKeyShort),
                    std::string("Settings.Keys.") + kFields[k], std::move(items), {0, k % 2, k / 2}));
  }
  const int timeLabels[2] = {kKeyLongTime, kKeyAlarmTime};
  const char* timeFields[2] = {"Settings.Keys.LongPressTime", "Settings.Keys.AlarmLongPressTime"};
  for (int t = 0; t < 2; ++t) {
    // Below the frames.
    Add(ListControl("Combo" + std::to_string(9 + t), T(timeLabels[t]), timeFields[t], TenthsItems(10, 25), {0, t, 2}));
  }
}

Integer& FrmKeySet::Field(int list) {
  KeyRecord& k = Image().Settings.Keys;
  Integer* const fields[kFunctionLists] = {&k.Pf1LongFunction, &k.Pf1ShortFunction, &k.Pf2LongFunction,
                                           &k.Pf2ShortFunction};
  return *fields[list];
}

void FrmKeySet::ShowFunctions() {
  for (int k = 0; k < kFunctionLists; ++k) {
    const int f = Field(k);
    SelectByText(FunctionListId(k), master_[static_cast<std::size_t>(f >= 0 && f < kFunctionCount ? f : 0)]);
  }
}

void FrmKeySet::Show() {
  ShowFunctions();
  const KeyRecord& k = Image().Settings.Keys;
  Select(LongTimeId(), k.LongPressTime - kTimeBase);
  Select(AlarmTimeId(), k.AlarmLongPressTime - kTimeBase);
}

void FrmKeySet::Reshow() {
  ShowFunctions();
  Changed();
}

void FrmKeySet::Picked(int id) {
  KeyRecord& k = Image().Settings.Keys;
  if (id == LongTimeId() || id == AlarmTimeId()) {
    (id == LongTimeId() ? k.LongPressTime : k.AlarmLongPressTime) = static_cast<Integer>(At(id).selected + kTimeBase);
    return;
  }
  if (id < 0 || id >= kFunctionLists) return;
  // A function the radio cannot use now falls back to the list's first item.
  const std::string& shown = At(id).Shown();
  const bool noScan = shown == master_[kNeedsScan] && Image().Settings.Scan[ScanMode] == 0;
  const bool noVox = shown == master_[kNeedsVox] && Image().Settings.Features.VoxEnable == 0;
  if (noScan || noVox) C(id).selected = 0;
  const int f = PositionOf(master_, At(id).Shown());
  Field(id) = static_cast<Integer>(f < 0 ? 0 : f);
}

}  // namespace tq
