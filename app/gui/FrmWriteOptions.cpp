/*
 * Runs a dialog over a WriteOptionsPage that holds the values. Each control writes its change
 * straight into the page. Sync copies the page back into the controls and enables the kept-count
 * row only when the page reports KeptEnabled. The page's Ok decides whether the dialog is
 * accepted, so an Ok that the page refuses leaves the dialog open.
 */
#include "FrmWriteOptions.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include "GuiText.h"
#include "StandardButtons.h"

namespace tq::gui {

FrmWriteOptions::FrmWriteOptions(QWidget* parent, const std::string& mySetupPath, const Ui& ui)
    : QDialog(parent), page_(mySetupPath, ui) {
  setObjectName("FrmWriteOptions");
  setWindowTitle(Q(page_.Title()));
  backup_ = new QCheckBox(Q(page_.BackupCaption()), this);
  backup_->setObjectName("chkBackup");
  keptLabel_ = new QLabel(Q(page_.KeptCaption()), this);
  kept_ = new QSpinBox(this);
  kept_->setObjectName("spnBackupsKept");
  // The spin box lets the user enter only 1 to kDialogMaxBackupsKept, and the page receives
  // whatever value the box reports.
  kept_->setRange(1, kDialogMaxBackupsKept);
  keptLabel_->setBuddy(kept_);
  note_ = new QLabel(Q(page_.PreviewNote()), this);
  note_->setObjectName("lblPreviewNote");
  note_->setWordWrap(true);
  auto* folder = new QLabel(Q(page_.FolderText()), this);
  folder->setObjectName("lblFolder");
  folder->setWordWrap(true);
  folder->setTextInteractionFlags(Qt::TextSelectableByMouse);
  verify_ = new QCheckBox(Q(page_.VerifyCaption()), this);
  verify_->setObjectName("chkVerify");

  // Only the backup box re-syncs, because turning it on or off changes whether the kept label, the
  // spin box and the note are enabled. The other two controls write to the page and nothing more.
  connect(backup_, &QCheckBox::toggled, this, [this](bool on) {
    page_.SetKeepBackup(on);
    Sync();
  });
  connect(kept_, &QSpinBox::valueChanged, this, [this](int n) { page_.SetBackupsKept(n); });
  connect(verify_, &QCheckBox::toggled, this, [this](bool on) { page_.SetVerify(on); });

  auto* keptRow = new QHBoxLayout;
  keptRow->addSpacing(24);
  keptRow->addWidget(keptLabel_);
  keptRow->addWidget(kept_);
  keptRow->addStretch(1);
  auto* noteRow = new QHBoxLayout;
  noteRow->addSpacing(24);
  noteRow->addWidget(note_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(backup_);
  layout->addLayout(keptRow);
  layout->addLayout(noteRow);
  layout->addWidget(folder);
  layout->addSpacing(8);
  layout->addWidget(verify_);
  layout->addStretch(1);
  layout->addLayout(OkCancelRow(this, ui.texts, [this] {
    if (page_.Ok()) accept();
  }, true));
  // Fills the controls from the page's starting values before the dialog is first shown.
  Sync();
  setMinimumWidth(440);
}

void FrmWriteOptions::Sync() {
  // The signal blockers keep the setters below from firing the lambdas, so Sync never writes back
  // into the page or calls itself again.
  const QSignalBlocker b1(backup_), b2(kept_), b3(verify_);
  backup_->setChecked(page_.KeepBackup());
  kept_->setValue(page_.BackupsKept());
  verify_->setChecked(page_.Verify());
  keptLabel_->setEnabled(page_.KeptEnabled());
  kept_->setEnabled(page_.KeptEnabled());
  note_->setEnabled(page_.KeptEnabled());
}

}  // namespace tq::gui
