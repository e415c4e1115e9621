/*
 * Builds a yes-or-no dialog from a prepared WritePreview. It shows an optional backup line, then
 * the difference list with its heading only when there are lines, the summary and a bold question.
 * Last come Write and Cancel buttons, which accept and reject. The caller learns the answer from
 * the result of exec.
 */
#include "FrmWritePreview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "GuiText.h"
#include "StandardButtons.h"

namespace tq::gui {

FrmWritePreview::FrmWritePreview(QWidget* parent, const WritePreview& preview, const TextSource& texts)
    : QDialog(parent) {
  setObjectName("FrmWritePreview");
  setWindowTitle(Q(preview.title));
  auto* layout = new QVBoxLayout(this);
  // An empty backupLine leaves the label out altogether rather than showing a blank one.
  if (!preview.backupLine.empty()) {
    auto* backup = new QLabel(Q(preview.backupLine), this);
    backup->setObjectName("lblBackup");
    backup->setWordWrap(true);
    backup->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(backup);
  }
  list_ = new QListWidget(this);
  list_->setObjectName("lstDifferences");
  for (const std::string& line : preview.lines) list_->addItem(Q(line));
  // With no lines, the list still exists for List() but is hidden, and the heading is not added.
  if (!preview.lines.empty()) {
    auto* heading = new QLabel(Q(preview.heading), this);
    heading->setObjectName("lblHeading");
    heading->setWordWrap(true);
    layout->addWidget(heading);
    layout->addWidget(list_, 1);
  } else {
    list_->hide();
  }
  auto* summary = new QLabel(Q(preview.summary), this);
  summary->setObjectName("lblSummary");
  layout->addWidget(summary);
  auto* question = new QLabel(Q(preview.question), this);
  question->setObjectName("lblQuestion");
  question->setWordWrap(true);
  QFont bold = question->font();
  bold.setBold(true);
  question->setFont(bold);
  layout->addWidget(question);

  auto* write = new QPushButton(Q(preview.writeCaption), this);
  write->setObjectName("CommandWrite");
  // Cancel is created with no text, before CaptionStandardButtons runs over the dialog.
  auto* cancel = new QPushButton(this);
  cancel->setObjectName("CommandCancel");
  // Enter does not write: the safe answer is the default.
  cancel->setDefault(true);
  CaptionStandardButtons(this, texts);
  connect(write, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(write);
  row->addWidget(cancel);
  layout->addLayout(row);
  // The width is 620 in both cases. The height is 420 when there is a list and 180 when there is
  // not.
  resize(620, preview.lines.empty() ? 180 : 420);
}

}  // namespace tq::gui
