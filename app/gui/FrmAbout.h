#pragma once
// The about window: caption, title, version, description, disclaimer and OK,
// all from the language texts.
#include <QDialog>

#include "model/Ui.h"

namespace tq::gui {

class FrmAbout : public QDialog {
  Q_OBJECT

 public:
  FrmAbout(QWidget* parent, const TextSource& texts);
};

}  // namespace tq::gui
