#pragma once
// The optional-features page "FrmOptional": twelve lists and seven checks over
// the optional-features record and the ResetInhibit flag. SaveOptFeat is the
// one write path.
#include "FeaturePage.h"

namespace tq {

namespace optional {
inline constexpr int kKeyCaption = 16000;
inline constexpr int kListCount = 12;
inline constexpr int kCheckCount = 7;
inline constexpr int kListTotTime = 4;
inline constexpr int kListVoxLevel = 8;
inline constexpr int kListVoxDelay = 9;
inline constexpr int kListChannelGroup = 10;
inline constexpr int kListVoiceVolume = 11;
inline constexpr int kCheckVoxEnable = 0;
inline constexpr int kCheckVoxTone = 1;
inline constexpr int kCheckResetInhibit = 6;
}  // namespace optional

class FrmOptional : public FeaturePage {
 public:
  explicit FrmOptional(FeatureContext& ctx);

  // Control ids of list 0..11 and check 0..6.
  int ListId(int list) const { return lists_[list]; }
  int CheckId(int check) const { return checks_[check]; }

  // The one write path: code 0..11 for a list, 20..26 for a check.
  void SaveOptFeat(int code);

 protected:
  void Build() override;
  void Show() override;
  void Picked(int id) override;
  void Clicked(int id) override;

 private:
  void VoxDependency();
  int CodeOf(int id) const;

  int lists_[optional::kListCount]{};
  int checks_[optional::kCheckCount]{};
};

}  // namespace tq
