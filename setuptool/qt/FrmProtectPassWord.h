#pragma once
// The protection password dialog: question and answer boxes over the
// Qt-free dialog model, with the example and the limits beside them.
#include <QDialog>
#include <QLineEdit>

#include "setuptool/core/ProtectDialogModel.h"
#include "setuptool/core/SetupTexts.h"

namespace tq::setup {

class FrmProtectPassWord : public QDialog {
  Q_OBJECT

 public:
  FrmProtectPassWord(QWidget* parent, ProtectDialogModel& model, const SetupTexts& texts);

 private:
  void OnOk();
  void Follow(QLineEdit* box, bool question);

  ProtectDialogModel& model_;
  QLineEdit* question_;
  QLineEdit* answer_;
};

}  // namespace tq::setup
