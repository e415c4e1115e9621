#include "OptionalFeaturesPage.h"

#include "FeatureNames.h"

namespace tq {

using namespace optional;

FrmOptional::FrmOptional(FeatureContext& ctx) : FeaturePage(ctx, kWindowOptional) {}

void FrmOptional::Build() {
  caption_ = T(kKeyCaption);
  // Created in the order of the window: left the squelch, voice, battery and
  // group lists and the plain checks; right the time-out and VOX family.
  auto list = [&](int k, int column, int row) { lists_[k] = AddControl("Combo" + std::to_string(k), {column, row}); };
  auto check = [&](int j, int column, int row) { checks_[j] = AddControl("Check" + std::to_string(j), {column, row}); };
  int row = 0;
  for (int k : {0, 1, 11, 2, 3, 10}) list(k, 0, row++);
  for (int j : {2, 3, 4, 5, 6}) check(j, 0, row++);
  row = 0;
  for (int k : {4, 5, 6, 7}) list(k, 1, row++);
  check(kCheckVoxEnable, 1, row++);
  check(kCheckVoxTone, 1, row++);
  list(kListVoxLevel, 1, row++);
  list(kListVoxDelay, 1, row++);
}

void FrmOptional::Show() {
  for (int k = 0; k < kListCount; ++k) ShowStored(lists_[k]);
  // A value above 1 shows unticked and stays; only a tick is stored.
  for (int j = 0; j < kCheckCount; ++j)
    if (Stored(checks_[j]) == 1) SetCheck(checks_[j], true);
  VoxDependency();
}

int FrmOptional::CodeOf(int id) const {
  for (int k = 0; k < kListCount; ++k)
    if (lists_[k] == id) return k;
  for (int j = 0; j < kCheckCount; ++j)
    if (checks_[j] == id) return 20 + j;
  return -1;
}

void FrmOptional::Picked(int id) { SaveOptFeat(CodeOf(id)); }

void FrmOptional::Clicked(int id) {
  const int code = CodeOf(id);
  SaveOptFeat(code);
  if (code == 20 + kCheckVoxEnable) VoxDependency();
}

void FrmOptional::SaveOptFeat(int code) {
  // The field of the list or check takes the value shown; the others stay.
  if (code >= 0 && code < kListCount) StorePicked(lists_[code]);
  else if (code >= 20 && code < 20 + kCheckCount) Store(checks_[code - 20], At(checks_[code - 20]).checked ? 1 : 0);
}

void FrmOptional::VoxDependency() {
  const bool on = At(checks_[kCheckVoxEnable]).checked;
  C(checks_[kCheckVoxTone]).enabled = on;
  C(lists_[kListVoxLevel]).enabled = on;
  C(lists_[kListVoxDelay]).enabled = on;
}

}  // namespace tq
