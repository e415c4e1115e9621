#pragma once
// The key page "FrmKeySet": the long- and short-press functions of the PF1
// and PF2 keys, offered from the key-function table by the rules of its
// entries, and the two long-press times.
#include "FeaturePage.h"

namespace tq {

namespace keys {
inline constexpr int kKeyCaption = 25000;
inline constexpr int kKeyFrames[2] = {25003, 25004};
inline constexpr int kKeyFunctionBase = 25040;  // + function number
inline constexpr int kFunctionCount = 23;
inline constexpr int kFunctionLists = 4;        // PF1 long, PF1 short, PF2 long, PF2 short
inline constexpr int kNeedsScan = 8;
inline constexpr int kNeedsVox = 22;
inline constexpr int kOneModelOnly = 21;        // offered for the MV734G model only
inline constexpr int kLongOnly[] = {4, 11};     // offered for the long-press lists only
}  // namespace keys

// Whether function f is offered in function list k (0..3) for that model.
bool KeyFunctionOffered(int f, int list, const std::string& modelName);

class FrmKeySet : public FeaturePage {
 public:
  explicit FrmKeySet(FeatureContext& ctx);

  int FunctionListId(int k) const { return k; }  // 0 PF1 long, 1 PF1 short, 2 PF2 long, 3 PF2 short
  int LongTimeId() const { return keys::kFunctionLists; }
  int AlarmTimeId() const { return keys::kFunctionLists + 1; }
  const std::vector<std::string>& Master() const { return master_; }

  // Selects the function lists again from the record (after scanning was turned off).
  void Reshow() override;

 protected:
  void Build() override;
  void Show() override;
  void Picked(int id) override;

 private:
  void ShowFunctions();

  std::vector<std::string> master_;
};

}  // namespace tq
