// The print list dialog in the program: opened from the File menu, its
// checks, and a report into a PDF file that leaves the open pages and the
// document as they were.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <filesystem>

#include "GuiFixture.h"
#include "RadioSimProcess.h"
#include "app/gui/FrmLocalInfo.h"
#include "features/qt/FeatureWindow.h"
#include "platform/core/IniFile.h"
#include "print/qt/FrmPrintList.h"
#include "support/FakeFileDialogs.h"
#include "support/PdfText.h"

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
  EXPECT_EQ(files.calls.back(), "save new.pdf PDF files (*.pdf)|*.pdf|All files (*)|*");

  // A name without an extension is a PDF file's.
  const std::string pdf = p.inst.dir / "report.pdf";
  files.saveAnswer = p.inst.dir / "report";
  Button(&dialog, "cmdPdf")->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_GT(std::filesystem::file_size(pdf), 1000u);
  EXPECT_FALSE(std::filesystem::exists(p.inst.dir / "report"));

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

// The list opens with the ticks of the last OK: the user's settings file
// keeps them from one run of the program to the next.
TEST(PrintWindow, TheListRemembersTheTicksOfTheLastOk) {
  StartedProgram p;
  p.OpenMainWindow();
  fakes::FakeFileDialogs files;
  files.saveAnswer = p.inst.dir / "ticks.pdf";
  {
    report::FrmPrintList dialog(&p.Main(), p.App().document, p.App().ui(), files, p.App().MySetupPath());
    Check(&dialog, "Check0")->click();
    Check(&dialog, "CheckDetails")->click();
    Check(&dialog, "Check5")->click();
    Button(&dialog, "cmdPdf")->click();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
  }
  EXPECT_EQ(ini::Read(p.App().MySetupPath(), "Print", "Sections"), "channels,alert");
  bool ticked = false;
  testing::DialogAnswer answer("FrmPrintList", [&](QWidget* d) {
    ticked = Check(d, "Check0")->isChecked() && Check(d, "CheckDetails")->isChecked() &&
             Check(d, "CheckDetails")->isEnabled() && Check(d, "Check5")->isChecked() &&
             !Check(d, "Check1")->isChecked();
    Button(d, "cmdCancel")->click();
  });
  p.Main().MenuAction("mnuPrint")->trigger();
  EXPECT_TRUE(answer.Done());
  EXPECT_TRUE(ticked);
}

// Every label of the radio information page with the value beside it, on
// one line of the report's text.
void ExpectPagePairsInPdf(FrmLocalInfo* page, const std::string& text) {
  int pairs = 0;
  for (QLabel* label : page->findChildren<QLabel*>()) {
    QWidget* buddy = label->buddy();
    if (buddy == nullptr) continue;
    QString value;
    if (auto* box = qobject_cast<QLineEdit*>(buddy)) value = box->text();
    if (auto* list = qobject_cast<QComboBox*>(buddy)) value = list->currentText();
    if (auto* lines = qobject_cast<QPlainTextEdit*>(buddy)) value = lines->toPlainText();
    const std::string l = label->text().toStdString();
    const std::string v = value.toStdString();
    bool found = false;
    std::size_t at = 0;
    while (!found && (at = text.find(l, at)) != std::string::npos) {
      const std::size_t end = text.find('\n', at);
      const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
      found = v.empty() || line.find(v, l.size()) != std::string::npos;
      at += l.size();
    }
    EXPECT_TRUE(found) << "'" << l << "' with '" << v << "'\n" << text;
    ++pairs;
  }
  EXPECT_EQ(pairs, 15);  // fourteen boxes and lists, the description's label on two lines
}

// The radio information of the report is the page's: nothing but labels
// before a radio-information read (not the defaults of a new document), the
// radio's own values after one.
TEST(PrintWindow, TheReportPrintsTheRadioInformationAsItsPageShowsIt) {
  if (!fakes::HasPoppler()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  testing::RadioSim sim;
  ASSERT_FALSE(sim.Device().empty());
  StartedProgram p(testing::kEnglishSetup, {}, sim.Device());
  p.OpenMainWindow();
  fakes::FakeFileDialogs files;
  auto printInfo = [&](const std::string& name) {
    files.saveAnswer = p.inst.dir / name;
    report::FrmPrintList dialog(&p.Main(), p.App().document, p.App().ui(), files);
    Check(&dialog, "Check7")->click();
    Button(&dialog, "cmdPdf")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    return fakes::PdfText(p.inst.dir / name);
  };
  const std::string before = printInfo("before.pdf");
  for (const char* value : {"0595", "-1-E-1", "001A", "MV734G"})
    EXPECT_EQ(before.find(value), std::string::npos) << value << "\n" << before;
  EXPECT_NE(before.find("Area Code"), std::string::npos) << before;
  p.program->Model().ShowPage(kRadioInfoPageName);  // the page before a read shows as little
  ExpectPagePairsInPdf(qobject_cast<FrmLocalInfo*>(p.Main().Page(kRadioInfoPageName)), before);
  p.Main().Close(kRadioInfoPageName);
  Settle();

  // The radio-information read, from the tree.
  QTreeWidgetItem* root = p.Main().Tree()->topLevelItem(0);
  for (int i = 0; i < root->childCount(); ++i)
    if (root->child(i)->data(0, Qt::UserRole).toString() == "N7") emit p.Main().Tree()->itemClicked(root->child(i), 0);
  ASSERT_TRUE(testing::WaitFor([&] { return p.Main().Page(kRadioInfoPageName) != nullptr; }, 30000));
  ASSERT_TRUE(testing::WaitFor([&] { return !p.program->Link().Busy(); }));
  auto* page = qobject_cast<FrmLocalInfo*>(p.Main().Page(kRadioInfoPageName));
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->BoxText(11), "RADIOSIM");
  const std::string after = printInfo("after.pdf");
  ExpectPagePairsInPdf(page, after);
  for (const char* value : {"2024010100000001", "0001", "RADIOSIM"})
    EXPECT_NE(after.find(value), std::string::npos) << value << "\n" << after;
  EXPECT_EQ(after.find("0595"), std::string::npos) << after;
}

TEST(PrintWindow, ThePdfNameFollowsTheDataFile) {
  EXPECT_EQ(report::FrmPrintList::SuggestedPdfName("/home/a/radio.dat"), "/home/a/radio.pdf");
  EXPECT_EQ(report::FrmPrintList::SuggestedPdfName("new.dat"), "new.pdf");
  EXPECT_EQ(report::FrmPrintList::SuggestedPdfName("noext"), "noext.pdf");
}

}  // namespace
}  // namespace tq::gui
