#include "OptionalFeaturesPage.h"

#include <cmath>

#include "FeatureNames.h"

namespace tq {

using namespace optional;

namespace {

// The record field of list 0..11 and check 0..5.
Integer* ListField(OptionalFeaturesRecord& f, int list) {
  Integer* const fields[kListCount] = {&f.SquelchLevel, &f.VoicePrompt, &f.TailElimMode, &f.BatterySave,
                                       &f.TotTime,      &f.TotPreAlert, &f.TotRekey,     &f.TotReset,
                                       &f.VoxLevel,     &f.VoxDelay,    &f.ChannelGroup, &f.VoiceVolume};
  return fields[list];
}

Integer* CheckField(OptionalFeaturesRecord& f, int check) {
  Integer* const fields[kCheckCount - 1] = {&f.VoxEnable,   &f.VoxTone,    &f.ChannelLock,
                                            &f.GroupSelect, &f.WiredClone, &f.NoSigTailElim};
  return fields[check];
}

constexpr const char* kListFields[kListCount] = {
    "SquelchLevel", "VoicePrompt", "TailElimMode", "BatterySave", "TotTime",      "TotPreAlert",
    "TotRekey",     "TotReset",    "VoxLevel",     "VoxDelay",    "ChannelGroup", "VoiceVolume"};
constexpr const char* kCheckFields[kCheckCount - 1] = {"VoxEnable",   "VoxTone",    "ChannelLock",
                                                       "GroupSelect", "WiredClone", "NoSigTailElim"};

}  // namespace

FrmOptional::FrmOptional(FeatureContext& ctx) : FeaturePage(ctx, kFeatureOptional) {}

void FrmOptional::Build() {
  caption_ = T(kKeyCaption);
  const std::string off = T(kKeyOff);
  std::vector<std::string> items[kListCount];
  items[0] = NumberItems(0, 9);
  items[11] = NumberItems(1, 5);
  items[10] = NumberItems(1, 8);
  items[1] = {off, T(16042), T(16043)};
  items[2] = {T(16300), T(16301), T(16044), T(16045)};
  items[3] = {off, T(16046), T(16047), T(16048)};
  items[4] = NumberItems(kTotStep, 240, kTotStep);
  items[4].insert(items[4].begin(), off);
  items[5] = NumberItems(1, 10);
  items[5].insert(items[5].begin(), off);
  items[6] = NumberItems(0, 60);
  items[7] = NumberItems(0, 30);
  items[8] = {off, "1", "2", "3"};
  for (int k = 0; k < 10; ++k) items[9].push_back(TenthsItems((k + 1) * 5, (k + 1) * 5).front());  // "0.5" ... "5.0"

  // Created in the order of the window: left the squelch, voice, battery and
  // group lists and the plain checks; right the time-out and VOX family.
  auto list = [&](int k, int column, int row) {
    lists_[k] = Add(ListControl("Combo" + std::to_string(k), T(kKeyListLabel + k),
                                std::string("Settings.Features.") + kListFields[k], items[k], {column, row}));
  };
  auto check = [&](int j, int column, int row) {
    checks_[j] = Add(CheckControl(
        "Check" + std::to_string(j), T(j == kCheckResetInhibit ? kKeyResetInhibit : kKeyCheckLabel + j),
        j == kCheckResetInhibit ? std::string("ResetInhibit") : std::string("Settings.Features.") + kCheckFields[j],
        {column, row}));
  };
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
  const OptionalFeaturesRecord f = Image().Settings.Features;
  OptionalFeaturesRecord copy = f;
  for (int k = 0; k < kListCount; ++k) {
    const int v = *ListField(copy, k);
    int position = v;
    if (k == kListChannelGroup || k == kListVoiceVolume) position = v - 1;
    if (k == kListTotTime) position = static_cast<int>(std::lround(v / static_cast<double>(kTotStep)));
    Select(lists_[k], position);
  }
  for (int j = 0; j < kCheckCount; ++j) {
    const int v = j == kCheckResetInhibit ? Image().ResetInhibit : *CheckField(copy, j);
    // A value above 1 shows unticked and stays; only a tick is stored.
    if (v == 1) SetCheck(checks_[j], true);
  }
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
  OptionalFeaturesRecord f = Image().Settings.Features;
  if (code >= 0 && code < kListCount) {
    const int selected = At(lists_[code]).selected;
    if (selected >= 0) {
      int v = selected;
      if (code == kListTotTime) v = selected * kTotStep;
      if (code == kListChannelGroup || code == kListVoiceVolume) v = selected + 1;
      *ListField(f, code) = static_cast<Integer>(v);
    }
  } else if (code >= 20 && code < 20 + kCheckCount) {
    const int j = code - 20;
    const Integer v = At(checks_[j]).checked ? 1 : 0;
    if (j == kCheckResetInhibit)
      Image().ResetInhibit = v;
    else
      *CheckField(f, j) = v;
  }
  Image().Settings.Features = f;
}

void FrmOptional::VoxDependency() {
  const bool on = At(checks_[kCheckVoxEnable]).checked;
  C(checks_[kCheckVoxTone]).enabled = on;
  C(lists_[kListVoxLevel]).enabled = on;
  C(lists_[kListVoxDelay]).enabled = on;
}

}  // namespace tq
