#pragma once
// The radio-information page without a window: what each control shows of
// the radio-information record. The page only displays; nothing typed into
// it is stored. The printed report takes its lines from here too, so that
// paper and page always agree.
#include <array>
#include <string>
#include <vector>

#include "model/RadioInfo.h"
#include "model/Ui.h"

namespace tq {

class RadioInfoPageModel {
 public:
  static constexpr int kBoxCount = 12;

  RadioInfoPageModel(const RadioInfoRecord& info, const TextSource& texts)
      : info_(info), texts_(texts) {}

  // Fills every control from the record. Before a radio-information read the
  // record holds a new document's defaults, not a radio's: every value is empty.
  void ShowByData();
  bool HasRadioInfo() const { return info_.FromRadio; }

  // The model list holds the internal codes; the selected item is the one
  // equal to the shown model text (-1 when there is none, the text still shows).
  static const std::vector<std::string>& ModelItems();
  const std::string& ModelText() const { return modelText_; }
  int ModelIndex() const { return modelIndex_; }
  // The eighteen band texts; the selected one is the text of InfoBandCode.
  const std::vector<std::string>& BandItems() const { return bandItems_; }
  const std::string& BandText() const { return bandText_; }
  int BandIndex() const { return bandIndex_; }

  // Box 0..11 as shown, and how many characters each takes.
  const std::string& Box(int i) const { return boxes_[i]; }
  static int BoxLength(int i);
  // Caption key of each box's label.
  static int BoxLabelKey(int i);

  // One label and the value shown beside it.
  struct Line {
    std::string label;
    std::string value;
  };
  // Every label of the page with its shown value, in the order the report
  // prints them: area code, manufacture code, user code, model, band, serial
  // number, production and maintenance dates, version, the maintenance
  // description (its two label lines as one), then the dealer boxes.
  std::vector<Line> Lines() const;
  // How many of Lines() stand in the dealer frame (the last ones).
  static constexpr int kDealerLines = 4;
  // The caption of the dealer frame and the description's label in one line.
  std::string DealerCaption() const { return texts_.Text(21001); }
  std::string DescriptionLabel() const;

  std::string Title() const { return texts_.Text(21000); }
  std::string Text(int key) const { return texts_.Text(key); }

 private:
  const RadioInfoRecord& info_;
  const TextSource& texts_;
  std::string modelText_;
  int modelIndex_ = -1;
  std::vector<std::string> bandItems_;
  std::string bandText_;
  int bandIndex_ = -1;
  std::array<std::string, kBoxCount> boxes_{};
};

}  // namespace tq
