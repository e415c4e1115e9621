/*
 * Declares the Qt views over the confirmation page, the habits page and the batch page, plus the
 * service that shows the first two modally. Each view keeps a reference to its page and calls into
 * it from signal handlers for as long as the view lives. The accessors return widgets that the
 * dialog owns through Qt parenting, for code that drives or inspects the dialogs.
 */
#pragma once
// The confirmation dialog of paste and delete, the habits dialog and the
// batch channel settings dialog: thin Qt views over their pages.
#include <QDialog>
#include <array>
#include <vector>

#include "channels/core/BatchPage.h"
#include "channels/core/ChannelEditDialogs.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace tq {

class FrmCHEditConfirm : public QDialog {
  Q_OBJECT
 public:
  FrmCHEditConfirm(ConfirmDialogPage& page, QWidget* parent = nullptr);
  // Each pointer stays valid only while the dialog exists, because the dialog owns the widget.
  QCheckBox* Check() const { return check_; }
  QPushButton* YesButton() const { return yes_; }
  QPushButton* NoButton() const { return no_; }
  // The paste question's Cancel (none for the delete question).
  QPushButton* CancelButton() const { return cancel_; }

  // Escape or the window's close: Cancel where there is one.
  void reject() override;

 private:
  // The page must outlive the dialog, because the handlers call into it until the dialog is
  // destroyed.
  ConfirmDialogPage& page_;
  QCheckBox* check_ = nullptr;
  QPushButton* yes_ = nullptr;
  QPushButton* no_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

class FrmCHEditHabits : public QDialog {
  Q_OBJECT
 public:
  FrmCHEditHabits(HabitsDialogPage& page, QWidget* parent = nullptr);
  // There is no bounds check: i must be in [0, kHabitCount).
  QCheckBox* Box(int i) const { return boxes_[i]; }
  QPushButton* OkButton() const { return ok_; }

 private:
  HabitsDialogPage& page_;
  std::array<QCheckBox*, chedit::kHabitCount> boxes_{};
  QPushButton* ok_ = nullptr;
};

// Shows the two dialogs modally over a window.
class QtChannelEditDialogs : public ChannelEditDialogs {
 public:
  // With a null parent, the dialogs open as top-level windows.
  explicit QtChannelEditDialogs(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget* parent) { parent_ = parent; }
  void ShowConfirm(ConfirmDialogPage& page) override;
  void ShowHabits(HabitsDialogPage& page) override;

 private:
  QWidget* parent_;
};

class FrmCHBatchWindow : public QDialog {
  Q_OBJECT
 public:
  FrmCHBatchWindow(FrmCHBatch& page, QWidget* parent = nullptr);

  FrmCHBatch& Page() { return page_; }
  // Indexed by the BatchInput value, so only the nine inputs are valid.
  QLineEdit* Box(BatchInput input) const { return boxes_[static_cast<int>(input)]; }
  QCheckBox* ItemBox(int item) const { return itemBoxes_[item]; }
  QComboBox* List(int list) const { return lists_[list]; }
  QCheckBox* ValueCheck(int check) const { return checks_[check]; }
  QPushButton* ApplyButton() const { return apply_; }
  QPushButton* EditItemsButton() const { return editItems_; }
  QWidget* ValuePane() const { return valuePane_; }
  QWidget* ItemPane() const { return itemPane_; }
  QRadioButton* FromToChoice() const { return fromTo_; }

  // Copies the page into the widgets.
  void Sync();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildRange(QWidget* parent, QVBoxLayout* layout);
  void BuildValues();
  void BuildItems();
  QLineEdit* MakeBox(BatchInput input, QWidget* parent);
  QRadioButton* Radio(const char* name, int key, QWidget* parent);
  int InputOf(QObject* box) const;

  FrmCHBatch& page_;
  // This count must match both the BatchInput values and the names in MakeBox.
  static constexpr int kInputs = 9;
  std::array<QLineEdit*, kInputs> boxes_{};
  std::array<QCheckBox*, kBatchItemCount> itemBoxes_{};
  std::array<QGroupBox*, 4> frames_{};  // receive, transmit, decode, encode
  std::array<QComboBox*, kBatchListCount> lists_{};
  std::array<QLabel*, kBatchListCount> listLabels_{};
  std::array<QCheckBox*, kBatchCheckCount> checks_{};
  QRadioButton *all_ = nullptr, *fromTo_ = nullptr;
  QCheckBox* clearOutside_ = nullptr;
  QRadioButton *rxUp_ = nullptr, *rxDown_ = nullptr;
  QRadioButton *simplex_ = nullptr, *offsetMode_ = nullptr, *startMode_ = nullptr;
  QRadioButton *plus_ = nullptr, *minus_ = nullptr, *txUp_ = nullptr, *txDown_ = nullptr;
  QComboBox *decodeTone_ = nullptr, *encodeTone_ = nullptr;
  QRadioButton *decodeUp_ = nullptr, *decodeDown_ = nullptr, *encodeUp_ = nullptr, *encodeDown_ = nullptr;
  QCheckBox *decodeRandom_ = nullptr, *encodeRandom_ = nullptr, *encodeSame_ = nullptr;
  QLabel* hint_ = nullptr;
  QWidget* valuePane_ = nullptr;
  QWidget* itemPane_ = nullptr;
  QPushButton *editItems_ = nullptr, *apply_ = nullptr, *close_ = nullptr;
  std::vector<QWidget*> labelled_;  // labels captioned by key (property "key")
  // True only while Sync runs; handlers check it so they don't write widget state back into the
  // page.
  bool syncing_ = false;
};

}  // namespace tq
