#pragma once
// The setup tool's window: a thin view over SetupWindowModel. It shows the
// model, hands typing and button presses to it, and provides the message
// boxes and the protection dialog.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>
#include <array>
#include <memory>

#include "setuptool/core/SetupWindowModel.h"

namespace tq::setup {

class FrmMain : public QMainWindow, public SetupViews {
  Q_OBJECT

 public:
  explicit FrmMain(QWidget* parent = nullptr);
  ~FrmMain() override;

  // The model lives beside the window; the window shows it from now on.
  void Attach(SetupWindowModel& model);

  // SetupViews
  void Message(Txt text, BoxIcon icon, const std::string& detail = {}) override;
  void Failure(const SetupOutcome& outcome, const std::string& text) override;
  void ProtectDialog(ProtectDialogModel& dialog) override;
  void Refresh() override;

  QLineEdit* Box(setup::Box box) const { return boxes_[static_cast<std::size_t>(box)]; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Build();
  void Caption();
  QString T(Txt id) const;
  void ShowBox(const QString& text, BoxIcon icon);

  SetupWindowModel* model_ = nullptr;
  bool updating_ = false;
  std::array<QLineEdit*, kBoxCount> boxes_{};
  std::array<QLabel*, kBoxCount> labels_{};
  std::array<QCheckBox*, kCheckCount> checks_{};
  QLabel* modelLabel_ = nullptr;
  QLabel* bandLabel_ = nullptr;
  QComboBox* modelList_ = nullptr;
  QComboBox* bandList_ = nullptr;
  QGroupBox* radioFrame_ = nullptr;
  QGroupBox* dealerFrame_ = nullptr;
  QLabel* portLabel_ = nullptr;
  QComboBox* portList_ = nullptr;
  QPushButton* read_ = nullptr;
  QPushButton* write_ = nullptr;
  QPushButton* protect_ = nullptr;
  QPushButton* mulWrite_ = nullptr;
  QPushButton* exit_ = nullptr;
  QLabel* countLabel_ = nullptr;
  QLineEdit* count_ = nullptr;
  QLabel* numberLabel_ = nullptr;
  QLineEdit* number_ = nullptr;
  QLabel* status_ = nullptr;
  QTimer reShowComPortTimer_;
  std::unique_ptr<QStyle> passwordStyle_;
};

}  // namespace tq::setup
