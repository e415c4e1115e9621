#pragma once
// FrmPassWord: the radio password dialog, also the entry box of the access
// code that guards the lock and factory toggles.
#include <QDialog>
#include <QLineEdit>

#include "app/core/PasswordDialogModel.h"

namespace tq::gui {

class FrmPassWord : public QDialog {
  Q_OBJECT

 public:
  FrmPassWord(QWidget* parent, PasswordState& password, AccessCodeState& access, const TextSource& texts);

  QLineEdit* Entry() const { return entry_; }

 private:
  void OnOk();

  PasswordDialogModel model_;
  QLineEdit* entry_;
};

// The transfers' password dialog: shown modally, returns when closed.
class QtPasswordDialog : public PasswordDialog {
 public:
  QtPasswordDialog(const TextSource& texts, AccessCodeState& access) : texts_(texts), access_(access) {}
  void SetParent(QWidget* parent) { parent_ = parent; }
  void ShowModal(PasswordState& state) override;

 private:
  const TextSource& texts_;
  AccessCodeState& access_;
  QWidget* parent_ = nullptr;
};

}  // namespace tq::gui
