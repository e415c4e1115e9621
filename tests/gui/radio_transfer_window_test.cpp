// Transfers through the main window against the simulated radio on a
// pseudo-terminal: the confirmation, the progress window, the messages, the
// password dialog, and the document and radio information afterwards.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <QTreeWidget>

#include "GuiFixture.h"
#include "RadioSimProcess.h"
#include "app/gui/FrmLocalInfo.h"
#include "app/gui/FrmProgress.h"
#include "features/core/DtmfPage.h"
#include "features/qt/FeatureWindow.h"
#include "platform/qt/QtSerialPort.h"

namespace tq::gui {
namespace {

using testing::DialogAnswer;
using testing::RadioSim;
using testing::StartedProgram;
using testing::WaitFor;

// Records what the progress window showed during one transfer: every percent it reported, in
// order, plus the caption, label and visibility taken at the first report.
struct ProgressLog {
  std::vector<int> percents;
  QString caption;
  QString label;
  bool visibleAtStart = false;
};

// Connects to percentChanged with progress as the context object, so the connection ends when the
// window is destroyed. The log is captured by reference and must outlive every report the window
// sends.
void Watch(FrmProgress* progress, ProgressLog& log) {
  QObject::connect(progress, &FrmProgress::percentChanged, progress, [progress, &log](int percent) {
    // Only the first report fills caption, label and visibleAtStart, so they describe the window
    // as the transfer began, not as it ended.
    if (log.percents.empty()) {
      log.caption = progress->windowTitle();
      log.label = progress->LabelText();
      log.visibleAtStart = progress->isVisible();
    }
    log.percents.push_back(percent);
  });
}

TEST(RadioTransferWindow, ReadFromTheRadioShowsProgressAndTheNewDocument) {
  RadioSim sim;
  ASSERT_FALSE(sim.Device().empty());
  StartedProgram p(testing::kEnglishSetup, {}, sim.Device());
  p.OpenMainWindow();
  FrmMain& main = p.Main();
  EXPECT_EQ(main.StatusPortText().toStdString(), sim.Device());

  ProgressLog log;
  Watch(p.program->Progress(), log);
  bool applied = false;
  // readApplied marks the moment the read's data has replaced the document. The WaitFor below
  // polls this flag.
  QObject::connect(p.program.get(), &Program::readApplied, [&] { applied = true; });
  // When the link reports the end, the read waits for ReadOKTimer: the child
  // windows are closed and the document is still the old one.
  bool waitedForTimer = false;
  // Each transferFinished overwrites the flag, so the last emission decides the result. It is true
  // only if the document, timer, link and pages all match the state described above at that
  // instant.
  QObject::connect(p.program.get(), &Program::transferFinished, [&](int kind, bool ok) {
    waitedForTimer = kind == kKindRead && ok && p.program->Model().ReadOKTimerEnabled() && p.program->Link().Busy() &&
                     p.App().document.fileName == "/somewhere/old.dat" && main.Page(kChannelPageName) == nullptr;
  });
  // A named, non-untitled document makes the switch to "new.dat" and untitled observable once the
  // read is applied.
  p.App().document.fileName = "/somewhere/old.dat";
  p.App().document.untitled = false;
  // One Ok answers the OkCancel confirmation (9004) and the other answers the success message
  // (9009), as checked below.
  p.messages.answers = {Answer::Ok, Answer::Ok};

  main.MenuAction("mnuReadFromRadio")->trigger();
  // On timeout, the failure output shows how many messages were shown, which hints at where the
  // read stalled.
  ASSERT_TRUE(WaitFor([&] { return applied; }, 60000)) << "keys so far: " << p.messages.Keys().size();
  EXPECT_TRUE(waitedForTimer);
  EXPECT_NE(main.Page(kChannelPageName), nullptr);

  ASSERT_EQ(p.messages.Keys(), (std::vector<int>{9004, 9009}));
  EXPECT_EQ(p.messages.shown[0].buttons, Buttons::OkCancel);
  EXPECT_EQ(p.messages.shown[0].icon, Icon::Question);
  EXPECT_EQ(log.caption, "Reading from Radio");
  EXPECT_EQ(log.label.toStdString(), p.App().texts.Text(9029));
  EXPECT_TRUE(log.visibleAtStart);
  // The reports start at 0 and never go down, and the last one lies between 90 and 99. The percent
  // text keeps that last value with a percent sign, so 95 gives "95%".
  ASSERT_GE(log.percents.size(), 10u);
  EXPECT_EQ(log.percents.front(), 0);
  EXPECT_TRUE(std::is_sorted(log.percents.begin(), log.percents.end()));
  EXPECT_GE(log.percents.back(), 90);
  EXPECT_LE(log.percents.back(), 99);
  EXPECT_EQ(p.program->Progress()->PercentText(), QString::number(log.percents.back()) + "%");
  EXPECT_FALSE(p.program->Progress()->isVisible());

  EXPECT_FALSE(p.program->Link().Busy());
  EXPECT_FALSE(p.program->Port().IsOpen());
  EXPECT_EQ(p.App().document.fileName, "new.dat");
  EXPECT_TRUE(p.App().document.untitled);
  EXPECT_EQ(p.App().document.modelName, "MV734G");
  EXPECT_EQ(main.windowTitle(), "TQ-318 Programming Software[TQ-318:400 - 480 MHz][File:new.dat]");
  EXPECT_EQ(main.StatusModelText(), "TQ-318[400 - 480 MHz]");

  // The radio information read fills the radio information page.
  p.messages.Clear();
  // The radio-information node is the child of the first top-level item whose UserRole data is
  // "N7". Emitting itemClicked on it starts the radio-information read, which opens and fills the
  // page.
  QTreeWidgetItem* root = main.Tree()->topLevelItem(0);
  QTreeWidgetItem* n7 = nullptr;
  for (int i = 0; i < root->childCount(); ++i)
    if (root->child(i)->data(0, Qt::UserRole).toString() == "N7") n7 = root->child(i);
  ASSERT_NE(n7, nullptr);
  emit main.Tree()->itemClicked(n7, 0);
  ASSERT_TRUE(WaitFor([&] { return main.Page(kRadioInfoPageName) != nullptr; }, 30000));
  auto* page = qobject_cast<FrmLocalInfo*>(main.Page(kRadioInfoPageName));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->BoxText(1), "2024010100000001");
  EXPECT_EQ(page->BoxText(0), "0001");
  EXPECT_EQ(page->BoxText(11), "RADIOSIM");
  EXPECT_EQ(page->BandList()->currentText(), "400 - 480 MHz");
  // The radio-information read shows no message box, unlike the full read.
  EXPECT_TRUE(p.messages.shown.empty());  // no message
  // Waits for the link to go idle so the test does not end with a transfer still running.
  EXPECT_TRUE(WaitFor([&] { return !p.program->Link().Busy(); }));
}

// A write through the main window: the DTMF page's ID being typed is stored
// at once, the write waits for WaitSaveDataTimer, and the radio then holds it
// (read back through the link). Without a backup and a verify (Settings >
// Write options) it is the plain write, and no backup is left.
TEST(RadioTransferWindow, WriteStoresTheEditBeingTypedAndTheRadioHoldsIt) {
  RadioSim sim;
  ASSERT_FALSE(sim.Device().empty());
  // Appending these write options to the setup text turns off backup and verify, so the toolbar
  // button takes the plain write path.
  StartedProgram p(std::string(testing::kEnglishSetup) + "[WriteOptions]\nBackup=0\nVerify=0\n", {}, sim.Device());
  p.OpenMainWindow();
  std::vector<std::pair<int, bool>> finished;
  QObject::connect(p.program.get(), &Program::transferFinished,
                   [&](int kind, bool ok) { finished.emplace_back(kind, ok); });
  bool applied = false;
  QObject::connect(p.program.get(), &Program::readApplied, [&] { applied = true; });
  // The new document of the start fits the simulated radio.
  ASSERT_EQ(p.App().document.modelName, "MV734G");
  ASSERT_EQ(p.App().document.bandText, "400 - 480 MHz");

  p.program->Model().OnTreeNode("N4");
  testing::Settle();
  auto* w = qobject_cast<FeatureWindow*>(p.Main().Page("FrmDTMF"));
  ASSERT_NE(w, nullptr);
  auto& page = static_cast<FrmDTMF&>(w->Page());
  // The edit is only typed here: the next assertion confirms the document does not hold it yet.
  page.Edit(page.IdBoxId(), "7654");
  ASSERT_NE(p.App().document.working.Settings.Dtmf.OwnId.Trimmed(), "7654");

  p.messages.Clear();
  p.messages.answers = {Answer::Ok, Answer::Ok};
  // Triggering the write stores the pending edit at once, then the write waits on
  // WaitSaveDataTimer. Until the timer fires, the port is still closed and no message has been
  // shown.
  p.Main().ButtonAction("WriteRadio")->trigger();
  EXPECT_EQ(p.App().document.working.Settings.Dtmf.OwnId.Trimmed(), "7654") << "stored before the pause";
  EXPECT_TRUE(p.program->Model().WaitSaveDataTimerEnabled());
  EXPECT_FALSE(p.program->Port().IsOpen());
  EXPECT_TRUE(p.messages.shown.empty()) << "nothing asked before the pause";
  ASSERT_TRUE(WaitFor([&] { return !finished.empty(); }, 60000));
  // The last recorded end must be a successful write, and the two Ok answers are used by messages
  // 9005 and 9010.
  EXPECT_EQ(finished.back(), (std::pair<int, bool>{kKindWrite, true}));
  EXPECT_EQ(p.messages.Keys(), (std::vector<int>{9005, 9010}));
  EXPECT_FALSE(p.program->Port().IsOpen());
  EXPECT_FALSE(std::filesystem::exists(p.inst.dir / "backups"));

  // Read back without the window's save question.
  p.App().document.working.Settings.Dtmf.OwnId = std::string("1");
  applied = false;
  p.messages.answers = {Answer::Ok, Answer::Ok};
  p.program->Link().StartRead();
  ASSERT_TRUE(WaitFor([&] { return applied; }, 60000));
  EXPECT_EQ(p.App().document.working.Settings.Dtmf.OwnId.Trimmed(), "7654");
}

TEST(RadioTransferWindow, AProtectedRadioAsksForThePasswordAndGoesOn) {
  // The simulator demands the password Ab12. The DialogAnswer types it into Text1 and presses
  // CommandOK when FrmPassWord appears.
  RadioSim sim({"--password", "Ab12"});
  ASSERT_FALSE(sim.Device().empty());
  StartedProgram p(testing::kEnglishSetup, {}, sim.Device());
  p.OpenMainWindow();
  bool finished = false;
  bool success = false;
  QObject::connect(p.program.get(), &Program::transferFinished, [&](int, bool ok) {
    finished = true;
    success = ok;
  });
  p.messages.answers = {Answer::Ok, Answer::Ok};
  DialogAnswer password("FrmPassWord", [](QWidget* dialog) {
    dialog->findChild<QLineEdit*>("Text1")->setText("Ab12");
    dialog->findChild<QPushButton*>("CommandOK")->click();
  });
  p.Main().MenuAction("mnuReadFromRadio")->trigger();
  ASSERT_TRUE(WaitFor([&] { return finished; }, 60000));
  EXPECT_TRUE(password.Done());
  EXPECT_TRUE(success);
  // The password dialog adds no message keys, and the link keeps the entered password afterwards.
  EXPECT_EQ(p.messages.Keys(), (std::vector<int>{9004, 9009}));
  EXPECT_EQ(p.program->Link().Password().RadioPassword, "Ab12");
}

// Cancel in the progress window ends the read: no success, the port closed,
// the document as it was.
TEST(RadioTransferWindow, CancelInTheProgressWindowEndsTheReadAndKeepsTheDocument) {
  RadioSim sim;
  ASSERT_FALSE(sim.Device().empty());
  StartedProgram p(testing::kEnglishSetup, {}, sim.Device());
  p.OpenMainWindow();
  FrmProgress* progress = p.program->Progress();
  Document& doc = p.App().document;
  doc.fileName = "/somewhere/old.dat";
  doc.untitled = false;
  // A copy of the image, compared against the document after the cancel.
  const RadioImage before = doc.working;
  bool finished = false;
  bool success = true;
  QObject::connect(p.program.get(), &Program::transferFinished, [&](int, bool ok) {
    finished = true;
    success = ok;
  });
  QString cancelText;
  bool clicked = false;
  // Clicks Cancel once, at the first report of 20 or more. singleShot(0) queues the click, so it
  // runs after this percentChanged handler returns rather than during the emission.
  QObject::connect(progress, &FrmProgress::percentChanged, progress, [&](int percent) {
    if (percent < 20 || clicked) return;
    clicked = true;
    cancelText = progress->CancelButton()->text();
    QTimer::singleShot(0, progress->CancelButton(), &QPushButton::click);
  });
  // Only the confirmation is answered, because a cancelled read is expected to show no success
  // message.
  p.messages.answers = {Answer::Ok};
  p.Main().MenuAction("mnuReadFromRadio")->trigger();
  ASSERT_TRUE(WaitFor([&] { return finished; }, 60000));
  EXPECT_TRUE(clicked);
  EXPECT_EQ(cancelText, "Cancel");
  EXPECT_FALSE(success);
  EXPECT_EQ(p.program->Link().LastOutcome().failure, TransferFailure::Cancelled);
  EXPECT_EQ(p.messages.Keys(), std::vector<int>{9004});  // no success message
  EXPECT_FALSE(progress->isVisible());
  EXPECT_FALSE(p.program->Port().IsOpen());
  // Busy being false shows the cancelled read left nothing pending in the link.
  EXPECT_FALSE(p.program->Link().Busy());  // nothing waits to be unpacked
  EXPECT_EQ(doc.working, before);
  EXPECT_EQ(doc.fileName, "/somewhere/old.dat");
  EXPECT_FALSE(doc.untitled);
}

TEST(RadioTransferWindow, CancellingTheConfirmationLeavesThePortClosed) {
  RadioSim sim;
  StartedProgram p(testing::kEnglishSetup, {}, sim.Device());
  p.OpenMainWindow();
  // Cancelling the 9004 confirmation must stop the read before anything starts: the port stays
  // closed, TransferKind stays 0 and the progress window stays hidden.
  p.messages.answers = {Answer::Cancel};
  p.Main().ButtonAction("ReadRadio")->trigger();
  EXPECT_EQ(p.messages.Keys(), (std::vector<int>{9004}));
  EXPECT_FALSE(p.program->Port().IsOpen());
  EXPECT_EQ(p.program->Link().TransferKind(), 0);
  EXPECT_FALSE(p.program->Progress()->isVisible());
}

}  // namespace
}  // namespace tq::gui
