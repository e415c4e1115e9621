/*
 * Builds the Qt window over the channel table page: a group combo box, a fixed grid of channel
 * rows, and one shared set of in-place editors (a frequency box, a name box and list combo boxes)
 * laid over the page's editor cell. User signals and filtered events go to the page, but only
 * while sync_ is not running, so the widget changes Sync makes itself are not reported back as
 * user input. The page calls back through PageChanged, which runs Sync, and through Start and Stop
 * for its two single-shot timers. Page row 0 is the title row shown in the header, so page row r
 * is grid row r-1 throughout. Activation comes from the MDI sub-window's state or, without one,
 * from the top-level window, and the page's focus wishes are applied only while active, once per
 * focus serial.
 */
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "ChannelWindows.h"
#include "QtText.h"
#include "platform/core/Twips.h"

namespace tq {

// Without a widget the conversion falls back to 96 DPI; horizontal lengths use the X DPI and
// vertical ones the Y DPI.
int TwipsToPixels(const QWidget* widget, int twips, bool horizontal) {
  const int dpi = widget ? (horizontal ? widget->logicalDpiX() : widget->logicalDpiY()) : 96;
  return TwipsToPixels(twips, static_cast<double>(dpi));
}

// findChildren searches recursively, so every descendant, including editors parented to the grid's
// viewport, stops emitting signals and stops reaching this window's eventFilter before QObject
// destroys them after the window's destructor body.
void DetachChildren(QObject* window) {
  for (QObject* child : window->findChildren<QObject*>()) {
    child->blockSignals(true);
    child->removeEventFilter(window);
  }
}

namespace {
// The smallest row height; BuildGrid raises it when the font is taller.
constexpr int kRowTwips = 240;

QColor Colour(table::Rgb c) { return QColor(c.r, c.g, c.b); }

// A frequency box: no context menu, nothing dropped or middle-click pasted in.
void MakeFrequencyBox(QLineEdit* box) {
  box->setContextMenuPolicy(Qt::NoContextMenu);
  box->setAcceptDrops(false);
}
}  // namespace

// Order matters: the grid exists before the editors are parented to its viewport, the listener is
// set before Load so the page's changes reach Sync, and FitGridFont runs after Load because it
// measures the loaded list texts.
ChannelTableWindow::ChannelTableWindow(ChannelsContext& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx), page_(ctx.store, ctx.host, *this) {
  setObjectName(kChannelTableName);
  setAttribute(Qt::WA_DeleteOnClose);

  groupLabel_ = new QLabel(this);
  groupBox_ = new QComboBox(this);
  groupBox_->setObjectName("cboGroup");
  // One row fewer than the page has, because page row 0 becomes the horizontal header.
  grid_ = new QTableWidget(table::kRows - 1, table::kColumns, this);
  grid_->setObjectName("MSFlexGrid1");
  editorButton_ = new QPushButton(this);
  editorButton_->setObjectName("CommandEdit");
  closeButton_ = new QPushButton(this);
  closeButton_->setObjectName("CommandClose");

  auto* top = new QHBoxLayout;
  top->addWidget(groupLabel_);
  top->addWidget(groupBox_);
  top->addStretch(1);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(editorButton_);
  bottom->addWidget(closeButton_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->setSpacing(6);
  layout->addLayout(top);
  layout->addWidget(grid_, 1);
  layout->addStretch(0);
  layout->addLayout(bottom);

  BuildGrid();

  // The editors live on the grid's viewport, laid over the current cell.
  freEdit_ = new QLineEdit(grid_->viewport());
  freEdit_->setObjectName("Text1");
  MakeFrequencyBox(freEdit_);
  freEdit_->setAlignment(Qt::AlignCenter);
  freEdit_->hide();
  nameEdit_ = new QLineEdit(grid_->viewport());
  nameEdit_->setObjectName("Text2");
  nameEdit_->hide();
  for (int k = 0; k < table::kListCount; ++k) {
    lists_[k] = new QComboBox(grid_->viewport());
    lists_[k]->setObjectName(QString("Combo%1").arg(k + 1));
    lists_[k]->setMaxVisibleItems(16);
    lists_[k]->hide();
    lists_[k]->installEventFilter(this);
    // activated is emitted only for user choices, not for setCurrentIndex, and the sync_ check
    // also drops any emitted while Sync runs.
    connect(lists_[k], &QComboBox::activated, this, [this](int index) {
      if (!sync_.Running()) page_.ListChanged(index);
    });
  }
  freEdit_->installEventFilter(this);
  nameEdit_->installEventFilter(this);
  grid_->installEventFilter(this);
  grid_->viewport()->installEventFilter(this);

  connect(freEdit_, &QLineEdit::textEdited, this,
          [this](const QString& t) { if (!sync_.Running()) page_.FreTextEdited(U(t)); });
  connect(nameEdit_, &QLineEdit::textEdited, this,
          [this](const QString& t) { if (!sync_.Running()) page_.NameTextEdited(U(t)); });
  connect(groupBox_, &QComboBox::activated, this, [this](int index) {
    if (!sync_.Running()) page_.GroupSelected(index);
  });
  connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row, int column, int, int) {
    // A row or column of -1 means no current cell and is not forwarded; row + 1 turns the grid row
    // into the page row.
    if (!sync_.Running() && row >= 0 && column >= 0) page_.GridCellChanged(row + 1, column);
  });
  connect(grid_, &QTableWidget::cellClicked, this, [this](int, int) {
    if (!sync_.Running()) page_.GridClick();
  });
  connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int, int) {
    if (!sync_.Running()) page_.GridDoubleClick();
  });
  connect(grid_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
    // With ScrollPerItem the scroll value is the index of the top visible row, so value 0 reports
    // page row 1; PlaceEditors runs even during Sync so the editor follows its cell.
    if (!sync_.Running()) page_.Scrolled(value + 1);
    PlaceEditors();
  });
  connect(grid_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int) { PlaceEditors(); });
  connect(editorButton_, &QPushButton::clicked, this, [this] { page_.EditorButton(); });
  connect(closeButton_, &QPushButton::clicked, this, [this] { CloseWindow(); });

  dblTimer_ = new QTimer(this);
  dblTimer_->setSingleShot(true);
  // Both timers are single-shot: each Start from the page gives at most one TimerFired.
  connect(dblTimer_, &QTimer::timeout, this, [this] { page_.TimerFired(PageTimer::DoubleClickGuard); });
  scrollTimer_ = new QTimer(this);
  scrollTimer_->setSingleShot(true);
  connect(scrollTimer_, &QTimer::timeout, this, [this] { page_.TimerFired(PageTimer::ScrollGuard); });

  resize(TwipsToPixels(this, table::kWindowWidthTwips), TwipsToPixels(this, table::kWindowHeightTwips, false));

  page_.SetListener(this);
  page_.Load();
  FitGridFont();
  Sync();
}

// Up to four passes, each measuring the list texts of columns 6 to 9 against their widths and
// shrinking the font by 0.5 pt when one does not fit; from 9 pt the passes try 9, 8.5 and 8 and
// the loop ends at 7.5, the floor no pass goes below.
void ChannelTableWindow::FitGridFont() {
  // The cells take a smaller font when the list texts of a column would not
  // fit its width otherwise (down to 7.5 points).
  QFont font = grid_->font();
  const int padding = 4;
  for (int attempt = 0; attempt < 4; ++attempt) {
    const QFontMetrics fm(font);
    bool fits = true;
    for (int c = 4; c <= 9 && fits; ++c) {
      const int width = grid_->columnWidth(c);
      for (const auto& item : page_.List(frmCommChInfo::ListOfColumn(c)).items)
        if (c >= 6 && fm.horizontalAdvance(Q(item)) + padding > width) fits = false;
    }
    if (fits || font.pointSizeF() <= 7.5) break;
    font.setPointSizeF(std::max(7.5, font.pointSizeF() - 0.5));
  }
  grid_->setFont(font);
}

// closeEvent normally unloads first and sets unloaded_; the destructor unloads only if the window
// is destroyed without being closed, and detaches the listener first so Unload cannot call Sync on
// a half-destroyed window.
ChannelTableWindow::~ChannelTableWindow() {
  DetachChildren(this);
  page_.SetListener(nullptr);
  if (!unloaded_) page_.Unload();
}

QSize ChannelTableWindow::sizeHint() const {
  return QSize(TwipsToPixels(this, table::kWindowWidthTwips),
               TwipsToPixels(this, table::kWindowHeightTwips, false));
}

// The grid only displays; editing happens in the overlaid editors, so item editing, header clicks,
// moving and resizing are all turned off.
void ChannelTableWindow::BuildGrid() {
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
  grid_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  grid_->verticalHeader()->hide();
  grid_->setContextMenuPolicy(Qt::PreventContextMenu);
  grid_->setCornerButtonEnabled(false);
  // Tab and hiding a focused editor would otherwise move the current cell.
  grid_->setTabKeyNavigation(false);
  grid_->setWordWrap(false);
  grid_->setTextElideMode(Qt::ElideNone);
  auto* header = grid_->horizontalHeader();
  header->setSectionsClickable(false);
  header->setSectionsMovable(false);
  header->setSectionResizeMode(QHeaderView::Fixed);
  header->setHighlightSections(false);
  header->setFixedHeight(TwipsToPixels(this, table::kTitleRowTwips, false));
  // Long titles wrap inside the high title row.
  header->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
  header->setTextElideMode(Qt::ElideNone);
  for (int c = 0; c < table::kColumns; ++c) {
    auto* title = new QTableWidgetItem;
    title->setForeground(Colour(table::kTitleColour));
    title->setTextAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    grid_->setHorizontalHeaderItem(c, title);
    // A column width of 0 twips hides the column instead of giving it zero width.
    if (table::kColumnTwips[c] == 0)
      grid_->setColumnHidden(c, true);
    else
      grid_->setColumnWidth(c, TwipsToPixels(this, table::kColumnTwips[c]));
  }
  // Rows as high as the grid's default (240 twips) or the font needs.
  const int rowHeight = std::max(TwipsToPixels(this, kRowTwips, false), fontMetrics().height() + 3);
  grid_->verticalHeader()->setMinimumSectionSize(1);
  grid_->verticalHeader()->setDefaultSectionSize(rowHeight);
  grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  for (int r = 0; r < table::kRows - 1; ++r) {
    for (int c = 0; c < table::kColumns; ++c) {
      auto* item = new QTableWidgetItem;
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      item->setTextAlignment(Qt::AlignCenter);
      if (c == 0) item->setForeground(Colour(table::kMemberColour));
      if (c == table::kColumns - 1) {
        item->setForeground(Colour(table::kEditorColumnColour));
        item->setBackground(Colour(table::kEditorColumnBack));
      }
      grid_->setItem(r, c, item);
    }
  }
  grid_->setFixedWidth(TwipsToPixels(this, table::kGridWidthTwips));
  // As high as the title row and the sixteen members (the window can still
  // scroll it when made smaller).
  grid_->setMinimumHeight(header->height() + 3 * rowHeight + 2 * grid_->frameWidth());
  // The full height with every member row is kept in gridHeight_ and used as the maximum, so the
  // grid never grows past its last row.
  gridHeight_ = header->height() + (table::kRows - 1) * rowHeight + 2 * grid_->frameWidth();
  grid_->setMaximumHeight(gridHeight_);
}

// Copies the page into the widgets inside sync_.Run, with signals also blocked; texts, items and
// the current cell are set only when they differ, so unchanged widgets are not repainted and an
// edit box's cursor is not reset.
void ChannelTableWindow::Sync() {
  sync_.Run([this] {
    QSignalBlocker blockGrid(grid_);
    QSignalBlocker blockGroup(groupBox_);

    setWindowTitle(Q(page_.Caption()));
    groupLabel_->setText(Q(page_.GroupLabel()));
    editorButton_->setText(Q(page_.EditorButtonText()));
    closeButton_->setText(Q(page_.CloseText()));
    // The group names are filled only once, while the box is still empty; later calls only move
    // the selection.
    if (groupBox_->count() == 0)
      for (const auto& g : page_.GroupItems()) groupBox_->addItem(Q(g));
    groupBox_->setCurrentIndex(page_.DisplayGroup());

    for (int c = 0; c < table::kColumns; ++c) {
      const QString title = Q(page_.Cell(0, c));
      if (grid_->horizontalHeaderItem(c)->text() != title) grid_->horizontalHeaderItem(c)->setText(title);
    }
    for (int r = 1; r < table::kRows; ++r)
      for (int c = 0; c < table::kColumns; ++c) {
        QTableWidgetItem* item = grid_->item(r - 1, c);
        const QString text = Q(page_.Cell(r, c));
        if (item->text() != text) item->setText(text);
      }
    if (grid_->currentRow() != page_.Row() - 1 || grid_->currentColumn() != page_.Col())
      grid_->setCurrentCell(page_.Row() - 1, page_.Col());

    for (int k = 0; k < table::kListCount; ++k) {
      QSignalBlocker blockList(lists_[k]);
      const auto& list = page_.List(k);
      // listItems_ caches what each combo box holds, so a box is cleared and refilled only when
      // the page's item list really changed.
      if (listItems_[k] != list.items) {
        lists_[k]->clear();
        for (const auto& item : list.items) lists_[k]->addItem(Q(item));
        listItems_[k] = list.items;
      }
      lists_[k]->setCurrentIndex(list.selected);
      lists_[k]->setEnabled(page_.EditorsEnabled());
    }
    {
      QSignalBlocker b1(freEdit_), b2(nameEdit_);
      if (freEdit_->text() != Q(page_.FreText())) freEdit_->setText(Q(page_.FreText()));
      if (nameEdit_->text() != Q(page_.NameText())) nameEdit_->setText(Q(page_.NameText()));
      freEdit_->setEnabled(page_.EditorsEnabled());
      nameEdit_->setEnabled(page_.EditorsEnabled());
    }
    // The editors are placed before focus is applied because ApplyFocus gives focus only to a
    // visible, enabled editor; the top row is reported last, after setCurrentCell may have
    // scrolled the grid.
    PlaceEditors();
    ApplyFocus();
    page_.NoteTopRow(grid_->verticalScrollBar()->value() + 1);
  });
}

// At most one editor is shown, chosen from the page's editor kind; a list editor needs ActiveList
// to be 0 or more.
void ChannelTableWindow::PlaceEditors() {
  const bool visible = page_.EditorVisible();
  const CellEditor kind = page_.ActiveEditor();
  QWidget* shown = nullptr;
  if (visible && kind == CellEditor::Fre) shown = freEdit_;
  if (visible && kind == CellEditor::Name) shown = nameEdit_;
  if (visible && kind == CellEditor::List && page_.ActiveList() >= 0) shown = lists_[page_.ActiveList()];
  QList<QWidget*> all{freEdit_, nameEdit_};
  for (auto* l : lists_) all.push_back(l);
  for (QWidget* w : all)
    if (w != shown && w->isVisible()) {
      // A focused editor hands the focus to the grid before it hides, so the focus does not move
      // on to some other control of the window.
      if (w->hasFocus()) grid_->setFocus();
      w->hide();
    }
  if (!shown) return;
  const QModelIndex index = grid_->model()->index(page_.EditorRow() - 1, page_.EditorCol());
  const QRect rect = grid_->visualRect(index);
  // A cell with no valid visual rectangle, such as one in a hidden column, gets no editor.
  if (!rect.isValid()) {
    shown->hide();
    return;
  }
  shown->setGeometry(rect);
  if (!shown->isVisible()) shown->show();
}

// Each focus request is applied once: with page serial 5 and focusSerial_ 4 it is applied and 5 is
// stored, and later Syncs skip it; while inactive the serial is not stored, so the request waits
// for activation.
void ChannelTableWindow::ApplyFocus() {
  if (page_.FocusSerial() == focusSerial_) return;
  if (!IsActive()) return;  // focus is taken only in the active window
  focusSerial_ = page_.FocusSerial();
  switch (page_.FocusRequest()) {
    case TableFocus::Grid: grid_->setFocus(); break;
    case TableFocus::Fre:
      if (freEdit_->isVisible() && freEdit_->isEnabled()) {
        freEdit_->setFocus();
        freEdit_->selectAll();
      }
      break;
    case TableFocus::Name:
      if (nameEdit_->isVisible() && nameEdit_->isEnabled()) {
        nameEdit_->setFocus();
        nameEdit_->selectAll();
      }
      break;
    case TableFocus::List: {
      const int k = page_.ActiveList();
      if (k >= 0 && lists_[k]->isVisible() && lists_[k]->isEnabled()) lists_[k]->setFocus();
      break;
    }
    case TableFocus::None: break;
  }
}

bool ChannelTableWindow::IsActive() const {
  if (subWindow_) return active_;
  return isActiveWindow();
}

// Repeated reports of the same state are ignored, so the page sees each Activate and Deactivate
// once per change.
void ChannelTableWindow::ActiveChanged(bool active) {
  if (active == active_) return;
  active_ = active;
  if (active) {
    page_.Activate();
    // The MDI area gives the focus to the window's last focus widget once the
    // activation is done; the page's wish comes after that.
    QTimer::singleShot(0, this, [this] {
      // Setting the stored serial one below the page's forces ApplyFocus to apply the current
      // request again, after the MDI area has restored its own focus widget.
      focusSerial_ = page_.FocusSerial() - 1;
      ApplyFocus();
    });
  } else {
    page_.Deactivate();
    page_.WindowLostFocus();
  }
}

// The MDI sub-window is found on the first show, once the window has been placed into it; if it is
// already the active sub-window no state change will follow, so activation is reported here.
void ChannelTableWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!subWindow_) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
      subWindow_ = sub;
      connect(sub, &QMdiSubWindow::windowStateChanged, this,
              [this](Qt::WindowStates, Qt::WindowStates now) { ActiveChanged(now.testFlag(Qt::WindowActive)); });
      if (sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub) ActiveChanged(true);
    }
  }
  if (!subWindow_ && isActiveWindow()) ActiveChanged(true);
}

void ChannelTableWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Inside an MDI area activation comes from windowStateChanged instead, so activation changes are
  // used only for a top-level window.
  if (event->type() == QEvent::ActivationChange && !subWindow_) ActiveChanged(isActiveWindow());
}

// The listener is cleared before Unload so nothing the page changes while unloading calls Sync;
// WA_DeleteOnClose then deletes the window, and the destructor skips the second Unload.
void ChannelTableWindow::closeEvent(QCloseEvent* event) {
  page_.SetListener(nullptr);
  if (!unloaded_) {
    unloaded_ = true;
    page_.Unload();
  }
  QWidget::closeEvent(event);
}

// Inside an MDI area the sub-window is closed so its frame goes with it; that close reaches this
// widget's closeEvent as well.
void ChannelTableWindow::CloseWindow() {
  if (subWindow_)
    subWindow_->close();
  else
    close();
}

// Any timer other than DoubleClickGuard selects scrollTimer_; starting a running single-shot timer
// restarts its interval.
void ChannelTableWindow::Start(PageTimer timer, int milliseconds) {
  (timer == PageTimer::DoubleClickGuard ? dblTimer_ : scrollTimer_)->start(milliseconds);
}

void ChannelTableWindow::Stop(PageTimer timer) {
  (timer == PageTimer::DoubleClickGuard ? dblTimer_ : scrollTimer_)->stop();
}

// Returning true swallows an event; focus events during Sync are let through but not reported,
// because those focus moves are the program's own.
bool ChannelTableWindow::eventFilter(QObject* watched, QEvent* event) {
  if (sync_.Running()) {
    // The program's own focus moves while copying the page are not the user's.
    if (event->type() == QEvent::FocusOut || event->type() == QEvent::FocusIn) return false;
  }
  const QEvent::Type type = event->type();
  if (watched == freEdit_ || watched == nameEdit_) {
    if (type == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (IsEnterKey(key)) {
        if (watched == freEdit_) page_.FreEnter(); else page_.NameEnter();
        return true;
      }
      const int code = KeyCode(key);
      // The page may refuse a character in the frequency box: Ctrl+V arrives as code 22, so a
      // refused 22 stops pasting; the name box passes every key except Enter.
      if (watched == freEdit_ && code >= 0 && !page_.FreKeyAccept(code)) return true;
      return false;
    }
    if (type == QEvent::FocusOut) {
      if (watched == freEdit_) page_.FreLostFocus(); else page_.NameLostFocus();
      return false;
    }
    if (type == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton)
      return true;  // no pasting of the selection
    return false;
  }
  for (int k = 0; k < table::kListCount; ++k) {
    if (watched != lists_[k]) continue;
    if (type == QEvent::KeyPress && IsEnterKey(static_cast<QKeyEvent*>(event))) {
      page_.ListEnter();
      return true;
    }
    return false;
  }
  if (watched == grid_ && type == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (IsEnterKey(key)) {
      page_.GridEnter();
      return true;
    }
    return false;
  }
  // A right press on the viewport goes to the page with its 1-based page row, column and screen
  // position, and is swallowed even outside any cell so it never changes the selection.
  if (watched == grid_->viewport() && type == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::RightButton) {
      const QModelIndex index = grid_->indexAt(mouse->position().toPoint());
      if (index.isValid()) {
        const QPoint global = mouse->globalPosition().toPoint();
        page_.GridRightPress(index.row() + 1, index.column(), global.x(), global.y());
      }
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

QWidget* CreateChannelTableWindow(ChannelsContext& ctx, QWidget* parent) {
  return new ChannelTableWindow(ctx, parent);
}

}  // namespace tq
