// File > Export/Import configuration (text) and Edit > Compare with file on
// screen (offscreen): the menu entries in both languages, the import report
// and its one undo step, a refused text changing nothing, and the list of
// differences leading to the channel or page of a line.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "GuiFixture.h"
#include "app/core/ConfigTextFiles.h"
#include "channels/core/ChannelStore.h"
#include "support/FakeFileDialogs.h"
#include "support/TempDir.h"

namespace tq::gui {
namespace {

using testing::DialogAnswer;
using testing::Settle;

// A started program whose file dialogs answer from the test.
struct TextProgram {
  fakes::FakeFileDialogs dialogs;
  testing::StartedProgram started;
  std::unique_ptr<Program>& program = started.program;
  fakes::FakeMessages& messages = started.messages;

  explicit TextProgram(const std::string& setup = testing::kEnglishSetup) : started(setup, {}, {}, &dialogs) {
    started.OpenMainWindow();
  }
  Document& Doc() { return program->App().document; }
  // Runs a menu command whose report dialog is answered with OK; returns the report.
  QString RunWithReport(const char* menu, const QString& title) {
    QString report;
    DialogAnswer shown("frmCsvReport", [&](QWidget* dialog) {
      EXPECT_EQ(dialog->windowTitle(), title);
      report = dialog->findChild<QPlainTextEdit*>("txtReport")->toPlainText();
      dialog->findChild<QPushButton*>("CommandOK")->click();
    });
    program->Model().OnMenu(menu);
    EXPECT_TRUE(shown.Done()) << menu;
    return report;
  }
};

TEST(ConfigTextWindow, MenuEntriesInBothLanguages) {
  struct Case {
    std::string setup;
    const char* exportText;
    const char* importText;
    const char* compare;
  };
  const Case cases[] = {
      {testing::kEnglishSetup, "Export Configuration (&Text)...", "Import Configuration (Te&xt)...",
       "Co&mpare with File..."},
      {"[language]\nIsFirstRun=0\ncomPort=1\nHandshaking=0\nStopBit=1\nLock=0\nFactory=0\nCurrentLanguage=2\n",
       "导出配置(文本)(&T)...", "导入配置(文本)(&X)...", "与文件比较(&M)..."},
  };
  for (const Case& c : cases) {
    TextProgram p(c.setup);
    FrmMain* main = p.program->MainWindow();
    EXPECT_EQ(main->MenuAction("mnuExportConfig")->text(), QString::fromUtf8(c.exportText));
    EXPECT_EQ(main->MenuAction("mnuImportConfig")->text(), QString::fromUtf8(c.importText));
    EXPECT_EQ(main->MenuAction("mnuCompare")->text(), QString::fromUtf8(c.compare));
    EXPECT_TRUE(main->MenuAction("mnuImportConfig")->isVisible());
  }
}

TEST(ConfigTextWindow, ImportReportsWhatItFilledInAndIsOneUndoStep) {
  TextProgram p;
  fakes::TempDir dir;
  const RadioImage before = p.Doc().working;
  p.dialogs.openAnswer = dir.Write("part.yaml", "channels:\n  - number: 20\n    rx: 446.00625\n    power: Low\n"
                                                "Settings.Scan.Priority1Channel: 4\n");
  const QString report = p.RunWithReport("mnuImportConfig", "Import Configuration (Text)");
  EXPECT_TRUE(report.startsWith("Imported. Values not in the text, filled in:")) << report.toStdString();
  EXPECT_TRUE(report.contains("CH 20 rx-step: 1 (derived from the frequency)")) << report.toStdString();
  EXPECT_TRUE(report.contains("Settings.Scan.ScanMode: \"On\" (from the document)")) << report.toStdString();
  const RadioImage& image = p.Doc().working;
  ASSERT_EQ(image.ChannelCount, 1);
  EXPECT_EQ(image.Channels[0].ChNo, 20);
  EXPECT_EQ(image.Settings.Scan[Priority1Channel], 4);
  EXPECT_TRUE(p.messages.shown.empty());
  EXPECT_EQ(p.Doc().history.UndoCount(), 1u);
  EXPECT_EQ(p.Doc().history.UndoName().key, kKeyConfigImportMenu);
  p.program->Model().OnMenu("mnuUndo");
  EXPECT_TRUE(p.Doc().working == before);
}

TEST(ConfigTextWindow, ARefusedTextChangesNothing) {
  TextProgram p;
  fakes::TempDir dir;
  const RadioImage before = p.Doc().working;
  p.dialogs.openAnswer = dir.Write("bad.yaml", "channels:\n  - number: 5\n    power: Mega\n");
  const QString report = p.RunWithReport("mnuImportConfig", "Import Configuration (Text)");
  EXPECT_TRUE(report.startsWith("The text was not imported; nothing was changed:")) << report.toStdString();
  EXPECT_TRUE(report.contains("bad.yaml:3:12: CH 5 power (TxPower)")) << report.toStdString();
  EXPECT_TRUE(p.Doc().working == before);
  EXPECT_EQ(p.Doc().history.UndoCount(), 0u);
}

// In the Chinese window the reasons of a refusal are Chinese too; the place,
// the field's name and the values stay as the text writes them. A reason the
// language has no text for stays English rather than going missing.
TEST(ConfigTextWindow, ARefusalInTheChineseWindowGivesItsReasonsInChinese) {
  TextProgram p("[language]\nIsFirstRun=0\ncomPort=1\nHandshaking=0\nStopBit=1\nLock=0\nFactory=0\nCurrentLanguage=2\n");
  fakes::TempDir dir;
  p.dialogs.openAnswer = dir.Write("bad.yaml",
                                   "channels:\n"
                                   "  - number: 5\n"
                                   "    power: Mega\n"
                                   "    rx: 999.5\n"
                                   "  - number: 6\n"
                                   "    colour: red\n"
                                   "  - number: 5\n"
                                   "  - number: 200\n"
                                   "Settings.Scan.Priority1Channel: many\n"
                                   "favourite: 1\n"
                                   "channels: []\n");
  const QString report = p.RunWithReport("mnuImportConfig", QString::fromUtf8("导入配置(文本)"));
  const std::string r = report.toStdString();
  for (const char* line : {
           "bad.yaml:3:12: CH 5 power (TxPower): \"Mega\" 不是可用的值; 可用的值： Low, Middle, High\n",
           "bad.yaml:4:9: CH 5 rx (RxFre): \"999.5\" 超出频段范围; 可用的值： 400.00000 至 480.00000 MHz 之间、最多五位小数的频率\n",
           "bad.yaml:6:5: colour: 未知的信道字段; 可用的值： number, ",
           "bad.yaml:7:13: number (ChNo): 信道 5 重复出现\n",
           "bad.yaml:8:13: number (ChNo): 不是有效的信道号; 可用的值： 1 至 128\n",
           "bad.yaml:9:33: Settings.Scan.Priority1Channel: \"many\" 不是可用的值; 可用的值： ",
           "bad.yaml:10:1: favourite: 未知的键; 可用的值： model、band、channels，或 tq318 show 列出的设置名称\n",
           "bad.yaml:11:1: channels: 该键重复出现\n",
       })
    EXPECT_NE(r.find(line), std::string::npos) << line << "\n" << r;
  EXPECT_EQ(r.find("unknown"), std::string::npos) << r;
  // What is accepted is said in Chinese too (only the values stay as written).
  for (const char* english : {"as tq318 show lists it", "a frequency from", "1 to 128"}) {
    const auto at = r.find(english);
    EXPECT_TRUE(at == std::string::npos || r.rfind("\n", at) == r.rfind("\n", r.find("a new channel needs")))
        << english << "\n" << r;
  }
  // A reason without a text in the language: the whole line as tq318 gives it.
  EXPECT_NE(r.find("bad.yaml:2:5: CH 5 rx (RxFre): a new channel needs its receive frequency; accepted: "),
            std::string::npos)
      << r;
}

TEST(ConfigTextWindow, CompareListsTheDifferencesAndADoubleClickGoesThere) {
  TextProgram p;
  fakes::TempDir dir;
  p.dialogs.saveAnswer = dir / "doc.yaml";
  const QString written = p.RunWithReport("mnuExportConfig", "Export Configuration (Text)");
  EXPECT_TRUE(written.contains("doc.yaml")) << written.toStdString();

  // The document moves on: channel 1's power and the scan mode.
  p.Doc().working.Channels[0].TxPower = 0;
  p.Doc().working.Settings.Scan[ScanMode] = 0;
  p.dialogs.openAnswer = dir / "doc.yaml";
  p.program->Model().OnMenu("mnuCompare");
  Settle();
  QWidget* window = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "frmCompare" && w->isVisible()) window = w;
  ASSERT_NE(window, nullptr);
  auto* list = window->findChild<QListWidget*>("lstDifferences");
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->item(0)->text(), "CH 1 power: Low -> High");
  EXPECT_EQ(list->item(1)->text(), "Settings.Scan.ScanMode: Off -> On");
  EXPECT_EQ(window->findChild<QLabel*>("lblSummary")->text(), "2 differences");

  emit list->itemDoubleClicked(list->item(1));
  Settle();
  EXPECT_NE(p.program->MainWindow()->Page(kWindowScan), nullptr);
  emit list->itemDoubleClicked(list->item(0));
  Settle();
  EXPECT_NE(p.program->MainWindow()->Page(kChannelPageName), nullptr);
  EXPECT_EQ(p.program->Store().Position().row, 1);
  window->close();
  Settle();
}

}  // namespace
}  // namespace tq::gui
