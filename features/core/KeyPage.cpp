/*
 * Builds the four key-function lists from one master list and stores each pick as its position in
 * that master list. The stored number is therefore the same whatever subset a list offers. Build
 * takes the master from the first list's catalogue items before filtering, then narrows each list
 * with KeyFunctionOffered. ShowFunctions maps stored numbers back to master texts. The two time
 * lists use the plain catalogue storing rule.
 */
#include "KeyPage.h"

#include <algorithm>

#include "FeatureNames.h"
#include "model/Bands.h"

namespace tq {

using namespace keys;

bool KeyFunctionOffered(int f, int list, const std::string& modelName) {
  // Lists 0 and 2 are the long-press lists; the functions in kLongOnly drop out of lists 1 and 3.
  const bool longList = list == 0 || list == 2;
  if (std::find(std::begin(kLongOnly), std::end(kLongOnly), f) != std::end(kLongOnly) && !longList) return false;
  if (f == kOneModelOnly && modelName != kModelMV734G) return false;
  return true;
}

FrmKeySet::FrmKeySet(FeatureContext& ctx) : FeaturePage(ctx, kWindowKeys) {}

void FrmKeySet::Build() {
  caption_ = T(kKeyCaption);
  tabsAreFrames_ = true;
  for (int key : kKeyFrames) tabs_.push_back(T(key));
  for (int k = 0; k < kFunctionLists; ++k) {
    // Place {0, k % 2, k / 2} puts lists 0 and 1 in the first frame and 2 and 3 in the second,
    // long press on row 0.
    const int id = AddControl("Combo" + std::to_string(k), {0, k % 2, k / 2});
    // The master list is the whole key-function table; each list offers
    // the functions its rules allow.
    if (k == 0) master_ = At(id).items;
    std::vector<std::string> items;
    for (int f = 0; f < kFunctionCount; ++f)
      if (KeyFunctionOffered(f, k, Doc().modelName)) items.push_back(master_[static_cast<std::size_t>(f)]);
    SetItems(id, std::move(items));
  }
  // Below the frames.
  for (int t = 0; t < 2; ++t) AddControl("Combo" + std::to_string(9 + t), {0, t, 2});
}

void FrmKeySet::ShowFunctions() {
  for (int k = 0; k < kFunctionLists; ++k) {
    const int f = Stored(FunctionListId(k));
    // A stored number outside 0..22 shows as function 0.
    SelectByText(FunctionListId(k), master_[static_cast<std::size_t>(f >= 0 && f < kFunctionCount ? f : 0)]);
  }
}

void FrmKeySet::Show() {
  ShowFunctions();
  ShowStored(LongTimeId());
  ShowStored(AlarmTimeId());
}

void FrmKeySet::Reshow() {
  ShowFunctions();
  Changed();
}

void FrmKeySet::Picked(int id) {
  if (id == LongTimeId() || id == AlarmTimeId()) {
    StorePicked(id);
    return;
  }
  if (id < 0 || id >= kFunctionLists) return;
  // A function the radio cannot use now falls back to the list's first item.
  const std::string& shown = At(id).Shown();
  // Example: picking the function at master position 8 while the scan mode is 0 selects the list's
  // first item instead, and that item's master position is stored.
  const bool noScan = shown == master_[kNeedsScan] && Image().Settings.Scan[ScanMode] == 0;
  const bool noVox = shown == master_[kNeedsVox] && Image().Settings.Features.VoxEnable == 0;
  if (noScan || noVox) C(id).selected = 0;
  const int f = PositionOf(master_, At(id).Shown());
  // A shown text missing from master stores 0.
  Store(id, f < 0 ? 0 : f);
}

}  // namespace tq
