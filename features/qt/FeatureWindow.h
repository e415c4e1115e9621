#pragma once
// The window of a feature page: a thin Qt view that lays out the page's
// controls (on tabs or in frames where the page has them), copies the page's
// state into the widgets and forwards picks, clicks, typing and focus changes.
#include <QPointer>
#include <QWidget>
#include <memory>
#include <string_view>
#include <vector>

#include "channels/qt/SyncGate.h"
#include "features/core/FeaturePage.h"

class QLabel;
class QPushButton;
class QTabWidget;

namespace tq {

class FeatureWindow : public QWidget, public DocumentPage, private PageListener {
  Q_OBJECT
 public:
  // Takes the page (not yet opened), opens it and shows its state.
  FeatureWindow(std::unique_ptr<FeaturePage> page, QWidget* parent = nullptr);
  ~FeatureWindow() override;

  FeaturePage& Page() { return *page_; }
  // The widget of control id (a QComboBox, QCheckBox or QLineEdit).
  QWidget* Control(int id) const { return widgets_[static_cast<std::size_t>(id)]; }
  QLabel* Label(int id) const { return labels_[static_cast<std::size_t>(id)]; }
  QTabWidget* Tabs() const { return tabs_; }
  QPushButton* CloseButton() const { return close_; }

  void Sync();
  // After Undo and Redo (the main window calls it on every open page).
  void ReShowDocument() override { page_->ReShowDocument(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void PageChanged() override { Sync(); }
  void Build();
  int IdOf(QObject* widget) const;

  std::unique_ptr<FeaturePage> page_;
  std::vector<QWidget*> widgets_;
  std::vector<QLabel*> labels_;
  std::vector<std::vector<std::string>> items_;
  std::vector<QWidget*> containers_;  // tabs or frames
  QTabWidget* tabs_ = nullptr;
  QPushButton* close_ = nullptr;
  SyncGate sync_;
};

// The window of the feature page of that name ("FrmOptional", "FrmDTMF", ...),
// or null for a name that is no feature page. It carries the window name as
// its object name and deletes itself when closed.
QWidget* CreateFeatureWindow(std::string_view name, FeatureContext& ctx, QWidget* parent = nullptr);

}  // namespace tq
