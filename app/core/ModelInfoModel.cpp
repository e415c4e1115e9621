/*
 * Fills the model dialog's choices and applies a changed choice to the document. Open lists the
 * models and selects the document's one (index 0 when none matches), with the band list only for a
 * family model. Ok asks for confirmation, then writes the model and band code into the document
 * and calls newDocument_ if it is set.
 */
#include "ModelInfoModel.h"

#include "model/Bands.h"

namespace tq {

void ModelInfoModel::Open() {
  models_ = {"TQ-318", "TQ-318G"};
  const std::string shown = DisplayModelName(app_.document.modelName);
  model_ = 0;
  for (std::size_t i = 0; i < models_.size(); ++i)
    if (models_[i] == shown) model_ = static_cast<int>(i);

  bands_.clear();
  band_ = -1;
  // Other models leave bands_ empty and band_ at -1, so SelectedBandText returns an empty string.
  if (IsFamilyModel(ModelCodeOf(models_[model_]))) {
    int count = 0;
    const char* const* texts = BandTexts(count);
    bands_.assign(texts, texts + count);
    band_ = 0;
    for (std::size_t i = 0; i < bands_.size(); ++i)
      if (bands_[i] == app_.document.bandText) band_ = static_cast<int>(i);
  }
}

std::string ModelInfoModel::SelectedModelText() const {
  return model_ >= 0 && model_ < static_cast<int>(models_.size()) ? models_[model_] : std::string();
}

std::string ModelInfoModel::SelectedBandText() const {
  return band_ >= 0 && band_ < static_cast<int>(bands_.size()) ? bands_[band_] : std::string();
}

bool ModelInfoModel::Ok() {
  Document& doc = app_.document;
  const std::string model = SelectedModelText();
  const std::string band = SelectedBandText();
  // An unchanged model and band returns false without showing the warning.
  if (model == DisplayModelName(doc.modelName) && band == doc.bandText) return false;

  Message warning{app_.texts.Text(9016), Buttons::OkCancel, Icon::Exclamation,
                  app_.texts.Text(9019), 9016};
  if (app_.Messages().Show(warning) != Answer::Ok) return false;

  doc.modelName = ModelCodeOf(model);
  doc.SetBandText(band);  // also parses the band limits again
  // One band code goes into both the working model and the info record.
  const int code = BandCode(band);
  doc.working.Model.ModelName = doc.modelName;
  doc.working.Model.BandCode = static_cast<Integer>(code);
  doc.info.InfoBandCode = static_cast<Integer>(code);
  if (newDocument_) newDocument_();
  return true;
}

}  // namespace tq
