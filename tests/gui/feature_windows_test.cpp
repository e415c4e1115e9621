// The feature pages in the program's main window, used as a person uses them:
// opened from the tree and the menu, picked, clicked and typed into.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "GuiFixture.h"
#include "app/gui/FrmMain.h"
#include "channels/qt/ChannelWindows.h"
#include "channels/qt/QtText.h"
#include "features/core/AlertPage.h"
#include "features/core/DtmfPage.h"
#include "features/core/KeyPage.h"
#include "features/core/OptionalFeaturesPage.h"
#include "features/core/ScanPage.h"
#include "features/qt/FeatureWindow.h"

namespace tq::gui {
namespace {

using testing::Settle;
using testing::StartedProgram;

FeatureWindow* Window(StartedProgram& p, const char* name) {
  // qobject_cast gives null both when no page has that name and when the page is not a
  // FeatureWindow, so callers can assert on null.
  return qobject_cast<FeatureWindow*>(p.Main().Page(name));
}

template <class W>
W* Control(FeatureWindow* w, int id) {
  return qobject_cast<W*>(w->Control(id));
}

TEST(FeatureWindows, TreeAndMenuOpenEachPageOnce) {
  StartedProgram p;
  p.OpenMainWindow();
  // Node N4 is opened twice and the menu command reopens a page that is already open. The count of
  // four sub-windows, one being the channel page, shows each request reused a page instead of
  // adding one.
  for (const char* node : {"N2", "N4", "N6", "N4"}) p.program->Model().OnTreeNode(node);
  p.program->Model().OnMenu("mnuOptFeat");
  Settle();
  for (const char* name : {"FrmOptional", "FrmDTMF", "FrmEMG"}) {
    ASSERT_NE(Window(p, name), nullptr) << name;
    EXPECT_FALSE(Window(p, name)->windowTitle().isEmpty()) << name;
  }
  EXPECT_EQ(p.Main().Area()->subWindowList().size(), 4);  // with the channel page
}

TEST(FeatureWindows, TypingAndPickingStoreAsThePageSays) {
  StartedProgram p;
  p.OpenMainWindow();
  p.program->Model().OnTreeNode("N4");
  Settle();
  FeatureWindow* w = Window(p, "FrmDTMF");
  ASSERT_NE(w, nullptr);
  auto& page = static_cast<FrmDTMF&>(w->Page());
  const DtmfRecord& d = p.App().document.working.Settings.Dtmf;

  w->Tabs()->setCurrentIndex(1);
  QLineEdit* stun = Control<QLineEdit>(w, page.CodeBoxId(2));
  stun->setFocus();
  QTest::keyClicks(stun, "a1*E ");
  // The lowercase a is stored as A, while E and the blank are not taken. The code length follows
  // what is kept: 3.
  EXPECT_EQ(stun->text(), "A1*");
  EXPECT_EQ(d.Stun.Length, 3);

  // The ID box commits when Enter is pressed, and the focus moves on.
  QLineEdit* id = Control<QLineEdit>(w, page.IdBoxId());
  id->setFocus();
  id->selectAll();
  QTest::keyClicks(id, "12x");
  QTest::keyClick(id, Qt::Key_Return);
  // After Return the box shows "000", length 3 is stored, and the focus leaves the box.
  EXPECT_EQ(id->text(), "000");
  EXPECT_EQ(d.OwnIdLength, 3);
  EXPECT_FALSE(id->hasFocus());

  QComboBox* group = Control<QComboBox>(w, page.ListId(6));
  group->setCurrentIndex(3);
  // setCurrentIndex does not emit activated, which Qt sends only for a user's pick. The page
  // stores the value on activated, so the signal is emitted by hand.
  emit group->activated(3);
  EXPECT_EQ(d.GroupCode, 3);
}

TEST(FeatureWindows, AGroupCodeBoxRefreshesTheOpenChannelEditor) {
  StartedProgram p;
  p.OpenMainWindow();
  DtmfRecord& d = p.App().document.working.Settings.Dtmf;
  for (int n : {2, 5}) {
    d.CodeTable[n].Length = 2;
    d.CodeTable[n].Code = "12";
  }
  // The channel editor is opened before the DTMF page, so it is already open when code 5 is
  // cleared and must refresh its list in place.
  p.program->Model().ShowPage(kChannelEditorPageName);
  p.program->Model().OnTreeNode("N4");
  Settle();
  auto* editor = qobject_cast<ChannelEditorWindow*>(p.Main().Page(kChannelEditorPageName));
  ASSERT_NE(editor, nullptr);
  QComboBox* dial = editor->List(editor::kListAutoDial1);
  const int offered = dial->count();
  ASSERT_EQ(dial->itemText(offered - 1), "5");
  FeatureWindow* w = Window(p, "FrmDTMF");
  auto& page = static_cast<FrmDTMF&>(w->Page());
  w->Tabs()->setCurrentIndex(2);
  QLineEdit* box5 = Control<QLineEdit>(w, page.GroupBoxId(5));
  box5->setFocus();
  box5->selectAll();
  QTest::keyClick(box5, Qt::Key_Delete);
  EXPECT_EQ(d.CodeTable[5].Length, 0);
  // Clearing group code 5 removes "5" from the open editor's auto-dial list, while code 2, which
  // still has a length, stays offered.
  EXPECT_EQ(dial->count(), offered - 1);
  EXPECT_EQ(dial->findText("5"), -1);
  EXPECT_NE(dial->findText("2"), -1);
}

TEST(FeatureWindows, VoxCheckAndLockModeDisableControls) {
  StartedProgram p;
  p.OpenMainWindow();
  p.program->Model().OnTreeNode("N2");
  Settle();
  FeatureWindow* w = Window(p, "FrmOptional");
  auto& page = static_cast<FrmOptional&>(w->Page());
  QCheckBox* vox = Control<QCheckBox>(w, page.CheckId(optional::kCheckVoxEnable));
  vox->setChecked(false);
  // The box is unchecked first, so the click turns it on. The stored flag and the VOX level list
  // are then checked against whatever state the click left.
  QTest::mouseClick(vox, Qt::LeftButton);
  const bool on = vox->isChecked();
  EXPECT_EQ(p.App().document.working.Settings.Features.VoxEnable, on ? 1 : 0);
  EXPECT_EQ(w->Control(page.ListId(optional::kListVoxLevel))->isEnabled(), on);

  // A page opened in lock mode shows its values and takes no input.
  p.App().settings.lock = 1;
  // All pages are closed and reopened so that they are built under the lock, and every control of
  // each page from 0 to Count()-1 must be disabled. Only the Close button stays usable.
  p.Main().CloseAll();
  Settle();
  for (const char* node : {"N2", "N4", "N6"}) p.program->Model().OnTreeNode(node);
  Settle();
  for (const char* name : {"FrmOptional", "FrmDTMF", "FrmEMG"}) {
    FeatureWindow* locked = Window(p, name);
    ASSERT_NE(locked, nullptr) << name;
    for (int i = 0; i < locked->Page().Count(); ++i) EXPECT_FALSE(locked->Control(i)->isEnabled()) << name << i;
    EXPECT_TRUE(locked->CloseButton()->isEnabled());
  }
}

TEST(FeatureWindows, AWriteCommitsTheIdBeingTyped) {
  StartedProgram p;
  p.OpenMainWindow();
  p.program->Model().OnTreeNode("N4");
  Settle();
  FeatureWindow* w = Window(p, "FrmDTMF");
  auto& page = static_cast<FrmDTMF&>(w->Page());
  // Edit puts text in the ID box without committing it. StorePendingEdits before a write must
  // store it, with length 4 for "7654".
  page.Edit(page.IdBoxId(), "7654");
  p.program->StorePendingEdits(kKindWrite);
  EXPECT_EQ(p.App().document.working.Settings.Dtmf.OwnId.Trimmed(), "7654");
  EXPECT_EQ(p.App().document.working.Settings.Dtmf.OwnIdLength, 4);
}

void Choose(QComboBox* box, const QString& text) {
  const int i = box->findText(text);
  ASSERT_GE(i, 0) << text.toStdString();
  box->setCurrentIndex(i);
  // Like a user's pick, this sets the index and then emits activated, which is the signal the
  // pages store on.
  emit box->activated(i);
}

TEST(FeatureWindows, ScanOffClearsTheScanKeyOnTheOpenKeyPage) {
  StartedProgram p;
  p.OpenMainWindow();
  RadioImage& img = p.App().document.working;
  img.Settings.Scan[ScanMode] = 1;
  img.Settings.Keys.Pf2LongFunction = 8;
  for (const char* node : {"N8", "N9"}) p.program->Model().OnTreeNode(node);
  Settle();
  FeatureWindow* keys = Window(p, "FrmKeySet");
  FeatureWindow* scan = Window(p, "FrmScan");
  ASSERT_TRUE(keys && scan);
  auto* pf2 = Control<QComboBox>(keys, static_cast<FrmKeySet&>(keys->Page()).FunctionListId(2));
  EXPECT_EQ(pf2->currentText().toStdString(), p.App().texts.Text(keys::kKeyFunctionBase + 8));
  // Turning scanning off on the scan page clears PF2's long function from 8 to 0. The open key
  // page's list follows to index 0, and scan control 1 becomes disabled.
  Choose(Control<QComboBox>(scan, 0), Q(p.App().texts.Text(scan::kKeyOff)));
  EXPECT_EQ(img.Settings.Keys.Pf2LongFunction, 0);
  EXPECT_EQ(pf2->currentIndex(), 0);
  EXPECT_FALSE(scan->Control(1)->isEnabled());
}

TEST(FeatureWindows, ChannelAndCodeChangesReachTheOpenScanAndAlertPages) {
  StartedProgram p;
  p.OpenMainWindow();
  RadioImage& img = p.App().document.working;
  ChannelStore& store = p.program->Store();
  store.SetChannelItem(0, 5, kItemRxFre, "435.1");  // channels 1 and 5
  img.Settings.Scan = ScanRecord{1, 1, 0, 10, 10, 5, 5, 0, 1, 5, 0, 0};
  DtmfRecord& d = img.Settings.Dtmf;
  d.CodeTable[7].Length = 2;
  d.CodeTable[7].Code = "77";
  img.Settings.Alert = AlertRecord{1, 1, 7, 10, 10, 10, 0, 1, 1, 0};
  p.App().document.workingSide.Flag = 1;
  for (const char* node : {"N9", "N10", "N4"}) p.program->Model().OnTreeNode(node);
  Settle();
  FeatureWindow* scan = Window(p, "FrmScan");
  FeatureWindow* alert = Window(p, "FrmAlert");
  FeatureWindow* dtmf = Window(p, "FrmDTMF");
  ASSERT_TRUE(scan && alert && dtmf);
  QComboBox* channel = Control<QComboBox>(scan, 3);
  EXPECT_EQ(channel->currentText(), "5");

  // Channel 5 is deleted: the open scan page moves to channel 1.
  store.SetChannelItem(0, 5, kItemRxFre, "");
  EXPECT_EQ(channel->count(), 1);
  EXPECT_EQ(channel->currentText(), "1");
  EXPECT_EQ(img.Settings.Scan[Priority1Channel], 1);

  // Group-call code 7 is cleared on the DTMF page: "M7" leaves the alert page.
  QComboBox* codes = Control<QComboBox>(alert, alert::kListIdCode);
  ASSERT_NE(codes->findText("M7"), -1);
  auto& page = static_cast<FrmDTMF&>(dtmf->Page());
  QLineEdit* box7 = Control<QLineEdit>(dtmf, page.GroupBoxId(7));
  dtmf->Tabs()->setCurrentIndex(2);
  box7->setFocus();
  box7->selectAll();
  QTest::keyClick(box7, Qt::Key_Backspace);
  EXPECT_EQ(codes->findText("M7"), -1);
  // With "M7" gone, the alert list falls back to its first entry, or to empty if none is left, and
  // the stored code is no longer 7.
  EXPECT_EQ(codes->currentText().toStdString(), codes->count() ? codes->itemText(0).toStdString() : "");
  EXPECT_NE(img.Settings.Alert[AlarmIdCode], 7);
}

}  // namespace
}  // namespace tq::gui
