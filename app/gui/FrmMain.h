#pragma once
// frmMain: the multiple-document main window. It shows the state of
// MainWindowModel (menu, toolbar, tree, status bar, caption, background) and
// forwards clicks, keys, activation and closing; the child windows live in
// its client area, one per window name.
#include <QMainWindow>
#include <QMap>
#include <functional>
#include <map>

#include "app/core/MainWindowModel.h"

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QSplitter;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace tq::gui {

class FrmMain : public QMainWindow, public ChildWindows {
  Q_OBJECT

 public:
  // Makes a page's widget; null when it cannot be made.
  using PageFactory = std::function<QWidget*()>;

  explicit FrmMain(QWidget* parent = nullptr);
  ~FrmMain() override;

  // The model is set once, before the window is shown.
  void SetModel(MainWindowModel* model);
  // Whether the window may close (the exit steps); false keeps it open.
  void SetCloseHandler(std::function<bool()> handler) { closeHandler_ = std::move(handler); }
  void SetActivateHandler(std::function<void()> handler) { activateHandler_ = std::move(handler); }
  // The pages this window can open, by window name.
  void RegisterPage(const std::string& name, PageFactory factory) { factories_[name] = std::move(factory); }

  // Copies the model's state into the widgets.
  void SyncFromModel();

  // --- ChildWindows ---
  bool IsOpen(const std::string& name) const override;
  bool CanCreate(const std::string& name) const override;
  bool Create(const std::string& name) override;
  void Focus(const std::string& name) override;
  void Close(const std::string& name) override;
  void CloseAll() override;
  void Cascade() override;
  void Tile() override;
  void StoreChannelEdit() override;
  void ReShowPages() override;
  void SetStoreChannelEdit(std::function<void()> f) { storeChannelEdit_ = std::move(f); }

  // --- For the program and tests ---
  QMdiArea* Area() const { return area_; }
  QTreeWidget* Tree() const { return tree_; }
  QToolBar* ToolBar() const { return toolbar_; }
  QAction* MenuAction(const std::string& name) const;
  QAction* ButtonAction(const std::string& key) const;
  QMenu* ChannelEditMenu() const;
  QMdiSubWindow* SubWindow(const std::string& name) const;
  // Fills the end of the Window menu with the open child windows (done each
  // time the menu opens); the entries, separator first.
  void ListOpenWindows();
  const std::vector<QAction*>& WindowListEntries() const { return windowList_; }
  QWidget* Page(const std::string& name) const;
  QString StatusText() const;  // panel 1
  QString StatusModelText() const;
  QString StatusPortText() const;
  // The pixmap tiled behind the child windows (null when none).
  bool HasBackground() const { return hasBackground_; }

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenu();
  void BuildToolBar();
  void SyncTree();
  void OnTreeClicked(QTreeWidgetItem* item);

  MainWindowModel* model_ = nullptr;
  std::function<bool()> closeHandler_;
  std::function<void()> activateHandler_;
  std::function<void()> storeChannelEdit_;
  std::map<std::string, PageFactory> factories_;
  std::map<std::string, QAction*> menuActions_;
  std::map<std::string, QMenu*> menus_;
  std::map<std::string, QAction*> buttonActions_;
  std::vector<QAction*> windowList_;
  QToolBar* toolbar_;
  QSplitter* splitter_;
  QTreeWidget* tree_;
  QMdiArea* area_;
  QLabel* statusText_;
  QLabel* statusModel_;
  QLabel* statusPort_;
  QString backgroundPath_;
  bool hasBackground_ = false;
  std::vector<std::pair<std::string, std::string>> shownTree_;
  std::string shownRoot_;
  bool syncing_ = false;
};

}  // namespace tq::gui
