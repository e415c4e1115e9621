// Program > Write to radio with the write options, against the simulated
// radio on a pseudo-terminal: the backup holds the radio as it was before the
// write, the document stays the user's, a backups folder that cannot be made
// stops the write with the radio unchanged, and the read back names a field
// the radio did not keep.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <filesystem>

#include "GuiFixture.h"
#include "RadioSimProcess.h"
#include "app/gui/FrmWritePreview.h"
#include "cli/VerifyCompare.h"
#include "link/ModCommFun.h"
#include "model/BackupFolder.h"
#include "model/DataFile.h"
#include "platform/qt/QtSerialPort.h"
#include "support/RadioDump.h"

namespace tq::gui {
namespace {

using fakes::FileBytes;
using fakes::UnpackedMemory;

namespace fs = std::filesystem;
using testing::DialogAnswer;
using testing::RadioSim;
using testing::StartedProgram;
using testing::WaitFor;

std::vector<cli::Difference> Compare(const Document& a, const Document& b, const TextSource& texts) {
  return cli::CompareImages(a.working, a.workingSide, b.working, b.workingSide, texts, a.Fre(nullptr));
}

// The sample radio: a radio in use, with channels and settings of its own.
QStringList SampleRadio(QStringList more = {}) {
  return QStringList{"--memory", QString::fromStdString((fs::path(TQ_DIST_ROOT).parent_path() / "sample" /
                                                         "sample-radio.bin").string())} +
         more;
}

std::string WithWriteOptions(const std::string& writeOptions) {
  return std::string(testing::kEnglishSetup) + "[WriteOptions]\n" + writeOptions;
}

class SafeWriteWindow : public ::testing::Test {
 protected:
  // The simulated radio's memory before any write: its dump when stopped untouched.
  void SetUp() override {
    {
      RadioSim sim(SampleRadio({"--dump-on-exit", QString::fromStdString(dir / "before.bin")}));
      ASSERT_FALSE(sim.Device().empty());
      sim.Stop();
    }
    before = FileBytes(dir / "before.bin");
    ASSERT_EQ(before.size(), 8192u);
  }

  // Starts the write from the toolbar and waits for its end.
  int Write(StartedProgram& p) {
    int end = -1;
    QObject::connect(p.program.get(), &Program::safeWriteEnded, [&](int e) { end = e; });
    p.Main().ButtonAction("WriteRadio")->trigger();
    EXPECT_TRUE(WaitFor([&] { return end >= 0; }, 120000));
    return end;
  }

  fakes::TempDir dir;
  std::vector<std::uint8_t> before;
};

TEST_F(SafeWriteWindow, TheBackupHoldsTheRadioAsItWasAndTheDocumentStaysTheUsers) {
  RadioSim sim(SampleRadio({"--dump-on-exit", QString::fromStdString(dir / "after.bin")}));
  ASSERT_FALSE(sim.Device().empty());
  StartedProgram p(WithWriteOptions("Backup=1\nVerify=1\n"), {}, sim.Device());
  p.OpenMainWindow();
  Document& doc = p.App().document;
  // A change the write is to make, as a page would store it.
  doc.working.Channels[0].RxFre = "44050000";
  doc.fileName = "/somewhere/mine.dat";
  doc.untitled = false;
  const RadioImage working = doc.working;
  const bool changed = Changed(doc);
  const std::size_t undoSteps = doc.history.UndoCount();
  const QWidget* channelPage = p.Main().Page(kChannelPageName);
  ASSERT_NE(channelPage, nullptr);

  QStringList lines;
  DialogAnswer preview("FrmWritePreview", [&](QWidget* dialog) {
    auto* list = dialog->findChild<QListWidget*>("lstDifferences");
    for (int i = 0; list != nullptr && i < list->count(); ++i) lines << list->item(i)->text();
    dialog->findChild<QPushButton*>("CommandWrite")->click();
  });
  EXPECT_EQ(Write(p), static_cast<int>(SafeWriteEnd::Written));
  EXPECT_TRUE(preview.Done());
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [](const QString& l) { return l.startsWith("CH 1 rx: ") && l.endsWith(" -> 440.50000"); }))
      << lines.join("\n").toStdString();
  // The preview was the question; the outcome is told once, after the read back.
  EXPECT_EQ(p.messages.Keys(), (std::vector<int>{9134}));
  EXPECT_EQ(p.messages.shown[0].text, p.App().texts.Text(9010) + "\n" + p.App().texts.Text(9134));

  const auto backups = ListBackups(p.inst.dir / "backups");
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_EQ(p.program->SafeWrite().BackupPath(), backups[0]);
  EXPECT_FALSE(ParseBackupName(fs::path(backups[0]).filename().string()).serial.empty()) << backups[0];
  Document backup;
  fakes::FakeUi quiet;
  ASSERT_EQ(OpenDataFile(backup, backups[0], quiet.ui, p.App().versions.Table(), nullptr), FileStatus::Ok);
  EXPECT_TRUE(Compare(backup, UnpackedMemory(before), p.App().texts).empty());

  // The reads left the document alone: its data, name, changed state and pages.
  EXPECT_EQ(doc.working, working);
  EXPECT_EQ(doc.fileName, "/somewhere/mine.dat");
  EXPECT_FALSE(doc.untitled);
  EXPECT_EQ(Changed(doc), changed);
  EXPECT_EQ(doc.history.UndoCount(), undoSteps);
  EXPECT_EQ(p.Main().Page(kChannelPageName), channelPage);
  EXPECT_FALSE(p.program->Port().IsOpen());
  EXPECT_FALSE(p.program->TransferBusy());

  sim.Stop();
  const Document after = UnpackedMemory(FileBytes(dir / "after.bin"));
  EXPECT_EQ(after.working.Channels[0].RxFre.View(), "44050000");
  EXPECT_FALSE(Compare(backup, after, p.App().texts).empty());
}

TEST_F(SafeWriteWindow, CancelInThePreviewSendsNothing) {
  RadioSim sim(SampleRadio({"--dump-on-exit", QString::fromStdString(dir / "after.bin")}));
  ASSERT_FALSE(sim.Device().empty());
  StartedProgram p(WithWriteOptions("Backup=1\nVerify=1\n"), {}, sim.Device());
  p.OpenMainWindow();
  p.App().document.working.Channels[0].RxFre = "44050000";
  DialogAnswer preview("FrmWritePreview",
                       [](QWidget* dialog) { dialog->findChild<QPushButton*>("CommandCancel")->click(); });
  EXPECT_EQ(Write(p), static_cast<int>(SafeWriteEnd::Declined));
  EXPECT_TRUE(preview.Done());
  EXPECT_TRUE(p.messages.shown.empty());
  EXPECT_EQ(ListBackups(p.inst.dir / "backups").size(), 1u);
  sim.Stop();
  EXPECT_EQ(FileBytes(dir / "after.bin"), before);
}

// Settings > Write options in both languages; OK keeps the choice, which the
// next write follows.
TEST(WriteOptionsWindow, TheDialogKeepsTheOptionsInTheSettingsFile) {
  struct Case {
    const char* language;
    const char* menu;
    const char* title;
  };
  for (const Case& c : {Case{"1", "&Write Options...", "Write Options"}, Case{"2", "写频选项(&W)...", "写频选项"}}) {
    std::string setup = testing::kEnglishSetup;
    setup.replace(setup.find("CurrentLanguage=1"), 17, std::string("CurrentLanguage=") + c.language);
    StartedProgram p(setup);
    p.OpenMainWindow();
    QAction* entry = p.Main().MenuAction("mnuWriteOptions");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), QString::fromUtf8(c.menu));
    QString title;
    DialogAnswer answer("FrmWriteOptions", [&](QWidget* dialog) {
      title = dialog->windowTitle();
      auto* kept = dialog->findChild<QSpinBox*>("spnBackupsKept");
      EXPECT_TRUE(kept->isEnabled());
      kept->setValue(12);
      dialog->findChild<QCheckBox*>("chkVerify")->click();
      dialog->findChild<QCheckBox*>("chkBackup")->click();
      EXPECT_FALSE(kept->isEnabled());
      dialog->findChild<QPushButton*>("CommandOK")->click();
    });
    entry->trigger();
    EXPECT_TRUE(answer.Done());
    EXPECT_EQ(title, QString::fromUtf8(c.title));
    const WriteOptions saved = ReadWriteOptions(p.inst.MySetup());
    EXPECT_FALSE(saved.keepBackup);
    EXPECT_FALSE(saved.verify);
    EXPECT_EQ(saved.backupsKept, 12);
    // Neither: the next write is the plain one.
    EXPECT_FALSE(p.program->SafeWrite().Start(saved));
  }
}

TEST_F(SafeWriteWindow, ABackupsFolderThatCannotBeMadeStopsTheWriteAndTheRadioIsUnchanged) {
  RadioSim sim(SampleRadio({"--dump-on-exit", QString::fromStdString(dir / "after.bin")}));
  ASSERT_FALSE(sim.Device().empty());
  // A regular file where the folder would be: no folder there, even for root.
  StartedProgram p(WithWriteOptions("Backup=1\nVerify=1\n"), [](testing::Installation& inst) { inst.dir.Write("backups", "a file"); },
                   sim.Device());
  p.OpenMainWindow();
  p.App().document.working.Channels[0].RxFre = "44050000";
  EXPECT_EQ(Write(p), static_cast<int>(SafeWriteEnd::BackupFailed));
  ASSERT_EQ(p.messages.Keys(), std::vector<int>{9130});
  EXPECT_NE(p.messages.shown[0].text.find(p.inst.dir / "backups"), std::string::npos) << p.messages.shown[0].text;
  EXPECT_FALSE(p.program->Port().IsOpen());
  sim.Stop();
  EXPECT_EQ(FileBytes(dir / "after.bin"), before);
}

TEST_F(SafeWriteWindow, TheReadBackNamesWhatTheRadioDidNotKeep) {
  // The radio acknowledges the block of channel 1 but keeps its old bytes.
  RadioSim sim(SampleRadio({"--radio-bad-block", "1=0x0000"}));
  ASSERT_FALSE(sim.Device().empty());
  StartedProgram p(WithWriteOptions("Backup=0\nVerify=1\n"), {}, sim.Device());
  p.OpenMainWindow();
  p.App().document.working.Channels[0].RxFre = "44050000";
  EXPECT_EQ(Write(p), static_cast<int>(SafeWriteEnd::Mismatch));
  // Without a backup the write asks its own question; no success is said
  // before the read back finds the radio differs.
  ASSERT_EQ(p.messages.Keys(), (std::vector<int>{9005, 9135}));
  EXPECT_NE(p.messages.shown[1].text.find(", written was 440.50000"),
            std::string::npos)
      << p.messages.shown[1].text;
  EXPECT_FALSE(fs::exists(p.inst.dir / "backups"));
}

}  // namespace
}  // namespace tq::gui
