// The channel editor window, offscreen, next to the channel table.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <memory>

#include "ChannelGuiFixture.h"

namespace tq {
namespace {

using testing_channels_gui::GuiWorld;

// The windows are owned by unique_ptr, so Open turns WA_DeleteOnClose off; otherwise Qt would
// delete a window on close and the pointer would delete it again.
struct EditorFixture : ::testing::Test {
  GuiWorld w;
  std::unique_ptr<ChannelTableWindow> table;
  std::unique_ptr<ChannelEditorWindow> editor;

  // The table is made first so the tests can check that the editor's changes reach it; the wait
  // for activation lets the key clicks reach the editor.
  void Open() {
    table = std::make_unique<ChannelTableWindow>(w.ctx);
    table->setAttribute(Qt::WA_DeleteOnClose, false);
    editor = std::make_unique<ChannelEditorWindow>(w.ctx);
    editor->setAttribute(Qt::WA_DeleteOnClose, false);
    editor->show();
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
  }
};

// GuiWorld starts with an empty document, so channel 1 does not exist: only Rx is enabled, and the
// power list holds a single entry.
TEST_F(EditorFixture, AnEmptyChannelThenTypingCreatesIt) {
  Open();
  EXPECT_EQ(editor->objectName(), "FrmCHInfoEdit");
  EXPECT_EQ(editor->windowTitle(), "Channel Editor");
  EXPECT_TRUE(editor->RxEdit()->isEnabled());
  EXPECT_FALSE(editor->TxEdit()->isEnabled());
  EXPECT_FALSE(editor->List(2)->isEnabled());
  EXPECT_EQ(editor->List(2)->count(), 1);
  EXPECT_FALSE(editor->Check(0)->isEnabled());
  EXPECT_EQ(editor->RxEdit()->contextMenuPolicy(), Qt::NoContextMenu);
  EXPECT_EQ(editor->TxEdit()->contextMenuPolicy(), Qt::NoContextMenu);

  editor->RxEdit()->setFocus();
  // Letters and the minus sign are dropped as they are typed, which leaves "436.5".
  QTest::keyClicks(editor->RxEdit(), "43a6.5-");
  EXPECT_EQ(editor->RxEdit()->text(), "436.5");
  QTest::keyClick(editor->RxEdit(), Qt::Key_Return);
  ASSERT_NE(w.Channel(1), nullptr);
  // 436.5 MHz is stored as eight digits with no point: 436.50000 becomes "43650000".
  EXPECT_EQ(w.Channel(1)->RxFre.Raw(), "43650000");
  EXPECT_EQ(editor->RxEdit()->text(), "436.50000");
  EXPECT_EQ(editor->TxEdit()->text(), "436.50000");
  EXPECT_TRUE(editor->TxEdit()->isEnabled());
  // Return creates the channel, fills Tx from Rx, and moves the focus on as Tab would.
  EXPECT_TRUE(editor->TxEdit()->hasFocus());  // Enter moved on as Tab does
  EXPECT_EQ(editor->List(2)->currentText(), "High");
  EXPECT_EQ(table->Grid()->item(0, 1)->text(), "436.50000");
}

TEST_F(EditorFixture, TheTalkaroundItemDisablesReverse) {
  Open();
  editor->RxEdit()->setFocus();
  QTest::keyClicks(editor->RxEdit(), "440");
  QTest::keyClick(editor->RxEdit(), Qt::Key_Return);
  QCheckBox* reverse = editor->Check(editor::kCheckReverse);
  QCheckBox* talkaround = editor->Check(editor::kCheckTalkAround);
  EXPECT_TRUE(reverse->isEnabled());
  EXPECT_FALSE(talkaround->isEnabled());
  QComboBox* revTalk = editor->List(editor::kListRevTalk);
  revTalk->setFocus();
  // One step down selects entry 1, which is stored as RevTalkSel = 1; this disables reverse and
  // enables talkaround.
  QTest::keyClick(revTalk, Qt::Key_Down);
  EXPECT_EQ(w.Channel(1)->RevTalkSel, 1);
  EXPECT_FALSE(reverse->isEnabled());
  EXPECT_TRUE(talkaround->isEnabled());
  // The click is placed 5 pixels from the left so that it lands on the box itself.
  QTest::mouseClick(talkaround, Qt::LeftButton, {}, QPoint(5, talkaround->height() / 2));
  EXPECT_EQ(w.Channel(1)->TalkAround, 1);
}

TEST_F(EditorFixture, ChoosingGroupAndMemberMovesTheTable) {
  Open();
  QComboBox* group = editor->GroupBox();
  group->setFocus();
  QTest::keyClick(group, Qt::Key_Down);
  QTest::keyClick(group, Qt::Key_Down);
  // Two steps down from index 0 lead to display group 2, and the table follows the editor.
  EXPECT_EQ(table->Page().DisplayGroup(), 2);
  EXPECT_EQ(table->GroupBox()->currentIndex(), 2);
  QComboBox* member = editor->MemberBox();
  member->setFocus();
  QTest::keyClick(member, Qt::Key_Down);
  EXPECT_EQ(table->Page().Row(), 2);
  // The page's Row is 1-based and the grid's currentRow is 0-based, so member 2 is grid row 1.
  EXPECT_EQ(table->Grid()->currentRow(), 1);
  editor->RxEdit()->setFocus();
  QTest::keyClicks(editor->RxEdit(), "450");
  QTest::keyClick(editor->RxEdit(), Qt::Key_Return);
  // Group index 2 and member 2 give channel 2 × 16 + 2 = 34.
  EXPECT_NE(w.Channel(34), nullptr);
  EXPECT_EQ(table->Grid()->item(1, 1)->text(), "450.00000");
}

// The radio keeps no channel name or ID code: the boxes are disabled and
// empty, and say why in both languages.
TEST_F(EditorFixture, NameAndIdBoxesAreDisabledEmptyAndSayWhy) {
  // A single known channel, so that after the typing below the stored record can be compared
  // whole.
  ChannelRecord c;
  c.ChNo = 1;
  c.RxFre = "43510000";
  c.OffSet = "0000000";
  w.doc.working.Channels[0] = c;
  w.doc.working.ChannelCount = 1;
  Open();
  for (int i = 0; i < editor::kNameBoxes; ++i) {
    EXPECT_FALSE(editor->NameEdit(i)->isEnabled()) << i;
    EXPECT_EQ(editor->NameEdit(i)->text(), "") << i;
    EXPECT_EQ(editor->NameEdit(i)->toolTip(), "This radio stores no channel names or ID codes.") << i;
  }
  EXPECT_FALSE(editor->IdEdit()->isEnabled());
  EXPECT_EQ(editor->IdEdit()->text(), "");
  EXPECT_EQ(editor->IdEdit()->toolTip(), "This radio stores no channel names or ID codes.");
  QTest::keyClicks(editor->NameEdit(0), "a");
  QTest::keyClicks(editor->IdEdit(), "12");
  EXPECT_EQ(editor->NameEdit(0)->text(), "");
  EXPECT_EQ(editor->IdEdit()->text(), "");
  // Typing into the disabled boxes changed neither their text nor the channel record.
  EXPECT_EQ(w.doc.working.Channels[0], c);

  // A second world loads the Chinese texts; the window is never shown, because only its tooltip is
  // read.
  GuiWorld zh("chinese.ini");
  ChannelEditorWindow chinese(zh.ctx);
  chinese.setAttribute(Qt::WA_DeleteOnClose, false);
  EXPECT_EQ(chinese.IdEdit()->toolTip().toStdString(), "本机不存储信道名称和 ID 码。");
}

TEST_F(EditorFixture, EscapeClosesTheEditor) {
  Open();
  editor->RxEdit()->setFocus();
  QTest::keyClick(editor->RxEdit(), Qt::Key_Escape);
  EXPECT_FALSE(editor->isVisible());
  // Escape also tells the store that the editor is closed.
  EXPECT_FALSE(w.store.EditorOpen());
}

}  // namespace
}  // namespace tq
