/*
 * Shows a radio info record through RadioInfoPageModel as an MDI child window. Each box index has
 * its own control. Box 4, the description, is a multi-line edit, and every other index is a line
 * edit in boxes_. The model and band combo boxes are placed beside them. The constructor lays the
 * boxes out in a main grid and a dealer group box. ShowByData fills all controls from the page
 * model, and BoxText reads one box back by its index.
 */
#include "FrmLocalInfo.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include "GuiText.h"
#include "StandardButtons.h"
#include "app/core/WindowPlacement.h"
#include "model/WindowNames.h"

namespace tq::gui {
namespace {

// This box index is the multi-line description, so no line edit is made for it.
constexpr int kDescriptionBox = 4;
// This box index shows the version, drawn to look like a label.
constexpr int kVersionBox = 5;

}  // namespace

FrmLocalInfo::FrmLocalInfo(const RadioInfoRecord& info, const TextSource& texts, QWidget* parent)
    : QWidget(parent),
      page_(info, texts),
      model_(new QComboBox(this)),
      band_(new QComboBox(this)),
      description_(new QPlainTextEdit(this)) {
  setObjectName(kWindowRadioInfo);
  setWindowTitle(Q(page_.Title()));
  // A twip is 1/1440 inch, so 50 twips is about 3.3 pixels at 96 DPI.
  const int gap = TwipsToPixels(50, logicalDpiX());  // labels stand 50 twips left of their control

  model_->setObjectName("ComboModel");
  model_->setEditable(true);  // shows a model text that is not one of the items
  model_->setInsertPolicy(QComboBox::NoInsert);
  band_->setObjectName("ComboBand");
  // Makes a line edit for every box index except the description's. Each one is named Text plus
  // its index.
  for (int i = 0; i < RadioInfoPageModel::kBoxCount; ++i) {
    if (i == kDescriptionBox) continue;
    auto* box = new QLineEdit(this);
    box->setObjectName(QString("Text%1").arg(i));
    boxes_[static_cast<std::size_t>(i)] = box;
  }
  description_->setObjectName("Text4");
  description_->setTabChangesFocus(true);
  // The height fits four text lines, plus 12 pixels for the frame and margins.
  description_->setFixedHeight(description_->fontMetrics().lineSpacing() * 4 + 12);
  // Box 5 reads like a label.
  QLineEdit* version = boxes_[kVersionBox];
  version->setFrame(false);
  QPalette pal = version->palette();
  // Giving the box the window's color instead of the usual edit color makes it look like a label.
  pal.setColor(QPalette::Base, palette().color(QPalette::Window));
  version->setPalette(pal);

  // Each label names its control (its buddy), as the report pairs them.
  auto label = [&](int key, QWidget* buddy) {
    auto* l = new QLabel(Q(texts.Text(key)), this);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setBuddy(buddy);
    return l;
  };
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(gap);
  int row = 0;
  grid->addWidget(label(21005, model_), row, 0);
  grid->addWidget(model_, row++, 1);
  grid->addWidget(label(21006, band_), row, 0);
  grid->addWidget(band_, row++, 1);
  // Rows of the main grid in display order, with the version box last. Boxes 8 to 11 go in the
  // dealer group instead.
  for (int i : {0, 1, 2, 3, 6, 7, 5}) {
    grid->addWidget(label(RadioInfoPageModel::BoxLabelKey(i), boxes_[static_cast<std::size_t>(i)]), row, 0);
    grid->addWidget(boxes_[static_cast<std::size_t>(i)], row++, 1);
  }
  // The description's label, with its second line below it.
  auto* descLabels = new QVBoxLayout;
  // Both caption lines point to the description. They are aligned to the top, so they stand beside
  // its first lines.
  QLabel* l1 = label(21011, description_);
  QLabel* l2 = label(21012, description_);
  l1->setAlignment(Qt::AlignRight | Qt::AlignTop);
  l2->setAlignment(Qt::AlignRight | Qt::AlignTop);
  descLabels->addWidget(l1);
  descLabels->addWidget(l2);
  descLabels->addStretch(1);
  grid->addLayout(descLabels, row, 0);
  grid->addWidget(description_, row++, 1);

  auto* dealer = new QGroupBox(Q(texts.Text(21001)), this);
  dealer->setObjectName("Frame1");
  auto* dealerGrid = new QGridLayout(dealer);
  dealerGrid->setHorizontalSpacing(gap);
  int drow = 0;
  for (int i : {8, 9, 10, 11}) {
    dealerGrid->addWidget(label(RadioInfoPageModel::BoxLabelKey(i), boxes_[static_cast<std::size_t>(i)]), drow, 0);
    dealerGrid->addWidget(boxes_[static_cast<std::size_t>(i)], drow++, 1);
  }
  // The stretch below the last row keeps the dealer rows at the top of the group.
  dealerGrid->setRowStretch(drow, 1);

  auto* close = new QPushButton(this);
  close->setObjectName("CommandClose");
  auto* help = new QPushButton(this);
  help->setObjectName("CommandHelp");
  help->hide();  // help is not offered
  CaptionStandardButtons(this, texts);
  connect(close, &QPushButton::clicked, this, [this] {
    // Inside an MDI sub-window, the sub-window is closed. Otherwise the widget closes itself.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
      sub->close();
    else
      this->close();
  });

  auto* columns = new QHBoxLayout;
  columns->addLayout(grid, 3);
  columns->addWidget(dealer, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(help);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns);
  layout->addLayout(buttons);

  ShowByData();
}

void FrmLocalInfo::ShowByData() {
  page_.ShowByData();
  // Both combos are cleared before they are filled, so calling ShowByData again does not duplicate
  // items.
  model_->clear();
  for (const auto& m : RadioInfoPageModel::ModelItems()) model_->addItem(Q(m));
  model_->setCurrentIndex(page_.ModelIndex());
  // The edit text is set after the index, so a model text that is not one of the items still shows
  // in the editable combo.
  model_->setEditText(Q(page_.ModelText()));
  band_->clear();
  for (const auto& b : page_.BandItems()) band_->addItem(Q(b));
  band_->setCurrentIndex(page_.BandIndex());
  for (int i = 0; i < RadioInfoPageModel::kBoxCount; ++i) {
    const QString text = Q(page_.Box(i));
    if (i == kDescriptionBox) {
      description_->setPlainText(text);
      continue;
    }
    QLineEdit* box = boxes_[static_cast<std::size_t>(i)];
    // A box takes its length of typing; what the record holds shows whole.
    box->setMaxLength(std::max(RadioInfoPageModel::BoxLength(i), static_cast<int>(text.size())));
    box->setText(text);
    // Moving the cursor to 0 shows the start of a long text, not its end.
    box->setCursorPosition(0);
  }
}

QString FrmLocalInfo::BoxText(int i) const {
  // The description is read from the plain text edit, and any other index from its line edit.
  if (i == kDescriptionBox) return description_->toPlainText();
  return boxes_[static_cast<std::size_t>(i)]->text();
}

}  // namespace tq::gui
