#pragma once
// The scan page "FrmScan": scanning on or off, the priority mode and the two
// priority channels (group and channel lists built from the channels that
// exist), the revert channel offered by the priority mode, the scan-back and
// resume times and the scan-entry tone.
#include "FeaturePage.h"

namespace tq {

namespace scan {
inline constexpr int kKeyCaption = 26000;
inline constexpr int kKeyOff = 26030;  // the first item of the scan-mode list
inline constexpr int kListCount = 11;
inline constexpr int kMasterCount = 8;
inline constexpr int kScanOffFunction = 8;  // the key function that needs scanning
// Master positions offered per priority mode.
inline const std::vector<int> kRevertOffered[4] = {{0, 1, 4, 5}, {0, 1, 2, 4, 5, 6}, {0, 1, 3, 4, 5, 7},
                                                   {0, 1, 2, 3, 4, 5, 6, 7}};
}  // namespace scan

class FrmScan : public FeaturePage {
 public:
  explicit FrmScan(FeatureContext& ctx);

  int ListId(int list) const { return list; }
  int ToneId() const { return scan::kListCount; }
  const std::vector<std::string>& RevertMaster() const { return master_; }

  // Rebuilds the visible revert list for the priority mode list 1 shows and
  // enables the priority lists that mode uses.
  void InitRevertList();
  // The set of channels changed: the group and channel lists are rebuilt and
  // the stored priority channels selected again.
  void ReshowByCh() override;

 protected:
  void Build() override;
  void Show() override;
  void Picked(int id) override;
  void Clicked(int id) override;

 private:
  void EnableRule();
  void SelectRevert();
  int Mode() const;

  std::vector<std::string> master_;
};

}  // namespace tq
