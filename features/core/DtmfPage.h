#pragma once
// The DTMF page "FrmDTMF": three tabs over the DTMF record. Lists 0-3 hold
// times in milliseconds (stored value x 50), lists 4-7 positions; the side
// tone check; the own-ID box with its commit rule; four code boxes and
// sixteen group-call code boxes, each stored with its length on every change.
#include "FeaturePage.h"

namespace tq {

namespace dtmf {
inline constexpr int kKeyCaption = 18000;
inline constexpr int kKeyTabs[3] = {18002, 18003, 18004};
inline constexpr int kListCount = 8;
inline constexpr int kCodeBoxes = 4;      // Bot, Eot, Stun, kill code (CodeTable entry 0)
inline constexpr int kGroupBoxes = 16;    // CodeTable entries 1..16
inline constexpr int kMaxCode = 16;
inline constexpr int kMinId = 3;
inline constexpr int kMaxId = 10;
inline constexpr const char* kEmptyId = "000";
}  // namespace dtmf

// The key filter of the DTMF code boxes: the character to put into the box
// ("a"-"d" become "A"-"D"), or -1 to discard it.
int DtmfCodeKey(int code);
// The key filter of the own-ID box: digits and control codes.
int DtmfIdKey(int code);
// A code box's text as stored: cut at the first NUL, trailing blanks removed.
std::string CodeBoxValue(const std::string& text);

class FrmDTMF : public FeaturePage {
 public:
  explicit FrmDTMF(FeatureContext& ctx);

  int ListId(int list) const { return lists_[list]; }
  int SideToneId() const { return sideTone_; }
  int IdBoxId() const { return idBox_; }
  int CodeBoxId(int k) const { return codeBoxes_[k]; }
  int GroupBoxId(int n) const { return groupBoxes_[n - 1]; }  // n = 1..16

  int FilterKey(int id, int code) const override;
  void CommitPending() override;

 protected:
  void Build() override;
  void Show() override;
  void Picked(int id) override;
  void Clicked(int id) override;
  void Edited(int id) override;
  void Committed(int id) override;

 private:
  void CommitId();

  int lists_[dtmf::kListCount]{};
  int sideTone_ = -1;
  int idBox_ = -1;
  int codeBoxes_[dtmf::kCodeBoxes]{};
  int groupBoxes_[dtmf::kGroupBoxes]{};
  bool idPending_ = false;
};

}  // namespace tq
