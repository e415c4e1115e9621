/*
 * Tests for the DTMF page (FrmDTMF). They store values in the DtmfRecord, open the page through
 * the Pages fixture and check shown text and the values written back. Picks, key filters, typing
 * and commits are driven through the fixture helpers. Group code boxes notify GroupCodeListener
 * objects registered on the fixture's events. One test links such a listener,
 * EditorAutoDialRefresh, to a channel editor over the same store to check that its auto-dial lists
 * follow the group codes.
 */
#include "FeaturesFixture.h"
#include "channels/core/ChannelEditorPage.h"
#include "features/core/DtmfPage.h"
#include "features/core/EditorAutoDialRefresh.h"
#include "features/core/FeatureNames.h"

namespace tq {
namespace {

using namespace testing_features;
using namespace dtmf;

// Length follows the text size, so the code counts as defined with exactly those characters.
void SetCode(DtmfCode& code, const std::string& text) {
  code.Length = static_cast<Integer>(text.size());
  code.Code = text;
}

// Lists 0-3 match the stored value x 50 by text; lists 4-7 go by position.
TEST(DtmfPage, ListsShowTheirItemAndHoldItsValue) {
  struct Case { int list; int stored; std::string shown; int held; };
  // Lists 0-3 show stored x 50 as text, so 3 shows "150". A stored 0 on list 0 is not offered, so
  // it shows "50" and holds 1. Position lists past their end fall to the first item and hold 0, as
  // 17 on list 4 and -1 on list 7 show.
  for (const Case& c : {Case{0, 3, "150", 3}, Case{0, 0, "50", 1}, Case{0, 10, "500", 10}, Case{3, 5, "0", 0},
                        Case{3, 10, "500", 10}, Case{2, 50, "2500", 50}, Case{1, 21, "0", 0},
                        Case{4, 16, "16s", 16}, Case{4, 17, "T18040", 0}, Case{6, 6, "#", 6},
                        Case{7, -1, "T18043", 0}, Case{5, 2, "T18045", 2}}) {
    Pages w;
    DtmfRecord& d = w.doc.working.Settings.Dtmf;
    // Ordered by list index so c.list selects both the list and its field.
    Integer* fields[dtmf::kListCount] = {&d.DtmfSpeed,   &d.FirstDigitTime, &d.FirstDigitDelay, &d.StarHashTime,
                                   &d.DKeySetting, &d.CallResponse,   &d.GroupCode,       &d.AutoResetTime};
    *fields[c.list] = static_cast<Integer>(c.stored);
    auto& p = w.Open<FrmDTMF>();
    EXPECT_EQ(p.At(p.ListId(c.list)).Shown(), c.shown) << c.list << " " << c.stored;
    EXPECT_EQ(*fields[c.list], c.held) << c.list << " " << c.stored;
  }
}

// Picks store the inverse of the display: "2500" / 50 = 50, "1000" / 50 = 20, and "*" on list 6
// stores its position, 5.
TEST(DtmfPage, PicksStoreMillisecondsOverFiftyOrPosition) {
  Pages w;
  auto& p = w.Open<FrmDTMF>();
  PickText(p, p.ListId(2), "2500");
  PickText(p, p.ListId(3), "1000");
  PickText(p, p.ListId(6), "*");
  const DtmfRecord& d = w.doc.working.Settings.Dtmf;
  EXPECT_EQ(d.FirstDigitDelay, 50);
  EXPECT_EQ(d.StarHashTime, 20);
  EXPECT_EQ(d.GroupCode, 5);
  p.Click(p.SideToneId(), true);
  EXPECT_EQ(d.SideTone, 1);
}

// Fewer than three digits, or none, commit as "000" with length 3; the id box's key filter drops
// letters, so "4x5y6" becomes "456".
TEST(DtmfPage, OwnIdCommitKeepsThreeToTenDigitsElseZeros) {
  struct Case { std::string typed; std::string id; int length; };
  for (const Case& c : {Case{"12", "000", 3}, Case{"1234567", "1234567", 7}, Case{"123", "123", 3},
                        Case{"1234567890", "1234567890", 10}, Case{"", "000", 3}, Case{"4x5y6", "456", 3}}) {
    Pages w;
    auto& p = w.Open<FrmDTMF>();
    // The box first holds the stored id from opening, so it is emptied before typing.
    p.Edit(p.IdBoxId(), "");
    Type(p, p.IdBoxId(), c.typed);
    p.Commit(p.IdBoxId());
    const DtmfRecord& d = w.doc.working.Settings.Dtmf;
    EXPECT_EQ(d.OwnId.Trimmed(), c.id) << c.typed;
    EXPECT_EQ(d.OwnIdLength, c.length) << c.typed;
    EXPECT_EQ(p.At(p.IdBoxId()).text, c.id);
  }
}

// A stored length of 20 is shown as 3, hence "987", but opening writes nothing back. CommitPending
// stores only after a change; typing "4" then gives "9874" with length 4.
TEST(DtmfPage, OwnIdBoxShowsItsLengthAndCommitsOnlyWhenLeftOrPending) {
  Pages w;
  DtmfRecord& d = w.doc.working.Settings.Dtmf;
  d.OwnId = "98765";
  d.OwnIdLength = 20;  // taken as 3
  auto& p = w.Open<FrmDTMF>();
  EXPECT_EQ(p.At(p.IdBoxId()).text, "987");
  EXPECT_EQ(d.OwnIdLength, 20);  // showing commits nothing
  p.CommitPending();
  EXPECT_EQ(d.OwnIdLength, 20);  // nothing typed: nothing pending
  Type(p, p.IdBoxId(), "4");
  p.CommitPending();  // a write asks for it
  EXPECT_EQ(d.OwnId.Trimmed(), "9874");
  EXPECT_EQ(d.OwnIdLength, 4);
}

TEST(DtmfPage, CodeBoxesTakeDtmfCharactersOnly) {
  Pages w;
  auto& p = w.Open<FrmDTMF>();
  // Code box 2 is bound to the Stun code. 'a' is upper-cased and 'E' and the blank are refused,
  // leaving "A1*" with length 3 and the rest of the 16 bytes blank.
  Type(p, p.CodeBoxId(2), "a1*E ");
  const DtmfCode& stun = w.doc.working.Settings.Dtmf.Stun;
  EXPECT_EQ(stun.Length, 3);
  EXPECT_EQ(stun.Code.Raw(), "A1*             ");
  // The filter: a-d upper-cased, cut/copy/paste and anything above 127 refused, control codes pass.
  struct Key { int code; int result; };
  // The filter returns the character to insert, or -1 to drop the key.
  for (const Key& k : {Key{'d', 'D'}, Key{'D', 'D'}, Key{'#', '#'}, Key{'e', -1}, Key{' ', -1}, Key{24, -1},
                       Key{22, -1}, Key{3, -1}, Key{200, -1}, Key{8, 8}, Key{127, 127}})
    EXPECT_EQ(p.FilterKey(p.CodeBoxId(0), k.code), k.result) << k.code;
  EXPECT_EQ(p.FilterKey(p.IdBoxId(), 'A'), -1);
  EXPECT_EQ(p.FilterKey(p.IdBoxId(), '7'), '7');
  // Sixteen characters at most.
  Type(p, p.GroupBoxId(16), "12345678901234567890");
  EXPECT_EQ(w.doc.working.Settings.Dtmf.CodeTable[16].Length, 16);
}

// A length over 16 shows an empty box but leaves the stored fields alone; the first typed key
// replaces both.
TEST(DtmfPage, OverlongCodeShowsEmptyAndKeepsItsFieldsUntilEdited) {
  Pages w;
  DtmfCode& bot = w.doc.working.Settings.Dtmf.Bot;
  bot.Length = 20;
  bot.Code = "123456";
  auto& p = w.Open<FrmDTMF>();
  EXPECT_EQ(p.At(p.CodeBoxId(0)).text, "");
  EXPECT_EQ(bot.Length, 20);
  Type(p, p.CodeBoxId(0), "9");
  EXPECT_EQ(bot.Length, 1);
  EXPECT_EQ(bot.Code.Raw(), "9               ");
}

// Opening rewrites Eot's length to 2, dropping trailing blanks inside the old length. CodeBoxValue
// cuts at a NUL and drops trailing blanks but keeps inner ones.
TEST(DtmfPage, ShownCodeIsStoredWithTheLengthOfItsText) {
  Pages w;
  DtmfRecord& d = w.doc.working.Settings.Dtmf;
  d.Eot.Length = 4;
  d.Eot.Code = "12  ";  // trailing blanks within the length
  SetCode(d.CodeTable[0], "#99");
  auto& p = w.Open<FrmDTMF>();
  EXPECT_EQ(d.Eot.Length, 2);
  // CodeBoxId(3) is the box bound to CodeTable[0], the same mapping that FindField checks later.
  EXPECT_EQ(p.At(p.CodeBoxId(3)).text, "#99");
  EXPECT_EQ(CodeBoxValue(std::string("12\0 5", 5)), "12");
  EXPECT_EQ(CodeBoxValue("A B  "), "A B");
}

// Every value already matches what the page shows, so opening must leave the image equal.
TEST(DtmfPage, OpeningANormalisedDocumentChangesNothing) {
  Pages w;
  DtmfRecord& d = w.doc.working.Settings.Dtmf;
  d = DtmfRecord{};
  d.DtmfSpeed = 2;
  d.FirstDigitDelay = 4;
  d.OwnId = "101";
  d.OwnIdLength = 3;
  SetCode(d.Bot, "12A");
  SetCode(d.CodeTable[5], "555");
  const RadioImage before = w.doc.working;
  w.Open<FrmDTMF>();
  EXPECT_EQ(w.doc.working, before);
}

struct CountingListener : GroupCodeListener {
  int told = 0;
  void GroupCodesChanged() override { ++told; }
};

// Type issues one Edit per key, so "55" notifies twice; non-group code boxes do not notify.
TEST(DtmfPage, GroupBoxChangeTellsTheListenersAndNotTheOtherBoxes) {
  Pages w;
  CountingListener listener;
  w.events.AddGroupCodeListener(&listener);
  auto& p = w.Open<FrmDTMF>();
  EXPECT_EQ(listener.told, 0);  // empty boxes change nothing while shown
  Type(p, p.GroupBoxId(5), "55");
  EXPECT_EQ(listener.told, 2);
  Type(p, p.CodeBoxId(1), "1");
  EXPECT_EQ(listener.told, 2);
  w.events.RemoveGroupCodeListener(&listener);
}

// A host whose callbacks do nothing, so the channel editor can load and unload without a window.
struct NullHost : ChannelsHost {
  void ShowCHInfo(bool) override {}
  void LoadTree() override {}
  bool LockMode() const override { return false; }
  void OpenChannelEditor() override {}
  void EnableChannelCommands(int) override {}
};

// The auto-dial lists offer an off item, then the defined group codes. Clearing group box 5
// reaches the editor through the refresh listener: AutoDial1 loses "5" and falls to the off item,
// while AutoDial2 keeps "2" at position 1.
TEST(DtmfPage, ClearingGroupBoxFiveUpdatesTheOpenChannelEditor) {
  StorePages w;
  NullHost host;
  EditorAutoDialRefresh refresh(w.store);
  w.events.AddGroupCodeListener(&refresh);
  DtmfRecord& d = w.doc.working.Settings.Dtmf;
  SetCode(d.CodeTable[2], "22");
  SetCode(d.CodeTable[5], "55");
  ChannelRecord c;
  c.ChNo = 1;
  c.RxFre = "43510000";
  c.AutoDial1 = 5;
  c.AutoDial2 = 2;
  w.doc.working.Channels[0] = c;
  w.doc.working.ChannelCount = 1;
  FrmCHInfoEdit editor(w.store, host);
  editor.Load();
  ASSERT_EQ(editor.List(editor::kListAutoDial1).items, (std::vector<std::string>{"T14013", "2", "5"}));
  EXPECT_EQ(editor.List(editor::kListAutoDial2).selected, 1);

  auto& p = w.Open<FrmDTMF>();
  p.Edit(p.GroupBoxId(5), "");
  EXPECT_EQ(d.CodeTable[5].Length, 0);
  EXPECT_EQ(editor.List(editor::kListAutoDial1).items, (std::vector<std::string>{"T14013", "2"}));
  EXPECT_EQ(editor.List(editor::kListAutoDial1).selected, 0);  // "5" is gone: the off item
  EXPECT_EQ(editor.List(editor::kListAutoDial2).selected, 1);  // "2" is still offered
  editor.Unload();
}

// Captions and tab names appear as text ids; group box 16 sits on tab 2, and FindField maps a
// record field path to the box bound to it.
TEST(DtmfPage, TabsAndLabels) {
  Pages w;
  auto& p = w.Open<FrmDTMF>();
  EXPECT_EQ(p.Caption(), "T18000");
  EXPECT_EQ(p.Tabs(), (std::vector<std::string>{"T18002", "T18003", "T18004"}));
  EXPECT_EQ(p.At(p.ListId(4)).items.front(), "T18040");
  EXPECT_EQ(p.At(p.ListId(4)).items.back(), "16s");
  EXPECT_EQ(p.At(p.ListId(7)).items.size(), 16u);
  EXPECT_EQ(p.At(p.GroupBoxId(16)).label, "16");
  EXPECT_EQ(p.At(p.GroupBoxId(16)).tab, 2);
  EXPECT_EQ(p.FindField("Settings.Dtmf.CodeTable[0]"), p.CodeBoxId(3));
}

}  // namespace
}  // namespace tq
