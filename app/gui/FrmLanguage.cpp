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
  for (int i = 0; i < LanguageDialogModel::kItemCount; ++i) list_->addItem(Q(model_.Item(i)));
  list_->setCurrentIndex(model_.Selected());
  new EnterMovesFocus(list_);

  auto* ok = new QPushButton(this);
  ok->setObjectName("CommandOK");
  auto* cancel = new QPushButton(this);
  cancel->setObjectName("CommandCancel");
  CaptionStandardButtons(this, app.texts);
  connect(ok, &QPushButton::clicked, this, [this] {
    model_.Select(list_->currentIndex());
    changed_ = model_.Ok();
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(list_);
  layout->addLayout(buttons);
  setMinimumWidth(300);
}

}  // namespace tq::gui
