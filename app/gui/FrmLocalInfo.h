#pragma once
// The radio-information page: shows the radio-information record of the
// last radio-information read. It only displays; nothing typed is stored.
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>
#include <array>

#include "app/core/RadioInfoPageModel.h"

namespace tq::gui {

class FrmLocalInfo : public QWidget {
  Q_OBJECT

 public:
  FrmLocalInfo(const RadioInfoRecord& info, const TextSource& texts, QWidget* parent = nullptr);

  // Fills every control from the record.
  void ShowByData();

  QComboBox* ModelList() const { return model_; }
  QComboBox* BandList() const { return band_; }
  // Box 0..11 as shown (box 4 is the description).
  QString BoxText(int i) const;

 private:
  RadioInfoPageModel page_;
  QComboBox* model_;
  QComboBox* band_;
  std::array<QLineEdit*, RadioInfoPageModel::kBoxCount> boxes_{};
  QPlainTextEdit* description_;
};

}  // namespace tq::gui
