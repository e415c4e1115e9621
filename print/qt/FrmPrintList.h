#pragma once
// The print list dialog "FrmPrintList": a thin window over PrintListModel.
// OK prints on a printer chosen in the system's printer dialog; the PDF
// button writes the report into a PDF file. The dialog closes only when the
// job ran to its end.
#include <QDialog>
#include <QPrinter>
#include <array>
#include <functional>
#include <memory>

#include "app/core/FileCommands.h"
#include "model/Document.h"
#include "print/core/PrintListModel.h"

class QCheckBox;
class QPushButton;

namespace tq::report {

class FrmPrintList : public QDialog {
  Q_OBJECT

 public:
  // settingsPath: the user's mysetup.ini, where the ticks are remembered
  // from one OK to the next opening (empty: not remembered).
  FrmPrintList(QWidget* parent, const Document& doc, const Ui& ui, FileDialogs& dialogs,
               const std::string& settingsPath = {});
  ~FrmPrintList() override;

  PrintListModel& Model() { return model_; }
  QPrinter& Printer() { return printer_; }
  // The system's printer dialog (true: print); tests replace it.
  std::function<bool(QPrinter&)> printerDialog;
  // The system's page-setup dialog; tests replace it.
  std::function<void(QPrinter&)> pageSetupDialog;

  // The file name the PDF dialog suggests: the data file's with ".pdf".
  static std::string SuggestedPdfName(const std::string& dataFile);

 private:
  class PrinterJob;
  class PdfJob;
  void Reshow();
  void Finish(bool done);

  const Document& doc_;
  const Ui& ui_;
  FileDialogs& dialogs_;
  PrintListModel model_;
  QPrinter printer_;
  std::array<QCheckBox*, kSectionCount> checks_{};
  QCheckBox* details_ = nullptr;
};

}  // namespace tq::report
