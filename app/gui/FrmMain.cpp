/*
 * Builds the main window from MainWindowModel and keeps it in step with the model. SetModel builds
 * the menus and toolbar actions once, keyed by entry name. SyncFromModel later copies text,
 * visibility, enabled and checked state, the status panels, the background and the tree into them.
 * Menu and button triggers call back into the model, but any trigger that arrives while syncing_
 * is set is dropped, and a toolbar click also resyncs at once. Child windows are QMdiSubWindows
 * named after their window name; an empty name marks one that is closed or waiting for deletion,
 * and every lookup skips those.
 */
#include "FrmMain.h"

#include <QAction>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>

#include "GuiText.h"
#include "ToolIcons.h"
#include "app/core/WindowPlacement.h"

namespace tq::gui {
namespace {

// Item data role that holds a tree node's key; OnTreeClicked reads it back to tell the model which
// node was clicked.
constexpr int kNodeKeyRole = Qt::UserRole;
constexpr int kMinTreeTwips = 300;  // the tree pane never gets narrower

}  // namespace

// Creates every widget up front; the tree and the MDI area are parented to the splitter. The model
// is not read here, and SyncFromModel does nothing until SetModel has run.
FrmMain::FrmMain(QWidget* parent)
    : QMainWindow(parent),
      toolbar_(new QToolBar(this)),
      splitter_(new QSplitter(Qt::Horizontal, this)),
      tree_(new QTreeWidget(splitter_)),
      area_(new QMdiArea(splitter_)),
      statusText_(new QLabel(this)),
      statusModel_(new QLabel(this)),
      statusPort_(new QLabel(this)) {
  setObjectName("frmMain");
  toolbar_->setObjectName("Toolbar1");
  toolbar_->setMovable(false);
  toolbar_->setIconSize(QSize(24, 24));
  addToolBar(toolbar_);

  tree_->setObjectName("TreeView1");
  tree_->setHeaderHidden(true);
  // Twips are turned into pixels with the screen's horizontal DPI, so the minimum follows the
  // display scaling.
  tree_->setMinimumWidth(TwipsToPixels(kMinTreeTwips, logicalDpiX()));
  area_->setObjectName("MDIClient");
  area_->setMinimumWidth(200);
  // A child window larger than the work area scrolls inside it.
  area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  splitter_->addWidget(tree_);
  splitter_->addWidget(area_);
  // The tree keeps its width when the window is resized and only the MDI area stretches; with
  // collapsing off, neither pane can be dragged down to zero.
  splitter_->setStretchFactor(0, 0);
  splitter_->setStretchFactor(1, 1);
  splitter_->setChildrenCollapsible(false);
  splitter_->setSizes({200, 800});
  setCentralWidget(splitter_);
  connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { OnTreeClicked(item); });

  statusText_->setObjectName("StatusPanel1");
  statusModel_->setObjectName("StatusPanel2");
  statusPort_->setObjectName("StatusPanel3");
  statusModel_->setFrameShape(QFrame::StyledPanel);
  statusPort_->setFrameShape(QFrame::StyledPanel);
  // Stretch 1 lets the text panel take all free width, while the model and port panels stay at the
  // right as permanent widgets.
  statusBar()->addWidget(statusText_, 1);
  statusBar()->addPermanentWidget(statusModel_);
  statusBar()->addPermanentWidget(statusPort_);
}

FrmMain::~FrmMain() {
  // Pages go before the window parts they may call back into.
  area_->closeAllSubWindows();
}

// The menus and toolbar are built only here, so the model's entry lists must be complete when this
// is called.
void FrmMain::SetModel(MainWindowModel* model) {
  model_ = model;
  BuildMenu();
  BuildToolBar();
}

// Entries are taken in model order: an entry with no parent makes a menu, and any other entry
// joins its parent's menu, which must come earlier in the list because menus_.at throws otherwise.
void FrmMain::BuildMenu() {
  for (const MenuEntry& e : model_->Menu()) {
    if (e.parent.empty()) {
      auto* menu = new QMenu(menuBar());
      // The channel-edit menu (shown while the channel page is active) stands
      // before Help rather than after it.
      const auto help = menus_.find("mnuHelp");
      // If Help has not been built yet, the null position makes insertMenu append this menu at the
      // end like the others.
      const bool beforeHelp = e.name == "MnuCHEdit" && help != menus_.end();
      menuBar()->insertMenu(beforeHelp ? help->second->menuAction() : nullptr, menu);
      menu->setObjectName(Q(e.name));
      menu->menuAction()->setObjectName(Q(e.name));
      menus_[e.name] = menu;
      menuActions_[e.name] = menu->menuAction();
      continue;
    }
    QMenu* menu = menus_.at(e.parent);
    if (e.separatorBefore) menu->addSeparator();
    // The text is left empty here; SyncFromModel supplies it.
    QAction* a = menu->addAction(QString());
    a->setObjectName(Q(e.name));
    a->setCheckable(e.checkable);
    if (!e.shortcut.empty()) {
      // "Ctrl+Y; Ctrl+Shift+Z": more than one key for one entry.
      a->setShortcuts(QKeySequence::listFromString(Q(e.shortcut)));
      // The shortcuts work anywhere within this main window, including inside the child pages.
      a->setShortcutContext(Qt::WindowShortcut);
    }
    // The name is copied so that the lambda holds its own string, not a reference into the model's
    // menu list.
    const std::string name = e.name;
    connect(a, &QAction::triggered, this, [this, name] {
      if (!syncing_) model_->OnMenu(name);
    });
    menuActions_[e.name] = a;
  }
  // The channel-edit menu also pops up over the channel table.
  menus_.at("MnuCHEdit")->setObjectName("MnuCHEdit");
  // The list of open windows is rebuilt each time the Window menu opens.
  connect(menus_.at("mnuWindow"), &QMenu::aboutToShow, this, &FrmMain::ListOpenWindows);
}

// The Window menu ends with the open child windows, numbered, the active one
// checked; choosing one brings it to the front.
void FrmMain::ListOpenWindows() {
  QMenu* menu = menus_.at("mnuWindow");
  // Drops the entries of the previous opening, separator included, before the new list is built.
  for (QAction* a : windowList_) {
    menu->removeAction(a);
    a->deleteLater();
  }
  windowList_.clear();
  int n = 0;
  for (QMdiSubWindow* w : area_->subWindowList()) {
    // Windows with no name (closed, awaiting deletion) and hidden windows are left out.
    if (w->objectName().isEmpty() || w->isHidden()) continue;
    // The separator is added only before the first listed window, so with no open windows nothing
    // is appended.
    if (n == 0) windowList_.push_back(menu->addSeparator());
    ++n;
    QString title = w->windowTitle();
    // Each & is doubled so that a window title is not read as a mnemonic marker.
    title.replace('&', "&&");
    // Windows 1 to 9 get an &n mnemonic, and from 10 on the number is plain text: window 3 shows
    // as "&3 Title", window 12 as "12 Title".
    QAction* a = menu->addAction((n < 10 ? QString("&%1 ").arg(n) : QString("%1 ").arg(n)) + title);
    a->setCheckable(true);
    a->setChecked(w == area_->activeSubWindow());
    // The QPointer turns null if the window is deleted while the menu entry still exists, so a
    // stale entry does nothing.
    connect(a, &QAction::triggered, this, [this, sub = QPointer<QMdiSubWindow>(w)] {
      if (!sub) return;
      if (sub->isMinimized()) sub->showNormal();
      area_->setActiveSubWindow(sub);
    });
    windowList_.push_back(a);
  }
}

void FrmMain::BuildToolBar() {
  // position is the next slot expected. A button placed beyond it gets one separator before it,
  // however many slots were skipped: positions 1, 2, 5 give button 1, button 2, one separator,
  // then button 5.
  int position = 1;
  for (const ToolButton& b : model_->Buttons()) {
    // Free positions between the buttons are separators.
    if (b.position > position) toolbar_->addSeparator();
    position = b.position + 1;
    QAction* a = toolbar_->addAction(ToolIcon(b.key), QString());
    a->setObjectName(Q(b.key));
    a->setCheckable(b.toggle);
    const std::string key = b.key;
    // The checked state goes to the model, then the whole window is resynced so that every control
    // reflects the change.
    connect(a, &QAction::triggered, this, [this, key](bool checked) {
      if (!syncing_) model_->OnButton(key, checked);
      SyncFromModel();
    });
    buttonActions_[b.key] = a;
  }
}

void FrmMain::SyncFromModel() {
  if (model_ == nullptr) return;
  syncing_ = true;
  setWindowTitle(Q(model_->Caption()));
  for (const MenuEntry& e : model_->Menu()) {
    QAction* a = menuActions_.at(e.name);
    // FindMenu must find the parent entry. A sub-entry is shown only when both it and its
    // top-level menu are visible.
    const bool parentVisible = e.parent.empty() || model_->FindMenu(e.parent)->visible;
    a->setText(Q(e.text));
    a->setVisible(e.visible && parentVisible);
    a->setEnabled(e.enabled);
    if (e.checkable) a->setChecked(e.checked);
    // Top-level entries also set the QMenu title, which is what the menu bar displays.
    if (e.parent.empty()) menus_.at(e.name)->setTitle(Q(e.text));
  }
  for (const ToolButton& b : model_->Buttons()) {
    QAction* a = buttonActions_.at(b.key);
    a->setToolTip(Q(b.tip));
    // A button without a tip uses its key as its text.
    a->setText(Q(b.tip.empty() ? b.key : b.tip));
    a->setVisible(b.visible);
    a->setEnabled(b.enabled);
    if (b.toggle) a->setChecked(b.pressed);
  }
  toolbar_->setVisible(model_->ToolbarVisible());
  tree_->setVisible(model_->TreeVisible());
  statusBar()->setVisible(model_->StatusBarVisible());
  statusText_->setText(Q(model_->StatusText()));
  statusModel_->setText(Q(model_->StatusModel()));
  statusPort_->setText(Q(model_->StatusPort()));
  const QString bk = Q(model_->BackgroundPicture());
  // The picture is loaded only when the path changes. An empty path, or a file that fails to load,
  // falls back to the palette's dark brush.
  if (bk != backgroundPath_) {
    backgroundPath_ = bk;
    QPixmap tile;
    hasBackground_ = !bk.isEmpty() && tile.load(bk);
    area_->setBackground(hasBackground_ ? QBrush(tile) : palette().brush(QPalette::Dark));
  }
  SyncTree();
  syncing_ = false;
}

void FrmMain::SyncTree() {
  std::vector<std::pair<std::string, std::string>> nodes;
  for (const TreeNode& n : model_->Tree()) nodes.emplace_back(n.key, n.text);
  // The tree is rebuilt only when a node key or text, or the root text, has changed, or when the
  // root item is missing. On the first call both cached values are empty, so the count check
  // forces the root to be built even for an empty model.
  if (nodes == shownTree_ && model_->RootText() == shownRoot_ && tree_->topLevelItemCount() == 1) return;
  shownTree_ = nodes;
  shownRoot_ = model_->RootText();
  tree_->clear();
  auto* root = new QTreeWidgetItem(tree_, QStringList{Q(shownRoot_)});
  // The root carries the key N0, which reaches the model on a click like any other node key.
  root->setData(0, kNodeKeyRole, QString("N0"));
  root->setIcon(0, ToolIcon("N0"));
  for (const auto& [key, text] : nodes) {
    auto* item = new QTreeWidgetItem(root, QStringList{Q(text)});
    item->setData(0, kNodeKeyRole, Q(key));
    item->setIcon(0, ToolIcon("Node"));
  }
  root->setExpanded(true);
}

void FrmMain::OnTreeClicked(QTreeWidgetItem* item) {
  if (item == nullptr || model_ == nullptr) return;
  model_->OnTreeNode(S(item->data(0, kNodeKeyRole).toString()));
}

// These lookups return null for unknown names, unlike the at() calls used while building.
QAction* FrmMain::MenuAction(const std::string& name) const {
  const auto it = menuActions_.find(name);
  return it == menuActions_.end() ? nullptr : it->second;
}

QAction* FrmMain::ButtonAction(const std::string& key) const {
  const auto it = buttonActions_.find(key);
  return it == buttonActions_.end() ? nullptr : it->second;
}

QMenu* FrmMain::ChannelEditMenu() const {
  const auto it = menus_.find("MnuCHEdit");
  return it == menus_.end() ? nullptr : it->second;
}

QString FrmMain::StatusText() const { return statusText_->text(); }
QString FrmMain::StatusModelText() const { return statusModel_->text(); }
QString FrmMain::StatusPortText() const { return statusPort_->text(); }

// --- Child windows ---

QMdiSubWindow* FrmMain::SubWindow(const std::string& name) const {
  const QString n = Q(name);
  // A closed window may wait for its deletion; it is no longer open.
  for (QMdiSubWindow* w : area_->subWindowList())
    if (w->objectName() == n && !w->isHidden()) return w;
  return nullptr;
}

QWidget* FrmMain::Page(const std::string& name) const {
  QMdiSubWindow* w = SubWindow(name);
  return w != nullptr ? w->widget() : nullptr;
}

bool FrmMain::IsOpen(const std::string& name) const { return SubWindow(name) != nullptr; }

bool FrmMain::CanCreate(const std::string& name) const { return factories_.count(name) != 0; }

// Returns false when no factory is registered for the name or the factory returns null. It does
// not look for an open window of the same name; IsOpen answers that.
bool FrmMain::Create(const std::string& name) {
  const auto it = factories_.find(name);
  if (it == factories_.end()) return false;
  QWidget* page = it->second();
  if (page == nullptr) return false;
  QMdiSubWindow* sub = area_->addSubWindow(page);
  sub->setObjectName(Q(name));
  // The sub-window is deleted on close together with its page.
  sub->setAttribute(Qt::WA_DeleteOnClose);
  // A closed page leaves the list at once, so it can be opened again.
  connect(page, &QObject::destroyed, sub, [sub] { sub->setObjectName(QString()); });
  page->show();
  sub->show();
  area_->setActiveSubWindow(sub);
  return true;
}

void FrmMain::Focus(const std::string& name) {
  // Does nothing when no open window has that name.
  if (QMdiSubWindow* w = SubWindow(name)) {
    if (w->isMinimized()) w->showNormal();
    area_->setActiveSubWindow(w);
    w->widget()->setFocus();
  }
}

namespace {

// Closes a child window; its name goes at once, unless it refused to close.
void CloseSub(QMdiSubWindow* w) {
  const QString name = w->objectName();
  // The name is cleared before close() so that lookups made during closing already skip this
  // window; if the close is refused, the name is put back.
  w->setObjectName(QString());
  if (!w->close()) w->setObjectName(name);
}

}  // namespace

void FrmMain::Close(const std::string& name) {
  if (QMdiSubWindow* w = SubWindow(name)) CloseSub(w);
}

void FrmMain::CloseAll() {
  // Every named window is asked to close; one that refuses stays open and keeps its name.
  for (QMdiSubWindow* w : area_->subWindowList())
    if (!w->objectName().isEmpty()) CloseSub(w);
}

void FrmMain::Cascade() { area_->cascadeSubWindows(); }

void FrmMain::Tile() { area_->tileSubWindows(); }

void FrmMain::ReShowPages() {
  for (QMdiSubWindow* w : area_->subWindowList()) {
    if (w->objectName().isEmpty()) continue;  // closed, waiting for deletion
    // Only pages that are DocumentPages are told to show their document again; other pages are
    // skipped.
    if (auto* page = dynamic_cast<DocumentPage*>(w->widget())) page->ReShowDocument();
  }
}

void FrmMain::StoreChannelEdit() {
  // Does nothing until SetStoreChannelEdit has supplied a function.
  if (storeChannelEdit_) storeChannelEdit_();
}

// --- Events ---

bool FrmMain::event(QEvent* e) {
  // The activation handler runs before the base class processes the event.
  if (e->type() == QEvent::WindowActivate && activateHandler_) activateHandler_();
  return QMainWindow::event(e);
}

void FrmMain::closeEvent(QCloseEvent* e) {
  // Without a handler the window simply closes; a handler that returns false keeps it open.
  if (closeHandler_ && !closeHandler_()) {
    e->ignore();
    return;
  }
  e->accept();
}

}  // namespace tq::gui
