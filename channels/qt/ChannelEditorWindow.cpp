/*
 * Builds the channel editor form: group and member pickers, receive and transmit frequency boxes,
 * a row of one-character name boxes, an ID box, and sets of lists and check boxes arranged in
 * three columns. User edits go to the page at once, guarded by sync_.Running() so that Sync's own
 * writes are not reported. Sync copies the page's labels, texts, list contents, enabled states and
 * backgrounds back into the widgets, then lets ApplyFocus move focus when the page has made a new
 * request. An event filter handles keys through the page's accept rules, treats Enter as Tab, and
 * reports focus changes. The page is loaded in the constructor and unloaded at most once, either
 * on close or on destruction.
 */
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTimer>

#include "ChannelWindows.h"
#include "QtText.h"

namespace tq {

namespace {
// Both values are twips, converted to pixels with TwipsToPixels for this widget.
constexpr int kControlTwips = 1900;  // width of the lists and boxes
constexpr int kColumnGapTwips = 400; // between the columns of label/control pairs

// With windowBackground set, Base and Button both take the window colour, so the control matches
// the window; otherwise they take the standard colours. The palette is reset only when a colour
// actually differs.
void SetBackground(QWidget* w, bool windowBackground) {
  QPalette p = w->palette();
  const QPalette standard = QApplication::palette(w);
  const QColor base = windowBackground ? standard.color(QPalette::Window) : standard.color(QPalette::Base);
  const QColor button = windowBackground ? standard.color(QPalette::Window) : standard.color(QPalette::Button);
  if (p.color(QPalette::Base) != base || p.color(QPalette::Button) != button) {
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::Button, button);
    w->setPalette(p);
  }
}

// An unchanged text is not rewritten, which keeps the cursor and selection where the user left
// them.
void SetText(QLineEdit* box, const std::string& text) {
  const QString t = Q(text);
  if (box->text() != t) box->setText(t);
}
}  // namespace

ChannelEditorWindow::ChannelEditorWindow(ChannelsContext& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx), page_(ctx.store, ctx.host) {
  setObjectName(kChannelEditorName);
  // Closing deletes the widget, so the destructor runs after closeEvent.
  setAttribute(Qt::WA_DeleteOnClose);
  // Escape closes the editor (its MDI frame with it); every change is stored already.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  // The shortcut fires while focus is on the editor or any of its children.
  escape->setContext(Qt::WidgetWithChildrenShortcut);
  connect(escape, &QShortcut::activated, this, [this] {
    // Inside an MDI frame, the frame is closed instead, so the frame does not stay open empty.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
      frame->close();
    else
      close();
  });

  auto* grid = new QGridLayout(this);
  grid->setHorizontalSpacing(TwipsToPixels(this, editor::kLabelGapTwips));
  const int controlWidth = TwipsToPixels(this, kControlTwips);
  auto label = [this](const char* name) {
    auto* l = new QLabel(this);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
  };
  auto combo = [&](const QString& name) {
    auto* c = new QComboBox(this);
    c->setObjectName(name);
    c->setMinimumWidth(controlWidth);
    c->setMaxVisibleItems(16);
    // Combos are filtered so that losing focus can call ListLostFocus.
    c->installEventFilter(this);
    return c;
  };
  auto box = [&](const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    e->setMinimumWidth(controlWidth);
    e->installEventFilter(this);
    return e;
  };

  // Created in the order the focus moves through them.
  groupLabel_ = label("lblGroup");
  groupBox_ = combo("cboGroup");
  memberLabel_ = label("lblMember");
  memberBox_ = combo("cboMember");
  rxLabel_ = label("lblRx");
  rxEdit_ = box("txtRx");
  txLabel_ = label("lblTx");
  txEdit_ = box("txtTx");
  for (QLineEdit* f : {rxEdit_, txEdit_}) {
    f->setContextMenuPolicy(Qt::NoContextMenu);
    f->setAcceptDrops(false);
  }
  nameLabel_ = label("lblName");
  auto* nameRow = new QHBoxLayout;
  nameRow->setSpacing(2);
  for (int i = 0; i < editor::kNameBoxes; ++i) {
    names_[i] = new QLineEdit(this);
    names_[i]->setObjectName(QString("txtName%1").arg(i));
    // Each name box holds a single character, and its width fits two wide characters plus padding.
    names_[i]->setMaxLength(1);
    names_[i]->setAlignment(Qt::AlignCenter);
    names_[i]->setFixedWidth(fontMetrics().horizontalAdvance("W") * 2 + 8);
    names_[i]->setAcceptDrops(false);
    names_[i]->installEventFilter(this);
    nameRow->addWidget(names_[i]);
  }
  nameRow->addStretch(1);
  idLabel_ = label("lblIdCode");
  idEdit_ = box("txtIdCode");
  idEdit_->setAcceptDrops(false);
  for (int k = 0; k < editor::kListCount; ++k) {
    // The shared name is replaced at once with a numbered one, lblCombo0 and up.
    listLabels_[k] = label("lblCombo");
    listLabels_[k]->setObjectName(QString("lblCombo%1").arg(k));
    lists_[k] = combo(QString("Combo%1").arg(k));
  }
  for (int k = 0; k < editor::kCheckCount; ++k) {
    checks_[k] = new QCheckBox(this);
    checks_[k]->setObjectName(QString("Check%1").arg(k));
    checks_[k]->installEventFilter(this);
  }

  // Left: position, frequencies, name, ID and the tone, power and signalling
  // lists; middle: the other lists; right: the check boxes.
  int row = 0;
  grid->addWidget(groupLabel_, row, 0);
  grid->addWidget(groupBox_, row, 1);
  grid->addWidget(memberLabel_, row, 3);
  grid->addWidget(memberBox_, row, 4);
  ++row;
  const int firstRow = row;
  grid->addWidget(rxLabel_, row, 0);
  grid->addWidget(rxEdit_, row++, 1);
  grid->addWidget(txLabel_, row, 0);
  grid->addWidget(txEdit_, row++, 1);
  grid->addWidget(nameLabel_, row, 0);
  grid->addLayout(nameRow, row++, 1);
  grid->addWidget(idLabel_, row, 0);
  grid->addWidget(idEdit_, row++, 1);
  for (int k : {0, 1, 2, 3, 4}) {
    grid->addWidget(listLabels_[k], row, 0);
    grid->addWidget(lists_[k], row++, 1);
  }
  const int lastRow = row;
  row = firstRow;
  // The middle column takes lists 5 to 8, then 10, then 9, in that order.
  for (int k : {5, 6, 7, 8, 10, 9}) {
    grid->addWidget(listLabels_[k], row, 3);
    grid->addWidget(lists_[k], row++, 4);
  }
  row = firstRow;
  for (int k = 0; k < editor::kCheckCount; ++k) grid->addWidget(checks_[k], row++, 6);
  grid->setColumnMinimumWidth(2, TwipsToPixels(this, kColumnGapTwips));
  grid->setColumnMinimumWidth(5, TwipsToPixels(this, kColumnGapTwips));
  // The stretch on the row after the last left-hand row keeps all rows at the top, and the stretch
  // on column 7 keeps the columns at the left.
  grid->setRowStretch(lastRow, 1);
  grid->setColumnStretch(7, 1);

  // activated and textEdited fire only for user actions, and the sync_ check also drops anything
  // that arrives while Sync runs.
  connect(groupBox_, &QComboBox::activated, this, [this](int i) { if (!sync_.Running()) page_.GroupSelected(i); });
  connect(memberBox_, &QComboBox::activated, this, [this](int i) { if (!sync_.Running()) page_.MemberSelected(i); });
  connect(rxEdit_, &QLineEdit::textEdited, this,
          [this](const QString& t) { if (!sync_.Running()) page_.RxTextEdited(U(t)); });
  connect(txEdit_, &QLineEdit::textEdited, this,
          [this](const QString& t) { if (!sync_.Running()) page_.TxTextEdited(U(t)); });
  connect(idEdit_, &QLineEdit::textEdited, this,
          [this](const QString& t) { if (!sync_.Running()) page_.IdTextEdited(U(t)); });
  for (int i = 0; i < editor::kNameBoxes; ++i)
    connect(names_[i], &QLineEdit::textEdited, this,
            [this, i](const QString& t) { if (!sync_.Running()) page_.NameTextEdited(i, U(t)); });
  for (int k = 0; k < editor::kListCount; ++k)
    connect(lists_[k], &QComboBox::activated, this,
            [this, k](int i) { if (!sync_.Running()) page_.ListChanged(k, i); });
  for (int k = 0; k < editor::kCheckCount; ++k)
    connect(checks_[k], &QCheckBox::clicked, this,
            [this, k](bool on) { if (!sync_.Running()) page_.CheckClicked(k, on); });

  // The listener is set before Load, and Sync and adjustSize follow, so the first size fits the
  // texts Sync fills in.
  page_.SetListener(this);
  page_.Load();
  Sync();
  adjustSize();
}

ChannelEditorWindow::~ChannelEditorWindow() {
  DetachChildren(this);
  // The listener is cleared before Unload, so the page cannot call back into a window that is
  // being destroyed; unloaded_ prevents a second Unload after closeEvent.
  page_.SetListener(nullptr);
  if (!unloaded_) page_.Unload();
}

void ChannelEditorWindow::closeEvent(QCloseEvent* event) {
  page_.SetListener(nullptr);
  if (!unloaded_) {
    // The flag is set before Unload, so the destructor will not unload again.
    unloaded_ = true;
    page_.Unload();
  }
  QWidget::closeEvent(event);
}

// The combo is rebuilt only when the items differ from the cached copy of what it last showed. The
// selection is set every time, and an index of -1 leaves nothing selected.
void ChannelEditorWindow::SetListItems(QComboBox* box, std::vector<std::string>& cache, const EditorList& list) {
  if (cache != list.items) {
    box->clear();
    for (const auto& item : list.items) box->addItem(Q(item));
    cache = list.items;
  }
  box->setCurrentIndex(list.selected);
}

void ChannelEditorWindow::Sync() {
  sync_.Run([this] {
    setWindowTitle(Q(page_.Caption()));
    groupLabel_->setText(Q(page_.GroupLabel()));
    memberLabel_->setText(Q(page_.MemberLabel()));
    rxLabel_->setText(Q(page_.RxLabel()));
    txLabel_->setText(Q(page_.TxLabel()));
    nameLabel_->setText(Q(page_.NameLabel()));
    idLabel_->setText(Q(page_.IdLabel()));
    const QString nothingStored = Q(page_.NameAndIdTip());
    for (QWidget* w : {static_cast<QWidget*>(nameLabel_), static_cast<QWidget*>(idLabel_),
                       static_cast<QWidget*>(idEdit_)})
      w->setToolTip(nothingStored);
    for (QLineEdit* box : names_) box->setToolTip(nothingStored);
    for (int k = 0; k < editor::kListCount; ++k) listLabels_[k]->setText(Q(page_.ListLabel(k)));

    std::vector<std::string> groupCache, memberCache;
    {
      QSignalBlocker b1(groupBox_), b2(memberBox_);
      // The group and member combos are rebuilt only when their count changes; with the same
      // count, they keep their texts and only the selection moves.
      if (groupBox_->count() != static_cast<int>(page_.GroupList().items.size())) {
        groupBox_->clear();
        for (const auto& g : page_.GroupList().items) groupBox_->addItem(Q(g));
      }
      groupBox_->setCurrentIndex(page_.GroupList().selected);
      if (memberBox_->count() != static_cast<int>(page_.MemberList().items.size())) {
        memberBox_->clear();
        for (const auto& m : page_.MemberList().items) memberBox_->addItem(Q(m));
      }
      memberBox_->setCurrentIndex(page_.MemberList().selected);
    }
    {
      QSignalBlocker b1(rxEdit_), b2(txEdit_), b3(idEdit_);
      SetText(rxEdit_, page_.RxText());
      SetText(txEdit_, page_.TxText());
      SetText(idEdit_, page_.IdText());
      rxEdit_->setEnabled(page_.RxEnabled());
      txEdit_->setEnabled(page_.TxEnabled());
      SetBackground(txEdit_, page_.TxWindowBackground());
      idEdit_->setEnabled(page_.IdEnabled());
      // The ID box takes the window colour when it is disabled and the editor is not locked. For
      // example, with IdEnabled false and Locked false it shows the window colour, while with
      // Locked true it keeps the standard colour.
      SetBackground(idEdit_, !page_.IdEnabled() && !page_.Locked());
      for (int i = 0; i < editor::kNameBoxes; ++i) {
        QSignalBlocker b(names_[i]);
        SetText(names_[i], page_.NameText(i));
        names_[i]->setEnabled(page_.NamesEnabled());
        SetBackground(names_[i], !page_.NamesEnabled() && !page_.Locked());
      }
    }
    for (int k = 0; k < editor::kListCount; ++k) {
      QSignalBlocker b(lists_[k]);
      const EditorList& list = page_.List(k);
      SetListItems(lists_[k], listItems_[k], list);
      lists_[k]->setEnabled(list.enabled);
      SetBackground(lists_[k], list.windowBackground);
    }
    for (int k = 0; k < editor::kCheckCount; ++k) {
      QSignalBlocker b(checks_[k]);
      checks_[k]->setText(Q(page_.CheckLabel(k)));
      checks_[k]->setChecked(page_.Check(k) != 0);
      checks_[k]->setEnabled(page_.CheckEnabled(k));
    }
    // This runs inside the sync run, so the focus events it causes are ignored by the first line
    // of eventFilter.
    ApplyFocus();
  });
}

void ChannelEditorWindow::ApplyFocus() {
  // A request is acted on only when the page's serial has moved on since the last one, even if
  // focus has since moved elsewhere. A request for a disabled target still uses up its serial.
  if (page_.FocusSerial() == focusSerial_) return;
  focusSerial_ = page_.FocusSerial();
  const EditorFocus f = page_.FocusRequest();
  QWidget* target = nullptr;
  switch (f.kind) {
    case EditorFocus::Rx: target = rxEdit_; break;
    case EditorFocus::Tx: target = txEdit_; break;
    // f.index must be in [0, kNameBoxes), because names_ is indexed without a check.
    case EditorFocus::Name: target = names_[f.index]; break;
    case EditorFocus::IdCode: target = idEdit_; break;
    case EditorFocus::None: break;
  }
  if (target && target->isEnabled()) target->setFocus(Qt::TabFocusReason);
}

// Walks the focus chain once around from `from` and focuses the first widget inside window that is
// enabled, visible and accepts Tab. If it gets back to `from` without finding one, focus stays
// where it was.
void FocusNext(QWidget* window, QWidget* from) {
  QWidget* w = from->nextInFocusChain();
  while (w && w != from) {
    if (window->isAncestorOf(w) && w->isEnabled() && w->isVisible() && (w->focusPolicy() & Qt::TabFocus)) {
      w->setFocus(Qt::TabFocusReason);
      return;
    }
    w = w->nextInFocusChain();
  }
}

bool ChannelEditorWindow::eventFilter(QObject* watched, QEvent* event) {
  // Focus changes caused by Sync pass through without the page hearing of them.
  if (sync_.Running() && (event->type() == QEvent::FocusOut || event->type() == QEvent::FocusIn)) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget) return QWidget::eventFilter(watched, event);
  const QEvent::Type type = event->type();

  // A middle-button press would paste the selection into a line edit, so it is swallowed.
  if (type == QEvent::MouseButtonPress && qobject_cast<QLineEdit*>(widget) &&
      static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton)
    return true;  // no pasting of the selection

  if (type == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (IsEnterKey(key)) {
      // Enter moves on as Tab does; the frequency boxes apply their value first.
      if (widget == rxEdit_) page_.RxEnter();
      if (widget == txEdit_) page_.TxEnter();
      FocusNext(this, widget);
      return true;
    }
    const int code = KeyCode(key);
    // Keys that KeyCode maps to a negative code pass through untouched.
    if (code < 0) return false;
    // Returning true swallows the key when the page rejects it.
    if (widget == rxEdit_) return !page_.RxKeyAccept(code);
    if (widget == txEdit_) return !page_.TxKeyAccept(code);
    if (widget == idEdit_) return !page_.IdKeyAccept(code);
    for (int i = 0; i < editor::kNameBoxes; ++i) {
      if (widget != names_[i]) continue;
      // NameKey returns a negative value to reject the key, a character of 32 or above to put in
      // the box, and any other value to let the box handle the key normally.
      const int accepted = page_.NameKey(i, code);
      if (accepted < 0) return true;
      if (accepted >= 32) {
        // The (upper-cased) character replaces the box's content.
        names_[i]->setText(QString(QChar(accepted)));
        // setText does not emit textEdited, so the page is told here instead.
        page_.NameTextEdited(i, U(names_[i]->text()));
        return true;
      }
      return false;
    }
    return false;
  }
  if (type == QEvent::FocusOut) {
    auto* focus = static_cast<QFocusEvent*>(event);
    // Opening a combo's popup takes focus without really leaving the control, so it is not
    // reported.
    if (focus->reason() == Qt::PopupFocusReason) return false;
    if (widget == rxEdit_) page_.RxLostFocus();
    if (widget == txEdit_) page_.TxLostFocus();
    for (int k = 0; k < editor::kListCount; ++k)
      if (widget == lists_[k]) page_.ListLostFocus(k);
    return false;
  }
  if (type == QEvent::FocusIn) {
    auto* focus = static_cast<QFocusEvent*>(event);
    if (focus->reason() == Qt::PopupFocusReason) return false;
    if (widget == txEdit_) page_.TxGotFocus();
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
      // A box with text is entered with all of it selected.
      QTimer::singleShot(0, line, [line] { line->selectAll(); });
    }
    return false;
  }
  return QWidget::eventFilter(watched, event);
}

QWidget* CreateChannelEditorWindow(ChannelsContext& ctx, QWidget* parent) {
  // The window is parented and deletes itself on close, so the caller does not delete it.
  return new ChannelEditorWindow(ctx, parent);
}

}  // namespace tq
