#include "FrmProgress.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "GuiText.h"

namespace tq::gui {

FrmProgress::FrmProgress(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      label_(new QLabel(this)),
      bar_(new QProgressBar(this)),
      percent_(new QLabel(this)) {
  setObjectName("FrmProgress");
  setWindowModality(Qt::WindowModal);
  label_->setWordWrap(true);
  bar_->setRange(0, 100);
  bar_->setTextVisible(false);
  percent_->setMinimumWidth(fontMetrics().horizontalAdvance("100%") + 8);
  percent_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto* row = new QHBoxLayout;
  row->addWidget(bar_, 1);
  row->addWidget(percent_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label_);
  layout->addLayout(row);
  setMinimumWidth(420);
}

void FrmProgress::Show() {
  closing_ = false;
  open();
  emit shown();
}

void FrmProgress::Close() {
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
  percent_->setText(QString::number(percent) + "%");
  emit percentChanged(percent);
}

}  // namespace tq::gui
