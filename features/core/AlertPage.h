#pragma once
// The alert page "FrmAlert": the alarm switch (the side record's Flag), the
// alarm type, the identity code (a defined DTMF group-call code, "M" and its
// number), the times, the cycle count and the emergency channel (group and
// channel lists built from the channels that exist).
#include "FeaturePage.h"

namespace tq {

namespace alert {
inline constexpr int kKeyCaption = 27000;
inline constexpr int kKeyLabel = 27001;  // + list number
inline constexpr int kListCount = 11;
inline constexpr int kListType = 0, kListIdType = 1, kListIdCode = 2, kListChannelSelect = 6, kListGroup = 7,
                     kListChannel = 8, kListCycle = 9, kListSwitch = 10;
inline constexpr const char* kCodePrefix = "M";
}  // namespace alert

// "M" and the number of every defined DTMF group-call code, ascending.
std::vector<std::string> AlarmCodeItems(const DtmfRecord& dtmf);

class FrmAlert : public FeaturePage {
 public:
  explicit FrmAlert(FeatureContext& ctx);

  int ListId(int list) const { return list; }

  void ReshowByCh() override;
  // A DTMF group-call code changed: the code list is rebuilt when the
  // identity-code type is the group-call code.
  void GroupCodesChanged() override;

 protected:
  void Build() override;
  void Show() override;
  void Picked(int id) override;

 private:
  void TypeRule();
  void ChannelSelectRule();
  int CodeShown() const;

  std::vector<std::string> items_[alert::kListCount];
};

}  // namespace tq
