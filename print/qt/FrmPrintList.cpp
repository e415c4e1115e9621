/*
 * Builds the print list dialog's widgets over a PrintListModel and routes every button through the
 * model: a tick, Select all or Clear all changes the model, then Reshow copies the model's ticks
 * and the details box's enabled state back into the widgets. OK and the PDF button each hand a
 * short-lived job object to model_.Ok. PrinterJob paints on printer_ after the printer dialog, and
 * PdfJob writes a file on the paper last set on printer_. Finish closes the dialog only when Ok
 * reports true.
 */
#include "FrmPrintList.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>

#include "ReportPainter.h"

namespace tq::report {

namespace {
// Language key of the message shown when the PDF file cannot be written.
constexpr int kKeyFileFailed = 9002;
QString Q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

// The job on the printer: the printer dialog, then the pages.
class FrmPrintList::PrinterJob : public PrintJob {
 public:
  explicit PrinterJob(FrmPrintList& w) : w_(w) {}
  // Portrait is set again before each printer dialog, and the report is built only after the
  // dialog, so it uses the printable area and font metrics of the printer and paper chosen there;
  // a cancelled dialog returns false and keeps the dialog open.
  bool Run(const Choices& choices) override {
    QPrinter& printer = w_.printer_;
    printer.setPageOrientation(QPageLayout::Portrait);
    if (!w_.printerDialog(printer)) return false;  // cancelled: silently
    const Report report = BuildReportFor(printer, w_.doc_, w_.ui_, choices);
    return PaintReport(report, printer, IsChineseTexts(w_.ui_.texts));
  }

 private:
  FrmPrintList& w_;
};

// The job into a PDF file chosen in the save dialog.
class FrmPrintList::PdfJob : public PrintJob {
 public:
  explicit PdfJob(FrmPrintList& w) : w_(w) {}
  bool Run(const Choices& choices) override {
    const std::string filter = w_.ui_.Text(kKeyPdfFilter);
    const auto chosen = w_.dialogs_.ChooseSaveFile(SuggestedPdfName(w_.doc_.fileName), filter);
    // No file name, or an empty one, from the save dialog counts as a cancelled job.
    if (!chosen || chosen->empty()) return false;
    // A name typed without an extension is a PDF file's.
    const std::optional<std::string> path = AddFilterExtension(*chosen, filter);
    // The PDF uses the paper last set on printer_ by page setup; a Custom id names no size of its
    // own, so it falls back to the locale's paper.
    const QPageSize::PageSizeId paper = w_.printer_.pageLayout().pageSize().id();
    QString why;
    if (!WriteReportPdf(w_.doc_, w_.ui_, choices, paper == QPageSize::Custom ? LocalePaper() : paper, Q(*path),
                        why)) {
      w_.ui_.Show(kKeyFileFailed, Buttons::Ok, Icon::Critical);
      return false;
    }
    return true;
  }

 private:
  FrmPrintList& w_;
};

// printer_ starts on the locale's paper in portrait. The two dialog hooks default to system
// dialogs parented to this window; jobs call them through the members, so a hook replaced after
// construction is the one used.
FrmPrintList::FrmPrintList(QWidget* parent, const Document& doc, const Ui& ui, FileDialogs& dialogs,
                           const std::string& settingsPath)
    : QDialog(parent),
      doc_(doc),
      ui_(ui),
      dialogs_(dialogs),
      model_(ui, settingsPath),
      printer_(QPrinter::HighResolution) {
  setObjectName("FrmPrintList");
  setWindowTitle(Q(model_.Title()));
  printer_.setPageSize(QPageSize(LocalePaper()));
  printer_.setPageOrientation(QPageLayout::Portrait);
  printerDialog = [this](QPrinter& printer) {
    QPrintDialog dialog(&printer, this);
    return dialog.exec() == QDialog::Accepted;
  };
  pageSetupDialog = [this](QPrinter& printer) {
    QPageSetupDialog dialog(&printer, this);
    dialog.exec();
  };

  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  // Box i stands for section i in both its object name and the model calls, so the grid rows
  // follow Section's order.
  for (int i = 0; i < kSectionCount; ++i) {
    auto* check = new QCheckBox(Q(model_.CheckCaption(i)), this);
    check->setObjectName(QString("Check%1").arg(i));
    // clicked, unlike toggled, is not emitted by setChecked, so Reshow's updates do not loop back
    // into the model.
    connect(check, &QCheckBox::clicked, this, [this, i](bool on) {
      model_.SetCheck(i, on);
      Reshow();
    });
    checks_[static_cast<std::size_t>(i)] = check;
    grid->addWidget(check, i, 0);
  }
  details_ = new QCheckBox(Q(model_.DetailsCaption()), this);
  details_->setObjectName("CheckDetails");
  connect(details_, &QCheckBox::clicked, this, [this](bool on) {
    model_.SetDetails(on);
    Reshow();
  });
  grid->addWidget(details_, 0, 1);
  layout->addLayout(grid);

  // With autoDefault off, a focused button does not become the default; Enter presses only OK.
  auto button = [this](const char* name, int key) {
    auto* b = new QPushButton(Q(model_.Text(key)), this);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
  };
  auto* row = new QHBoxLayout;
  QPushButton* all = button("cmdSelectAll", kKeySelectAll);
  QPushButton* none = button("cmdClearAll", kKeyClearAll);
  QPushButton* setup = button("cmdPrinterSetup", kKeyPrinterSetup);
  row->addWidget(all);
  row->addWidget(none);
  row->addWidget(setup);
  layout->addLayout(row);
  auto* bottom = new QHBoxLayout;
  QPushButton* pdf = button("cmdPdf", kKeyPdf);
  QPushButton* ok = button("cmdOK", kKeyOk);
  QPushButton* cancel = button("cmdCancel", kKeyCancel);
  ok->setDefault(true);
  bottom->addWidget(pdf);
  bottom->addStretch();
  bottom->addWidget(ok);
  bottom->addWidget(cancel);
  layout->addLayout(bottom);

  connect(all, &QPushButton::clicked, this, [this] {
    model_.SelectAll();
    Reshow();
  });
  connect(none, &QPushButton::clicked, this, [this] {
    model_.ClearAll();
    Reshow();
  });
  // Page setup edits printer_, which both jobs read when they run.
  connect(setup, &QPushButton::clicked, this, [this] { pageSetupDialog(printer_); });
  connect(ok, &QPushButton::clicked, this, [this] {
    // The job lives only for the Ok call and reaches back into this dialog's printer, document and
    // texts.
    PrinterJob job(*this);
    Finish(model_.Ok(job));
  });
  connect(pdf, &QPushButton::clicked, this, [this] {
    PdfJob job(*this);
    Finish(model_.Ok(job));
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // The first Reshow brings the widgets into line with the ticks the model starts with.
  Reshow();
}

FrmPrintList::~FrmPrintList() = default;

// An empty data file name gives "report.pdf"; "data/a.dat" gives "data/a.pdf"; a name without an
// extension gets ".pdf" appended.
std::string FrmPrintList::SuggestedPdfName(const std::string& dataFile) {
  std::filesystem::path p(dataFile.empty() ? std::string("report.dat") : dataFile);
  p.replace_extension(".pdf");
  return p.string();
}

void FrmPrintList::Reshow() {
  // Rewrites every box from the model, so a change in one place (Select all, or a tick that
  // disables details) shows everywhere.
  for (int i = 0; i < kSectionCount; ++i) checks_[static_cast<std::size_t>(i)]->setChecked(model_.Checked(i));
  details_->setChecked(model_.DetailsChecked());
  details_->setEnabled(model_.DetailsEnabled());
}

void FrmPrintList::Finish(bool done) {
  if (done) accept();  // a failed or cancelled job leaves the dialog open
}

}  // namespace tq::report
