// Transfers through the main window against the simulated radio on a
// pseudo-terminal: the confirmation, the progress window, the messages, the
// password dialog, and the document and radio information afterwards.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include "GuiFixture.h"
#include "RadioSimProcess.h"
#include "app/gui/FrmLocalInfo.h"
#include "app/gui/FrmProgress.h"
#include "platform/qt/QtSerialPort.h"

namespace tq::gui {
namespace {

using testing::DialogAnswer;
using testing::RadioSim;
using testing::StartedProgram;
using testing::WaitFor;

struct ProgressLog {
  std::vector<int> percents;
  QString caption;
  QString label;
  bool visibleAtStart = false;
};

void Watch(FrmProgress* progress, ProgressLog& log) {
  QObject::connect(progress, &FrmProgress::percentChanged, progress, [progress, &log](int percent) {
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
  QObject::connect(p.program.get(), &Program::readApplied, [&] { applied = true; });
  p.App().document.fileName = "/somewhere/old.dat";
  p.App().document.untitled = false;
  p.messages.answers = {Answer::Ok, Answer::Ok};

  main.MenuAction("mnuReadFromRadio")->trigger();
  ASSERT_TRUE(WaitFor([&] { return applied; }, 60000)) << "keys so far: " << p.messages.Keys().size();

  ASSERT_EQ(p.messages.Keys(), (std::vector<int>{9004, 9009}));
  EXPECT_EQ(p.messages.shown[0].buttons, Buttons::OkCancel);
  EXPECT_EQ(p.messages.shown[0].icon, Icon::Question);
  EXPECT_EQ(log.caption, "Reading from Radio");
  EXPECT_EQ(log.label.toStdString(), p.App().texts.Text(9029));
  EXPECT_TRUE(log.visibleAtStart);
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
  EXPECT_TRUE(p.messages.shown.empty());  // no message
  EXPECT_TRUE(WaitFor([&] { return !p.program->Link().Busy(); }));
}

TEST(RadioTransferWindow, AProtectedRadioAsksForThePasswordAndGoesOn) {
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
  const RadioImage before = doc.working;
  bool finished = false;
  bool success = true;
  QObject::connect(p.program.get(), &Program::transferFinished, [&](int, bool ok) {
    finished = true;
    success = ok;
  });
  QString cancelText;
  bool clicked = false;
  QObject::connect(progress, &FrmProgress::percentChanged, progress, [&](int percent) {
    if (percent < 20 || clicked) return;
    clicked = true;
    cancelText = progress->CancelButton()->text();
    QTimer::singleShot(0, progress->CancelButton(), &QPushButton::click);
  });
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
  EXPECT_FALSE(p.program->Link().Busy());  // nothing waits to be unpacked
  EXPECT_EQ(doc.working, before);
  EXPECT_EQ(doc.fileName, "/somewhere/old.dat");
  EXPECT_FALSE(doc.untitled);
}

TEST(RadioTransferWindow, CancellingTheConfirmationLeavesThePortClosed) {
  RadioSim sim;
  StartedProgram p(testing::kEnglishSetup, {}, sim.Device());
  p.OpenMainWindow();
  p.messages.answers = {Answer::Cancel};
  p.Main().ButtonAction("ReadRadio")->trigger();
  EXPECT_EQ(p.messages.Keys(), (std::vector<int>{9004}));
  EXPECT_FALSE(p.program->Port().IsOpen());
  EXPECT_EQ(p.program->Link().TransferKind(), 0);
  EXPECT_FALSE(p.program->Progress()->isVisible());
}

}  // namespace
}  // namespace tq::gui
