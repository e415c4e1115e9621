#pragma once
// The embedded-message page "FrmEMG": four boxes of at most 16 characters,
// one per message line, each stored on every change.
#include "FeaturePage.h"
#include "model/MessageLine.h"

namespace tq {

namespace message {
inline constexpr int kKeyCaption = 20000;
inline constexpr int kLineLength = kMessageLineLength;
}  // namespace message

class FrmEMG : public FeaturePage {
 public:
  explicit FrmEMG(FeatureContext& ctx);
  int LineId(int line) const { return line; }  // line 0..3

 protected:
  void Build() override;
  void Show() override;
  void Edited(int id) override;
};

}  // namespace tq
