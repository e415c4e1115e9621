/*
 * Shows the language choice through LanguageDialogModel. The model is opened first, so its
 * caption, label, items and current selection can fill the dialog. OK passes the combo's index to
 * the model, keeps whether the model's Ok reported a change, and accepts the dialog.
 */
#include "FrmLanguage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "GuiText.h"
#include "StandardButtons.h"

namespace tq::gui {

FrmLanguage::FrmLanguage(QWidget* parent, AppCore& app)
    : QDialog(parent), model_(app), list_(new QComboBox(this)) {
  setObjectName("FrmLanguage");
  model_.Open();
  setWindowTitle(Q(model_.Caption()));
  auto* label = new QLabel(Q(model_.Label()), this);
  label->setObjectName("Label1");
  list_->setObjectName("Combo1");
  // Items are added in the model's index order, so the combo index and the model index agree.
  for (int i = 0; i < LanguageDialogModel::kItemCount; ++i) list_->addItem(Q(model_.Item(i)));
  list_->setCurrentIndex(model_.Selected());
  new EnterMovesFocus(list_);


  auto* buttons = OkCancelRow(this, app.texts, [this] {
    model_.Select(list_->currentIndex());
    // changed_ is set only here, so Changed stays false after Cancel.
    changed_ = model_.Ok();
    accept();
  });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(list_);
  layout->addLayout(buttons);
  setMinimumWidth(300);
}

}  // namespace tq::gui
