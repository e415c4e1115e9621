#pragma once
// The common file dialogs on QFileDialog. The program's filters have the form
// "<description> (*.dat)|*.dat"; Qt takes "<description> (*.dat)". A name
// typed into the save dialog without an extension gets the filter's.
#include <QPointer>
#include <QString>
#include <QWidget>

#include "app/core/FileCommands.h"

namespace tq::gui {

// "A (*.dat)|*.dat|B|*.ted" gives "A (*.dat);;B (*.ted)"; patterns given
// as "*.dat;*.yaml" are listed as Qt takes them, "(*.dat *.yaml)".
QString QtFilter(const std::string& filter);

// Object names of the two dialogs, for tests and pictures.
inline constexpr const char* kOpenFileDialogName = "FileOpenDialog";
inline constexpr const char* kSaveFileDialogName = "FileSaveDialog";

class QtFileDialogs : public FileDialogs {
 public:
  void SetParent(QWidget* parent) { parent_ = parent; }
  std::optional<std::string> ChooseOpenFile(const std::string& filter) override;
  std::optional<std::string> ChooseSaveFile(const std::string& currentName, const std::string& filter) override;

 private:
  QPointer<QWidget> parent_;
};

}  // namespace tq::gui
