/*
 * FeatureWindow makes one Qt widget per control id of a FeaturePage. Sync copies the page's state
 * into the widgets inside sync_, so changes made by code are not sent back as user input. Picks,
 * clicks and edits are passed to the page through signals. Enter, typed keys and focus changes are
 * passed through eventFilter. The page answers through PageChanged, which runs Sync again.
 */
#include "FeatureWindow.h"

#include <algorithm>

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "channels/qt/ChannelWindows.h"
#include "channels/qt/QtText.h"
#include "features/core/FeaturePages.h"

namespace tq {

namespace {
constexpr int kListTwips = 1500;   // width of a list
constexpr int kColumnGapTwips = 400;
}  // namespace

FeatureWindow::FeatureWindow(std::unique_ptr<FeaturePage> page, QWidget* parent)
    : QWidget(parent), page_(std::move(page)) {
  setObjectName(Q(page_->Name()));
  setAttribute(Qt::WA_DeleteOnClose);
  // The page is opened before Build, which reads its tabs and controls. The listener is set only
  // after Build, so no PageChanged can Sync widgets that do not exist yet.
  page_->Open();
  Build();
  page_->SetListener(this);
  Sync();
  adjustSize();
}

FeatureWindow::~FeatureWindow() {
  DetachChildren(this);
  // The listener is cleared before Close, so nothing Close changes reaches a window being torn
  // down.
  page_->SetListener(nullptr);
  page_->Close();
}

void FeatureWindow::closeEvent(QCloseEvent* event) {
  page_->SetListener(nullptr);
  page_->Close();
  QWidget::closeEvent(event);
}

void FeatureWindow::Build() {
  auto* outer = new QVBoxLayout(this);
  // 100 twips between a label and its control.
  const int gap = TwipsToPixels(this, 100);
  const FeaturePage& p = *page_;
  const int tabCount = static_cast<int>(p.Tabs().size());

  // The containers: one per tab or frame, and the window itself.
  std::vector<QGridLayout*> grids;
  // grids and containers_ stay index-aligned: tab or frame t is index t. In the frame layout the
  // plain widget is last. In the tab layout there is no plain widget, so controls without a valid
  // tab go onto the last tab.
  auto newGrid = [&](QWidget* owner) {
    auto* g = new QGridLayout(owner);
    g->setHorizontalSpacing(gap);
    grids.push_back(g);
    containers_.push_back(owner);
    return g;
  };
  if (tabCount > 0 && !p.TabsAreFrames()) {
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("SSTab1");
    tabs_->tabBar()->installEventFilter(this);
    for (int t = 0; t < tabCount; ++t) {
      auto* w = new QWidget;
      newGrid(w);
      tabs_->addTab(w, QString());
    }
    outer->addWidget(tabs_);
  } else {
    auto* framesRow = new QHBoxLayout;
    for (int t = 0; t < tabCount; ++t) {
      auto* frame = new QGroupBox(this);
      frame->setObjectName(QString("Frame%1").arg(t + 1));
      newGrid(frame);
      framesRow->addWidget(frame);
    }
    if (tabCount > 0) outer->addLayout(framesRow);
    auto* plain = new QWidget(this);
    newGrid(plain);
    outer->addWidget(plain);
  }

  // The three per-control vectors are indexed by control id.
  widgets_.assign(static_cast<std::size_t>(p.Count()), nullptr);
  labels_.assign(static_cast<std::size_t>(p.Count()), nullptr);
  items_.assign(static_cast<std::size_t>(p.Count()), {});
  QHBoxLayout* joinRow = nullptr;
  for (int id = 0; id < p.Count(); ++id) {
    const FeatureControl& c = p.At(id);
    // Example: tab 5 on a page with three frames goes into the plain widget, the last container.
    const int container = (c.tab >= 0 && c.tab < tabCount) ? c.tab : static_cast<int>(grids.size()) - 1;
    QWidget* owner = containers_[static_cast<std::size_t>(container)];
    QGridLayout* grid = grids[static_cast<std::size_t>(container)];
    QWidget* w = nullptr;
    switch (c.kind) {
      case ControlKind::List: {
        auto* box = new QComboBox(owner);
        box->setMinimumWidth(TwipsToPixels(this, kListTwips));
        box->setMaxVisibleItems(16);
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        // User input that arrives while Sync runs is dropped, so a pick never echoes back into the
        // page.
        connect(box, &QComboBox::activated, this, [this, id](int i) { if (!sync_.Running()) page_->Pick(id, i); });
        w = box;
        break;
      }
      case ControlKind::Check: {
        auto* check = new QCheckBox(owner);
        connect(check, &QCheckBox::clicked, this, [this, id](bool on) { if (!sync_.Running()) page_->Click(id, on); });
        w = check;
        break;
      }
      case ControlKind::Box: {
        auto* edit = new QLineEdit(owner);
        // Wide enough for the longest text the box takes.
        const int textWidth = edit->fontMetrics().horizontalAdvance(QString(c.maxLength, QChar('W'))) + 12;
        edit->setMinimumWidth(std::max(TwipsToPixels(this, kListTwips), textWidth));
        if (c.maxLength > 0) edit->setMaxLength(c.maxLength);
        edit->setContextMenuPolicy(Qt::NoContextMenu);  // no pasting past the key filter
        edit->setAcceptDrops(false);
        connect(edit, &QLineEdit::textEdited, this,
                [this, id](const QString& t) { if (!sync_.Running()) page_->Edit(id, U(t)); });
        w = edit;
        break;
      }
    }
    w->setObjectName(Q(c.name));
    w->installEventFilter(this);
    widgets_[static_cast<std::size_t>(id)] = w;

    // Each column takes three grid columns: gap, label, widget. Example: column 1 puts its label
    // in grid column 3, its widget in 4, and the 400-twip gap in 2.
    const int col = c.column * 3;
    // A joined control has no cell or label of its own: it follows a dash in the previous
    // control's row.
    if (c.joinPrevious && joinRow) {
      auto* dash = new QLabel("-", owner);
      joinRow->addWidget(dash);
      joinRow->addWidget(w);
      continue;
    }
    // A control followed by a joined one gets a row layout in its cell, which the joined one
    // fills.
    const bool joinsNext = id + 1 < p.Count() && p.At(id + 1).joinPrevious;
    // A check shows its label as its own text (see Sync), so it gets no separate QLabel.
    if (c.kind != ControlKind::Check && !c.label.empty()) {
      auto* label = new QLabel(owner);
      label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      label->setObjectName(Q("lbl" + c.name));
      label->setBuddy(w);
      labels_[static_cast<std::size_t>(id)] = label;
      grid->addWidget(label, c.row, col);
    }
    if (joinsNext) {
      joinRow = new QHBoxLayout;
      joinRow->addWidget(w);
      grid->addLayout(joinRow, c.row, col + 1);
    } else {
      joinRow = nullptr;
      grid->addWidget(w, c.row, col + 1, Qt::AlignLeft);
    }
    if (c.column > 0) grid->setColumnMinimumWidth(col - 1, TwipsToPixels(this, kColumnGapTwips));
  }
  // A stretch in the row and column after the last one keeps the controls at the top left.
  for (QGridLayout* g : grids) {
    g->setRowStretch(g->rowCount(), 1);
    g->setColumnStretch(g->columnCount(), 1);
  }

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  close_ = new QPushButton(this);
  close_->setObjectName("CommandClose");
  connect(close_, &QPushButton::clicked, this, [this] {
    // Inside an MDI sub-window the sub-window is closed, otherwise this window is closed.
    if (QWidget* sub = parentWidget(); sub && sub->inherits("QMdiSubWindow"))
      sub->close();
    else
      close();
  });
  buttons->addWidget(close_);
  outer->addLayout(buttons);
}

int FeatureWindow::IdOf(QObject* widget) const {
  // Linear search; -1 for a watched object that is no control, such as the tab bar.
  for (std::size_t i = 0; i < widgets_.size(); ++i)
    if (widgets_[i] == widget) return static_cast<int>(i);
  return -1;
}

void FeatureWindow::Sync() {
  sync_.Run([this] {
    const FeaturePage& p = *page_;
    setWindowTitle(Q(p.Caption()));
    close_->setText(Q(p.CloseText()));
    for (std::size_t t = 0; t < p.Tabs().size(); ++t) {
      if (tabs_)
        tabs_->setTabText(static_cast<int>(t), Q(p.Tabs()[t]));
      else if (auto* frame = qobject_cast<QGroupBox*>(containers_[t]))
        frame->setTitle(Q(p.Tabs()[t]));
    }
    for (int id = 0; id < p.Count(); ++id) {
      const FeatureControl& c = p.At(id);
      QWidget* w = widgets_[static_cast<std::size_t>(id)];
      // Besides sync_, each widget's own signals are blocked while it is set.
      QSignalBlocker block(w);
      if (QLabel* label = labels_[static_cast<std::size_t>(id)]) label->setText(Q(c.label));
      if (auto* box = qobject_cast<QComboBox*>(w)) {
        auto& cache = items_[static_cast<std::size_t>(id)];
        // A list is refilled only when its items changed; items_ caches the last copy sent to the
        // widget.
        if (cache != c.items) {
          box->clear();
          for (const auto& item : c.items) box->addItem(Q(item));
          cache = c.items;
        }
        box->setCurrentIndex(c.selected);
      } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
        check->setText(Q(c.label));
        check->setChecked(c.checked);
      } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        const QString t = Q(c.text);
        // Setting the text only when it differs keeps the cursor in place while the user types.
        if (edit->text() != t) edit->setText(t);
      }
      // Enabled state comes from the page's Enabled(id), not directly from the control's field.
      w->setEnabled(p.Enabled(id));
    }
  });
}

bool FeatureWindow::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || sync_.Running()) return QWidget::eventFilter(watched, event);
  const int id = IdOf(watched);
  auto* edit = qobject_cast<QLineEdit*>(widget);

  // A middle click would paste the selection and bypass the key filter.
  if (type == QEvent::MouseButtonPress && edit && static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton)
    return true;  // no pasting of the selection

  if (type == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (IsEnterKey(key)) {
      // Enter moves on as Tab does; a box commits first.
      if (edit && id >= 0) page_->Commit(id);
      FocusNext(this, widget);
      return true;
    }
    // Keys on lists, checks and the tab bar go on unfiltered.
    if (!edit || id < 0) return false;
    const int code = KeyCode(key);
    if (code < 0) return false;
    // The page's FilterKey returns a negative value to drop a key, and another code to replace it.
    // A replacement is inserted by code, so the page is told the new text directly.
    const int accepted = page_->FilterKey(id, code);
    if (accepted < 0) return true;
    if (accepted != code) {
      // The filter turned the character into another (a-d into A-D).
      edit->insert(QString(QChar(accepted)));
      page_->Edit(id, U(edit->text()));
      return true;
    }
    return false;
  }
  if (edit && id >= 0 && type == QEvent::FocusOut) {
    // Losing focus to a popup does not commit.
    if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) page_->Commit(id);
    return false;
  }
  if (edit && id >= 0 && type == QEvent::FocusIn && page_->At(id).selectAllOnEntry) {
    // selectAll is deferred to the next event-loop turn, so the click that gave the focus does not
    // undo the selection.
    QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
    return false;
  }
  return QWidget::eventFilter(watched, event);
}

QWidget* CreateFeatureWindow(std::string_view name, FeatureContext& ctx, QWidget* parent) {
  std::unique_ptr<FeaturePage> page = CreateFeaturePage(name, ctx);
  // A name that is no feature page creates no window.
  if (!page) return nullptr;
  return new FeatureWindow(std::move(page), parent);
}

}  // namespace tq
