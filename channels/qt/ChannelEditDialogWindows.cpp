/*
 * Builds the Qt widgets of three dialogs that sit over page objects: a yes/no (and sometimes
 * cancel) confirmation, a list of habit check boxes, and the batch channel settings window. Each
 * widget change is passed to the page at once, and the batch window then calls Sync to copy the
 * whole page back into its widgets, so the page decides every value, enabled state and visibility.
 * While Sync writes to widgets, syncing_ is set, and the handlers those writes trigger return
 * without touching the page. An event filter on the nine text boxes checks keys against the page,
 * treats Enter as a move to the next control, selects all text on entry and lets the page finish a
 * field when focus leaves it. The confirm and habits dialogs report their answer through the page,
 * not through the return value of exec.
 */
#include "ChannelEditDialogWindows.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include "QtText.h"

namespace tq {

namespace {
// A row of buttons: the left widget (if any), a stretch, then the others.
QHBoxLayout* ButtonRow(QWidget* left, std::initializer_list<QWidget*> right) {
  auto* row = new QHBoxLayout;
  if (left) row->addWidget(left);
  // The stretch takes all spare width, so the left widget stays at the left edge and the others
  // stay together at the right edge.
  row->addStretch(1);
  for (QWidget* w : right) row->addWidget(w);
  return row;
}
}  // namespace

// ---------------------------------------------------------------------------
// Confirmation

FrmCHEditConfirm::FrmCHEditConfirm(ConfirmDialogPage& page, QWidget* parent) : QDialog(parent), page_(page) {
  setObjectName("FrmCHEditConfirm");
  setWindowTitle(Q(page.Caption()));
  auto* layout = new QVBoxLayout(this);
  auto* message = new QLabel(Q(page.MessageText()), this);
  message->setObjectName("lblMessage");
  message->setWordWrap(true);
  message->setMinimumWidth(340);
  // The "don't ask" box goes at the left of the button row, not in the message area.
  check_ = new QCheckBox(Q(page.CheckText()), this);
  check_->setObjectName("chkNoAsk");
  yes_ = new QPushButton(Q(page.YesText()), this);
  yes_->setObjectName("CommandYes");
  // As the default button, Yes is pressed by Enter.
  yes_->setDefault(true);
  no_ = new QPushButton(Q(page.NoText()), this);
  no_->setObjectName("CommandNo");
  layout->addWidget(message);
  layout->addSpacing(8);
  // Without a cancel, cancel_ stays null, and CancelButton returns null for the delete question.
  if (page.HasCancel()) {
    cancel_ = new QPushButton(Q(page.CancelText()), this);
    cancel_->setObjectName("CommandCancel");
    // Cancel goes through the reject override, so Escape, the close button and Cancel all reach
    // page_.Cancel() the same way.
    connect(cancel_, &QPushButton::clicked, this, &FrmCHEditConfirm::reject);
    layout->addLayout(ButtonRow(check_, {yes_, no_, cancel_}));
  } else {
    layout->addLayout(ButtonRow(check_, {yes_, no_}));
  }
  // This must come after every widget is in the layout, because sizeHint is measured here; the
  // size is then fixed for good.
  setFixedSize(sizeHint());
  // The box state reaches the page the moment it changes, so the page already knows it when Yes or
  // No is pressed.
  connect(check_, &QCheckBox::toggled, this, [this](bool on) { page_.SetChecked(on); });
  connect(yes_, &QPushButton::clicked, this, [this] {
    page_.Yes();
    // Yes and No both accept, so exec returns Accepted for either one; the page records which
    // answer was given.
    accept();
  });
  connect(no_, &QPushButton::clicked, this, [this] {
    page_.No();
    accept();
  });
}

void FrmCHEditConfirm::reject() {
  // This runs on every reject, including for the delete question, which has no Cancel button; what
  // Cancel does in that case depends on the page.
  page_.Cancel();
  QDialog::reject();
}

// ---------------------------------------------------------------------------
// Habits

FrmCHEditHabits::FrmCHEditHabits(HabitsDialogPage& page, QWidget* parent) : QDialog(parent), page_(page) {
  setObjectName("FrmCHEditHabits");
  setWindowTitle(Q(page.Caption()));
  auto* layout = new QVBoxLayout(this);
  // One box per habit, with objectName numbered from 1 (chkHabit1 and up) and the index i captured
  // for SetBox.
  for (int i = 0; i < chedit::kHabitCount; ++i) {
    auto* box = new QCheckBox(Q(page.BoxText(i)), this);
    box->setObjectName(QString("chkHabit%1").arg(i + 1));
    // The initial state is set before the connect, so loading the box does not call SetBox.
    box->setChecked(page.Box(i));
    connect(box, &QCheckBox::toggled, this, [this, i](bool on) { page_.SetBox(i, on); });
    boxes_[i] = box;
    layout->addWidget(box);
  }
  ok_ = new QPushButton(Q(page.OkText()), this);
  ok_->setObjectName("CommandOK");
  ok_->setDefault(true);
  auto* cancel = new QPushButton(Q(page.CancelText()), this);
  cancel->setObjectName("CommandCancel");
  layout->addSpacing(8);
  layout->addLayout(ButtonRow(nullptr, {ok_, cancel}));
  setMinimumWidth(320);
  // expandedTo takes the larger of each dimension: a 250×180 hint with a 320 minimum width gives
  // 320×180.
  setFixedSize(sizeHint().expandedTo(minimumSize()));
  connect(ok_, &QPushButton::clicked, this, [this] {
    page_.Ok();
    accept();
  });
  // Each toggle has already gone to the page through SetBox, so only the page's Ok may commit
  // them; Cancel just closes.
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void QtChannelEditDialogs::ShowConfirm(ConfirmDialogPage& page) {
  // The dialog lives on the stack and exec blocks until it closes, so the page has its answer by
  // the time this returns.
  FrmCHEditConfirm dialog(page, parent_);
  dialog.exec();
}

void QtChannelEditDialogs::ShowHabits(HabitsDialogPage& page) {
  FrmCHEditHabits dialog(page, parent_);
  dialog.exec();
}

// ---------------------------------------------------------------------------
// Batch channel settings

namespace {
// Fixed pixel width for each of the nine text boxes.
constexpr int kBoxWidth = 90;
QLabel* KeyLabel(const std::string& text, QWidget* parent) { return new QLabel(Q(text), parent); }
}  // namespace

// Sync comes last because it, and the shared radio handler, dereference every widget pointer, and
// those are set only by the three Build calls.
FrmCHBatchWindow::FrmCHBatchWindow(FrmCHBatch& page, QWidget* parent) : QDialog(parent), page_(page) {
  setObjectName("FrmCHBatch");
  setWindowTitle(Q(page.Text(batch::kKeyCaption)));
  auto* layout = new QVBoxLayout(this);
  BuildRange(this, layout);
  BuildValues();
  BuildItems();
  layout->addWidget(valuePane_);
  layout->addWidget(itemPane_);

  // Its caption is set by Sync from EditItemsText, because the text depends on which pane is
  // showing.
  editItems_ = new QPushButton(this);
  editItems_->setObjectName("cmdEditItems");
  apply_ = new QPushButton(Q(page.Text(batch::kKeyApply)), this);
  apply_->setObjectName("cmdApply");
  close_ = new QPushButton(Q(page.Text(batch::kKeyClose)), this);
  close_->setObjectName("cmdClose");
  layout->addLayout(ButtonRow(editItems_, {apply_, close_}));
  // With a fixed-size constraint, the dialog resizes to its layout's hint whenever Sync shows or
  // hides a pane or frame.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(editItems_, &QPushButton::clicked, this, [this] {
    page_.ToggleItemPane();
    // Sync swaps which pane is visible: the value pane or the item pane.
    Sync();
  });
  connect(apply_, &QPushButton::clicked, this, [this] {
    page_.Apply();
    // Sync follows so that any page state changed by Apply shows up in the widgets.
    Sync();
  });
  // Close accepts without calling the page; the page keeps any values already entered.
  connect(close_, &QPushButton::clicked, this, &QDialog::accept);
  Sync();
}

// Every radio button shares this handler. It rereads all the radio groups and pushes the full
// state, so it does not matter which button toggled, or how many toggled signals one click
// produces. The transmit mode is Offset if that button is checked, otherwise Start if that one is,
// and Simplex in every other case. Decode and encode direction are written straight into the
// page's structs.
QRadioButton* FrmCHBatchWindow::Radio(const char* name, int key, QWidget* parent) {
  auto* r = new QRadioButton(Q(page_.Text(key)), parent);
  r->setObjectName(name);
  connect(r, &QRadioButton::toggled, this, [this](bool) {
    // Sync's own setChecked calls fire toggled; without this return, they would push half-updated
    // widget state into the page.
    if (syncing_) return;
    page_.SetAllChannels(all_->isChecked());
    page_.SetRxDown(rxDown_->isChecked());
    page_.SetTxMode(offsetMode_->isChecked() ? TxMode::Offset
                                             : (startMode_->isChecked() ? TxMode::Start : TxMode::Simplex));
    page_.SetOffsetMinus(minus_->isChecked());
    page_.SetTxDown(txDown_->isChecked());
    page_.Decode().down = decodeDown_->isChecked();
    page_.Encode().down = encodeDown_->isChecked();
    Sync();
  });
  return r;
}

QLineEdit* FrmCHBatchWindow::MakeBox(BatchInput input, QWidget* parent) {
  auto* box = new QLineEdit(parent);
  // kNames is indexed by the BatchInput value, so its order must match that enum's values 0 to 8,
  // and kInputs must match the enum's count.
  static const char* const kNames[kInputs] = {"txtFrom",   "txtTo",     "txtRxStart",       "txtRxStep",
                                              "txtOffset", "txtTxStart", "txtTxStep", "txtDecodeInterval",
                                              "txtEncodeInterval"};
  box->setObjectName(kNames[static_cast<int>(input)]);
  box->setMaxLength(FrmCHBatch::MaxLength(input));
  box->setFixedWidth(kBoxWidth);
  // With no context menu, the box cannot be pasted into through the menu; typed text still passes
  // the key check in eventFilter.
  box->setContextMenuPolicy(Qt::NoContextMenu);
  // Routes this box's keys and focus events to eventFilter, which finds the box again through
  // InputOf.
  box->installEventFilter(this);
  // textEdited fires only for user edits, not for setText, so Sync's writes back do not loop. The
  // page may reformat the text, and Sync shows the result.
  connect(box, &QLineEdit::textEdited, this, [this, input](const QString& text) {
    page_.SetText(input, U(text));
    Sync();
  });
  boxes_[static_cast<int>(input)] = box;
  return box;
}

// A linear search over boxes_. It returns -1 for any watched object that is not one of the nine
// boxes, and eventFilter passes those on.
int FrmCHBatchWindow::InputOf(QObject* box) const {
  for (int i = 0; i < kInputs; ++i)
    if (boxes_[i] == box) return i;
  return -1;
}

void FrmCHBatchWindow::BuildRange(QWidget* parent, QVBoxLayout* layout) {
  auto* frame = new QGroupBox(Q(page_.Text(batch::kKeyRange)), parent);
  frame->setObjectName("fraRange");
  auto* grid = new QGridLayout(frame);
  all_ = Radio("optAll", batch::kKeyAll, frame);
  fromTo_ = Radio("optFrom", batch::kKeyFrom, frame);
  // Grouping the two radios makes them exclusive, so exactly one of "all channels" and "from/to"
  // is checked.
  auto* group = new QButtonGroup(frame);
  group->addButton(all_);
  group->addButton(fromTo_);
  grid->addWidget(all_, 0, 0);
  grid->addWidget(fromTo_, 1, 0);
  grid->addWidget(MakeBox(BatchInput::RangeFrom, frame), 1, 1);
  grid->addWidget(KeyLabel(page_.Text(batch::kKeyTo), frame), 1, 2, Qt::AlignRight);
  grid->addWidget(MakeBox(BatchInput::RangeTo, frame), 1, 3);
  clearOutside_ = new QCheckBox(Q(page_.Text(batch::kKeyClearOutside)), frame);
  clearOutside_->setObjectName("chkClearOutside");
  connect(clearOutside_, &QCheckBox::toggled, this, [this](bool on) {
    // Unlike the radio and tone-check handlers, this one is not followed by Sync.
    if (!syncing_) page_.SetClearOutside(on);
  });
  grid->addWidget(clearOutside_, 1, 4);
  hint_ = KeyLabel(page_.Text(batch::kKeyRangeHint), frame);
  hint_->setObjectName("lblHint");
  // The hint spans columns 0 to 4 of row 2, and the stretch on column 5 takes the spare width so
  // the controls stay packed to the left.
  grid->addWidget(hint_, 2, 0, 1, 5);
  grid->setColumnStretch(5, 1);
  layout->addWidget(frame);
}

// frames_ is filled in the order receive, transmit, decode, encode, and Sync's frameItems relies
// on that same order to show or hide them.
void FrmCHBatchWindow::BuildValues() {
  valuePane_ = new QWidget(this);
  valuePane_->setObjectName("picValues");
  auto* layout = new QGridLayout(valuePane_);
  layout->setContentsMargins(0, 0, 0, 0);
  auto frame = [&](int item, const char* name) {
    auto* f = new QGroupBox(Q(page_.ItemTitle(item)), valuePane_);
    f->setObjectName(name);
    return f;
  };
  // By default each pair is captioned increase/decrease. Its own button group keeps the up and
  // down choices exclusive within a frame, separate from the other frame's pair.
  auto pair = [&](QWidget* parent, QRadioButton*& up, QRadioButton*& down, const char* upName, const char* downName,
                  int upKey = batch::kKeyIncrease, int downKey = batch::kKeyDecrease) {
    up = Radio(upName, upKey, parent);
    down = Radio(downName, downKey, parent);
    auto* g = new QButtonGroup(parent);
    g->addButton(up);
    g->addButton(down);
  };

  // Receive frequency.
  auto* rx = frame(kBatchRx, "fraRx");
  frames_[0] = rx;
  auto* rxGrid = new QGridLayout(rx);
  rxGrid->addWidget(KeyLabel(page_.Text(batch::kKeyStartFre), rx), 0, 0);
  rxGrid->addWidget(MakeBox(BatchInput::RxStart, rx), 0, 1);
  rxGrid->addWidget(KeyLabel(page_.Text(batch::kKeyRxStep), rx), 0, 2);
  rxGrid->addWidget(MakeBox(BatchInput::RxStep, rx), 0, 3);
  pair(rx, rxUp_, rxDown_, "optRxUp", "optRxDown");
  rxGrid->addWidget(rxUp_, 0, 4);
  rxGrid->addWidget(rxDown_, 0, 5);
  rxGrid->setColumnStretch(6, 1);

  // Transmit frequency.
  auto* tx = frame(kBatchTx, "fraTx");
  frames_[1] = tx;
  auto* txGrid = new QGridLayout(tx);
  simplex_ = Radio("optSimplex", batch::kKeySame, tx);
  offsetMode_ = Radio("optOffset", batch::kKeyOffset, tx);
  startMode_ = Radio("optTxStart", batch::kKeyStartFre, tx);
  auto* modes = new QButtonGroup(tx);
  modes->addButton(simplex_);
  modes->addButton(offsetMode_);
  modes->addButton(startMode_);
  txGrid->addWidget(simplex_, 0, 0);
  txGrid->addWidget(offsetMode_, 1, 0);
  txGrid->addWidget(MakeBox(BatchInput::Offset, tx), 1, 1);
  // The plus/minus pair uses columns 4 and 5 of the offset row, lining up with the up/down pairs
  // on the other rows.
  pair(tx, plus_, minus_, "optPlus", "optMinus", batch::kKeyPlus, batch::kKeyMinus);
  txGrid->addWidget(plus_, 1, 4);
  txGrid->addWidget(minus_, 1, 5);
  txGrid->addWidget(startMode_, 2, 0);
  txGrid->addWidget(MakeBox(BatchInput::TxStart, tx), 2, 1);
  txGrid->addWidget(KeyLabel(page_.Text(batch::kKeyTxStep), tx), 2, 2);
  txGrid->addWidget(MakeBox(BatchInput::TxStep, tx), 2, 3);
  pair(tx, txUp_, txDown_, "optTxUp", "optTxDown");
  txGrid->addWidget(txUp_, 2, 4);
  txGrid->addWidget(txDown_, 2, 5);
  txGrid->setColumnStretch(6, 1);

  // Decode and encode tones.
  auto toneFrame = [&](int item, const char* name, QComboBox*& tone, BatchInput interval, QRadioButton*& up,
                       QRadioButton*& down, QCheckBox*& random, const char* prefix) {
    auto* f = frame(item, name);
    auto* g = new QGridLayout(f);
    g->addWidget(KeyLabel(page_.Text(batch::kKeyStartTone), f), 0, 0);
    tone = new QComboBox(f);
    tone->setObjectName(QString("cbo%1Tone").arg(prefix));
    tone->setMaxVisibleItems(16);
    for (const auto& t : page_.ToneItems()) tone->addItem(Q(t));
    g->addWidget(tone, 0, 1);
    g->addWidget(KeyLabel(page_.Text(batch::kKeyInterval), f), 0, 2);
    g->addWidget(MakeBox(interval, f), 0, 3);
    // upName and downName hold the bytes that constData points to. They live until pair returns,
    // which covers the time Radio reads the name.
    const QByteArray upName = QString("opt%1Up").arg(prefix).toLatin1();
    const QByteArray downName = QString("opt%1Down").arg(prefix).toLatin1();
    pair(f, up, down, upName.constData(), downName.constData());
    g->addWidget(up, 0, 4);
    g->addWidget(down, 0, 5);
    random = new QCheckBox(Q(page_.Text(batch::kKeyRandom)), f);
    random->setObjectName(QString("chk%1Random").arg(prefix));
    g->addWidget(random, 0, 6);
    // Column 7 is kept empty for the encode frame's "same" box, which is added after the frame is
    // built; the stretch goes on column 8.
    g->setColumnStretch(8, 1);
    return f;
  };
  frames_[2] = toneFrame(kBatchDecode, "fraDecode", decodeTone_, BatchInput::DecodeInterval, decodeUp_, decodeDown_,
                         decodeRandom_, "Decode");
  frames_[3] = toneFrame(kBatchEncode, "fraEncode", encodeTone_, BatchInput::EncodeInterval, encodeUp_, encodeDown_,
                         encodeRandom_, "Encode");
  encodeSame_ = new QCheckBox(Q(page_.Text(batch::kKeySame)), frames_[3]);
  encodeSame_->setObjectName("chkEncodeSame");
  // This cast holds because toneFrame installed a QGridLayout on the frame.
  static_cast<QGridLayout*>(frames_[3]->layout())->addWidget(encodeSame_, 0, 7);
  // The i >= 0 check ignores the -1 index a combo reports when it is empty or cleared; Sync's
  // setCurrentIndex calls are ignored through syncing_.
  connect(decodeTone_, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (!syncing_ && i >= 0) page_.Decode().start = i;
  });
  connect(encodeTone_, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (!syncing_ && i >= 0) page_.Encode().start = i;
  });
  // The three boxes share one handler that reads all three and then calls Sync, so enabled states
  // that depend on them are refreshed.
  for (QCheckBox* box : {decodeRandom_, encodeRandom_, encodeSame_})
    connect(box, &QCheckBox::toggled, this, [this](bool) {
      if (syncing_) return;
      page_.Decode().random = decodeRandom_->isChecked();
      page_.Encode().random = encodeRandom_->isChecked();
      page_.SetEncodeSame(encodeSame_->isChecked());
      Sync();
    });

  // The four frames fill rows 0 to 3, each spanning the six columns that the lists use below.
  for (int i = 0; i < 4; ++i) layout->addWidget(frames_[i], i, 0, 1, 6);

  // The lists, three to a row, and the seven boxes.
  for (int l = 0; l < kBatchListCount; ++l) {
    // ItemOfList maps a list index to its item, which gives both the title here and the visibility
    // in Sync.
    listLabels_[l] = KeyLabel(page_.ItemTitle(FrmCHBatch::ItemOfList(l)), valuePane_);
    listLabels_[l]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* box = new QComboBox(valuePane_);
    box->setObjectName(QString("cboList%1").arg(l));
    for (const auto& t : page_.ListItems(l)) box->addItem(Q(t));
    connect(box, &QComboBox::currentIndexChanged, this, [this, l](int i) {
      if (!syncing_ && i >= 0) page_.SetList(l, i);
    });
    lists_[l] = box;
    layout->addWidget(listLabels_[l], 4 + l / 3, (l % 3) * 2);
    layout->addWidget(box, 4 + l / 3, (l % 3) * 2 + 1);
  }
  auto* checkRow = new QHBoxLayout;
  for (int c = 0; c < kBatchCheckCount; ++c) {
    auto* box = new QCheckBox(Q(page_.ItemTitle(FrmCHBatch::ItemOfCheck(c))), valuePane_);
    box->setObjectName(QString("chkValue%1").arg(c));
    connect(box, &QCheckBox::toggled, this, [this, c](bool on) {
      if (!syncing_) page_.SetCheck(c, on);
    });
    checks_[c] = box;
    checkRow->addWidget(box);
  }
  checkRow->addStretch(1);
  layout->addLayout(checkRow, 7, 0, 1, 6);
}

// Builds one check box per item. itemBoxes_ is indexed by item number, and Sync dereferences it
// for every item below kBatchItemCount, so left and right together must name each item once.
void FrmCHBatchWindow::BuildItems() {
  itemPane_ = new QGroupBox(this);
  itemPane_->setObjectName("picItems");
  auto* grid = new QGridLayout(itemPane_);
  // Left: the frequency and tone items and the seven boxes; right: the lists.
  const int left[] = {kBatchRx, kBatchTx, kBatchDecode, kBatchEncode, kBatchScanSkip, kBatchScramble,
                      kBatchTxInhibit, kBatchTalkAround, kBatchReverse, kBatchWhisper, kBatchCompander};
  const int right[] = {kBatchPower, kBatchSignal, kBatchPttId, kBatchSpacing, kBatchBusyLock,
                       kBatchRevTalk, kBatchRelation, kBatchCall1, kBatchCall2};
  auto add = [&](int item, int row, int column) {
    auto* box = new QCheckBox(Q(page_.ItemTitle(item)), itemPane_);
    box->setObjectName(QString("chkItem%1").arg(item));
    // Ticking an item changes what the value pane shows, so each toggle is followed by Sync.
    connect(box, &QCheckBox::toggled, this, [this, item](bool on) {
      if (syncing_) return;
      page_.SetItemFlag(item, on);
      Sync();
    });
    itemBoxes_[item] = box;
    grid->addWidget(box, row, column);
  };
  int row = 0;
  for (int item : left) add(item, row++, 0);
  row = 0;
  for (int item : right) add(item, row++, 1);
  auto* selectAll = new QPushButton(Q(page_.Text(batch::kKeySelectAll)), itemPane_);
  selectAll->setObjectName("cmdSelectAll");
  auto* selectNone = new QPushButton(Q(page_.Text(batch::kKeySelectNone)), itemPane_);
  selectNone->setObjectName("cmdSelectNone");
  connect(selectAll, &QPushButton::clicked, this, [this] {
    page_.SelectAll(true);
    Sync();
  });
  connect(selectNone, &QPushButton::clicked, this, [this] {
    page_.SelectAll(false);
    Sync();
  });
  // Row 11 is the first free row below the eleven left-hand items, which sit in rows 0 to 10.
  grid->addLayout(ButtonRow(nullptr, {selectAll, selectNone}), 11, 0, 1, 2);
}

// Sets syncing_ for the whole copy, so every toggled or index-changed signal caused here is
// ignored by its handler instead of writing back into the page.
void FrmCHBatchWindow::Sync() {
  syncing_ = true;
  for (int i = 0; i < kInputs; ++i) {
    const QString t = Q(page_.GetText(static_cast<BatchInput>(i)));
    // A box is rewritten only when its text differs, and the cursor is kept, clamped to the new
    // length. For example, a cursor at 6 on text that the page shortens to four characters ends up
    // at 4.
    if (boxes_[i]->text() != t) {
      const int cursor = boxes_[i]->cursorPosition();
      boxes_[i]->setText(t);
      boxes_[i]->setCursorPosition(std::min(cursor, static_cast<int>(t.size())));
    }
  }
  all_->setChecked(page_.AllChannels());
  fromTo_->setChecked(!page_.AllChannels());
  clearOutside_->setChecked(page_.ClearOutside());
  // The range boxes and "clear outside" can be used only while the page says the range is enabled.
  for (QWidget* w : {static_cast<QWidget*>(Box(BatchInput::RangeFrom)), static_cast<QWidget*>(Box(BatchInput::RangeTo)),
                     static_cast<QWidget*>(clearOutside_)})
    w->setEnabled(page_.RangeEnabled());

  rxUp_->setChecked(!page_.RxDown());
  rxDown_->setChecked(page_.RxDown());
  simplex_->setChecked(page_.GetTxMode() == TxMode::Simplex);
  offsetMode_->setChecked(page_.GetTxMode() == TxMode::Offset);
  startMode_->setChecked(page_.GetTxMode() == TxMode::Start);
  plus_->setChecked(!page_.OffsetMinus());
  minus_->setChecked(page_.OffsetMinus());
  txUp_->setChecked(!page_.TxDown());
  txDown_->setChecked(page_.TxDown());
  for (QWidget* w : {static_cast<QWidget*>(Box(BatchInput::Offset)), static_cast<QWidget*>(plus_),
                     static_cast<QWidget*>(minus_)})
    w->setEnabled(page_.OffsetEnabled());
  for (QWidget* w : {static_cast<QWidget*>(Box(BatchInput::TxStart)), static_cast<QWidget*>(Box(BatchInput::TxStep)),
                     static_cast<QWidget*>(txUp_), static_cast<QWidget*>(txDown_)})
    w->setEnabled(page_.TxStartEnabled());

  // These calls fire currentIndexChanged, and the handler ignores it because syncing_ is set.
  decodeTone_->setCurrentIndex(page_.Decode().start);
  encodeTone_->setCurrentIndex(page_.Encode().start);
  decodeUp_->setChecked(!page_.Decode().down);
  decodeDown_->setChecked(page_.Decode().down);
  encodeUp_->setChecked(!page_.Encode().down);
  encodeDown_->setChecked(page_.Encode().down);
  decodeRandom_->setChecked(page_.Decode().random);
  encodeRandom_->setChecked(page_.Encode().random);
  encodeSame_->setChecked(page_.EncodeSame());
  for (QWidget* w : {static_cast<QWidget*>(decodeTone_), static_cast<QWidget*>(Box(BatchInput::DecodeInterval)),
                     static_cast<QWidget*>(decodeUp_), static_cast<QWidget*>(decodeDown_)})
    w->setEnabled(page_.DecodeInputsEnabled());
  encodeRandom_->setEnabled(page_.EncodeRandomEnabled());
  for (QWidget* w : {static_cast<QWidget*>(encodeTone_), static_cast<QWidget*>(Box(BatchInput::EncodeInterval)),
                     static_cast<QWidget*>(encodeUp_), static_cast<QWidget*>(encodeDown_)})
    w->setEnabled(page_.EncodeInputsEnabled());

  for (int l = 0; l < kBatchListCount; ++l) {
    lists_[l]->setCurrentIndex(page_.List(l));
    // A list and its label are hidden together when the list's item is not ticked in the item
    // pane.
    const bool shown = page_.ItemShown(FrmCHBatch::ItemOfList(l));
    lists_[l]->setVisible(shown);
    listLabels_[l]->setVisible(shown);
  }
  for (int c = 0; c < kBatchCheckCount; ++c) {
    checks_[c]->setChecked(page_.Check(c));
    checks_[c]->setVisible(page_.ItemShown(FrmCHBatch::ItemOfCheck(c)));
  }
  const int frameItems[4] = {kBatchRx, kBatchTx, kBatchDecode, kBatchEncode};
  for (int i = 0; i < 4; ++i) frames_[i]->setVisible(page_.ItemShown(frameItems[i]));
  for (int item = 0; item < kBatchItemCount; ++item) itemBoxes_[item]->setChecked(page_.ItemShown(item));

  // Exactly one pane is visible at a time, depending on the page's item-pane flag.
  valuePane_->setVisible(!page_.ItemPaneShown());
  itemPane_->setVisible(page_.ItemPaneShown());
  editItems_->setText(Q(page_.EditItemsText()));
  syncing_ = false;
}

bool FrmCHBatchWindow::eventFilter(QObject* watched, QEvent* event) {
  // Events for anything other than the nine boxes go straight to the base class.
  const int input = InputOf(watched);
  if (input < 0) return QDialog::eventFilter(watched, event);
  auto* box = boxes_[input];
  switch (event->type()) {
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      if (IsEnterKey(key)) {
        // Enter moves to the next control, as Tab does, and is swallowed, so the box never sees
        // it.
        focusNextChild();
        return true;
      }
      const int code = KeyCode(key);
      // The event is swallowed when the page rejects the key for this input; keys that KeyCode
      // maps to a negative code are passed on untouched.
      if (code >= 0 && !FrmCHBatch::KeyAccepts(static_cast<BatchInput>(input), code)) return true;
      break;
    }
    case QEvent::FocusIn:
      // Entering a box selects its whole text.
      QTimer::singleShot(0, box, [box] { box->selectAll(); });
      break;
    case QEvent::FocusOut:
      // Leaving a box lets the page finish the field, and Sync shows the result.
      page_.LeaveField(static_cast<BatchInput>(input));
      Sync();
      break;
    default: break;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace tq
