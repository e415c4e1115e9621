// The differences of two documents: one line per field as the text form
// names and shows it, channels matched by number, a count at the end.
#include <gtest/gtest.h>

#include "app/core/LanguageTexts.h"
#include "model/ConfigDiff.h"
#include "model/DataFile.h"
#include "model/MessageLine.h"
#include "model/VersionTable.h"
#include "support/FakeUi.h"

namespace tq::config {
namespace {

// A static loaded once from the program directory; every later call returns the same texts without
// reading the file again.
const LanguageTexts& English() {
  static const LanguageTexts texts(std::string(TQ_PROGRAM_DIR) + "/language/english.ini");
  return texts;
}

// EXPECT rather than ASSERT: a failed open still returns whatever the document holds, and the
// comparisons that follow fail instead.
Config Default() {
  fakes::FakeUi ui;
  Document doc;
  const VersionTable versions(std::vector<VersionTable::Pair>{{"V200", "V200"}});
  EXPECT_EQ(OpenDataFile(doc, std::string(TQ_PROGRAM_DIR) + "/Init/MV734G_0.dat", ui.ui, versions, nullptr), FileStatus::Ok);
  return Config{doc.working, doc.workingSide};
}

std::vector<std::string> Lines(const std::vector<Difference>& d) {
  std::vector<std::string> out;
  for (const Difference& x : d) out.push_back(x.Line());
  return out;
}

// A config compared with itself gives no lines, and DiffText of no differences still prints one
// line.
TEST(ConfigDiff, TheSameDocumentHasNoDifferences) {
  const Config a = Default();
  EXPECT_TRUE(Diff(a, a, English()).empty());
  EXPECT_EQ(DiffText({}), "No differences\n");
}

TEST(ConfigDiff, OneLinePerChangedFieldThenTheCount) {
  const Config a = Default();
  Config b = a;
  // Slot 4 holds channel 5 in the default data; the line names the channel by its number, not its
  // slot.
  b.image.Channels[4].RxTone = 13;  // channel 5: 123.0 -> 100.0 (list position 13)
  b.image.Settings.Scan[Priority1Channel] = 5;
  b.image.Channels[6].TxPower = 0;  // channel 7
  // The first config's value is shown left of the arrow and the second's right; lines are ordered
  // with channels first, then settings.
  const auto d = Diff(a, b, English());
  EXPECT_EQ(Lines(d), (std::vector<std::string>{"CH 5 decode: 123.0 -> 100.0", "CH 7 power: High -> Low",
                                                 "Settings.Scan.Priority1Channel: 1 -> 5"}));
  EXPECT_EQ(d[0].channel, 5);
  EXPECT_EQ(d[0].field, "RxTone");
  // A setting's difference carries channel 0, which marks that no channel is involved.
  EXPECT_EQ(d[2].channel, 0);
  EXPECT_EQ(DiffText(d), "CH 5 decode: 123.0 -> 100.0\nCH 7 power: High -> Low\nSettings.Scan.Priority1Channel: 1 -> 5\n"
                         "3 differences\n");
}

TEST(ConfigDiff, ChannelsMatchByNumberAndAMissingOneIsOneLine) {
  const Config a = Default();
  Config b = a;
  // Swapping two slots gives no difference, because channels are matched by number and not by
  // position.
  std::swap(b.image.Channels[0], b.image.Channels[1]);
  EXPECT_TRUE(Diff(a, b, English()).empty());
  b.image.ChannelCount = 15;  // channel 16 gone
  EXPECT_EQ(Lines(Diff(a, b, English())), (std::vector<std::string>{"CH 16: 475.15000 -> (no channel)"}));
  // Swapping the arguments swaps the sides of the arrow, so a missing channel shows on whichever
  // side lacks it.
  EXPECT_EQ(Lines(Diff(b, a, English())), (std::vector<std::string>{"CH 16: (no channel) -> 475.15000"}));
}

TEST(ConfigDiff, AgainstARadioOnlyTheFieldsTheRadioKeepsCount) {
  const Config a = Default();
  Config b = a;
  b.image.FmPresets[3].Blank = 0;
  b.image.Settings.MessageLines[1] = MessageLineValue("HELLO");
  EXPECT_EQ(Lines(Diff(a, b, English())), (std::vector<std::string>{"FmPresets[3].Blank: 1 -> 0",
                                                                    "Settings.MessageLines[1]: \"\" -> HELLO"}));
  // With Compared::RadioFields only one of the two changes is still reported, since fields the
  // radio does not keep are left out.
  EXPECT_EQ(Lines(Diff(a, b, English(), Compared::RadioFields)).size(), 1u);
}

TEST(ConfigDiff, AFileAsTheRadioHoldsItDiffersOnlyWhereTheRadioWould) {
  const Config a = Default();
  Config b = a;
  b.image.Channels[1].OffSet = std::string(7, '\0');  // a new channel's offset: the radio keeps no offset
  b.image.Settings.Dtmf.CodeTable[5].Code = std::string("7\0", 2);  // after the length, nothing counts
  b.image.Settings.Dtmf.CodeTable[5].Length = 1;
  Config radioA, radioB;
  // Both configs are converted to what a read would return, so only differences that survive in
  // the radio remain: the NUL offset disappears, and the code counts only up to its length of 1.
  ASSERT_TRUE(AsTheRadioHoldsIt(a, radioA));
  ASSERT_TRUE(AsTheRadioHoldsIt(b, radioB));
  EXPECT_EQ(Lines(Diff(radioA, radioB, English(), Compared::RadioFields)),
            (std::vector<std::string>{"Settings.Dtmf.CodeTable[5]: \"\" -> 7"}));
  // What a read gives back is packed again the same way.
  Config again;
  // Converting a converted config again changes nothing, so repeated reads and writes compare
  // equal.
  ASSERT_TRUE(AsTheRadioHoldsIt(radioB, again));
  EXPECT_TRUE(Diff(radioB, again, English(), Compared::RadioFields).empty());
}

}  // namespace
}  // namespace tq::config
