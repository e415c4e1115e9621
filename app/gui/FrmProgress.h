#pragma once
// FrmProgress: the progress window of a read, a write or a radio-information
// read. It is modal to the main window but opened with open(), so the
// conversation with the radio goes on through the port and timer events
// while it is up. Its Cancel button (and Escape) asks the link to end the
// transfer (ModComm::Cancel); the link closes the window.
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "link/LinkPorts.h"
#include "model/Ui.h"

namespace tq::gui {

class FrmProgress : public QDialog, public ProgressWindow {
  Q_OBJECT

 public:
  FrmProgress(QWidget* parent, const TextSource& texts);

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
  QPushButton* CancelButton() const { return cancel_; }

 signals:
  void percentChanged(int percent);
  void shown();
  // The user asks to end the transfer.
  void cancelRequested();

 protected:
  // Escape is the Cancel button; the window itself closes only when the
  // transfer ends.
  void reject() override { emit cancelRequested(); }
  void closeEvent(QCloseEvent* event) override;

 private:
  const TextSource& texts_;
  QLabel* label_;
  QProgressBar* bar_;
  QLabel* percent_;
  QPushButton* cancel_;
  bool closing_ = false;
};

}  // namespace tq::gui
