// The channel-edit commands in the running program, the confirmation
// dialog, and the batch channel settings dialog (offscreen).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <fstream>
#include <iterator>

#include "ChannelGuiFixture.h"
#include "GuiFixture.h"
#include "channels/core/BatchPage.h"
#include "channels/qt/ChannelEditDialogWindows.h"
#include "support/FakeFileDialogs.h"
#include "support/TempDir.h"

namespace tq {
namespace {

using gui::testing::DialogAnswer;
using gui::testing::Settle;
using gui::testing::StartedProgram;
using gui::testing::WaitFor;
using testing_channels_gui::GuiWorld;

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(ConfirmDialogWindow, YesWithTheBoxTicked) {
  GuiWorld w;
  fakes::TempDir dir;
  const std::string file = dir / "Habit.ini";
  ConfirmDialogPage page(w.ui, w.habits, file, ConfirmMode::Paste);
  FrmCHEditConfirm dialog(page);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Confirm");
  EXPECT_EQ(dialog.YesButton()->text(), "Yes");
  EXPECT_EQ(dialog.Check()->text(), "Do not ask again");
  QTest::mouseClick(dialog.Check(), Qt::LeftButton);
  QTest::mouseClick(dialog.YesButton(), Qt::LeftButton);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_TRUE(w.habits.pasteInserts);
  EXPECT_TRUE(w.habits.pasteConfirmOff);
  EXPECT_EQ(FileBytes(file), std::string("\xFF\xFF\xFF\xFF", 4) + std::string(6, '\0'));
}

// The paste question offers Yes, No and Cancel, each told in the question;
// Escape is Cancel. The delete question has no Cancel. The habits dialog
// closes with OK and Cancel.
TEST(ConfirmDialogWindow, ThePasteQuestionCanBeCancelledAndSaysWhatEachAnswerDoes) {
  GuiWorld w;
  fakes::TempDir dir;
  const std::string file = dir / "Habit.ini";
  {
    ConfirmDialogPage page(w.ui, w.habits, file, ConfirmMode::Paste);
    FrmCHEditConfirm dialog(page);
    dialog.show();
    ASSERT_NE(dialog.CancelButton(), nullptr);
    EXPECT_EQ(dialog.CancelButton()->text(), "Cancel");
    const QString message = dialog.findChild<QLabel*>("lblMessage")->text();
    for (const char* said : {"Yes: insert", "No: overwrite", "Cancel: paste nothing"})
      EXPECT_TRUE(message.contains(said)) << said << "\n" << message.toStdString();
    QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(page.Proceeds());
  }
  {
    ConfirmDialogPage page(w.ui, w.habits, file, ConfirmMode::Paste);
    FrmCHEditConfirm dialog(page);
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(page.Proceeds());
  }
  {
    ConfirmDialogPage page(w.ui, w.habits, file, ConfirmMode::Delete);
    FrmCHEditConfirm dialog(page);
    EXPECT_EQ(dialog.CancelButton(), nullptr);
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(page.Proceeds());
  }
  EXPECT_FALSE(std::filesystem::exists(file));  // nothing answered, nothing saved
  HabitsDialogPage habits(w.ui, w.habits, file);
  FrmCHEditHabits dialog(habits);
  EXPECT_EQ(dialog.OkButton()->text(), "OK");
  EXPECT_EQ(dialog.findChild<QPushButton*>("CommandCancel")->text(), "Cancel");
}

TEST(BatchWindow, TypedValuesAreFilteredAndOneApplyLaysOutTheRange) {
  GuiWorld w;
  BatchFlags flags;
  flags.SetAll(true);
  SeededToneRandom random(1);
  FrmCHBatch page(w.store, flags, "", random);
  FrmCHBatchWindow dialog(page);
  dialog.show();
  Settle();

  // Only the receive item: through the item pane.
  QTest::mouseClick(dialog.EditItemsButton(), Qt::LeftButton);
  EXPECT_TRUE(dialog.ItemPane()->isVisible());
  EXPECT_FALSE(dialog.ValuePane()->isVisible());
  dialog.findChild<QPushButton*>("cmdSelectNone")->click();
  dialog.ItemBox(kBatchRx)->click();
  QTest::mouseClick(dialog.EditItemsButton(), Qt::LeftButton);
  EXPECT_TRUE(dialog.ValuePane()->isVisible());
  EXPECT_FALSE(dialog.List(0)->isVisible());

  dialog.FromToChoice()->click();
  QLineEdit* to = dialog.Box(BatchInput::RangeTo);
  ASSERT_TRUE(to->isEnabled());
  to->setFocus();
  to->selectAll();
  QTest::keyClicks(to, "3");
  QLineEdit* start = dialog.Box(BatchInput::RxStart);
  start->setFocus();
  start->selectAll();
  QTest::keyClicks(start, "435x-");
  EXPECT_EQ(start->text(), "435");
  QLineEdit* step = dialog.Box(BatchInput::RxStep);
  step->setFocus();
  step->selectAll();
  QTest::keyClicks(step, "1500");
  EXPECT_EQ(step->text(), "1000");
  step->selectAll();
  QTest::keyClicks(step, "12.5");
  QTest::mouseClick(dialog.ApplyButton(), Qt::LeftButton);
  Settle();

  EXPECT_EQ(start->text(), "435.00000");
  ASSERT_EQ(w.doc.working.ChannelCount, 3);
  EXPECT_EQ(std::string(w.Channel(1)->RxFre.View()), "43500000");
  EXPECT_EQ(std::string(w.Channel(2)->RxFre.View()), "43501250");
  EXPECT_EQ(std::string(w.Channel(3)->RxFre.View()), "43502500");
  EXPECT_TRUE(dialog.isVisible());  // the dialog stays open after Apply
}

TEST(ChannelEditCommands, CopyAndPasteThroughTheMenuOfTheRunningProgram) {
  StartedProgram p;
  p.OpenMainWindow();
  gui::FrmMain& main = p.Main();
  ASSERT_TRUE(WaitFor([&] { return p.program->Store().TableOpen(); }));
  Document& doc = p.App().document;
  ASSERT_GT(doc.working.ChannelCount, 0);
  const int first = doc.working.Channels[0].ChNo;
  ChannelStore& store = p.program->Store();
  store.Position().editGroup = GroupIndexOf(first);
  store.Position().row = MemberOf(first);
  main.MenuAction("MnuCHCopy")->trigger();
  ASSERT_TRUE(WaitFor([&] { return p.program->Clipboard().Full(); }));
  EXPECT_TRUE(p.program->Model().FindMenu("MnuCHPaste")->enabled);

  // Paste onto an empty member of the same group; the confirmation asks.
  int target = 0;
  for (int m = 1; m <= 16 && target == 0; ++m)
    if (FindChannel(doc.working, ChannelNumber(GroupIndexOf(first), m)) < 0) target = m;
  ASSERT_NE(target, 0);
  store.Position().row = target;
  DialogAnswer answer("FrmCHEditConfirm", [](QWidget* d) { d->findChild<QPushButton*>("CommandNo")->click(); });
  main.MenuAction("MnuCHPaste")->trigger();
  const int n = ChannelNumber(GroupIndexOf(first), target);
  ASSERT_TRUE(WaitFor([&] { return FindChannel(doc.working, n) >= 0; }));
  EXPECT_TRUE(answer.Done());
  EXPECT_EQ(doc.working.Channels[FindChannel(doc.working, n)].RxFre, doc.working.Channels[0].RxFre);
  EXPECT_EQ(FileBytes(p.inst.ProgramFolder() + "/Habit.ini"), std::string(10, '\0'));

  // The clipboard outlives a new document.
  main.ButtonAction("NewFile")->trigger();
  Settle();
  EXPECT_TRUE(p.program->Clipboard().Full());
}

}  // namespace
}  // namespace tq

namespace tq {
namespace {

TEST(ChannelEditCommands, BatchEditOpensOverTheFlagsReadAtStartUp) {
  gui::testing::StartedProgram p;
  // Start-up created the missing flags file with every item offered.
  EXPECT_EQ(FileBytes(p.inst.ProgramFolder() + "/BatchFun.ini"), std::string(20, '\x01'));
  p.OpenMainWindow();
  bool shown = false;
  gui::testing::DialogAnswer answer("FrmCHBatch", [&](QWidget* d) {
    shown = d->findChild<QWidget*>("picValues")->isVisible();
    d->findChild<QPushButton*>("cmdClose")->click();
  });
  p.Main().MenuAction("mnuBatchEdit")->trigger();
  EXPECT_TRUE(answer.Done());
  EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace tq

namespace tq {
namespace {

// Insert into a group whose member 16 holds a channel: the question names it,
// and after Yes the status line says which channel was deleted.
TEST(ChannelEditCommands, InsertAsksForTheLastChannelAndTheStatusLineNamesIt) {
  gui::testing::StartedProgram p;
  p.OpenMainWindow();
  gui::FrmMain& main = p.Main();
  ASSERT_TRUE(WaitFor([&] { return p.program->Store().TableOpen(); }));
  Document& doc = p.App().document;
  RadioImage& img = doc.working;
  if (FindChannel(img, 32) < 0) {  // group 2, member 16
    img.Channels[img.ChannelCount] = img.Channels[0];
    img.Channels[img.ChannelCount++].ChNo = 32;
  }
  img.Channels[FindChannel(img, 32)].RxFre = "43912500";
  ChannelStore& store = p.program->Store();
  store.Position().editGroup = store.Position().displayGroup = 1;
  store.Position().row = 3;

  p.messages.answers = {Answer::Cancel};
  main.MenuAction("MnuCHEditInsert")->trigger();
  ASSERT_TRUE(WaitFor([&] { return !p.messages.shown.empty(); }));
  Settle();
  const Message& question = p.messages.shown[0];
  EXPECT_EQ(question.buttons, Buttons::YesCancel);
  EXPECT_NE(question.text.find("Group 2 \u2014 Channel 16, 439.12500 MHz"), std::string::npos) << question.text;
  EXPECT_GE(FindChannel(img, 32), 0);  // Cancel: still there
  EXPECT_TRUE(main.StatusText().isEmpty());

  p.messages.Clear();
  p.messages.answers = {Answer::Yes};
  main.MenuAction("MnuCHEditInsert")->trigger();
  ASSERT_TRUE(WaitFor([&] { return FindChannel(img, 32) < 0; }));
  EXPECT_EQ(main.StatusText().toStdString(),
            p.App().texts.Text(28022) + " Group 2 \u2014 Channel 16, 439.12500 MHz");
}

// The walk of the last round: Save As, then an Insert that is cancelled
// leaves nothing to undo (the save's own touch of the document is no step).
// The status line names the channel an insert deleted until Undo takes the
// insert back, or the language changes.
TEST(ChannelEditCommands, ACancelledInsertIsNoStepAndTheStatusLineGoesWithUndoAndLanguage) {
  fakes::TempDir dir;
  fakes::FakeFileDialogs files;
  files.saveAnswer = dir / "club";
  gui::testing::StartedProgram p(gui::testing::kEnglishSetup, {}, {}, &files);
  p.OpenMainWindow();
  gui::FrmMain& main = p.Main();
  ASSERT_TRUE(WaitFor([&] { return p.program->Store().TableOpen(); }));
  Document& doc = p.App().document;
  RadioImage& img = doc.working;
  const auto fillMember16 = [&] {
    if (FindChannel(img, 32) < 0) {
      img.Channels[img.ChannelCount] = img.Channels[0];
      img.Channels[img.ChannelCount++].ChNo = 32;
    }
    img.Channels[FindChannel(img, 32)].RxFre = "43912500";
  };
  fillMember16();
  // An unsaved model record, as a CSV import or a read leaves it, taken as
  // it stands.
  img.Model.BandCode = static_cast<Integer>(img.Model.BandCode + 1);
  ClearHistory(doc);
  main.MenuAction("mnuSaveAs")->trigger();
  ASSERT_TRUE(WaitFor([&] { return doc.fileName == dir / "club.dat"; }));
  ChannelStore& store = p.program->Store();
  store.Position().editGroup = store.Position().displayGroup = 1;
  store.Position().row = 5;
  p.messages.answers = {Answer::Cancel};
  main.MenuAction("MnuCHEditInsert")->trigger();
  ASSERT_TRUE(WaitFor([&] { return !p.messages.shown.empty(); }));
  Settle();
  EXPECT_FALSE(doc.history.CanUndo());
  EXPECT_FALSE(main.MenuAction("mnuUndo")->isEnabled()) << main.MenuAction("mnuUndo")->text().toStdString();

  // Yes: the status line names the channel; Undo brings it back and clears it.
  p.messages.answers = {Answer::Yes};
  main.MenuAction("MnuCHEditInsert")->trigger();
  ASSERT_TRUE(WaitFor([&] { return FindChannel(img, 32) < 0; }));
  EXPECT_FALSE(main.StatusText().isEmpty());
  main.MenuAction("mnuUndo")->trigger();
  ASSERT_TRUE(WaitFor([&] { return FindChannel(img, 32) >= 0; }));
  Settle();
  EXPECT_TRUE(main.StatusText().isEmpty()) << main.StatusText().toStdString();

  // Again, then a change of language: no text of the other language stays.
  p.messages.answers = {Answer::Yes};
  main.MenuAction("MnuCHEditInsert")->trigger();
  ASSERT_TRUE(WaitFor([&] { return FindChannel(img, 32) < 0; }));
  EXPECT_FALSE(main.StatusText().isEmpty());
  DialogAnswer chinese("FrmLanguage", [](QWidget* dialog) {
    dialog->findChild<QComboBox*>("Combo1")->setCurrentIndex(1);
    dialog->findChild<QPushButton*>("CommandOK")->click();
  });
  main.MenuAction("mnuLanguage")->trigger();
  ASSERT_TRUE(chinese.Done());
  ASSERT_EQ(p.App().settings.languageNumber, 2);
  Settle();
  EXPECT_TRUE(main.StatusText().isEmpty()) << main.StatusText().toStdString();
}

}  // namespace
}  // namespace tq
