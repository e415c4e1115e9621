#pragma once
// The test data dialog: a thin window over TestDataPage. Sixteen boxes
// (Text1_0 .. Text1_15), Load and Save, OK and Cancel.
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <array>

#include "factory/core/TestDataPage.h"
#include "model/Ui.h"

namespace tq::gui {

class FrmTestData : public QDialog {
  Q_OBJECT

 public:
  // texts: the language texts for the OK and Cancel captions.
  FrmTestData(QWidget* parent, Document& doc, int languageNumber, bool lockMode, FileDialogs& dialogs,
              const TextSource& texts);

  TestDataPage& Page() { return page_; }
  QLineEdit* Box(int index) const { return boxes_.at(static_cast<std::size_t>(index)); }
  QPushButton* LoadButton() const { return load_; }
  QPushButton* SaveButton() const { return save_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowBoxes();

  TestDataPage page_;
  std::array<QLineEdit*, kTestDataBoxCount> boxes_{};
  QPushButton* load_ = nullptr;
  QPushButton* save_ = nullptr;
};

}  // namespace tq::gui
