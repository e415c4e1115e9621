// File > Import channels (CSV) and Export channels (CSV) on screen
// (offscreen): the menu entries in both languages, the import choices, the
// report dialog, the channel page showing the imported list, and the export.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

#include "GuiFixture.h"
#include "channels/core/ChannelCsv.h"
#include "support/FakeFileDialogs.h"

namespace tq::gui {
namespace {

using testing::DialogAnswer;
using testing::Installation;
using testing::Settle;

// Same setup as the English one except CurrentLanguage=2, which starts the program in Chinese.
constexpr const char* kChineseSetup =
    "[language]\nIsFirstRun=0\ncomPort=1\nHandshaking=0\nStopBit=1\nLock=0\nFactory=0\nCurrentLanguage=2\n";

// A started program whose file dialogs answer from the test.
struct CsvProgram {
  Installation inst;
  fakes::FakeMessages messages;
  // Answers the program's file dialogs: the test sets openAnswer or saveAnswer before a menu
  // command, and the dialog calls are recorded in calls.
  fakes::FakeFileDialogs dialogs;
  std::unique_ptr<Program> program;

  // marker writes the test marker file before the program starts; the lock test passes it together
  // with Lock=1.
  explicit CsvProgram(const std::string& setup = testing::kEnglishSetup, bool marker = false) : inst(setup) {
    if (marker) inst.WriteTestMarker();
    ProgramOptions options;
    options.executablePath = inst.Executable();
    options.messages = &messages;
    options.fileDialogs = &dialogs;
    program = std::make_unique<Program>(options);
    program->Start();
    // Moves past the start screen, so the main window and its menus exist when the constructor
    // returns.
    if (FrmStart* s = program->StartScreen()) s->Elapsed();
    Settle();
  }
  // The program is reset here so that Settle can run the remaining deferred deletions while the
  // fake dialogs, messages and temporary folder it used still exist.
  ~CsvProgram() {
    program.reset();
    Settle();
  }
};

// A CSV of 12 channels, used as the open dialog's answer by the import tests.
const std::string kFixture = std::string(TQ_SOURCE_DIR) + "/tests/channels/csv/uhf_every_mode.csv";

TEST(ChannelCsvWindow, MenuEntriesInBothLanguages) {
  struct Case {
    const std::string setup;
    const char* import;
    const char* exportText;
  };
  // Menu texts keep the & accelerator: after the label in English, and in brackets after it in
  // Chinese.
  const Case cases[] = {
      {testing::kEnglishSetup, "&Import Channels (CSV)...", "&Export Channels (CSV)..."},
      {kChineseSetup, "导入信道(CSV)(&I)...", "导出信道(CSV)(&E)..."},
  };
  for (const Case& c : cases) {
    // Each case starts a fresh program from its own setup, so the language is chosen at start-up.
    CsvProgram p(c.setup);
    QAction* import = p.program->MainWindow()->MenuAction("mnuImportCsv");
    QAction* exportAction = p.program->MainWindow()->MenuAction("mnuExportCsv");
    ASSERT_NE(import, nullptr);
    ASSERT_NE(exportAction, nullptr);
    EXPECT_EQ(import->text(), QString::fromUtf8(c.import));
    EXPECT_EQ(exportAction->text(), QString::fromUtf8(c.exportText));
    EXPECT_TRUE(import->isVisible());
  }
}

TEST(ChannelCsvWindow, TheEditLockHidesImportButNotExport) {
  // With Lock=1 and the marker, import is hidden, because it would change the channels, while
  // export stays visible.
  CsvProgram p("[language]\nIsFirstRun=0\ncomPort=1\nHandshaking=0\nStopBit=1\nLock=1\nFactory=0\nCurrentLanguage=1\n",
               true);
  EXPECT_FALSE(p.program->MainWindow()->MenuAction("mnuImportCsv")->isVisible());
  EXPECT_TRUE(p.program->MainWindow()->MenuAction("mnuExportCsv")->isVisible());
}

TEST(ChannelCsvWindow, ImportShowsTheReportAndTheChannelPageTheList) {
  CsvProgram p;
  p.dialogs.openAnswer = kFixture;
  // Both answers must be armed before OnMenu, because the dialogs are modal and the answers fire
  // from timers inside their event loops.
  DialogAnswer choose("frmCsvImport", [](QWidget* dialog) {
    dialog->findChild<QSpinBox*>("spnStart")->setValue(3);
    dialog->findChild<QCheckBox*>("chkReplace")->setChecked(true);
    dialog->findChild<QPushButton*>("CommandOK")->click();
  });
  QString report;
  DialogAnswer shown("frmCsvReport", [&report](QWidget* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Import Channels (CSV)");
    report = dialog->findChild<QPlainTextEdit*>("txtReport")->toPlainText();
    dialog->findChild<QPushButton*>("CommandOK")->click();
  });
  // Returns only after both modal dialogs have closed, so Done() is already settled when the
  // checks below run.
  p.program->Model().OnMenu("mnuImportCsv");
  EXPECT_TRUE(choose.Done());
  EXPECT_TRUE(shown.Done());
  EXPECT_TRUE(report.contains("Channels imported: 12")) << report.toStdString();
  // Start 3 with 12 channels gives 3 to 3 + 12 - 1 = 14.
  EXPECT_TRUE(report.contains("Channel numbers: 3-14")) << report.toStdString();
  EXPECT_TRUE(report.contains("no channel names or comments")) << report.toStdString();
  const RadioImage& image = p.program->App().document.working;
  EXPECT_EQ(image.ChannelCount, 12);
  // Replace was ticked, so the channels that were there before are gone, and channel 1 is left
  // empty because numbering began at 3.
  EXPECT_EQ(FindChannel(image, 1), -1);
  EXPECT_GE(FindChannel(image, 14), 0);
  EXPECT_TRUE(p.messages.shown.empty());
  // The open channel page shows the new list.
  QWidget* page = p.program->MainWindow()->Page(kChannelPageName);
  ASSERT_NE(page, nullptr);
  auto* grid = page->findChild<QTableWidget*>();
  ASSERT_NE(grid, nullptr);
  // Row r of the grid shows member r + 1, so row 0 (channel 1) is blank and row 2 is channel 3,
  // the first imported one.
  EXPECT_EQ(grid->item(0, 1) ? grid->item(0, 1)->text() : QString(), "");
  ASSERT_NE(grid->item(2, 1), nullptr);
  EXPECT_EQ(grid->item(2, 1)->text(), "446.00625");
  EXPECT_EQ(grid->item(3, 2)->text(), "433.02500");
}

TEST(ChannelCsvWindow, CancelledChoiceChangesNothingAndExportWritesTheList) {
  CsvProgram p;
  // A full copy, compared afterwards to show that Cancel left every field alone.
  const RadioImage before = p.program->App().document.working;
  p.dialogs.openAnswer = kFixture;
  DialogAnswer cancel("frmCsvImport", [](QWidget* dialog) { dialog->findChild<QPushButton*>("CommandCancel")->click(); });
  p.program->Model().OnMenu("mnuImportCsv");
  EXPECT_TRUE(cancel.Done());
  EXPECT_TRUE(p.program->App().document.working == before);

  p.dialogs.saveAnswer = p.inst.dir / "out.csv";
  DialogAnswer shown("frmCsvReport", [](QWidget* dialog) { dialog->findChild<QPushButton*>("CommandOK")->click(); });
  p.program->Model().OnMenu("mnuExportCsv");
  EXPECT_TRUE(shown.Done());
  // The written file must match what ExportChannelsCsv produces for the same document, byte for
  // byte.
  EXPECT_EQ(fakes::ReadAll(p.inst.dir / "out.csv"), ExportChannelsCsv(p.program->App().document).text);
  // The last file-dialog call must carry the CSV filter, in the form description|pattern.
  EXPECT_NE(p.dialogs.calls.back().find("CSV channel list (*.csv)|*.csv"), std::string::npos);
}

}  // namespace
}  // namespace tq::gui
