/*
 * Presents TestDataPage as a Qt dialog: sixteen labelled line edits in a four-column grid, a note
 * on the last byte, and Load, Save, OK and Cancel in one row. Every user edit passes through the
 * page's ChangeBox, and the normalised text is put back into the box. An event filter on each box
 * applies the page's key rules. The page must be opened before ShowBoxes reads its texts, and Load
 * shows the boxes again because it replaces the local copy.
 */
#include "FrmTestData.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QVBoxLayout>

#include "app/gui/GuiText.h"
#include "app/gui/StandardButtons.h"

namespace tq::gui {
namespace {

constexpr int kColumns = 4;

}  // namespace

FrmTestData::FrmTestData(QWidget* parent, Document& doc, int languageNumber, bool lockMode,
                         FileDialogs& dialogs, const TextSource& texts)
    : QDialog(parent),
      page_(doc, languageNumber, lockMode, dialogs) {
  setObjectName("FrmTestData");
  page_.Open();
  setWindowTitle(Q(page_.Caption()));

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(8);
  for (int i = 0; i < kTestDataBoxCount; ++i) {
    auto* box = new QLineEdit(this);
    box->setObjectName(QString("Text1_%1").arg(i));
    box->setAlignment(Qt::AlignRight);
    // The width holds four zeros plus padding, enough for "255".
    box->setFixedWidth(box->fontMetrics().horizontalAdvance("0000") + 16);
    box->setEnabled(page_.BoxesEnabled());
    box->installEventFilter(this);
    // textEdited fires only on user edits, not on setText, so writing back the normalised text
    // does not call this lambda again.
    connect(box, &QLineEdit::textEdited, this, [this, i, box](const QString& text) {
      const QString shown = Q(page_.ChangeBox(i, S(text)));
      // The text is set only when normalisation changed it, so ordinary typing keeps the cursor
      // where it is.
      if (shown != text) box->setText(shown);
    });
    boxes_[static_cast<std::size_t>(i)] = box;
    auto* label = new QLabel(QString::number(i), this);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(box);
    // Each box takes a label column and a box column: box 6 lands in row 1, with its label in
    // column 4 and the box in column 5.
    const int row = i / kColumns;
    const int column = (i % kColumns) * 2;
    grid->addWidget(label, row, column);
    grid->addWidget(box, row, column + 1);
  }
  ShowBoxes();
  // What the radio receives as byte 15, beside the boxes.
  auto* note = new QLabel(Q(texts.Text(kKeyTestDataLastByteNote)), this);
  note->setObjectName("LabelLastByte");
  note->setWordWrap(true);

  // Created after the boxes, so the tab order runs through the boxes first.
  load_ = new QPushButton(this);
  save_ = new QPushButton(this);
  load_->setObjectName("CommandLoad");
  load_->setText(Q(page_.LoadCaption()));
  save_->setObjectName("CommandSave");
  save_->setText(Q(page_.SaveCaption()));
  connect(load_, &QPushButton::clicked, this, [this] {
    page_.Load();
    ShowBoxes();
  });
  connect(save_, &QPushButton::clicked, this, [this] { page_.Save(); });

  auto* buttons = OkCancelRow(this, texts, [this] {
    page_.Ok();
    accept();
  });
  // Load and Save go ahead of OK and Cancel in the same row.
  buttons->insertWidget(0, load_);
  buttons->insertWidget(1, save_);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(note);
  layout->addSpacing(8);
  layout->addLayout(buttons);
}

void FrmTestData::ShowBoxes() {
  for (int i = 0; i < kTestDataBoxCount; ++i) Box(i)->setText(Q(page_.BoxText(i)));
}

bool FrmTestData::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  // Returning true swallows the key.
  if (key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Paste))
    return true;
  // Enter moves on from the box it was typed in, along the tab order.
  const auto next = [this, watched] {
    // Focus moves to the watched box first, so focusNextChild steps on from that box rather than
    // from wherever focus was.
    if (auto* w = qobject_cast<QWidget*>(watched)) w->setFocus(Qt::TabFocusReason);
    focusNextChild();
  };
  if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
    next();
    return true;
  }
  // Editing and moving keys carry no character of their own.
  if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete || key->text().isEmpty())
    return QDialog::eventFilter(watched, event);
  // Only the first character of the key's text is judged.
  switch (TestDataPage::KeyOf(key->text().at(0).unicode())) {
    case ByteBoxKey::Accept: return QDialog::eventFilter(watched, event);
    case ByteBoxKey::NextControl: next(); return true;
    case ByteBoxKey::Discard: return true;
  }
  // Any value outside the three discards the key.
  return true;
}

}  // namespace tq::gui
