#pragma once
// The model-information dialog: model and band of the document; a change
// replaces the document after a warning.
#include <QComboBox>
#include <QDialog>
#include <functional>

#include "app/core/ModelInfoModel.h"

namespace tq::gui {

class FrmModelInfo : public QDialog {
  Q_OBJECT

 public:
  FrmModelInfo(QWidget* parent, AppCore& app, std::function<void()> newDocument);
  QComboBox* ModelList() const { return model_; }
  QComboBox* BandList() const { return band_; }

 private:
  ModelInfoModel page_;
  QComboBox* model_;
  QComboBox* band_;
};

}  // namespace tq::gui
