// The test data dialog on screen (offscreen): opened from the menu and the
// tree in factory test mode, typing with its key filter and normalisation,
// OK and Cancel, the edit lock, and Load through the file dialog.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "GuiFixture.h"
#include "factory/qt/FrmTestData.h"
#include "model/DataFile.h"
#include "support/FakeFileDialogs.h"

namespace tq::gui {
namespace {

using testing::DialogAnswer;
using testing::StartedProgram;

// Factory mode on, English language (1) and the settings needed to skip first-run handling.
constexpr const char* kFactorySetup =
    "[language]\nIsFirstRun=0\ncomPort=1\nHandshaking=0\nStopBit=1\nLock=0\nFactory=1\nCurrentLanguage=1\n";

// Finds box i by its object name "Text1_i"; the result is null if no such box exists.
QLineEdit* Box(QWidget* dialog, int i) { return dialog->findChild<QLineEdit*>(QString("Text1_%1").arg(i)); }

struct FactoryProgram : StartedProgram {
  // The test marker is written to the installation before start-up, which the test below expects
  // to put the document in test mode.
  FactoryProgram() : StartedProgram(kFactorySetup, [](testing::Installation& i) { i.WriteTestMarker(); }) {
    OpenMainWindow();
  }
};

TEST(TestDataWindow, TypingIsFilteredAndNormalisedAndOkStoresTheRecord) {
  FactoryProgram p;
  Document& doc = p.App().document;
  ASSERT_TRUE(doc.testMode);
  // The tree must offer node N11, which the Cancel case below uses to open the dialog a second
  // time.
  ASSERT_TRUE(p.program->Model().HasTreeNode("N11"));
  // Filling with 9 makes each box's starting value easy to check.
  doc.workingTest.fill(9);

  DialogAnswer type("FrmTestData", [](QWidget* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Test Data");
    EXPECT_EQ(Box(dialog, 0)->text(), "9");
    QLineEdit* first = Box(dialog, 0);
    first->selectAll();
    // Trace: the letter and the minus sign are rejected, so "300" reaches the box; that is over a
    // byte's range, so it shows 255.
    QTest::keyClicks(first, "3x0-0");  // the letter and the sign never arrive
    EXPECT_EQ(first->text(), "255");
    QLineEdit* second = Box(dialog, 1);
    second->selectAll();
    // An emptied box shows "0", and typing "42" then replaces that zero instead of appending to
    // it.
    QTest::keyClick(second, Qt::Key_Backspace);
    EXPECT_EQ(second->text(), "0");
    QTest::keyClicks(second, "42");
    EXPECT_EQ(second->text(), "42");
    // Enter moves on to the next box.
    QTest::keyClick(second, Qt::Key_Return);
    EXPECT_EQ(dialog->focusWidget(), Box(dialog, 2));
    dialog->findChild<QPushButton*>("CommandOK")->click();
  });
  // OnMenu returns only after the dialog has closed, so Done() can be checked at once without
  // waiting.
  p.program->Model().OnMenu("mnuTestData");
  ASSERT_TRUE(type.Done());
  TestDataRecord expected;
  expected.fill(9);
  expected[0] = 255;
  expected[1] = 42;
  EXPECT_EQ(doc.workingTest, expected);
  EXPECT_TRUE(Changed(doc));

  DialogAnswer cancel("FrmTestData", [](QWidget* dialog) {
    Box(dialog, 5)->selectAll();
    QTest::keyClicks(Box(dialog, 5), "1");
    dialog->findChild<QPushButton*>("CommandCancel")->click();
  });
  // The same dialog opened from tree node N11: an edit followed by Cancel leaves the record as OK
  // left it.
  p.program->Model().OnTreeNode("N11");
  ASSERT_TRUE(cancel.Done());
  EXPECT_EQ(doc.workingTest, expected);
}

TEST(TestDataWindow, LockDisablesTheBoxesAndLoadFillsThem) {
  Document doc;
  doc.workingTest.fill(1);
  fakes::FakeTexts texts;
  fakes::FakeFileDialogs dialogs;
  fakes::TempDir dir;
  std::string record;
  // Sixteen bytes, 200 to 215, one for each box.
  for (int i = 0; i < 16; ++i) record += static_cast<char>(200 + i);
  dialogs.openAnswer = dir.Write("bench.ted", record);

  // Arguments 2 and true give a Chinese, locked dialog whose boxes are all disabled.
  FrmTestData locked(nullptr, doc, 2, true, dialogs, texts);
  EXPECT_EQ(locked.windowTitle(), QString::fromUtf8("测试数据"));
  EXPECT_EQ(locked.LoadButton()->text(), QString::fromUtf8("加载(&L)"));
  for (int i = 0; i < kTestDataBoxCount; ++i) EXPECT_FALSE(locked.Box(i)->isEnabled()) << i;

  FrmTestData dialog(nullptr, doc, 1, false, dialogs, texts);
  EXPECT_TRUE(dialog.Box(0)->isEnabled());
  dialog.LoadButton()->click();
  // The open-file dialog is asked with this caption and filter.
  EXPECT_EQ(dialogs.calls.back(), "open Test Data File (*.ted)|*.ted");
  EXPECT_EQ(dialog.Box(0)->text(), "200");
  EXPECT_EQ(dialog.Box(15)->text(), "215");
  // Load fills only the boxes; the document keeps its bytes until OK.
  EXPECT_EQ(doc.workingTest[0], 1);  // until OK
}

// Each box shows its byte's number beside it, whole and clear of the box,
// and the note on byte 15 stands under the boxes in the program's language.
TEST(TestDataWindow, EveryBoxShowsItsIndexAndTheNoteOnTheLastByte) {
  for (const int language : {1, 2}) {
    // One program per language, each in factory mode with the test marker.
    StartedProgram p("[language]\nIsFirstRun=0\nFactory=1\nCurrentLanguage=" + std::to_string(language) + "\n",
                     [](testing::Installation& i) { i.WriteTestMarker(); });
    p.OpenMainWindow();
    fakes::FakeFileDialogs dialogs;
    FrmTestData dialog(&p.Main(), p.App().document, language, false, dialogs, p.App().texts);
    dialog.show();
    testing::Settle();
    int labels = 0;
    // Only labels whose buddy is a box are counted; the index comes from the box name after
    // "Text1_".
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
      auto* box = qobject_cast<QLineEdit*>(label->buddy());
      if (box == nullptr) continue;
      const int index = box->objectName().mid(QString("Text1_").size()).toInt();
      EXPECT_EQ(label->text(), QString::number(index));
      EXPECT_TRUE(label->isVisible()) << index;
      // The label is wide enough for its whole number, does not overlap its box, and lies to the
      // box's left.
      EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << index;
      EXPECT_FALSE(label->geometry().intersects(box->geometry())) << index;
      EXPECT_LT(label->geometry().right(), box->geometry().left()) << index;  // on its left
      ++labels;
    }
    // Every box has exactly one numbered label.
    EXPECT_EQ(labels, kTestDataBoxCount);
    auto* note = dialog.findChild<QLabel*>("LabelLastByte");
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text().toStdString(), p.App().texts.Text(kKeyTestDataLastByteNote));
    EXPECT_NE(note->text().indexOf("0xA5"), -1);
    // The note must sit below box 15.
    EXPECT_GT(note->geometry().top(), dialog.Box(15)->geometry().bottom());
  }
}

}  // namespace
}  // namespace tq::gui
