#pragma once
// Settings > Write options: a backup before each write (and how many to
// keep), the changes shown before the write, a verify after it.
#include <QDialog>

#include "app/core/WriteOptionsPage.h"

class QCheckBox;
class QLabel;
class QSpinBox;

namespace tq::gui {

class FrmWriteOptions : public QDialog {
 public:
  FrmWriteOptions(QWidget* parent, const std::string& mySetupPath, const Ui& ui);
  WriteOptionsPage& Page() { return page_; }

 private:
  void Sync();

  WriteOptionsPage page_;
  QCheckBox* backup_ = nullptr;
  QLabel* keptLabel_ = nullptr;
  QSpinBox* kept_ = nullptr;
  QLabel* note_ = nullptr;
  QCheckBox* verify_ = nullptr;
};

}  // namespace tq::gui
