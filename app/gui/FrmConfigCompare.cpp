/*
 * Shows the differences found by a compare, one list row per difference in the vector's order, so
 * a row number is also the difference's index. A double-click passes that difference to goTo. A
 * summary label and an OK button sit below the list, and a hint appears only when there is
 * something to double-click.
 */
#include "FrmConfigCompare.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "GuiText.h"
#include "StandardButtons.h"
#include "app/core/ConfigTextFiles.h"

namespace tq::gui {

FrmConfigCompare::FrmConfigCompare(QWidget* parent, const TextSource& texts, const std::string& fileName,
                                   std::vector<config::Difference> differences,
                                   std::function<void(const config::Difference&)> goTo)
    : QDialog(parent), differences_(std::move(differences)), goTo_(std::move(goTo)) {
  setObjectName("frmCompare");
  setWindowTitle(Q(texts.Text(kKeyCompareTitle)) + " - " + QFileInfo(Q(fileName)).fileName());
  list_ = new QListWidget(this);
  list_->setObjectName("lstDifferences");
  // Each row is added in the vector's order. The double-click handler relies on this.
  for (const config::Difference& d : differences_) list_->addItem(Q(d.Line()));
  auto* summary = new QLabel(Q(CompareSummary(differences_, texts)), this);
  summary->setObjectName("lblSummary");
  auto* hint = new QLabel(Q(texts.Text(kKeyCompareHint)), this);
  hint->setObjectName("lblHint");
  // With no differences, there is nothing to go to, so the hint is hidden.
  hint->setVisible(!differences_.empty());
  connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    const int row = list_->row(item);
    // The row is checked against the vector's size, and goTo_ is checked for emptiness, because
    // calling an empty std::function throws.
    if (row >= 0 && row < static_cast<int>(differences_.size()) && goTo_) goTo_(differences_[static_cast<std::size_t>(row)]);
  });
  auto* ok = TellOkButton(this, texts);
  auto* row = new QHBoxLayout;
  row->addWidget(summary, 1);
  row->addWidget(ok);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addWidget(hint);
  layout->addLayout(row);
  resize(620, 380);
}

}  // namespace tq::gui
