/*
 * Turns the radio-information record into the texts each control shows. ShowByData must run before
 * the getters. It fills the band list, matches model and band texts to their list entries, and
 * copies the twelve boxes. Lines then pairs labels with these shown values for the printed report.
 */
#include "RadioInfoPageModel.h"

#include "model/Bands.h"

namespace tq {

const std::vector<std::string>& RadioInfoPageModel::ModelItems() {
  static const std::vector<std::string> items{kModelMV734, kModelMV734G};
  return items;
}

// Box 0 takes 4 characters and box 4 takes 96; every other box takes 16.
int RadioInfoPageModel::BoxLength(int i) {
  switch (i) {
    case 0: return 4;
    case 4: return 96;
    default: return 16;
  }
}

int RadioInfoPageModel::BoxLabelKey(int i) {
  static constexpr int kKeys[kBoxCount] = {21002, 21007, 21008, 21009, 21011, 21010,
                                           21003, 21004, 21013, 21014, 21015, 21016};
  // The keys are indexed by box number. Any index outside 0..11 gives key 0.
  return i >= 0 && i < kBoxCount ? kKeys[i] : 0;
}

void RadioInfoPageModel::ShowByData() {
  int count = 0;
  // The band list is filled even without radio information, so the list shows its entries while
  // nothing is selected.
  const char* const* texts = BandTexts(count);
  bandItems_.assign(texts, texts + count);
  if (!HasRadioInfo()) {
    modelText_.clear();
    modelIndex_ = -1;
    bandText_.clear();
    bandIndex_ = -1;
    boxes_.fill(std::string());
    return;
  }

  modelText_ = TrimFixed(info_.ModelText);
  modelIndex_ = -1;
  // There is no break, so the last equal item is the one selected.
  for (std::size_t i = 0; i < ModelItems().size(); ++i)
    if (ModelItems()[i] == modelText_) modelIndex_ = static_cast<int>(i);

  bandText_ = tq::BandText(info_.InfoBandCode);
  bandIndex_ = -1;
  for (std::size_t i = 0; i < bandItems_.size(); ++i)
    if (!bandText_.empty() && bandItems_[i] == bandText_) bandIndex_ = static_cast<int>(i);

  // The area code and the version text are shown untrimmed. The other boxes go through Trimmed().
  boxes_[0] = info_.AreaCode;
  boxes_[1] = info_.SerialNumber.Trimmed();
  boxes_[2] = info_.ProducedDate.Trimmed();
  boxes_[3] = info_.MaintainedDate.Trimmed();
  boxes_[4] = info_.MaintainedDescription.Trimmed();
  boxes_[5] = info_.VersionText;
  boxes_[6] = info_.ManufactureCode.Trimmed();
  boxes_[7] = info_.UserCode.Trimmed();
  boxes_[8] = info_.DealerCode.Trimmed();
  boxes_[9] = info_.StockDate.Trimmed();
  boxes_[10] = info_.SellDate.Trimmed();
  boxes_[11] = info_.Seller.Trimmed();
}

std::string RadioInfoPageModel::DescriptionLabel() const {
  const std::string first = texts_.Text(21011);
  const std::string second = texts_.Text(21012);
  // When either part is empty, no blank is added.
  if (first.empty() || second.empty()) return first + second;
  // Words are set apart by a blank; Chinese runs on without one.
  const bool wide = static_cast<unsigned char>(first.back()) >= 0x80 ||
                    static_cast<unsigned char>(second.front()) >= 0x80;
  return wide ? first + second : first + " " + second;
}

std::vector<RadioInfoPageModel::Line> RadioInfoPageModel::Lines() const {
  auto box = [&](int i) { return Line{texts_.Text(BoxLabelKey(i)), Box(i)}; };
  // Boxes 0, 6 and 7 come first, then the model and band texts. Boxes 1, 2, 3 and 5 follow, then
  // box 4 under the joined label. Boxes 8..11 close the list as the four dealer lines.
  return {box(0), box(6), box(7), {texts_.Text(21005), modelText_}, {texts_.Text(21006), bandText_},
          box(1), box(2), box(3), box(5), {DescriptionLabel(), Box(4)},
          box(8), box(9), box(10), box(11)};
}

}  // namespace tq
