#pragma once
// The language dialog: English or Chinese; OK writes the choice.
#include <QComboBox>
#include <QDialog>

#include "app/core/LanguageDialogModel.h"

namespace tq::gui {

class FrmLanguage : public QDialog {
  Q_OBJECT

 public:
  FrmLanguage(QWidget* parent, AppCore& app);
  QComboBox* List() const { return list_; }
  // Whether OK changed the language.
  bool Changed() const { return changed_; }

 private:
  LanguageDialogModel model_;
  QComboBox* list_;
  bool changed_ = false;
};

}  // namespace tq::gui
