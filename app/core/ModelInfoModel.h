#pragma once
// The model-information dialog without a window: the model and band lists,
// and OK, which after the 9016 warning makes the chosen model and band
// current and has the main window build a new document for them.
#include <functional>
#include <string>
#include <vector>

#include "AppCore.h"

namespace tq {

class ModelInfoModel {
 public:
  // newDocument: closes the child windows and starts the new-document timer.
  ModelInfoModel(AppCore& app, std::function<void()> newDocument)
      : app_(app), newDocument_(std::move(newDocument)) {}

  void Open();
  std::string Title() const { return app_.texts.Text(13000); }
  std::string ModelLabel() const { return app_.texts.Text(13001); }
  std::string BandLabel() const { return app_.texts.Text(13002); }
  std::string OkCaption() const { return app_.texts.Text(9017); }
  std::string CancelCaption() const { return app_.texts.Text(9018); }

  const std::vector<std::string>& Models() const { return models_; }
  const std::vector<std::string>& Bands() const { return bands_; }
  int SelectedModel() const { return model_; }
  int SelectedBand() const { return band_; }
  // Changing the model does not refill the band list.
  void SelectModel(int index) { model_ = index; }
  void SelectBand(int index) { band_ = index; }
  // Under the edit lock both lists are disabled.
  bool ListsEnabled() const { return app_.settings.lock == 0; }

  // OK: false when nothing changed or the warning was cancelled.
  bool Ok();

 private:
  std::string SelectedModelText() const;
  std::string SelectedBandText() const;

  AppCore& app_;
  std::function<void()> newDocument_;
  std::vector<std::string> models_;
  std::vector<std::string> bands_;
  int model_ = -1;
  int band_ = -1;
};

}  // namespace tq
