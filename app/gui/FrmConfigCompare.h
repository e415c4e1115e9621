#pragma once
// The window of Edit > Compare with file: the differences of the document
// from a data file or a configuration text, one line each as `tq318 diff`
// prints them; a double-click goes to the line's channel or page.
#include <QDialog>
#include <functional>
#include <vector>

#include "model/ConfigDiff.h"
#include "model/Ui.h"

class QListWidget;

namespace tq::gui {

class FrmConfigCompare : public QDialog {
 public:
  FrmConfigCompare(QWidget* parent, const TextSource& texts, const std::string& fileName,
                   std::vector<config::Difference> differences, std::function<void(const config::Difference&)> goTo);

 private:
  std::vector<config::Difference> differences_;
  std::function<void(const config::Difference&)> goTo_;
  QListWidget* list_ = nullptr;
};

}  // namespace tq::gui
