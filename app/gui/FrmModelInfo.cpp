/*
 * Builds the model-information dialog around ModelInfoModel. The page is opened first, then both
 * lists are filled with its entries and current selections and enabled as it says. Only OK hands
 * the chosen indexes to the page, model before band, and calls Ok; Cancel leaves the page
 * untouched.
 */
#include "FrmModelInfo.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "GuiText.h"
#include "StandardButtons.h"

namespace tq::gui {

FrmModelInfo::FrmModelInfo(QWidget* parent, AppCore& app, std::function<void()> newDocument)
    : QDialog(parent),
      page_(app, std::move(newDocument)),
      model_(new QComboBox(this)),
      band_(new QComboBox(this)) {
  setObjectName("FrmModelInfo");
  // Open must run before the title, the lists or the selections are read.
  page_.Open();
  setWindowTitle(Q(page_.Title()));
  model_->setObjectName("ComboModel");
  for (const auto& m : page_.Models()) model_->addItem(Q(m));
  model_->setCurrentIndex(page_.SelectedModel());
  band_->setObjectName("ComboBand");
  for (const auto& b : page_.Bands()) band_->addItem(Q(b));
  band_->setCurrentIndex(page_.SelectedBand());
  model_->setEnabled(page_.ListsEnabled());
  band_->setEnabled(page_.ListsEnabled());
  new EnterMovesFocus(model_);
  new EnterMovesFocus(band_);


  auto* form = new QFormLayout;
  form->addRow(Q(page_.ModelLabel()), model_);
  form->addRow(Q(page_.BandLabel()), band_);
  auto* buttons = OkCancelRow(this, app.texts, [this] {
    // The selections are set before Ok so that Ok sees the final choice.
    page_.SelectModel(model_->currentIndex());
    page_.SelectBand(band_->currentIndex());
    page_.Ok();
    accept();
  });
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(buttons);
  setMinimumWidth(320);
}

}  // namespace tq::gui
