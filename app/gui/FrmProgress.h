#pragma once
// FrmProgress: the progress window of a read or write transfer. It is modal
// to the main window but opened with open(), so the conversation with the
// radio goes on through the port and timer events while it is up.
#include <QDialog>
#include <QLabel>
#include <QProgressBar>

#include "link/LinkPorts.h"

namespace tq::gui {

class FrmProgress : public QDialog, public ProgressWindow {
  Q_OBJECT

 public:
  explicit FrmProgress(QWidget* parent);

  // --- ProgressWindow ---
  void Show() override;
  void Close() override;
  bool IsVisible() const override { return isVisible(); }
  void SetCaption(const std::string& text) override;
  void SetLabel(const std::string& text) override;
  void SetPercent(int percent) override;

  int Percent() const { return bar_->value(); }
  QString PercentText() const { return percent_->text(); }
  QString LabelText() const { return label_->text(); }

 signals:
  void percentChanged(int percent);
  void shown();

 protected:
  // The user cannot close it; the transfer does.
  void reject() override {}
  void closeEvent(QCloseEvent* event) override;

 private:
  QLabel* label_;
  QProgressBar* bar_;
  QLabel* percent_;
  bool closing_ = false;
};

}  // namespace tq::gui
