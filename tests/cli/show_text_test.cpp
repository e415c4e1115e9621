// The listing of `show`: the channel table's texts in channel order, the
// settings by name, and columns that line up with wide characters too.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/ShowText.h"
#include "support/FakeUi.h"

namespace tq::cli {
namespace {

// Splits text at '\n'. A final line with no newline is still kept, and a trailing newline adds no
// empty line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// Cells that come from the language texts show up here as their keys, such as T14013, so the test
// checks which text each value selects.
TEST(ShowText, ChannelCellsAreTheTableTexts) {
  fakes::FakeTexts texts;
  fakes::FakeMessages messages;
  const Ui ui{texts, messages};
  Document doc;
  doc.working.ChannelCount = 1;
  ChannelRecord& c = doc.working.Channels[0];
  c.ChNo = 23;
  c.RxFre = "43510000";
  c.OffSet = "0500000";
  c.OffSetDir = 1;
  c.RxTone = 0;
  c.TxTone = 167;
  c.TxPower = 1;
  c.ScanSkip = 1;
  c.OptSignal = 5;  // outside the list: the first item
  c.ChSpace = 2;

  const ChannelTableListing table = ChannelTable(doc, ui, false);
  EXPECT_EQ(table.titles, (std::vector<std::string>{"T14001", "T14002", "T14003", "T14005", "T14006", "T14007",
                                                    "T14008", "T14009", "T14010"}));
  ASSERT_EQ(table.rows.size(), 1u);
  EXPECT_EQ(table.rows[0].channel, 23);
  // The frequency cells are worked out from the record: "43510000" is shown as 435.10000, and an
  // offset of "0500000" with OffSetDir 1 gives 435.1 − 5.0 = 430.10000.
  EXPECT_EQ(table.rows[0].cells, (std::vector<std::string>{"7", "435.10000", "430.10000", "T14013", "017I", "T14015",
                                                           "T14018", "T14013", "T14022"}));
  // With the offset flag set, the third column shows the signed offset under its own title instead
  // of the transmit frequency.
  const ChannelTableListing offset = ChannelTable(doc, ui, true);
  EXPECT_EQ(offset.titles[2], "T14100");
  EXPECT_EQ(offset.rows[0].cells[2], "-5.00000");
  // The out-of-range OptSignal falls back to the first item and shows no message.
  EXPECT_TRUE(messages.shown.empty());

  EXPECT_EQ(ListItemText(texts, ChannelList::Power, 2), "T14016");
  EXPECT_EQ(ListItemText(texts, ChannelList::Spacing, -1), "T14020");
  EXPECT_EQ(ToneCellText(texts, 0), "T14013");
  // Tone 0 takes the same text as the RxTone 0 cell above, while tone 1 is shown as the number
  // 67.0.
  EXPECT_EQ(ToneCellText(texts, 1), "67.0");
}

TEST(ShowText, ChannelsAreListedInChannelOrder) {
  fakes::FakeTexts texts;
  fakes::FakeMessages messages;
  Document doc;
  doc.working.ChannelCount = 3;
  // The channels are stored out of order on purpose, and the listing must sort them to 2, 17, 33.
  const int numbers[] = {33, 2, 17};
  for (int i = 0; i < 3; ++i) {
    ChannelRecord& c = doc.working.Channels[static_cast<std::size_t>(i)];
    c.ChNo = static_cast<Integer>(numbers[i]);
    c.RxFre = "44000000";
    c.OffSet = "0000000";
  }
  doc.working.Channels[3].ChNo = 1;  // beyond ChannelCount: not a channel
  doc.working.Settings.Features.SquelchLevel = 4;
  doc.workingSide.Tag = "V200";
  doc.workingSide.Flag = 1;

  const std::string text = ShowDocument(doc, Ui{texts, messages}, false);
  std::vector<std::string> channelLines;
  for (const auto& l : Lines(text))
    if (!l.empty() && l.find("440.00000") != std::string::npos) channelLines.push_back(l);
  ASSERT_EQ(channelLines.size(), 3u);
  // Channel number, group and member first.
  EXPECT_EQ(channelLines[0].substr(0, 9), "2       1");
  EXPECT_EQ(channelLines[1].rfind("17 ", 0), 0u);
  EXPECT_EQ(channelLines[2].rfind("33 ", 0), 0u);
  EXPECT_NE(channelLines[2].find(" 3 "), std::string::npos);   // group 3
  EXPECT_NE(text.find("T14002"), std::string::npos);           // the column titles
  EXPECT_NE(text.find("Settings.Features.SquelchLevel"), std::string::npos);
  EXPECT_NE(text.find("SideRecord"), std::string::npos);
}

TEST(ShowText, WideCharactersTakeTwoColumns) {
  EXPECT_EQ(DisplayWidth("abc"), 3);
  // Each CJK character counts as two columns: 4 × 2 = 8, and "宽带 25K" is 2 × 2 + 4 = 8.
  EXPECT_EQ(DisplayWidth("接收频率"), 8);
  EXPECT_EQ(DisplayWidth("宽带 25K"), 8);
  // "接收" is 4 columns wide, so it is padded with four blanks to line up with "abcdef" plus its
  // two-blank gap.
  EXPECT_EQ(FormatTable({{"接收", "x"}, {"abcdef", "y"}}), "接收    x\nabcdef  y\n");
  // A broken sequence is one narrow character, never a read past the end.
  EXPECT_EQ(DisplayWidth(std::string("a\xE6\x8E", 3)), 2);
}

TEST(ShowText, RadioInfoFieldsByTheirLabels) {
  fakes::FakeTexts texts;
  RadioInfoRecord info;
  // The serial carries a trailing NUL, and the row must still end in the visible "SN-0001".
  info.SerialNumber = std::string("SN-0001\0", 8);
  info.AreaCode = "0595";
  info.Seller = "SHOP";
  info.InfoBandCode = 8;
  info.ModelText = "MV734";
  info.FromRadio = true;  // as a radio-information read leaves it
  const std::string text = ShowRadioInfo(info, texts);
  for (const char* label : {"T21001", "T21002", "T21003", "T21004", "T21005", "T21006", "T21007", "T21008",
                            "T21009", "T21010", "T21011", "T21013", "T21014", "T21015", "T21016"})
    EXPECT_NE(text.find(label), std::string::npos) << label;
  bool serial = false;
  for (const auto& l : Lines(text)) {
    if (l.rfind("T21007", 0) == 0) {
      serial = true;
      EXPECT_EQ(l.substr(l.size() - 7), "SN-0001");
    }
  }
  EXPECT_TRUE(serial);
  EXPECT_NE(text.find("136 - 174 MHz"), std::string::npos);
}

}  // namespace
}  // namespace tq::cli
