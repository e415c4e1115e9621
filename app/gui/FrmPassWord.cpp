/*
 * Shows one masked entry box for PasswordDialogModel and passes the typed text to it on OK; Cancel
 * leaves the model untouched. QtPasswordDialog creates a new dialog on the stack for each request
 * and blocks in exec() until it closes.
 */
#include "FrmPassWord.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "GuiText.h"
#include "StandardButtons.h"
#include "app/core/WindowPlacement.h"

namespace tq::gui {

FrmPassWord::FrmPassWord(QWidget* parent, PasswordState& password, AccessCodeState& access,
                         const TextSource& texts)
    : QDialog(parent), model_(password, access, texts), entry_(new QLineEdit(this)) {
  setObjectName("FrmPassWord");
  model_.Open();
  setWindowTitle(Q(model_.Title()));
  auto* label = new QLabel(Q(model_.Label()), this);
  label->setObjectName("Label1");
  label->setBuddy(entry_);
  entry_->setObjectName("Text1");
  entry_->setEchoMode(QLineEdit::Password);
  entry_->setText(Q(model_.InitialEntry()));
  // The initial entry is selected so that typing replaces it.
  entry_->selectAll();
  entry_->setMinimumWidth(180);
  setMinimumWidth(300);


  // The label stands 50 twips left of the entry box.
  auto* row = new QHBoxLayout;
  // Twips are turned into pixels with the screen's horizontal DPI.
  row->setSpacing(TwipsToPixels(50, logicalDpiX()));
  row->addWidget(label);
  row->addWidget(entry_, 1);
  auto* buttons = OkCancelRow(this, texts, [this] { OnOk(); }, true);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addLayout(buttons);
}

void FrmPassWord::OnOk() {
  model_.Ok(S(entry_->text()));
  accept();
}

void QtPasswordDialog::ShowModal(PasswordState& state) {
  // parent_ stays null until SetParent is called; the dialog then has no parent window.
  FrmPassWord dialog(parent_, state, access_, texts_);
  dialog.exec();
}

}  // namespace tq::gui
