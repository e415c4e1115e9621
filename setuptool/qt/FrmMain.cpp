/*
 * Builds the setup tool's main window and keeps it in step with a SetupWindowModel it does not
 * own. Build creates every widget once with no model, Attach stores the model, sets the captions,
 * copies the model's state in and starts the port-list timer. From then on, user edits go straight
 * to the model and Refresh copies its state back into the widgets. The updating_ flag is set while
 * Refresh runs so that the widgets' own change signals are not sent back into the model. Until
 * Attach runs, every handler checks for a null model and does nothing.
 */
#include "setuptool/qt/FrmMain.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QProxyStyle>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QVBoxLayout>

#include "setuptool/qt/FrmProtectPassWord.h"
#include "setuptool/qt/SetupQt.h"

namespace tq::setup {
namespace {

// A masked password shows one "*" for each character.
class StarPasswordStyle : public QProxyStyle {
 public:
  // Returning '*' as the password character and a mask delay of 0 hides each character at once, so
  // the last one typed is never briefly shown in clear.
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == QStyle::SH_LineEdit_PasswordCharacter) return '*';
    if (hint == QStyle::SH_LineEdit_PasswordMaskDelay) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

// Both tables are indexed by the numeric value of setup::Box and setup::Check, so their order has
// to follow those enums.
const char* const kBoxNames[] = {"TextAreaCode", "TextSerialNumber", "TextProducedDate", "TextMaintainedDate",
                                 "TextMaintainedDescription", "TextVersion", "TextManufactureCode",
                                 "TextUserCode", "TextDealerCode", "TextStockDate", "TextSellDate",
                                 "TextSeller", "TextProgramPassword"};
const char* const kCheckNames[] = {"CheckDtmf", "CheckScrambler", "CheckStun", "CheckKill", "CheckFactory"};

}  // namespace

// The timer only gets its interval and handler here; it is started in Attach, so it never ticks
// before a model exists.
FrmMain::FrmMain(QWidget* parent) : QMainWindow(parent) {
  setObjectName("FrmMain");
  Build();
  reShowComPortTimer_.setInterval(kPortRefreshMs);
  connect(&reShowComPortTimer_, &QTimer::timeout, this, [this] {
    if (model_) model_->ReShowComPortTimer();
  });
}

FrmMain::~FrmMain() = default;

// Before Attach there is no model, so every caption comes back as an empty string.
QString FrmMain::T(Txt id) const { return model_ ? QString::fromStdString(model_->T(id)) : QString(); }

// Creates every widget and layout and connects the signals, but sets no text; the captions come
// from Caption and the values from Refresh once a model is attached.
void FrmMain::Build() {
  auto* central = new QWidget(this);
  setCentralWidget(central);
  for (int i = 0; i < kBoxCount; ++i) {
    auto* box = new QLineEdit(central);
    box->setObjectName(kBoxNames[i]);
    boxes_[static_cast<std::size_t>(i)] = box;
    labels_[static_cast<std::size_t>(i)] = new QLabel(central);
    labels_[static_cast<std::size_t>(i)]->setBuddy(box);
    // Wide enough for a whole 16-character field (the serial number).
    const int chars = std::min(BoxMaxBytes(static_cast<setup::Box>(i)), 16) + 1;
    // The minimum width is that many '0' characters plus 12 pixels. A box whose limit is 4 bytes
    // gets the width of 5 zeros plus 12, and any limit of 16 or more is capped at 17 zeros.
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QString(chars, QLatin1Char('0'))) + 12);
    // The model may refuse characters. When the text it keeps differs from what was typed, the box
    // takes the kept text and the cursor is clamped to its length. Typing a fifth character into a
    // box the model holds to 4 leaves the cursor at 4, not 5.
    connect(box, &QLineEdit::textEdited, this, [this, i, box] {
      if (!model_ || updating_) return;
      model_->SetBoxText(static_cast<setup::Box>(i), SL(box->text()));
      const QString kept = QL(model_->BoxText(static_cast<setup::Box>(i)));
      if (kept != box->text()) {
        const int cursor = std::min(box->cursorPosition(), static_cast<int>(kept.size()));
        box->setText(kept);
        box->setCursorPosition(cursor);
      }
    });
  }
  for (int i = 0; i < kCheckCount; ++i) {
    auto* check = new QCheckBox(central);
    check->setObjectName(kCheckNames[i]);
    checks_[static_cast<std::size_t>(i)] = check;
    connect(check, &QCheckBox::toggled, this, [this, i](bool on) {
      // Refresh calls setChecked, which emits toggled, so without the updating_ check every
      // refresh would write the model's own values back into it.
      if (model_ && !updating_) model_->SetChecked(static_cast<setup::Check>(i), on);
    });
  }
  // The serial number: digits only, no cut, copy or paste, Enter goes on.
  QLineEdit* serial = Box(setup::Box::SerialNumber);
  // The validator stops non-digit typing, the missing context menu takes away menu paste, and the
  // event filter blocks the keyboard shortcuts for cut, copy and paste.
  serial->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), serial));
  serial->setContextMenuPolicy(Qt::NoContextMenu);
  serial->installEventFilter(this);
  // Filtered only for FocusIn, so its whole text is selected on entry; see eventFilter.
  Box(setup::Box::MaintainedDate)->installEventFilter(this);
  // setStyle does not take ownership of the style, so the window keeps it alive in passwordStyle_
  // for as long as the box uses it.
  passwordStyle_ = std::make_unique<StarPasswordStyle>();
  Box(setup::Box::ProgramPassword)->setStyle(passwordStyle_.get());

  modelLabel_ = new QLabel(central);
  bandLabel_ = new QLabel(central);
  modelList_ = new QComboBox(central);
  modelList_->setObjectName("ComboModel");
  bandList_ = new QComboBox(central);
  bandList_->setObjectName("ComboBand");
  // activated fires only on a user's choice and not on setCurrentIndex, so the updating_ check
  // here is an extra guard.
  connect(modelList_, &QComboBox::activated, this, [this](int i) {
    if (model_ && !updating_) model_->SelectModel(i);
  });
  connect(bandList_, &QComboBox::activated, this, [this](int i) {
    if (model_ && !updating_) model_->SelectBand(i);
  });

  // "Radio Setting": the radio's own fields.
  radioFrame_ = new QGroupBox(central);
  radioFrame_->setObjectName("FrameRadioSetting");
  auto* radioGrid = new QGridLayout(radioFrame_);
  radioGrid->addWidget(modelLabel_, 0, 0);
  radioGrid->addWidget(modelList_, 0, 1);
  radioGrid->addWidget(bandLabel_, 0, 2);
  radioGrid->addWidget(bandList_, 0, 3);
  auto* checkRow = new QHBoxLayout;
  for (auto* c : checks_) checkRow->addWidget(c);
  checkRow->addStretch(1);
  radioGrid->addLayout(checkRow, 1, 0, 1, 4);
  // These two arrays also set the tab order further down, so a change to the layout here changes
  // the tab order too.
  const setup::Box leftColumn[] = {setup::Box::AreaCode, setup::Box::SerialNumber, setup::Box::ProducedDate,
                                   setup::Box::MaintainedDate};
  const setup::Box rightColumn[] = {setup::Box::Version, setup::Box::ManufactureCode, setup::Box::UserCode,
                                    setup::Box::ProgramPassword};
  for (int r = 0; r < 4; ++r) {
    const auto l = static_cast<std::size_t>(leftColumn[r]);
    const auto rr = static_cast<std::size_t>(rightColumn[r]);
    radioGrid->addWidget(labels_[l], 2 + r, 0);
    radioGrid->addWidget(boxes_[l], 2 + r, 1);
    radioGrid->addWidget(labels_[rr], 2 + r, 2);
    radioGrid->addWidget(boxes_[rr], 2 + r, 3);
  }
  const auto desc = static_cast<std::size_t>(setup::Box::MaintainedDescription);
  radioGrid->addWidget(labels_[desc], 6, 0);
  // The description spans columns 1 to 3, under both columns of boxes.
  radioGrid->addWidget(boxes_[desc], 6, 1, 1, 3);
  radioGrid->setColumnStretch(1, 1);
  radioGrid->setColumnStretch(3, 1);

  // "Dealer Information": what a dealer writes.
  dealerFrame_ = new QGroupBox(central);
  dealerFrame_->setObjectName("FrameDealerInformation");
  auto* dealerGrid = new QGridLayout(dealerFrame_);
  const setup::Box dealer[] = {setup::Box::DealerCode, setup::Box::StockDate, setup::Box::SellDate,
                               setup::Box::Seller};
  for (int k = 0; k < 4; ++k) {
    const auto b = static_cast<std::size_t>(dealer[k]);
    // Two fields per row. For k = 3 (Seller) the row is 3 / 2 = 1, the label goes in column 2 and
    // the box in column 3.
    dealerGrid->addWidget(labels_[b], k / 2, (k % 2) * 2);
    dealerGrid->addWidget(boxes_[b], k / 2, (k % 2) * 2 + 1);
  }
  dealerGrid->setColumnStretch(1, 1);
  dealerGrid->setColumnStretch(3, 1);

  // Port, batch boxes and buttons.
  portLabel_ = new QLabel(central);
  portList_ = new QComboBox(central);
  portList_->setObjectName("ComboComPort");
  portList_->setMinimumContentsLength(12);
  portList_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  connect(portList_, &QComboBox::activated, this, [this](int i) {
    if (model_ && !updating_) model_->SelectPort(i);
  });
  countLabel_ = new QLabel(central);
  count_ = new QLineEdit(central);
  count_->setObjectName("TextRadioCount");
  // The count is limited to 0 to 6 digits, and an empty box is accepted while the user types.
  count_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,6}"), count_));
  count_->setMaximumWidth(70);
  connect(count_, &QLineEdit::textEdited, this, [this] {
    if (model_ && !updating_) model_->SetRadioCountText(SL(count_->text()));
  });
  numberLabel_ = new QLabel(central);
  number_ = new QLineEdit(central);
  number_->setObjectName("TextRadioNo");
  number_->setReadOnly(true);
  number_->setMaximumWidth(70);
  auto* batchRow = new QHBoxLayout;
  batchRow->addWidget(portLabel_);
  batchRow->addWidget(portList_);
  batchRow->addSpacing(16);
  batchRow->addWidget(countLabel_);
  batchRow->addWidget(count_);
  batchRow->addWidget(numberLabel_);
  batchRow->addWidget(number_);
  batchRow->addStretch(1);

  read_ = new QPushButton(central);
  read_->setObjectName("CommandRead");
  write_ = new QPushButton(central);
  write_->setObjectName("CommandWrite");
  protect_ = new QPushButton(central);
  protect_->setObjectName("CommandProtect");
  mulWrite_ = new QPushButton(central);
  mulWrite_->setObjectName("CommandMulWrite");
  exit_ = new QPushButton(central);
  exit_->setObjectName("CommandExit");
  connect(read_, &QPushButton::clicked, this, [this] { if (model_) model_->Read(); });
  connect(write_, &QPushButton::clicked, this, [this] { if (model_) model_->Write(); });
  connect(protect_, &QPushButton::clicked, this, [this] { if (model_) model_->Protect(); });
  connect(mulWrite_, &QPushButton::clicked, this, [this] { if (model_) model_->MulWrite(); });
  // Exit goes through close(), so closeEvent runs just as it does for the title-bar close button.
  connect(exit_, &QPushButton::clicked, this, &QWidget::close);
  auto* buttonRow = new QHBoxLayout;
  for (auto* b : {read_, write_, protect_, mulWrite_}) buttonRow->addWidget(b);
  buttonRow->addStretch(1);
  buttonRow->addWidget(exit_);

  auto* layout = new QVBoxLayout(central);
  layout->addWidget(radioFrame_);
  layout->addWidget(dealerFrame_);
  layout->addLayout(batchRow);
  layout->addLayout(buttonRow);

  // Tab goes as the window reads: the model and band, the checks, down the
  // left column of the radio's fields and then the right one, the
  // description, the dealer fields, the port and batch boxes, the buttons.
  QList<QWidget*> order{modelList_, bandList_};
  for (auto* c : checks_) order << c;
  for (const setup::Box b : leftColumn) order << Box(b);
  for (const setup::Box b : rightColumn) order << Box(b);
  order << Box(setup::Box::MaintainedDescription);
  for (const setup::Box b : dealer) order << Box(b);
  order << portList_ << count_ << number_ << read_ << write_ << protect_ << mulWrite_ << exit_;
  // setTabOrder links each widget to the next one, so the pairs (0,1), (1,2) and so on make one
  // chain through the whole list.
  for (qsizetype i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);

  status_ = new QLabel(this);
  status_->setObjectName("LabelStatus");
  statusBar()->addWidget(status_, 1);
  statusBar()->setSizeGripEnabled(false);
}

// model_ is set first because Caption and Refresh both read it. The timer starts last, so its
// first tick comes only after the window already shows the model.
void FrmMain::Attach(SetupWindowModel& model) {
  model_ = &model;
  Caption();
  Refresh();
  reShowComPortTimer_.start();
}

// mulWrite_ gets no caption here; Refresh sets its text from MulWriteCaption, because that text
// follows the model's state.
void FrmMain::Caption() {
  setWindowTitle(T(Txt::WindowTitle));
  for (int i = 0; i < kBoxCount; ++i)
    labels_[static_cast<std::size_t>(i)]->setText(T(BoxLabel(static_cast<setup::Box>(i))));
  for (int i = 0; i < kCheckCount; ++i)
    checks_[static_cast<std::size_t>(i)]->setText(T(CheckLabel(static_cast<setup::Check>(i))));
  modelLabel_->setText(T(Txt::RadioType));
  bandLabel_->setText(T(Txt::Frequency));
  radioFrame_->setTitle(T(Txt::FrameRadioSetting));
  dealerFrame_->setTitle(T(Txt::FrameDealerInformation));
  portLabel_->setText(T(Txt::ComPort));
  countLabel_->setText(T(Txt::RadioCount));
  numberLabel_->setText(T(Txt::RadioNo));
  read_->setText(T(Txt::ButtonRead));
  write_->setText(T(Txt::ButtonWrite));
  protect_->setText(T(Txt::ButtonProtect));
  exit_->setText(T(Txt::ButtonExit));
}

// Called by the model whenever its state changes. It copies every value into the widgets, with
// updating_ set so the signals this raises are not sent back into the model.
void FrmMain::Refresh() {
  if (!model_) return;
  updating_ = true;
  const SetupWindowModel& m = *model_;
  for (int i = 0; i < kBoxCount; ++i) {
    const QString text = QL(m.BoxText(static_cast<setup::Box>(i)));
    auto* box = boxes_[static_cast<std::size_t>(i)];
    // setText moves the cursor to the end, so a box is only written when its text really differs,
    // which leaves the cursor alone in the box being typed in.
    if (box->text() != text) box->setText(text);
  }
  Box(setup::Box::ProgramPassword)->setEchoMode(m.PasswordMasked() ? QLineEdit::Password : QLineEdit::Normal);
  for (int i = 0; i < kCheckCount; ++i)
    checks_[static_cast<std::size_t>(i)]->setChecked(m.Checked(static_cast<setup::Check>(i)));

  // The items are only rebuilt when they differ from the list's current texts, and then the
  // current index is set. An index of -1 leaves nothing selected.
  const auto fill = [](QComboBox* list, const std::vector<std::string>& items, int index) {
    QStringList texts;
    for (const auto& s : items) texts << QL(s);
    QStringList now;
    for (int i = 0; i < list->count(); ++i) now << list->itemText(i);
    if (now != texts) {
      list->clear();
      list->addItems(texts);
    }
    list->setCurrentIndex(index);
  };
  fill(modelList_, m.ModelItems(), m.ModelIndex());
  fill(bandList_, m.BandItems(), m.BandIndex());
  std::vector<std::string> ports;
  for (const auto& p : m.PortItems()) ports.push_back(p.caption);
  fill(portList_, ports, m.PortIndex());

  // As with the boxes, the text is only replaced when it changed, so the user's cursor in the
  // count box stays where it is.
  if (count_->text() != QL(m.RadioCountText())) count_->setText(QL(m.RadioCountText()));
  number_->setText(QL(m.RadioNoText()));
  status_->setText(QL(m.StatusText()));
  read_->setEnabled(m.ReadEnabled());
  write_->setEnabled(m.WriteEnabled());
  protect_->setEnabled(m.ProtectEnabled());
  mulWrite_->setText(QL(m.MulWriteCaption()));
  updating_ = false;
}

// With no detail the caption is shown as it is with the given icon. With a detail the message
// becomes the caption, a blank line and the detail, and the icon is always Exclamation.
void FrmMain::Message(Txt text, BoxIcon icon, const std::string& detail) {
  ShowBox(detail.empty() ? T(text) : T(text) + "\n\n" + QString::fromStdString(detail),
          detail.empty() ? icon : BoxIcon::Exclamation);
}

// The outcome is not used; only the text given is shown, as an error.
void FrmMain::Failure(const SetupOutcome&, const std::string& text) {
  ShowBox(QString::fromStdString(text), BoxIcon::Error);
}

void FrmMain::ShowBox(const QString& text, BoxIcon icon) {
  QMessageBox box(this);
  box.setObjectName("SetupMessage");
  box.setWindowTitle(T(Txt::WindowTitle));
  box.setText(text);
  // Error maps to Critical and Exclamation to Warning; any other icon shows as Information.
  box.setIcon(icon == BoxIcon::Error ? QMessageBox::Critical
              : icon == BoxIcon::Exclamation ? QMessageBox::Warning
                                             : QMessageBox::Information);
  box.addButton(T(Txt::MessageOk), QMessageBox::AcceptRole);
  // exec is modal, so the caller waits here until OK is pressed.
  box.exec();
}

// The model supplies the texts, so without a model no dialog opens. The dialog works on the
// ProtectDialogModel it is given and is modal.
void FrmMain::ProtectDialog(ProtectDialogModel& dialog) {
  if (!model_) return;
  FrmProtectPassWord window(this, dialog, model_->Texts());
  window.exec();
}

bool FrmMain::eventFilter(QObject* watched, QEvent* event) {
  // In the serial box, cut, copy and paste keys are swallowed. Return and Enter move focus to the
  // next widget and are also consumed, so the box never sees them.
  if (watched == Box(setup::Box::SerialNumber) && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Paste))
      return true;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      focusNextChild();
      return true;
    }
  }
  if (watched == Box(setup::Box::MaintainedDate) && event->type() == QEvent::FocusIn) {
    auto* box = Box(setup::Box::MaintainedDate);
    // The select-all is deferred until after the focus event has been handled, so the box's own
    // focus and click handling does not undo the selection.
    QTimer::singleShot(0, box, [box] { box->selectAll(); });
  }
  // Every event not consumed above goes on to the base class, including the FocusIn that set up
  // the select-all.
  return QMainWindow::eventFilter(watched, event);
}

void FrmMain::closeEvent(QCloseEvent* event) {
  // Stops the port-list timer so it no longer calls into the model once the window is closing.
  reShowComPortTimer_.stop();
  // While MulWriteActive() holds, the model's ShowStartMulWrite runs before the window closes; the
  // close then goes ahead regardless.
  if (model_ && model_->MulWriteActive()) model_->ShowStartMulWrite();
  QMainWindow::closeEvent(event);
}

}  // namespace tq::setup
