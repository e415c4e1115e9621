// The channel table window, offscreen: typing into the real grid editors.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <memory>

#include "ChannelGuiFixture.h"

namespace tq {
namespace {

using testing_channels_gui::GuiWorld;

// Each test gets a fresh GuiWorld, and the window is built only when Open() runs. A test can
// therefore change w first (the edit lock, extra channels) and the window reads those values when
// it is built.
struct TableFixture : ::testing::Test {
  GuiWorld w;
  std::unique_ptr<ChannelTableWindow> window;

  void Open() {
    window = std::make_unique<ChannelTableWindow>(w.ctx);
    // Qt deletes a window with this attribute when it closes. The unique_ptr also deletes it at
    // the end of the test, so the attribute is turned off to keep a single owner, including in the
    // test that clicks Close.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->show();
    window->activateWindow();
    // The checks on the receive box's focus and place depend on the window having been activated,
    // so the test waits for activation before it goes on.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }
};

TEST_F(TableFixture, IsBuiltAsTheTableOfChannels) {
  Open();
  EXPECT_EQ(window->objectName(), "frmCommChInfo");
  QTableWidget* grid = window->Grid();
  // Sixteen rows hold one group of channels. Row r shows channel number r+1 of the group: row 4
  // shows "5".
  EXPECT_EQ(grid->rowCount(), 16);
  EXPECT_EQ(grid->columnCount(), 11);
  EXPECT_TRUE(grid->isColumnHidden(3));
  EXPECT_EQ(grid->columnWidth(1), TwipsToPixels(window.get(), 1300));
  EXPECT_EQ(grid->columnWidth(10), TwipsToPixels(window.get(), 1400));
  // The header height goes through TwipsToPixels with false as the third argument, while the
  // column widths above use the two-argument form.
  EXPECT_EQ(grid->horizontalHeader()->height(), TwipsToPixels(window.get(), 500, false));
  EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), "RX Frequency");
  EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), "TX Frequency");
  EXPECT_EQ(grid->item(4, 0)->text(), "5");
  EXPECT_EQ(grid->item(4, 10)->text(), ">>");
  EXPECT_EQ(grid->item(4, 10)->foreground().color(), QColor(255, 0, 0));
  EXPECT_EQ(grid->item(4, 10)->background().color(), QColor(220, 220, 220));
  EXPECT_EQ(grid->item(4, 0)->foreground().color(), QColor(0, 0, 255));
  EXPECT_EQ(grid->horizontalHeaderItem(0)->foreground().color(), QColor(0, 0, 155));
  EXPECT_EQ(window->windowTitle(), "Group 1 \u2014 Channel 1");
  EXPECT_EQ(window->EditorButton()->text(), "Channel Editor...");
  EXPECT_EQ(window->CloseButton()->text(), "Close");
  EXPECT_EQ(window->FreEdit()->contextMenuPolicy(), Qt::NoContextMenu);
  // The first activation put the receive box over row 1, column 1.
  EXPECT_TRUE(window->FreEdit()->isVisible());
  EXPECT_TRUE(window->FreEdit()->hasFocus());
  EXPECT_EQ(window->FreEdit()->geometry(), grid->visualRect(grid->model()->index(0, 1)));
  // showCHInfo records each notice the window gives the host. The first entry is the one sent when
  // the window opened.
  EXPECT_EQ(w.host.showCHInfo.front(), true);
}

TEST_F(TableFixture, TypingAFrequencyCreatesTheChannel) {
  Open();
  QTest::keyClicks(window->FreEdit(), "435.1");
  QTest::keyClick(window->FreEdit(), Qt::Key_Return);
  ASSERT_NE(w.Channel(1), nullptr);
  // 435.1 is stored as the digits of its five-decimal display form with no point: "435.10000"
  // becomes "43510000".
  EXPECT_EQ(w.Channel(1)->RxFre.Raw(), "43510000");
  QTableWidget* grid = window->Grid();
  EXPECT_EQ(grid->item(0, 1)->text(), "435.10000");
  EXPECT_EQ(grid->item(0, 2)->text(), "435.10000");
  EXPECT_EQ(grid->item(0, 4)->text(), "Off");
  EXPECT_EQ(grid->item(0, 5)->text(), "Off");
  EXPECT_EQ(grid->item(0, 6)->text(), "High");
  // The box moved on to the transmit column; "+" cannot be typed there.
  EXPECT_EQ(grid->currentColumn(), 2);
  EXPECT_EQ(window->FreEdit()->text(), "435.10000");
  EXPECT_EQ(window->FreEdit()->geometry(), grid->visualRect(grid->model()->index(0, 2)));
  // These characters are refused in the transmit box, so its text is unchanged afterwards.
  QTest::keyClicks(window->FreEdit(), "+x,");
  EXPECT_EQ(window->FreEdit()->text(), "435.10000");
  QTest::keyClicks(window->FreEdit(), "440.1");
  QTest::keyClick(window->FreEdit(), Qt::Key_Enter);
  EXPECT_EQ(w.Channel(1)->OffSetDir, 2);
  // 440.10000 minus 435.10000 is 5.00000, which gives the digits "500000" padded to seven as
  // "0500000". In this case, a transmit frequency above receive gives direction 2.
  EXPECT_EQ(w.Channel(1)->OffSet.Raw(), "0500000");
  EXPECT_EQ(grid->item(0, 2)->text(), "440.10000");
  // Now on the receive tone: its list is over the cell.
  EXPECT_EQ(grid->currentColumn(), 4);
  QComboBox* tones = window->ListEdit(0);
  EXPECT_TRUE(tones->isVisible());
  // The tone list holds 283 entries with "Off" first. One Down press picks index 1, shown as
  // "67.0", and that sets both the receive tone and the transmit tone to 1.
  EXPECT_EQ(tones->count(), 283);
  EXPECT_EQ(tones->currentText(), "Off");
  QTest::keyClick(tones, Qt::Key_Down);
  EXPECT_EQ(w.Channel(1)->RxTone, 1);
  EXPECT_EQ(w.Channel(1)->TxTone, 1);
  EXPECT_EQ(grid->item(0, 4)->text(), "67.0");
  QTest::keyClick(tones, Qt::Key_Return);
  EXPECT_EQ(grid->currentColumn(), 5);
}

// Row 1 holds no channel yet, so Enter on the empty box only moves down one row. The column stays
// at 1.
TEST_F(TableFixture, EnterOnAnEmptyReceiveBoxMovesDownAndClicksGoToColumnOne) {
  Open();
  QTest::keyClick(window->FreEdit(), Qt::Key_Return);
  QTableWidget* grid = window->Grid();
  EXPECT_EQ(grid->currentRow(), 1);
  EXPECT_EQ(grid->currentColumn(), 1);
  EXPECT_EQ(window->FreEdit()->geometry(), grid->visualRect(grid->model()->index(1, 1)));
  // A click on column 6 of an empty row lands on column 1.
  const QRect cell = grid->visualRect(grid->model()->index(5, 6));
  // Row 5 is empty, so the click on column 6 is redirected to column 1, where the receive box
  // opens.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(grid->currentRow(), 5);
  EXPECT_EQ(grid->currentColumn(), 1);
  EXPECT_TRUE(window->FreEdit()->isVisible());
  EXPECT_EQ(window->FreEdit()->geometry(), grid->visualRect(grid->model()->index(5, 1)));
}

TEST_F(TableFixture, TheGroupSelectorShowsAnotherGroup) {
  for (int n = 33; n <= 48; ++n) {
    ChannelRecord c;
    c.ChNo = static_cast<Integer>(n);
    c.RxFre = std::to_string(44000000 + n * 100);
    c.OffSet = "0000000";
    // Each record is appended at ChannelCount, which is then incremented. For n=33 the frequency
    // is 44000000+3300 = 44003300, shown as "440.03300".
    w.doc.working.Channels[w.doc.working.ChannelCount++] = c;
  }
  Open();
  QComboBox* group = window->GroupBox();
  EXPECT_EQ(group->count(), 8);
  group->setFocus();
  QTest::keyClick(group, Qt::Key_Down);
  QTest::keyClick(group, Qt::Key_Down);
  // Two Down presses from the first entry reach index 2. The window shows that index as "Group 3",
  // with channels 33 to 48 in rows 0 to 15, and row 15 numbered "16".
  EXPECT_EQ(window->Page().DisplayGroup(), 2);
  EXPECT_EQ(window->Grid()->item(0, 1)->text(), "440.03300");
  EXPECT_EQ(window->Grid()->item(15, 1)->text(), "440.04800");
  EXPECT_EQ(window->Grid()->item(15, 0)->text(), "16");
  EXPECT_EQ(window->windowTitle(), "Group 3 \u2014 Channel 1");
}

TEST_F(TableFixture, UnderTheEditLockTheEditorsAreDisabled) {
  w.host.lock = true;
  Open();
  EXPECT_FALSE(window->FreEdit()->isEnabled());
  QTest::keyClicks(window->FreEdit(), "435");
  EXPECT_EQ(w.doc.working.ChannelCount, 0);
  // Under the lock the group selector stays enabled, so other groups can still be viewed.
  EXPECT_TRUE(window->GroupBox()->isEnabled());
}

TEST_F(TableFixture, ClosingTellsTheMainWindow) {
  Open();
  EXPECT_TRUE(w.store.TableOpen());
  window->CloseButton()->click();
  EXPECT_FALSE(w.store.TableOpen());
  EXPECT_EQ(w.host.showCHInfo.back(), false);
}

TEST(ChannelTableInMdi, ActivationEntersTheCellAndClosingTheSubWindowUnloads) {
  GuiWorld w;
  QMdiArea area;
  area.resize(1000, 700);
  area.show();
  area.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
  // Here the window comes from CreateChannelTableWindow and is activated through
  // setActiveSubWindow rather than activateWindow. The short waits let the event loop deliver the
  // activation and the close.
  auto* table = static_cast<ChannelTableWindow*>(CreateChannelTableWindow(w.ctx));
  EXPECT_EQ(table->objectName(), "frmCommChInfo");
  QMdiSubWindow* sub = area.addSubWindow(table);
  sub->show();
  area.setActiveSubWindow(sub);
  QTest::qWait(20);
  // The sub-window must be at least as wide as 11800 twips converted for the table.
  EXPECT_EQ(sub->size().width() >= TwipsToPixels(table, 11800), true);
  ASSERT_FALSE(w.host.showCHInfo.empty());
  EXPECT_TRUE(w.host.showCHInfo.back());
  EXPECT_TRUE(table->FreEdit()->isVisible());
  EXPECT_TRUE(table->FreEdit()->hasFocus());
  QTest::keyClicks(table->FreEdit(), "470");
  QTest::keyClick(table->FreEdit(), Qt::Key_Return);
  EXPECT_NE(w.Channel(1), nullptr);
  // Closing the sub-window, not the Close button, must also clear the store's open flag and send
  // false to the host.
  sub->close();
  QTest::qWait(20);
  EXPECT_FALSE(w.store.TableOpen());
  EXPECT_FALSE(w.host.showCHInfo.back());
}

}  // namespace
}  // namespace tq
