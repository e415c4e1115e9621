#pragma once
// The changes a write makes to the radio, shown before it: where the backup
// of the radio was kept, one line per differing field (radio -> document),
// the count, and the question to write.
#include <QDialog>

#include "app/core/WindowSafeWrite.h"

class QListWidget;

namespace tq::gui {

class FrmWritePreview : public QDialog {
 public:
  FrmWritePreview(QWidget* parent, const WritePreview& preview, const TextSource& texts);
  QListWidget* List() const { return list_; }

 private:
  QListWidget* list_ = nullptr;
};

}  // namespace tq::gui
