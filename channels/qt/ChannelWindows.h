#pragma once
// The channel table and channel editor windows: thin Qt views over the pages
// frmCommChInfo and FrmCHInfoEdit. The main window creates them with the
// factory functions and puts them into its MDI area; it finds them by their
// object names "frmCommChInfo" and "FrmCHInfoEdit" and talks to them through
// the store's views (store.Table(), store.Editor()) or through these classes.
#include <QPointer>
#include <QWidget>
#include <array>
#include <vector>

#include "channels/core/ChannelEditorPage.h"
#include "channels/core/ChannelTablePage.h"
#include "channels/core/ChannelsContext.h"
#include "channels/qt/SyncGate.h"
#include "model/WindowNames.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMdiSubWindow;
class QPushButton;
class QTableWidget;
class QTimer;

namespace tq {

inline constexpr const char* kChannelTableName = kWindowChannelTable;
inline constexpr const char* kChannelEditorName = kWindowChannelEditor;

// A window's children outlive the window's own part of its destruction:
// nothing they do while being destroyed may reach its page.
void DetachChildren(QObject* window);

// Enter moves on as Tab does: the focus goes to the next enabled, visible
// control of the window that takes the focus by Tab.
void FocusNext(QWidget* window, QWidget* from);

// Twips to pixels at the widget's logical DPI.
int TwipsToPixels(const QWidget* widget, int twips, bool horizontal = true);

class ChannelTableWindow : public QWidget, public DocumentPage, private PageListener, private PageTimers {
  Q_OBJECT
 public:
  ChannelTableWindow(ChannelsContext& ctx, QWidget* parent = nullptr);
  ~ChannelTableWindow() override;

  frmCommChInfo& Page() { return page_; }
  QTableWidget* Grid() const { return grid_; }
  QLineEdit* FreEdit() const { return freEdit_; }
  QLineEdit* NameEdit() const { return nameEdit_; }
  QComboBox* ListEdit(int k) const { return lists_[k]; }
  QComboBox* GroupBox() const { return groupBox_; }
  QPushButton* EditorButton() const { return editorButton_; }
  QPushButton* CloseButton() const { return closeButton_; }

  // For the main window: the table's position and its commands.
  int CurrentGroup() const { return page_.EditGroup(); }
  int CurrentRow() const { return page_.Row(); }
  void SetSaveEditData() { page_.SetSaveEditData(); }
  void ReShowAllTxFre(bool offsetDisplay) { page_.ReShowAllTxFre(offsetDisplay); }
  void ReShowChInfoByLanguage() { page_.ReShowChInfoByLanguage(); }
  void ReShowDocument() override { page_.ReShowDocument(); }

  // Copies the page's state into the widgets.
  void Sync();
  // 11800 x 6400 twips.
  QSize sizeHint() const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void PageChanged() override { Sync(); }
  void Start(PageTimer timer, int milliseconds) override;
  void Stop(PageTimer timer) override;
  void BuildGrid();
  void FitGridFont();
  void PlaceEditors();
  void ApplyFocus();
  void ActiveChanged(bool active);
  bool IsActive() const;
  void CloseWindow();

  ChannelsContext& ctx_;
  frmCommChInfo page_;
  QLabel* groupLabel_ = nullptr;
  QComboBox* groupBox_ = nullptr;
  QTableWidget* grid_ = nullptr;
  QLineEdit* freEdit_ = nullptr;
  QLineEdit* nameEdit_ = nullptr;
  std::array<QComboBox*, table::kListCount> lists_{};
  std::array<std::vector<std::string>, table::kListCount> listItems_{};
  QPushButton* editorButton_ = nullptr;
  QPushButton* closeButton_ = nullptr;
  QTimer* dblTimer_ = nullptr;
  QTimer* scrollTimer_ = nullptr;
  QPointer<QMdiSubWindow> subWindow_;
  int gridHeight_ = 0;
  SyncGate sync_;
  bool active_ = false;
  bool unloaded_ = false;
  unsigned focusSerial_ = 0;
};

class ChannelEditorWindow : public QWidget, public DocumentPage, private PageListener {
  Q_OBJECT
 public:
  ChannelEditorWindow(ChannelsContext& ctx, QWidget* parent = nullptr);
  ~ChannelEditorWindow() override;

  FrmCHInfoEdit& Page() { return page_; }
  void ReShowDocument() override { page_.ReShowDocument(); }
  QComboBox* GroupBox() const { return groupBox_; }
  QComboBox* MemberBox() const { return memberBox_; }
  QLineEdit* RxEdit() const { return rxEdit_; }
  QLineEdit* TxEdit() const { return txEdit_; }
  QLineEdit* NameEdit(int i) const { return names_[i]; }
  QLineEdit* IdEdit() const { return idEdit_; }
  QComboBox* List(int k) const { return lists_[k]; }
  QCheckBox* Check(int k) const { return checks_[k]; }

  void Sync();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void PageChanged() override { Sync(); }
  void ApplyFocus();
  void SetListItems(QComboBox* box, std::vector<std::string>& cache, const EditorList& list);

  ChannelsContext& ctx_;
  FrmCHInfoEdit page_;
  QLabel* groupLabel_ = nullptr;
  QLabel* memberLabel_ = nullptr;
  QLabel* rxLabel_ = nullptr;
  QLabel* txLabel_ = nullptr;
  QLabel* nameLabel_ = nullptr;
  QLabel* idLabel_ = nullptr;
  std::array<QLabel*, editor::kListCount> listLabels_{};
  QComboBox* groupBox_ = nullptr;
  QComboBox* memberBox_ = nullptr;
  QLineEdit* rxEdit_ = nullptr;
  QLineEdit* txEdit_ = nullptr;
  std::array<QLineEdit*, editor::kNameBoxes> names_{};
  QLineEdit* idEdit_ = nullptr;
  std::array<QComboBox*, editor::kListCount> lists_{};
  std::array<std::vector<std::string>, editor::kListCount> listItems_{};
  std::array<QCheckBox*, editor::kCheckCount> checks_{};
  SyncGate sync_;
  bool unloaded_ = false;
  unsigned focusSerial_ = 0;
};

// Factories the main window calls. The windows carry the object names
// "frmCommChInfo" and "FrmCHInfoEdit" and delete themselves when closed.
QWidget* CreateChannelTableWindow(ChannelsContext& ctx, QWidget* parent = nullptr);
QWidget* CreateChannelEditorWindow(ChannelsContext& ctx, QWidget* parent = nullptr);

}  // namespace tq
