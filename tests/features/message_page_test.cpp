/*
 * Tests for the message page (FrmEMG): how typed lines are stored as 16-byte fields, how stored
 * lines are shown and rewritten on opening, the key filter, and the edit lock.
 */
#include "FeaturesFixture.h"
#include "features/core/MessagePage.h"

namespace tq {
namespace {

using namespace testing_features;

// A shorter line is stored with a NUL, then blanks; exactly 16 characters fill the field with no
// NUL, and a 17th is dropped by the box's maxLength.
TEST(MessagePage, LinesAreStoredWithNulUpToFifteenCharacters) {
  Pages w;
  auto& p = w.Open<FrmEMG>();
  const auto& line = w.doc.working.Settings.MessageLines[1];
  Type(p, p.LineId(1), "ABCDEFGHIJKLMNO");
  EXPECT_EQ(line.Raw(), std::string("ABCDEFGHIJKLMNO\0", 16));
  Type(p, p.LineId(1), "P");
  EXPECT_EQ(line.Raw(), "ABCDEFGHIJKLMNOP");
  Type(p, p.LineId(1), "Q");  // a 17th character does not fit
  EXPECT_EQ(line.Raw(), "ABCDEFGHIJKLMNOP");
  p.Edit(p.LineId(1), "");
  EXPECT_EQ(line.Raw(), std::string("\0               ", 16));
}

// Opening rewrites a line that has text but no NUL. A line whose first byte is NUL shows empty and
// is left as is, so a second open changes nothing.
TEST(MessagePage, ShowsMeaningfulTextAndStoresNonEmptyLinesAgain) {
  Pages w;
  auto& lines = w.doc.working.Settings.MessageLines;
  lines[0] = std::string("\0XYZ", 4);     // first character NUL: empty
  lines[1] = "HELLO";                      // blanks, no NUL: stored again with a NUL
  lines[2] = std::string("ab c\0zz", 7);
  lines[3] = NulThenBlanks<16>();
  auto& p = w.Open<FrmEMG>();
  EXPECT_EQ(p.At(p.LineId(0)).text, "");
  EXPECT_EQ(lines[0].Raw(), std::string("\0XYZ            ", 16));  // not shown as a change
  EXPECT_EQ(p.At(p.LineId(1)).text, "HELLO");
  EXPECT_EQ(lines[1].Raw(), std::string("HELLO\0          ", 16));
  EXPECT_EQ(p.At(p.LineId(2)).text, "ab c");
  const RadioImage after = w.doc.working;
  w.Open<FrmEMG>();
  EXPECT_EQ(w.doc.working, after);
}

TEST(MessagePage, KeyFilterRefusesNonAsciiAndClipboardKeys) {
  Pages w;
  auto& p = w.Open<FrmEMG>();
  for (int code : {0xE9, 0x4E2D, 24, 22, 3}) EXPECT_EQ(p.FilterKey(p.LineId(0), code), -1) << code;
  for (int code : {int{' '}, int{'!'}, int{'a'}, int{'~'}, 8}) EXPECT_EQ(p.FilterKey(p.LineId(0), code), code) << code;
}

// With the lock set, the box is disabled and edits do not reach the stored line.
TEST(MessagePage, LockKeepsTheLines) {
  Pages w;
  w.ctx.lock = true;
  auto& p = w.Open<FrmEMG>();
  p.Edit(p.LineId(0), "X");
  EXPECT_EQ(w.doc.working.Settings.MessageLines[0].Trimmed(), "");
  EXPECT_FALSE(p.Enabled(p.LineId(0)));
}

}  // namespace
}  // namespace tq
