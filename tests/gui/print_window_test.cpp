// The print list dialog in the program: opened from the File menu, its
// checks, and a report into a PDF file that leaves the open pages and the
// document as they were.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <filesystem>

#include "GuiFixture.h"
#include "features/qt/FeatureWindow.h"
#include "print/qt/FrmPrintList.h"
#include "support/FakeFileDialogs.h"

namespace tq::gui {
namespace {

using testing::Settle;
using testing::StartedProgram;

QCheckBox* Check(QWidget* w, const char* name) { return w->findChild<QCheckBox*>(name); }
QPushButton* Button(QWidget* w, const char* name) { return w->findChild<QPushButton*>(name); }

TEST(PrintWindow, FileMenuPrintOpensTheListWithNothingTicked) {
  StartedProgram p;
  p.OpenMainWindow();
  bool clean = false;
  testing::DialogAnswer answer("FrmPrintList", [&](QWidget* d) {
    clean = !Check(d, "Check0")->isChecked() && !Check(d, "CheckDetails")->isEnabled() &&
            d->windowTitle() == "Print";
    Button(d, "cmdCancel")->click();
  });
  p.Main().MenuAction("mnuPrint")->trigger();
  EXPECT_TRUE(answer.Done());
  EXPECT_TRUE(clean);
}

TEST(PrintWindow, PdfReportLeavesOpenPagesAndTheDocumentAsTheyWere) {
  StartedProgram p;
  p.OpenMainWindow();
  p.program->Model().OnTreeNode("N4");  // the DTMF page
  Settle();
  ASSERT_NE(p.Main().Page("FrmDTMF"), nullptr);
  const Document before = p.App().document;

  fakes::FakeFileDialogs files;
  report::FrmPrintList dialog(&p.Main(), p.App().document, p.App().ui(), files);
  dialog.show();
  Settle();
  // Nothing chosen: the warning, and the dialog stays.
  Button(&dialog, "cmdPdf")->click();
  EXPECT_EQ(p.messages.Keys().back(), 29230);
  EXPECT_TRUE(dialog.isVisible());

  Check(&dialog, "Check2")->click();
  Check(&dialog, "Check0")->click();
  EXPECT_TRUE(Check(&dialog, "CheckDetails")->isEnabled());
  Button(&dialog, "cmdClearAll")->click();
  EXPECT_FALSE(Check(&dialog, "Check2")->isChecked());
  EXPECT_FALSE(Check(&dialog, "CheckDetails")->isEnabled());
  Button(&dialog, "cmdSelectAll")->click();
  EXPECT_TRUE(Check(&dialog, "Check7")->isChecked());

  // The file dialog cancelled: nothing written, the dialog stays.
  Button(&dialog, "cmdPdf")->click();
  EXPECT_TRUE(dialog.isVisible());
  ASSERT_FALSE(files.calls.empty());
  EXPECT_EQ(files.calls.back(), "save new.pdf PDF (*.pdf)");

  const std::string pdf = p.inst.dir / "report.pdf";
  files.saveAnswer = pdf;
  Button(&dialog, "cmdPdf")->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_GT(std::filesystem::file_size(pdf), 1000u);

  Settle();
  EXPECT_NE(p.Main().Page("FrmDTMF"), nullptr);  // still open
  EXPECT_TRUE(p.App().document.working == before.working);
  EXPECT_TRUE(p.App().document.workingSide == before.workingSide);
}

TEST(PrintWindow, ThePrinterJobCancelledKeepsTheDialogOpen) {
  StartedProgram p;
  p.OpenMainWindow();
  fakes::FakeFileDialogs files;
  report::FrmPrintList dialog(&p.Main(), p.App().document, p.App().ui(), files);
  int asked = 0;
  dialog.printerDialog = [&](QPrinter&) {
    ++asked;
    return false;
  };
  dialog.show();
  Check(&dialog, "Check1")->click();
  Button(&dialog, "cmdOK")->click();
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_NE(dialog.result(), QDialog::Accepted);
}

TEST(PrintWindow, ThePdfNameFollowsTheDataFile) {
  EXPECT_EQ(report::FrmPrintList::SuggestedPdfName("/home/a/radio.dat"), "/home/a/radio.pdf");
  EXPECT_EQ(report::FrmPrintList::SuggestedPdfName("new.dat"), "new.pdf");
  EXPECT_EQ(report::FrmPrintList::SuggestedPdfName("noext"), "noext.pdf");
}

}  // namespace
}  // namespace tq::gui
