/*
 * Shows a caption, a label, a bar and a percent for a transfer, driven through Show, SetPercent
 * and Close. closing_ records that Close started the shutdown, and closeEvent refuses any other
 * close, so the window stays up until the transfer ends. The Cancel button only emits
 * cancelRequested.
 */
#include "FrmProgress.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "GuiText.h"
#include "StandardButtons.h"

namespace tq::gui {

FrmProgress::FrmProgress(QWidget* parent, const TextSource& texts)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      texts_(texts),
      label_(new QLabel(this)),
      bar_(new QProgressBar(this)),
      percent_(new QLabel(this)),
      cancel_(new QPushButton(this)) {
  setObjectName("FrmProgress");
  setWindowModality(Qt::WindowModal);
  label_->setWordWrap(true);
  bar_->setRange(0, 100);
  bar_->setTextVisible(false);
  // The label is wide enough for "100%" plus a margin, so the layout does not shift as the number
  // grows.
  percent_->setMinimumWidth(fontMetrics().horizontalAdvance("100%") + 8);
  percent_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  cancel_->setObjectName("CommandCancel");
  // Not auto-default, so pressing Enter does not press Cancel.
  cancel_->setAutoDefault(false);
  connect(cancel_, &QPushButton::clicked, this, &FrmProgress::cancelRequested);
  auto* row = new QHBoxLayout;
  row->addWidget(bar_, 1);
  row->addWidget(percent_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label_);
  layout->addLayout(row);
  layout->addLayout(buttons);
  setMinimumWidth(420);
}

void FrmProgress::Show() {
  // Reset here, so that closes are refused again for the new transfer.
  closing_ = false;
  // The language may have changed since the last transfer.
  CaptionStandardButtons(this, texts_);
  open();
  emit shown();
}

void FrmProgress::Close() {
  // closing_ is set before done() so that closeEvent lets through any close it causes; hide() then
  // makes sure the window is down.
  closing_ = true;
  done(QDialog::Accepted);
  hide();
}

void FrmProgress::closeEvent(QCloseEvent* event) {
  if (!closing_) event->ignore();
}

void FrmProgress::SetCaption(const std::string& text) { setWindowTitle(Q(text)); }

void FrmProgress::SetLabel(const std::string& text) { label_->setText(Q(text)); }

void FrmProgress::SetPercent(int percent) {
  bar_->setValue(percent);
  // The bar and the text take the same value; 42 shows as "42%".
  percent_->setText(QString::number(percent) + "%");
  emit percentChanged(percent);
}

}  // namespace tq::gui
