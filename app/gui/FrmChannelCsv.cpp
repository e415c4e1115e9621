/*
 * Holds the two dialogs for CSV channel import and export. FrmCsvImportOptions shows the file
 * name, a first-channel spin box and a replace check box. SetOptions presets its controls, and
 * Options reads them back when called. FrmCsvReport shows a report text, read-only, with an OK
 * button.
 */
#include "FrmChannelCsv.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "GuiText.h"
#include "StandardButtons.h"
#include "model/RadioImage.h"

namespace tq::gui {

FrmCsvImportOptions::FrmCsvImportOptions(QWidget* parent, const TextSource& texts, const std::string& fileName)
    : QDialog(parent) {
  setObjectName("frmCsvImport");
  setWindowTitle(Q(texts.Text(kKeyCsvImportTitle)));
  auto* file = new QLabel(QFileInfo(Q(fileName)).fileName(), this);
  file->setObjectName("lblFile");
  start_ = new QSpinBox(this);
  start_->setObjectName("spnStart");
  // The range is 1..kMaxChannels. QSpinBox clamps any value set outside this range, including one
  // passed to SetOptions.
  start_->setRange(1, kMaxChannels);
  replace_ = new QCheckBox(Q(texts.Text(kKeyCsvReplace)), this);
  replace_->setObjectName("chkReplace");
  auto* form = new QFormLayout;
  form->addRow(Q(texts.Text(kKeyCsvStart)), start_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(file);
  layout->addLayout(form);
  layout->addWidget(replace_);
  // The OK callback only accepts the dialog. Options is read afterwards by whoever ran it.
  layout->addLayout(OkCancelRow(this, texts, [this] { accept(); }, true));
  setMinimumWidth(360);
}

// Builds the options from the controls' current values, so the result matches what the user left
// in the dialog.
CsvImportOptions FrmCsvImportOptions::Options() const { return CsvImportOptions{start_->value(), replace_->isChecked()}; }

void FrmCsvImportOptions::SetOptions(const CsvImportOptions& options) {
  start_->setValue(options.start);
  replace_->setChecked(options.replace);
}

// titleKey picks the caption, so one class shows either an import report or an export report.
FrmCsvReport::FrmCsvReport(QWidget* parent, const TextSource& texts, int titleKey, const std::string& report)
    : QDialog(parent) {
  setObjectName("frmCsvReport");
  setWindowTitle(Q(texts.Text(titleKey)));
  auto* text = new QPlainTextEdit(Q(report), this);
  text->setObjectName("txtReport");
  text->setReadOnly(true);
  // Long lines wrap at the widget's width instead of needing a horizontal scroll.
  text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  auto* ok = TellOkButton(this, texts);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(ok);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text);
  layout->addLayout(row);
  resize(600, 340);
}

}  // namespace tq::gui
