#pragma once
// The windows of File > Import channels (CSV) and Export channels (CSV): the
// import choices (first channel, clear the list first) and the report of an
// import or export. The work itself is in channels/core/ChannelCsv.
#include <QDialog>

#include "channels/core/ChannelCsv.h"
#include "model/Ui.h"

class QCheckBox;
class QSpinBox;

namespace tq::gui {

class FrmCsvImportOptions : public QDialog {
 public:
  FrmCsvImportOptions(QWidget* parent, const TextSource& texts, const std::string& fileName);
  CsvImportOptions Options() const;
  void SetOptions(const CsvImportOptions& options);

 private:
  QSpinBox* start_;
  QCheckBox* replace_;
};

class FrmCsvReport : public QDialog {
 public:
  FrmCsvReport(QWidget* parent, const TextSource& texts, int titleKey, const std::string& report);
};

}  // namespace tq::gui
